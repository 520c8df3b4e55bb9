/*
 * Checks how materials choose their render queue and how materials, sprites and textures load from
 * content files, including files with bad values. The content part writes JSON assets and a PNG to
 * a temporary directory, builds an engine with that directory as its content root, and fetches the
 * assets by name from the catalogue. A captured log shows that bad fields are reported while the
 * asset still loads with a fallback.
 */
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include "TestEngine.h"
#include "TestSupport.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/AssetCatalogue.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

using namespace engine;

namespace {

TEST(MaterialTest, ShadersQueuesAndContentErrors) {
    struct Case {
        const char* shader;
        int queue;
    };
    for (const Case& c : {Case{"Lit", 2000}, Case{"Unlit", 2000}, Case{"UnlitTransparent", 3000},
                          Case{"Additive", 3000}, Case{"Sprite", 3000}}) {
        Material m(c.shader, Color::White());
        EXPECT_EQ(m.RenderQueueValue(), c.queue) << c.shader;
        // Transparency follows from the queue: 2000 is opaque, 3000 and above is transparent.
        EXPECT_EQ(m.IsTransparent(), c.queue >= 3000) << c.shader;
    }
    Material custom("Lit", Color::White());
    // An explicit renderQueue overrides the shader's own, so even a Lit material becomes
    // transparent at 3100.
    custom.renderQueue = 3100;
    EXPECT_TRUE(custom.IsTransparent());

    RegisterModules(AllModules());
    test::TempDir dir;
    test::WriteFile(dir.File("Glow.asset.json"),
                    R"({"type": "Material", "fields": {"shader": "Glow", "color": "#ff0000"}})");
    test::WriteFile(dir.File("Blade.asset.json"),
                    R"({"type": "Material", "fields": {"shader": "Additive", "color": "#80ff00", "texture": "dot"}})");
    // A pixelsPerUnit of 0 would mean dividing by zero when the sprite's size is worked out, so it
    // serves as the bad value here.
    test::WriteFile(dir.File("Dot.asset.json"),
                    R"({"type": "Sprite", "fields": {"texture": "dot", "pixelsPerUnit": 0}})");
    const uint8_t px[2 * 3 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 9, 9, 9, 9, 9, 1, 2, 3, 4};
    // The last argument is the row stride in bytes: 2 pixels of 4 channels make 8.
    ASSERT_TRUE(stbi_write_png(dir.File("dot.png").c_str(), 2, 3, 4, px, 8));
    EngineSettings settings;
    settings.contentRoots = {dir.Path()};
    TestEngine engine(settings);

    // Capture starts after the engine is built, so the single error counted below comes from
    // fetching Glow.
    LogCapture log;
    auto glow = engine.System<AssetCatalogue>().Get<Material>("Glow");
    ASSERT_TRUE(glow) << "a wrong shader name still loads, drawn as Lit";
    EXPECT_EQ(glow->Shader(), ShaderKind::Lit);
    ASSERT_EQ(log.Lines(LogLevel::Error).size(), 1u);
    EXPECT_NE(log.Lines(LogLevel::Error)[0].find("Glow.asset.json"), std::string::npos);
    EXPECT_NE(log.Lines(LogLevel::Error)[0].find("Material.shader: unknown shader 'Glow'"), std::string::npos)
        << log.Lines(LogLevel::Error)[0];

    auto blade = engine.System<AssetCatalogue>().Get<Material>("Blade");
    ASSERT_TRUE(blade);
    const Texture* tex = blade->texture.Get();
    ASSERT_TRUE(tex) << "PNG files load as textures by name";
    EXPECT_EQ(tex->width, 2);
    EXPECT_EQ(tex->height, 3);
    // Index 4 is the red channel of the second pixel in the first stored row. The file's last row
    // ends in 1, 2, 3, 4, so it reads 1; without the flip it would be 0.
    EXPECT_EQ(tex->pixels[4], 1) << "rows bottom to top: the file's last row comes first";

    // Clearing drops the shader error, leaving only what loading the sprite reports.
    log.Clear();
    auto dot = engine.System<AssetCatalogue>().Get<Sprite>("Dot");
    ASSERT_TRUE(dot);
    EXPECT_TRUE(log.Contains("Sprite.pixelsPerUnit: must be > 0"));
    // The texture is 2 by 3 pixels, so at 100 pixels per unit the size is 2 / 100 by 3 / 100.
    EXPECT_EQ(dot->Size(), Vec2(0.02f, 0.03f)) << "the 100 default stands in for a bad value";
}

} // namespace
