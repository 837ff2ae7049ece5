/*
 * Keeps the volume parameters in decibels and turns them into the linear gain that sources
 * multiply into their volume. The set of names is fixed by ResetAll, and SetFloat changes existing
 * entries only.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace Engine {

AudioMixer::AudioMixer() { ResetAll(); }

AudioMixer& AudioMixer::Main() {
    static AudioMixer mixer;
    return mixer;
}

void AudioMixer::ResetAll() {
    _parameters = {{"MasterVolume", 0.0f}, {"MusicVolume", 0.0f}, {"SFXVolume", 0.0f}};
    ++_revision;
}

bool AudioMixer::HasParameter(std::string_view name) const { return _parameters.find(name) != _parameters.end(); }

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
    auto it = _parameters.find(name);
    if (it == _parameters.end()) {
        Log::Warning("AudioMixer.SetFloat: no parameter '" + std::string(name) + "'");
        return false;
    }
    // Positive infinity becomes the maximum; negative infinity and NaN, which fails the
    // comparison, become the minimum.
    if (!std::isfinite(decibels)) decibels = decibels > 0 ? MaxDecibels : MinDecibels;
    it->second = std::clamp(decibels, MinDecibels, MaxDecibels);
    ++_revision;
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& decibels) const {
    auto it = _parameters.find(name);
    if (it == _parameters.end()) return false;
    decibels = it->second;
    return true;
}

bool AudioMixer::ClearFloat(std::string_view name) { return SetFloat(name, 0); }

float AudioMixer::DecibelsToLinear(float decibels) {
    // The floor gives exactly 0 instead of the 0.0001 the formula would yield at -80 dB. NaN lands
    // here too.
    if (!(decibels > MinDecibels)) return 0;
    // Each 20 dB is a factor of ten: -20 gives 0.1 and 20 gives 10.
    return std::pow(10.0f, decibels / 20.0f);
}

float AudioMixer::LinearToDecibels(float linear) {
    if (!(linear > 0)) return MinDecibels;
    return std::clamp(20.0f * std::log10(linear), MinDecibels, MaxDecibels);
}

// Gains multiply: master and music both at -20 dB give 0.1 * 0.1 = 0.01 for "Music".
float AudioMixer::GroupGain(std::string_view group) const {
    float master = 0;
    GetFloat("MasterVolume", master);
    float gain = DecibelsToLinear(master);
    float own = 0;
    if (group == "Music" && GetFloat("MusicVolume", own)) gain *= DecibelsToLinear(own);
    else if (group == "SFX" && GetFloat("SFXVolume", own)) gain *= DecibelsToLinear(own);
    return gain;
}

} // namespace Engine
