/*
 * Resolves a slash-separated path: the first segment picks a live root, and SceneObject::Find
 * walks the rest below it.
 */
#include "engine/core/Scene.h"

namespace engine {

SceneObject* Scene::FindObject(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (SceneObject* root : roots_) {
        if (root->IsDestroyed() || root->Name() != head) continue;
        if (slash == std::string_view::npos) return root;
        // A miss moves on to the next root, since several roots may share a name.
        if (SceneObject* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

} // namespace engine
