/*
 * Plays named clips in turn over a set of engine audio sources, with at most one further play
 * queued behind the current clip. Initialize must run first, since it collects the sources that
 * the other calls use. PlayClip does the actual starting; PlayAfterCurrent either calls it at once
 * or stores a request that Update counts down and then hands to it. Fading and clip lookup are
 * left to the audio service.
 */
#include "kernel/BaseAudioSource.h"

#include <algorithm>
#include <cmath>

#include "kernel/AudioService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "kernel/DiContainer.h"

namespace Brasswick::Core {

void BaseAudioSource::Initialize() {
    if (DiContainer::Instance() != nullptr)
        DiContainer::ResolveDependencies(this, false);
    // Cleared first so that a repeated call rebuilds the list instead of adding the same sources
    // twice.
    _audioSources.clear();
    for (Engine::AudioSource* source : GetComponentsInChildren<Engine::AudioSource>(false))
        _audioSources.emplace_back(source);
    _activeSourceIndex = _audioSources.empty() ? -1 : 0;
}

Engine::AudioSource* BaseAudioSource::AudioSource() const {
    return _audioSources.empty() ? nullptr : _audioSources.front().Get();
}

void BaseAudioSource::PlayClip(std::string_view clipName, float startPct, float pitch, float startDelay, bool loop) {
    if (_audioSources.empty()) {
        Engine::Log::Error("No audio sources detected under base audio source " +
                           (gameObject() ? gameObject()->name() : std::string()));
        return;
    }
    const int count = static_cast<int>(_audioSources.size());
    // The index is stepped past the end after the last source and wrapped only here: with 3
    // sources the plays use 0, 1, 2, then 3 becomes 0 again.
    if (_activeSourceIndex < 0 || _activeSourceIndex >= count)
        _activeSourceIndex = 0;
    Engine::AudioSource* source = _audioSources[static_cast<size_t>(_activeSourceIndex)].Get();
    std::shared_ptr<const Engine::AudioClip> clip = _audioService ? _audioService->TryGetClip(clipName) : nullptr;
    if (source == nullptr || !clip)
        return;

    source->Stop();
    source->SetLoop(loop);
    source->SetClip(clip);
    source->SetVolume(1);
    // The finite check comes first because std::clamp passes NaN through. A start of 0.5 in an 8
    // second clip seeks to 4 seconds.
    const float fraction = std::isfinite(startPct) ? std::clamp(startPct, 0.0f, 1.0f) : 0.0f;
    source->SetTime(fraction * clip->length());
    source->SetPitch(std::isfinite(pitch) ? std::clamp(pitch, MinPitch, MaxPitch) : 1.0f);
    // A zero, negative or non-finite delay starts the clip immediately.
    if (startDelay > 0 && std::isfinite(startDelay))
        source->PlayDelayed(startDelay);
    else
        source->Play();
    // Reached only after a clip was started, so a failed lookup leaves the turn where it was.
    ++_activeSourceIndex;
}

void BaseAudioSource::PlayAfterCurrent(std::string_view clipName, bool looping) {
    Engine::AudioSource* first = AudioSource();
    const std::shared_ptr<const Engine::AudioClip> current = first ? first->clip() : nullptr;
    if (!current) {
        // Nothing to wait for.
        if (first != nullptr)
            first->SetLoop(looping);
        PlayClip(clipName, 0, 1, 0, looping);
        return;
    }
    _pending.active = true;
    _pending.remaining = current->length();
    _pending.clip = std::string(clipName);
    _pending.looping = looping;
    // Update skips this frame, whose delta time had passed before the request was made.
    _pendingFrame = Engine::Time::frameCount();
}

void BaseAudioSource::StopPlayback() {
    if (IsFadingOut || !_audioService)
        return;
    _audioService->FadeOut(*this, FadeOutDuration);
}

bool BaseAudioSource::IsClipPlaying(std::string_view clipName) const {
    for (const Engine::Ref<Engine::AudioSource>& ref : _audioSources) {
        Engine::AudioSource* source = ref.Get();
        if (source == nullptr || !source->isPlaying())
            continue;
        const std::shared_ptr<const Engine::AudioClip>& clip = source->clip();
        if (clip && clip->name() == clipName)
            return true;
    }
    return false;
}

bool BaseAudioSource::AreSFXMuted() const {
    // Without a storage service effects count as not muted.
    return _discStorageService && _discStorageService->GetIntValue(ePlayerPref::MuteSFX) == 1;
}

void BaseAudioSource::Update() {
    if (!_pending.active || Engine::Time::frameCount() <= _pendingFrame)
        return;
    _pending.remaining -= Engine::Time::unscaledDeltaTime();
    // The small tolerance absorbs float error left by repeated subtraction, which could otherwise
    // cost one more frame.
    if (_pending.remaining > 1e-6f)
        return;
    PendingPlay play = std::move(_pending);
    // A move leaves the bool as it was, so without this reset the play would start again on every
    // later frame.
    _pending = PendingPlay{};
    // PlayClip sets the loop flag only on the source whose turn it is, which need not be the
    // first.
    if (Engine::AudioSource* first = AudioSource())
        first->SetLoop(play.looping);
    PlayClip(play.clip, 0, 1, 0, play.looping);
}

ENGINE_COMPONENT(BaseAudioSource);

} // namespace Brasswick::Core
