/*
 * Keeps one process-wide table from a track type's name to its description, which Find and Names
 * read and Register fills. RegisterBuiltinTrackTypes adds the five built-in kinds, so it has to
 * run before those names can be found.
 */
#include "engine/timeline/TimelineTrackTypes.h"

#include <map>

#include "engine/animation/Animator.h"
#include "engine/camerarig/CameraBrain.h"
#include "timeline/BuiltinClips.h"

namespace engine {

namespace {
// The table is created on the first call, so Register works even while other globals are still
// being constructed.
std::map<std::string, TimelineTrackType>& Types() {
    static std::map<std::string, TimelineTrackType> types;
    return types;
}
} // namespace

void TimelineTrackTypes::Register(TimelineTrackType type) {
    std::string name = type.name;
    // Registering a name again overwrites its entry in place, so a pointer handed out by Find then
    // shows the new type.
    Types()[name] = std::move(type);
}

const TimelineTrackType* TimelineTrackTypes::Find(const std::string& name) {
    auto it = Types().find(name);
    return it == Types().end() ? nullptr : &it->second;
}

std::vector<std::string> TimelineTrackTypes::Names() {
    std::vector<std::string> out;
    for (auto& [name, t] : Types()) out.push_back(name);
    return out;
}

namespace timeline {

namespace {
template <class ClipT, class BindingT> void Builtin(const char* name, const char* kind) {
    TimelineTrackType t;
    t.name = name;
    t.createClipAsset = [] { return std::make_shared<ClipT>(); };
    t.resolveBinding = [](Object* bound) { return TimelineTrackTypes::ResolveAs<BindingT>(bound); };
    t.bindingKind = kind;
    t.builtIn = true;
    TimelineTrackTypes::Register(std::move(t));
}
} // namespace

void RegisterBuiltinTrackTypes() {
    Builtin<ActivationClipAsset, SceneObject>(kActivation, "a scene object");
    Builtin<AnimationClipAsset, Animator>(kAnimation, "an Animator");
    Builtin<TransformClipAsset, SceneObject>(kTransform, "a scene object");
    Builtin<SignalClipAsset, Object>(kSignal, "a receiver");
    Builtin<CameraClipAsset, CameraBrain>(kCamera, "a CameraBrain");
}

} // namespace timeline
} // namespace engine
