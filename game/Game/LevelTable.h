#pragma once
#include <vector>

#include "Game/Temp.h"
#include "Tarn/Core/Levels/LevelsData.h"
#include "engine/io/Asset.h"
#include "engine/io/FieldVisitor.h"

// Level catalogues grouped by level type, for a game with several kinds of levels.
class LevelTable {
public:
    struct Level {
        Temp levelType = Temp::None;
        engine::AssetRef<Tarn::Core::Levels::LevelsData> levelData;

        void Fields(engine::FieldVisitor& f) {
            f("levelType", levelType);
            f("levelData", levelData);
        }
    };

    std::vector<Level> _level;

    // Puts the rows in ascending order of type; rows of one type end up in no promised order.
    void SortByLevelType();
    // The row of a type, looked for first at the index equal to the type (where a sorted table
    // keeps it), then by a scan towards it, then (an unsorted table) among the other rows. Null,
    // with the error "No such categorie", when no row has the type or the table is empty.
    const Level* GetLevel(Temp levelType) const;

    void Fields(engine::FieldVisitor& f) { f("_level", _level); }
};
