#pragma once
#include "Tarn/WindowsManager/Windows.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace Tarn::WindowsManager {

// A screen of the game: one canvas that is shown or hidden. Before its first frame the window
// applies its designer-set state; afterwards `state` follows WindowManager's calls only.
class WindowBase : public engine::Component {
public:
    engine::Event<bool> onShow;
    engine::Ref<engine::Canvas> windowCanvas;
    WindowStates state = WindowStates::enabled;
    Windows window = Windows::Menu;

    virtual void Show();
    virtual void Hide();
    virtual void SetUp(bool result);
    // Whether the canvas is on (the window is drawn).
    bool IsShown() const;

    void Started() override;
    void Fields(engine::FieldVisitor& f) override;
    void Validate(engine::ValidationContext& context) override;

protected:
    // The start-up operation: applies `state` through the virtual Show or Hide.
    virtual void StartUp();
};

} // namespace Tarn::WindowsManager
