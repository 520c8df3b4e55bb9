/*
 * Runs the frame and owns the objects, the life cycle of their components and the systems. A frame
 * goes through input, fixed steps, Tick, routines, scene operations, LateTick, the late and render
 * phases and the end of frame, where queued destroys are flushed. Components become live through
 * ActivateHooks and get Started() from the start queue. Destruction marks first, runs the hooks
 * later and frees last. Live lists and destroy queues can hold nulls, because hooks may change
 * them while they are being walked.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assert.h"
#include "engine/core/Check.h"
#include "engine/core/HookCall.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"

namespace engine {
namespace {
Engine*& CurrentEngine() {
    static Engine* current = nullptr;
    return current;
}
} // namespace

Engine::Engine(EngineSettings settings)
    : settings_(std::move(settings)), random_(settings_.seed), scenes_(std::make_unique<SceneManager>(*this)),
      routines_(std::make_unique<RoutineScheduler>()) {
    time_.fixedDeltaTime = settings_.fixedDeltaTime;
    targetFrameRate_ = settings_.targetFrameRate > 0 ? settings_.targetFrameRate : 60;
    // Engines can nest: the destructor puts the previous one back, so they have to be destroyed in
    // the reverse order of their construction.
    previous_ = CurrentEngine();
    CurrentEngine() = this;
}

Engine::~Engine() {
    Shutdown();
    for (auto& s : systems_) s->Shutdown();
    // Destroy every object, running the hooks, while the systems still exist.
    std::vector<SceneObject*> roots;
    // Destroy hooks may create objects and so reallocate objects_, which is why the roots are
    // gathered before a hook runs.
    for (auto& o : objects_)
        if (!o->parent_) roots.push_back(o.get());
    for (SceneObject* r : roots) {
        // A tree that was queued but not yet flushed is marked already and still gets its hooks
        // here.
        if (!r->IsDestroyed()) MarkDestroyedTree(*r);
        RunDestroyHooks(*r);
    }
    // The routines go first, so that whatever their coroutine frames hold is released while the
    // objects still exist.
    routines_.reset();
    objects_.clear();
    objectIndex_.clear();
    scenes_.reset();
    systems_.clear();
    CurrentEngine() = previous_;
}

Engine& Engine::Current() {
    Engine* e = CurrentEngine();
    BW_ASSERT(e, "engine: no engine is running (construct an engine::Engine first)");
    if (!e) throw ProgrammerError("engine: no engine is running (construct an engine::Engine first)");
    return *e;
}

Engine* Engine::TryCurrent() { return CurrentEngine(); }

void Engine::MissingSystem(const std::type_info& type, std::string_view module) {
    const std::string message = "engine: this engine has no " + detail::TypeNameOf(type) + ": assemble it with the " +
                                std::string(module) + " module (engine::Assemble)";
    BW_ASSERT(false, message);
    throw ProgrammerError(message);
}

bool Engine::MarkAssembled(std::string_view module) {
    // True only the first time a module is named, so a caller can tell a repeated assembly from a
    // first one.
    if (std::find(assembledModules_.begin(), assembledModules_.end(), module) != assembledModules_.end()) return false;
    assembledModules_.emplace_back(module);
    return true;
}

SceneObject* Engine::CopyDetached(const SceneObject& original) {
    return System<SceneSource>().CopyTree(*this, original);
}

void Engine::SetTargetFrameRate(int fps) { targetFrameRate_ = fps > 0 ? fps : 60; }

float Engine::TargetFrameTime() const { return 1.0f / static_cast<float>(targetFrameRate_); }

void Engine::RequestQuit() { quitRequested_ = true; }

void Engine::Shutdown() {
    if (shutDown_) return;
    // Set before the hooks, so that the destructor's call, or one made from ApplicationQuit(),
    // does not send them twice.
    shutDown_ = true;
    // The hooks may destroy components or change the live list, so the pass walks its own Refs and
    // looks each one up again before its call.
    std::vector<Ref<Component>> live;
    for (Component* c : lists_[detail::IndexOf(detail::LiveList::All)])
        if (c) live.emplace_back(c);
    for (auto& ref : live)
        if (Component* c = ref.Get()) CallHook(c, "ApplicationQuit", [c] { c->ApplicationQuit(); });
}

// ---- the frame ----

void Engine::RunFrames(int count) {
    // A quit request takes effect between frames; the frame that made it is finished.
    for (int i = 0; i < count && !quitRequested_; ++i) Frame(TargetFrameTime());
}

void Engine::Frame(float dt, double monotonic) {
    TimeState& t = time_;
    ++t.frameCount;
    dt = std::max(0.0f, dt);
    t.unscaledDeltaTime = dt;
    // Scaled time gets the capped frame time, the unscaled and monotonic clocks get all of it.
    // With the default cap of 1/3 s and a time scale of 0.5, a 2 s frame adds about 0.167 s to
    // time and 2 s to unscaledTime.
    const float capped = std::min(dt, t.maximumDeltaTime);
    t.deltaTime = capped * t.timeScale;
    t.time += t.deltaTime;
    t.unscaledTime += dt;
    // A negative reading means that none was given, and the clock advances by the frame time
    // instead.
    t.monotonic = monotonic >= 0 ? monotonic : t.monotonic + dt;

    // Without a profile attached the section marks are one branch each.
    FrameProfile* const profile = profile_;
    const auto frameStart = profile ? FrameProfile::Clock::now() : FrameProfile::Clock::time_point{};
    auto mark = frameStart;
    auto section = [&](FrameSection s) {
        if (!profile) return;
        const auto now = FrameProfile::Clock::now();
        profile->Add(s, now - mark);
        mark = now;
    };

    RunPhase(FramePhase::Input, t.deltaTime);
    // Components that became live since the last start point get Started() here, ahead of this
    // frame's first fixed step.
    RunStartPoint();
    section(FrameSection::Input);

    // Fixed steps from the accumulator, capped per frame.
    t.accumulator += t.deltaTime;
    const double step = t.fixedDeltaTime;
    int steps = 0;
    // The slack lets a step run when rounding left the accumulator a hair short of it. With steps
    // of 1/60 s, an accumulator of 0.04 s gives two steps and leaves about 0.0067 s, a
    // fixedInterpolation of 0.4, provided the cap allows two.
    while (t.accumulator + 1e-9 >= step && steps < settings_.maxFixedStepsPerFrame) {
        t.accumulator -= step;
        ++steps;
        t.inFixedStep = true;
        const float frameDelta = t.deltaTime;
        // Inside a step DeltaTime() reads the fixed step; the frame's own value is put back after
        // it.
        t.deltaTime = t.fixedDeltaTime;
        // Components tick and fixed-step routines resume before the systems run, so what they set
        // can take part in the same step.
        ForEachLive(detail::LiveList::PhysicsTick, "PhysicsTick",
                    [&](Component& c) { c.PhysicsTick(t.fixedDeltaTime); });
        routines_->StepFixed();
        RunPhase(FramePhase::FixedStep, t.fixedDeltaTime);
        t.fixedTime += step;
        t.deltaTime = frameDelta;
        t.inFixedStep = false;
        // Objects made during one step are started before the next, and so tick in it.
        RunStartPoint();
    }
    // At the cap, whole steps still owed are dropped and only the fraction is kept, so a slow
    // frame leaves no backlog. With a step of 0.02 s and 0.05 s left, two steps are lost and 0.01
    // s remains.
    if (steps == settings_.maxFixedStepsPerFrame && t.accumulator > step)
        t.accumulator = std::fmod(t.accumulator, step);
    t.fixedInterpolation = static_cast<float>(t.accumulator / step);
    section(FrameSection::Fixed);

    ForEachLive(detail::LiveList::Tick, "Tick", [&](Component& c) { c.Tick(t.deltaTime); });
    section(FrameSection::Tick);
    routines_->Step(t.frameCount, t.time, t.unscaledTime);
    section(FrameSection::Routines);
    scenes_->Progress();
    // Components of scenes completed just now, and those made during Tick, get Started() before
    // this frame's LateTick.
    RunStartPoint();
    section(FrameSection::Scenes);
    ForEachLive(detail::LiveList::LateTick, "LateTick", [&](Component& c) { c.LateTick(t.deltaTime); });
    section(FrameSection::LateTick);
    RunPhase(FramePhase::Late, t.deltaTime);
    section(FrameSection::Late);
    RunPhase(FramePhase::Render, t.deltaTime);
    section(FrameSection::Render);
    routines_->StepEndOfFrame();
    RunPhase(FramePhase::EndOfFrame, t.deltaTime);
    // Flushing comes after the end-of-frame routines and systems, so objects destroyed during the
    // frame stay in memory until these are done. The frame-end tasks then run with the queues
    // emptied.
    FlushDestroys();
    for (auto& task : frameEndTasks_) task();
    section(FrameSection::EndOfFrame);
    if (profile) profile->EndFrame(FrameProfile::Clock::now() - frameStart);
}

void Engine::RunPhase(FramePhase phase, float dt) {
    // A system may be added while another runs (the slice system joins at the first slice, which
    // a timeline signal can ask for in the Late phase), and adding re-sorts systems_: run the
    // systems as they stood when the phase began; a newcomer takes its first turn at its next phase.
    // One list per phase, kept between frames so a frame allocates nothing here.
    std::vector<EngineSystem*>& running = phaseSystems_[static_cast<size_t>(phase)];
    running.clear();
    for (auto& s : systems_)
        if (s->RunsIn(phase)) running.push_back(s.get());
    for (EngineSystem* s : running) s->Run(phase, dt);
}

void Engine::RunStartPoint() {
    if (startQueue_.empty()) return;
    std::vector<Ref<Component>> batch;
    // Components queued by a Started() hook land in the emptied queue and wait for the next start
    // point, so the batch cannot grow while it runs.
    batch.swap(startQueue_);
    for (auto& ref : batch) {
        Component* c = ref.Get();
        if (!c) continue;
        // Cleared before the checks below, or a component skipped as disabled could never be
        // queued again.
        c->startQueued_ = false;
        if (c->started_ || !c->live_) continue; // a disabled component is queued again when enabled
        c->started_ = true;
        CallHook(c, "Started", [c] { c->Started(); });
    }
}

void Engine::QueueStart(Component& c) {
    // A component disabled and enabled again before the start point keeps its single entry.
    if (c.startQueued_ || c.started_) return;
    c.startQueued_ = true;
    startQueue_.emplace_back(&c);
}

template <class F> void Engine::ForEachLive(detail::LiveList list, const char* hook, F&& f) {
    // A nonzero count holds off compaction, which would shift entries under this loop or under an
    // outer one.
    ++iterating_;
    // Components that become live during the pass are appended and wait for their Started().
    const std::vector<Component*>& components = lists_[detail::IndexOf(list)];
    // The loop goes by index up to the size at the start, since a hook may append to the list and
    // reallocate it.
    const size_t n = components.size();
    ++hookDepth_; // what CallHook does, once for the pass: this loop is the engine's hottest
    for (size_t i = 0; i < n; ++i) {
        Component* c = components[i];
        // A null is the hole left by a component that went out of the list, possibly earlier in
        // this same pass.
        if (!c || !c->started_) continue;
        // An exception is reported against its component, and the pass goes on with the next one.
        try {
            f(*c);
        } catch (...) { ReportCurrentException(c, hook); }
    }
    --hookDepth_;
    --iterating_;
    // Compacting waits until the holes are worth the walk: a list of 100 entries, holes included,
    // is packed once more than 41 are empty (100 / 4 + 16).
    if (iterating_ == 0 && holes_[detail::IndexOf(list)] > components.size() / 4 + 16) CompactLive();
}

void Engine::OnComponentLive(Component& c, bool live) {
    if (live) {
        for (detail::LiveList list : detail::kLiveLists) {
            const size_t i = detail::IndexOf(list);
            // Each live component joins the All list, but a tick list only when its bit is set in
            // ticks_. An index of 0 or more means it is listed already, which makes a repeated
            // call harmless.
            if (c.listIndex_[i] >= 0 || (list != detail::LiveList::All && !(c.ticks_ & detail::TickBit(list))))
                continue;
            c.listIndex_[i] = static_cast<int32_t>(lists_[i].size());
            lists_[i].push_back(&c);
        }
    } else {
        for (detail::LiveList list : detail::kLiveLists) Unlist(c, list);
    }
}

void Engine::Unlist(Component& c, detail::LiveList list) {
    const size_t i = detail::IndexOf(list);
    if (c.listIndex_[i] < 0) return;
    // Leaves a hole instead of erasing, so that the stored indexes of the others and a pass in
    // progress stay valid.
    lists_[i][static_cast<size_t>(c.listIndex_[i])] = nullptr;
    c.listIndex_[i] = -1;
    ++holes_[i];
}

// Packs each list in place, keeping its order and rewriting the stored indexes: [A, null, B]
// becomes [A, B], and B's index goes from 2 to 1. Must not run while a live pass is under way.
void Engine::CompactLive() {
    for (size_t list = 0; list < detail::kLiveListCount; ++list) {
        if (holes_[list] == 0) continue;
        auto& components = lists_[list];
        size_t w = 0;
        for (size_t r = 0; r < components.size(); ++r) {
            if (!components[r]) continue;
            components[w] = components[r];
            components[w]->listIndex_[list] = static_cast<int32_t>(w);
            ++w;
        }
        components.resize(w);
        holes_[list] = 0;
    }
}

size_t Engine::LiveComponentCount() const {
    const size_t all = detail::IndexOf(detail::LiveList::All);
    return lists_[all].size() - holes_[all];
}

void Engine::AddSystemImpl(std::type_index type, std::unique_ptr<EngineSystem> system) {
    systemsByType_[type] = system.get();
    systems_.push_back(std::move(system));
    // Systems of equal Order() keep the order in which they were added. Sorting moves only the
    // owning pointers, so the raw ones in systemsByType_ stay valid.
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
}

// ---- objects ----

SceneObject& Engine::CreateDetachedObject(std::string name) {
    auto obj = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
    SceneObject& ref = *obj;
    // Taken before the push, the size is the position the new object is about to get. Free()
    // relies on this index.
    objectIndex_[&ref] = objects_.size();
    objects_.push_back(std::move(obj));
    return ref;
}

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
    if (!BW_VERIFY(!parent || !parent->IsDestroyed(), "CreateObject",
                   "'" + name + "' not created under " + Quoted(*parent) +
                       ": the parent was destroyed; create it under a live parent or in the scene")) {
        // A stand-in that never enters the world: destroyed at once, freed at the frame's end.
        SceneObject& refused = CreateDetachedObject(std::move(name));
        refused.refused_ = true;
        Destroy(refused);
        return refused;
    }
    SceneObject& obj = CreateDetachedObject(std::move(name));
    AttachTree(obj, parent ? nullptr : scenes_->ActiveScene(), parent);
    return obj;
}

void Engine::AttachTree(SceneObject& root, Scene* scene, SceneObject* parent) {
    if (parent) {
        root.parent_ = parent;
        parent->children_.push_back(&root);
    } else {
        // With neither a parent nor a scene, a new scene is made to hold the root.
        if (!scene) scene = &scenes_->CreateScene("Untitled");
        root.scene_ = scene;
        scene->roots_.push_back(&root);
    }
    // Mark the whole tree as in the world, then activate from the root down.
    auto markInWorld = [](auto& self, SceneObject& o, bool inWorld) -> void {
        o.inWorld_ = inWorld;
        o.worldDirty_ = true;
        for (SceneObject* c : o.children_) self(self, *c, inWorld);
    };
    // Under a parent that is itself detached, the tree stays out of the world too.
    markInWorld(markInWorld, root, !parent || parent->inWorld_);
    root.MarkTransformDirty();
    // Activation comes last because it can run hooks, and these need the links and marks of the
    // whole tree in place.
    root.RefreshActiveInHierarchy();
}

void Engine::ActivateHooks(SceneObject& object) {
    // Hooks may add or remove components, so the loop walks Refs taken beforehand and checks the
    // object's activity again for each one.
    std::vector<Ref<Component>> comps;
    for (auto& c : object.components_) comps.emplace_back(c.get());
    for (auto& ref : comps) {
        Component* c = ref.Get();
        if (!c || !object.activeInHierarchy_) continue;
        // Created() runs even for a disabled component; only Enabled() and Started() wait for it
        // to be enabled.
        if (!c->created_) {
            c->created_ = true;
            CallHook(c, "Created", [c] { c->Created(); });
        }
        // Created() may have destroyed or disabled the component, deactivated the object, or
        // already made the component live through SetEnabled.
        if (c->IsDestroyed() || !c->enabled_ || c->live_ || !object.activeInHierarchy_) continue;
        c->live_ = true;
        OnComponentLive(*c, true);
        CallHook(c, "Enabled", [c] { c->Enabled(); });
        if (!c->started_ && !c->IsDestroyed()) QueueStart(*c);
    }
}

// Frees a tree without running its destroy hooks; meant for trees that were never attached and so
// never had Created() called.
void Engine::DiscardDetached(SceneObject& root) {
    if (!root.IsDestroyed()) MarkDestroyedTree(root);
    Free(root);
}

void Engine::StopRoutinesOf(const SceneObject& object) {
    for (auto& c : object.components_) routines_->StopAllOf(c->Id());
}

void Engine::MarkDestroyedTree(SceneObject& object) {
    object.MarkDestroyed();
    StopRoutinesOf(object);
    for (auto& c : object.components_) {
        if (c->IsDestroyed()) continue;
        c->MarkDestroyed();
        // Leaves the lists at once but keeps live_ set, which is how RunDestroyHooks knows later
        // that Disabled() is still owed.
        OnComponentLive(*c, false);
    }
    for (SceneObject* child : object.children_) MarkDestroyedTree(*child);
}

void Engine::Destroy(Object& target) {
    if (auto* obj = dynamic_cast<SceneObject*>(&target)) {
        // A descendant of a destroyed object is marked already, so it gets no entry of its own and
        // goes with its ancestor.
        if (obj->IsDestroyed() || obj->destroyQueued_) return;
        obj->destroyQueued_ = true;
        // Marking, stopping routines and leaving the live lists happen now; the hooks and the
        // freeing wait for FlushDestroys.
        MarkDestroyedTree(*obj);
        destroyQueue_.push_back(obj);
    } else if (auto* c = dynamic_cast<Component*>(&target)) {
        if (c->IsDestroyed() || c->destroyQueued_) return;
        c->destroyQueued_ = true;
        c->MarkDestroyed();
        routines_->StopAllOf(c->Id());
        OnComponentLive(*c, false);
        componentDestroyQueue_.push_back(c);
    }
}

void Engine::DestroyNow(Object& target) {
    if (InHook()) {
        // Game code is on the stack and may still use what would be freed: defer like Destroy.
        // Detached trees (being built, never in the world) are freed at once as before.
        const SceneObject* owner = dynamic_cast<SceneObject*>(&target);
        if (!owner)
            if (auto* c = dynamic_cast<Component*>(&target)) owner = c->owner_;
        if (owner && owner->inWorld_) {
            Destroy(target);
            return;
        }
    }
    if (auto* obj = dynamic_cast<SceneObject*>(&target)) {
        if (!obj->IsDestroyed()) MarkDestroyedTree(*obj);
        // The object may be waiting from an earlier Destroy(); its entry goes, since it is freed
        // right here.
        std::erase(destroyQueue_, obj);
        RunDestroyHooks(*obj);
        Free(*obj);
    } else if (auto* c = dynamic_cast<Component*>(&target)) {
        // Destroy() does the marking and stops the routines. The entry it queued is then taken out
        // again, because the component is freed below.
        Destroy(*c);
        std::erase(componentDestroyQueue_, c);
        RunDestroyHooks(*c);
        FreeComponent(*c);
    }
}

void Engine::RunDestroyHooks(Component& c) {
    // Each flag is cleared before its hook, so a hook runs at most once even if destruction is
    // entered again. A component that was never created gets no Destroyed().
    if (c.live_) {
        c.live_ = false;
        CallHook(&c, "Disabled", [&c] { c.Disabled(); });
    }
    if (c.created_) {
        c.created_ = false;
        CallHook(&c, "Destroyed", [&c] { c.Destroyed(); });
    }
}

void Engine::RunDestroyHooks(SceneObject& object) {
    // Hooks may add or remove components and children, so both loops go by index and read the size
    // again each time. An object's own components hear of it before those of its children.
    for (size_t i = 0; i < object.components_.size(); ++i) RunDestroyHooks(*object.components_[i]);
    for (size_t i = 0; i < object.children_.size(); ++i) RunDestroyHooks(*object.children_[i]);
    object.activeInHierarchy_ = false;
}

void Engine::FlushDestroys() {
    // Hooks may destroy more: loop until both queues are empty. Freeing clears the entries of
    // everything freed (null), also in the batch being flushed.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        // After the swap, what the hooks destroy goes into the emptied queue and is handled in the
        // next round.
        flushingComponents_.swap(componentDestroyQueue_);
        for (size_t i = 0; i < flushingComponents_.size(); ++i) {
            if (Component* c = flushingComponents_[i]) RunDestroyHooks(*c);
            // Read again, because the hook may have freed the component, which nulls its entry.
            if (Component* c = flushingComponents_[i]) FreeComponent(*c);
        }
        flushingComponents_.clear();
        flushingObjects_.swap(destroyQueue_);
        // The hooks of the whole batch run before any of its objects is freed here, so they can
        // still reach one another.
        for (size_t i = 0; i < flushingObjects_.size(); ++i)
            if (SceneObject* o = flushingObjects_[i]) RunDestroyHooks(*o);
        for (size_t i = 0; i < flushingObjects_.size(); ++i)
            if (SceneObject* o = flushingObjects_[i]) Free(*o);
        flushingObjects_.clear();
    }
    if (iterating_ == 0) CompactLive();
}

void Engine::ForgetQueued(SceneObject& object) {
    if (!object.destroyQueued_) return;
    // The entry is nulled, not erased, because a flush may be walking the batch by index.
    std::replace(destroyQueue_.begin(), destroyQueue_.end(), &object, static_cast<SceneObject*>(nullptr));
    std::replace(flushingObjects_.begin(), flushingObjects_.end(), &object, static_cast<SceneObject*>(nullptr));
}

void Engine::ForgetQueued(Component& c) {
    if (!c.destroyQueued_) return;
    std::replace(componentDestroyQueue_.begin(), componentDestroyQueue_.end(), &c, static_cast<Component*>(nullptr));
    std::replace(flushingComponents_.begin(), flushingComponents_.end(), &c, static_cast<Component*>(nullptr));
}

void Engine::RefuseComponent(Component& c) {
    // The component was never live or created, so it has no lists to leave and gets no hooks. It
    // needs its owner_ set, as FreeComponent goes through it at the next flush.
    c.destroyQueued_ = true;
    c.MarkDestroyed();
    componentDestroyQueue_.push_back(&c);
}

void Engine::FreeComponent(Component& c) {
    ForgetQueued(c);
    SceneObject& owner = *c.owner_;
    auto it =
        std::find_if(owner.components_.begin(), owner.components_.end(), [&](const auto& p) { return p.get() == &c; });
    // Erasing the owning pointer destroys the component, so the reference must not be used after
    // this.
    if (it != owner.components_.end()) owner.components_.erase(it);
}

void Engine::Free(SceneObject& object) {
    // A queued child may already have gone with its parent.
    if (!objectIndex_.count(&object)) return;
    // Children first, then unlink from the parent or the scene.
    while (!object.children_.empty()) Free(*object.children_.back());
    ForgetQueued(object);
    for (auto& c : object.components_) ForgetQueued(*c);
    if (object.parent_) std::erase(object.parent_->children_, &object);
    else if (object.scene_) std::erase(object.scene_->roots_, &object);
    object.parent_ = nullptr;
    object.scene_ = nullptr;
    auto it = objectIndex_.find(&object);
    if (it == objectIndex_.end()) return;
    const size_t index = it->second;
    objectIndex_.erase(it);
    // The last object fills the gap, so freeing shifts nothing else: with five objects, freeing
    // index 1 moves the one at 4 there and rewrites its index. The order of objects_ is therefore
    // not the order of creation.
    if (index != objects_.size() - 1) {
        std::swap(objects_[index], objects_.back());
        objectIndex_[objects_[index].get()] = index;
    }
    objects_.pop_back();
}

SceneObject* Engine::Instantiate(const SceneObject& original, SceneObject* parent) {
    BW_CHECK_OR(!original.IsDestroyed(), nullptr, "Instantiate",
                "the original object was destroyed; copy a live object (check its Ref first)");
    BW_CHECK_OR(!parent || !parent->IsDestroyed(), nullptr, "Instantiate",
                "'" + original.Name() + "' not copied under " + Quoted(*parent) +
                    ": the parent was destroyed; copy it under a live parent or in the scene");
    SceneObject* copy = CopyDetached(original);
    if (!copy) return nullptr;
    // The copy is complete before it is attached, so its hooks see the whole tree. Without a
    // parent it becomes a root of the active scene.
    AttachTree(*copy, parent ? nullptr : scenes_->ActiveScene(), parent);
    return copy;
}

SceneObject* Engine::InstantiateTemplate(const std::string& name, SceneObject* parent) {
    BW_CHECK_OR(!parent || !parent->IsDestroyed(), nullptr, "InstantiateTemplate",
                "'" + name + "' not made under " + Quoted(*parent) +
                    ": the parent was destroyed; make it under a live parent or in the scene");
    auto result = System<SceneSource>().BuildTemplate(*this, name);
    // A template that cannot be built is logged with its reason and gives null, so callers have to
    // test the result.
    if (!result) {
        Log::Error(result.ErrorMessage());
        return nullptr;
    }
    SceneObject* root = result.Value();
    AttachTree(*root, parent ? nullptr : scenes_->ActiveScene(), parent);
    return root;
}

} // namespace engine
