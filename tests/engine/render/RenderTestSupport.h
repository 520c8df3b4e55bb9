#pragma once
// Small scene builders shared by the render tests.
#include <cstdlib>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "TestEngine.h"
#include "TestSupport.h"
#include "engine/core/Engine.h"
#include "engine/geometry/Mesh.h"
#include "engine/io/AssetCatalogue.h"
#include "engine/platform/Module.h"
#include "engine/platform/PlatformBackend.h"
#include "engine/render/Material.h"
#include "engine/render/Module.h"
#include "engine/render/Renderer.h"

namespace render_test {

// A unit quad in the XY plane facing -Z (clockwise seen from -Z), white vertex colours.
inline std::shared_ptr<engine::Mesh> Quad(float half = 0.5f, const char* name = "quad") {
    auto m = std::make_shared<engine::Mesh>();
    m->positions = {{-half, -half, 0}, {-half, half, 0}, {half, half, 0}, {half, -half, 0}};
    m->normals.assign(4, {0, 0, -1});
    m->colors.assign(4, engine::Color::White());
    m->submeshes = {{{0, 1, 2, 0, 2, 3}}};
    m->RecalculateBounds();
    engine::AssetCatalogue::Stamp(*m, name, "");
    return m;
}

// A unit cube, 24 vertices, each face clockwise seen from outside, normals from the triangles.
inline std::shared_ptr<engine::Mesh> Cube(const char* name = "cube") {
    auto m = std::make_shared<engine::Mesh>();
    const engine::Vec3 normals[6] = {{0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    std::vector<uint32_t> idx;
    for (const auto& n : normals) {
        const engine::Vec3 d = -n;
        const engine::Vec3 up = std::abs(n.y) > 0.5f ? engine::Vec3(0, 0, 1) : engine::Vec3(0, 1, 0);
        const engine::Vec3 right = glm::cross(up, d);
        const uint32_t b = static_cast<uint32_t>(m->positions.size());
        for (auto c : {n - right - up, n - right + up, n + right + up, n + right - up})
            m->positions.push_back(c * 0.5f);
        idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    m->submeshes = {{idx}};
    m->RecalculateNormals();
    m->RecalculateBounds();
    engine::AssetCatalogue::Stamp(*m, name, "");
    return m;
}

inline std::shared_ptr<engine::Material> MakeMaterial(const char* shader, engine::Color c) {
    return std::make_shared<engine::Material>(shader, c);
}

// An offscreen GL backend of the given size, or the reason there is none.
inline engine::Result<std::unique_ptr<engine::PlatformBackend>> Offscreen(int w, int h, bool gles = false) {
    test::EnsureRuntimeDir();
    engine::WindowOptions o;
    o.offscreen = true;
    o.width = w;
    o.height = h;
    o.vsync = false;
    o.gles = gles;
    return engine::CreateWindowBackend(o);
}

// A test whose engine (the platform and render modules) draws into an offscreen GL target of
// width x height; skipped where no GL context can be made (failed so in CI).
class OffscreenEngineTest : public ::testing::Test {
protected:
    OffscreenEngineTest(int width, int height) : width_(width), height_(height) {}
    void SetUp() override {
        auto b = Offscreen(width_, height_);
        if (!b) BW_SKIP_OR_FAIL_IN_CI("no GL context can be made here: " << b.ErrorMessage());
        backend = std::move(b.Value());
        engine = std::make_unique<TestEngine>(ScreenSettings(width_, height_),
                                              std::vector{engine::platform::Module(), engine::render::Module()});
        renderer = engine->FindSystem<engine::Renderer>();
        engine::Status s = renderer->AttachBackend(*backend);
        ASSERT_TRUE(s.Ok()) << s.ErrorMessage();
    }
    void TearDown() override {
        engine.reset();
        backend.reset();
    }

    std::unique_ptr<engine::PlatformBackend> backend;
    std::unique_ptr<TestEngine> engine;
    engine::Renderer* renderer = nullptr;

private:
    int width_, height_;
};

} // namespace render_test
