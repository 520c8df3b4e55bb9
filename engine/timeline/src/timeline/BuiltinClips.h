#pragma once
// The clip data of the built-in track types. Internal to the timeline module.
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/io/Asset.h"
#include "engine/timeline/TimelineClipAsset.h"

namespace engine::timeline {

inline const char* const kActivation = "activation";
inline const char* const kAnimation = "animation";
inline const char* const kTransform = "transform";
inline const char* const kSignal = "signal";
inline const char* const kCamera = "camera";

// Activation clips hold nothing: the bound object is active while one plays.
class ActivationClipAsset final : public TimelineClipAsset {};

// Plays an animation clip on the bound Animator.
class AnimationClipAsset final : public TimelineClipAsset {
public:
    AssetRef<AnimationClip> clip;
    void Fields(FieldVisitor& f) override { f("clip", clip); }
};

// Keys of the bound object's local position, rotation and scale over the clip's local time.
class TransformClipAsset final : public TimelineClipAsset {
public:
    std::vector<Vec3Key> position;
    std::vector<QuatKey> rotation;
    std::vector<Vec3Key> scale;
    void Fields(FieldVisitor& f) override {
        f("position", position);
        f("rotation", rotation);
        f("scale", scale);
    }
};

// Signal tracks carry markers, not clips.
class SignalClipAsset final : public TimelineClipAsset {};

// Makes a virtual camera live on the bound CameraBrain while the clip plays. virtualCamera names
// an exposed reference of the director, or the path of an object in the director's scene.
class CameraClipAsset final : public TimelineClipAsset {
public:
    std::string virtualCamera;
    void Fields(FieldVisitor& f) override { f("virtualCamera", virtualCamera); }
};

void RegisterBuiltinTrackTypes();

} // namespace engine::timeline
