#pragma once
// The game's live-event settings: a framework event whose times come from
// the backend's schedule. The paired server event (CindervaleLiveEventInfo)
// gives the start and end; without it the settings are never active.
//
// - Coming soon: a one-shot timer to the server start, then StartEvent.
// - Running: started with the server's start time (also when paired late),
//   a one-shot timer of the server duration from the server start; its end
//   records min(now, saved start + local duration).
// - While the event's world is loaded the gains of the event currency are
//   counted (losses are not), and reported to the live-event service; a
//   pause, the app's quit and the world's clearing save the count first.
// - The end rewards are claimed once, through the backend: the claimed flag
//   is saved before anything is granted, and a failed claim leaves the event
//   claimable.
//
// Started and ended events carry the settings id. Main thread only; the
// reports and the claim are tasks.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "events/CindervaleLiveEventInfo.h"
#include "idle/ClearContentPlayerEvent.h"
#include "idle/ContentEvents.h"
#include "kernel/InjectAttribute.h"
#include "ui/hud/CindervaleUIService.h"
#include "progression/events/EventSettings.h"
#include "progression/events/EventSettingsData.h"

namespace Brasswick::Services {
class CindervaleBackendCloudCodeService;
}
namespace Brasswick::Core::Backend {
class BackendClientService;
}
namespace Brasswick::Core {
class IAssetBundleService;
}
namespace Cindervale {
class IGameAnalytics;
class ICindervaleLiveEventService;
} // namespace Cindervale

namespace Ticwork {
class CurrencyChangedEvent;
class CurrencyRewardData;
class ICurrency;
class ICurrencyManager;
class ILoaderService;
class IProjectionService;
class IRewardManager;
class IStaticDataManager;
} // namespace Ticwork

namespace Ticwork::Cindervale {

class CurrencyAssetData;
class LeaderBoardRewards;

class CindervaleEventSettingsData : public EventSettingsData {
public:
    CindervaleEventSettingsData() = default;
    CindervaleEventSettingsData(std::string id, std::string eventContentId, std::string claimInContentId,
                                std::vector<MilestoneRewardPair> milestoneRewards, float eventDurationInSeconds,
                                std::string topPrizeMilestoneId, std::string title, std::string description);

    const std::string& topPrizeMilestoneId() const { return _topPrizeMilestoneId; }
    const std::string& description() const { return _description; }
    const std::string& title() const { return _title; }
    const std::string& gameCurrencyId() const { return _gameCurrencyId; }
    const std::string& currencyAssetName() const { return _currencyAssetName; }
    const std::string& levelData() const { return _levelData; }
    void SetGameCurrencyId(std::string id) { _gameCurrencyId = std::move(id); }
    void SetLevelData(std::string levelData) { _levelData = std::move(levelData); }
    void SetCurrencyAssetName(std::string name) { _currencyAssetName = std::move(name); }

    std::shared_ptr<ISavedData> CreateSavedData(const std::string& savedId,
                                                const IDependencyContainer& container) override;
    // Loads the event's CurrencyAssetData (currencyAssetName in the archive
    // "currency_assets", through the kernel's archive service) and builds
    // the settings with the framework's services.
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(
        std::shared_ptr<IDependencyContainer> container) override;

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<CindervaleEventSettingsData>& fields);

private:
    std::shared_ptr<Brasswick::Core::IAssetBundleService> _assetBundleService;
    std::string _topPrizeMilestoneId;
    std::string _description;
    std::string _title;
    std::string _gameCurrencyId;
    std::string _currencyAssetName;
    std::string _levelData;

    ENGINE_JSON_FIELDS(CindervaleEventSettingsData, EventSettingsData, _topPrizeMilestoneId, _description, _title,
                       _gameCurrencyId, _currencyAssetName, _levelData)
};
ENGINE_CLASS(CindervaleEventSettingsData, EventSettingsData);

class CindervaleEventSettingsDataAsset final : public StaticDataAsset<CindervaleEventSettingsData, IEventSettingsData> {
public:
    using StaticDataAsset::StaticDataAsset;
};
ENGINE_CLASS(CindervaleEventSettingsDataAsset);

