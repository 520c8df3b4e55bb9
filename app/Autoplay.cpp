#include "Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "Game/GameManager.h"
#include "Game/LevelController.h"
#include "Game/Window_Gameplay.h"
#include "Game/Window_Menu.h"
#include "Game/Window_Result.h"
#include "Runtime/CharacterSystem/Character.h"
#include "Runtime/CutableSystem/CutableBoss.h"
#include "Runtime/CutableSystem/ICutable.h"
#include "Runtime/LevelSystem/Level.h"
#include "Tarn/InputSystem/InputManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/io/PreferenceStore.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/TermsOfServiceDialog.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace bladeway_app {

namespace {
// Frames the bot waits on the result window before it presses continue, as a player would.
constexpr int kResultFrames = 30;
// Where the bot's finger goes down (the middle of the screen, whatever its size: a fixed point
// would lie off a small or landscape screen and reach nothing), and how hard it steers per metre
// of sideways offset.
engine::Vec2 PressPoint() {
    return {static_cast<float>(engine::Screen::Width()) * 0.5f, static_cast<float>(engine::Screen::Height()) * 0.5f};
}
constexpr float kSteerPerMetre = 0.5f;
// How far to either side of the runner its side volumes reach a cuttable's centre (a little inside
// the volumes' outer edge), how deep a row of cuttables is, and how far inside the lane the bot
// keeps the runner when it can choose.
constexpr float kReach = 1.3f;
constexpr float kRowDepth = 1.2f;
constexpr float kLaneMargin = 0.35f;

// One event of the bot's finger (pointer 0) at a screen position. It is fed to Input as a player's
// finger is: the pointer event system routes it to the receiver under it (the input surface's) in
// the next frame's input phase, and a --record of the run keeps it.
void Feed(engine::RawPointerEvent::Type type, engine::Vec2 position, int finger = 0) {
    if (auto* input = engine::Engine::Current().FindSystem<engine::Input>())
        input->PointerEvent({finger, type, position, {0, 0}});
}

// The finger event that reaches the surface's receiver as the handler named.
void Press(void (Tarn::InputSystem::PointerEventTrigger::*handler)(Tarn::InputSystem::PointerEventRecord&),
           Tarn::InputSystem::PointerEventTrigger&, engine::Vec2 position) {
    using Tarn::InputSystem::PointerEventTrigger;
    Feed(handler == &PointerEventTrigger::OnPointerDown ? engine::RawPointerEvent::Down
         : handler == &PointerEventTrigger::OnPointerUp ? engine::RawPointerEvent::Up
                                                        : engine::RawPointerEvent::Move,
         position);
}

// A finger's tap: down, then up, delivered in the same frame.
void Tap(engine::Vec2 position, int finger = 0) {
    Feed(engine::RawPointerEvent::Down, position, finger);
    Feed(engine::RawPointerEvent::Up, position, finger);
}

// A tap on the middle of a button, where a player's finger would press it (a second finger while
// the first may be steering).
void TapButton(engine::Button& button, int finger = 0) {
    if (auto* rect = button.Owner().GetComponent<engine::RectTransform>()) Tap(rect->ScreenRect().Center(), finger);
    else button.Press();
}

// The number after "LEVEL " (or after "+") in a label's text; fallback when there is none.
int64_t NumberIn(const engine::Text* label, const char* prefix, int64_t fallback) {
    if (!label) return fallback;
    const std::string& text = label->GetText();
    const size_t at = text.find(prefix);
    if (at == std::string::npos) return fallback;
    const char* digits = text.c_str() + at + std::char_traits<char>::length(prefix);
    char* end = nullptr;
    const long long value = std::strtoll(digits, &end, 10);
    return end == digits ? fallback : static_cast<int64_t>(value);
}

// The sideways position (along the runner's right) the runner should steer to so that its side
// volumes cover the most of the cuttables in `row` (their sideways offsets from the runner, sorted):
// the nearest point of the band that covers them, kept kLaneMargin inside it where it is wide
// enough, else its middle.
float AimAt(const std::vector<float>& row) {
    size_t bestFirst = 0, bestLast = 0;
    float bestMove = 0;
    for (size_t first = 0, last = 0; first < row.size(); ++first) {
        if (last < first) last = first;
        while (last + 1 < row.size() && row[last + 1] - row[first] <= 2 * kReach) ++last;
        // The band of runner positions that covers row[first..last]: [row[last] - reach, row[first] + reach].
        const float lo = row[last] - kReach, hi = row[first] + kReach;
        const float move = std::abs(std::clamp(0.0f, lo, hi));
        const size_t count = last - first, bestCount = bestLast - bestFirst;
        if (first == 0 || count > bestCount || (count == bestCount && move < bestMove)) {
            bestFirst = first;
            bestLast = last;
            bestMove = move;
        }
    }
    const float lo = row[bestLast] - kReach, hi = row[bestFirst] + kReach;
    if (hi - lo <= 2 * kLaneMargin) return (lo + hi) * 0.5f;
    return std::clamp(0.0f, lo + kLaneMargin, hi - kLaneMargin);
}
} // namespace

