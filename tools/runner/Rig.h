#pragma once
// The runner's skeleton: bone names, parents and rest positions (model space, metres, feet at the
// origin, facing +Z). Bones carry no rotation at rest, so a bind pose is a translation.
#include <string>
#include <vector>

#include "Geometry.h"

namespace runner_content {

using content_tools::Hex;
using content_tools::MeshBuilder;
using content_tools::Rgb;
using content_tools::SrgbToLinear;
using content_tools::V3;

struct Bone {
    std::string name;
    int parent; // index into the list, -1 for the model itself
    V3 local;   // rest position relative to the parent
};

inline const std::vector<Bone>& RunnerBones() {
    static const std::vector<Bone> bones = {
        {"Hips", -1, {0, 0.95, 0}},    {"Spine", 0, {0, 0.25, 0}},     {"Head", 1, {0, 0.42, 0}},
        {"ArmL", 1, {-0.27, 0.32, 0}}, {"HandL", 3, {0, -0.5, 0}},     {"ArmR", 1, {0.27, 0.32, 0}},
        {"HandR", 5, {0, -0.5, 0}},    {"LegL", 0, {-0.12, -0.05, 0}}, {"LegR", 0, {0.12, -0.05, 0}},
    };
    return bones;
}

inline V3 BoneModelPosition(size_t i) {
    const auto& bones = RunnerBones();
    V3 p{};
    for (int b = static_cast<int>(i); b >= 0; b = bones[static_cast<size_t>(b)].parent) {
        p.x += bones[static_cast<size_t>(b)].local.x;
        p.y += bones[static_cast<size_t>(b)].local.y;
        p.z += bones[static_cast<size_t>(b)].local.z;
    }
    return p;
}

// "Hips/Spine/ArmL": the path of a bone below the animated model.
inline std::string BonePath(size_t i) {
    const auto& bones = RunnerBones();
    std::string path = bones[i].name;
    for (int b = bones[i].parent; b >= 0; b = bones[static_cast<size_t>(b)].parent)
        path = bones[static_cast<size_t>(b)].name + "/" + path;
    return path;
}

inline size_t BoneIndex(const std::string& name) {
    const auto& bones = RunnerBones();
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return i;
    return 0;
}

} // namespace runner_content
