#pragma once
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/io/Asset.h"

namespace engine {

// Plays one clip. The play state (isPlaying, time) is kept by the engine from the frame deltas
// and the pitch, so it is the same in every run, with or without a sound device; the device (when
// one opened) plays alongside. spatialBlend below 0.5 plays flat (2D), from 0.5 up at the
// object's position relative to the listener (3D). A missing clip logs one warning naming it; the
// source then plays nothing.
class AudioSource final : public Component {
public:
    static constexpr std::string_view RegisteredName = "AudioSource";
    AssetRef<AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    float spatialBlend = 0;

    // Starts from the beginning (or restarts).
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool IsPlaying() const { return playing_ && !paused_; }
    // Seconds into the clip.
    float Time() const { return time_; }
    void SetTime(float seconds);
    AudioClip* Clip() const;
    void SetClip(std::shared_ptr<AudioClip> c);
    float ClipLength() const;

    // Advances the play state by dt seconds of real time (Tick does, with the frame's delta).
    void Advance(float dt);
    // The device's source id (0: none); used by the audio system.
    uint32_t& DeviceSource() { return deviceSource_; }

    void Tick(float dt) override;
    void Enabled() override;
    void Disabled() override;
    void Destroyed() override;
    void Fields(FieldVisitor& f) override;

private:
    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0;
    uint32_t deviceSource_ = 0;
};

// Where sound is heard from: one per scene, on the camera.
class AudioListener final : public Component {
public:
    static constexpr std::string_view RegisteredName = "AudioListener";
};

} // namespace engine
