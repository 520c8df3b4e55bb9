#pragma once
// The readable source of the enemies: palette, body, bones and the animations to bake. Everything
// the tool writes follows from these tables; change a number here and the build bakes again.
#include <array>
#include <string>
#include <vector>

#include "Palette.h"
#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace enemy_design {

// One strong colour per level, the palette's (tools/common/palette.json); the enemy of level n uses
// entry n (levels past the table take the colour of n modulo its size).
struct Variant {
    const char* name;   // "Red" gives the assets EnemyRed_*, the template EnemyRed
    engine::Color body; // the strong colour of the torso and arms (sRGB)
};
inline const std::array<Variant, content_tools::kPalette.size()> kVariants = [] {
    std::array<Variant, content_tools::kPalette.size()> variants{};
    for (size_t i = 0; i < variants.size(); ++i) {
        const content_tools::PaletteColour& c = content_tools::kPalette[i];
        variants[i] = {c.name, {c.r, c.g, c.b}};
    }
    return variants;
}();

// Colours by role; body comes from the variant, the rest are fixed (sRGB).
enum class Paint { Body, Dark, Skin, Eye, Belt };
inline const engine::Color kSkin{0.98f, 0.80f, 0.64f};
inline const engine::Color kEye{0.08f, 0.08f, 0.10f};
inline constexpr float kDarkFactor = 0.42f; // legs and boots: the body colour darkened
inline constexpr float kBeltFactor = 0.70f;

// Bones: name, parent (index, -1 for the root), rest position in the enemy's space (metres, the
// feet at y 0, the enemy facing -Z towards the runner, +X its left as seen by the runner's camera).
struct Bone {
    const char* name;
    int parent;
    engine::Vec3 position;
};
enum BoneId { Hips, Spine, Chest, Head, ArmL, ArmR, LegL, LegR };
inline const std::vector<Bone> kBones{
    {"Hips", -1, {0, 0.95f, 0}},        {"Spine", Hips, {0, 1.10f, 0}},      {"Chest", Spine, {0, 1.22f, 0}},
    {"Head", Chest, {0, 1.52f, 0}},     {"ArmL", Chest, {-0.30f, 1.44f, 0}}, {"ArmR", Chest, {0.30f, 1.44f, 0}},
    {"LegL", Hips, {-0.12f, 0.90f, 0}}, {"LegR", Hips, {0.12f, 0.90f, 0}},
};

// The cut line: the pre-split halves meet at this height (between belly and chest).
inline constexpr float kCutHeight = 1.20f;
enum class Half { Upper, Lower };

// Low-poly parts: boxes, each moved rigidly by one bone.
struct Part {
    const char* name;
    engine::Vec3 centre;
    engine::Vec3 halfSize;
    int bone;
    Paint paint;
    Half half;
};
inline const std::vector<Part> kParts{
    {"Pelvis", {0, 0.97f, 0}, {0.19f, 0.09f, 0.12f}, Hips, Paint::Belt, Half::Lower},
    {"Belly", {0, 1.13f, 0}, {0.18f, 0.07f, 0.115f}, Spine, Paint::Body, Half::Lower},
    {"LegL", {-0.12f, 0.50f, 0}, {0.075f, 0.40f, 0.075f}, LegL, Paint::Dark, Half::Lower},
    {"LegR", {0.12f, 0.50f, 0}, {0.075f, 0.40f, 0.075f}, LegR, Paint::Dark, Half::Lower},
    {"BootL", {-0.12f, 0.05f, -0.03f}, {0.085f, 0.05f, 0.12f}, LegL, Paint::Dark, Half::Lower},
    {"BootR", {0.12f, 0.05f, -0.03f}, {0.085f, 0.05f, 0.12f}, LegR, Paint::Dark, Half::Lower},
    {"Chest", {0, 1.34f, 0}, {0.22f, 0.14f, 0.13f}, Chest, Paint::Body, Half::Upper},
    {"Head", {0, 1.64f, 0}, {0.13f, 0.13f, 0.13f}, Head, Paint::Skin, Half::Upper},
    {"EyeL", {-0.05f, 1.67f, -0.13f}, {0.025f, 0.025f, 0.012f}, Head, Paint::Eye, Half::Upper},
    {"EyeR", {0.05f, 1.67f, -0.13f}, {0.025f, 0.025f, 0.012f}, Head, Paint::Eye, Half::Upper},
    {"ArmL", {-0.30f, 1.23f, 0}, {0.06f, 0.21f, 0.06f}, ArmL, Paint::Body, Half::Upper},
    {"ArmR", {0.30f, 1.23f, 0}, {0.06f, 0.21f, 0.06f}, ArmR, Paint::Body, Half::Upper},
    {"HandL", {-0.30f, 0.98f, 0}, {0.065f, 0.05f, 0.065f}, ArmL, Paint::Skin, Half::Upper},
    {"HandR", {0.30f, 0.98f, 0}, {0.065f, 0.05f, 0.065f}, ArmR, Paint::Skin, Half::Upper},
};

// Where each baked mesh has its origin (the pieces spin about it): the whole body at the feet,
// the halves at their own middle.
inline const engine::Vec3 kUpperOrigin{0, 1.40f, 0};
inline const engine::Vec3 kLowerOrigin{0, 0.60f, 0};

// Animations: rotation keys (Euler degrees) of bones over seconds.
struct Key {
    float time;
    engine::Vec3 euler;
};
struct Track {
    int bone;
    std::vector<Key> keys;
};
struct Animation {
    const char* name; // the state name and the asset suffix
    float length;     // seconds of the clip; also the player's duration
    bool loop;
    std::vector<Track> tracks;
};

