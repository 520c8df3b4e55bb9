/*
 * Gives each Object an id made of a slot index and a generation, so that a stale id resolves to
 * null instead of to a dead or different object. The constructor takes a slot, MarkDestroyed makes
 * the id stale early, and the destructor returns the slot for reuse. All of this works on one
 * process-wide table that takes no lock.
 */
#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
struct Table {
    std::vector<Slot> slots{Slot{}}; // slot 0 stays empty so a zero index means "no object"
    std::vector<uint32_t> freeList;
    size_t live = 0;
};
Table& TheTable() {
    static Table table;
    return table;
}
} // namespace

Object::Object() : id_(ObjectTable::Register(this)) {}

Object::~Object() { ObjectTable::Release(id_, destroyed_); }

// Ids stop resolving here although the C++ object still exists. Its slot is not reused and it
// still counts as live until the destructor runs.
void Object::MarkDestroyed() {
    if (destroyed_) return;
    destroyed_ = true;
    ObjectTable::Invalidate(id_);
}

Object* ObjectTable::Resolve(ObjectId id) {
    auto& t = TheTable();
    if (id.index == 0 || id.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.index];
    // If slot 5 was issued with generation 1 and then invalidated, it holds generation 2: the old
    // id {5, 1} fails here, while the slot's next user gets {5, 2}.
    return s.generation == id.generation ? s.object : nullptr;
}

size_t ObjectTable::LiveCount() { return TheTable().live; }

ObjectId ObjectTable::Register(Object* object) {
    auto& t = TheTable();
    uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[index].object = object;
    ++t.live;
    // The generation was already raised when the previous object left the slot, so it is only read
    // here.
    return {index, t.slots[index].generation};
}

void ObjectTable::Invalidate(ObjectId id) {
    auto& t = TheTable();
    Slot& s = t.slots[id.index];
    if (s.generation == id.generation) {
        s.object = nullptr;
        ++s.generation;
    }
}

void ObjectTable::Release(ObjectId id, bool invalidated) {
    auto& t = TheTable();
    Slot& s = t.slots[id.index];
    // After MarkDestroyed the generation has already moved on, so this step is skipped and only
    // the slot itself is freed.
    if (!invalidated && s.generation == id.generation) {
        s.object = nullptr;
        ++s.generation;
    }
    if (s.generation == 0) s.generation = 1; // wrapped: never hand out generation 0
    t.freeList.push_back(id.index);
    --t.live;
}

} // namespace engine
