#pragma once
// The boss's content files, each as a JSON document: the skinned body in one accent colour, the
// animation clips, the animator controller, the materials and the template of one colour.
#include <string>
#include <vector>

#include "BossDesign.h"
#include "Json.h"

namespace boss_design {

using content_tools::Json;

struct NamedAsset {
    std::string name; // the asset's name; the file is name + its extension
    Json json;
};

// "Boss<Colour>_Body": every part of kParts, painted with the accent colour, skinned to kBones.
Json BodyMesh(Rgb accent);
// The knives drawn beside the boss: a grip, a guard and a blade along +Z.
Json KnifeMesh();
// "BossIdle", "BossDeath".
std::vector<NamedAsset> Clips();
// "BossController": states "Idle" (default, looping) and "Death" (held).
NamedAsset Controller();
// "BossBodyMaterial", "BossCapMaterial", "BossHitMaterial".
std::vector<NamedAsset> Materials();
// "Boss<Colour>": the root at the feet with Animator, Sliceable, the contact trigger, CutableBoss
// and BossAnimatorController; children Body, the bones, KnifeLeft/KnifeRight/KnifeCenter and Hit.
Json Template(const std::string& colourName, Rgb accent);

} // namespace boss_design
