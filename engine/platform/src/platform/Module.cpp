/*
 * Assembles the platform systems of an engine, giving Input, Screen and the headless backend the
 * same size from the settings.
 */
#include "engine/platform/Module.h"

#include "engine/core/Engine.h"
#include "engine/platform/AdMediation.h"
#include "engine/platform/Input.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/PlatformBackend.h"
#include "engine/platform/Screen.h"
#include "platform/AnalyticsService.h"

namespace engine::platform {

void Register(ComponentRegistry&) {}

void AddSystems(Engine& engine) {
    const EngineSettings& s = engine.Settings();
    engine.AddSystem<Input>().SetScreenSize(
        Vec2(static_cast<float>(s.screenWidth), static_cast<float>(s.screenHeight)));
    // Building the bridge runs the registered plug-in factories, so they can find Input by now but
    // not the systems added below.
    engine.AddSystem<JavaBridge>(engine);
    engine.AddSystem<Screen>(s.screenWidth, s.screenHeight);
    engine.AddSystem<Platform>(CreateHeadlessBackend(s.screenWidth, s.screenHeight));
    engine.AddSystem<AdMediation>();
    engine.AddSystem<AnalyticsService>();
}

} // namespace engine::platform
