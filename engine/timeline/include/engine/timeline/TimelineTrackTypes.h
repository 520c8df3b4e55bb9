#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/timeline/TimelineClipAsset.h"

namespace engine {

// A kind of timeline track: what its clips hold and what it may be bound to.
struct TimelineTrackType {
    std::string name;
    // Makes the data object of a new clip of this type.
    std::function<std::shared_ptr<TimelineClipAsset>()> createClipAsset;
    // The object the track drives for what it is bound to (a scene object or a component), or null
    // when the binding is of the wrong kind.
    std::function<Object*(Object* bound)> resolveBinding;
    // For warnings: "an Animator", "a PathCart".
    std::string bindingKind;
    bool builtIn = false;
};

// Track types by name. Process-wide like the component registry, filled by explicit calls: the
// built-in ones by the timeline module's Register, custom ones by the game's registration.
class TimelineTrackTypes {
public:
    static void Register(TimelineTrackType type);
    static const TimelineTrackType* Find(const std::string& name);
    static std::vector<std::string> Names();

    // A custom track whose clips are ClipAssetT and whose binding is a BindingT (a component type,
    // found on a bound scene object), or anything when BindingT is Object. Its clips' behaviours
    // get ProcessFrame calls with the bound object.
    template <class ClipAssetT, class BindingT = Object>
    static void RegisterCustom(const std::string& name, const std::string& bindingKind = "") {
        static_assert(std::is_base_of_v<TimelineClipAsset, ClipAssetT>);
        TimelineTrackType t;
        t.name = name;
        t.createClipAsset = [] { return std::make_shared<ClipAssetT>(); };
        t.resolveBinding = [](Object* bound) -> Object* { return ResolveAs<BindingT>(bound); };
        t.bindingKind = bindingKind.empty() ? name + " binding" : bindingKind;
        Register(std::move(t));
    }

    // The component of type T the bound object is or carries (a scene object's first T).
    template <class T> static Object* ResolveAs(Object* bound) {
        if (!bound) return nullptr;
        if constexpr (std::is_same_v<T, Object>) {
            return bound;
        } else if constexpr (std::is_same_v<T, SceneObject>) {
            if (auto* so = dynamic_cast<SceneObject*>(bound)) return so;
            if (auto* c = dynamic_cast<Component*>(bound)) return &c->Owner();
            return nullptr;
        } else {
            if (auto* t = dynamic_cast<T*>(bound)) return dynamic_cast<Object*>(t);
            if (auto* so = dynamic_cast<SceneObject*>(bound))
                if (T* t = so->GetComponent<T>()) return dynamic_cast<Object*>(t);
            return nullptr;
        }
    }
};

} // namespace engine
