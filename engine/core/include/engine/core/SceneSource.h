#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Result.h"

namespace engine {

class Engine;
class SceneObject;

// Where the engine's object trees come from: scenes and templates by name, and deep copies of live
// trees. The engine's core only asks; the io module's system answers from the content folders (scene
// and template files) and copies components through their fields. Every tree comes back detached: in
// no scene and running no hooks until the engine attaches it.
class SceneSource : public EngineSystem {
public:
    static constexpr std::string_view OwningModule = "io";
    bool RunsIn(FramePhase) const override { return false; }
    void Run(FramePhase, float) override {}

    struct BuiltScene {
        std::string file;                // where it was read from, for reloads and messages
        std::vector<SceneObject*> roots; // detached
    };
    // The named scene's roots; the error names the file (or that no file has the name) and why.
    virtual Result<BuiltScene> BuildScene(Engine& engine, const std::string& name) = 0;
    // A copy of the named template; the error names the template and why.
    virtual Result<SceneObject*> BuildTemplate(Engine& engine, const std::string& name) = 0;
    // A deep copy of a live tree, references inside the tree pointing at the copies; null (with an
    // error logged) when a component cannot be copied.
    virtual SceneObject* CopyTree(Engine& engine, const SceneObject& original) = 0;
};

} // namespace engine
