#pragma once
#include <string>

#include "engine/io/Asset.h"
#include "engine/io/FieldVisitor.h"

namespace bladeway_app {

// Program settings that live in content, so the gameplay scene is named by designers
// (content/ApplicationSettings.asset.json).
class ApplicationSettings final : public engine::Asset {
public:
    std::string gameplayScene = "Gameplay";
    void Fields(engine::FieldVisitor& f) override { f("gameplayScene", gameplayScene); }
};

} // namespace bladeway_app
