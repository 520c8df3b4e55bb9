#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "Common/SceneSingleton.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

// Plays sounds by the name of their clip. Designers give it one template audio source per sound;
// it copies a template on demand (the copies are its children), restarts the first idle copy of
// the sound (one that no longer counts as playing) when the sound is asked for again, and makes an
// extra copy only while every copy of it still counts as playing, so overlapping plays do not cut
// each other off. Copies of one sound after its first MaxCopiesKeptPerClip are destroyed once idle, so a
// long run keeps a few copies per sound, not one per overlap it ever had. The manager never starts
// a new copy itself: a template must be set to play when it is created (playOnAwake), or its first
// and every overlapping play are silent. A shared speed sets every copy's pitch. Its object
// survives scene loads.
class SoundManager final : public SceneSingleton<SoundManager> {
public:
    static constexpr std::string_view RegisteredName = "SoundManager";
    std::vector<engine::Ref<engine::AudioSource>> audioSources;
    std::vector<engine::Ref<engine::AudioSource>> instantiatedAudioSources;
    std::vector<engine::Ref<engine::AudioSource>> playingSoundAudioSourcesList;
    float soundSpeed = 1;

    // Copies of one sound kept once they are idle; more are made while overlapping plays need them.
    static constexpr size_t MaxCopiesKeptPerClip = 4;

    float SoundSpeed() const { return soundSpeed; }
    void SetSoundSpeed(float value);

    void PlaySound(const std::string& clipName, bool loop);
    engine::AudioSource* instantiateSound(const std::string& clipName);
    void addPlayingSoundTemporarily(engine::AudioSource& source);
    void PlaySoundWithNewSpeed();

    // Plays a sound once through the manager of the running game, when there is one.
    static void Play(const std::string& clipName);

    void Created() override;
    void Fields(engine::FieldVisitor& f) override;
    void Validate(engine::ValidationContext& context) override;

private:
    engine::Routine removePlayingSoundFromList(engine::Ref<engine::AudioSource> source);
    engine::AudioSource* FirstIdleCopy(const std::string& clipName) const;
    // Destroys the idle copies of the sound after its first MaxCopiesKeptPerClip.
    void TrimIdleCopies(const std::string& clipName);
};

// The name a source's sound is known by: its clip's name, also when the clip file is missing.
std::string ClipNameOf(const engine::AudioSource& source);
