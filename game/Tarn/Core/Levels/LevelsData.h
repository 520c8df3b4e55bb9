#pragma once
#include <cstdint>
#include <vector>

#include "Tarn/Core/Levels/LevelsSetting.h"
#include "engine/io/Asset.h"

namespace Tarn::Core::Levels {

// The level catalogue: settings in play order, index = level number. Past the last authored
// level each call draws one of them at random from the "levels" stream.
class LevelsData final : public engine::Asset {
public:
    std::vector<engine::AssetRef<LevelsSetting>> _levels;

    void Fields(engine::FieldVisitor& f) override { f("_levels", _levels); }
    // An empty list, or an entry that names no level setting, is reported naming file and field.
    void Validate(engine::ValidationContext& context) override;

    // The setting of a level number; null (with an error) when the catalogue holds none.
    const LevelsSetting* GetLevel(int32_t level) const;
    size_t Count() const { return _levels.size(); }
};

} // namespace Tarn::Core::Levels
