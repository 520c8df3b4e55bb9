/*
 * Plays sounds by clip name through copies of template audio sources. PlaySound restarts an idle
 * copy or has instantiateSound make one, and both paths enter the copy in the playing list and
 * start a routine that removes it after one clip length. A copy is idle when it is absent from
 * that list, whether or not it is still audible. The same routine then trims surplus copies, so
 * the two lists must be kept in step.
 */
#include "Game/SoundManager.h"

#include <algorithm>
#include <set>

#include "engine/core/Log.h"
#include "engine/io/FieldVisitor.h"
#include "engine/io/ValidationContext.h"

// The loaded clip's own name comes first; without a loaded clip, the name held by the source's
// reference is used, so lookups still match.
std::string ClipNameOf(const engine::AudioSource& source) {
    if (auto* clip = source.Clip()) return clip->Name();
    return source.clip.Name();
}

namespace {
engine::AudioSource* FirstWithClip(const std::vector<engine::Ref<engine::AudioSource>>& list, const std::string& name) {
    for (auto& ref : list)
        if (auto* s = ref.Get(); s && ClipNameOf(*s) == name) return s;
    return nullptr;
}
} // namespace

void SoundManager::Fields(engine::FieldVisitor& f) {
    f("audioSources", audioSources);
    f("soundSpeed", soundSpeed);
}

void SoundManager::Validate(engine::ValidationContext& context) {
    std::set<std::string> seen;
    for (auto& ref : audioSources) {
        auto* s = ref.Get();
        if (!s) continue;
        const std::string name = ClipNameOf(*s);
        // Lookups stop at the first match, so a second template with the same clip name would not
        // be reached.
        if (!seen.insert(name).second)
            context.Warning("audioSources", "two templates hold the clip '" + name + "'; the first one plays it");
    }
}

void SoundManager::Created() {
    if (!RegisterInstance()) return;
    // The copies are made as children of this object.
    Owner().KeepAcrossScenes();
}

// The value is stored for later plays and also applied at once to the copies that already exist.
void SoundManager::SetSoundSpeed(float value) {
    soundSpeed = value;
    PlaySoundWithNewSpeed();
}

void SoundManager::PlaySoundWithNewSpeed() {
    for (auto& ref : instantiatedAudioSources)
        if (auto* s = ref.Get()) s->pitch = soundSpeed;
}

void SoundManager::Play(const std::string& clipName) {
    if (auto* manager = Instance()) manager->PlaySound(clipName, false);
}

void SoundManager::PlaySound(const std::string& clipName, bool loop) {
    // The first copy of the sound that no longer counts as playing starts again; only while every
    // copy still counts as playing does a request make an extra copy.
    engine::AudioSource* chosen = FirstIdleCopy(clipName);
    if (!chosen) {
        if (FirstWithClip(playingSoundAudioSourcesList, clipName)) {
            // The extra copy sounds by itself (its template plays on creation) with its template's settings.
            instantiateSound(clipName);
            return;
        }
        // No copy of this sound exists yet. The new one is already in the playing list, so unlike
        // a restarted copy it needs no further registration here.
        chosen = instantiateSound(clipName);
        if (!chosen) return;
    } else {
        chosen->Play();
        addPlayingSoundTemporarily(*chosen);
    }
    chosen->loop = loop;
    chosen->pitch = soundSpeed;
}

engine::AudioSource* SoundManager::FirstIdleCopy(const std::string& clipName) const {
    for (auto& ref : instantiatedAudioSources) {
        auto* s = ref.Get();
        if (!s || ClipNameOf(*s) != clipName) continue;
        if (std::find(playingSoundAudioSourcesList.begin(), playingSoundAudioSourcesList.end(), ref) ==
            playingSoundAudioSourcesList.end())
            return s;
    }
    return nullptr;
}

void SoundManager::TrimIdleCopies(const std::string& clipName) {
    // The first copies of a sound are kept (requests restart the first idle one); idle copies after
    // them go.
    size_t kept = 0;
    // The counter rises only for live copies of this clip, because the name test comes first. With
    // six copies, the first four stay whatever their state, and the fifth and sixth go if idle.
    // References to destroyed sources are dropped for all clips on the same pass.
    std::erase_if(instantiatedAudioSources, [&](const engine::Ref<engine::AudioSource>& ref) {
        engine::AudioSource* s = ref.Get();
        if (!s) return true;
        if (ClipNameOf(*s) != clipName || kept++ < MaxCopiesKeptPerClip) return false;
        const bool counted = std::find(playingSoundAudioSourcesList.begin(), playingSoundAudioSourcesList.end(), ref) !=
                             playingSoundAudioSourcesList.end();
        // A looping copy leaves the playing list after one clip length but still sounds, so
        // IsPlaying is asked too before it is destroyed.
        if (counted || s->IsPlaying()) return false;
        Destroy(s->Owner());
        return true;
    });
}

// Returns null, with a warning, when no template holds the clip. A copy that is made joins both
// lists, so callers must not add it again.
engine::AudioSource* SoundManager::instantiateSound(const std::string& clipName) {
    engine::AudioSource* source = FirstWithClip(audioSources, clipName);
    if (!source) {
        engine::Log::Warning("no audio required");
        return nullptr;
    }
    engine::SceneObject& original = source->Owner();
    engine::SceneObject* copy = engine::Instantiate(original, &Owner());
    if (!copy) return nullptr;
    copy->SetPosition(original.Position());
    auto* made = copy->GetComponent<engine::AudioSource>();
    if (!made) return nullptr;
    instantiatedAudioSources.emplace_back(made);
    addPlayingSoundTemporarily(*made);
    return made;
}

void SoundManager::addPlayingSoundTemporarily(engine::AudioSource& source) {
    playingSoundAudioSourcesList.emplace_back(&source);
    StartRoutine(removePlayingSoundFromList(engine::Ref<engine::AudioSource>(&source)));
}

// The source is held as a Ref because it may be destroyed during the wait. Removal comes before
// trimming: TrimIdleCopies spares copies still in the playing list, so in the other order this one
// could not be trimmed.
engine::Routine SoundManager::removePlayingSoundFromList(engine::Ref<engine::AudioSource> source) {
    // The clip's length is read as the copy starts: a copy counts as playing for one length,
    // whatever its pitch and whether it loops.
    const float length = source ? source->ClipLength() : 0.0f;
    co_await engine::wait::Seconds{length};
    auto it = std::find(playingSoundAudioSourcesList.begin(), playingSoundAudioSourcesList.end(), source);
    if (it != playingSoundAudioSourcesList.end()) playingSoundAudioSourcesList.erase(it);
    if (source) TrimIdleCopies(ClipNameOf(*source));
}
