#pragma once
// A dragon's voice. Each action its animator starts is voiced by the clip named after the
// action: with an entry in ActionAudioMap at the dragon's vocal pitch (held within the tuning's
// dragon pitch range, then the channel's own) after the entry's delay, without one at pitch 1
// at once. Vocal clips (sound effects by name) play on top of a source's current pitch. Muted
// sound effects silence both: no source is touched.
#include <cstdint>
#include <map>

#include "assets/AudioTypes.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/io/JsonRecord.h"
#include "gameplay/UnitAudioBase.h"
#include "gameplay/ActionEnum.h"
#include "stage/DragonActionTables.h"

namespace Cindervale {

class DragonUnitAudio : public Engine::ComponentImpl<DragonUnitAudio, Brasswick::Core::Objects::UnitAudioBase> {
public:
    using eAction = ActionEnum::eAction;
    using eSFX = Ticwork::Cindervale::AudioTypes::eSFX;

    enum class eAudioSourceIndex : int32_t { Dummy = 0 };

    struct ActionClip {
        // Seconds before the action's clip starts.
        float StartDelay = 0;
        ENGINE_JSON_BASE(ActionClip, StartDelay)
    };

    std::map<eAction, ActionClip> ActionAudioMap;

    ENGINE_JSON_FIELDS(DragonUnitAudio, Brasswick::Core::Objects::UnitAudioBase, ActionAudioMap)

    void ActionStarted(eAction action);
    void PlayVocalClip(eSFX sfx, float startPct, float pitchAddition, eAudioSourceIndex audioSourceIndex);
    // The collect clip, from the start, on the first source.
    void PlayCollectVoice(float pitchAddition) override {
        PlayVocalClip(eSFX::CollectAttraction, 0, pitchAddition, eAudioSourceIndex::Dummy);
    }

    // The pitch the action is voiced at before the channel's own clamp.
    float ActionPitch(eAction action) const;
};
ENGINE_CLASS(DragonUnitAudio, Brasswick::Core::Objects::UnitAudioBase);

} // namespace Cindervale
