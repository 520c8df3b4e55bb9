/*
 * Picks the virtual camera to show each frame and writes its pose and lens to the brain's own
 * object. ManualUpdate takes the override's target if one is active, else the highest priority; a
 * change of live camera starts a blend or a cut, and Apply stores the result as output_, from
 * which a later blend can start. It reads the states the cameras have already computed, so they
 * must be updated before it.
 */
#include "engine/camerarig/CameraBrain.h"

#include "camerarig/LensOutput.h"
#include "engine/camerarig/CameraRigSystem.h"
#include "engine/camerarig/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

float CameraBlendDefinition::Weight(float t) const {
    // A time of zero would divide by zero below, so it counts as a cut. With time 2 and t 0.5, u
    // is 0.25: Linear gives 0.25, the eased curve 0.0625 * 2.5 = 0.156.
    if (style == CameraBlendStyle::Cut || time <= 0) return 1;
    const float u = std::clamp(t / time, 0.0f, 1.0f);
    return style == CameraBlendStyle::Linear ? u : u * u * (3.0f - 2.0f * u);
}

float CameraBrain::BlendWeight() const { return blending_ ? defaultBlend.Weight(blendElapsed_) : 1.0f; }

void CameraBrain::SetCameraOverride(const void* key, VirtualCamera* from, VirtualCamera* to, float weight) {
    overrideKey_ = key;
    overrideFrom_ = Ref<VirtualCamera>(from);
    overrideTo_ = Ref<VirtualCamera>(to);
    overrideWeight_ = std::clamp(weight, 0.0f, 1.0f);
    overrideActive_ = to != nullptr;
}

void CameraBrain::ClearCameraOverride(const void* key) {
    // A caller whose key has since been replaced must not end the newer override.
    if (overrideKey_ != key) return;
    overrideKey_ = nullptr;
    overrideActive_ = false;
    overrideFrom_.Reset();
    overrideTo_.Reset();
}

VirtualCamera* CameraBrain::PickByPriority() const {
    CameraRigSystem* rig = CameraRigSystem::Current();
    if (!rig) return nullptr;
    VirtualCamera* best = nullptr;
    for (const auto& r : rig->Cameras()) {
        VirtualCamera* c = r.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->ActivationStamp() > best->ActivationStamp()))
            best = c;
    }
    return best;
}

void CameraBrain::ManualUpdate(float dt) {
    // Composition needs the shape of the screen the cameras are shown on.
    if (const float aspect = camerarig::OutputAspect(Owner()); aspect > 0)
        if (CameraRigSystem* rig = CameraRigSystem::Current())
            for (const auto& r : rig->Cameras())
                if (VirtualCamera* c = r.Get()) c->SetOutputAspect(aspect);

    VirtualCamera* overrideTo = overrideActive_ ? overrideTo_.Get() : nullptr;
    VirtualCamera* chosen = overrideTo ? overrideTo : PickByPriority();
    VirtualCamera* previous = live_.Get();

    if (chosen != previous && chosen) {
        // An override cuts here because its own weight does the mixing further down; the first
        // output cuts because there is nothing to blend from.
        const bool cut = !hasOutput_ || overrideTo || cutNext_ || defaultBlend.style == CameraBlendStyle::Cut ||
                         defaultBlend.time <= 0;
        if (cut) {
            blending_ = false;
        } else {
            // A blend interrupted halfway goes on from the frozen picture last shown, as starting
            // from either camera would jump. Otherwise the old camera stays the source and keeps
            // moving during the blend.
            if (blending_ || !previous) {
                blendFrom_.Reset();
                blendFromState_ = output_;
            } else {
                blendFrom_ = Ref<VirtualCamera>(previous);
            }
            blending_ = true;
            blendElapsed_ = 0;
            blendDuration_ = defaultBlend.time;
        }
        live_ = Ref<VirtualCamera>(chosen);
        cameraActivated.Raise(chosen, previous);
    } else if (!chosen) {
        // With no camera to show, the object keeps its last pose, and a camera that appears later
        // blends from output_.
        live_.Reset();
    }

    VirtualCamera* live = live_.Get();
    if (!live) return;
    // A requested cut also ends a running blend when the live camera has not changed. The request
    // waits until there is a live camera, since the return above comes first.
    if (cutNext_) blending_ = false;
    cutNext_ = false;
    CameraState out = live->State();
    if (overrideTo) {
        blending_ = false;
        if (overrideWeight_ < 1.0f) {
            VirtualCamera* from = overrideFrom_.Get();
            if (!from) from = PickByPriority();
            const CameraState fromState = from ? from->State() : output_;
            out = CameraState::Lerp(fromState, out, overrideWeight_);
        }
    } else if (blending_) {
        // Time is added before weighing, so a linear 0.5 s blend shows weight 0.2 on its first
        // frame of 0.1 s.
        blendElapsed_ += dt;
        const CameraState from = blendFrom_ ? blendFrom_->State() : blendFromState_;
        out = CameraState::Lerp(from, out, defaultBlend.Weight(blendElapsed_));
        if (blendElapsed_ >= blendDuration_) blending_ = false;
    }
    Apply(out);
}

void CameraBrain::Apply(const CameraState& state) {
    output_ = state;
    hasOutput_ = true;
    Owner().SetPositionAndRotation(state.position, state.rotation);
    camerarig::ApplyLensToCamera(Owner(), state.lens);
}

void CameraBrain::Enabled() { CameraRigSystem::Join(*this); }

void CameraBrain::Disabled() { CameraRigSystem::Leave(*this); }

} // namespace engine
