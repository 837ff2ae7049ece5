/*
 * Tracks what one source plays by its own clock and tells the current backend when to start, stop,
 * pause or change volume. The main clip moves from Idle, through Waiting if delayed, to Playing
 * and back, while one-shots run beside it in their own list. Update advances both from unscaled
 * time, so a sound's end is worked out here and not reported by the backend.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace Engine {

// Playback state keeps its defaults, so the copy holds no voice id with which it could stop the
// original's sound, and it may still play on awake itself.
AudioSource::AudioSource(const AudioSource& other)
    : SerializedComponent<AudioSource>(other),
      _clip(other._clip),
      _loop(other._loop),
      _volume(other._volume),
      _pitch(other._pitch),
      _mute(other._mute),
      _playOnAwake(other._playOnAwake),
      _outputGroup(other._outputGroup),
      _clipRef(other._clipRef) {}

const std::shared_ptr<const AudioClip>& AudioSource::clip() {
    ResolveClip();
    return _clipRef;
}

void AudioSource::ResolveClip() {
    // An empty name keeps whatever clip is held, and a matching name avoids a cache lookup.
    if (_clip.empty() || (_clipRef && _clipRef->name() == _clip)) return;
    _clipRef = AudioClip::Load(_clip);
}

// Name and reference change together; otherwise ResolveClip would see a mismatch and replace the
// given clip with one loaded by name.
void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    _clipRef = std::move(clip);
    _clip = _clipRef ? _clipRef->name() : std::string();
}

void AudioSource::SetClip(std::string_view name) {
    if (name.empty()) {
        SetClip(std::shared_ptr<const AudioClip>());
        return;
    }
    SetClip(AudioClip::Load(name));
}

void AudioSource::SetVolume(float volume) {
    _volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

void AudioSource::SetPitch(float pitch) {
    if (!std::isfinite(pitch)) {
        Log::Warning("AudioSource.SetPitch: not a finite pitch; ignored");
        return;
    }
    _pitch = std::clamp(pitch, -3.0f, 3.0f);
}

float AudioSource::EffectiveVolume(float scale) const {
    if (_mute) return 0;
    // The clamp covers source volume times scale only, and the group gain comes after it. Volume
    // 0.8 at scale 2 is cut to 1, then a gain of 0.1 makes it 0.1.
    return std::clamp(_volume * scale, 0.0f, 1.0f) * AudioMixer::Main().GroupGain(_outputGroup);
}

float AudioSource::PlayLength(const AudioClip& clip) const { return clip.length(); }

void AudioSource::StartVoice() {
    _voice = AudioSystem::NewVoiceId();
    _time = _startTime;
    // The offset set through SetTime serves one start; the next begins at 0 unless it is set
    // again.
    _startTime = 0;
    _state = PlayState::Playing;
    _sentVolume = EffectiveVolume(1);
    AudioSystem::Backend().Play(AudioVoice{_voice, _clipRef, _sentVolume, _pitch, _loop, _outputGroup, _time});
}

void AudioSource::SetTime(float seconds) {
    if (!std::isfinite(seconds)) {
        Log::Warning("AudioSource '" + name() + "'.SetTime: not a finite time; ignored");
        return;
    }
    ResolveClip();
    const float length = _clipRef ? _clipRef->length() : 0.0f;
    const float clamped = std::clamp(seconds, 0.0f, std::max(0.0f, length));
    if (_state == PlayState::Playing)
        _time = clamped;
    else
        _startTime = clamped;
}

void AudioSource::StopVoice() {
    // A waiting source has no voice yet, so the backend hears only about one that was started.
    if (_state == PlayState::Playing && _voice != 0) AudioSystem::Backend().Stop(_voice);
    _voice = 0;
    _state = PlayState::Idle;
    _paused = false;
    _time = 0;
}

void AudioSource::Play() {
    ResolveClip();
    if (!_clipRef) {
        Log::Warning("AudioSource '" + name() + "'.Play: no clip");
        return;
    }
    // Leaves the pending start offset alone, so a SetTime made while idle still applies to this
    // play.
    StopVoice();
    // Counting begins with the next frame, since this frame's delta covers time before the sound
    // started.
    _firstFrame = Time::frameCount() + 1;
    StartVoice();
}

void AudioSource::PlayDelayed(float delaySeconds) {
    ResolveClip();
    if (!_clipRef) {
        Log::Warning("AudioSource '" + name() + "'.PlayDelayed: no clip");
        return;
    }
    // Zero, negative, NaN and infinite delays all start the clip at once.
    if (!(delaySeconds > 0) || !std::isfinite(delaySeconds)) {
        Play();
        return;
    }
    StopVoice();
    _firstFrame = Time::frameCount() + 1;
    _delay = delaySeconds;
    _state = PlayState::Waiting;
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip) {
        Log::Warning("AudioSource '" + name() + "'.PlayOneShot: no clip");
        return;
    }
    if (!std::isfinite(volumeScale)) volumeScale = 1;
    // The remaining time is held in clip seconds at pitch 1; Update shrinks it by the pitch.
    OneShot shot{AudioSystem::NewVoiceId(), clip->length(), std::max(0.0f, volumeScale), 0};
    shot.sent = EffectiveVolume(shot.scale);
    _firstFrame = std::max(_firstFrame, Time::frameCount() + 1);
    AudioSystem::Backend().Play(AudioVoice{shot.voice, clip, shot.sent, _pitch, false, _outputGroup});
    _oneShots.push_back(shot);
}

void AudioSource::PlayOneShot(std::string_view clipName, float volumeScale) {
    PlayOneShot(AudioClip::Load(clipName), volumeScale);
}

void AudioSource::Stop() {
    StopVoice();
    for (const OneShot& s : _oneShots) AudioSystem::Backend().Stop(s.voice);
    _oneShots.clear();
}

void AudioSource::Pause() {
    // Affects the main clip only; one-shots go on. While waiting, the flag alone is enough, as
    // Update then leaves the delay untouched.
    if (_state == PlayState::Idle || _paused) return;
    _paused = true;
    if (_state == PlayState::Playing) AudioSystem::Backend().SetPaused(_voice, true);
}

void AudioSource::UnPause() {
    if (!_paused) return;
    _paused = false;
    if (_state == PlayState::Playing) AudioSystem::Backend().SetPaused(_voice, false);
}

void AudioSource::Awake() { ResolveClip(); }

void AudioSource::OnEnable() {
    ResolveClip();
    // Plays once per source, so disabling and enabling again does not restart it. Without a clip
    // the flag stays unset and a later enable can still play.
    if (_playOnAwake && !_autoPlayed && _clipRef) {
        _autoPlayed = true;
        Play();
    }
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() {
    if (Time::frameCount() < _firstFrame) return;
    const float delta = Time::unscaledDeltaTime();
    // Time runs forward for negative pitch too: -2 uses up the clip at twice the speed.
    const float rate = std::fabs(_pitch);

    if (!_paused && _state == PlayState::Waiting) {
        _delay -= delta;
        if (_delay <= 1e-6f) {
            // The delay usually runs out partway through a frame. With 0.010 s left and a 0.016 s
            // frame, the clip is 0.006 s late, and its clock is moved on by that much times the
            // rate.
            const float late = -_delay;
            _delay = 0;
            StartVoice();
            _time += late * rate;
        }
    } else if (!_paused && _state == PlayState::Playing && _clipRef) {
        _time += delta * rate;
        const float length = PlayLength(*_clipRef);
        if (_loop) {
            // Keeps the remainder across the wrap: 2.1 s in a 2 s clip becomes 0.1. A zero length
            // is left out because fmod would return NaN.
            if (length > 0) _time = std::fmod(_time, length);
        } else if (_time + 1e-6f >= length) {
            StopVoice();
        }
    }

    for (OneShot& s : _oneShots) s.remaining -= delta * rate;
    // Voices are stopped before their entries are erased, as the entry holds the only copy of the
    // id.
    for (const OneShot& s : _oneShots)
        if (s.remaining <= 1e-6f) AudioSystem::Backend().Stop(s.voice);
    std::erase_if(_oneShots, [](const OneShot& s) { return s.remaining <= 1e-6f; });

    // Volume, mute or mixer changes reach what is playing.
    const float volume = EffectiveVolume(1);
    // Compares with the last value sent, not the last frame's, so a slow fade of tiny steps still
    // gets through once they add up.
    if (_state == PlayState::Playing && std::fabs(volume - _sentVolume) > 1e-4f) {
        AudioSystem::Backend().SetVolume(_voice, volume);
        _sentVolume = volume;
    }
    for (OneShot& s : _oneShots) {
        const float shotVolume = EffectiveVolume(s.scale);
        if (std::fabs(shotVolume - s.sent) <= 1e-4f) continue;
        AudioSystem::Backend().SetVolume(s.voice, shotVolume);
        s.sent = shotVolume;
    }
}

ENGINE_COMPONENT(AudioSource);

} // namespace Engine
