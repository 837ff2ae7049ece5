#pragma once
// BaseAudioSource: one playback channel. It owns the engine audio sources on its
// object and its active children and plays clips on them in turn, so a channel of
// N sources sounds N clips at once and the next request cuts off the oldest. Clips
// are looked up by name through the audio service. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "kernel/BaseBehaviour.h"
#include "kernel/DiscStorageService.h"
#include "kernel/InjectAttribute.h"

namespace Brasswick::Core {

class AudioService;

class BaseAudioSource : public Engine::ComponentImpl<BaseAudioSource, BaseBehaviour> {
public:
    float MaxPitch = 1.5f;
    float MinPitch = 0.5f;
    // Seconds of the fade StopPlayback starts.
    float FadeOutDuration = 0.25f;
    // True while a fade-out runs on this channel.
    bool IsFadingOut = false;

    // Injects its marked fields (misses are not logged) and takes the engine audio
    // sources of its object and active children; the next play uses the first.
    virtual void Initialize();

    // Plays the clip on the next source: position `startPct` of its length (0..1),
    // pitch clamped to [MinPitch, MaxPitch], after `startDelay` seconds of real time.
    // An unknown clip plays nothing and keeps the turn; no sources is logged.
    void PlayClip(std::string_view clipName, float startPct, float pitch, float startDelay, bool loop);
    // Waits the length of the clip set on the first source (real time), then plays
    // `clipName` with the first source's loop flag set to `looping`. With no clip on
    // the first source there is nothing to wait for: it plays at once. A later call
    // replaces a play still waiting.
    void PlayAfterCurrent(std::string_view clipName, bool looping);
    // Fades the channel out over FadeOutDuration, unless a fade-out already runs.
    void StopPlayback();
    bool IsClipPlaying(std::string_view clipName) const;
    bool AreSFXMuted() const;

    // The first source; null without sources.
    Engine::AudioSource* AudioSource() const;
    const std::vector<Engine::Ref<Engine::AudioSource>>& audioSources() const { return _audioSources; }
    int activeSourceIndex() const { return _activeSourceIndex; }
    // Whether a PlayAfterCurrent waits.
    bool HasPendingPlay() const { return _pending.active; }

    void SetAudioService(std::shared_ptr<AudioService> service) { _audioService = std::move(service); }
    void SetDiscStorageService(std::shared_ptr<DiscStorageService> service) { _discStorageService = std::move(service); }

    static void DeclareInjectedFields(InjectedFields<BaseAudioSource>& fields) {
        INJECT_PRIVATE_FIELD(fields, BaseAudioSource, _audioService);
        INJECT_PRIVATE_FIELD(fields, BaseAudioSource, _discStorageService);
    }

    void Update() override;

    ENGINE_JSON_BASE(BaseAudioSource, MaxPitch, MinPitch, FadeOutDuration)

private:
    struct PendingPlay {
        bool active = false;
        float remaining = 0;
        std::string clip;
        bool looping = false;
    };

    std::vector<Engine::Ref<Engine::AudioSource>> _audioSources;
    int _activeSourceIndex = -1;
    PendingPlay _pending;
    int64_t _pendingFrame = 0;
    std::shared_ptr<AudioService> _audioService;
    std::shared_ptr<DiscStorageService> _discStorageService;
};
ENGINE_CLASS(BaseAudioSource, BaseBehaviour);

} // namespace Brasswick::Core
