#pragma once
#include <string>

#include "engine/io/Asset.h"

namespace Tarn::Core::Levels {

// One level of the catalogue: the scene that holds it.
class LevelsSetting final : public engine::Asset {
public:
    std::string sceneName = "Level_";
    void Fields(engine::FieldVisitor& f) override { f("sceneName", sceneName); }
    void Validate(engine::ValidationContext& context) override;
};

} // namespace Tarn::Core::Levels
