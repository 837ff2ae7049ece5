/*
 * Turns an authored event record into a running entity and implements the saved state that belongs
 * to it. CreateEntity resolves the services, fetches the saved record under the data's own id and
 * hands both records to a new EventSettings. The saved record starts with one completion entry per
 * authored milestone, and Load adds entries that the stored ones lack. Its changing methods set
 * their fields first and then call Save.
 */
#include "progression/events/EventSettingsData.h"

#include <algorithm>

#include "idle/Exceptions.h"
#include "idle/SavedDataManager.h"
#include "idle/StaticDataExceptions.h"
#include "idle/StaticDataRegistration.h"
#include "idle/TicworkLog.h"
#include "idle/TimerUtil.h"
#include "progression/IRewardData.h"
#include "progression/events/EventSettings.h"

namespace Ticwork {

namespace {

using EntityTask = Engine::Task<std::shared_ptr<IEntityController>>;

// Wraps the error in a failed task instead of throwing, so callers of CreateEntity meet these
// failures in the task they get back.
EntityTask Failed(const std::string& id, const std::string& what) {
    return EntityTask::FromException(
        std::make_exception_ptr(DataException("[EventSettingsData][Create] <b>" + id + "</b>: " + what)));
}

} // namespace

EventSettingsData::EventSettingsData(std::string id, std::string eventContentId, std::string claimInContentId,
                                     std::vector<MilestoneRewardPair> milestoneRewards, float eventDurationInSeconds)
    : _id(std::move(id)),
      _eventContentId(std::move(eventContentId)),
      _claimInContentId(std::move(claimInContentId)),
      _milestoneRewards(std::move(milestoneRewards)),
      _eventDurationInSeconds(eventDurationInSeconds) {}

// Single precision rounds long durations: 86400.5 seconds give 86400496 milliseconds, not
// 86400500.
int64_t EventSettingsData::eventDurationInMilliseconds() const {
    return TimerUtil::SecondsToMilliseconds(_eventDurationInSeconds);
}

std::vector<std::string> EventSettingsData::MilestoneIds() const {
    std::vector<std::string> ids;
    ids.reserve(_milestoneRewards.size());
    for (const MilestoneRewardPair& pair : _milestoneRewards)
        ids.push_back(pair.milestoneId());
    return ids;
}

std::shared_ptr<ISavedData> EventSettingsData::CreateSavedData(const std::string& savedId,
                                                               const IDependencyContainer& container) {
    // The ids are passed as a present list even when there are none, so an event without
    // milestones gets an empty record and no warning.
    return std::make_shared<EventSettingsSavedData>(MilestoneIds(), savedId, container);
}

// The first matching pair wins: with pairs (m1, r1) and (m1, r2), m1 yields r1.
// EventSettings::GetRewardIds catches the exception for each milestone, so one missing mapping
// does not lose the other rewards.
std::string EventSettingsData::GetMappedRewardId(const std::string& milestoneId) const {
    for (const MilestoneRewardPair& pair : _milestoneRewards)
        if (pair.milestoneId() == milestoneId)
            return pair.rewardId();
    throw DataNotFoundException("Could not find mapped rewardId for milestone: " + milestoneId);
}

void EventSettingsData::DeclareGuidReferences(GuidReferences& references) const {
    // The rewards are granted in the claim content, whose databases hold them.
    // The milestones belong to the event content's database, which is loaded
    // apart, so their ids are not checked here.
    for (size_t i = 0; i < _milestoneRewards.size(); ++i)
        references.Add("_milestoneRewards[" + std::to_string(i) + "]._rewardId", _milestoneRewards[i].rewardId(),
                       GuidReferenceAttribute({Engine::Types::Of<IRewardData>()}));
}

EntityTask EventSettingsData::CreateEntity(std::shared_ptr<IDependencyContainer> container) {
    if (!container || !container->IsBound<ISavedDataManager>() || !container->IsBound<IEventManager>() ||
        !container->IsBound<ITimerService>())
        return Failed(_id, "the container lacks the saved-data manager, the event manager or the timer service.");
    auto savedDataManager = container->Resolve<ISavedDataManager>();
    auto eventManager = container->Resolve<IEventManager>();
    auto timerService = container->Resolve<ITimerService>();
    // Tested again because a bound type may still resolve to null.
    if (!savedDataManager || !eventManager || !timerService)
        return Failed(_id, "the container lacks the saved-data manager, the event manager or the timer service.");
    // The entity shares ownership of this record, so the record must itself be held by a shared
    // pointer.
    std::shared_ptr<IEventSettingsData> self = SharedAs<IEventSettingsData>();
    if (!self)
        return Failed(_id, "the record is not shared.");
    auto saved = savedDataManager->GetSavedData<IEventSettingsSavedData, IEventSettingsData>(_id, self);
    if (!saved)
        return Failed(_id, "no saved record of the event settings' kind.");
    EventSettingsParameters parameters{_id, std::move(self), std::move(saved), std::move(eventManager),
                                       std::move(timerService)};
    // Has to be created as a shared object: SubscribeTimer and ClaimRewards lock weak_from_this()
    // and give up without an owner.
    std::shared_ptr<IEntityController> settings = std::make_shared<EventSettings>(std::move(parameters));
    return EntityTask::FromResult(std::move(settings));
}

EventSettingsSavedData::EventSettingsSavedData(std::optional<std::vector<std::string>> milestoneIds,
                                               std::string savedId, const IDependencyContainer& container)
    : BaseSavedData(std::move(savedId), container) {
    if (!milestoneIds) {
        TicworkLog::LogWarning("<b>EventRewardMapSavedData</b> milestoneIds data array is null");
        return;
    }
    // Kept apart from the completion records because Load needs the authored ids after stored
    // records have replaced those made here.
    _milestoneIds = std::move(*milestoneIds);
    _milestoneCompletionInfo.reserve(_milestoneIds.size());
    for (const std::string& id : _milestoneIds)
        _milestoneCompletionInfo.emplace_back(id);
}

// With data m1, m2, m3 and stored records m1, m2, this appends m3. Without it CompleteMilestone
// would find no record for m3 and drop the completion. Additions go to the end, so the order can
// differ from the data, and stored records the data no longer lists are kept.
void EventSettingsSavedData::Load() {
    BaseSavedData::Load();
    for (const std::string& id : _milestoneIds) {
        const bool recorded = std::any_of(_milestoneCompletionInfo.begin(), _milestoneCompletionInfo.end(),
                                          [&](const MilestoneCompletionInfo& info) { return info.milestoneId == id; });
        if (!recorded)
            _milestoneCompletionInfo.emplace_back(id);
    }
}

// Stamps the first record with this id, replacing any earlier time. An unknown id changes nothing
// and saves nothing.
void EventSettingsSavedData::CompleteMilestone(const std::string& milestoneId, int64_t timestampInMilliseconds) {
    for (MilestoneCompletionInfo& info : _milestoneCompletionInfo) {
        if (info.milestoneId == milestoneId) {
            info.completionTime = timestampInMilliseconds;
            Save();
            return;
        }
    }
}

// Sets the start alone. An end from an earlier run stays until Reset, and until then
// EventSettings::isActive() remains false.
void EventSettingsSavedData::StartEvent(int64_t timestampInMilliseconds) {
    _timeStartedInMilliseconds = timestampInMilliseconds;
    Save();
}

// isComplete() tests for a value above 0, so only a positive timestamp marks the event as ended.
void EventSettingsSavedData::EndEvent(int64_t timestampInMilliseconds) {
    _timeCompletedInMilliseconds = timestampInMilliseconds;
    Save();
}

// From here on EventSettings::CanClaimRewards refuses, until Reset clears the flag.
void EventSettingsSavedData::SetRewardsClaimed() {
    _areRewardsClaimed = true;
    Save();
}

void EventSettingsSavedData::Reset() {
    for (MilestoneCompletionInfo& info : _milestoneCompletionInfo)
        info.Reset();
    _areRewardsClaimed = false;
    _timeStartedInMilliseconds = 0;
    _timeCompletedInMilliseconds = 0;
    // Saved once, after all fields are cleared, so that no half-reset state is handed to Save.
    Save();
}

// The string names the authored array in the entities database, so the two must be renamed
// together.
TICWORK_STATIC_DATA_ARRAY(IEventSettingsData, "_eventSettingsData");
TICWORK_STATIC_DATA_ASSET(EventSettingsDataAsset);

} // namespace Ticwork
