#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/FrameProfile.h"
#include "engine/core/LiveList.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneSource.h"
#include "engine/core/Time.h"

namespace engine {

class RoutineScheduler;

struct EngineSettings {
    uint64_t seed = 1;
    bool headless = true;
    int targetFrameRate = 60;
    float fixedDeltaTime = 1.0f / 60.0f;
    int maxFixedStepsPerFrame = 8;
    std::vector<std::string> contentRoots; // folders searched for scenes, templates and assets
    std::string dataDirectory;             // where preferences and analytics live

    // ---- read by the modules when the engine is assembled ----
    int screenWidth = 1080; // the virtual screen: Screen, the headless backend and Input (platform)
    int screenHeight = 1920;
    bool audioOutput = true; // audio: the default output device, else none
};

// The running engine: objects, scenes, time, random streams, routines and the modules (systems)
// that take part in the frame. One engine is current at a time (Engine::Current(), one of the
// engine's documented singletons); constructing one makes it current, destroying it clears it.
class Engine {
public:
    explicit Engine(EngineSettings settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent();

    const EngineSettings& Settings() const { return settings_; }
    SceneManager& Scenes() { return *scenes_; }
    TimeState& TimeData() { return time_; }
    engine::RandomStreams& RandomStreams() { return random_; }
    RoutineScheduler& Routines() { return *routines_; }
    // Runs task at the very end of every frame, after the deferred destroys (a module's report of
    // what its background work found, told on the main thread).
    void AddFrameEndTask(std::function<void()> task) { frameEndTasks_.push_back(std::move(task)); }
    // Records that the named module's systems were added; false when they already were, so an
    // assembly that names a module twice adds its systems once.
    bool MarkAssembled(std::string_view module);

    // ---- the frame ----
    // Runs one frame of dt seconds (unscaled). monotonic: the clock reading for the frame, or a
    // negative value to advance the clock by dt (headless, simulated time).
    void Frame(float dt, double monotonic = -1.0);
    // Runs `count` frames of the target frame time (tests, headless runs).
    void RunFrames(int count);
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps);
    float TargetFrameTime() const;

    // ---- quitting ----
    void RequestQuit();
    bool QuitRequested() const { return quitRequested_; }
    // Runs every live component's ApplicationQuit() once; the destructor calls it too.
    void Shutdown();

    // ---- objects ----
    // A new active object in the active scene, or under parent.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // Marks the object (with its subtree) or component destroyed at once; hooks run and memory is
    // freed at the end of the frame.
    void Destroy(Object& object);
    // Destroys at once, running Disabled()/Destroyed() now (scene unloads, tools). Called from
    // inside a hook (InHook) on something in the world, it behaves as Destroy: the code on the
    // stack (a trigger dispatch, the hook's own component) may still use what it would free.
    void DestroyNow(Object& object);
    // True while the engine runs game code: a hook, a routine, a delayed call, an event handler.
    bool InHook() const { return hookDepth_ > 0; }
    // Deep copy of a live tree; references inside the tree point at the copies. Placed in the
    // active scene, or under parent.
    SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    // A copy of a template (a reusable object tree in content) by name; null and an error when
    // it is missing or malformed.
    SceneObject* InstantiateTemplate(const std::string& name, SceneObject* parent = nullptr);

    template <class T> T* FindFirst() const {
        for (size_t i = 0; i < scenes_->SceneCount(); ++i)
            if (auto* t = scenes_->SceneAt(i)->FindComponent<T>()) return t;
        return scenes_->PersistentScene().FindComponent<T>();
    }
    template <class T> std::vector<T*> FindAll() const {
        std::vector<T*> out;
        for (size_t i = 0; i < scenes_->SceneCount(); ++i) {
            auto found = scenes_->SceneAt(i)->FindComponents<T>();
            out.insert(out.end(), found.begin(), found.end());
        }
        auto found = scenes_->PersistentScene().FindComponents<T>();
        out.insert(out.end(), found.begin(), found.end());
        return out;
    }