Autoplay::Autoplay(bool bot, int levels) : bot_(bot), report_(bot), levels_(levels) {
    GameManager::LevelStarted().Add(this, [this](int32_t level) { LevelStartedHandler(level); });
    GameManager::LevelFinished().Add(
        this, [this](bool won, int32_t place, int32_t level) { LevelFinishedHandler(won, place, level); });
}

Autoplay::~Autoplay() {
    if (!engine::Engine::TryCurrent()) return;
    GameManager::LevelStarted().Remove(this);
    GameManager::LevelFinished().Remove(this);
    UnwatchLevel();
}

void Autoplay::LevelStartedHandler(int32_t level) {
    phase_ = Phase::Running;
    runStart_ = engine::Time::Monotonic();
    pressed_ = false;
    released_ = false;
    // The start window showed the number when it waited for the tap; a skipped window shows none,
    // and the run's number is the one it would have shown.
    if (shownLevel_ <= 0) shownLevel_ = int64_t{level} + 1;
    cut_.clear();
    cuts_ = 0;
    qtePoints_ = 0;
    qteOpen_ = false;
    qteProgress_ = 0;
    placed_ = FindLevelTargets();
    if (report_) WatchLevel();
}

void Autoplay::WatchLevel() {
    UnwatchLevel();
    LevelController* controller = LevelController::Instance();
    Bladeway::Runtime::LevelSystem::Level* level = controller ? controller->Level() : nullptr;
    if (!level) return;
    level_ = level;
    level->onQte.Add(this, [this](bool shown) {
        qteOpen_ = shown;
        if (!shown)
            if (auto* l = level_.Get()) qtePoints_ = l->QtePoints();
    });
    level->onQteUpdate.Add(this, [this](float progress) { qteProgress_ = progress; });
    if (auto* runner = level->Character())
        if (auto* driver = runner->AnimatorController()) {
            driver_ = driver;
            driver->onCut.Add(this, [this](Bladeway::Runtime::CutableSystem::ICutable& cutable) {
                if (cut_.insert(&cutable).second) ++cuts_;
            });
        }
}

void Autoplay::UnwatchLevel() {
    if (auto* level = level_.Get()) {
        level->onQte.Remove(this);
        level->onQteUpdate.Remove(this);
    }
    if (auto* driver = driver_.Get()) driver->onCut.Remove(this);
    level_ = nullptr;
    driver_ = nullptr;
}

void Autoplay::LevelFinishedHandler(bool, int32_t, int32_t) {
    if (pressed_)
        if (auto* input = Tarn::InputSystem::InputManager::Instance(); input && input->eventTrigger)
            Press(&Tarn::InputSystem::PointerEventTrigger::OnPointerUp, *input->eventTrigger, PressPoint());
    pressed_ = false;
    ++finished_;
    phase_ = Phase::Result;
    resultFrames_ = 0;
    reportPending_ = report_;
}

int Autoplay::BossCuts() const {
    // The boss counts once it was asked to cut, by contact or by its cutscene's signal; a contact
    // cut came through the runner's onCut and is already in cut_.
    int n = 0;
    using Bladeway::Runtime::CutableSystem::CutableBoss;
    using Bladeway::Runtime::CutableSystem::ICutable;
    for (CutableBoss* boss : engine::Engine::Current().FindAll<CutableBoss>())
        if (boss->IsCut() && !cut_.count(static_cast<ICutable*>(boss))) ++n;
    return n;
}

int Autoplay::FindLevelTargets() {
    auto& e = engine::Engine::Current();
    cutables_.clear();
    int standing = 0;
    for (auto* cutable : e.FindAll<Bladeway::Runtime::CutableSystem::ICutable>())
        if (auto* component = dynamic_cast<engine::Component*>(cutable)) {
            cutables_.emplace_back(component);
            if (component->Owner().ActiveInHierarchy()) ++standing;
        }
    runner_ = e.FindFirst<Bladeway::Runtime::CharacterSystem::Character>();
    return standing;
}

template <class T> T* Autoplay::Window(engine::Ref<T>& kept) {
    if (T* window = kept.Get()) return window;
    T* found = engine::Engine::Current().FindFirst<T>();
    kept = found;
    return found;
}

void Autoplay::Report() {
    reportPending_ = false;
    // The line tells that the level's end is saved: a kill right after it finds the store there.
    engine::Engine::Current().System<engine::PreferenceStore>().Prefs().WaitForCommits();
    auto* result = Window(result_);
    const int64_t money = NumberIn(result ? result->_scoreTextHolder.Get() : nullptr, "+",
                                   LevelController::Instance() ? LevelController::Instance()->Money() : 0);
    std::printf("autoplay: level %lld cuts %d of %d qte %d money %lld\n", static_cast<long long>(shownLevel_),
                cuts_ + BossCuts(), placed_, qtePoints_, static_cast<long long>(money));
    if (levelStats_) {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        const double cpu = static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
        const uint64_t frame = engine::Engine::Current().FrameIndex();
        const uint64_t frames = frame - statsFrame_;
        std::printf("level-stats level=%lld frames=%llu cpu_us=%.2f\n", static_cast<long long>(shownLevel_),
                    static_cast<unsigned long long>(frames),
                    frames > 0 ? (cpu - statsCpuSeconds_) * 1e6 / static_cast<double>(frames) : 0.0);
        statsFrame_ = frame;
        statsCpuSeconds_ = cpu;
    }
    std::fflush(stdout);
    shownLevel_ = 0;
    UnwatchLevel();
}

