#pragma once
#include <functional>
#include <string>

#include "engine/core/Ref.h"

namespace engine {

class SceneObject;

// The consent dialog of the advertising platform: a window over the middle of the game that shows
// the terms-of-service and privacy-policy links as text (a tap on one opens it in the system
// browser of a windowed desktop run, never in a headless one) and a close button. Closing runs
// the callback given to Show, once. The dialog is modal: while it shows, taps beside it reach
// nothing of the game (PlatformWindows).
//
//   TermsOfServiceDialog::Builder().SetTermsOfServiceLink(tos).SetPrivacyPolicyLink(privacy).Build()
//       .Show([this] { TermsOfServiceDialogClosed(); });
class TermsOfServiceDialog {
public:
    class Builder {
    public:
        Builder& SetTermsOfServiceLink(std::string link);
        Builder& SetPrivacyPolicyLink(std::string link);
        TermsOfServiceDialog Build() const;

    private:
        std::string termsOfService_;
        std::string privacyPolicy_;
    };

    // Opens the window; a dialog of the current engine that is already showing is left as it is
    // and the new callback is not kept.
    void Show(std::function<void()> onClosed) const;

    // The window of the dialog showing in the current engine, or empty.
    static Ref<SceneObject> Showing();
    // Presses the close button of the showing dialog, as a player's tap does; false when none shows.
    static bool CloseShowing();
    // The object of the showing dialog's close button (where a player's finger closes it), or null.
    static SceneObject* ShowingCloseButton();

    static constexpr const char* ObjectName = "TermsOfServiceDialog";

private:
    TermsOfServiceDialog(std::string termsOfService, std::string privacyPolicy)
        : termsOfService_(std::move(termsOfService)), privacyPolicy_(std::move(privacyPolicy)) {}
    std::string termsOfService_;
    std::string privacyPolicy_;
};

} // namespace engine
