/*
 * Makes four-byte RGBA textures, either filled with one colour or decoded from an image file. Both
 * ways hand back a shared texture with tightly packed rows, and no GL call is made here.
 */
#include "engine/render/Texture.h"

#include <stb/stb_image.h>

#include <algorithm>

#include "engine/io/ContentLimits.h"

namespace engine {

std::shared_ptr<Texture> Texture::Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    auto t = std::make_shared<Texture>();
    t->width = w;
    t->height = h;
    t->pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (size_t i = 0; i < t->pixels.size(); i += 4) {
        t->pixels[i] = r;
        t->pixels[i + 1] = g;
        t->pixels[i + 2] = b;
        t->pixels[i + 3] = a;
    }
    return t;
}

Result<std::shared_ptr<Texture>> Texture::LoadFile(const std::string& path) {
    int w = 0, h = 0, n = 0;
    // Only the header is read here, so an oversized image is refused before its pixels are
    // decoded. If stbi_info fails, the check is skipped and stbi_load below reports the error.
    if (stbi_info(path.c_str(), &w, &h, &n) &&
        static_cast<uint64_t>(w) * static_cast<uint64_t>(h) > content_limits::kMaxImagePixels)
        return Error{path + ": the image has more than " + std::to_string(content_limits::kMaxImagePixels) + " pixels"};
    // The final 4 forces RGBA output whatever channel count the file has, which the row size below
    // relies on.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data)
        return Error{path + ": cannot read the image: " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown")};
    auto t = std::make_shared<Texture>();
    t->width = w;
    t->height = h;
    // GL's rows run bottom to top, the file's top to bottom. (stb's own flip switch is process-wide
    // state, so the rows are turned here.)
    const size_t row = static_cast<size_t>(w) * 4;
    t->pixels.resize(row * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        std::copy_n(data + static_cast<size_t>(h - 1 - y) * row, row, t->pixels.data() + static_cast<size_t>(y) * row);
    stbi_image_free(data);
    return t;
}

} // namespace engine
