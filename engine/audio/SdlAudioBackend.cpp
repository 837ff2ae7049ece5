/*
 * Plays voices through SDL_mixer by mapping each voice id to a mixer channel. Sound files are
 * loaded on first use and kept by path until the backend is destroyed. A voice that got no channel
 * is simply absent from the map, so later calls for it do nothing.
 */
#include "engine/audio/SdlAudioBackend.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

// Limits how many sounds play at once; Play skips a 33rd.
constexpr int Channels = 32;

// Maps 0..1 to the mixer's 0..128: 0.5 becomes 64, anything above 1 gives 128, and a non-finite
// volume is silent.
int MixVolume(float volume) {
    if (!std::isfinite(volume)) return 0;
    return std::clamp(static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

} // namespace

std::shared_ptr<SdlAudioBackend> SdlAudioBackend::Create(std::string* error) {
    // The two flags record how far startup got. An early return destroys this object, and its
    // destructor undoes only the steps that succeeded.
    std::shared_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = std::string("SDL audio failed to start: ") + SDL_GetError();
        return nullptr;
    }
    backend->_started = true;
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        if (error) *error = std::string("the audio device could not be opened: ") + Mix_GetError();
        return nullptr;
    }
    backend->_opened = true;
    Mix_AllocateChannels(Channels);
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (_opened) {
        // Channels halt first so that none plays from a chunk being freed, and chunks are freed
        // while the mixer is still open.
        Mix_HaltChannel(-1);
        for (auto& [path, chunk] : _chunks)
            if (chunk) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (_started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioBackend::ChunkFor(const AudioClip& clip) {
    auto it = _chunks.find(clip.path());
    if (it != _chunks.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(clip.path().c_str());
    if (!chunk) Log::Warning("Audio: '" + clip.path() + "' could not be loaded: " + Mix_GetError());
    // A failed load is stored as null, so a bad file is tried and logged only once.
    _chunks.emplace(clip.path(), chunk);
    return chunk;
}

void SdlAudioBackend::Play(const AudioVoice& voice) {
    if (!voice.clip || voice.clip->IsSilent()) return;
    Mix_Chunk* chunk = ChunkFor(*voice.clip);
    if (!chunk) return;
    const int channel = Mix_PlayChannel(-1, chunk, voice.loop ? -1 : 0);
    if (channel < 0) return; // every channel busy: the sound is skipped
    // A channel reused from a finished voice no longer belongs to it.
    std::erase_if(_channels, [channel](const auto& v) { return v.second == channel; });
    // The volume can be set only now that the channel is known, and it must be, because a channel
    // keeps the volume of its previous voice.
    Mix_Volume(channel, MixVolume(voice.volume));
    _channels[voice.id] = channel;
}

void SdlAudioBackend::Stop(int voiceId) {
    auto it = _channels.find(voiceId);
    if (it == _channels.end()) return;
    Mix_HaltChannel(it->second);
    // Dropping the entry keeps a repeated Stop from halting a later sound that was given the same
    // channel.
    _channels.erase(it);
}

void SdlAudioBackend::SetVolume(int voiceId, float volume) {
    if (auto it = _channels.find(voiceId); it != _channels.end()) Mix_Volume(it->second, MixVolume(volume));
}

void SdlAudioBackend::SetPaused(int voiceId, bool paused) {
    auto it = _channels.find(voiceId);
    if (it == _channels.end()) return;
    if (paused) {
        Mix_Pause(it->second);
    } else {
        Mix_Resume(it->second);
    }
}

} // namespace Engine
