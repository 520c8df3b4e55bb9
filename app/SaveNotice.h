#pragma once
#include "engine/core/Engine.h"

namespace bladeway_app {

// Once the preference store reports that progress cannot be saved, a banner across the bottom
// of the screen says so (with the reason) for the rest of the run, over every window.
class SaveNotice {
public:
    explicit SaveNotice(engine::Engine& engine) : engine_(engine) {}
    // Call after each frame; shows the banner the first time a save has failed.
    void AfterFrame();

private:
    engine::Engine& engine_;
    bool shown_ = false;
};

} // namespace bladeway_app
