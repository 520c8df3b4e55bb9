#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "Common/SceneSingleton.h"
#include "Tarn/Core/Levels/LevelsSetting.h"
#include "Tarn/Vibrator/Vibrator.h"
#include "engine/core/Check.h"
#include "engine/core/Event.h"

namespace engine {
class Scene;
class AsyncOperation;
} // namespace engine
namespace Tarn::Core::Levels {
class LevelsData;
}
namespace Bladeway::Runtime::LevelSystem {
class Level;
}

// Loads each level's scene beside the gameplay scene and unloads the previous one, keeps the
// registered Level, and counts the money of the current run.
//
// A level is "loading" from BuildLevel until the load of its scene has completed with a Level
// registered from it; onLevelReady is raised then (GameManager holds a start that comes earlier).
// The loaded scene is told apart by the load's own scene (its instance id), never by its name,
// so a copy of the same scene that is still unloading is never taken for the new one.
// A scene that cannot be loaded, or that holds no Level, is reported once and the set-up falls
// back to another entry of the catalogue whose scene loads; the level number is unchanged.
class LevelController final : public SceneSingleton<LevelController> {
public:
    static constexpr std::string_view RegisteredName = "LevelController";
    using LevelType = Bladeway::Runtime::LevelSystem::Level;
    using LevelsSetting = Tarn::Core::Levels::LevelsSetting;

    engine::Event<const LevelsSetting&> onSetupLevel;
    engine::Event<LevelType&> onSpawnLevel;
    engine::Event<LevelType&> onDestroyLevel;
    engine::Event<int32_t> onMoneyChanged;
    engine::Event<LevelType&> onLevelReady;
    // The haptics component the level and the runner vibrate through.
    engine::Ref<Tarn::Vibrator::Vibrator> vibrator;

    Tarn::Vibrator::Vibrator* Vibrator() const { return vibrator.Get(); }
    // Plays a waveform once on the vibrator, when there is one. A vibration the phone refuses (the
    // plug-in throws) costs only itself: it is reported once as a warning and the caller goes on.
    void VibrateOnce(const std::vector<int64_t>& timings);

    // The registered level, or null once its object is gone.
    LevelType* Level() const { return levelComponent_ ? level_ : nullptr; }
    engine::Scene* LevelScene() const;
    engine::Scene* GameplayScene() const;
    const std::string& LevelSceneName() const { return levelSceneName; }
    bool IsLevelLoading() const { return loading_; }
    // True once a level set-up found no level scene of the catalogue that loads: the game waits
    // for content it cannot get (a headless run ends on it, exit 1). A level that loads clears it.
    bool NothingToPlay() const { return nothingToPlay_; }

    int32_t Money() const { return money; }
    void SetMoney(int32_t value);
    // Money + amount, saturating at the 32-bit limits (each cut adds 1).
    void AddMoney(int32_t amount);

    // The catalogue used to fall back when a level scene cannot be loaded.
    void SetCatalogue(std::shared_ptr<const Tarn::Core::Levels::LevelsData> catalogue) {
        catalogue_ = std::move(catalogue);
    }

    void SetUpLevel(const LevelsSetting& levelSettings);
    void BuildLevel(const LevelsSetting& levelSettings);
    // A level registers itself when it is created. The game's flow knows the level by its name
    // only (the gameplay's folder stands above this one): the call, made in the level's own code,
    // hands it over as the component it is.
    template <class L> void RegisterLevel(L& level) { Register(level, level); }
    void ClearLvl();
    void ResetObjects();

    void Created() override;
    void Destroyed() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void Register(LevelType& level, engine::Component& component);
    void BuildScene(const std::string& sceneName);
    void LoadCompleted(engine::AsyncOperation& op, uint64_t request);
    bool FallBack(const std::string& failedScene);
    void LevelStartedHandler(int32_t level);
    void LevelFinishedHandler(bool won, int32_t place, int32_t level);

    int32_t money = 0;
    std::string levelSceneName;
    // The registered level: the pointer is used only while the component lives.
    engine::Ref<engine::Component> levelComponent_;
    LevelType* level_ = nullptr;
    int levelSceneId_ = 0;
    int gameplaySceneId_ = 0;
    bool loading_ = false;
    bool registeredDuringLoad_ = false;
    bool nothingToPlay_ = false;
    uint64_t request_ = 0;
    std::set<std::string> failedScenes_;
    engine::ReportOnce reports_; // a vibration that failed
    std::shared_ptr<const Tarn::Core::Levels::LevelsData> catalogue_;
};