// The whole body's idle: a slow breath with the arms swaying.
inline const Animation kIdle{"Idle",
                             1.2f,
                             true,
                             {
                                 {Spine, {{0, {0, 0, 0}}, {0.6f, {4, 0, 0}}, {1.2f, {0, 0, 0}}}},
                                 {Head, {{0, {0, 0, 0}}, {0.6f, {-4, 0, 0}}, {1.2f, {0, 0, 0}}}},
                                 {ArmL, {{0, {0, 0, -6}}, {0.6f, {5, 0, -12}}, {1.2f, {0, 0, -6}}}},
                                 {ArmR, {{0, {0, 0, 6}}, {0.6f, {5, 0, 12}}, {1.2f, {0, 0, 6}}}},
                             }};

// Cut animations of the halves, one per attack side (left, centre, right as the arrays index
// them). A left attack knocks the upper half over towards the enemy's right, a right attack the
// other way, a centre attack backwards; the legs buckle the same way. They end in a held pose.
inline const std::array<Animation, 3> kUpperCuts{{
    {"UpperLeft",
     1.0f,
     false,
     {
         {Chest, {{0, {0, 0, 0}}, {0.35f, {-10, 0, -55}}, {1.0f, {-15, 0, -80}}}},
         {Head, {{0, {0, 0, 0}}, {0.3f, {10, 0, 25}}, {1.0f, {-10, 0, 10}}}},
         {ArmL, {{0, {0, 0, 0}}, {0.25f, {0, 0, -120}}, {1.0f, {0, 0, -150}}}},
         {ArmR, {{0, {0, 0, 0}}, {0.25f, {-40, 0, 60}}, {1.0f, {-20, 0, 30}}}},
     }},
    {"UpperCenter",
     1.0f,
     false,
     {
         {Chest, {{0, {0, 0, 0}}, {0.35f, {55, 0, 0}}, {1.0f, {85, 0, 0}}}},
         {Head, {{0, {0, 0, 0}}, {0.3f, {25, 0, 0}}, {1.0f, {10, 0, 0}}}},
         {ArmL, {{0, {0, 0, 0}}, {0.25f, {-140, 0, -20}}, {1.0f, {-160, 0, -35}}}},
         {ArmR, {{0, {0, 0, 0}}, {0.25f, {-140, 0, 20}}, {1.0f, {-160, 0, 35}}}},
     }},
    {"UpperRight",
     1.0f,
     false,
     {
         {Chest, {{0, {0, 0, 0}}, {0.35f, {-10, 0, 55}}, {1.0f, {-15, 0, 80}}}},
         {Head, {{0, {0, 0, 0}}, {0.3f, {10, 0, -25}}, {1.0f, {-10, 0, -10}}}},
         {ArmL, {{0, {0, 0, 0}}, {0.25f, {-40, 0, -60}}, {1.0f, {-20, 0, -30}}}},
         {ArmR, {{0, {0, 0, 0}}, {0.25f, {0, 0, 120}}, {1.0f, {0, 0, 150}}}},
     }},
}};
inline const std::array<Animation, 3> kLowerCuts{{
    {"LowerLeft",
     1.0f,
     false,
     {
         {Hips, {{0, {0, 0, 0}}, {0.4f, {10, 0, 20}}, {1.0f, {15, 0, 30}}}},
         {Spine, {{0, {0, 0, 0}}, {0.3f, {0, 0, 15}}, {1.0f, {0, 0, 20}}}},
         {LegL, {{0, {0, 0, 0}}, {0.4f, {25, 0, -10}}, {1.0f, {40, 0, -15}}}},
         {LegR, {{0, {0, 0, 0}}, {0.4f, {-20, 0, -25}}, {1.0f, {-10, 0, -35}}}},
     }},
    {"LowerCenter",
     1.0f,
     false,
     {
         {Hips, {{0, {0, 0, 0}}, {0.4f, {25, 0, 0}}, {1.0f, {35, 0, 0}}}},
         {Spine, {{0, {0, 0, 0}}, {0.3f, {20, 0, 0}}, {1.0f, {30, 0, 0}}}},
         {LegL, {{0, {0, 0, 0}}, {0.4f, {-35, 0, 8}}, {1.0f, {-50, 0, 12}}}},
         {LegR, {{0, {0, 0, 0}}, {0.4f, {-30, 0, -8}}, {1.0f, {-45, 0, -12}}}},
     }},
    {"LowerRight",
     1.0f,
     false,
     {
         {Hips, {{0, {0, 0, 0}}, {0.4f, {10, 0, -20}}, {1.0f, {15, 0, -30}}}},
         {Spine, {{0, {0, 0, 0}}, {0.3f, {0, 0, -15}}, {1.0f, {0, 0, -20}}}},
         {LegL, {{0, {0, 0, 0}}, {0.4f, {-20, 0, 25}}, {1.0f, {-10, 0, 35}}}},
         {LegR, {{0, {0, 0, 0}}, {0.4f, {25, 0, 10}}, {1.0f, {40, 0, 15}}}},
     }},
}};

inline constexpr int kFrameCount = 30;

// The enemy template: what the cut does with the pieces.
inline constexpr float kDestroyDelay = 1.0f; // under the cut animations' length, so no loop shows
inline constexpr float kContactRadius = 0.45f;
inline constexpr float kPieceMass = 1.0f;
// Scale of the halves' launch: about 3.5 m/s sideways, 5 up and 7 forward before the runner's
// speed, so the pieces stay in view behind the runner for the second they live.
inline constexpr float kPulseSpeed = 7.0f;

} // namespace enemy_design
