#pragma once
#include <string_view>
#include <vector>

#include "Common/SceneSingleton.h"
#include "Tarn/WindowsManager/WindowBase.h"
#include "engine/io/FieldVisitor.h"

namespace Tarn::WindowsManager {

// Holds every window of the main scene and shows and hides them by id, in array order.
// Empty slots are reported at load (file, object and field) and skipped at run time.
class WindowManager final : public SceneSingleton<WindowManager> {
public:
    static constexpr std::string_view RegisteredName = "WindowManager";
    std::vector<engine::Ref<WindowBase>> _windows;

    // Shows the windows with the id; unless additive, hides every other window recorded shown.
    void Show(Windows window, bool additive);
    void Hide(Windows window);
    // Re-applies every window's recorded state.
    void SetUp();
    void SetUp(Windows window, bool value);

    void Fields(engine::FieldVisitor& f) override { f("_windows", _windows); }
    void Validate(engine::ValidationContext& context) override;
};

} // namespace Tarn::WindowsManager
