/*
 * Moves units between use and the idle lists, and builds new ones by copying a template's whole
 * object. Add switches a unit off and queues it under its kind. The header's Get asks TakeIdle
 * first and turns to CopyOf only when that yields nothing.
 */
#include "Game/Pool.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/io/FieldVisitor.h"
#include "engine/io/ValidationContext.h"

void Pool::Fields(engine::FieldVisitor& f) { f("IPullablePrefabs", IPullablePrefabs); }

void Pool::Validate(engine::ValidationContext& context) {
    for (auto& ref : IPullablePrefabs)
        if (ref.Get() && !dynamic_cast<IPoolable*>(ref.Get()))
            context.Warning("IPullablePrefabs",
                            "'" + ref->Owner().Path() + "' is not a poolable unit; it is never copied");
}

void Pool::Add(IPoolable& unit) {
    unit.Off();
    auto* component = dynamic_cast<engine::Component*>(&unit);
    if (!component) {
        engine::Log::Error("Pool.Add: a unit must be a component to be pooled");
        return;
    }
    pullableLists[unit.Type()].emplace_back(component);
}

IPoolable* Pool::TakeIdle(UnitType type) {
    auto it = pullableLists.find(type);
    if (it == pullableLists.end()) return nullptr;
    auto& list = it->second;
    // Units destroyed while idle leave the list on the way.
    while (!list.empty()) {
        // The pointer is taken out before the erase shifts the list. A destroyed unit gives null
        // here, so the cast fails and the loop tries the next.
        engine::Component* c = list.front().Get();
        list.erase(list.begin());
        if (auto* unit = dynamic_cast<IPoolable*>(c)) return unit;
    }
    return nullptr;
}

engine::Component* Pool::CopyOf(engine::Component& prefab) {
    engine::SceneObject& original = prefab.Owner();
    const auto& components = original.Components();
    const auto at =
        std::find_if(components.begin(), components.end(), [&](const auto& c) { return c.get() == &prefab; });
    // The copy's component is found by position: a prefab at index 2 of the original is answered
    // by index 2 of the copy.
    const size_t index = static_cast<size_t>(at - components.begin());
    engine::SceneObject* copy = engine::Instantiate(original);
    if (!copy) return nullptr;
    return index < copy->Components().size() ? copy->Components()[index].get() : nullptr;
}
