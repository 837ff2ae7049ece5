#pragma once
// The game's live-event service. It pairs every server event with the event
// settings its game data names (each settings runs the one of its events that
// ends first), lists the paired events for the gameplay HUD, switches the game
// into an event's world and back, reports the progress every 30 s while an
// event world is loaded, and at an event's end takes the player back to the
// content where its rewards are claimed. Claiming grants the backend's
// rewards, finishes the event on the server, shows what was granted, resets
// and re-pairs the settings and deletes the event's saved records.
//
// Pairing waits for a content: the framework services it needs come from the
// content's container (InitializeContent, ClearContent). Main thread only;
// pairing, switching and reports are tasks nobody awaits.
#include <cstdint>
#include <memory>
#include <exception>
#include <string>
#include <vector>

#include "economy/CurrencyAmount.h"
#include "engine/core/Cancellation.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "events/CindervaleLiveEventInfo.h"
#include "events/ICindervaleLiveEventService.h"
#include "events/LiveEventService.h"
#include "idle/ITimerListener.h"
#include "stage/HudGameplayView.h"

namespace Engine {
class Label;
}
namespace Brasswick::UI {
class CindervaleUIService;
}
namespace Brasswick::Core::AssetBundles {
class AssetBundleService;
}
namespace Brasswick::Core {
class IAssetBundleService;
}
namespace Ticwork {
class IContent;
class ICurrencyManager;
class IDependencyContainer;
class IEventManager;
class IRewardManager;
class ITimerService;
class ITimerSubscription;
class EventStartedEvent;
class EventEndedEvent;
} // namespace Ticwork
namespace Ticwork::Cindervale {
class LeaderBoardRewards;
class LeaderBoardRewardsRankData;
class CindervaleEventContentService;
class CindervalePromoService;
class CindervaleSavedDataManager;
} // namespace Ticwork::Cindervale

namespace Cindervale {

class CindervaleDatabaseService;
class CindervaleMain;
class CindervaleUserService;
class EventMap;
class TicworkService;

class CindervaleLiveEventService final
    : public Brasswick::Core::LiveEvents::LiveEventService<CindervaleLiveEventInfo>,
      public ICindervaleLiveEventService,
      public IGameplayLiveEvents,
      public Ticwork::ITimerListener,
      public std::enable_shared_from_this<CindervaleLiveEventService> {
public:
    using Settings = Ticwork::Cindervale::CindervaleEventSettings;
    using SettingsList = std::vector<std::shared_ptr<Settings>>;

    // Seconds between progress reports in an event world.
    static constexpr int64_t SerializationInterval = 30;

    CindervaleLiveEventService();
    ~CindervaleLiveEventService() override;

    // The tuning's coming-soon seconds in days (single precision, widened).
    double StartOffset() const override;
    // Waits for a content, then pairs.
    Engine::Task<void> LiveEventsReady() override;
    // Pairs the server events with the settings their game data names.
    Engine::Task<void> InitializeEvent();
    // The first asset of the archive "event_maps"; kept as it was without one.
    Engine::Task<void> InitializeEventMap();
    Engine::Task<void> InitializeContent(std::shared_ptr<Ticwork::IContent> content,
                                         std::shared_ptr<Ticwork::IDependencyContainer> dependencyContainer);
    void ClearContent();

    // Switches the game to the content, into the event's world when a paired
    // settings id is given (joining the event first when not joined yet). A
    // switch whose loading fails ends in the loading-error dialog (SwitchFailed).
    void LoadContent(std::string contentId, std::string eventSettingsId);

    // The paired settings, earliest server end first.
    const SettingsList& Events() const { return _events; }
    SettingsList GetActiveEvents() const;
    SettingsList GetComingSoonEvents() const;
    SettingsList GetCompletedEvents() const;
    // Coming soon, in progress or claimable here (for the reminders).
    SettingsList GetRelevantEvents() const;
    std::shared_ptr<CindervaleLiveEventInfo> GetLiveEventInfo(const std::string& eventSettingsId) const;
    const std::shared_ptr<EventMap>& GetEventMap() const { return _eventMap; }

    // The time to the start, else to the end; empty once both are gone.
    static void UpdateTimeText(Engine::Label* label, const std::shared_ptr<Settings>& ev);

    Engine::Task<void> UpdateProgress(std::string eventId, double finalValue, double currentValue,
                                      double payoutPerMillisecond, int64_t adBonusEndTime,
                                      double adBonusValue) override;
    // What a claim granted: the backend's rewards, then a leaderboard event's prizes.
    struct GrantedEventRewards {
        std::vector<Ticwork::CurrencyAmount> rewards;
        std::vector<Ticwork::CurrencyAmount> prizes;
    };

    // Grants the rewards, finishes the event, shows what was granted, resets,
    // re-pairs and deletes its records. Returns at once; a claim while one runs
    // is ignored.
    void ClaimEventRewards(
        const std::shared_ptr<Settings>& eventSettings,
        const std::shared_ptr<Brasswick::Services::Models::CalculateEventRewardsResponse>& response) override;
    // Shows what was granted: the rewards, then a leaderboard event's rank and
    // prizes when any prize was granted; done when the last dialog closed.
    Engine::Task<void> ShowEventRewards(
        std::shared_ptr<Settings> eventSettings,
        std::shared_ptr<Brasswick::Services::Models::CalculateEventRewardsResponse> response,
        GrantedEventRewards granted);
    // The claim flow of ClaimEventRewards, awaitable.
    Engine::Task<void> ClaimEventRewardsAsync(
        std::shared_ptr<Settings> eventSettings,
        std::shared_ptr<Brasswick::Services::Models::CalculateEventRewardsResponse> response);

    // IGameplayLiveEvents
    std::vector<GameplayLiveEvent> CompletedEvents() const override;
    std::vector<GameplayLiveEvent> ComingSoonEvents() const override;
    std::vector<GameplayLiveEvent> ActiveEvents() const override;

    // ITimerListener: the progress report of an event world.
    std::shared_ptr<Ticwork::ITimerSubscription> timerSubscription() const override { return _timerSubscription; }
    void UpdateProgression(float) override {}
    void OnTimerEnded(int64_t count) override;

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<CindervaleLiveEventService>& fields);

private:
    static constexpr const char* kOverlayLeaderBoardEventRewards = "OverlayLeaderBoardEventRewards";

