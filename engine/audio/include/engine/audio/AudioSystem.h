#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

class AudioSource;
class AudioClip;

// The audio module: one OpenAL device and context for the engine, and the play state of every
// source. Device kinds: the system's default output (a window run), the same through OpenAL
// Soft's null driver (headless runs set ALSOFT_DRIVERS=null), a loopback device that renders into
// memory (tests), or none: when no device opens the game runs silently after one info line. The
// null output alone opens on a thread of its own, so the first frames do not wait for it; a
// frame's update skips a device still opening, and everything else that needs it waits for it.
class AudioSystem final : public EngineSystem {
public:
    static constexpr std::string_view OwningModule = "audio";
    enum class Device { Default, Loopback, None };

    explicit AudioSystem(Device device = Device::Default, int loopbackRate = 44100);
    ~AudioSystem() override;

    bool HasDevice() const;

    // Muted, the device plays nothing (the listener's gain is 0) while every source keeps its
    // play state, so a muted run behaves as a loud one.
    void SetMuted(bool muted);
    bool Muted() const { return muted_; }

    // One entry per start of a source, kept while the record is on (tests observe what a game
    // played this way, with or without a device).
    struct Start {
        std::string clip;   // the clip's name
        std::string source; // the source's object path
        float pitch = 1;
        bool loop = false;
        uint64_t frame = 0;
    };
    void KeepRecord(bool keep) { keepRecord_ = keep; }
    const std::vector<Start>& Record() const { return record_; }
    // Called by a source as it starts.
    void NoteStart(AudioSource& s);
    // Loopback only: renders that many frames of stereo float samples (interleaved).
    std::vector<float> RenderSamples(int frames);
    // The device's reading of a source's position in seconds (loopback tests); -1 without one.
    float DeviceTime(AudioSource& source);

    // Called by sources.
    void StartSource(AudioSource& s, float offset);
    void StopSource(AudioSource& s);
    void PauseSource(AudioSource& s, bool pause);
    void ReleaseSource(AudioSource& s);
    // A source whose play state ended on the game's clock: its device voice plays to its end and is
    // then reused; the source takes a new voice when it plays again.
    void LetVoiceEnd(AudioSource& s);

    bool RunsIn(FramePhase phase) const override { return phase == FramePhase::Late; }
    int Order() const override { return 900; }
    void Run(FramePhase phase, float dt) override;
    void Shutdown() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool muted_ = false;
    bool keepRecord_ = false;
    std::vector<Start> record_;
};

} // namespace engine
