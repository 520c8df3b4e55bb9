#pragma once
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "Tarn/InputSystem/PointerEventRecord.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class PlayableDirector;
}
namespace Bladeway::Runtime::CharacterSystem {
class Character;
}

namespace Bladeway::Runtime::LevelSystem {

// The component at the root of every level scene: the course's start and finish, the runner, the
// boss cutscene and the settings of the quick-time event with its two events.
//
// When created it registers with LevelController, puts the runner on the start and binds the
// cutscene's "Character" track to the runner's animator and its "Camera" track to the gameplay
// camera's brain. At the finish it plays the cutscene, pauses it after qteDelay for the quick-time
// event (the points rise from minQtePoints to maxQtePoints over half of qteDuration and fall back
// over the other half; a tap on the input surface takes them as run money), resumes it, and when
// it stops ends the run as a win in place 1.
//
// A level without a playable cutscene (no director, or a director without a timeline) is reported
// once when created; its finish still runs the quick-time event and then goes to the result.
class Level final : public engine::Component {
public:
    static constexpr std::string_view RegisteredName = "Level";
    static constexpr const char* characterTrackName = "Character";
    static constexpr const char* bossTrackName = "Boss";
    static constexpr const char* cameraTrackName = "Camera";

    engine::Event<bool> onQte;
    engine::Event<float> onQteUpdate;

    engine::Vec3 startPosition{0, 0, 0};
    engine::Vec3 finishPosition{0, 0, 1};
    engine::Ref<Bladeway::Runtime::CharacterSystem::Character> characterController;
    engine::Ref<engine::PlayableDirector> bossCutscene;
    float qteDuration = 1.0f;
    int32_t minQtePoints = 0;
    int32_t maxQtePoints = 0;
    std::vector<int64_t> qteVibratePattern;
    float qteDelay = 0.0f;
    // The running quick-time routine, or empty.
    engine::RoutineHandle quickTimeEvent;

    const engine::Vec3& StartPosition() const { return startPosition; }
    const engine::Vec3& FinishPosition() const { return finishPosition; }
    int32_t QtePoints() const { return qtePoints_; }
    // The runner of this level, or null once it is gone.
    Bladeway::Runtime::CharacterSystem::Character* Character() const;

    // Waits until `delay` seconds of frame time have passed, then calls callback (when given).
    // A delay of 0 or less calls back at once, inside the StartRoutine call.
    engine::Routine Delay(float delay, std::function<void()> callback);

    void Created() override;
    void Destroyed() override;
    void Fields(engine::FieldVisitor& f) override;
    void Validate(engine::ValidationContext& context) override;

private:
    void BindCutscene();
    // The cutscene can be played: a director with a timeline.
    bool HasCutscene() const;
    void FinishReachedHandler(Bladeway::Runtime::CharacterSystem::Character& character);
    void StartQte();
    engine::Routine QuickTimeEvent();
    void TapHandler(const Tarn::InputSystem::PointerEventRecord& record);
    void ApplyQte();
    void CutsceneStoppedHandler(engine::PlayableDirector& director);
    void GoToResult();
    void RaiseQteUpdate(float progress);

    int32_t qtePoints_ = 0;
    bool finishReached_ = false;
    bool tapSubscribed_ = false;
    bool resultSent_ = false;
    // Between StartQte and the raise of onQte(true): an event that ends in its first step (a
    // qteDuration that is not positive) is applied once it has been opened, never before.
    bool qteOpening_ = false;
    bool applyWhenOpened_ = false;
    // The objects this level subscribed to, to leave them when it goes.
    engine::Ref<Bladeway::Runtime::CharacterSystem::Character> finishSource_;
    engine::Ref<engine::PlayableDirector> stopSource_;
};

} // namespace Bladeway::Runtime::LevelSystem
