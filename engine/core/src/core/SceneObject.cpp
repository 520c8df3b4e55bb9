/*
 * Keeps a node of the scene tree: its place among parent, children and scene, its transform, its
 * effective activity and its components. Setters store local values and mark the subtree dirty,
 * while world matrices are rebuilt only when read, pulling ancestors up to date on the way.
 * Activity flows down from the parent's cached flag, and a change runs component hooks through the
 * engine. Hooks can change the tree or the component list while it is being walked, so the loops
 * that call them work on copies and test state again.
 */
#include "engine/core/SceneObject.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/core/Check.h"
#include "engine/core/Engine.h"
#include "engine/core/HookCall.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

SceneObject::SceneObject(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

std::string SceneObject::Path() const { return parent_ ? parent_->Path() + "/" + name_ : name_; }

// Climbs to the root because SetParent() clears scene_ on a child; the root's scene answers for
// the whole subtree.
Scene* SceneObject::OwnerScene() const {
    const SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->scene_;
}

SceneObject& SceneObject::Root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

// ---- activity ----

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // The wish is recorded even on a destroyed object, but no hooks follow.
    if (IsDestroyed()) return;
    RefreshActiveInHierarchy();
}

// Effective activity needs the object's own flag and an active parent: a child with activeSelf_
// true under an inactive parent stays inactive. An unchanged result ends the walk, since the
// children's inputs have not changed either. A parent's hooks run before its children are
// refreshed.
void SceneObject::RefreshActiveInHierarchy() {
    const bool now = inWorld_ && !IsDestroyed() && activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (now) {
        engine_->ActivateHooks(*this);
    } else {
        engine_->StopRoutinesOf(*this);
        std::vector<Component*> comps;
        for (auto& c : components_) comps.push_back(c.get());
        for (Component* c : comps) {
            if (c->live_ && !c->IsDestroyed()) {
                // Cleared before the hook, so a nested refresh from Disabled() finds the component
                // already off and does not call it twice.
                c->live_ = false;
                engine_->OnComponentLive(*c, false);
                CallHook(c, "Disabled", [c] { c->Disabled(); });
            }
        }
    }
    // A hook may re-parent children, so the loop walks a copy and skips those that no longer
    // belong here.
    const std::vector<SceneObject*> children = children_;
    for (SceneObject* child : children)
        if (child->parent_ == this) child->RefreshActiveInHierarchy();
}

void SceneObject::SetLayer(int layer) {
    BW_CHECK(layer >= 0 && layer <= 31, *this,
             "layer " + std::to_string(layer) + " is outside 0..31, kept " + std::to_string(layer_) +
                 "; give a layer of 0..31");
    if (layer == layer_) return;
    layer_ = layer;
    if (transformObserver_) transformObserver_->LayerChanged(*this);
}

void SceneObject::KeepAcrossScenes() {
    // Only a root can sit in a scene's root list, so a child is detached first, keeping its world
    // pose.
    if (parent_) SetParent(nullptr, true);
    Scene& persistent = engine_->Scenes().PersistentScene();
    if (scene_ == &persistent) return;
    if (scene_) std::erase(scene_->roots_, this);
    scene_ = &persistent;
    persistent.roots_.push_back(this);
}

// ---- transform ----

void SceneObject::MarkTransformDirty() {
    worldDirty_ = true;
    ++transformVersion_;
    if (transformObserver_) transformObserver_->TransformChanged(*this);
    // Descendants are visited even if already dirty, so their versions and observers register each
    // change.
    for (SceneObject* child : children_) child->MarkTransformDirty();
}

void SceneObject::TellHierarchyChanged() {
    if (transformObserver_) transformObserver_->HierarchyChanged(*this);
    for (SceneObject* child : children_) child->TellHierarchyChanged();
}

// Scale applies first, then rotation, then translation. With position (1,0,0), no rotation and
// scale 2, local point (1,0,0) maps to (3,0,0) in the parent's space. Asking the parent for its
// matrix refreshes dirty ancestors first.
void SceneObject::UpdateWorld() const {
    if (!worldDirty_) return;
    Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.0f), localScale_);
    localToWorld_ = parent_ ? parent_->LocalToWorld() * local : local;
    worldDirty_ = false;
}