    // Grants the backend's rewards and, for settings with a prize table, the
    // answer's leaderboard prizes (nothing without the bridge).
    GrantedEventRewards GrantEventRewards(
        const Settings& eventSettings, const Brasswick::Services::Models::CalculateEventRewardsResponse& response);
    // The rewards dialog of granted amounts under `title`; done when it closed (at once without amounts).
    Engine::Task<void> ShowGranted(std::vector<Ticwork::CurrencyAmount> amounts, std::string title);
    // The rank dialog of a leaderboard event's end; done when it closed.
    Engine::Task<void> ShowLeaderBoardRank(int position, const Ticwork::Cindervale::LeaderBoardRewardsRankData* rank);
    // The band of the table with the id; none when no band has it.
    static const Ticwork::Cindervale::LeaderBoardRewardsRankData* FindRank(
        const Ticwork::Cindervale::LeaderBoardRewards& table, const std::string& rankId);
    // Pairs; with finishClaimed, then finishes the claims whose finish the backend refused.
    Engine::Task<void> Pair(bool finishClaimed);
    Engine::Task<void> FinishClaimedEvents();
    // After a finished claim: reset, pair again, refresh the HUD, delete the event's records.
    Engine::Task<void> TidyUpClaim(std::shared_ptr<Settings> eventSettings);
    Engine::Task<void> LoadContentAsync(std::string contentId, std::string eventSettingsId);
    // The switch's loading failed: its loading screen goes, the loading-error dialog says why,
    // and its dismissal quits (exit code 1).
    void SwitchFailed(const std::exception_ptr& failure, const std::string& loadingOverlay);
    void OnEventStarted(Ticwork::EventStartedEvent& startedEvent);
    void OnEventEnded(Ticwork::EventEndedEvent& endedEvent);
    void UpdateEventList() const;
    std::shared_ptr<Settings> FindPaired(const std::string& settingsId) const;
    // The info of a server event id; none when the dictionary has none (nothing logged).
    std::shared_ptr<CindervaleLiveEventInfo> LiveEventFor(const std::string& eventId) const;
    std::string CurrentContentId() const;
    bool IsEventWorld() const;
    void SubscribeBus();
    void UnsubscribeBus();

    Engine::Ref<Brasswick::UI::CindervaleUIService> _uiService;
    Engine::Ref<TicworkService> _ticworkService;
    std::shared_ptr<CindervaleUserService> _userService;
    Engine::Ref<Ticwork::Cindervale::CindervalePromoService> _promoService;
    std::shared_ptr<Brasswick::Core::IAssetBundleService> _assetBundleService;
    std::shared_ptr<CindervaleDatabaseService> _databaseService;

    std::shared_ptr<EventMap> _eventMap;
    SettingsList _events;
    std::shared_ptr<Ticwork::IEventManager> _eventManager;
    std::shared_ptr<Ticwork::Cindervale::CindervaleEventContentService> _eventContentService;
    Engine::Ref<CindervaleMain> _cindervaleMain;
    std::shared_ptr<Ticwork::IContent> _content;
    std::shared_ptr<Ticwork::ITimerService> _timerService;
    std::shared_ptr<Ticwork::Cindervale::CindervaleSavedDataManager> _savedDataManager;
    std::shared_ptr<Ticwork::IRewardManager> _rewardManager;
    std::shared_ptr<Ticwork::ICurrencyManager> _currencyManager;
    bool _contentInitialized = false;
    bool _claiming = false;
    std::shared_ptr<Ticwork::ITimerSubscription> _timerSubscription;
    // The ready step's wait for a content; canceled with the service.
    Engine::CancellationTokenSource _lifetime;
};
ENGINE_CLASS(CindervaleLiveEventService, ICindervaleLiveEventService, IGameplayLiveEvents, Brasswick::Core::IInitializable);

} // namespace Cindervale
