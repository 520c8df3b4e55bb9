/*
 * Runs the end of a level as a chain of events. Creation hooks the runner's finish and binds the
 * cutscene tracks; the finish plays the cutscene and starts a delay, after which the quick-time
 * event opens. A tap or the end of its time leads to ApplyQte, which pays qtePoints_ and resumes
 * the cutscene, whose stop sends the result. Without a playable cutscene ApplyQte goes to the
 * result itself. Latches keep the finish and the result to one run each, and subscriptions are
 * remembered so that Destroyed can undo them.
 */
#include "Runtime/LevelSystem/Level.h"

#include <algorithm>
#include <string>

#include "Game/GameManager.h"
#include "Game/LevelController.h"
#include "Runtime/CharacterSystem/Character.h"
#include "Tarn/CameraSystem/CameraManager.h"
#include "Tarn/InputSystem/InputManager.h"
#include "engine/animation/Animator.h"
#include "engine/camerarig/CameraBrain.h"
#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/FieldVisitor.h"
#include "engine/io/ValidationContext.h"
#include "engine/timeline/PlayableDirector.h"

namespace Bladeway::Runtime::LevelSystem {

namespace {
using Tarn::InputSystem::InputManager;
using Tarn::InputSystem::PointerEventTriggerType;

// a + (b - a) * t with t clamped to 0..1, in single precision.
float Lerp(int32_t a, int32_t b, float t) {
    // A float holds whole numbers exactly only up to 16777216, so larger point values may be
    // rounded here: 16777217 becomes 16777216.
    const float fa = static_cast<float>(a), fb = static_cast<float>(b);
    return fa + (fb - fa) * std::clamp(t, 0.0f, 1.0f);
}

// Toward zero, kept inside the 32-bit range (the float of INT32_MAX rounds up past it).
int32_t Truncate(float value) {
    // Casting a float outside the 32-bit range is undefined, so both ends are caught before the
    // cast. Inside the range 12.9 gives 12 and -12.9 gives -12.
    if (value >= 2147483648.0f) return INT32_MAX;
    if (value <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// Looked up anew for each use rather than kept, so callers must test for null: there may be no
// InputManager when the level subscribes or when it leaves.
InputManager::Entry* TapRoute() {
    InputManager* input = InputManager::Instance();
    return input ? &(*input)[PointerEventTriggerType::PointerDown] : nullptr;
}
} // namespace

void Level::Created() {
    if (auto* controller = LevelController::Instance()) controller->RegisterLevel(*this);
    else engine::ContentError(*this, "no LevelController to register with");

    // A missing runner is reported but does not end the set-up: the cutscene is still checked and
    // its camera track can still be bound.
    CharacterSystem::Character* character = characterController.Get();
    if (!character) {
        engine::ContentError(*this, "characterController is not set; nothing runs to the finish");
    } else {
        character->Teleport(startPosition);
        character->onFinishReached.Add(this, &Level::FinishReachedHandler);
        // Remembers whom the handler was added to, so that Destroyed leaves that same object even
        // if characterController has been changed since.
        finishSource_ = character;
    }
    BindCutscene();
}

// Asked again at the finish, at the pause and at the resume instead of being stored, so each stage
// acts on the director and timeline present at that moment.
bool Level::HasCutscene() const {
    const engine::PlayableDirector* director = bossCutscene.Get();
    return director && director->playableAsset;
}

void Level::BindCutscene() {
    engine::PlayableDirector* director = bossCutscene.Get();
    if (!director) {
        engine::ContentError(*this,
                             "bossCutscene is not set; the finish goes to the result after the quick-time event");
        return;
    }
    if (!director->playableAsset) {
        engine::ContentError(*this, "bossCutscene " + engine::Quoted(director->Owner()) +
                                        " has no timeline; the finish goes to the result after the quick-time event");
        return;
    }

    // What the two run-time tracks are bound to; a missing one leaves its track as authored.
    engine::Object* animator = nullptr;
    if (CharacterSystem::Character* character = characterController.Get())
        if (CharacterSystem::CharacterAnimatorController* driver = character->AnimatorController()) {
            // The animator the driver names comes first; a component lookup through the driver is
            // the fallback.
            animator = driver->Animator();
            if (!animator) animator = driver->GetComponent<engine::Animator>();
        }
    engine::Object* brain = nullptr;
    if (auto* cameras = Tarn::CameraSystem::CameraManager::Instance())
        if (engine::Camera* camera = cameras->GameplayCamera()) brain = camera->GetComponent<engine::CameraBrain>();

    // Both arrays share one order: 0 is the runner's track, 1 the boss's, 2 the camera's. The
    // checks after the loop rely on these indices.
    bool seen[3] = {false, false, false};
    const char* names[3] = {characterTrackName, bossTrackName, cameraTrackName};
    for (const engine::TimelineOutput& output : director->GetOutputs()) {
        // Names are marked before the test for a track, so an output that has the right name but
        // no track is not reported as missing.
        for (int i = 0; i < 3; ++i)
            if (output.trackName == names[i]) seen[i] = true;
        if (!output.track) continue;
        if (output.trackName == characterTrackName && animator) director->SetGenericBinding(*output.track, animator);
        else if (output.trackName == cameraTrackName && brain) director->SetGenericBinding(*output.track, brain);
        // "Boss" and every other track keep the binding they were authored with.
    }

    std::string missing;
    // Joins the absent names into one message; with only the runner's track present it reads
    // "Boss", "Camera".
    for (int i = 0; i < 3; ++i)
        if (!seen[i]) missing += std::string(missing.empty() ? "" : ", ") + "\"" + names[i] + "\"";
    if (!missing.empty())
        engine::ContentError(*this, "bossCutscene " + engine::Quoted(director->Owner()) + " has no track " + missing);
    // Only reported when the track was found, since an absent track has already been named above
    // and needs no target.
    if (seen[0] && !animator) engine::ContentError(*this, "the runner has no Animator for the \"Character\" track");
    if (seen[2] && !brain)
        engine::ContentError(*this, "the gameplay camera has no CameraBrain for the \"Camera\" track");
}

void Level::Destroyed() {
    if (CharacterSystem::Character* character = finishSource_.Get())
        character->onFinishReached.Remove(this, &Level::FinishReachedHandler);
    // stopSource_ is set only from the finish until the cutscene stops, so outside that span there
    // is nothing to remove here.
    if (engine::PlayableDirector* director = stopSource_.Get())
        director->stopped.Remove(this, &Level::CutsceneStoppedHandler);
    if (tapSubscribed_)
        if (InputManager::Entry* route = TapRoute()) route->callback.Remove(this, &Level::TapHandler);
    tapSubscribed_ = false;
}

CharacterSystem::Character* Level::Character() const { return characterController.Get(); }

// Time is added after each wait, so the callback comes on the first frame that reaches the delay:
// with 0.05 and frames of 0.02 that is the third, at 0.06.
engine::Routine Level::Delay(float delay, std::function<void()> callback) {
    float time = 0;
    while (time < delay) {
        co_await engine::wait::NextFrame{};
        time += engine::Time::DeltaTime();
    }
    if (callback) callback();
}

void Level::FinishReachedHandler(CharacterSystem::Character& /*character*/) {
    if (finishReached_) return; // the end of the level runs once
    finishReached_ = true;
    if (HasCutscene()) {
        engine::PlayableDirector& director = *bossCutscene.Get();
        // Subscribed before Play, so that a stop raised from within that call would still be
        // heard.
        director.stopped.Add(this, &Level::CutsceneStoppedHandler);
        stopSource_ = director;
        director.Play();
    }
    // Started with or without a cutscene. With a qteDelay of 0 StartQte runs inside this call,
    // pausing the cutscene right after Play.
    StartRoutine(Delay(qteDelay, [this] { StartQte(); }));
}

void Level::StartQte() {
    // The cutscene has moved the camera: the input surface is fitted to the view again first.
    if (auto* cameras = Tarn::CameraSystem::CameraManager::Instance())
        if (auto* background = cameras->BackgroundController()) background->AdjustBackground();
    if (HasCutscene()) bossCutscene->Pause();
    if (InputManager::Entry* route = TapRoute()) {
        route->callback.Add(this, &Level::TapHandler);
        tapSubscribed_ = true;
    }
    // Must be set before StartRoutine, which runs the routine up to its first wait. The first
    // onQteUpdate is therefore raised before onQte(true), and an ApplyQte call made in the
    // meantime is only noted in applyWhenOpened_.
    qteOpening_ = true;
    quickTimeEvent = StartRoutine(QuickTimeEvent());
    // The assignment above has just replaced the empty handle the routine left behind, so it is
    // emptied again; otherwise ApplyQte would try to stop a finished routine.
    if (applyWhenOpened_) quickTimeEvent = {}; // the routine already ran to its end
    if (onQte.HasListeners()) onQte.Raise(true);
    // Lowered before the postponed call below, which would otherwise be put off once more and
    // never pay.
    qteOpening_ = false;
    // A not positive qteDuration (reported by Validate) ends the event in its first step: it is
    // applied now that it is open, so the meter is never left on through the closing cutscene.
    if (applyWhenOpened_) {
        applyWhenOpened_ = false;
        ApplyQte();
    }
}

void Level::RaiseQteUpdate(float progress) {
    if (onQteUpdate.HasListeners()) onQteUpdate.Raise(progress);
}

// Two ramps of half the duration each, while the progress runs once from 0 to 1. With qteDuration
// 2 and points from 0 to 100, h is 1: 0.5 s into the rise gives 50 points at progress 0.25, and
// 0.25 s into the fall gives 75 points at progress 0.625.
engine::Routine Level::QuickTimeEvent() {
    const float h = qteDuration * 0.5f;
    // Guards the division; when h is not positive both loops are skipped and k is not used.
    const float k = h > 0 ? 1.0f / h : 0.0f;
    float time = 0;
    while (time < h) {
        const float t = time * k;
        // Stored before the raise, so a listener that reads QtePoints() gets the value belonging
        // to this progress.
        qtePoints_ = Truncate(Lerp(minQtePoints, maxQtePoints, t));
        RaiseQteUpdate(t * 0.5f);
        co_await engine::wait::NextFrame{};
        time += engine::Time::DeltaTime();
    }
    // Frames seldom land exactly on h, so the peak is set outright and shown at progress 0.5.
    qtePoints_ = maxQtePoints;
    RaiseQteUpdate(0.5f);
    // The falling phase starts in the same frame; time the rising phase ran over h is dropped.
    time = 0;
    while (time < h) {
        const float t = time * k;
        qtePoints_ = Truncate(Lerp(maxQtePoints, minQtePoints, t));
        RaiseQteUpdate(t * 0.5f + 0.5f);
        co_await engine::wait::NextFrame{};
        time += engine::Time::DeltaTime();
    }
    qtePoints_ = minQtePoints;
    RaiseQteUpdate(1.0f);
    // Emptied before ApplyQte so that the routine is not asked to stop itself while it is still
    // running. An event that times out pays minQtePoints.
    quickTimeEvent = {};
    ApplyQte();
}

void Level::TapHandler(const Tarn::InputSystem::PointerEventRecord& /*record*/) { ApplyQte(); }

// Closes the event for both ways in, a tap or the routine's end. A tap takes the points of the
// routine's latest step.
void Level::ApplyQte() {
    if (qteOpening_) {
        applyWhenOpened_ = true;
        return;
    }
    // Tap and routine are both shut off before anything is paid, so neither can bring a second
    // payment for the same event.
    if (tapSubscribed_)
        if (InputManager::Entry* route = TapRoute()) route->callback.Remove(this, &Level::TapHandler);
    tapSubscribed_ = false;
    if (quickTimeEvent) {
        StopRoutine(quickTimeEvent);
        quickTimeEvent = {};
    }
    if (onQte.HasListeners()) onQte.Raise(false);
    LevelController* controller = LevelController::Instance();
    if (controller) {
        controller->AddMoney(qtePoints_);
        controller->VibrateOnce(qteVibratePattern);
    }
    // With a cutscene the result waits for its stopped event, handled in CutsceneStoppedHandler.
    if (HasCutscene()) bossCutscene->Resume();
    else GoToResult(); // nothing will stop: the run ends here instead of waiting forever
}

void Level::CutsceneStoppedHandler(engine::PlayableDirector& director) {
    director.stopped.Remove(this, &Level::CutsceneStoppedHandler);
    stopSource_ = nullptr;
    GoToResult();
}

void Level::GoToResult() {
    if (resultSent_) return;
    // Set before the call, so a second request returns at once, even one made from inside
    // GameManager.
    resultSent_ = true;
    if (auto* game = GameManager::Instance()) game->GoToResult(true, 1);
    else engine::ContentError(*this, "no GameManager to end the run through");
}

void Level::Fields(engine::FieldVisitor& f) {
    f("startPosition", startPosition);
    f("finishPosition", finishPosition);
    f("characterController", characterController);
    f("bossCutscene", bossCutscene);
    f("qteDuration", qteDuration);
    f("minQtePoints", minQtePoints);
    f("maxQtePoints", maxQtePoints);
    f("qteVibratePattern", qteVibratePattern);
    f("qteDelay", qteDelay);
}

void Level::Validate(engine::ValidationContext& context) {
    // Written as a negated comparison so that NaN is rejected along with zero and negative values.
    if (!(qteDuration > 0)) context.Error("qteDuration", "must be > 0");
    if (startPosition == finishPosition) context.Error("finishPosition", "must differ from startPosition");
}

} // namespace Bladeway::Runtime::LevelSystem
