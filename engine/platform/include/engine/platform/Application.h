#pragma once
#include <string>

namespace engine {

// The application as the platform sees it: frame rate, quitting, device information.
class Application {
public:
    // Frames per second the main loop aims at (headless runs advance simulated time by 1/fps).
    static void SetTargetFrameRate(int fps);
    static int TargetFrameRate();
    // Ends the main loop after the current frame; ApplicationQuit() hooks run once.
    static void Quit();
    static bool IsQuitting();
    static bool IsHeadless();
    // The data directory of this run (preferences, analytics output).
    static std::string DataPath();
};

// Facts about the device. On desktop: type "Desktop", model and name from the host.
class SystemInfo {
public:
    static std::string DeviceType();
    static std::string DeviceModel();
    static std::string DeviceName();
    static std::string OperatingSystem();
};

} // namespace engine
