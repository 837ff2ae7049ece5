/*
 * Drives three audio channels, two mixer volume groups and the running fades. InitializeTicwork
 * brings the stored volumes and mutes to the mixer and sets up the table list that TryGetClip
 * searches. The volume setters write mixer and preference together, while a mute has its own
 * preference and leaves the stored volume alone. FadeIn and FadeOut queue at most one fade per
 * source in _fades, and Update advances the queue through StepFade.
 */
#include "kernel/AudioService.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Brasswick::Core {

Engine::Task<void> AudioService::Initialize() { co_return; }

Engine::Task<void> AudioService::InitializeTicwork(std::shared_ptr<Ticwork::IDependencyContainer> container) {
    (void)container;
    for (const Engine::Ref<BaseAudioSource>* channel : {&SFXAudioSource, &MusicAudioSource, &UIAudioSource})
        if (BaseAudioSource* source = channel->Get())
            source->Initialize();
    // Volumes go first, because the setters write the audible level even for a muted group; the
    // toggles below then put -80 dB over it. In the other order a muted group would be heard.
    SetMusicVolume(StoredVolume(ePlayerPref::MusicVolume));
    SetSFXVolume(StoredVolume(ePlayerPref::SFXVolume));
    const bool musicOn = !_discStorageService || _discStorageService->GetIntValue(ePlayerPref::MuteMusic) == 0;
    const bool sfxOn = !_discStorageService || _discStorageService->GetIntValue(ePlayerPref::MuteSFX) == 0;
    ToggleMusic(musicOn);
    ToggleSFX(sfxOn);
    // Assigning replaces the list, so a second content load adds no duplicates. The entries point
    // to the member tables, so clips added later are found too.
    _databases = {&Music, &SFX, &Ambient, &Actions};
    co_return;
}

float AudioService::StoredVolume(ePlayerPref volumePref) const {
    // Never stored reads as 0 dB, full volume.
    return _discStorageService ? _discStorageService->GetFloatValue(volumePref) : 0.0f;
}

void AudioService::StoreVolume(ePlayerPref volumePref, float decibels) {
    if (_discStorageService)
        _discStorageService->SetValue(volumePref, decibels);
}

void AudioService::SetMusicVolume(float decibels) {
    Engine::AudioMixer::Main().SetFloat(MusicVolumeParameter, decibels);
    StoreVolume(ePlayerPref::MusicVolume, decibels);
}

void AudioService::SetSFXVolume(float decibels) {
    Engine::AudioMixer::Main().SetFloat(SFXVolumeParameter, decibels);
    StoreVolume(ePlayerPref::SFXVolume, decibels);
}

float AudioService::GetMusicVolume() const {
    float decibels = 0;
    Engine::AudioMixer::Main().GetFloat(MusicVolumeParameter, decibels);
    return decibels;
}

float AudioService::GetSFXVolume() const {
    float decibels = 0;
    Engine::AudioMixer::Main().GetFloat(SFXVolumeParameter, decibels);
    return decibels;
}

// With -12 stored, off sends -80 and on sends -12 again; without a storage service on sends 0.
void AudioService::ApplyGroup(std::string_view parameter, ePlayerPref volumePref, bool on) {
    Engine::AudioMixer::Main().SetFloat(parameter, on ? StoredVolume(volumePref) : MutedDecibels);
}

void AudioService::ToggleMusic(bool on) {
    ApplyGroup(MusicVolumeParameter, ePlayerPref::MusicVolume, on);
    if (_discStorageService)
        _discStorageService->SetValue(ePlayerPref::MuteMusic, on ? 0 : 1);
}

void AudioService::ToggleSFX(bool on) {
    ApplyGroup(SFXVolumeParameter, ePlayerPref::SFXVolume, on);
    if (_discStorageService)
        _discStorageService->SetValue(ePlayerPref::MuteSFX, on ? 0 : 1);
}

void AudioService::PlayMusic(std::string_view clipName) {
    const auto found = Music.find(clipName);
    if (found == Music.end() || !found->second)
        return;
    BaseAudioSource* channel = MusicAudioSource.Get();
    if (channel == nullptr)
        return;
    Engine::AudioSource* source = channel->AudioSource();
    if (source == nullptr) {
        Engine::Log::Error("No audio sources detected under base audio source " +
                           (channel->gameObject() ? channel->gameObject()->name() : std::string()));
        return;
    }
    const std::shared_ptr<const Engine::AudioClip>& current = source->clip();
    // Compares the clip, not playback: a stopped source that still holds this clip is not started
    // again here.
    if (current == found->second)
        return;
    source->SetClip(found->second);
    source->Play();
}

void AudioService::PlaySFX(std::string_view clipName, float pitch, float delaySeconds) {
    if (BaseAudioSource* channel = SFXAudioSource.Get())
        channel->PlayClip(clipName, 0, pitch, delaySeconds, false);
}

