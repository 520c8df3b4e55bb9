#pragma once
#include <string_view>

#include "engine/camerarig/CameraState.h"
#include "engine/camerarig/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/io/FieldVisitor.h"

namespace engine {

enum class CameraBlendStyle { Cut = 0, EaseInOut = 1, Linear = 2 };

struct CameraBlendDefinition {
    CameraBlendStyle style = CameraBlendStyle::EaseInOut;
    float time = 2; // seconds
    void Fields(FieldVisitor& f) {
        f("style", style);
        f("time", time);
    }
    // 0..1 blend weight at t seconds into the blend.
    float Weight(float t) const;
};

// The driver on the engine camera. Each frame (after the virtual cameras update) it picks the live
// virtual camera: one chosen by a timeline camera track when a track holds it, else the enabled
// one of highest priority. When the live camera changes it blends from what it showed (the
// outgoing camera as it goes on moving, or a frozen pose when a blend is interrupted) over
// defaultBlend; the first camera it ever shows is cut to. The result goes to its own object's
// transform and the lens to a camera on the same object.
class CameraBrain : public Component {
public:
    static constexpr std::string_view RegisteredName = "CameraBrain";
    CameraBlendDefinition defaultBlend;
    bool ignoreTimeScale = false;

    // (incoming, outgoing); outgoing is null on the first activation.
    Event<VirtualCamera*, VirtualCamera*> cameraActivated;

    VirtualCamera* ActiveVirtualCamera() const { return live_.Get(); }
    bool IsBlending() const { return blending_; }
    // 0..1 weight of the incoming camera in the current blend (1 when not blending).
    float BlendWeight() const;
    const CameraState& CurrentCameraState() const { return output_; }

    // A timeline camera track shows `from` blended into `to` by weight (to alone when from is
    // null). The override holds until cleared by the same key.
    void SetCameraOverride(const void* key, VirtualCamera* from, VirtualCamera* to, float weight);
    void ClearCameraOverride(const void* key);

    // The next update shows the camera it picks alone: a change of live camera, or a blend under
    // way, is cut. For a scene change (a new level) where a swing from the old view means nothing.
    void CutToNextPick() { cutNext_ = true; }

    // Picks, blends and writes the pose (the CameraRigSystem calls it every frame).
    void ManualUpdate(float dt);

    void Fields(FieldVisitor& f) override {
        f("defaultBlend", defaultBlend);
        f("ignoreTimeScale", ignoreTimeScale);
    }
    void Enabled() override;
    void Disabled() override;

private:
    VirtualCamera* PickByPriority() const;
    void Apply(const CameraState& state);

    Ref<VirtualCamera> live_;
    CameraState output_;
    bool hasOutput_ = false;
    bool blending_ = false;
    Ref<VirtualCamera> blendFrom_;
    CameraState blendFromState_; // frozen source when blendFrom_ is empty
    float blendElapsed_ = 0;
    float blendDuration_ = 0;
    const void* overrideKey_ = nullptr;
    Ref<VirtualCamera> overrideFrom_;
    Ref<VirtualCamera> overrideTo_;
    float overrideWeight_ = 1;
    bool overrideActive_ = false;
    bool cutNext_ = false;
};

} // namespace engine
