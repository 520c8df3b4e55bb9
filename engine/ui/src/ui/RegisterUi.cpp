/*
 * Registers the UI component types by name and installs the loader that turns "ttf" files into
 * Font assets. Both go through static calls, so the function needs no engine or registry object.
 */
#include "ui/RegisterUi.h"

#include "engine/core/ComponentRegistry.h"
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

namespace engine {

// Must run before anything looks these components up by name or loads a font through the
// catalogue.
void RegisterUiTypes() {
    ComponentRegistry::Register<Canvas>("Canvas");
    ComponentRegistry::Register<RectTransform>("RectTransform");
    ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
    ComponentRegistry::Register<Image>("Image");
    ComponentRegistry::Register<Text>("Text");
    ComponentRegistry::Register<Button>("Button");
    ComponentRegistry::Register<Toggle>("Toggle");
    ComponentRegistry::Register<InputField>("InputField");
    ComponentRegistry::Register<EventSystem>("EventSystem");
    ComponentRegistry::Register<GraphicRaycaster>("GraphicRaycaster");
    ComponentRegistry::Register<PhysicsRaycaster>("PhysicsRaycaster");
    AssetCatalogue::RegisterLoader("ttf", [](const std::string& path) -> Result<std::shared_ptr<Asset>> {
        auto font = Font::LoadFile(path);
        // Result types differ between Font and Asset, so the error is wrapped anew; its message
        // still starts with the path that LoadFile put there.
        if (!font) return Error{font.ErrorMessage()};
        return std::shared_ptr<Asset>(font.Value());
    });
}

} // namespace engine
