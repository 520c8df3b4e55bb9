/*
 * Sets a level up in stages: the setting's scene is looked up in the asset catalogue, loaded
 * asynchronously beside the gameplay scene, and accepted when the load completes with a Level
 * registered from it. BuildLevel and FallBack both lead to BuildScene, whose load ends in
 * LoadCompleted; a rejected scene returns to FallBack for another entry. request_, loading_ and
 * failedScenes_ carry the state between these calls. The run's money is zeroed at set-up and start
 * and paid out at the finish.
 */
#include "Game/LevelController.h"

#include "Common/SaturatingAdd.h"
#include "Game/GameManager.h"
#include "Game/IClearable.h"
#include "Game/IResetable.h"
#include "Tarn/Core/Levels/LevelsData.h"
#include "Tarn/PlayerStats/PlayerStatistics.h"
#include "Tarn/Vibrator/Vibrator.h"
#include "engine/core/Check.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/AssetCatalogue.h"
#include "engine/io/FieldVisitor.h"

using Tarn::PlayerStats::PlayerStatistics;

// A controller that RegisterInstance turns down leaves without handlers, which Destroyed mirrors
// with IsInstance. The scene active at this moment is remembered as the gameplay scene, so the
// controller must be created while that scene is active.
void LevelController::Created() {
    if (!RegisterInstance()) return;
    GameManager::LevelFinished().Add(this, &LevelController::LevelFinishedHandler);
    GameManager::LevelStarted().Add(this, &LevelController::LevelStartedHandler);
    SetMoney(0);
    if (auto* active = engine::Engine::Current().Scenes().ActiveScene()) gameplaySceneId_ = active->InstanceId();
}

void LevelController::Fields(engine::FieldVisitor& f) { f("vibrator", vibrator); }

void LevelController::Destroyed() {
    if (!IsInstance()) return;
    GameManager::LevelFinished().Remove(this, &LevelController::LevelFinishedHandler);
    GameManager::LevelStarted().Remove(this, &LevelController::LevelStartedHandler);
}

// The id changes only when a load is accepted, so while a new scene loads it still names the
// previous one; the IsLoaded test yields null once that one is unloaded.
engine::Scene* LevelController::LevelScene() const {
    if (levelSceneId_ == 0) return nullptr;
    engine::Scene* s = engine::Engine::Current().Scenes().FindSceneByInstanceId(levelSceneId_);
    return s && s->IsLoaded() ? s : nullptr;
}

engine::Scene* LevelController::GameplayScene() const {
    if (gameplaySceneId_ == 0) return nullptr;
    return engine::Engine::Current().Scenes().FindSceneByInstanceId(gameplaySceneId_);
}

void LevelController::VibrateOnce(const std::vector<int64_t>& timings) {
    Tarn::Vibrator::Vibrator* v = Vibrator();
    if (!v) return;
    try {
        v->VibrateWaveform(timings, -1);
    } catch (const std::exception& e) {
        reports_.Warning("[Vibrator] a vibration failed and was skipped", e.what(), "vibration");
    }
}

void LevelController::SetMoney(int32_t value) {
    money = value;
    if (onMoneyChanged.HasListeners()) onMoneyChanged.Raise(money);
}

// With money at 2147483600, adding 100 stops at 2147483647 instead of wrapping to a negative
// amount.
void LevelController::AddMoney(int32_t amount) { SetMoney(SaturatingAdd(money, amount)); }

void LevelController::SetUpLevel(const LevelsSetting& levelSettings) {
    SetMoney(0);
    if (onSetupLevel.HasListeners()) onSetupLevel.Raise(levelSettings);
    BuildLevel(levelSettings);
}

void LevelController::BuildLevel(const LevelsSetting& levelSettings) {
    // Failures are remembered for one set-up, so a scene that failed in an earlier one is tried
    // again.
    failedScenes_.clear();
    const std::string& name = levelSettings.sceneName;
    if (!engine::Engine::Current().System<engine::AssetCatalogue>().Find(name, "scene.json")) {
        engine::ContentError("LevelController", "level setting '" + levelSettings.Name() + "' (" +
                                                    levelSettings.SourceFile() + "): sceneName: the scene '" + name +
                                                    "' cannot be loaded");
        failedScenes_.insert(name);
        FallBack(name);
        return;
    }
    BuildScene(name);
}

