#pragma once
// What the game's event settings ask of the live-event service: report the
// progress of a server event, and finish an event whose end rewards were
// claimed (with the backend's answer) or could not be claimed (none).
#include <memory>
#include <string>

#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"

namespace Brasswick::Services::Models {
class CalculateEventRewardsResponse;
}
namespace Ticwork::Cindervale {
class CindervaleEventSettings;
}

namespace Cindervale {

class ICindervaleLiveEventService {
public:
    virtual ~ICindervaleLiveEventService() = default;
    virtual Engine::Task<void> UpdateProgress(std::string eventId, double finalValue, double currentValue,
                                              double payoutPerMillisecond, int64_t adBonusEndTime,
                                              double adBonusValue) = 0;
    virtual void ClaimEventRewards(
        const std::shared_ptr<Ticwork::Cindervale::CindervaleEventSettings>& settings,
        const std::shared_ptr<Brasswick::Services::Models::CalculateEventRewardsResponse>& response) = 0;
};
ENGINE_INTERFACE(ICindervaleLiveEventService);

} // namespace Cindervale
