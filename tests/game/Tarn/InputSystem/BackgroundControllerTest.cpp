/*
 * Checks that BackgroundController stretches its sprite and box collider over the whole camera
 * view, one unit in front of the far plane. Rig builds a camera with the surface as its child, and
 * activating the surface does the first fit; later view changes are fitted by calling
 * AdjustBackground. A missing camera or sprite must be tolerated.
 */
#include "Tarn/InputSystem/BackgroundController.h"
#include "GameTestEngine.h"
#include "TestEngine.h"

using namespace Tarn::InputSystem;

namespace {
struct Rig {
    GameTestEngine e{GameTestSettings(), {engine::physics::Module()}};
    // Initialised from e, so it has to stay declared after it.
    engine::SceneObject& cameraObj = e.CreateObject("GameplayCamera");
    engine::Camera* camera = nullptr;
    engine::SceneObject* surface = nullptr;
    engine::SpriteRenderer* sprite = nullptr;
    engine::BoxCollider2D* box = nullptr;
    BackgroundController* fitter = nullptr;
    explicit Rig(bool withCamera = true, bool withSprite = true) {
        if (withCamera) {
            camera = &cameraObj.AddComponent<engine::Camera>();
            camera->fieldOfView = 60;
            camera->farClipPlane = 1000;
            camera->SetAspect(9.0f / 16.0f);
        }
        surface = &e.CreateObject("InputSurface", &cameraObj);
        surface->SetActive(false);
        // Position and sizes start at values no fit would produce, so the tests can tell a fitted
        // surface from an untouched one.
        surface->SetLocalPosition(engine::Vec3(3, 4, 5));
        surface->SetLocalEulerAngles(engine::Vec3(0, 10, 0));
        if (withSprite) {
            sprite = &surface->AddComponent<engine::SpriteRenderer>();
            sprite->size = engine::Vec2(-1, -1);
        }
        box = &surface->AddComponent<engine::BoxCollider2D>();
        box->size = engine::Vec2(-1, -1);
        fitter = &surface->AddComponent<BackgroundController>();
        surface->SetActive(true);
    }
};

void ExpectSize(engine::Vec2 got, float w, float h) {
    EXPECT_NEAR(got.x, w, 0.05f);
    EXPECT_NEAR(got.y, h, 0.05f);
}
} // namespace

TEST(BackgroundController, FillsTheViewJustInsideTheFarPlane) {
    Rig r;
    EXPECT_EQ(r.surface->LocalPosition(), engine::Vec3(0, 0, 999));
    // The height is 2 * tan(30 degrees) * 999 = 1153.5, and the width is 9/16 of it, 648.9.
    ExpectSize(r.sprite->size, 648.9f, 1153.5f);
    ExpectSize(r.box->size, 648.9f, 1153.5f);
    // After the view changes, one call fits it again; rotation is left alone.
    const engine::Quat rotation = r.surface->LocalRotation();
    r.camera->fieldOfView = 40;
    r.camera->farClipPlane = 101;
    r.camera->SetAspect(1);
    r.fitter->AdjustBackground();
    // Half of the 40 degree field of view at distance 101 - 1 = 100 gives about 72.8; with an
    // aspect of 1 the width is the same.
    const float h = 2.0f * std::tan(20.0f * 3.14159265f / 180.0f) * 100.0f;
    EXPECT_EQ(r.surface->LocalPosition(), engine::Vec3(0, 0, 100));
    ExpectSize(r.sprite->size, h, h);
    ExpectSize(r.box->size, h, h);
    EXPECT_EQ(r.surface->LocalRotation(), rotation);
}

TEST(BackgroundController, WithoutACameraNothingChangesAndAMissingPartIsSkipped) {
    Rig none(false);
    EXPECT_EQ(none.surface->LocalPosition(), engine::Vec3(3, 4, 5));
    ExpectSize(none.sprite->size, -1, -1);
    ExpectSize(none.box->size, -1, -1);
    EXPECT_EQ(none.fitter->CalculateHeight(), 0.0f);

    // The sprite pointer stays null in this rig, so only the collider may be read.
    Rig colliderOnly(true, false);
    ExpectSize(colliderOnly.box->size, 648.9f, 1153.5f);
}
