#pragma once
#include "Tarn/WindowsManager/WindowBase.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include <string_view>

namespace Feedback {

// Keeps the canvas `target` (a canvas inside a window's) off while `window` shows and on while it
// is hidden: the in-run window's money counter gives way to the start window's total in the same
// place, so the start screen shows one counter. Only the drawing is switched; the objects stay
// active, so what runs on them (the counter's label) keeps running. It follows the window's onShow
// from its creation (so also the window's own start-up show or hide).
class HiddenWhileWindowShows final : public engine::Component {
public:
    static constexpr std::string_view RegisteredName = "HiddenWhileWindowShows";
    engine::Ref<Tarn::WindowsManager::WindowBase> window;
    engine::Ref<engine::Canvas> target;

    void WindowShowHandler(bool show);

    void Created() override;
    void Destroyed() override;
    void Fields(engine::FieldVisitor& f) override;
    void Validate(engine::ValidationContext& context) override;
};

} // namespace Feedback
