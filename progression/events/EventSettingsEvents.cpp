/*
 * Pays out the rewards that a live event's settings have earned. Initialize hands over the
 * settings, Apply reads the earned ids, marks the saved record claimed and passes the ids to the
 * inherited GrantRewards, and OnReturnToPool lets go of the settings.
 */
#include "progression/events/EventSettingsEvents.h"

#include "idle/Exceptions.h"
#include "idle/TicworkLog.h"

namespace Ticwork {

ClaimEventRewardsPlayerEvent::ClaimEventRewardsPlayerEvent(const std::shared_ptr<IRewardManager>& rewardManager,
                                                           const std::shared_ptr<ICurrencyManager>& currencyManager,
                                                           const std::shared_ptr<IEventManager>& eventManager)
    : GrantRewardPlayerEvent(rewardManager, currencyManager, eventManager) {
    // The list is inherited, so it can be assigned only after the base constructor has run.
    _typesToDispatchAs = EventTypes<ClaimEventRewardsPlayerEvent>();
}

void ClaimEventRewardsPlayerEvent::Initialize(std::shared_ptr<IEventSettings> eventSettings) {
    _eventSettings = std::move(eventSettings);
}

void ClaimEventRewardsPlayerEvent::Apply() {
    std::shared_ptr<IEventSettingsSavedData> saved = _eventSettings ? _eventSettings->eventSettingsSavedData() : nullptr;
    if (!saved) {
        TicworkLog::LogException(NullReferenceException(
            std::string("[ClaimEventRewardsPlayerEvent][Apply] ") +
            (_eventSettings ? "The event settings <b>" + _eventSettings->instanceId() + "</b> have no saved record"
                            : "No event settings were given") +
            "; nothing is granted."));
        // The inherited grant still runs, with an empty id list.
        GrantRewards({}, 0);
        return;
    }
    // Read before the record changes, so the grant uses the list as it stood before the claim.
    const std::vector<std::string> rewardIds = _eventSettings->GetRewardIds();
    saved->SetRewardsClaimed();
    GrantRewards(rewardIds, NewRandomSeed());
}

void ClaimEventRewardsPlayerEvent::OnReturnToPool() {
    GrantRewardPlayerEvent::OnReturnToPool();
    _eventSettings.reset();
}

} // namespace Ticwork
