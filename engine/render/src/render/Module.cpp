/*
 * Hooks the render module into an engine: Register makes its component types known to the registry
 * and its assets to the catalogue, and AddSystems adds the Renderer system that draws them.
 * Materials and sprites are registered as asset types by name, while textures come in through a
 * loader for the png extension.
 */
#include "engine/render/Module.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/io/AssetCatalogue.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRenderSettings.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"

namespace engine::render {

void Register(ComponentRegistry& registry) {
    registry.Register<Camera, CameraRenderSettings, Light, RenderSettings, MeshFilter, MeshRenderer,
                      SkinnedMeshRenderer, SpriteRenderer, ParticleSystem, TrailRenderer>();
    AssetCatalogue::RegisterType<Material>("Material");
    AssetCatalogue::RegisterType<Sprite>("Sprite");
    AssetCatalogue::RegisterLoader("png", [](const std::string& path) -> Result<std::shared_ptr<Asset>> {
        auto t = Texture::LoadFile(path);
        // The two Result types differ, so a failure is rebuilt as an Error with the same message.
        if (!t) return Error{t.ErrorMessage()};
        return std::shared_ptr<Asset>(t.Value());
    });
}

void AddSystems(Engine& engine) { engine.AddSystem<Renderer>(); }

} // namespace engine::render
