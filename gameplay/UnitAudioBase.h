#pragma once
// A unit's voice: an audio channel (several engine sources played in turn) that knows the
// unit it speaks for. The unit gives itself and initialises it when the unit is initialised,
// then calls UpdateAudio every frame.
#include <string>
#include <vector>

#include "kernel/AudioService.h"
#include "kernel/BaseAudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "kernel/DiscStorageService.h"
#include "kernel/InjectAttribute.h"

namespace Brasswick::Core::Objects {

class UnitInstanceBase;

class UnitAudioBase : public Engine::ComponentImpl<UnitAudioBase, BaseAudioSource> {
public:
    // The owner, given by the unit before it initialises the channel.
    Engine::Ref<UnitInstanceBase> Unit;
    // Clips the unit may voice while idle; none by default.
    std::vector<std::string> AmbientVocalClips;

    ENGINE_JSON_FIELDS(UnitAudioBase, BaseAudioSource, AmbientVocalClips)

    // The channel's set-up, with the audio and preference services of the container.
    void Initialize() override;
    // Every frame, from the unit's update; nothing here.
    virtual void UpdateAudio() {}
    // The unit picked a collectable up; `pitchAddition` raises the voice for a combo. The
    // game's unit voices say so; nothing here.
    virtual void PlayCollectVoice(float pitchAddition) { (void)pitchAddition; }

    static void DeclareInjectedFields(InjectedFields<UnitAudioBase>& fields);

protected:
    std::shared_ptr<AudioService> unitAudioService;
    std::shared_ptr<DiscStorageService> unitDiscStorageService;
};
ENGINE_CLASS(UnitAudioBase, BaseAudioSource);

} // namespace Brasswick::Core::Objects