void AudioService::PlayUISFX(std::string_view clipName) {
    if (BaseAudioSource* channel = UIAudioSource.Get())
        channel->PlayClip(clipName, 0, 1, 0, false);
}

std::shared_ptr<const Engine::AudioClip> AudioService::TryGetClip(std::string_view clipName) const {
    // An entry with a null clip also ends the search. Before InitializeTicwork the list is empty
    // and the result is null.
    for (const ClipTable* table : _databases) {
        const auto found = table->find(clipName);
        if (found != table->end())
            return found->second;
    }
    return nullptr;
}

// Runs before a new fade is queued, so two fades never pull on the volume of one source.
void AudioService::DropFadesOf(const Engine::AudioSource* source) {
    std::erase_if(_fades, [source](const Fade& fade) { return fade.source.Get() == source; });
}

void AudioService::FadeIn(BaseAudioSource& channel, float durationSeconds) {
    Engine::AudioSource* source = channel.AudioSource();
    if (source == nullptr)
        return;
    DropFadesOf(source);
    source->SetVolume(0);
    source->Play();
    // Zero, negative, NaN and infinite durations end here: StepFade divides by the duration, and
    // an infinite one would never finish.
    if (!(durationSeconds > 0) || !std::isfinite(durationSeconds)) {
        source->SetVolume(1);
        return;
    }
    _fades.push_back(Fade{false, Engine::Ref<BaseAudioSource>(&channel), Engine::Ref<Engine::AudioSource>(source),
                          durationSeconds, 1, Engine::Time::frameCount()});
}

void AudioService::FadeOut(BaseAudioSource& channel, float durationSeconds) {
    Engine::AudioSource* source = channel.AudioSource();
    if (source == nullptr)
        return;
    channel.IsFadingOut = true;
    // If a fade-out began at 0.8 and is now at 0.3, a second call keeps 0.8; otherwise the source
    // would end up with 0.3 as its restored volume.
    float startVolume = source->volume();
    // A fade-out already running keeps the volume it will restore.
    for (const Fade& fade : _fades)
        if (fade.fadeOut && fade.source.Get() == source)
            startVolume = fade.startVolume;
    DropFadesOf(source);
    Fade fade{true, Engine::Ref<BaseAudioSource>(&channel), Engine::Ref<Engine::AudioSource>(source),
              durationSeconds, startVolume, Engine::Time::frameCount()};
    if (!(durationSeconds > 0) || !std::isfinite(durationSeconds) || source->volume() <= 0) {
        source->SetVolume(0);
        // With the volume at 0 StepFade skips its division and goes straight to the end: flag
        // cleared, source stopped, volume restored.
        StepFade(fade, 0);
        return;
    }
    _fades.push_back(fade);
}

void AudioService::FadeMusic(bool fadeOut) {
    BaseAudioSource* channel = MusicAudioSource.Get();
    if (channel == nullptr)
        return;
    if (fadeOut)
        FadeOut(*channel, 0.5f);
    else
        FadeIn(*channel, 0);
}

bool AudioService::StepFade(Fade& fade, float delta) {
    Engine::AudioSource* source = fade.source.Get();
    if (source == nullptr) {
        // The channel can outlive its source and must not stay marked as fading out.
        if (BaseAudioSource* channel = fade.channel.Get(); channel != nullptr && fade.fadeOut)
            channel->IsFadingOut = false;
        return true;
    }
    if (!fade.fadeOut) {
        const float volume = source->volume() + 0.2f * delta / fade.duration;
        if (volume >= 1.0f) {
            source->SetVolume(1);
            return true;
        }
        source->SetVolume(volume);
        return false;
    }
    if (source->volume() > 0) {
        // A linear fall: from 0.8 with a duration of 0.5 and frames of 0.1 s, each step takes off
        // 0.16, about five steps in all.
        source->SetVolume(std::max(0.0f, source->volume() - fade.startVolume * delta / fade.duration));
        if (source->volume() > 0)
            return false;
    }
    if (BaseAudioSource* channel = fade.channel.Get())
        channel->IsFadingOut = false;
    // Stopping comes before the volume is restored, or the clip would be heard again at its old
    // level.
    source->Stop();
    source->SetVolume(fade.startVolume);
    return true;
}

void AudioService::Update() {
    const float delta = Engine::Time::unscaledDeltaTime();
    const int64_t frame = Engine::Time::frameCount();
    // Moved out so that a fade started during a step lands in the emptied _fades, not in the
    // vector being walked.
    std::vector<Fade> fades = std::move(_fades);
    _fades.clear();
    std::vector<Fade> running;
    // A fade started in frame 100 is kept unstepped in that frame and takes its first step in
    // frame 101.
    for (Fade& fade : fades)
        if (fade.startFrame >= frame || !StepFade(fade, delta))
            running.push_back(fade);
    // Fades started by the steps above (none today) come after the running ones.
    running.insert(running.end(), _fades.begin(), _fades.end());
    _fades = std::move(running);
}

ENGINE_COMPONENT(AudioService);

} // namespace Brasswick::Core
