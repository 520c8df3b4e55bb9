#pragma once
#include <memory>
#include <string_view>

#include "engine/core/EngineSystem.h"
#include "engine/io/Preferences.h"

namespace engine {

// The engine's preference store, a system of the io module: an in-memory store from assembly until
// the program gives it the player's own. PlayerPrefs reads and writes the store it holds.
class PreferenceStore final : public EngineSystem {
public:
    static constexpr std::string_view OwningModule = "io";

    // Opens the in-memory store.
    PreferenceStore();
    bool RunsIn(FramePhase) const override { return false; }
    void Run(FramePhase, float) override {}

    Preferences& Prefs() { return *prefs_; }
    // Takes the player's store in place of the one held (which is closed: its commits are waited for).
    void SetPreferences(std::unique_ptr<Preferences> prefs);

private:
    std::unique_ptr<Preferences> prefs_;
};

} // namespace engine
