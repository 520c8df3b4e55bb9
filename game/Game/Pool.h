#pragma once
#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "Common/SceneSingleton.h"
#include "Game/IPoolable.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

// Keeps switched-off units of several kinds for reuse and makes new ones from templates when none
// is idle. Idle units are handed out oldest first; a unit handed out is not tracked and comes back
// only through Add.
class Pool final : public SceneSingleton<Pool> {
public:
    static constexpr std::string_view RegisteredName = "Pool";
    // Templates: each one that is an IPoolable can be copied.
    std::vector<engine::Ref<engine::Component>> IPullablePrefabs;
    // Idle units per kind, oldest first.
    std::map<UnitType, std::vector<engine::Ref<engine::Component>>> pullableLists;

    // Hands a unit back (it switches itself off). A unit that is idle in the pool already is not
    // listed again (it would be handed out to two users): one warning names it.
    void Add(IPoolable& unit);

    // Hands out a unit of the kind as a T: the idle T of the kind handed back longest ago (put under
    // parent with the local scale, when a parent is given) or a new copy of the first template that
    // is a T of the kind (put under parent, its scale untouched). Idle units of the kind that are
    // not a T stay idle for a caller that asks for their type. Nothing and the warning "prefab not
    // found" when neither exists.
    template <class T> T* Get(UnitType type, const engine::Vec3& localscale, engine::SceneObject* parent) {
        if (IPoolable* unit = TakeIdle(type, [](engine::Component& c) { return dynamic_cast<T*>(&c) != nullptr; })) {
            unit->Reset();
            engine::SceneObject* t = unit->Transform();
            if (parent && t) {
                t->SetParent(parent, true);
                t->SetLocalScale(localscale);
            }
            return dynamic_cast<T*>(unit);
        }
        for (auto& ref : IPullablePrefabs) {
            auto* prefab = dynamic_cast<T*>(ref.Get());
            auto* poolable = dynamic_cast<IPoolable*>(prefab);
            if (!prefab || !poolable || poolable->Type() != type) continue;
            return MakeCopy<T>(*prefab, parent);
        }
        engine::Log::Warning("prefab not found");
        return nullptr;
    }

    void Fields(engine::FieldVisitor& f) override;
    void Validate(engine::ValidationContext& context) override;

private:
    // Takes the oldest idle unit of the kind that `fits`, or null; the others stay in their order.
    IPoolable* TakeIdle(UnitType type, const std::function<bool(engine::Component&)>& fits);
    // The component at the same place in the copy of the template's object.
    engine::Component* CopyOf(engine::Component& prefab);
    template <class T> T* MakeCopy(T& prefab, engine::SceneObject* parent) {
        auto* made = dynamic_cast<T*>(CopyOf(prefab));
        auto* poolable = dynamic_cast<IPoolable*>(made);
        if (!poolable) return nullptr;
        poolable->Reset();
        if (engine::SceneObject* t = poolable->Transform(); parent && t) t->SetParent(parent, true);
        return made;
    }
};
