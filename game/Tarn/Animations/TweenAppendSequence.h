#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "Tarn/Animations/AnimationSettingsObject.h"
#include "Tarn/Animations/TweenDeclaration.h"
#include "engine/core/Check.h"
#include "engine/core/Component.h"
#include "engine/io/Asset.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Tarn::Animations {

// Plays declared tween groups on its own object: an interface element (rect transform, usually an
// image) or a scene object.
//
// Appearance mode (controlableByScript clear): every enable puts the object back in its rest pose
// and, at the next routine step, joins every group; a restart step plays the appearance again
// after its delay + duration, which is how an appearance loops. Scripted mode: nothing plays on
// enable; PlayAnim() (every group) or PlayAnim(n) (group n) reset the flagged parts of the pose and
// play. ClickAnim() plays the click group in both modes.
//
// Every tween is joined into the one sequence made at creation, so all steps of one build start
// together and are ordered by their delays. A declaration taken from an AnimationSettingsObject is
// the asset's own list: components on one asset share (and advance) its incremental steps.
class TweenAppendSequence final : public engine::Component {
public:
    static constexpr std::string_view RegisteredName = "TweenAppendSequence";
    using AnimTypes = Tarn::Animations::AnimTypes;
    using Animations = Tarn::Animations::Animations;
    using AnimationsSimultanious = Tarn::Animations::AnimationsSimultanious;

    std::vector<AnimationsSimultanious> _animationsSequence;
    engine::AssetRef<AnimationSettingsObject> _animationViaObject;
    bool _useViaObjectAnim = false;
    AnimationsSimultanious _clickAnim;
    engine::AssetRef<AnimationSettingsObject> _defaultClickAnim;
    bool _useDefaultClickAnim = true;
    engine::Vec3 _stdScale{0, 0, 0};
    engine::Vec3 _stdPos{0, 0, 0};
    engine::Quat _stdRotation{0, 0, 0, 0}; // w, x, y, z: all zero means "capture at creation"
    bool controlableByScript = false;
    bool hasScale = false;
    bool hasMovement = false;
    bool hasRotation = false;

    // Scripted plays; they do nothing in appearance mode. StopAnim() replays every group as
    // PlayAnim() does (it is not a stop). A play asked for before the object was first active
    // waits for that moment, when the rest pose has been taken from the object (the last such
    // request plays).
    void PlayAnim();
    void PlayAnim(int32_t n);
    void StopAnim();
    // Joins the click group into the sequence, restart steps included; resets nothing.
    void ClickAnim();

    void FillFields();
    void FillFields(int32_t n);
    void SetUpAnimationSequence();
    void SetUpAnimationSequence(int32_t n);

    engine::Tween ScaleTween(Animations& step);
    engine::Tween TransformTween(Animations& step);
    engine::Tween RotateTween(Animations& step);
    engine::Tween ColorTween(Animations& step);

    // Waits waitTime seconds, then runs the enable steps (which stop every other routine of this
    // component first).
    engine::Routine RestartAnim(float waitTime);
    // Waits for the next routine step, then joins every group.
    engine::Routine WaitFrame();

    // The declaration that is played (the asset's own list when taken from one) and the click group.
    // The component keeps the assets it took at creation: a field pointed at another asset later,
    // and the old asset let go by everyone else, leaves it playing what it took.
    std::vector<AnimationsSimultanious>& AnimationsSequence() {
        return playedAsset_ ? playedAsset_->AnimationsSequence() : _animationsSequence;
    }
    const AnimationsSimultanious& ClickGroup() const;
    engine::Sequence Seq() const { return _Seq; }
    bool IsTransform() const { return _isTransform; }

    void Created() override;
    void Enabled() override;
    void Disabled() override;
    void Fields(engine::FieldVisitor& f) override;
    // Reports a missing shared declaration and colour steps on an element without an image.
    void Validate(engine::ValidationContext& context) override;
    // ClickAnim, PlayAnim and StopAnim by name, for buttons, animation events and messages.
    void Methods(engine::MethodList& methods) override;

private:
    void AppearanceSteps();
    void ResetPose(bool scale, bool position);
    void Dispatch(Animations& step, bool withRestart);
    // Starts a routine of this component under the next token (which the routine reads first).
    void Own(engine::Routine routine);
    void StopRoutinesOtherThan(uint32_t token);
    engine::SceneObject& Target() const { return Owner(); }
    bool HasGroup(int32_t n) { return n >= 0 && static_cast<size_t>(n) < AnimationsSequence().size(); }
    // The click group's steps, or null when the click declaration holds no group.
    AnimationsSimultanious* Click();

    std::shared_ptr<AnimationSettingsObject> playedAsset_;
    std::shared_ptr<AnimationSettingsObject> clickAsset_;
    // A scripted play asked for before creation: every group (no number) or one.
    bool playPending_ = false;
    std::optional<int32_t> pendingGroup_;
    engine::Sequence _Seq;
    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Ref<engine::Image> _image;
    bool _isTransform = false;
    bool first = true;
    bool _appearAnimFinished = true;
    engine::ReportOnce reports_;
    // The routines this component runs, by a token each routine knows itself by.
    std::vector<std::pair<uint32_t, engine::RoutineHandle>> routines_;
    uint32_t nextToken_ = 1;
};

} // namespace Tarn::Animations
