/*
 * Opens a modal window showing two links and a close button, and finds or closes it later. The
 * builder gathers the links, Build copies them into a dialog, and Show turns them into a window
 * spec. The dialog keeps no handle to the window: the other methods look it up by ObjectName in
 * the persistent scene.
 */
#include "engine/platform/TermsOfServiceDialog.h"

#include "engine/core/Engine.h"
#include "platform/PlatformWindow.h"

namespace engine {

TermsOfServiceDialog::Builder& TermsOfServiceDialog::Builder::SetTermsOfServiceLink(std::string link) {
    termsOfService_ = std::move(link);
    return *this;
}

TermsOfServiceDialog::Builder& TermsOfServiceDialog::Builder::SetPrivacyPolicyLink(std::string link) {
    privacyPolicy_ = std::move(link);
    return *this;
}

TermsOfServiceDialog TermsOfServiceDialog::Builder::Build() const {
    return TermsOfServiceDialog(termsOfService_, privacyPolicy_);
}

void TermsOfServiceDialog::Show(std::function<void()> onClosed) const {
    // While a window is up, a second call does nothing and its onClosed is dropped without
    // running.
    if (Showing()) return;
    PlatformWindowSpec spec;
    spec.objectName = ObjectName;
    spec.title = "BEFORE YOU PLAY";
    // Each link's callback captures its own copy of the string, so it doesn't depend on this
    // dialog staying alive.
    spec.lines = {
        {"This game shows ads. By continuing you", {}},
        {"agree to its Terms of Service and Privacy Policy:", {}},
        {termsOfService_, [link = termsOfService_] { OpenLinkInBrowser(link); }},
        {privacyPolicy_, [link = privacyPolicy_] { OpenLinkInBrowser(link); }},
    };
    spec.closeLabel = "CONTINUE";
    spec.onClose = std::move(onClosed);
    // The dialog takes every tap until it is answered; the game stays in view behind a light dim.
    spec.modal = true;
    spec.backdropOpacity = 0.55f;
    OpenPlatformWindow(std::move(spec));
}

Ref<SceneObject> TermsOfServiceDialog::Showing() {
    return Ref<SceneObject>(Engine::Current().Scenes().PersistentScene().FindObject(ObjectName));
}

SceneObject* TermsOfServiceDialog::ShowingCloseButton() {
    SceneObject* window = Showing().Get();
    return window ? PlatformWindowCloseButton(*window) : nullptr;
}

bool TermsOfServiceDialog::CloseShowing() {
    SceneObject* window = Showing().Get();
    // False when no window is found.
    return window && ClosePlatformWindow(*window);
}

} // namespace engine
