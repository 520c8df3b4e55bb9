#include "platform/PlatformWindow.h"

#include <spawn.h>
#include <sys/wait.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/Check.h"
#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/WebLink.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace engine {
namespace {
PlatformWindowPresenter* Presenter() {
    auto* windows = Engine::Current().FindSystem<PlatformWindows>();
    return windows ? &windows->Presenter() : nullptr;
}
} // namespace

void PlatformWindows::Opened(Ref<SceneObject> window, bool modal) {
    std::erase_if(open_, [](const Open& o) { return !o.window; });
    if (window) open_.push_back({window, modal});
}

SceneObject* PlatformWindows::ModalWindow() {
    for (auto it = open_.rbegin(); it != open_.rend(); ++it)
        if (SceneObject* window = it->window.Get(); window && it->modal && window->ActiveInHierarchy()) return window;
    return nullptr;
}

SceneObject* PlatformWindows::CurrentModalWindow() {
    Engine* engine = Engine::TryCurrent();
    auto* windows = engine ? engine->FindSystem<PlatformWindows>() : nullptr;
    return windows ? windows->ModalWindow() : nullptr;
}

Ref<SceneObject> OpenPlatformWindow(PlatformWindowSpec spec) {
    PlatformWindowPresenter* presenter = Presenter();
    BW_CHECK_OR(presenter != nullptr, {}, "OpenPlatformWindow",
                "platform window '" + spec.objectName +
                    "' not shown: the engine has no window presenter; assemble it with the ui module");
    const bool modal = spec.modal;
    Ref<SceneObject> window = presenter->Open(std::move(spec));
    Engine::Current().FindSystem<PlatformWindows>()->Opened(window, modal);
    return window;
}

SceneObject* PlatformWindowCloseButton(SceneObject& window) {
    PlatformWindowPresenter* presenter = Presenter();
    return presenter ? presenter->CloseButton(window) : nullptr;
}

bool ClosePlatformWindow(SceneObject& window) {
    PlatformWindowPresenter* presenter = Presenter();
    return presenter && presenter->PressClose(window);
}

void OpenLinkInBrowser(const std::string& url) {
    if (Application::IsHeadless() || url.empty()) return;
    // Only a web page goes to the opener: a local file, a program or an option would be opened or
    // run by it. The link itself is not logged (it comes from settings).
    BW_CHECK(IsWebLink(url), "OpenLinkInBrowser",
             "a link that is not an http:// or https:// link with a host is not opened; give a web link");
#ifdef __EMSCRIPTEN__
    // In the web page: a new tab, with no way back to this page from it.
    // (Under node, the web build's tests, there is no browser to open it in.)
    EM_ASM(
        {
            if (typeof window != "undefined") window.open(UTF8ToString($0), "_blank", "noopener,noreferrer");
        },
        url.c_str());
    return;
#endif
    // xdg-open hands the link to the desktop's browser; without one nothing happens. No shell is
    // involved, so the link is passed as one argument whatever it contains; a web link starts with
    // its scheme, so it cannot read as an option (xdg-open takes no "--" before it).
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) == 0) {
        int status = 0;
        waitpid(pid, &status, WNOHANG);
    }
}

} // namespace engine
