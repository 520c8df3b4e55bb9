#include "engine/audio/AudioSystem.h"

#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#define BW_AUDIO_LOOPBACK 1
#else
// Emscripten's OpenAL (over WebAudio) has no extension header and no loopback device.
using LPALCRENDERSAMPLESSOFT = void (*)(ALCdevice*, ALCvoid*, ALCsizei);
#endif

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <thread>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Probing the sound hardware makes the system's sound libraries print their own complaints to
// stderr when there is none (a desktop without sound, a container); the engine reports the
// outcome itself in one line, so stderr is closed to them for the duration of the open.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

// Voices left to sound out their clip after their source's play state ended, at most.
constexpr size_t kMaxEndingVoices = 16;

// OpenAL Soft's null output, alone: it probes no hardware and prints nothing.
bool OnlyNullOutput() {
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    return drivers && std::strcmp(drivers, "null") == 0;
}
} // namespace

struct AudioSystem::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    // The null output opens on a thread of its own (making a context costs milliseconds): the
    // first frames need no device. Everything that uses the device waits for it first.
    std::thread opener;
    std::atomic<bool> openerDone{false};
    bool openReported = true; // the outcome of an open in the background was logged
    bool muted = false;       // the listener's setting, for a device that opens later
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    std::map<const AudioClip*, std::pair<std::shared_ptr<AudioClip>, ALuint>> buffers;
    // What was last given to a device source: a frame sends only what changed (each call takes
    // the device's lock).
    struct Sent {
        float gain = -1, pitch = -1;
        int loop = -1, relative = -1;
        Vec3 position{0, 0, 0};
        bool positioned = false;
    };
    struct Voice {
        Ref<AudioSource> source;
        Sent sent;
    };
    std::vector<Voice> sources; // sources with a device source
    // Voices whose source's play state has ended, sounding out the rest of their clip, and voices
    // that have ended, kept for the next source that starts.
    std::vector<ALuint> ending, spare;
    Ref<AudioListener> listener; // looked up again only when it is gone or off
    int listenerSearchWait = 0;  // frames until a missing listener is searched again

    ALuint BufferOf(AudioSource& s) {
        std::shared_ptr<AudioClip> clip = s.clip.Shared();
        if (!clip) return 0;
        auto it = buffers.find(clip.get());
        if (it != buffers.end()) return it->second.second;
        ALuint b = 0;
        alGenBuffers(1, &b);
        const ALenum format = clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        alBufferData(b, format, clip->Samples().data(), static_cast<ALsizei>(clip->Samples().size() * sizeof(int16_t)),
                     clip->Frequency());
        buffers[clip.get()] = {clip, b};
        return b;
    }

    Voice* VoiceOf(const AudioSource& s) {
        for (auto& v : sources)
            if (v.source.Get() == &s) return &v;
        return nullptr;
    }

    static void Sync(AudioSource& s, Sent& sent) {
        const ALuint id = s.DeviceSource();
        const float gain = s.mute ? 0.0f : std::max(0.0f, s.volume);
        const float pitch = std::clamp(s.pitch, 0.01f, 8.0f);
        const int loop = s.loop ? AL_TRUE : AL_FALSE;
        const int relative = s.spatialBlend < 0.5f ? AL_TRUE : AL_FALSE;
        // OpenAL is right-handed: see Run.
        Vec3 position{0, 0, 0};
        if (!relative) {
            const Vec3 p = s.Owner().Position();
            position = Vec3(p.x, p.y, -p.z);
        }
        if (gain != sent.gain) alSourcef(id, AL_GAIN, sent.gain = gain);
        if (pitch != sent.pitch) alSourcef(id, AL_PITCH, sent.pitch = pitch);
        if (loop != sent.loop) alSourcei(id, AL_LOOPING, sent.loop = loop);
        if (relative != sent.relative) alSourcei(id, AL_SOURCE_RELATIVE, sent.relative = relative);
        if (!sent.positioned || position != sent.position) {
            alSource3f(id, AL_POSITION, position.x, position.y, position.z);
            sent.position = position;
            sent.positioned = true;
        }
    }

    void OpenDefault() {
        device = alcOpenDevice(nullptr);
        if (device) context = alcCreateContext(device, nullptr);
        if (context) alcMakeContextCurrent(context);
    }

    // Waits for an open in the background; true once it has finished (false while it runs and
    // `wait` is false). Logs the outcome once, on the caller's thread.
    bool Opened(bool wait) {
        if (opener.joinable()) {
            if (!wait && !openerDone.load(std::memory_order_acquire)) return false;
            opener.join();
        }
        if (!openReported) {
            openReported = true;
            if (context) {
                alListenerf(AL_GAIN, muted ? 0.0f : 1.0f);
            } else {
                Close();
                Log::Info("audio: no sound device could be opened; running silent");
            }
        }
        return true;
    }

    void Close() {
        for (auto& v : sources)
            if (auto* s = v.source.Get(); s && s->DeviceSource()) {
                alDeleteSources(1, &s->DeviceSource());
                s->DeviceSource() = 0;
            }
        sources.clear();
        for (ALuint id : ending) alDeleteSources(1, &id);
        for (ALuint id : spare) alDeleteSources(1, &id);
        ending.clear();
        spare.clear();
        for (auto& [clip, entry] : buffers) alDeleteBuffers(1, &entry.second);
        buffers.clear();
        if (context) {
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
            context = nullptr;
        }
        if (device) {
            alcCloseDevice(device);
            device = nullptr;
        }
    }
};

