#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/AssetCatalogue.h"
#include "engine/io/FieldVisitor.h"

namespace engine {
namespace {
AudioSystem* System() {
    Engine* e = Engine::TryCurrent();
    return e ? e->FindSystem<AudioSystem>() : nullptr;
}
} // namespace

AudioClip* AudioSource::Clip() const { return clip.Get(); }

void AudioSource::SetClip(std::shared_ptr<AudioClip> c) {
    // Stopping first resets the clock and halts the old sound; the new clip stays silent until
    // Play is called.
    Stop();
    clip = AssetRef<AudioClip>(std::move(c));
}

float AudioSource::ClipLength() const {
    AudioClip* c = Clip();
    return c ? c->Length() : 0.0f;
}

void AudioSource::Play() {
    AudioClip* c = Clip();
    if (!c) {
        // A source without a clip is silent by design; a clip named but missing is content error.
        // Reported once per clip name, however many sources (copies of one template) name it.
        if (!clip.Name().empty())
            Engine::Current().System<AssetCatalogue>().Reports().Warning(
                *this, "clip '" + clip.Name() + "' not found; it plays nothing", clip.Name());
        return;
    }
    playing_ = true;
    paused_ = false;
    time_ = 0;
    if (auto* s = System()) {
        s->NoteStart(*this);
        s->StartSource(*this, 0);
    }
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0;
    if (auto* s = System(); s && deviceSource_) s->StopSource(*this);
}

void AudioSource::Pause() {
    if (!playing_ || paused_) return;
    paused_ = true;
    if (auto* s = System(); s && deviceSource_) s->PauseSource(*this, true);
}

void AudioSource::UnPause() {
    if (!playing_ || !paused_) return;
    paused_ = false;
    if (auto* s = System(); s && deviceSource_) s->PauseSource(*this, false);
}

void AudioSource::SetTime(float seconds) {
    const float len = ClipLength();
    // Without a clip the length is 0, so the time becomes 0.
    time_ = std::clamp(seconds, 0.0f, len);
    if (auto* s = System(); s && playing_ && !paused_) s->StartSource(*this, time_);
}

void AudioSource::Advance(float dt) {
    if (!playing_ || paused_) return;
    const float len = ClipLength();
    time_ += dt * std::max(0.0f, pitch);
    if (len <= 0) {
        Stop();
    } else if (time_ >= len) {
        if (loop) {
            time_ = std::fmod(time_, len);
        } else {
            // The play state ends on the game's clock, which runs a little ahead of the device's
            // (a frame's time is counted in the frame the sound starts): the device's voice is
            // left to end by itself, so the sound is heard whole.
            playing_ = false;
            paused_ = false;
            time_ = 0;
            if (auto* s = System(); s && deviceSource_) s->LetVoiceEnd(*this);
        }
    }
}

// The passed delta is ignored in favour of the unscaled one, so slowing or stopping game time does
// not slow the sound's clock.
void AudioSource::Tick(float) { Advance(engine::Time::UnscaledDeltaTime()); }

// This runs on each enable, so with playOnAwake a source switched off and on restarts from the
// beginning.
void AudioSource::Enabled() {
    if (playOnAwake) Play();
}

void AudioSource::Disabled() { Stop(); }

// Stop keeps the device source for reuse; it is given back here.
void AudioSource::Destroyed() {
    if (auto* s = System(); s && deviceSource_) s->ReleaseSource(*this);
}

void AudioSource::Fields(FieldVisitor& f) {
    f("clip", clip);
    f("volume", volume);
    f("pitch", pitch);
    f("loop", loop);
    f("playOnAwake", playOnAwake);
    f("mute", mute);
    f("spatialBlend", spatialBlend);
}

} // namespace engine