const Mat4& SceneObject::LocalToWorld() const {
    UpdateWorld();
    return localToWorld_;
}

Mat4 SceneObject::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

void SceneObject::SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    MarkTransformDirty();
}
void SceneObject::SetLocalRotation(const Quat& r) {
    localRotation_ = glm::normalize(r);
    MarkTransformDirty();
}
void SceneObject::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    MarkTransformDirty();
}
Vec3 SceneObject::LocalEulerAngles() const { return EulerFromQuat(localRotation_); }
void SceneObject::SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }

Vec3 SceneObject::Position() const { return Vec3(LocalToWorld()[3]); }

// The target is expressed in the parent's space: under an unrotated parent at (10,0,0) with scale
// 2, world (14,0,0) becomes local (2,0,0).
void SceneObject::SetPosition(const Vec3& p) {
    SetLocalPosition(parent_ ? Vec3(parent_->WorldToLocal() * Vec4(p, 1.0f)) : p);
}

// Multiplies the quaternions up the chain instead of reading the matrix, so scale cannot distort
// the result.
Quat SceneObject::Rotation() const { return parent_ ? parent_->Rotation() * localRotation_ : localRotation_; }

void SceneObject::SetRotation(const Quat& r) { SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * r : r); }

Vec3 SceneObject::EulerAngles() const { return EulerFromQuat(Rotation()); }
void SceneObject::SetEulerAngles(const Vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }

void SceneObject::SetPositionAndRotation(const Vec3& p, const Quat& r) {
    SetPosition(p);
    SetRotation(r);
}

// A per-axis product that ignores rotation, so it is only approximate when a rotated child sits
// under a non-uniformly scaled parent.
Vec3 SceneObject::LossyScale() const { return parent_ ? parent_->LossyScale() * localScale_ : localScale_; }

void SceneObject::LookAt(const Vec3& target, const Vec3& up) {
    const Vec3 dir = target - Position();
    // A target closer than about 1e-6 units gives no usable direction; the rotation is kept.
    if (glm::dot(dir, dir) < 1e-12f) return;
    const Vec3 f = glm::normalize(dir);
    Vec3 u = up;
    // An up vector almost parallel to the view direction cannot fix the roll, so looking straight
    // down with up (0,1,0) uses +Z instead.
    if (std::abs(glm::dot(f, glm::normalize(up))) > 0.9999f) u = Vec3(0, 0, 1);
    // quatLookAt looks down -Z; our forward is +Z.
    SetRotation(glm::quatLookAtLH(f, u));
}

Vec3 SceneObject::TransformPoint(const Vec3& p) const { return Vec3(LocalToWorld() * Vec4(p, 1.0f)); }
Vec3 SceneObject::InverseTransformPoint(const Vec3& p) const { return Vec3(WorldToLocal() * Vec4(p, 1.0f)); }
// Directions are only rotated: position and scale have no effect, and length is kept.
Vec3 SceneObject::TransformDirection(const Vec3& d) const { return Rotation() * d; }
Vec3 SceneObject::InverseTransformDirection(const Vec3& d) const { return glm::inverse(Rotation()) * d; }

// ---- hierarchy ----

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    BW_CHECK(!IsDestroyed() && !(parent && parent->IsDestroyed()), *this,
             "not moved under " + (parent ? Quoted(*parent) : std::string("the scene")) + ": " +
                 (IsDestroyed() ? "it" : "the new parent") + " was destroyed; move live objects only");
    // A cycle would make the parent walks in Root() and OwnerScene() endless.
    BW_CHECK(!parent || (parent != this && !parent->IsChildOf(*this)), *this,
             "cannot be parented to its own descendant " + Quoted(*parent) + "; choose a parent outside its subtree");
    // World pose and owning scene must be read before the links change, because all of them are
    // derived through the old parent.
    const Vec3 worldPos = Position();
    const Quat worldRot = Rotation();
    const Vec3 worldScale = LossyScale();
    Scene* oldScene = OwnerScene();
    if (parent_) std::erase(parent_->children_, this);
    else if (scene_) std::erase(scene_->roots_, this);
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
        scene_ = nullptr;
    } else {
        scene_ = oldScene ? oldScene : engine_->Scenes().ActiveScene();
        if (scene_) scene_->roots_.push_back(this);
    }
    // A detached object keeps its own inWorld_ value.
    if (parent) inWorld_ = parent->inWorld_;
    TellHierarchyChanged();
    MarkTransformDirty();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // Divides out the new parent's scale: world scale 6 under parent scale 3 gives local 2. A
        // zero parent axis takes the world value undivided.
        const Vec3 parentScale = parent ? parent->LossyScale() : Vec3(1.0f);
        SetLocalScale(Vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                           parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                           parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z));
    }
    // Comes last, so hooks run by an activity change see the final links and transform.
    RefreshActiveInHierarchy();
}