AudioSystem::AudioSystem(Device device, int loopbackRate) : impl_(std::make_unique<Impl>()) {
    if (device == Device::None) return;
    if (device == Device::Loopback) {
#ifdef BW_AUDIO_LOOPBACK
        auto open =
            reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        impl_->renderSamples =
            reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (open && impl_->renderSamples) {
            impl_->device = open(nullptr);
            impl_->loopback = true;
        }
        if (impl_->device) {
            const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                                    ALC_STEREO_SOFT,
                                    ALC_FORMAT_TYPE_SOFT,
                                    ALC_FLOAT_SOFT,
                                    ALC_FREQUENCY,
                                    loopbackRate,
                                    0};
            impl_->context = alcCreateContext(impl_->device, attrs);
        }
#else
        (void)loopbackRate;
#endif
    } else if (OnlyNullOutput()) {
#ifdef __EMSCRIPTEN__
        // No null output in the browser's OpenAL, and no threads: a headless run there is silent
        // without a device, as the null output is (and says nothing of it, as that does).
        return;
#endif
        impl_->openReported = false;
        impl_->opener = std::thread([impl = impl_.get()] {
            impl->OpenDefault();
            impl->openerDone.store(true, std::memory_order_release);
        });
        return;
    } else {
        QuietStderr quiet;
        impl_->device = alcOpenDevice(nullptr);
        if (impl_->device) impl_->context = alcCreateContext(impl_->device, nullptr);
    }
    if (impl_->context) {
        alcMakeContextCurrent(impl_->context);
    } else {
        impl_->Close();
        Log::Info("audio: no sound device could be opened; running silent");
    }
}

AudioSystem::~AudioSystem() {
    impl_->Opened(true);
    impl_->Close();
}

bool AudioSystem::HasDevice() const { return impl_->Opened(true) && impl_->context != nullptr; }

void AudioSystem::SetMuted(bool muted) {
    muted_ = muted;
    impl_->muted = muted;
    // A device still opening takes the setting when it is ready.
    if (impl_->Opened(false) && impl_->context) alListenerf(AL_GAIN, muted ? 0.0f : 1.0f);
}

void AudioSystem::NoteStart(AudioSource& s) {
    if (!keepRecord_) return;
    AudioClip* clip = s.Clip();
    record_.push_back(
        {clip ? clip->Name() : s.clip.Name(), s.Owner().Path(), s.pitch, s.loop, Engine::Current().FrameIndex()});
}

std::vector<float> AudioSystem::RenderSamples(int frames) {
    std::vector<float> out(static_cast<size_t>(std::max(0, frames)) * 2, 0.0f);
    if (!impl_->loopback || !impl_->context || frames <= 0) return out;
    impl_->renderSamples(impl_->device, out.data(), frames);
    return out;
}

float AudioSystem::DeviceTime(AudioSource& s) {
    if (!HasDevice() || !s.DeviceSource()) return -1;
    ALfloat t = 0;
    alGetSourcef(s.DeviceSource(), AL_SEC_OFFSET, &t);
    return t;
}

