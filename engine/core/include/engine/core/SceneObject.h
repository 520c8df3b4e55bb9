#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Component;
class Scene;
class Engine;
class SceneObject;

namespace detail {
// The tick lists (TickBit of LiveList::PhysicsTick, Tick, LateTick) of the ticks component type T overrides.
template <class T> constexpr uint8_t TicksOf();
} // namespace detail

// Told whenever an object's world pose may have changed (its own or an ancestor's transform was
// set). Lets an engine module follow the few objects that move instead of polling every object it
// knows; the physics world watches the objects of static colliders this way.
class TransformObserver {
public:
    virtual ~TransformObserver() = default;
    virtual void TransformChanged(SceneObject& object) = 0;
    // The object (or an ancestor) got a new parent, or the object's layer changed.
    virtual void HierarchyChanged(SceneObject& /*object*/) {}
    virtual void LayerChanged(SceneObject& /*object*/) {}
};

// A node of the scene graph: name, active flag, layer, transform, parent, children and components.
// Objects are made through Engine::CreateObject (or by loading scenes and templates) and owned by
// the engine; game code holds Ref<SceneObject>.
class SceneObject final : public Object {
public:
    ~SceneObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    std::string DebugName() const override { return name_; }
    // "Root/Child/Grandchild".
    std::string Path() const;

    // ---- activity ----
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    int Layer() const { return layer_; }
    void SetLayer(int layer);
    // Moves the object (a root) into the scene that survives scene unloads.
    void KeepAcrossScenes();
    Scene* OwnerScene() const;

    // ---- transform (positions in metres, rotations as quaternions, Euler angles in degrees) ----
    const Vec3& LocalPosition() const { return localPosition_; }
    const Quat& LocalRotation() const { return localRotation_; }
    const Vec3& LocalScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& r);
    void SetLocalScale(const Vec3& s);
    Vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const Vec3& degrees);
    Vec3 Position() const;
    void SetPosition(const Vec3& p);
    Quat Rotation() const;
    void SetRotation(const Quat& r);
    Vec3 EulerAngles() const;
    void SetEulerAngles(const Vec3& degrees);
    void SetPositionAndRotation(const Vec3& p, const Quat& r);
    Vec3 LossyScale() const;
    void Translate(const Vec3& worldDelta) { SetPosition(Position() + worldDelta); }
    void LookAt(const Vec3& target, const Vec3& up = Vec3(0, 1, 0));
    const Mat4& LocalToWorld() const;
    Mat4 WorldToLocal() const;
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const;
    Vec3 InverseTransformDirection(const Vec3& d) const;
    Vec3 Forward() const { return TransformDirection(Vec3(0, 0, 1)); }
    Vec3 Right() const { return TransformDirection(Vec3(1, 0, 0)); }
    Vec3 Up() const { return TransformDirection(Vec3(0, 1, 0)); }
    // Grows whenever this object's world pose may have changed (its own or an ancestor's move).
    uint64_t TransformVersion() const { return transformVersion_; }
    // One observer per object (null: none); it must clear itself before it goes away.
    void SetTransformObserver(TransformObserver* observer) { transformObserver_ = observer; }
    TransformObserver* GetTransformObserver() const { return transformObserver_; }

    // ---- hierarchy ----
    SceneObject* Parent() const { return parent_; }
    SceneObject& Root();
    // Keeps the world pose when worldPositionStays, else keeps the local one. A null parent makes
    // the object a root of its scene. Refused (a warning) for a destroyed object or parent.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    const std::vector<SceneObject*>& Children() const { return children_; }
    size_t ChildCount() const { return children_.size(); }
    SceneObject* Child(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // A descendant by path relative to this object ("Arm/Hand"); null when missing.
    SceneObject* Find(std::string_view path) const;
    bool IsChildOf(const SceneObject& ancestor) const;

    // ---- components ----
    template <class T, class... Args> T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        AttachComponent(std::move(c), detail::TicksOf<T>());
        return ref;
    }
    // Adds a component made elsewhere (by type name from the registry, say; one made outside the
    // registry gets every tick, its type being unknown here). On an object that is
    // destroyed (also from its own Destroyed() hook) it is refused with an error: the component is
    // destroyed at once and never created.
    Component& AttachComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = Cast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = Cast<T>(c.get())) out.push_back(t);
        return out;
    }
    // On this object, then its parents, nearest first.
    template <class T> T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    // On this object and its descendants, depth first; inactive ones only when asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // Calls a method registered by name on every component of this object; returns how many had it.
    int CallByName(std::string_view method, const std::string& argument = {});

private:
    friend class Engine;
    friend class Component;
    friend class Scene;
    friend class SceneManager;
    SceneObject(Engine& engine, std::string name);

    template <class T> static T* Cast(Component* c);
    Component& AttachComponent(std::unique_ptr<Component> component, uint8_t ticks);
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = Cast<T>(c.get())) out.push_back(t);
        for (auto* child : children_) child->template CollectInChildren<T>(out, includeInactive);
    }
    void MarkTransformDirty();
    void TellHierarchyChanged();
    void UpdateWorld() const;
    void RefreshActiveInHierarchy();

    Engine* engine_;
    std::string name_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool inWorld_ = false; // part of a loaded scene; detached trees (being loaded) run no hooks
    bool destroyQueued_ = false;
    bool refused_ = false; // the stand-in of a refused CreateObject: reported once already
    int layer_ = 0;
    Scene* scene_ = nullptr; // set on roots; descendants read their root's
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;

    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    mutable Mat4 localToWorld_{1.0f};
    mutable bool worldDirty_ = true;
    uint64_t transformVersion_ = 1;
    TransformObserver* transformObserver_ = nullptr;
};

} // namespace engine

#include "engine/core/Component.h"

namespace engine {
template <class T> T* SceneObject::Cast(Component* c) {
    if (!c || c->IsDestroyed()) return nullptr;
    if constexpr (std::is_same_v<T, Component>) return c;
    else return dynamic_cast<T*>(c);
}
} // namespace engine