    // ---- systems ----
    // A module's assembly step (its AddSystems) adds every system the module owns; each system
    // type names its module in `static constexpr std::string_view OwningModule`.
    template <class T, class... Args> T& AddSystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        AddSystemImpl(typeid(T), std::move(s));
        return ref;
    }
    // Adds a system that is found as the interface it implements too (the io module's scene files
    // are the engine's SceneSource).
    template <class Interface, class T, class... Args> T& AddSystemAs(Args&&... args) {
        static_assert(std::is_base_of_v<Interface, T>);
        T& system = AddSystem<T>(std::forward<Args>(args)...);
        systemsByType_[typeid(Interface)] = static_cast<Interface*>(&system);
        return system;
    }
    // The engine's system of type T. When the engine has none (its module was not assembled), one
    // error names the module to assemble and ProgrammerError is thrown.
    template <class T> T& System() const {
        if (T* s = FindSystem<T>()) return *s;
        MissingSystem(typeid(T), T::OwningModule);
    }
    // The system of type T, or null: for code that may run in an engine without its module.
    template <class T> T* FindSystem() const {
        auto it = systemsByType_.find(typeid(T));
        return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // ---- used by the engine's own modules ----
    // A detached object: in no scene, running no hooks until AttachTree puts it into the world.
    SceneObject& CreateDetachedObject(std::string name);
    // Puts a detached tree into a scene (or under parent) and runs its activation hooks.
    void AttachTree(SceneObject& root, Scene* scene, SceneObject* parent = nullptr);
    // Frees a detached tree that never entered the world (a failed load).
    void DiscardDetached(SceneObject& root);
    // A detached deep copy of a live tree (what Instantiate attaches); null and an error on failure.
    SceneObject* CopyDetached(const SceneObject& original);
    size_t LiveComponentCount() const;
    size_t ObjectCount() const { return objects_.size(); }
    // Called by components and objects as their state changes.
    void OnComponentLive(Component& c, bool live);
    void QueueStart(Component& c);
    uint64_t FrameIndex() const { return time_.frameCount; }
    // Times each section of every frame into `profile` (null: stop); the caller keeps it alive.
    void SetProfile(FrameProfile* profile) { profile_ = profile; }

private:
    friend class SceneObject;
    friend class Component;
    friend class SceneManager;
    friend void EnterHook();
    friend void LeaveHook();
    void AddSystemImpl(std::type_index type, std::unique_ptr<EngineSystem> system);
    [[noreturn]] static void MissingSystem(const std::type_info& type, std::string_view module);
    void RunPhase(FramePhase phase, float dt);
    void RunStartPoint();
    template <class F> void ForEachLive(detail::LiveList list, const char* hook, F&& f);
    void CompactLive();
    void Unlist(Component& c, detail::LiveList list);
    void FlushDestroys();
    void MarkDestroyedTree(SceneObject& object);
    void RunDestroyHooks(SceneObject& object);
    void RunDestroyHooks(Component& c);
    void Free(SceneObject& object);
    void FreeComponent(Component& c);
    void ForgetQueued(SceneObject& object);
    void ForgetQueued(Component& c);
    // Attaches a component that is refused (its object was destroyed): destroyed at once, freed
    // with the frame's destroys, never created or listed.
    void RefuseComponent(Component& c);
    void StopRoutinesOf(const SceneObject& object);
    void ActivateHooks(SceneObject& object);

    EngineSettings settings_;
    TimeState time_;
    engine::RandomStreams random_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::vector<std::string> assembledModules_;
    std::vector<std::function<void()>> frameEndTasks_;
    std::vector<std::unique_ptr<SceneObject>> objects_; // owner of every object; index in slot_
    std::unordered_map<SceneObject*, size_t> objectIndex_;
    // By LiveList: every live component, and those whose PhysicsTick, Tick, LateTick may be
    // overridden; each in the order they became live, with holes until compacted.
    std::vector<Component*> lists_[detail::kLiveListCount];
    size_t holes_[detail::kLiveListCount] = {0, 0, 0, 0};
    int iterating_ = 0;
    std::vector<Ref<Component>> startQueue_;
    // Destroys waiting for the end of the frame, and the batch being flushed now; freeing an
    // object or component clears its entries (null) so that nothing queued outlives its memory.
    std::vector<SceneObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<SceneObject*> flushingObjects_;
    std::vector<Component*> flushingComponents_;
    int hookDepth_ = 0;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::array<std::vector<EngineSystem*>, 5> phaseSystems_; // RunPhase's snapshot of each phase's systems
    FrameProfile* profile_ = nullptr;
    std::unordered_map<std::type_index, EngineSystem*> systemsByType_;
    int targetFrameRate_ = 60;
    bool quitRequested_ = false;
    bool shutDown_ = false;
    Engine* previous_ = nullptr;
};

// Shorthands for the current engine, for game code.
inline void Destroy(Object& object) { Engine::Current().Destroy(object); }
inline SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr) {
    return Engine::Current().Instantiate(original, parent);
}
template <class T> T* FindFirst() { return Engine::Current().FindFirst<T>(); }

} // namespace engine
