#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace engine {

class Engine;

// A scene load or unload in progress. Completes no earlier than the next frame; at completion of a
// load, the scene's objects are created and activated (their Created() hooks ran) before the
// completion callbacks are called.
class AsyncOperation {
public:
    bool IsDone() const { return done_; }
    float Progress() const { return done_ ? 1.0f : 0.0f; }
    // The loaded scene, or null (an unload, or a load that failed).
    Scene* LoadedScene() const { return scene_; }
    bool Failed() const { return failed_; }
    // Called once at completion (at once when already complete).
    void OnCompleted(std::function<void(AsyncOperation&)> callback);

private:
    friend class SceneManager;
    bool done_ = false;
    bool failed_ = false;
    Scene* scene_ = nullptr;
    std::vector<std::function<void(AsyncOperation&)>> callbacks_;
};

// Loads scenes beside the loaded ones and unloads them. Owned by the engine.
class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    // Loads now (the first scene of the program, tests). Null and an error when it fails.
    Scene* LoadScene(const std::string& name);
    // Loads beside the loaded scenes, completing at the earliest in the next frame.
    // An unknown scene name logs an error and completes with no scene.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    // Unloads: its objects are destroyed at completion. Null when the scene is not loaded.
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene& scene);
    // A scene made in code (tests, tools); it becomes active when none is.
    Scene& CreateScene(const std::string& name);

    Scene* ActiveScene() const { return active_; }
    bool SetActiveScene(Scene& scene);
    size_t SceneCount() const;
    Scene* SceneAt(size_t index) const;
    Scene* FindSceneByName(const std::string& name) const;
    Scene* FindSceneByInstanceId(int id) const;
    // The scene of objects that survive unloads.
    Scene& PersistentScene();

    Event<Scene&> sceneLoaded;
    Event<Scene&> sceneUnloaded;

    // Runs in the frame's scene phase: completes the operations that are due.
    void Progress();

private:
    struct Pending {
        std::shared_ptr<AsyncOperation> op;
        std::string name;       // load
        int unloadInstance = 0; // unload
        uint64_t requestedFrame = 0;
    };
    Scene* LoadNow(const std::string& name);
    void UnloadNow(Scene& scene);
    void Complete(AsyncOperation& op);

    Engine& engine_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    std::vector<std::unique_ptr<Scene>> unloaded_;
    std::vector<Pending> pending_;
    Scene* active_ = nullptr;
    int nextInstanceId_ = 1;
};

} // namespace engine