int SceneObject::SiblingIndex() const {
    // Without parent or scene the loop searches the object's own children, finds no match and
    // yields 0.
    const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == this) return static_cast<int>(i);
    return 0;
}

void SceneObject::SetSiblingIndex(int index) {
    std::vector<SceneObject*>* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!list) return;
    // Removal precedes clamping, so the index counts the other siblings: in A, B, C, moving A to 2
    // gives B, C, A, and any larger index also means last.
    std::erase(*list, this);
    index = std::clamp(index, 0, static_cast<int>(list->size()));
    list->insert(list->begin() + index, this);
}

void SceneObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void SceneObject::SetAsFirstSibling() { SetSiblingIndex(0); }

// Follows slash-separated names below this object; an empty path gives the object itself. The
// first live child with a matching name is taken without backtracking, so a later sibling of the
// same name is not tried when the rest of the path fails.
SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* node = this;
    while (!path.empty() && node) {
        const size_t slash = path.find('/');
        const std::string_view head = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (SceneObject* c : node->children_)
            if (!c->IsDestroyed() && c->name_ == head) {
                next = c;
                break;
            }
        node = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(node);
}

// Strict: an object is not its own child, which is why SetParent() tests that case separately.
bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* o = parent_; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

// ---- components ----

Component& SceneObject::AttachComponent(std::unique_ptr<Component> component) {
    // Read before the call, since the pointer is moved away in the same argument list.
    const uint8_t ticks = component->ticks_;
    return AttachComponent(std::move(component), ticks);
}

Component& SceneObject::AttachComponent(std::unique_ptr<Component> component, uint8_t ticks) {
    Component& c = *component;
    c.owner_ = this;
    c.ticks_ = ticks;
    // Ownership is taken even when the component is then refused, so the returned reference has an
    // owner.
    components_.push_back(std::move(component));
    if (IsDestroyed()) {
        // The stand-in of a refused CreateObject takes components silently: its refusal was told.
        BW_VERIFY(refused_ || !IsDestroyed(), "AddComponent",
                  c.TypeName() + " not added to " + Quoted(*this) +
                      ": the object was destroyed; add components before destroying it, or to a live object");
        engine_->RefuseComponent(c);
        return c;
    }
    if (activeInHierarchy_) {
        c.created_ = true;
        CallHook(&c, "Created", [&c] { c.Created(); });
        // Created() may have disabled the component, deactivated or destroyed things, or already
        // brought it live, so everything is tested again.
        if (c.enabled_ && activeInHierarchy_ && !c.IsDestroyed() && !c.live_) {
            c.live_ = true;
            engine_->OnComponentLive(c, true);
            CallHook(&c, "Enabled", [&c] { c.Enabled(); });
            if (!c.started_ && !c.IsDestroyed()) engine_->QueueStart(c);
        }
    }
    return c;
}

// Returns how many components handled the call. Refs are gathered first because a handler may
// change the list, and one that no longer resolves is skipped.
int SceneObject::CallByName(std::string_view method, const std::string& argument) {
    int handled = 0;
    std::vector<Ref<Component>> comps;
    for (auto& c : components_) comps.emplace_back(c.get());
    for (auto& ref : comps) {
        Component* c = ref.Get();
        if (c && c->CallIfRegistered(method, argument)) ++handled;
    }
    return handled;
}

} // namespace engine
