#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/geometry/Bounds.h"
#include "engine/io/Asset.h"
#include "engine/io/FieldVisitor.h"
#include "engine/render/DrawCollector.h"
#include "engine/render/Material.h"
#include "engine/render/RenderStats.h"

namespace engine {

// The per-frame work a kind of renderer takes part in besides drawing. A kind names its work when
// it is constructed; the Renderer system keeps one list per kind of work, so a frame visits only
// the renderers that do it.
enum RendererWork : uint8_t {
    kDrawOnly = 0,
    kSimulates = 1 << 0, // Simulate() every frame, also headless
    kPrepares = 1 << 1,  // Prepare() every frame that draws, before any camera
};

// What every drawn component shares: its materials (one per submesh), registration with the
// Renderer while enabled, world bounds for culling, and the frame hooks through which the Renderer
// system drives it. The component's enabled flag hides it.
//
// A kind of renderer is one class deriving from this one: it overrides WorldBounds and
// CollectDraws, and Simulate and Prepare when its constructor names them; the Renderer system
// needs no change for it. Each frame, on enabled renderers of active objects only:
// 1. Simulate(dt, stats) on the kinds that simulate (in a run without graphics too);
// 2. with graphics, Prepare() on the kinds that prepare;
// 3. for each camera, CollectDraws on every renderer the camera sees (layer and world bounds).
class BaseRenderer : public Component {
public:
    std::vector<AssetRef<Material>> materials;

    // Bounds in world space of what this renderer draws (an empty box at the object when nothing).
    virtual Bounds WorldBounds() const = 0;
    Material* MaterialAt(size_t index) const;

    // Advances this renderer's own state by dt seconds; adds to this frame's figures.
    virtual void Simulate(float /*dt*/, RenderStats& /*stats*/) {}
    // Gets ready to be drawn this frame (for example skinning), once before any camera.
    virtual void Prepare() {}
    // Adds what this renderer draws for the collector's camera.
    virtual void CollectDraws(DrawCollector& draws) = 0;

    // The work named at construction (RendererWork bits).
    uint8_t Work() const { return work_; }

    // Join and leave the Renderer's lists (final: a kind that skipped them would never be drawn).
    void Enabled() final;
    void Disabled() final;

protected:
    explicit BaseRenderer(uint8_t work = kDrawOnly) : work_(work) {}

private:
    uint8_t work_;
};

} // namespace engine
