#pragma once
#include <string>
#include <vector>

#include "EnemyDesign.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/render/SkinnedMeshRenderer.h"

// The skinned enemy of EnemyDesign.h, built in an engine: bones as scene objects under the root,
// an animator whose controller has one state per animation, and three skinned renderers (the
// whole body, the upper and the lower half). The paints say which colour role each vertex has.
struct EnemyModel {
    engine::SceneObject* root = nullptr;
    engine::Animator* animator = nullptr;
    std::vector<engine::SceneObject*> bones;
    engine::SkinnedMeshRenderer* full = nullptr;
    engine::SkinnedMeshRenderer* upper = nullptr;
    engine::SkinnedMeshRenderer* lower = nullptr;
    std::vector<enemy_design::Paint> fullPaints, upperPaints, lowerPaints;
};

EnemyModel BuildEnemyModel(engine::Engine& engine);
// Puts every bone back to its rest pose (an animation writes only the bones it animates).
void ResetPose(EnemyModel& model);
// Linear vertex colours of a variant for the paints of a mesh.
std::vector<engine::Color> VertexColors(const std::vector<enemy_design::Paint>& paints,
                                        const enemy_design::Variant& variant);
// The enemy template of a variant (scene object format). Physics and cut components are written
// when their types are registered in this build.
std::string EnemyTemplate(const enemy_design::Variant& variant);
