#pragma once
#include <cstdint>
#include <string>

namespace engine {

// A generational handle into the engine's object table; {0, 0} is empty.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
    explicit operator bool() const { return index != 0; }
};

// Base of everything a Ref can point at: scene objects and components.
// Each object holds a slot in the object table; destroying it bumps the slot's generation at once,
// so every Ref to it reads empty from then on, while the memory lives until the frame's end.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }
    // True from the moment Destroy was called (the object is gone for the game, even before the
    // deferred destroy at the end of the frame).
    bool IsDestroyed() const { return destroyed_; }
    // The name used in log lines about this object.
    virtual std::string DebugName() const = 0;

protected:
    // Marks destroyed and empties every Ref (the slot is reused only when the object is freed).
    void MarkDestroyed();

private:
    ObjectId id_;
    bool destroyed_ = false;
};

// The process-wide table of live objects, one of the engine's documented singletons.
// Single-threaded like the rest of the engine.
class ObjectTable {
public:
    static Object* Resolve(ObjectId id);
    static size_t LiveCount();

private:
    friend class Object;
    static ObjectId Register(Object* object);
    static void Invalidate(ObjectId id);
    static void Release(ObjectId id, bool invalidated);
};

} // namespace engine
