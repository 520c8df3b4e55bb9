/*
 * Switches the game's sound from a button. A press flips the audio system's mute, updates the
 * label and plate, and then saves the choice to the settings file. The audio system holds the
 * state; the button keeps no copy and reads it afresh at the start and on each press.
 */
#include "Feedback/MuteButton.h"

#include "Common/SettingsFile.h"
#include "Feedback/GameSounds.h"
#include "Game/SoundManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/FieldVisitor.h"
#include "engine/io/ValidationContext.h"

namespace Feedback {

namespace {
// May be null when the engine runs without an audio system, so callers check it.
engine::AudioSystem* Audio() { return engine::Engine::Current().FindSystem<engine::AudioSystem>(); }
} // namespace

void MuteButton::Fields(engine::FieldVisitor& f) {
    f("button", button);
    f("label", label);
    f("plate", plate);
}

void MuteButton::Validate(engine::ValidationContext& context) {
    if (!button) context.Error("button", "no button set; the sound cannot be switched");
}

void MuteButton::Started() {
    if (auto* b = button.Get()) b->onClick.Add(this, &MuteButton::Toggle);
    const engine::AudioSystem* audio = Audio();
    // Without an audio system the label reads SOUND ON.
    Show(audio && audio->Muted());
}

void MuteButton::Destroyed() {
    if (auto* b = button.Get()) b->onClick.Remove(this, &MuteButton::Toggle);
}

void MuteButton::Toggle() {
    engine::AudioSystem* audio = Audio();
    if (!audio) return;
    const bool muted = !audio->Muted();
    audio->SetMuted(muted);
    // Comes after SetMuted, so the click is heard when the sound returns; switching it off plays
    // nothing.
    if (!muted) SoundManager::Play(GameSounds::ButtonClick);
    Show(muted);
    // An engine without a data directory (a tool, a test) has nowhere to keep the choice.
    const std::string& dataDirectory = engine::Engine::Current().Settings().dataDirectory;
    if (dataDirectory.empty()) return;
    // The file stores whether sound is on, the reverse of muted. A failed save does not undo the
    // switch.
    const engine::Status saved = SettingsFile::SaveSound(dataDirectory, !muted);
    // The file's own message names it; told once however often the switch is pressed.
    if (!saved && reports_.First("save")) engine::Log::Warning(saved.ErrorMessage());
}

void MuteButton::Show(bool muted) {
    if (auto* text = label.Get()) text->SetText(muted ? "SOUND OFF" : "SOUND ON");
    if (auto* image = plate.Get()) {
        // Changes the alpha only, so the plate keeps its own tint.
        engine::Color c = image->GetColor();
        c.a = muted ? 0.45f : 0.9f;
        image->SetColor(c);
    }
}

} // namespace Feedback
