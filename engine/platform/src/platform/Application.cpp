/*
 * Forwards application calls to the current engine, which must exist, and answers the device
 * queries from the operating system, with a fixed text where a query fails.
 */
#include "engine/platform/Application.h"

#include <sys/utsname.h>
#include <unistd.h>

#include "engine/core/Engine.h"

namespace engine {

void Application::SetTargetFrameRate(int fps) { Engine::Current().SetTargetFrameRate(fps); }
int Application::TargetFrameRate() { return Engine::Current().TargetFrameRate(); }
void Application::Quit() { Engine::Current().RequestQuit(); }
bool Application::IsQuitting() { return Engine::Current().QuitRequested(); }
bool Application::IsHeadless() { return Engine::Current().Settings().headless; }
std::string Application::DataPath() { return Engine::Current().Settings().dataDirectory; }

std::string SystemInfo::DeviceType() { return "Desktop"; }

std::string SystemInfo::DeviceModel() {
    // The machine field holds the hardware architecture, such as x86_64.
    utsname u{};
    if (uname(&u) != 0) return "unknown";
    return std::string(u.machine);
}

std::string SystemInfo::DeviceName() {
    // Zero-filled and passed one byte short, so a name cut off at 255 characters still ends in a
    // null.
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0) return "unknown";
    return host;
}

std::string SystemInfo::OperatingSystem() {
    utsname u{};
    if (uname(&u) != 0) return "Linux";
    return std::string(u.sysname) + " " + u.release;
}

} // namespace engine
