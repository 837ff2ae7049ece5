/*
 * Finds the reward record that the levels share and gives readers a list they can walk without
 * first testing whether rewards were granted.
 */
#include "stage/AscensionInstanceParams.h"

#include "gameplay/GameplayService.h"
#include "stage/AscensionChoreography.h"

namespace Cindervale {

const std::vector<std::shared_ptr<RewardData>>& AscensionInstanceParams::RewardList() const {
    // Static, because the method returns a reference and the empty list must outlive the call.
    static const std::vector<std::shared_ptr<RewardData>> none;
    return Rewards ? *Rewards : none;
}

std::shared_ptr<AscensionInstanceParams> AscensionInstanceParams::Active(const Brasswick::Core::GameplayService* gameplay) {
    if (gameplay == nullptr) return nullptr;
    if (auto* choreography = dynamic_cast<IAscensionChoreography*>(gameplay->Choreographer.Get()))
        if (std::shared_ptr<AscensionInstanceParams> kept = choreography->SharedAscensionParams()) return kept;
    return std::dynamic_pointer_cast<AscensionInstanceParams>(gameplay->ActiveInitParams);
}

} // namespace Cindervale
