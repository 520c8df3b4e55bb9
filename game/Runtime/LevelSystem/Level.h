#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine { class PlayableDirector; }
namespace Bladeway::Runtime::CharacterSystem { class Character; }

namespace Bladeway::Runtime::LevelSystem {

// The component at the root of every level scene: the course's start and finish, the settings of
// the quick-time event and its two events. It registers with LevelController when it is created.
// The runner and the boss cutscene are bound here once their components exist.
class Level final : public engine::Component {
public:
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

    const engine::Vec3& StartPosition() const { return startPosition; }
    const engine::Vec3& FinishPosition() const { return finishPosition; }
    int32_t QtePoints() const { return qtePoints_; }
    // The runner of this level, or null once it is gone.
    Bladeway::Runtime::CharacterSystem::Character* Character() const;

    void Created() override;
    void Fields(engine::FieldVisitor& f) override;
    void Validate(engine::ValidationContext& context) override;

private:
    int32_t qtePoints_ = 0;
};

} // namespace Bladeway::Runtime::LevelSystem
