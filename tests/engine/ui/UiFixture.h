#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestEngine.h"
#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/platform/PlatformBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/PhysicsRaycaster.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace uitest {

using namespace engine;

// Writes every receiver call as "<object> <kind> <pointerId>".
class Recorder final : public Component,
                       public IPointerEnterHandler,
                       public IPointerExitHandler,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerClickHandler,
                       public IInitializePotentialDragHandler,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler,
                       public IDropHandler,
                       public IScrollHandler {
public:
    std::vector<std::string>* log = nullptr;
    bool hover = false; // enter/exit are recorded only when asked, to keep the tables short

    void OnPointerEnter(PointerEventData& e) override {
        if (hover) Add("enter", e);
    }
    void OnPointerExit(PointerEventData& e) override {
        if (hover) Add("exit", e);
    }
    void OnPointerDown(PointerEventData& e) override { Add("down", e); }
    void OnPointerUp(PointerEventData& e) override { Add("up", e); }
    void OnPointerClick(PointerEventData& e) override { Add("click", e); }
    void OnInitializePotentialDrag(PointerEventData& e) override { Add("initializePotentialDrag", e); }
    void OnBeginDrag(PointerEventData& e) override { Add("beginDrag", e); }
    void OnDrag(PointerEventData& e) override { Add("drag", e); }
    void OnEndDrag(PointerEventData& e) override { Add("endDrag", e); }
    void OnDrop(PointerEventData& e) override { Add("drop", e); }
    void OnScroll(PointerEventData& e) override { Add("scroll", e); }

private:
    void Add(const char* kind, const PointerEventData& e) {
        log->push_back(Owner().Name() + " " + kind + " " + std::to_string(e.pointerId));
    }
};

// A portrait screen (the settings' 1080x1920) with an event system, a camera whose ray caster hits
// a full-screen surface (a flat box collider at surfaceDistance along the camera's axis, far plane
// 1000), and a canvas. The world is the platform and ui modules, or the modules a test names.
class UiFixture : public ::testing::Test {
protected:
    explicit UiFixture(const std::vector<EngineModule>& modules = {platform::Module(), ui::Module()})
        : engine({}, modules) {
        camera.AddComponent<PhysicsRaycaster>();
        canvasObject.AddComponent<GraphicRaycaster>();
        ui.SetPointerRayProvider([this](const SceneObject&, Vec2, Vec2) {
            return std::optional<PointerRay>(PointerRay{{0, 0, 0}, {0, 0, 1}, farPlane});
        });
        // The stand-in physics reports every collider on the ray, however far: the ray caster
        // must keep to the camera's reach itself.
        ui.SetColliderCaster([this](const PointerRay&, uint32_t) {
            std::vector<PointerRayHit> hits;
            if (surface.ActiveInHierarchy()) hits.push_back({&surface, surfaceDistance, {0, 0, surfaceDistance}});
            return hits;
        });
    }

    TestEngine engine;
    Input& input = engine.System<Input>();
    UiSystem& ui = engine.System<UiSystem>();
    std::vector<std::string> log;
    float farPlane = 1000;
    float surfaceDistance = 999;

    SceneObject& eventSystemObject = engine.CreateObject("EventSystem");
    EventSystem& eventSystem = eventSystemObject.AddComponent<EventSystem>();
    SceneObject& camera = engine.CreateObject("Camera");
    SceneObject& surface = engine.CreateObject("Surface");
    Recorder& surfaceRecorder = Record(surface);
    SceneObject& canvasObject = engine.CreateObject("Canvas");
    Canvas& canvas = canvasObject.AddComponent<Canvas>();

    Recorder& Record(SceneObject& o) {
        auto& r = o.AddComponent<Recorder>();
        r.log = &log;
        return r;
    }

    // An element on the canvas (or under parent) with an Image covering rect (canvas units).
    SceneObject& Panel(const std::string& name, Rect rect, SceneObject* parent = nullptr) {
        SceneObject& o = engine.CreateObject(name, parent ? parent : &canvasObject);
        auto& rt = o.AddComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = {0, 0};
        rt.pivot = {0, 0};
        rt.anchoredPosition = rect.Min();
        rt.sizeDelta = rect.Size();
        if (parent && parent->GetComponent<RectTransform>()) {
            // Positions are given in canvas units; convert to the parent's lower-left corner.
            rt.anchoredPosition -= parent->GetComponent<RectTransform>()->CanvasRect().Min();
        }
        o.AddComponent<Image>();
        return o;
    }

    void Send(RawPointerEvent::Type type, int id, Vec2 pos, Vec2 scroll = {0, 0}) {
        RawPointerEvent e;
        e.type = type;
        e.pointerId = id;
        e.position = pos;
        e.scroll = scroll;
        input.PointerEvent(e);
    }
    void Down(int id, Vec2 p) { Send(RawPointerEvent::Type::Down, id, p); }
    void MoveTo(int id, Vec2 p) { Send(RawPointerEvent::Type::Move, id, p); }
    void Up(int id, Vec2 p) { Send(RawPointerEvent::Type::Up, id, p); }
    void Frame() { engine.Frame(1.0f / 60.0f); }
    // The window turns to size: Input has it at once, the Screen from the next frame's events on.
    void ResizeScreen(Vec2 size) {
        engine.System<Platform>().SetBackend(CreateHeadlessBackend(static_cast<int>(size.x), static_cast<int>(size.y)));
        input.SetScreenSize(size);
    }
    std::vector<std::string> TakeLog() {
        auto out = log;
        log.clear();
        return out;
    }
};

} // namespace uitest
