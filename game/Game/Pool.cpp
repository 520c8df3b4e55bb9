/*
 * Stores idle units as component references grouped by their type, and supplies the two helpers
 * the Get template relies on. Get first asks TakeIdle for a stored unit and, failing that, has
 * CopyOf duplicate a template. Add is the way back into the lists.
 */
#include "Game/Pool.h"

#include <algorithm>

#include "engine/core/Check.h"
#include "engine/core/Engine.h"
#include "engine/io/FieldVisitor.h"
#include "engine/io/ValidationContext.h"

void Pool::Fields(engine::FieldVisitor& f) { f("IPullablePrefabs", IPullablePrefabs); }

void Pool::Validate(engine::ValidationContext& context) {
    for (auto& ref : IPullablePrefabs)
        if (ref.Get() && !dynamic_cast<IPoolable*>(ref.Get()))
            context.Warning("IPullablePrefabs",
                            engine::Quoted(ref->Owner()) + " is not a poolable unit; it is never copied");
}

// The lists hold component references, which show when a unit has been destroyed; a unit that is
// no component cannot be stored and is just switched off.
void Pool::Add(IPoolable& unit) {
    auto* component = dynamic_cast<engine::Component*>(&unit);
    if (!BW_VERIFY(component != nullptr, "Pool.Add", "a unit must be a component to be pooled")) {
        unit.Off();
        return;
    }
    auto& idle = pullableLists[unit.Type()];
    BW_CHECK(std::find(idle.begin(), idle.end(), engine::Ref<engine::Component>(component)) == idle.end(), "Pool.Add",
             engine::Quoted(component->Owner()) +
                 " is in the pool already; a unit handed back twice is kept once. Hand a unit back once");
    unit.Off();
    idle.emplace_back(component);
}

IPoolable* Pool::TakeIdle(UnitType type, const std::function<bool(engine::Component&)>& fits) {
    auto it = pullableLists.find(type);
    if (it == pullableLists.end()) return nullptr;
    auto& list = it->second;
    // Units destroyed while idle leave the list on the way.
    std::erase_if(list, [](const engine::Ref<engine::Component>& r) { return !r; });
    // Units that do not fit keep their places: if the list is X, Y1, Y2 and the caller wants a Y,
    // Y1 is taken and X, Y2 remain.
    for (auto unit = list.begin(); unit != list.end(); ++unit) {
        engine::Component* c = unit->Get();
        auto* poolable = dynamic_cast<IPoolable*>(c);
        if (!poolable || !fits(*c)) continue;
        list.erase(unit);
        return poolable;
    }
    return nullptr;
}

// An object may carry several components of one type, so the template is matched by position: the
// third component of the original gives index 2 in the copy. Null when no copy was made or it has
// no such index.
engine::Component* Pool::CopyOf(engine::Component& prefab) {
    engine::SceneObject& original = prefab.Owner();
    const auto& components = original.Components();
    const auto at =
        std::find_if(components.begin(), components.end(), [&](const auto& c) { return c.get() == &prefab; });
    const size_t index = static_cast<size_t>(at - components.begin());
    engine::SceneObject* copy = engine::Instantiate(original);
    if (!copy) return nullptr;
    return index < copy->Components().size() ? copy->Components()[index].get() : nullptr;
}
