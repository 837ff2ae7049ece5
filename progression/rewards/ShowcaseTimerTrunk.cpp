/*
 * Adds a saved unlock flag in front of the ordinary timed chest. While the flag is false,
 * Initialize and CanClaim stop before reaching the base class, so no wait is started. Unlock sends
 * the unlock event, or sets the flag itself when no event can be had, and then runs Initialize
 * again, which now passes through to the base timer logic.
 */
#include "progression/rewards/ShowcaseTimerTrunk.h"

#include <limits>

#include "idle/SavedDataManager.h"
#include "idle/StaticDataRegistration.h"
#include "idle/TicworkLog.h"
#include "progression/rewards/TimerTrunkEvents.h"

namespace Ticwork {

ShowcaseTimerTrunkData::ShowcaseTimerTrunkData(std::string id, std::string rewardId, float durationInSeconds,
                                               float initialDurationInSeconds, std::string unlockStageId,
                                               bool isContentSpecific)
    : TimerTrunkData(std::move(id), std::move(rewardId), durationInSeconds, initialDurationInSeconds,
                     isContentSpecific),
      _unlockStageId(std::move(unlockStageId)) {}

// Must create the same type that CreateEntity requests from the saved-data manager, since the base
// record has no unlock flag.
std::shared_ptr<ISavedData> ShowcaseTimerTrunkData::CreateSavedData(const std::string& savedId,
                                                                    const IDependencyContainer& container) {
    return std::make_shared<ShowcaseTimerTrunkSavedData>(savedId, container);
}

Engine::Task<std::shared_ptr<IEntityController>> ShowcaseTimerTrunkData::CreateEntity(
    std::shared_ptr<IDependencyContainer> container) {
    TimerTrunkDetail::Services services;
    if (!TimerTrunkDetail::ResolveServices(container, services))
        return TimerTrunkDetail::Failed("ShowcaseTimerTrunkData", id(),
                                        "the container lacks the saved-data manager, the event manager or the "
                                        "timer service.");
    std::shared_ptr<ShowcaseTimerTrunkData> self = SharedAs<ShowcaseTimerTrunkData>();
    if (!self)
        return TimerTrunkDetail::Failed("ShowcaseTimerTrunkData", id(), "the record is not shared.");
    // The record is passed as a copy of the pointer because self is still needed for the
    // parameters below, where it is moved.
    auto saved =
        services.savedDataManager->GetSavedData<ShowcaseTimerTrunkSavedData, ShowcaseTimerTrunkData>(id(), self);
    if (!saved)
        return TimerTrunkDetail::Failed("ShowcaseTimerTrunkData", id(), "no saved record of the chest's kind.");
    ShowcaseTimerTrunkParameters parameters{id(), services.timerService, services.eventManager, std::move(self),
                                            std::move(saved)};
    std::shared_ptr<IEntityController> trunk = std::make_shared<ShowcaseTimerTrunk>(std::move(parameters));
    return Engine::Task<std::shared_ptr<IEntityController>>::FromResult(std::move(trunk));
}

void ShowcaseTimerTrunkSavedData::SetUnlocked(bool unlocked) {
    _unlocked = unlocked;
    Save();
}

void ShowcaseTimerTrunkSavedData::Reset() {
    // Set before the base reset, because that call does the saving and so writes the cleared flag
    // along with the timer fields.
    _unlocked = false;
    TimerTrunkSavedData::Reset();
}

// Copies the pointers out of a const reference. The base class is built before the members, which
// then move from the same struct, so moving here would leave them null. Base and derived class
// thus share one record and one saved record.
TimerTrunkParameters ShowcaseTimerTrunk::BaseParameters(const ShowcaseTimerTrunkParameters& parameters) {
    return TimerTrunkParameters{parameters.instanceId, parameters.timerService, parameters.eventManager,
                                parameters.timerTrunkData, parameters.timerTrunkSavedData};
}

ShowcaseTimerTrunk::ShowcaseTimerTrunk(ShowcaseTimerTrunkParameters parameters)
    : TimerTrunk(BaseParameters(parameters)),
      _showcaseTimerTrunkData(std::move(parameters.timerTrunkData)),
      _showcaseTimerTrunkSavedData(std::move(parameters.timerTrunkSavedData)) {}

bool ShowcaseTimerTrunk::isUnlocked() const {
    return _showcaseTimerTrunkSavedData && _showcaseTimerTrunkSavedData->unlocked();
}

// A locked chest gets no start time here. Its saved start stays 0 after a reset, so the first
// Initialize after unlocking takes the base class's Restart branch with the initial duration.
void ShowcaseTimerTrunk::Initialize() {
    if (isUnlocked())
        TimerTrunk::Initialize();
}

bool ShowcaseTimerTrunk::CanClaim() {
    return isUnlocked() && TimerTrunk::CanClaim();
}

double ShowcaseTimerTrunk::CalculateDurationRemaining() {
    // The base constructor already sets a subscription, so this fallback matters only if it was
    // later set to null.
    if (!timerSubscription()) {
        const int64_t start = _showcaseTimerTrunkSavedData ? _showcaseTimerTrunkSavedData->timeStarted() : 0;
        SetTimerSubscription(std::make_shared<TimerSubscription>(targetDuration(), start, false));
    }
    // Both values become doubles before the subtraction, so it cannot overflow as integers could.
    // The result is negative once the end has passed: an end of 5000 at time 7000 gives -2000.
    return static_cast<double>(timerSubscription()->endTimestamp()) - static_cast<double>(Now());
}

bool ShowcaseTimerTrunk::Unlock() {
    if (isUnlocked() || !_showcaseTimerTrunkSavedData)
        return false;
    if (std::shared_ptr<ShowcaseTimerTrunkUnlockedPlayerEvent> unlocked =
            TakeEvent<ShowcaseTimerTrunkUnlockedPlayerEvent>("Unlock")) {
        unlocked->Initialize(shared_from_this());
        // Initialize below tests the saved flag, so the flag has to be set by the time Dispatch
        // returns for the wait to start.
        eventManager()->Dispatch(unlocked, this);
    } else {
        // The unlock is the player's progress: keep it without the notice.
        _showcaseTimerTrunkSavedData->SetUnlocked(true);
    }
    Initialize();
    return true;
}

TICWORK_STATIC_DATA_ASSET(ShowcaseTimerTrunkDataAsset);

} // namespace Ticwork
