/*
 * Checks how CamerasManager finds camera units by id or type, and how a CameraUnit glides to a
 * target or jumps to its default pivot. Rigs creates the manager first and then adds units to it
 * by name. Glides advance only as frames are run, so the frame counts are chosen to stop partway
 * through a glide or to outlast it.
 */
#include "GameTestEngine.h"
#include "Tarn/Visual/Cameras/CamerasManager.h"
#include "TestEngine.h"

using namespace Tarn::Visual::Cameras;

namespace {
struct Rigs {
    GameTestEngine e{GameTestSettings()};
    CamerasManager& manager = e.CreateObject("Managers").AddComponent<CamerasManager>();
    CameraUnit& Add(const std::string& name, CameraTypes type = CameraTypes::other) {
        auto& obj = e.CreateObject(name);
        // The object is inactive while the component is added and its type is set, so the unit
        // already has its type when it becomes active.
        obj.SetActive(false);
        auto& unit = obj.AddComponent<CameraUnit>();
        unit._cameraType = type;
        obj.SetActive(true);
        return unit;
    }
};
} // namespace

TEST(CamerasManager, LookUpsReturnTheFirstRegisteredMatch) {
    Rigs r;
    // An id is the hash of the object's name, so two units called Rig share one. The look-up by id
    // gives the first, while the second can still be reached by its type.
    CameraUnit& first = r.Add("Rig");
    CameraUnit& second = r.Add("Rig", CameraTypes::mainCamera);
    r.Add("Other");
    EXPECT_EQ(first.UnitId(), second.UnitId());
    EXPECT_EQ(first.UnitId(), CameraUnit::NameHash("Rig"));
    EXPECT_EQ(r.manager.GetCameraById(CameraUnit::NameHash("Rig")), &first);
    EXPECT_EQ(r.manager.GetCameraByType(CameraTypes::mainCamera), &second);
    EXPECT_EQ(r.manager.GetCameraById(CameraUnit::NameHash("Missing")), nullptr);

    // The unit's camera: on its object, else the first one among its active children.
    auto& withChild = r.e.CreateObject("WithChild");
    // Kept inactive until the child with the camera and the unit are both in place, so the unit
    // finds the child's camera on activation.
    withChild.SetActive(false);
    auto& lens = r.e.CreateObject("Lens", &withChild);
    auto& camera = lens.AddComponent<engine::Camera>();
    auto& unit = withChild.AddComponent<CameraUnit>();
    withChild.SetActive(true);
    EXPECT_EQ(unit.CameraComponent(), &camera);
    EXPECT_EQ(first.CameraComponent(), nullptr);

    Rigs noMain;
    noMain.Add("Side");
    EXPECT_EQ(noMain.manager.GetCameraByType(CameraTypes::mainCamera), nullptr);
}

TEST(CameraUnit, APositionOnlyGlideStopsAnEarlierRotationAndLeavesRotationAlone) {
    Rigs r;
    CameraUnit& unit = r.Add("Rig");
    auto& target = r.e.CreateObject("Target");
    target.SetPosition(engine::Vec3(0, 0, 10));
    target.SetEulerAngles(engine::Vec3(0, 90, 0));
    // Given just a duration, the glide turns the unit as well as moving it. After 15 frames of
    // this one-second glide the rotation is partly done, and that is the value the next glide must
    // leave alone.
    unit.MoveCameraToTransform(target, 1.0f);
    r.e.RunFrames(15);
    const engine::Quat midway = unit.Owner().Rotation();
    EXPECT_NE(midway, engine::Quat(1, 0, 0, 0));
    unit.MoveCameraToTransform(target, CameraAnimSettings(0.5f, engine::Ease::Linear));
    r.e.RunFrames(60);
    // Exact equality is meant here: the rotation must not have changed at all during the 60
    // frames, while the position has reached the target.
    EXPECT_EQ(unit.Owner().Rotation(), midway);
    EXPECT_NEAR(unit.Owner().Position().z, 10.0f, 1e-4f);
    EXPECT_FALSE(unit.IsGliding());

    // Both together, with rotation data.
    unit.MoveCameraToTransform(target, CameraAnimSettings(0.5f, engine::Ease::OutQuad, 0.25f, engine::Ease::InOutSine));
    r.e.RunFrames(40);
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(unit.Owner().Rotation(), target.Rotation())), 1.0f, 1e-4f);
}

TEST(CameraUnit, ResetTransformNeedsAPivot) {
    Rigs r;
    CameraUnit& unit = r.Add("Rig");
    auto& target = r.e.CreateObject("Target");
    target.SetPosition(engine::Vec3(0, 0, 10));
    unit.MoveCameraToTransform(target, 1.0f);
    r.e.RunFrames(2);
    unit.ResetTransform(); // no pivot: the glide goes on
    EXPECT_TRUE(unit.IsGliding());
    auto& pivot = r.e.CreateObject("Pivot");
    pivot.SetPosition(engine::Vec3(5, 1, 0));
    unit._defaultTransformPivot = &pivot;
    // With a pivot set, the reset ends the glide and moves the unit at once; no frame is run
    // before the checks.
    unit.ResetTransform();
    EXPECT_FALSE(unit.IsGliding());
    EXPECT_EQ(unit.Owner().Position(), engine::Vec3(5, 1, 0));
}