// The framework record's keys, then "_payoutCurrencyPerMillisecond" and
// "_progress" (the progress at the last report).
class CindervaleEventSettingsSavedData : public EventSettingsSavedData {
public:
    CindervaleEventSettingsSavedData() = default;
    CindervaleEventSettingsSavedData(std::vector<std::string> milestoneIds, std::string savedId,
                                     const IDependencyContainer& container)
        : EventSettingsSavedData(std::move(milestoneIds), std::move(savedId), container) {}

    double payoutCurrencyPerMillisecond() const { return _payoutCurrencyPerMillisecond; }
    double progress() const { return _progress; }
    // Each saves.
    void SetPayoutCurrencyPerMillisecond(double value);
    void UpdateProgress(double value);
    // The framework record's reset, then both values 0.
    void Reset() override;

private:
    double _payoutCurrencyPerMillisecond = 0;
    double _progress = 0;

    ENGINE_JSON_FIELDS(CindervaleEventSettingsSavedData, EventSettingsSavedData, _payoutCurrencyPerMillisecond,
                       _progress)
    TICWORK_SAVED_DATA(CindervaleEventSettingsSavedData)
};
ENGINE_CLASS(CindervaleEventSettingsSavedData, EventSettingsSavedData);

struct CindervaleEventSettingsParameters : EventSettingsParameters {
    std::shared_ptr<IEngineEventListener> engineEventListener;
    std::shared_ptr<IRewardManager> rewardManager;
    std::shared_ptr<ICurrencyManager> currencyManager;
    std::shared_ptr<ILoaderService> loaderService;
    std::shared_ptr<IProjectionService> projectionService;
    std::shared_ptr<IStaticDataManager> staticDataManager;
    std::shared_ptr<CurrencyAssetData> currencyAssetData;
};

class CindervaleEventSettings : public EventSettings {
public:
    // The currency the claim's soft value is added to.
    static constexpr const char* kSoftCurrencyId = "mg01_currency_soft";

    explicit CindervaleEventSettings(CindervaleEventSettingsParameters parameters);
    ~CindervaleEventSettings() override;

    // The live-event service's info: it sees the server's reply to a join.
    const std::shared_ptr<::Cindervale::CindervaleLiveEventInfo>& EventInfo() const { return _eventInfo; }
    bool HasServerData() const { return _eventInfo != nullptr; }
    std::string ServerId() const { return _eventInfo ? _eventInfo->ServerEventId() : std::string(); }
    int64_t StartTimestamp() const { return _eventInfo ? _eventInfo->StartTimeStamp() : -1; }
    int64_t EndTimestamp() const { return _eventInfo ? _eventInfo->EndTimeStamp() : -1; }
    int64_t Duration() const { return _eventInfo ? _eventInfo->EndTimeStamp() - _eventInfo->StartTimeStamp() : 0; }
    int64_t TimeUntilStart() const { return StartTimestamp() - Now(); }
    int64_t TimeRemaining() const { return EndTimestamp() - Now(); }
    bool IsComingSoon() const { return TimeUntilStart() >= 0; }
    bool HasStarted() const;
    bool HasJoined() const { return _eventInfo && _eventInfo->Joined(); }
    bool HasEnded() const { return _eventInfo && _eventInfo->HasEnded(Now()); }
    bool IsRegularEvent() const { return _eventInfo && _eventInfo->IsRegularEvent(); }
    bool IsLeaderBoardEvent() const { return _eventInfo && _eventInfo->IsLeaderBoardEvent(); }
    double Progress() const { return _progress; }
    // The event's currency presentation; none when it could not be loaded.
    const std::shared_ptr<Ticwork::Cindervale::CurrencyAssetData>& CurrencyAssetData() const {
        return _currencyAssetData;
    }
    // The currency reward of the top-prize milestone; none when it has none.
    const std::shared_ptr<CurrencyRewardData>& TopPrizeRewardData() const { return _topPrizeRewardData; }
    // The currency reward of each milestone that has one, by milestone id.
    const std::map<std::string, std::shared_ptr<CurrencyRewardData>>& RewardDataMap() const {
        return _rewardDataMap;
    }
    // The prize table of a leaderboard event; none for a regular event or without one.
    const std::shared_ptr<LeaderBoardRewards>& leaderBoardRewards() const { return _leaderBoardRewards; }
    const std::shared_ptr<CindervaleEventSettingsData>& cindervaleEventSettingsData() const { return _data; }
    const std::shared_ptr<CindervaleEventSettingsSavedData>& cindervaleEventSettingsSavedData() const {
        return _saved;
    }

