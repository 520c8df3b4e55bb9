// Registers the render module's component and asset types and its file loaders.
#include "engine/core/ComponentRegistry.h"
#include "engine/io/AssetCatalogue.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRenderSettings.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"
#include "render/MeshFile.h"

namespace engine {

// Takes no registry: components and assets alike go through static calls, so the result is shared
// state of the process and not tied to one engine object. A new component or asset type of this
// module needs its line here under the name it is to be known by.
void RegisterRenderComponents() {
    ComponentRegistry::Register<Camera>("Camera");
    ComponentRegistry::Register<CameraRenderSettings>("CameraRenderSettings");
    ComponentRegistry::Register<Light>("Light");
    ComponentRegistry::Register<RenderSettings>("RenderSettings");
    ComponentRegistry::Register<MeshFilter>("MeshFilter");
    ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
    ComponentRegistry::Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
    ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
    ComponentRegistry::Register<TrailRenderer>("TrailRenderer");
    AssetCatalogue::RegisterType<Material>("Material");
    AssetCatalogue::RegisterType<Sprite>("Sprite");
    // The lambda adapts Texture::LoadFile to the loader signature, which returns a Result of an
    // Asset pointer.
    AssetCatalogue::RegisterLoader("png", [](const std::string& path) -> Result<std::shared_ptr<Asset>> {
        auto t = Texture::LoadFile(path);
        // Value() is meaningful only after success, so failure returns first, carrying the message
        // over into a new Error.
        if (!t) return Error{t.ErrorMessage()};
        return std::shared_ptr<Asset>(t.Value());
    });
    // LoadMeshFile already has the loader signature and needs no wrapper.
    AssetCatalogue::RegisterLoader("mesh.json", LoadMeshFile);
}

} // namespace engine
