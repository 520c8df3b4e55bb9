/*
 * Validates the level catalogue and looks up the setting for a level number. Validation reports an
 * empty list or a bad entry but removes nothing, so the lookup handles an empty list again.
 */
#include "Tarn/Core/Levels/LevelsData.h"

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/ValidationContext.h"

namespace Tarn::Core::Levels {

void LevelsSetting::Validate(engine::ValidationContext& context) {
    if (sceneName.empty()) context.Error("sceneName", "names no scene");
}

void LevelsData::Validate(engine::ValidationContext& context) {
    if (_levels.empty()) {
        context.Error("_levels", "the catalogue lists no level; at least one is needed");
        return;
    }
    for (size_t i = 0; i < _levels.size(); ++i) {
        if (_levels[i].Name().empty())
            context.Error("_levels[" + std::to_string(i) + "]", "the entry names no level setting");
        else if (!_levels[i].Get())
            context.Error("_levels[" + std::to_string(i) + "]",
                          "'" + _levels[i].Name() + "' is not a LevelsSetting asset");
    }
}

const LevelsSetting* LevelsData::GetLevel(int32_t level) const {
    const int32_t n = static_cast<int32_t>(_levels.size());
    if (n == 0) {
        engine::ContentError("LevelsData '" + Name() + "' (" + SourceFile() + ")",
                             "_levels is empty; no level to play");
        return nullptr;
    }
    // With 5 levels, numbers 0 to 4 index directly, a negative number becomes 0, and 5 or more
    // draws a fresh index from 0 to 4.
    if (level < 0) level = 0;
    if (level >= n) level = engine::Random::Stream("levels").Range(0, n);
    // Null too when the chosen entry does not resolve to a setting.
    return _levels[static_cast<size_t>(level)].Get();
}

} // namespace Tarn::Core::Levels
