#pragma once
#include <string_view>
#include <vector>

#include "Tarn/InputSystem/PointerEventRecord.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

class Window_Menu;
class Window_Result;

namespace Feedback {

// The interface's sounds: the tap that starts a level (a pointer-down while `startWindow` waits
// for it, heard on the input surface's route before the window hears it), the jingle when
// `resultWindow` shows a won level, a click on each of `buttons` (before what the button does) and
// on the consent dialog's CONTINUE (AdsEvents::ConsentDialogClosed). Any of them may be left out:
// the showcase has only the consent dialog.
class UiSounds final : public engine::Component {
public:
    static constexpr std::string_view RegisteredName = "UiSounds";
    engine::Ref<::Window_Menu> startWindow;
    engine::Ref<::Window_Result> resultWindow;
    std::vector<engine::Ref<engine::Button>> buttons;

    void TapHandler(const Tarn::InputSystem::PointerEventRecord& record);
    void ResultShowHandler(bool shown);
    void ClickHandler();

    void Created() override;
    void Started() override;
    void Destroyed() override;
    void Fields(engine::FieldVisitor& f) override;
};

} // namespace Feedback