void AudioSystem::StartSource(AudioSource& s, float offset) {
    if (!HasDevice()) return;
    const ALuint buffer = impl_->BufferOf(s);
    if (!buffer) return;
    if (!s.DeviceSource()) {
        if (!impl_->spare.empty()) {
            s.DeviceSource() = impl_->spare.back();
            impl_->spare.pop_back();
        } else {
            alGenSources(1, &s.DeviceSource());
        }
        impl_->sources.push_back({Ref<AudioSource>(&s), {}});
    }
    const ALuint id = s.DeviceSource();
    alSourceStop(id);
    alSourcei(id, AL_BUFFER, static_cast<ALint>(buffer));
    if (Impl::Voice* voice = impl_->VoiceOf(s)) Impl::Sync(s, voice->sent);
    alSourcef(id, AL_SEC_OFFSET, offset);
    alSourcePlay(id);
}

void AudioSystem::StopSource(AudioSource& s) {
    if (HasDevice() && s.DeviceSource()) alSourceStop(s.DeviceSource());
}

void AudioSystem::PauseSource(AudioSource& s, bool pause) {
    if (!HasDevice() || !s.DeviceSource()) return;
    if (pause) alSourcePause(s.DeviceSource());
    else alSourcePlay(s.DeviceSource());
}

void AudioSystem::ReleaseSource(AudioSource& s) {
    if (!HasDevice() || !s.DeviceSource()) return;
    alSourceStop(s.DeviceSource());
    alDeleteSources(1, &s.DeviceSource());
    s.DeviceSource() = 0;
    std::erase_if(impl_->sources, [&](const Impl::Voice& v) { return !v.source || v.source.Get() == &s; });
}

void AudioSystem::LetVoiceEnd(AudioSource& s) {
    if (!HasDevice() || !s.DeviceSource()) return;
    // A voice ends a frame or so after its play state; only where the game's clock runs far ahead
    // of the device's (a headless run) would ending voices pile up: the oldest is stopped then.
    if (impl_->ending.size() >= kMaxEndingVoices) {
        alSourceStop(impl_->ending.front());
        impl_->spare.push_back(impl_->ending.front());
        impl_->ending.erase(impl_->ending.begin());
    }
    impl_->ending.push_back(s.DeviceSource());
    s.DeviceSource() = 0;
    std::erase_if(impl_->sources, [&](const Impl::Voice& v) { return !v.source || v.source.Get() == &s; });
}

void AudioSystem::Run(FramePhase, float) {
    // No frame waits for a device still opening: until it is ready no source has started.
    if (!impl_->Opened(false) || !impl_->context) return;
    // The listener follows the first enabled AudioListener.
    AudioListener* l = impl_->listener.Get();
    if ((!l || !l->IsActiveAndEnabled()) && impl_->listenerSearchWait-- <= 0) {
        impl_->listenerSearchWait = 30; // a scene without a listener is not searched every frame
        l = nullptr;
        for (auto* candidate : Engine::Current().FindAll<AudioListener>())
            if (candidate->IsActiveAndEnabled()) {
                l = candidate;
                break;
            }
        impl_->listener = Ref<AudioListener>(l);
    }
    if (l && l->IsActiveAndEnabled()) {
        const SceneObject& o = l->Owner();
        // The engine looks along +Z with +X on the right; OpenAL's space is right-handed, so z is
        // mirrored on the way in and a sound on the listener's right is heard on the right.
        const Vec3 p = o.Position(), f = o.Forward(), u = o.Up();
        alListener3f(AL_POSITION, p.x, p.y, -p.z);
        const ALfloat orientation[] = {f.x, f.y, -f.z, u.x, u.y, -u.z};
        alListenerfv(AL_ORIENTATION, orientation);
    }
    std::erase_if(impl_->ending, [this](ALuint id) {
        ALint state = AL_STOPPED;
        alGetSourcei(id, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) return false;
        impl_->spare.push_back(id);
        return true;
    });
    std::erase_if(impl_->sources, [](const Impl::Voice& v) { return !v.source; });
    for (auto& v : impl_->sources)
        if (auto* s = v.source.Get(); s && s->DeviceSource()) Impl::Sync(*s, v.sent);
}

void AudioSystem::Shutdown() {
    impl_->Opened(true);
    impl_->Close();
}

} // namespace engine
