#include "engine/core/SceneManager.h"

#include "engine/core/Check.h"
#include "engine/core/Engine.h"
#include "engine/core/HookCall.h"
#include "engine/core/Log.h"

namespace engine {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    if (done_) callback(*this);
    else callbacks_.push_back(std::move(callback));
}

SceneManager::SceneManager(Engine& engine) : engine_(engine), persistent_(std::make_unique<Scene>()) {
    persistent_->name_ = "KeepAcrossScenes";
    persistent_->instanceId_ = -1;
    persistent_->loaded_ = true;
}

SceneManager::~SceneManager() = default;

Scene& SceneManager::PersistentScene() { return *persistent_; }

Scene& SceneManager::CreateScene(const std::string& name) {
    auto scene = std::make_unique<Scene>();
    scene->name_ = name;
    scene->instanceId_ = nextInstanceId_++;
    scene->loaded_ = true;
    Scene& ref = *scene;
    scenes_.push_back(std::move(scene));
    if (!active_) active_ = &ref;
    return ref;
}

bool SceneManager::SetActiveScene(Scene& scene) {
    if (!scene.loaded_ || scene.unloading_) return false;
    active_ = &scene;
    return true;
}

size_t SceneManager::SceneCount() const { return scenes_.size(); }
Scene* SceneManager::SceneAt(size_t index) const { return index < scenes_.size() ? scenes_[index].get() : nullptr; }

Scene* SceneManager::FindSceneByName(const std::string& name) const {
    for (auto& s : scenes_)
        if (s->name_ == name && !s->unloading_) return s.get();
    return nullptr;
}

Scene* SceneManager::FindSceneByInstanceId(int id) const {
    for (auto& s : scenes_)
        if (s->instanceId_ == id) return s.get();
    return nullptr;
}

Scene* SceneManager::LoadScene(const std::string& name) { return LoadNow(name); }

Scene* SceneManager::LoadNow(const std::string& name) {
    SceneSource* source = engine_.FindSystem<SceneSource>();
    BW_CHECK_OR(source, nullptr, "SceneManager",
                "scene '" + name + "' not loaded: the engine has no scene source; assemble it with the io module");
    auto built = source->BuildScene(engine_, name);
    if (!built) {
        Log::Error(built.ErrorMessage());
        return nullptr;
    }
    Scene& scene = CreateScene(name);
    scene.sourceFile_ = built.Value().file;
    // The active scene stays active while the new one's objects are created; the first scene is
    // active while its own are.
    for (SceneObject* root : built.Value().roots) engine_.AttachTree(*root, &scene);
    sceneLoaded.Raise(scene);
    return &scene;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    pending_.push_back({op, name, 0, engine_.FrameIndex()});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene& scene) {
    if (!scene.loaded_ || scene.unloading_ || &scene == persistent_.get()) return nullptr;
    scene.unloading_ = true;
    auto op = std::make_shared<AsyncOperation>();
    pending_.push_back({op, {}, scene.instanceId_, engine_.FrameIndex()});
    return op;
}

void SceneManager::UnloadNow(Scene& scene) {
    // Another scene becomes active first: an object made by a Destroyed() hook during the unload
    // lands in a scene that stays loaded (a new one when none is left), never in this one.
    if (active_ == &scene) {
        active_ = nullptr;
        for (auto& s : scenes_)
            if (s.get() != &scene && s->loaded_ && !s->unloading_) {
                active_ = s.get();
                break;
            }
    }
    // Hooks may move objects in (a re-parented root): destroy until none is left.
    for (size_t before = scene.roots_.size() + 1; !scene.roots_.empty() && scene.roots_.size() < before;) {
        before = scene.roots_.size();
        const std::vector<SceneObject*> roots = scene.roots_;
        for (SceneObject* root : roots) engine_.DestroyNow(*root);
    }
    scene.loaded_ = false;
    sceneUnloaded.Raise(scene);
}

void SceneManager::Complete(AsyncOperation& op) {
    op.done_ = true;
    auto callbacks = std::move(op.callbacks_);
    for (auto& cb : callbacks) CallHook(nullptr, "a scene operation's completion callback", [&] { cb(op); });
}

void SceneManager::Progress() {
    const uint64_t frame = engine_.FrameIndex();
    // Operations complete in request order, each no earlier than the frame after its request.
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->requestedFrame < frame) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& p : due) {
        if (p.unloadInstance != 0) {
            Scene* scene = FindSceneByInstanceId(p.unloadInstance);
            if (scene) UnloadNow(*scene);
            // The record stays alive (unloaded) so pointers held elsewhere never dangle; instance
            // ids are never reused.
            for (auto it = scenes_.begin(); it != scenes_.end(); ++it) {
                if (it->get() == scene) {
                    // Its list of roots is empty now: the kept record gives its storage back (a
                    // level's scene had dozens of roots, and a long session unloads a scene per
                    // level).
                    std::vector<SceneObject*>().swap((*it)->roots_);
                    unloaded_.push_back(std::move(*it));
                    scenes_.erase(it);
                    break;
                }
            }
        } else {
            Scene* scene = LoadNow(p.name);
            p.op->scene_ = scene;
            p.op->failed_ = scene == nullptr;
        }
        Complete(*p.op);
    }
}

} // namespace engine