void LevelController::BuildScene(const std::string& sceneName) {
    auto& scenes = engine::Engine::Current().Scenes();
    // New objects must not land in a level scene that is about to go.
    if (auto* gameplay = GameplayScene(); gameplay && gameplay->IsLoaded()) scenes.SetActiveScene(*gameplay);
    // The scene that holds the live level goes (the one whose load completed, or an older one
    // when that load had not completed yet).
    if (engine::Component* old = levelComponent_.Get()) {
        if (engine::Scene* oldScene = old->Owner().OwnerScene(); oldScene && oldScene->IsLoaded())
            (void)scenes.UnloadSceneAsync(*oldScene);
    }
    loading_ = true;
    // Cleared before the load starts, so that the previous level's registration cannot satisfy the
    // check in LoadCompleted.
    registeredDuringLoad_ = false;
    // Set-ups can overlap: if the first load gets 1 and the second 2, the completion of load 1
    // finds 1 != 2 and leaves loading_ true for load 2.
    const uint64_t request = ++request_;
    auto op = scenes.LoadSceneAsync(sceneName);
    // The Ref guards the captured pointer: a controller destroyed before the load ends is not
    // touched by the callback.
    op->OnCompleted([this, request, ref = engine::Ref<LevelController>(this)](engine::AsyncOperation& done) {
        if (ref) LoadCompleted(done, request);
    });
    levelSceneName = sceneName;
}

void LevelController::LoadCompleted(engine::AsyncOperation& op, uint64_t request) {
    auto& scenes = engine::Engine::Current().Scenes();
    engine::Scene* scene = op.LoadedScene();
    if (request != request_) {
        // A newer set-up replaced this one before it completed.
        if (scene) (void)scenes.UnloadSceneAsync(*scene);
        return;
    }
    if (!scene) {
        failedScenes_.insert(levelSceneName);
        engine::ContentError("LevelController", "the level scene '" + levelSceneName + "' failed to load");
        FallBack(levelSceneName);
        return;
    }
    // The flag alone is not enough: a Level from a replaced load sets it too while loading_ is
    // true, so the owner scene must also be the one this load produced.
    if (!registeredDuringLoad_ || !levelComponent_ || levelComponent_->Owner().OwnerScene() != scene) {
        const std::string name = levelSceneName;
        engine::ContentError("LevelController",
                             "the level scene '" + name + "' (" + scene->SourceFile() + ") holds no Level");
        failedScenes_.insert(name);
        (void)scenes.UnloadSceneAsync(*scene);
        FallBack(name);
        return;
    }
    levelSceneId_ = scene->InstanceId();
    scenes.SetActiveScene(*scene);
    // The state is settled before the event, so a listener finds IsLevelLoading() false and
    // LevelScene() giving the new scene.
    loading_ = false;
    nothingToPlay_ = false;
    if (onLevelReady.HasListeners()) onLevelReady.Raise(*level_);
}

// Searches from the start of the catalogue for a scene not in failedScenes_. Failures add their
// names there, so the retries end: with A, B and C, if A fails to load and B has no scene asset, C
// is built; if C holds no Level, the next call finds nothing and sets nothingToPlay_. True means
// that a load was started, not that it succeeded.
bool LevelController::FallBack(const std::string& failedScene) {
    if (catalogue_) {
        for (size_t i = 0; i < catalogue_->_levels.size(); ++i) {
            const LevelsSetting* s = catalogue_->_levels[i].Get();
            if (!s || failedScenes_.count(s->sceneName)) continue;
            if (!engine::Engine::Current().System<engine::AssetCatalogue>().Find(s->sceneName, "scene.json")) {
                failedScenes_.insert(s->sceneName);
                continue;
            }
            engine::ContentWarning("LevelController",
                                   "playing the scene '" + s->sceneName + "' instead of '" + failedScene + "'");
            BuildScene(s->sceneName);
            return true;
        }
    }
    engine::ContentError("LevelController", "no level scene of the catalogue can be loaded");
    loading_ = false;
    nothingToPlay_ = true;
    return false;
}

void LevelController::Register(LevelType& level, engine::Component& component) {
    levelComponent_ = engine::Ref<engine::Component>(&component);
    level_ = &level;
    if (loading_) registeredDuringLoad_ = true;
    if (onSpawnLevel.HasListeners()) onSpawnLevel.Raise(level);
}

void LevelController::LevelStartedHandler(int32_t) { SetMoney(0); }

// Pays the run's money whether it was won or lost. The amount is not cleared here; the next set-up
// or start does that.
void LevelController::LevelFinishedHandler(bool, int32_t, int32_t) {
    PlayerStatistics::AddMoney(money, engine::Vec3(0, 0, 0));
}

void LevelController::ClearLvl() {
    for (auto* c : engine::Engine::Current().FindAll<engine::Component>())
        if (auto* clearable = dynamic_cast<IClearable*>(c)) clearable->Clear();
}

void LevelController::ResetObjects() {
    engine::Log::Info("Lvl objects reset");
    for (auto* c : engine::Engine::Current().FindAll<engine::Component>())
        if (auto* resetable = dynamic_cast<IResetable*>(c)) resetable->ResetObj();
}
