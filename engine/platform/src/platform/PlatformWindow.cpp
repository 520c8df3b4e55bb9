#include "platform/PlatformWindow.h"

#include <cctype>

#include <spawn.h>
#include <sys/wait.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"

extern char** environ;

namespace engine {
namespace {
PlatformWindowPresenter* Presenter() {
    auto* windows = Engine::Current().FindSystem<PlatformWindows>();
    return windows ? &windows->Presenter() : nullptr;
}
} // namespace

Ref<SceneObject> OpenPlatformWindow(PlatformWindowSpec spec) {
    PlatformWindowPresenter* presenter = Presenter();
    if (!presenter) {
        Log::Error("platform window '" + spec.objectName +
                   "' not shown: the engine has no window presenter (assemble it with the ui module)");
        return {};
    }
    return presenter->Open(std::move(spec));
}

SceneObject* PlatformWindowCloseButton(SceneObject& window) {
    PlatformWindowPresenter* presenter = Presenter();
    return presenter ? presenter->CloseButton(window) : nullptr;
}

bool ClosePlatformWindow(SceneObject& window) {
    PlatformWindowPresenter* presenter = Presenter();
    return presenter && presenter->PressClose(window);
}

bool IsWebLink(const std::string& url) {
    const size_t colon = url.find(':');
    if (colon == std::string::npos || url.compare(colon, 3, "://") != 0 || url.size() <= colon + 3) return false;
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https") return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false; // no spaces or control characters
    return true;
}

void OpenLinkInBrowser(const std::string& url) {
    if (Application::IsHeadless() || url.empty()) return;
    if (!IsWebLink(url)) {
        Log::Error("link '" + url + "' not opened: only http and https links open in a browser");
        return;
    }
#ifdef __EMSCRIPTEN__
    // A new tab, with no way back to this page from it.
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener,noreferrer"); }, url.c_str());
    return;
#endif
    // xdg-open hands the link to the desktop's browser; without one nothing happens. No shell is
    // involved, so the link is passed as one argument whatever it contains.
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) == 0) {
        int status = 0;
        waitpid(pid, &status, WNOHANG);
    }
}

} // namespace engine
