#pragma once
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

// A loaded scene: a named set of root objects. Each load gets a unique instance id, so two loads
// of the same scene name are told apart.
class Scene {
public:
    const std::string& Name() const { return name_; }
    int InstanceId() const { return instanceId_; }
    bool IsLoaded() const { return loaded_; }
    // The file it was loaded from ("" for scenes made in code).
    const std::string& SourceFile() const { return sourceFile_; }
    const std::vector<SceneObject*>& RootObjects() const { return roots_; }

    // First component of the type on the scene's objects (active ones unless asked otherwise).
    template <class T> T* FindComponent(bool includeInactive = false) const {
        for (auto* root : roots_)
            if (auto* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> FindComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto* root : roots_) {
            auto found = root->GetComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), found.begin(), found.end());
        }
        return out;
    }
    // A root object by name, or a descendant by path ("Root/Child").
    SceneObject* FindObject(std::string_view path) const;

private:
    friend class SceneManager;
    friend class SceneObject;
    friend class Engine;
    std::string name_;
    std::string sourceFile_;
    int instanceId_ = 0;
    bool loaded_ = false;
    bool unloading_ = false;
    std::vector<SceneObject*> roots_;
};

} // namespace engine
