#pragma once
// Building object trees from scene and template files, copying live trees, and dumping scenes.
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace engine {
class Engine;
class Scene;
class SceneObject;

namespace SceneFile {
// Builds the detached roots of a scene file, from its text when given (the catalogue's copy), else
// read from the file. Nothing enters the world and no hook runs; on failure everything built so far
// is discarded and the error names the file, the JSON path and the reason.
Result<std::vector<SceneObject*>> BuildScene(Engine& engine, const std::string& path,
                                             const std::string* text = nullptr);
// Builds a detached copy of a template by name.
Result<SceneObject*> BuildTemplate(Engine& engine, const std::string& name);
// A detached deep copy of a live tree, references inside it remapped to the copies.
SceneObject* CopyTree(Engine& engine, const SceneObject& original);
// A readable JSON dump of a scene, in the scene file format.
std::string Dump(const Scene& scene);
// Registers the loader of template files with the catalogue.
void RegisterTemplateLoader();
} // namespace SceneFile

} // namespace engine
