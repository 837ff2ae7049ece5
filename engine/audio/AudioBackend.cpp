/*
 * Decides which backend receives sound calls, and implements the one that logs calls instead of
 * playing them. The choice is made anew at each Backend() call: an explicitly set backend wins,
 * then with a window an SDL backend created on first need, and otherwise the shared recording.
 * That choice, the failure flag and the voice counter live in one function-local static, so
 * callers should ask for the backend each time and not keep the reference.
 */
#include "engine/audio/AudioBackend.h"

#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace Engine {
namespace {

struct State {
    std::shared_ptr<IAudioBackend> chosen;
    std::shared_ptr<SdlAudioBackend> automatic;
    // Keeps a failed device start from being retried and logged at each Backend() call; it is
    // cleared while headless, so the next window gets a new attempt.
    bool sdlFailed = false;
    int nextVoice = 1;
};

State& S() {
    static State state;
    return state;
}

RecordingAudioBackend& SharedRecording() {
    static RecordingAudioBackend recording;
    return recording;
}

} // namespace

void RecordingAudioBackend::Play(const AudioVoice& voice) {
    const std::string clip = voice.clip ? voice.clip->name() : std::string();
    _records.push_back(Record{Kind::Play, voice.id, clip, voice.volume, voice.pitch, voice.loop, voice.group,
                              Time::unscaledTime(), voice.start});
    _playing.insert(voice.id);
    _clips.emplace_back(voice.id, clip);
}

// Searches from the newest entry back, so an id played twice reports its latest clip. An unknown
// id gives an empty name.
std::string RecordingAudioBackend::ClipOf(int voiceId) const {
    for (auto it = _clips.rbegin(); it != _clips.rend(); ++it)
        if (it->first == voiceId) return it->second;
    return {};
}

void RecordingAudioBackend::Stop(int voiceId) {
    if (!_playing.erase(voiceId)) return;
    // The record must be written before the clip entry is erased, because ClipOf reads the name
    // from there.
    _records.push_back(Record{Kind::Stop, voiceId, ClipOf(voiceId), 0, 1, false, {}, Time::unscaledTime()});
    std::erase_if(_clips, [voiceId](const auto& c) { return c.first == voiceId; });
}

void RecordingAudioBackend::SetVolume(int voiceId, float volume) {
    if (!_playing.count(voiceId)) return;
    _records.push_back(Record{Kind::Volume, voiceId, ClipOf(voiceId), volume, 1, false, {}, Time::unscaledTime()});
}

void RecordingAudioBackend::SetPaused(int voiceId, bool paused) {
    if (!_playing.count(voiceId)) return;
    _records.push_back(Record{paused ? Kind::Pause : Kind::Resume, voiceId, ClipOf(voiceId), 0, 1, false, {},
                              Time::unscaledTime()});
}

std::vector<std::string> RecordingAudioBackend::PlayedClips() const {
    std::vector<std::string> out;
    for (const Record& r : _records)
        if (r.kind == Kind::Play) out.push_back(r.clip);
    return out;
}

void RecordingAudioBackend::Clear() {
    _records.clear();
    _playing.clear();
    _clips.clear();
}

IAudioBackend& AudioSystem::Backend() {
    State& s = S();
    if (s.chosen) return *s.chosen;
    const bool window = !RenderDevice::Current().IsHeadless();
    if (!window) {
        // The window closed: SDL goes with it.
        s.automatic.reset();
        s.sdlFailed = false;
        return SharedRecording();
    }
    if (!s.automatic && !s.sdlFailed) {
        std::string error;
        s.automatic = SdlAudioBackend::Create(&error);
        if (!s.automatic) {
            s.sdlFailed = true;
            Log::Warning("Audio: no sound device (" + error + "); sounds are recorded only");
        }
    }
    if (s.automatic) return *s.automatic;
    return SharedRecording();
}

// Leaves an automatically created SDL backend alone, so going back to null can reuse it while the
// window is still open.
void AudioSystem::SetBackend(std::shared_ptr<IAudioBackend> backend) { S().chosen = std::move(backend); }

RecordingAudioBackend& AudioSystem::Recording() { return SharedRecording(); }

// Ids start at 1 and are shared by all sources, which leaves 0 free for AudioSource to mean "no
// voice".
int AudioSystem::NewVoiceId() { return S().nextVoice++; }

} // namespace Engine
