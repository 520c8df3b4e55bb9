#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/UiDrawList.h"

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/ui/PhysicsRaycaster.h"

namespace engine {

class Canvas;
class EventSystem;
class Raycaster;
class CanvasPresenter;

// The user-interface module: in the input phase it hands the raw pointer events that Input
// gathered to the current EventSystem and delivers typed text and editing keys to the focused
// input field. It also holds the seams through which camera rays and collider hits are made for
// PhysicsRaycaster. The program (and each test) adds it to the engine.
class UiSystem final : public EngineSystem {
public:
    static constexpr std::string_view OwningModule = "ui";
    // Installs the camera and physics seams (tests may replace them).
    UiSystem();
    ~UiSystem() override;

    // Input phase: pointer dispatch, after the platform pumped its events. Late phase (after
    // tweens, animation and the camera rig): the canvases go to the renderer's screen overlay.
    bool RunsIn(FramePhase phase) const override { return phase == FramePhase::Input || phase == FramePhase::Late; }
    int Order() const override { return 1000; }
    void Run(FramePhase phase, float dt) override;

    // The enabled ray casters of all loaded scenes, in scene and hierarchy order.
    static std::vector<Raycaster*> Raycasters();
    // The first enabled EventSystem of the loaded scenes.
    static EventSystem* CurrentEventSystem();

    void SetPointerRayProvider(PhysicsRaycaster::RayProvider p) { rayProvider_ = std::move(p); }
    // Without a nearest caster, the nearest hit is taken from all the caster's hits.
    void SetColliderCaster(PhysicsRaycaster::ColliderCaster c, PhysicsRaycaster::NearestColliderCaster nearest = {}) {
        colliderCaster_ = std::move(c);
        nearestCaster_ = std::move(nearest);
    }
    const PhysicsRaycaster::RayProvider& PointerRayProvider() const { return rayProvider_; }
    const PhysicsRaycaster::ColliderCaster& ColliderCaster() const { return colliderCaster_; }
    const PhysicsRaycaster::NearestColliderCaster& NearestColliderCaster() const { return nearestCaster_; }

    // The glyphs of every label, and this frame's quads of every shown canvas (for the renderer).
    GlyphAtlas& Atlas() { return atlas_; }
    std::vector<UiQuad> DrawList() { return UiDrawList::Build(Canvases(), atlas_); }
    // False: the canvases are not handed to the renderer each frame (a run where nothing draws).
    void SetPresenting(bool presenting) { presenting_ = presenting; }

    // Every canvas of the loaded scenes, active or not, in scene and hierarchy order: looked up
    // again only after a canvas was made or destroyed (Canvas tells CanvasesChanged), so a frame
    // visits the canvases and not the whole scene.
    const std::vector<Ref<Canvas>>& Canvases();
    void CanvasesChanged() {
        canvasesStale_ = true;
        ++receiversGeneration_;
    }
    // The same for the event systems and ray casters (active or not): a frame with input visits
    // them and not the whole scene. Each tells ReceiversChanged when it is made or destroyed.
    void ReceiversChanged() {
        receiversStale_ = true;
        ++receiversGeneration_;
    }
    // Tells the current engine's UI system, if there is one.
    static void TellReceiversChanged();
    // Counts the makings and destroyings of canvases, event systems and ray casters (0 without a
    // UI system): a pointer that did not move is cast for again when it changed.
    static uint64_t ReceiversGeneration();

private:
    void Dispatch();
    GlyphAtlas atlas_;
    std::unique_ptr<CanvasPresenter> presenter_;
    PhysicsRaycaster::RayProvider rayProvider_;
    PhysicsRaycaster::ColliderCaster colliderCaster_;
    PhysicsRaycaster::NearestColliderCaster nearestCaster_;
    void FindReceivers();
    std::vector<Ref<Canvas>> canvases_;
    bool canvasesStale_ = true;
    std::vector<Ref<EventSystem>> eventSystems_;
    std::vector<Ref<Raycaster>> raycasters_;
    bool receiversStale_ = true;
    uint64_t receiversGeneration_ = 0;
    bool presenting_ = true;
};

} // namespace engine
