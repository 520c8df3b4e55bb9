/*
 * Hooks the UI into the engine in two steps: Register makes the component types and the "ttf"
 * loader known, and AddSystems gives one engine its UiSystem and its platform window system. No
 * font is read here; the loader runs when the catalogue calls it with a path.
 */
#include "engine/ui/Module.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/io/AssetCatalogue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PhysicsRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "ui/UiPlatformWindows.h"

namespace engine::ui {

void Register(ComponentRegistry& registry) {
    registry.Register<Canvas, RectTransform, CanvasGroup, Image, Text, Button, Toggle, InputField, EventSystem,
                      GraphicRaycaster, PhysicsRaycaster>();
    AssetCatalogue::RegisterLoader("ttf", [](const std::string& path) -> Result<std::shared_ptr<Asset>> {
        auto font = Font::LoadFile(path);
        // The font's own message becomes the loader's error; on success the font pointer is
        // widened to its Asset base.
        if (!font) return Error{font.ErrorMessage()};
        return std::shared_ptr<Asset>(font.Value());
    });
}

void AddSystems(Engine& engine) {
    engine.AddSystem<UiSystem>();
    engine.AddSystem<PlatformWindows>(MakeUiPlatformWindowPresenter());
}

} // namespace engine::ui
