#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "Game/SceneSingleton.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

// Plays sounds by the name of their clip. Designers give it one template audio source per sound;
// it copies a template on demand (the copies stay its children for the rest of the run), restarts
// an idle copy when the sound is asked for again, and makes an extra copy when the sound is asked
// for while it still counts as playing, so overlapping plays do not cut each other off. The
// manager never starts a new copy itself: a template must be set to play when it is created
// (playOnAwake), or its first and every overlapping play are silent. A shared speed sets every
// copy's pitch. Its object survives scene loads.
class SoundManager final : public SceneSingleton<SoundManager> {
public:
    static constexpr std::string_view RegisteredName = "SoundManager";
    std::vector<engine::Ref<engine::AudioSource>> audioSources;
    std::vector<engine::Ref<engine::AudioSource>> instantiatedAudioSources;
    std::vector<engine::Ref<engine::AudioSource>> playingSoundAudioSourcesList;
    float soundSpeed = 1;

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
};

// The name a source's sound is known by: its clip's name, also when the clip file is missing.
std::string ClipNameOf(const engine::AudioSource& source);
