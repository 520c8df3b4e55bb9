#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/UiDrawList.h"

namespace engine {

class Asset;
class GlyphAtlas;
class Texture;

// Hands the canvases' quads to the renderer's screen overlay each frame: the glyph atlas as a
// texture (converted again only when its texels changed), sprites and textures by asset name.
// Canvases in front of a camera are drawn before the overlay canvases. Without a renderer it does
// nothing.
class CanvasPresenter {
public:
    CanvasPresenter();
    ~CanvasPresenter();
    void Present(const std::vector<UiQuad>& quads, const GlyphAtlas& atlas);

private:
    struct Image;
    const Image* Lookup(const std::string& name);
    std::shared_ptr<Texture> glyphs_;
    uint64_t glyphVersion_ = 0;
    std::map<std::string, std::unique_ptr<Image>> images_;
};

} // namespace engine
