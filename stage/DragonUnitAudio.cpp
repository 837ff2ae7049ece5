/*
 * Chooses the clip name, pitch and delay for a dragon's sounds and leaves playback to PlayClip.
 * Action clips take their pitch from the dragon's model data, vocal clips from the source they are
 * aimed at.
 */
#include "stage/DragonUnitAudio.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.h"
#include "gameplay/GameplayTuning.h"
#include "gameplay/UnitInstanceBase.h"
#include "stage/DragonData.h"

namespace Cindervale {

float DragonUnitAudio::ActionPitch(eAction action) const {
    // Unmapped actions return here, so the tuning range is not applied to them.
    if (ActionAudioMap.find(action) == ActionAudioMap.end()) return 1.0f;
    const Brasswick::Core::GameplayConfig& tuning = Brasswick::Core::GameplayTuning::Config();
    float vocal = 1.0f;
    if (const Brasswick::Core::Objects::UnitInstanceBase* unit = Unit.Get()) {
        const auto data = std::dynamic_pointer_cast<DragonData>(unit->UnitData);
        if (data && data->ModelData) vocal = data->ModelData->VocalPitch;
    }
    // std::clamp needs low <= high, so the upper bound is raised if necessary: a range of 0.8 to
    // 0.5 gives 0.8.
    return std::clamp(vocal, tuning.MinDragonVocalPitch, std::max(tuning.MinDragonVocalPitch, tuning.MaxDragonVocalPitch));
}

void DragonUnitAudio::ActionStarted(eAction action) {
    if (AreSFXMuted()) return;
    const auto entry = ActionAudioMap.find(action);
    const float delay = entry != ActionAudioMap.end() ? entry->second.StartDelay : 0.0f;
    PlayClip(ActionEnum::Name(action), 0, ActionPitch(action), delay, false);
}

void DragonUnitAudio::PlayVocalClip(eSFX sfx, float startPct, float pitchAddition, eAudioSourceIndex audioSourceIndex) {
    if (AreSFXMuted()) return;
    const auto index = static_cast<size_t>(audioSourceIndex);
    float pitch = 1.0f;
    // An index outside the list or an empty source leaves the pitch at 1.
    if (index < audioSources().size()) {
        if (Engine::AudioSource* source = audioSources()[index].Get()) {
            source->SetLoop(false);
            pitch = source->pitch();
        }
    }
    // Source pitch 1.2 plus 0.3 with MaxPitch 1.4 gives 1.4; a negative addition cannot go below
    // 1.
    pitch = std::clamp(pitch + pitchAddition, 1.0f, std::max(1.0f, MaxPitch));
    PlayClip(std::string(Ticwork::Cindervale::AudioTypes::Name(sfx)), startPct, pitch, 0, false);
}

ENGINE_COMPONENT(DragonUnitAudio);

} // namespace Cindervale
