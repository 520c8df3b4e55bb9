#pragma once
#include <string_view>

#include "Game/LevelTable.h"
#include "Game/Temp.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace Showcase {

// Shows one lookup of a level table on a label (the showcase's props corner): before its first
// frame it sorts the table, looks up `levelType` and writes which catalogue answered, or the error.
class LevelTableReadout final : public engine::Component {
public:
    static constexpr std::string_view RegisteredName = "LevelTableReadout";
    LevelTable _table;
    Temp levelType = Temp::Something;
    engine::Ref<engine::Text> label;
    // Put before the lookup on the label ("LEVEL TABLE  ").
    std::string prefix;

    // "Something: LevelsData (10 levels)", or "Something: No such categorie".
    std::string Describe();

    void Started() override;
    void Fields(engine::FieldVisitor& f) override;
    void Validate(engine::ValidationContext& context) override;
};

} // namespace Showcase
