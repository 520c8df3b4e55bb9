#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Result.h"
#include "engine/io/Asset.h"

namespace engine {

enum class TextureFilter { Point = 0, Bilinear = 1 };
enum class TextureWrap { Clamp = 0, Repeat = 1 };

// An RGBA8 image on the CPU side, uploaded by the renderer when first drawn and again when
// Version() changes. PNG files in content load as textures by name ("ui_finger.png" -> "ui_finger").
// Colour textures hold sRGB values (srgb = true) and are sampled as linear colours.
class Texture : public Asset {
public:
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // width * height * 4, rows bottom to top
    bool srgb = true;
    TextureFilter filter = TextureFilter::Bilinear;
    TextureWrap wrap = TextureWrap::Clamp;

    Texture() = default;
    // A texture of one colour (sRGB bytes).
    static std::shared_ptr<Texture> Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);
    // Decodes a PNG (or any image stb_image reads); the error names the file.
    static Result<std::shared_ptr<Texture>> LoadFile(const std::string& path);

    uint64_t Version() const { return version_; }
    void MarkChanged() { ++version_; }

private:
    uint64_t version_ = 1;
};

} // namespace engine