void Autoplay::TapQuickTimeEvent() {
    auto* input = Tarn::InputSystem::InputManager::Instance();
    if (!input || !input->eventTrigger) return;
    auto& trigger = *input->eventTrigger;
    if (pressed_) {
        Press(&Tarn::InputSystem::PointerEventTrigger::OnPointerUp, trigger, PressPoint());
        pressed_ = false;
        released_ = true;
    }
    Tap(PressPoint());
}

void Autoplay::AfterFrame() {
    if (reportPending_) Report();
    if (!bot_ || Done()) return;
    // The consent dialog: the bot taps its close button, as a player would, before anything else.
    if (engine::TermsOfServiceDialog::Showing()) {
        engine::SceneObject* closeObject = engine::TermsOfServiceDialog::ShowingCloseButton();
        if (engine::Button* close = closeObject ? closeObject->GetComponent<engine::Button>() : nullptr)
            TapButton(*close, 1);
        else engine::TermsOfServiceDialog::CloseShowing();
        return;
    }
    switch (phase_) {
    case Phase::WaitingForStart: {
        auto* menu = Window(menu_);
        auto* input = Tarn::InputSystem::InputManager::Instance();
        if (menu && menu->IsWaitingForTap() && input && input->eventTrigger) {
            // The level is shown by the in-run window's label under the start window.
            auto* gameplay = Window(gameplay_);
            shownLevel_ = NumberIn(gameplay ? gameplay->_levelText.Get() : nullptr, "LEVEL ", 0);
            // A tap in the middle of the screen reaches the input surface's receiver.
            Tap(PressPoint());
        }
        break;
    }
    case Phase::Running:
        if (qteOpen_) {
            if (qteProgress_ >= kTapProgress) {
                qteOpen_ = false;
                TapQuickTimeEvent();
            }
            break;
        }
        if (!Steer() && engine::Time::Monotonic() - runStart_ >= kRunSeconds)
            if (auto* gameplay = Window(gameplay_)) gameplay->GoToResultWin();
        break;
    case Phase::Result:
        if (++resultFrames_ >= kResultFrames) {
            auto* result = Window(result_);
            if (auto* button = result ? result->ContinueButton() : nullptr) {
                phase_ = Phase::WaitingForStart;
                TapButton(*button);
            }
        }
        break;
    }
}

bool Autoplay::Steer() {
    auto* runner = runner_.Get();
    auto* input = Tarn::InputSystem::InputManager::Instance();
    if (!runner || !runner->IsEnabled() || !input || !input->eventTrigger) return runner != nullptr;
    auto& trigger = *input->eventTrigger;
    if (released_) return true;
    if (!pressed_) {
        Press(&Tarn::InputSystem::PointerEventTrigger::OnPointerDown, trigger, PressPoint());
        pressed_ = true;
    }
    // The cuttables still standing ahead of the runner (distance along its forward, offset along its
    // right); the next row is those within kRowDepth of the nearest.
    const engine::SceneObject& body = runner->Owner();
    const engine::Vec3 at = body.Position(), forward = body.Forward(), right = body.Right();
    std::vector<std::pair<float, float>>& ahead = ahead_;
    ahead.clear();
    for (const auto& cutable : cutables_) {
        engine::Component* component = cutable.Get();
        if (!component || !component->Owner().ActiveInHierarchy()) continue;
        const engine::Vec3 offset = component->Owner().Position() - at;
        if (const float distance = glm::dot(offset, forward); distance > 0.3f)
            ahead.emplace_back(distance, glm::dot(offset, right));
    }
    if (ahead.empty()) {
        Press(&Tarn::InputSystem::PointerEventTrigger::OnPointerUp, trigger, PressPoint());
        pressed_ = false;
        released_ = true;
        return true;
    }
    // The steering value asked for, turned into the finger offset that gives it: half a screen
    // width is one unit before the runner's sensitivity.
    const float nearest = std::min_element(ahead.begin(), ahead.end())->first;
    std::vector<float>& row = row_;
    row.clear();
    for (const auto& [distance, sideways] : ahead)
        if (distance <= nearest + kRowDepth) row.push_back(sideways);
    std::sort(row.begin(), row.end());
    const float sideways = AimAt(row);
    const float steer = std::clamp(sideways * kSteerPerMetre, -0.5f, 0.5f);
    const float sensitivity = runner->input ? std::max(runner->input->sensetivity, 0.01f) : 3.0f;
    const float offset = steer * static_cast<float>(engine::Screen::Width()) * 0.5f / sensitivity;
    Press(&Tarn::InputSystem::PointerEventTrigger::OnDrag, trigger,
          engine::Vec2(PressPoint().x + offset, PressPoint().y));
    return true;
}

} // namespace bladeway_app
