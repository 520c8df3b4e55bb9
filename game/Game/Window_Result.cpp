/*
 * Turns the outcome of the run into what the end window displays: GameManager's Won picks the
 * panel, the button and the particle list, while CameraManager supplies the cameras that Show
 * switches and Hide switches back. With hideGameplay set, StartUp first makes the result camera a
 * base camera, so that it can draw while Show keeps the gameplay camera disabled. Cameras,
 * holders, labels and particles may be missing; a null one is skipped.
 */
#include "Game/Window_Result.h"

#include "Game/GameManager.h"
#include "Game/LevelController.h"
#include "Tarn/Animations/TweenAppendSequence.h"
#include "Tarn/CameraSystem/CameraManager.h"
#include "Tarn/PlayerStats/PlayerStatistics.h"
#include "engine/io/ValidationContext.h"

using Tarn::Animations::TweenAppendSequence;
using Tarn::CameraSystem::CameraManager;

namespace {

// Accepts null, so an unset holder and an object without the tween both come out as null and one
// test at the call covers both cases.
TweenAppendSequence* TweenOn(const engine::SceneObject* object) {
    return object ? object->GetComponent<TweenAppendSequence>() : nullptr;
}

} // namespace

void Window_Result::Fields(engine::FieldVisitor& f) {
    WindowBase::Fields(f);
    f("hideGameplay", hideGameplay);
    f("_winHolder", _winHolder);
    f("_winButton", _winButton);
    f("_loseHolder", _loseHolder);
    f("_loseButton", _loseButton);
    f("_scoreTextHolder", _scoreTextHolder);
    f("totalScoreLabel", totalScoreLabel);
    f("winParticles", winParticles);
    f("loseParticles", loseParticles);
}

void Window_Result::Validate(engine::ValidationContext& context) {
    WindowBase::Validate(context);
    // Only the buttons are reported, because their clicks are what calls GoToGamePlay; Show and
    // Hide simply pass over the other references when they are unset.
    if (!_winButton) context.Error("_winButton", "no button set; a won run could not continue");
    if (!_loseButton) context.Error("_loseButton", "no button set; a lost run could not continue");
}

void Window_Result::StartUp() {
    if (hideGameplay) {
        // The result camera then draws on its own instead of as an overlay on the gameplay camera.
        if (auto* cameras = CameraManager::Instance()) {
            if (auto* data = cameras->GameplayCameraData()) data->cameraStack.clear();
            if (auto* data = cameras->ResultCameraData()) data->renderType = engine::CameraRenderType::Base;
        }
    }
    WindowBase::StartUp();
}

void Window_Result::Show() {
    if (auto* cameras = CameraManager::Instance()) {
        if (auto* rc = cameras->ResultCamera()) rc->SetEnabled(true);
        if (hideGameplay)
            if (auto* gc = cameras->GameplayCamera()) gc->SetEnabled(false);
    }
    WindowBase::Show();
    // Without a GameManager the run counts as lost, and the lose panel is the one displayed.
    const bool won = GameManager::Instance() && GameManager::Instance()->Won();
    // Both holders are set each time, not just the chosen one: a win panel left active by an
    // earlier run has to go when the next run is lost.
    if (auto* h = _winHolder.Get()) h->SetActive(won);
    if (auto* h = _loseHolder.Get()) h->SetActive(!won);
    // The shown panel enters with its first declared group; its button answers with its click.
    if (auto* enter = TweenOn((won ? _winHolder : _loseHolder).Get())) enter->PlayAnim(0);
    if (auto* button = (won ? _winButton : _loseButton).Get()) {
        if (auto* press = TweenOn(&button->Owner())) {
            // Removing first leaves one click animation on the button however often the window is
            // shown.
            button->onClick.Remove(press, &TweenAppendSequence::ClickAnim);
            button->onClick.Add(press, &TweenAppendSequence::ClickAnim);
        }
        button->onClick.Add(this, &Window_Result::GoToGamePlay);
    }
    for (auto& ref : won ? winParticles : loseParticles)
        if (auto* particles = ref.Get()) particles->Play(true);
    // The run's own money gets a plus sign: 35 reads "+35", and without a LevelController the text
    // is "+0".
    if (auto* label = _scoreTextHolder.Get())
        label->SetText("+" + std::to_string(LevelController::Instance() ? LevelController::Instance()->Money() : 0));
    if (auto* label = totalScoreLabel.Get())
        label->SetText(std::to_string(Tarn::PlayerStats::PlayerStatistics::Money()));
}

void Window_Result::Hide() {
    if (auto* cameras = CameraManager::Instance()) {
        if (auto* rc = cameras->ResultCamera()) rc->SetEnabled(false);
        if (hideGameplay)
            if (auto* gc = cameras->GameplayCamera()) gc->SetEnabled(true);
    }
    WindowBase::Hide();
    // The celebration ends with the window: its confetti falls in front of the windows and would
    // otherwise rain on into the next level.
    for (auto* list : {&winParticles, &loseParticles})
        for (auto& ref : *list)
            if (auto* particles = ref.Get()) particles->Stop(true, true);
    const bool won = GameManager::Instance() && GameManager::Instance()->Won();
    // Show gave listeners only to the button of the outcome, so only that one is cleared here.
    // This relies on Won still answering as it did in Show.
    if (auto* button = (won ? _winButton : _loseButton).Get()) {
        button->onClick.Remove(this, &Window_Result::GoToGamePlay);
        if (auto* press = TweenOn(&button->Owner())) button->onClick.Remove(press, &TweenAppendSequence::ClickAnim);
    }
}

engine::Button* Window_Result::ContinueButton() const {
    const bool won = GameManager::Instance() && GameManager::Instance()->Won();
    // Null when the reference for this outcome is unset, so callers have to test the result.
    return (won ? _winButton : _loseButton).Get();
}

// Forwards the click to GameManager. Being a method of this window, it can be removed in Hide with
// the same object and method pair that Show added.
void Window_Result::GoToGamePlay() {
    if (auto* game = GameManager::Instance()) game->GoToGamePlay();
}
