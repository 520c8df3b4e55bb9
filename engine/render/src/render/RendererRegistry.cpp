/*
 * Keeps the renderers in a dense array, with a map from id to slot and a list per kind of work
 * that holds slots into that array. Add, Remove and DropDestroyed change them all together. Doing
 * sorts a work list only after a removal has put its slots out of order.
 */
#include "render/RendererRegistry.h"

#include <algorithm>

#include "render/RenderInternal.h"

namespace engine {

void RendererRegistry::Add(BaseRenderer& renderer) {
    const uint64_t key = Key(renderer.Id());
    if (slots_.count(key)) return;
    const size_t slot = all_.size();
    slots_[key] = slot;
    all_.emplace_back(&renderer);
    work_.push_back(renderer.Work());
    // The new slot is the highest, so appending keeps a sorted work list sorted.
    for (RendererWork work : kLists)
        if (renderer.Work() & work) ListOf(work).members.push_back({slot, Ref<BaseRenderer>(&renderer)});
}

void RendererRegistry::Remove(const BaseRenderer& renderer) {
    auto it = slots_.find(Key(renderer.Id()));
    if (it != slots_.end()) RemoveAt(it->second);
}

void RendererRegistry::DropDestroyed() {
    for (size_t i = 0; i < all_.size();) {
        if (!all_[i].Get()) RemoveAt(i); // the last one moves here: look at this slot again
        else ++i;
    }
}

// Fills the gap with the last member: with slots 0 to 3, removing 1 moves 3 to 1, and its work
// entries follow. The id is erased before the overwrite, while the slot still holds the leaving
// renderer.
void RendererRegistry::RemoveAt(size_t slot) {
    const size_t last = all_.size() - 1;
    for (RendererWork work : kLists) {
        if (!(work_[slot] & work) && !(work_[last] & work)) continue;
        WorkList& list = ListOf(work);
        if (work_[slot] & work) std::erase_if(list.members, [slot](const Member& m) { return m.slot == slot; });
        if (slot != last && (work_[last] & work)) {
            for (Member& m : list.members)
                if (m.slot == last) m.slot = slot;
            list.sorted = false;
        }
    }
    slots_.erase(Key(all_[slot].Id()));
    if (slot != last) {
        all_[slot] = all_[last];
        work_[slot] = work_[last];
        slots_[Key(all_[slot].Id())] = slot;
    }
    all_.pop_back();
    work_.pop_back();
}

const std::vector<RendererRegistry::Member>& RendererRegistry::Doing(RendererWork work) {
    WorkList& list = ListOf(work);
    if (!list.sorted) {
        std::sort(list.members.begin(), list.members.end(),
                  [](const Member& a, const Member& b) { return a.slot < b.slot; });
        list.sorted = true;
    }
    return list.members;
}

} // namespace engine
