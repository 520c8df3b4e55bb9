/*
 * Turns a frame's UI quads into draw calls on the renderer's screen overlay. Present first
 * refreshes the glyph texture if the atlas version changed, then walks the quads twice, resolving
 * sprite names through Lookup. Both the glyph texture and the looked-up images are kept between
 * frames, so a steady frame only adds quads.
 */
#include "ui/CanvasPresenter.h"

#include "engine/core/Engine.h"
#include "engine/io/AssetCatalogue.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenDrawList.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/GlyphAtlas.h"

namespace engine {

struct CanvasPresenter::Image {
    std::shared_ptr<Asset> asset; // keeps the texture alive while it is drawn
    const Texture* texture = nullptr;
    Vec4 uv{0, 0, 1, 1};
};

CanvasPresenter::CanvasPresenter() = default;
CanvasPresenter::~CanvasPresenter() = default;

// Does not return null: a name that cannot be loaded gets an entry with no texture, which is kept
// like the others. The load and its warning therefore happen once per name, not once per frame.
// Entries are held by unique_ptr, so a returned pointer stays valid as the map grows.
const CanvasPresenter::Image* CanvasPresenter::Lookup(const std::string& name) {
    auto it = images_.find(name);
    if (it != images_.end()) return it->second.get();
    auto image = std::make_unique<Image>();
    AssetCatalogue& assets = Engine::Current().System<AssetCatalogue>();
    auto loaded = assets.Load(name);
    if (loaded) {
        if (auto sprite = std::dynamic_pointer_cast<Sprite>(loaded.Value())) {
            image->asset = sprite;
            image->texture = sprite->texture.Get();
            image->uv = sprite->UvRect();
        } else if (auto texture = std::dynamic_pointer_cast<Texture>(loaded.Value())) {
            image->asset = texture;
            image->texture = texture.get();
        }
    }
    if (!image->texture) {
        // A file that is there but cannot be read is reported with its own reason (which names it).
        if (!loaded && assets.FindAny(name))
            assets.Reports().Warning("Image",
                                     "sprite '" + name + "' cannot be drawn: " + loaded.ErrorMessage() +
                                         "; drawn as a plain rectangle",
                                     "sprite:" + name);
        else
            assets.Reports().Warning("Image", "sprite '" + name + "' not found; drawn as a plain rectangle",
                                     "sprite:" + name);
    }
    return (images_[name] = std::move(image)).get();
}

void CanvasPresenter::Present(const std::vector<UiQuad>& quads, const GlyphAtlas& atlas) {
    Renderer* renderer = Renderer::Current();
    if (!renderer || quads.empty()) return;
    if (!glyphs_) {
        glyphs_ = std::make_shared<Texture>();
        glyphs_->srgb = false;
    }
    if (glyphVersion_ != atlas.Version()) {
        // White texels whose alpha is the glyph coverage; the atlas is stored top row first,
        // textures bottom row first.
        const int n = atlas.Size();
        glyphs_->width = glyphs_->height = n;
        // Fills all four channels with 255; the loop below then overwrites the alpha byte alone,
        // leaving the colour white so that the quad's colour can tint it.
        glyphs_->pixels.assign(static_cast<size_t>(n) * static_cast<size_t>(n) * 4, 255);
        const auto& src = atlas.Pixels();
        for (int y = 0; y < n; ++y) {
            const size_t from = static_cast<size_t>(y) * static_cast<size_t>(n);
            // Flips the rows: with n = 4, atlas row 0 goes to texture row 3, which starts at byte
            // 3 * 4 * 4 = 48.
            const size_t to = static_cast<size_t>(n - 1 - y) * static_cast<size_t>(n) * 4;
            for (int x = 0; x < n; ++x)
                glyphs_->pixels[to + static_cast<size_t>(x) * 4 + 3] = src[from + static_cast<size_t>(x)];
        }
        glyphs_->MarkChanged();
        glyphVersion_ = atlas.Version();
    }
    ScreenDrawList& list = renderer->ScreenOverlay();
    // Two passes put overlay quads after the others while keeping the given order within each
    // group.
    for (bool overlay : {false, true}) {
        for (const UiQuad& q : quads) {
            if (q.overlay != overlay) continue;
            const Vec2 min = q.rect.Min(), max = q.rect.Max();
            switch (q.texture) {
            case UiQuad::Texture::None: list.AddQuad(min, max, q.color); break;
            case UiQuad::Texture::Glyphs:
                // The texture is upside down relative to the atlas, so v is mirrored as well. An
                // atlas rectangle with y = 0 and height 0.25 becomes v from 0.75 to 1.
                list.AddQuad(min, max, q.color, glyphs_.get(),
                             Vec4(q.uv.x, 1 - (q.uv.y + q.uv.height), q.uv.x + q.uv.width, 1 - q.uv.y));
                break;
            case UiQuad::Texture::Sprite: {
                const Image* image = Lookup(q.sprite);
                // A partly filled image shows the same part of its sprite.
                const Vec4 s = image->uv;
                // Maps the quad's 0..1 range into the sprite's part of its texture. A sprite
                // spanning u 0.5 to 1, shown with x = 0 and width 0.5, gives u 0.5 to 0.75.
                const Vec4 uv(s.x + (s.z - s.x) * q.uv.x, s.y + (s.w - s.y) * q.uv.y,
                              s.x + (s.z - s.x) * (q.uv.x + q.uv.width), s.y + (s.w - s.y) * (q.uv.y + q.uv.height));
                // The texture is null for a sprite that failed to load, which leaves a rectangle
                // in the quad's colour.
                list.AddQuad(min, max, q.color, image->texture, uv);
                break;
            }
            }
        }
    }
}

} // namespace engine
