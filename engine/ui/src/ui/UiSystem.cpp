/*
 * Feeds input to the UI and presents its canvases. Outside the Late phase, Run moves pointer
 * events from the window backend through Input to the current event system, then gives typed text
 * and keys to the focused input field; in the Late phase it hands the draw list to the presenter.
 * Canvases, event systems and raycasters are kept in cached lists, which are rebuilt on the next
 * request after their stale flag is set.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Raycaster.h"
#include "ui/SceneRays.h"

#include "engine/platform/PlatformBackend.h"
#include "engine/platform/Screen.h"
#include "engine/render/Renderer.h"
#include "ui/CanvasPresenter.h"

namespace engine {

UiSystem::UiSystem() {
    InstallSceneRays(*this);
    presenter_ = std::make_unique<CanvasPresenter>();
}

UiSystem::~UiSystem() = default;

void UiSystem::Run(FramePhase phase, float) {
    if (phase == FramePhase::Late) {
        // Without a renderer, or with presenting switched off, the draw list is not even built.
        if (presenting_ && Renderer::Current()) presenter_->Present(DrawList(), atlas_);
        return;
    }
    Dispatch();
}

// The scenes are searched only when the list is stale. The result refers to the cached list
// itself, so a later rebuild changes what the caller sees.
const std::vector<Ref<Canvas>>& UiSystem::Canvases() {
    if (!canvasesStale_) return canvases_;
    canvasesStale_ = false;
    canvases_.clear();
    SceneManager& scenes = Engine::Current().Scenes();
    auto add = [&](const Scene& scene) {
        for (Canvas* c : scene.FindComponents<Canvas>(true)) canvases_.emplace_back(c);
    };
    for (size_t i = 0; i < scenes.SceneCount(); ++i)
        if (const Scene* scene = scenes.SceneAt(i)) add(*scene);
    add(scenes.PersistentScene());
    return canvases_;
}

void UiSystem::Dispatch() {
    Engine& engine = Engine::Current();
    Input* input = engine.FindSystem<Input>();
    if (!input) return;
    // The window backend queued the pointer events it pumped at the start of this input phase;
    // they go through Input so polling and recording see them too.
    if (PlatformBackend* backend = Platform::Current())
        for (const RawPointerEvent& e : backend->TakePointerEvents()) input->PointerEvent(e);
    // The size is set before the events are processed, since Process below is given the screen
    // from Input.
    if (engine.FindSystem<Screen>())
        input->SetScreenSize({static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())});
    // Both are taken before the early returns, so this happens even in a frame that has no event
    // system to receive them.
    auto events = input->TakePointerEvents();
    std::string typed = input->TakeText();
    // Most frames have no input at all: then nothing is looked up.
    if (events.empty() && typed.empty() && !input->WentDown(Key::Backspace) && !input->WentDown(Key::Return)) return;
    EventSystem* es = CurrentEventSystem();
    if (!es) return;
    // Pointer events go first: a tap that moves the selection decides which field gets the text
    // typed in the same frame.
    if (!events.empty()) es->Process(events, input->Screen());
    // Keys and typed text go to the focused input field.
    if (SceneObject* selected = es->CurrentSelectedGameObject()) {
        if (auto* field = selected->GetComponent<InputField>(); field && field->IsFocused()) {
            // Text comes before keys, so when "ab" and Backspace arrive in one frame the field
            // gets "ab" first and then the key.
            if (!typed.empty()) field->AppendTyped(typed);
            for (Key k : {Key::Backspace, Key::Return})
                if (input->WentDown(k)) field->KeyPressed(k);
        }
    }
}

// Does nothing when there is no engine or it has no UiSystem, so callers need not check for
// either.
void UiSystem::TellReceiversChanged() {
    if (Engine* engine = Engine::TryCurrent())
        if (auto* ui = engine->FindSystem<UiSystem>()) ui->ReceiversChanged();
}

uint64_t UiSystem::ReceiversGeneration() {
    auto* ui = Engine::Current().FindSystem<UiSystem>();
    return ui ? ui->receiversGeneration_ : 0;
}

// One search fills both lists, in scene order with the persistent scene last. CurrentEventSystem
// depends on that order, as it takes the first usable entry.
void UiSystem::FindReceivers() {
    if (!receiversStale_) return;
    receiversStale_ = false;
    eventSystems_.clear();
    raycasters_.clear();
    SceneManager& scenes = Engine::Current().Scenes();
    auto add = [&](const Scene& scene) {
        for (EventSystem* e : scene.FindComponents<EventSystem>(true)) eventSystems_.emplace_back(e);
        for (Raycaster* r : scene.FindComponents<Raycaster>(true)) raycasters_.emplace_back(r);
    };
    for (size_t i = 0; i < scenes.SceneCount(); ++i)
        if (const Scene* scene = scenes.SceneAt(i)) add(*scene);
    add(scenes.PersistentScene());
}

std::vector<Raycaster*> UiSystem::Raycasters() {
    std::vector<Raycaster*> out;
    if (auto* ui = Engine::Current().FindSystem<UiSystem>()) {
        ui->FindReceivers();
        // A reference may have lost its object since the search, and the active state is read at
        // each call rather than cached, so both are tested here.
        for (auto& ref : ui->raycasters_)
            if (Raycaster* r = ref.Get(); r && r->IsActiveAndEnabled()) out.push_back(r);
        return out;
    }
    // Without a UiSystem there is no cache, and each call searches the whole engine.
    for (auto* r : Engine::Current().FindAll<Raycaster>())
        if (r->IsActiveAndEnabled()) out.push_back(r);
    return out;
}

// With several active event systems the first one found wins. A UiSystem without an active one
// answers null and does not fall back to the search below.
EventSystem* UiSystem::CurrentEventSystem() {
    if (auto* ui = Engine::Current().FindSystem<UiSystem>()) {
        ui->FindReceivers();
        for (auto& ref : ui->eventSystems_)
            if (EventSystem* e = ref.Get(); e && e->IsActiveAndEnabled()) return e;
        return nullptr;
    }
    for (auto* e : Engine::Current().FindAll<EventSystem>())
        if (e->IsActiveAndEnabled()) return e;
    return nullptr;
}

} // namespace engine
