#pragma once
// A remembered search of the loaded scenes for one component type.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace engine {

// The components of type T on active objects of the loaded scenes, in scene and hierarchy order,
// as Engine::FindAll finds them; searched again only after Changed() (the components
// call it when one is enabled or disabled), so a frame does not walk the scene.
template <class T> class SceneList {
public:
    void Changed() { stale_ = true; }
    // Every member that is enabled on an active object now, first to last.
    template <class F> void ForEachEnabled(F&& visit) {
        if (stale_) {
            stale_ = false;
            list_.clear();
            for (T* c : Engine::Current().FindAll<T>()) list_.emplace_back(c);
        }
        for (const Ref<T>& ref : list_)
            if (T* c = ref.Get(); c && c->IsActiveAndEnabled())
                if (!visit(*c)) return;
    }
    // The first member enabled on an active object now, or null.
    T* FirstEnabled() {
        T* first = nullptr;
        ForEachEnabled([&](T& c) {
            first = &c;
            return false;
        });
        return first;
    }

private:
    std::vector<Ref<T>> list_;
    bool stale_ = true;
};

} // namespace engine