    // The server event is in progress.
    bool isActive() const override;
    void Cleanup(const std::shared_ptr<IEntityCache>& entityCache) override;
    // Starts with the server's start time, whatever the argument.
    void StartEvent(int64_t timestamp) override;
    void EndEvent(int64_t timestampInMilliseconds) override;
    // Ended on the server, joined, in the claim content, and not yet claimed.
    bool CanClaimRewards(const std::string& contentId) override;
    // The reward ids the backend answered at the claim.
    std::vector<std::string> GetRewardIds() override { return _rewardIdsFromServer; }
    std::shared_ptr<ITimerSubscription> timerSubscription() const override { return _subscription; }
    void OnTimerEnded(int64_t count) override;

    // Pairs the server event (none: unpaired): loads the prize table of a
    // leaderboard event, prepares the milestone rewards (once per entity),
    // then sets the timers. Not awaited by its callers.
    Engine::Task<void> Initialize(std::shared_ptr<::Cindervale::CindervaleLiveEventInfo> eventInfo);
    void Reset();
    bool IsMilestoneComplete(const std::string& milestoneId) const;
    bool AnyMilestonesComplete() const;
    void InitializeProgress();
    // Reports the progress (with the projection to the end when predict).
    Engine::Task<void> UpdateProgress(bool predict);
    Engine::Task<void> ClaimRewardsAsync();

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<CindervaleEventSettings>& fields);

protected:
    void OnContentInitialized(ContentInitializedEvent& event) override;
    virtual void OnPause(bool paused);
    virtual void OnPreApplicationTerminate();
    virtual void OnPreClearContent(PreClearContentEvent& event);
    virtual void OnCurrencyChanged(CurrencyChangedEvent& event);

    std::shared_ptr<::Cindervale::ICindervaleLiveEventService> _liveEventService;
    Engine::Ref<Brasswick::UI::CindervaleUIService> _uiService;
    std::shared_ptr<Brasswick::Services::CindervaleBackendCloudCodeService> _cloudCodeService;
    std::shared_ptr<::Cindervale::IGameAnalytics> _analyticsService;
    std::shared_ptr<Brasswick::Core::Backend::BackendClientService> _backendClientService;

private:
    void OnClearContent(ClearContentPlayerEvent& event);
    void InitializeRewards();
    std::shared_ptr<CurrencyRewardData> FindMilestoneCurrencyRewardData(const std::string& milestoneId) const;
    void InitializeTimers();
    void SubscribeServerTimer(int64_t duration, int64_t initialTimestamp);
    void SetPayoutCurrencyPerMillisecond();
    // Saves the payout rate and the progress, then reports with the projection to the end.
    void SaveAndReportProgress();
    double PayoutPerMillisecond() const;
    std::shared_ptr<class CindervaleEventContent> LoadedEventContent() const;
    void SubscribeContentHandlers();
    void UnsubscribeContentHandlers();
    template <class T>
    void Announce(const char* operation);

    std::shared_ptr<CindervaleEventSettingsData> _data;
    std::shared_ptr<CindervaleEventSettingsSavedData> _saved;
    std::shared_ptr<IEngineEventListener> _engineEventListener;
    std::shared_ptr<IRewardManager> _rewardManager;
    std::shared_ptr<ICurrencyManager> _currencyManager;
    std::shared_ptr<ILoaderService> _loaderService;
    std::shared_ptr<IProjectionService> _projectionService;
    std::shared_ptr<IStaticDataManager> _staticDataManager;
    std::shared_ptr<Ticwork::Cindervale::CurrencyAssetData> _currencyAssetData;
    std::shared_ptr<CurrencyRewardData> _topPrizeRewardData;
    std::map<std::string, std::shared_ptr<CurrencyRewardData>> _rewardDataMap;
    bool _rewardsInitialized = false;
    std::shared_ptr<LeaderBoardRewards> _leaderBoardRewards;
    std::shared_ptr<::Cindervale::CindervaleLiveEventInfo> _eventInfo;
    std::shared_ptr<ITimerSubscription> _subscription;
    double _progress = 0;
    std::shared_ptr<ICurrency> _targetCurrency;
    std::weak_ptr<IContent> _content;
    std::vector<std::string> _rewardIdsFromServer;
};
ENGINE_CLASS(CindervaleEventSettings, EventSettings);

} // namespace Ticwork::Cindervale
