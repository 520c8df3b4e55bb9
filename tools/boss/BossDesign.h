#pragma once
// The readable source of the boss: bones, the armoured brute's boxes, the two animations, the
// knives and the tuning of the cut. Everything boss_content writes follows from these tables.
//
// Space: metres, feet at the origin, the boss facing -Z (toward the runner, who runs +Z); -X is
// the runner's left. About 1.6 times an enemy's height, and much broader.
#include <string>
#include <vector>

#include "Geometry.h"

namespace boss_design {

using content_tools::Rgb;
using content_tools::V3;

struct Bone {
    const char* name;
    int parent;  // index into kBones, -1 for the template root
    V3 position; // rest position in the boss's space (bones carry no rotation at rest)
};
enum BoneId { Hips, Spine, Chest, Head, ArmL, ArmR, LegL, LegR };
inline const std::vector<Bone> kBones{
    {"Hips", -1, {0, 1.45, 0}},       {"Spine", Hips, {0, 1.68, 0}},     {"Chest", Spine, {0, 1.95, 0}},
    {"Head", Chest, {0, 2.42, 0}},    {"ArmL", Chest, {-0.62, 2.32, 0}}, {"ArmR", Chest, {0.62, 2.32, 0}},
    {"LegL", Hips, {-0.22, 1.38, 0}}, {"LegR", Hips, {0.22, 1.38, 0}},
};

// Paint by role: the accent is the level's colour; the rest is fixed (sRGB).
enum class Paint { Accent, Armour, Skin, Dark, Trim, Eye };
inline Rgb PaintColour(Paint p, Rgb accent) {
    switch (p) {
    case Paint::Accent: return accent;
    case Paint::Armour: return content_tools::Hex(0x444a58);
    case Paint::Skin: return content_tools::Hex(0xc9a27e);
    case Paint::Dark: return {accent.r * 0.32, accent.g * 0.32, accent.b * 0.32};
    case Paint::Trim: return content_tools::Hex(0xffc860);
    case Paint::Eye: return content_tools::Hex(0xfff3a0);
    }
    return accent;
}

// Boxes, each moved rigidly by one bone. They touch but do not overlap where a knife passes, so
// every cross-section is a set of separate closed outlines.
struct Part {
    const char* name;
    V3 centre;
    V3 size;
    int bone;
    Paint paint;
};
inline const std::vector<Part> kParts{
    {"Pelvis", {0, 1.47, 0}, {0.66, 0.26, 0.46}, Hips, Paint::Dark},
    {"Buckle", {0, 1.47, -0.245}, {0.2, 0.16, 0.03}, Hips, Paint::Trim},
    {"Belly", {0, 1.75, 0}, {0.62, 0.3, 0.44}, Spine, Paint::Accent},
    {"Chest", {0, 2.12, 0}, {0.92, 0.44, 0.58}, Chest, Paint::Accent},
    {"Plate", {0, 2.14, -0.305}, {0.6, 0.3, 0.03}, Chest, Paint::Armour},
    {"Collar", {0, 2.37, 0}, {0.5, 0.06, 0.4}, Chest, Paint::Armour},
    {"Head", {0, 2.58, 0}, {0.34, 0.32, 0.34}, Head, Paint::Skin},
    {"Helmet", {0, 2.79, 0}, {0.4, 0.1, 0.4}, Head, Paint::Armour},
    {"EyeL", {-0.08, 2.6, -0.18}, {0.07, 0.04, 0.02}, Head, Paint::Eye},
    {"EyeR", {0.08, 2.6, -0.18}, {0.07, 0.04, 0.02}, Head, Paint::Eye},
    {"PadL", {-0.66, 2.42, 0}, {0.38, 0.18, 0.5}, ArmL, Paint::Armour},
    {"PadR", {0.66, 2.42, 0}, {0.38, 0.18, 0.5}, ArmR, Paint::Armour},
    {"ArmL", {-0.66, 1.98, 0}, {0.24, 0.7, 0.26}, ArmL, Paint::Accent},
    {"ArmR", {0.66, 1.98, 0}, {0.24, 0.7, 0.26}, ArmR, Paint::Accent},
    {"FistL", {-0.66, 1.5, 0}, {0.3, 0.26, 0.3}, ArmL, Paint::Accent},
    {"FistR", {0.66, 1.5, 0}, {0.3, 0.26, 0.3}, ArmR, Paint::Accent},
    {"LegL", {-0.22, 0.78, 0}, {0.3, 1.08, 0.32}, LegL, Paint::Dark},
    {"LegR", {0.22, 0.78, 0}, {0.3, 1.08, 0.32}, LegR, Paint::Dark},
    {"BootL", {-0.22, 0.12, -0.06}, {0.34, 0.24, 0.5}, LegL, Paint::Armour},
    {"BootR", {0.22, 0.12, -0.06}, {0.34, 0.24, 0.5}, LegR, Paint::Armour},
};

// Rotation keys (Euler degrees) and position keys of bones over seconds.
struct Key {
    double time;
    V3 value;
};
struct Track {
    int bone;
    std::vector<Key> rotation;
    std::vector<Key> position;
};
struct Animation {
    const char* state; // the controller's state name; the clip asset is "Boss" + state
    double length;
    bool loop;
    std::vector<Track> tracks;
};

// A heavy breath: the chest rises, the shoulders roll and the fists sway.
inline const Animation kIdle{"Idle",
                             2.0,
                             true,
                             {
                                 {Hips, {}, {{0, {0, 1.45, 0}}, {1.0, {0, 1.42, 0}}, {2.0, {0, 1.45, 0}}}},
                                 {Spine, {{0, {0, 0, 0}}, {1.0, {-3, 2, 0}}, {2.0, {0, 0, 0}}}, {}},
                                 {Chest, {{0, {0, 0, 0}}, {1.0, {-4, -2, 0}}, {2.0, {0, 0, 0}}}, {}},
                                 {Head, {{0, {0, 0, 0}}, {1.0, {5, 0, 0}}, {2.0, {0, 0, 0}}}, {}},
                                 {ArmL, {{0, {0, 0, -4}}, {1.0, {6, 0, -10}}, {2.0, {0, 0, -4}}}, {}},
                                 {ArmR, {{0, {0, 0, 4}}, {1.0, {6, 0, 10}}, {2.0, {0, 0, 4}}}, {}},
                             }};

// The slump: the knees give, the hips drop and the torso falls back away from the runner, the
// arms flung out; it ends in a held pose.
inline const Animation kDeath{"Death",
                              1.2,
                              false,
                              {
                                  {Hips,
                                   {{0, {0, 0, 0}}, {0.5, {20, 0, 6}}, {1.2, {38, 0, 10}}},
                                   {{0, {0, 1.45, 0}}, {0.5, {0, 1.2, 0.1}}, {1.2, {0, 0.85, 0.3}}}},
                                  {Spine, {{0, {0, 0, 0}}, {0.4, {18, 0, -6}}, {1.2, {30, 0, -8}}}, {}},
                                  {Chest, {{0, {0, 0, 0}}, {0.4, {12, 8, 0}}, {1.2, {22, 10, 0}}}, {}},
                                  {Head, {{0, {0, 0, 0}}, {0.3, {-20, 0, 10}}, {1.2, {25, 0, 15}}}, {}},
                                  {ArmL, {{0, {0, 0, 0}}, {0.3, {-30, 0, -70}}, {1.2, {-10, 0, -100}}}, {}},
                                  {ArmR, {{0, {0, 0, 0}}, {0.3, {-30, 0, 70}}, {1.2, {-10, 0, 100}}}, {}},
                                  {LegL, {{0, {0, 0, 0}}, {0.5, {-45, 0, -8}}, {1.2, {-70, 0, -12}}}, {}},
                                  {LegR, {{0, {0, 0, 0}}, {0.5, {-40, 0, 8}}, {1.2, {-65, 0, 12}}}, {}},
                              }};

// The knives: where each plane passes (in front of the boss) and its roll about Z. A knife's
// blade runs along its local X and it moves along its local Z (the Knife component's defaults),
// so the roll turns a horizontal cut into a diagonal one. Each knife hangs in the air beside the
// boss, `alongBlade` metres along its own blade from that point: still on its plane (the cut is
// the same), and seen as a knife aimed along the line it will cut.
struct KnifePlace {
    const char* name;  // the child object
    const char* field; // the CutableBoss field that references it
    V3 position;
    double rollDegrees;
    double alongBlade;
};
inline const std::vector<KnifePlace> kKnives{
    {"KnifeLeft", "leftKnife", {0, 2.0, -0.9}, -40, -2.1},    // from the upper left down to the right hip
    {"KnifeRight", "rightKnife", {0, 2.0, -0.9}, 40, 2.1},    // from the upper right down to the left hip
    {"KnifeCenter", "centerKnife", {0, 1.76, -0.9}, 0, -2.2}, // level through the waist
};
// A knife as drawn: its grip at the knife's place, its blade reaching towards the boss.
inline constexpr double kKnifeGrip = 0.32, kKnifeBlade = 1.1, kKnifeWidth = 0.2, kKnifeThickness = 0.05;

// The contact: a static trigger around the body, on the root beside CutableBoss.
inline const V3 kContactCentre{0, 1.4, 0};
inline const V3 kContactSize{1.6, 2.8, 0.9};
// The cut's tuning: a gentler launch than the enemies' (the pieces are heavy and stay in view of
// the cutscene's camera), then the pieces are removed.
inline constexpr double kPulseSpeed = 5;
inline constexpr double kDestroyDelay = 2.5;
inline constexpr double kPieceMass = 4;
inline const V3 kHitPosition{0, 1.95, -0.45};

} // namespace boss_design
