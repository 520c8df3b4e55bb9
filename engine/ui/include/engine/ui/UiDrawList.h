#pragma once
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/ui/Rect.h"

namespace engine {

class GlyphAtlas;

// What the canvases look like this frame, as coloured screen quads in drawing order: canvases by
// sort order (lowest first), inside each the hierarchy depth first, so the last sibling is drawn
// last (on top). Hidden canvases, inactive objects and fully faded graphics give no quads. Text
// becomes one quad per glyph from the glyph atlas, outline or shadow quads first.
struct UiQuad {
    enum class Texture { None, Sprite, Glyphs };
    Rect rect;           // pixels from the screen's lower-left corner
    Rect uv{0, 0, 1, 1}; // texture coordinates (glyph atlas: y down)
    Color color;
    Texture texture = Texture::None;
    std::string sprite;  // the sprite asset's name, for Texture::Sprite
    bool overlay = true; // false: the canvas lies in front of a camera and is drawn with it
    int32_t sortingOrder = 0;
};

class Canvas;
template <class T> class Ref;

class UiDrawList {
public:
    // The quads of the shown root canvases among `canvases` (in the order of the scenes and
    // their hierarchies; the list may hold nested, disabled and gone canvases, which are skipped).
    static std::vector<UiQuad> Build(const std::vector<Ref<Canvas>>& canvases, GlyphAtlas& atlas);
};

} // namespace engine
