#pragma once
// The game's playable world. Its stages come in two pieces: the regular
// stages of the record, played once, then the end-game stages, cycled for
// ever once the last regular day is passed (the stage-advance command moves
// the saved ids). The absolute day index runs across both pieces; the first
// end-game stage has the index of the last regular stage.
//
// The content also keeps the timed chest (unlocked at its stage), the
// advertising boost, the exchange rate of missing resources and the card
// store: in each refresh period three eligible cards of the day are offered,
// and the offer is drawn again when a day is advanced or a nest is newly
// obtained. The refresh period starts over from the moment its end is seen,
// also when it ended while the game was closed (once, however many periods
// were missed).
//
// Record (in a content's entities database under "_contentData"):
//
//     {"type": "CindervaleContentDataAsset", "_data": {"_id": "mg01_content",
//       "_startingCurrencyAmounts": [], "_stageIds": ["s0", "s1"], "_collectorEntityIds": [],
//       "_missingResourcesExchangeRateId": "rate", "_timerTrunkId": "chest",
//       "_timerTrunkUnlockStageId": "s1", "_adWatchBoostId": "ad_boost", "_endGameStageIds": ["e0"]}}
//
// Main thread only. The card draws are not awaited by their callers: two may
// run at once, and the one that finishes last is the saved offer.
#include "cutscenes/ICindervaleContent.h"
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "game/content/GameRecords.h"
#include "idle/Content.h"
#include "idle/ContentData.h"
#include "idle/ContentEvent.h"
#include "idle/EventPools.h"
#include "idle/ITimerListener.h"
#include "idle/TimerService.h"
#include "kernel/InjectAttribute.h"

namespace Brasswick::Core {
class RandomService;
}

namespace Ticwork {
class CurrencyChangedEvent;
class IBoost;
class IExchangeRate;
class IGeneratorEntity;
class ILoaderService;
class IModifierManager;
class IStaticDataManager;
class ShowcaseTimerTrunk;
class TimedBoost;
} // namespace Ticwork

namespace Cindervale {
class CindervaleDatabaseService;
class GameNotification;
class IGameAnalytics;
class ILeaderBoardStageStat;
class ITimerTrunkBadge;
} // namespace Cindervale

namespace Ticwork::Cindervale {

struct CindervaleContentParameters : ContentParameters {
    std::shared_ptr<IBoost> adWatchBoost;
    std::shared_ptr<ITimerService> timerService;
    std::shared_ptr<ILoaderService> loaderService;
    std::shared_ptr<IStaticDataManager> staticDataManager;
    std::shared_ptr<IModifierManager> modifierManager;
    std::shared_ptr<IExchangeRate> missingResourcesRate;
    std::shared_ptr<ShowcaseTimerTrunk> timerTrunk;
    std::vector<std::shared_ptr<StoreCardData>> storeCardDatas;
};

class CindervaleContentData : public ContentData {
public:
    CindervaleContentData() = default;
    CindervaleContentData(std::string id, std::vector<std::string> stageIds,
                          std::vector<CurrencyAmount> startingCurrencyAmounts, std::string adWatchBoostId,
                          std::string missingResourcesExchangeRateId, std::string timerTrunkId,
                          std::vector<std::string> endGameStageIds, std::vector<std::string> collectorEntityIds);

    const std::string& missingResourcesExchangeRateId() const { return _missingResourcesExchangeRateId; }
    const std::string& timerTrunkId() const { return _timerTrunkId; }
    const std::string& timerTrunkUnlockStageId() const { return _timerTrunkUnlockStageId; }
    const std::string& adWatchBoostId() const { return _adWatchBoostId; }
    virtual const std::vector<std::string>& endGameStageIds() const { return _endGameStageIds; }

    // A new CindervaleContentSavedData (no card-store period yet).
    std::shared_ptr<ISavedData> CreateSavedData(const std::string& savedId,
                                                const IDependencyContainer& container) override;
    // Loads the boost, the chest and the exchange rate, then builds the
    // content with its saved record and every store-card record.
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(
        std::shared_ptr<IDependencyContainer> container) override;

protected:
    // The content's parameters from the framework container; the record
    // itself is the content data.
    Engine::Task<CindervaleContentParameters> CreateParameters(std::shared_ptr<IDependencyContainer> container);

private:
    std::string _missingResourcesExchangeRateId;
    std::string _timerTrunkId;
    std::string _timerTrunkUnlockStageId;
    std::string _adWatchBoostId;
    std::vector<std::string> _endGameStageIds;

    ENGINE_JSON_FIELDS(CindervaleContentData, ContentData, _missingResourcesExchangeRateId, _timerTrunkId,
                       _timerTrunkUnlockStageId, _adWatchBoostId, _endGameStageIds)
};
ENGINE_CLASS(CindervaleContentData, ContentData);

class CindervaleContentDataAsset : public StaticDataAsset<CindervaleContentData, IContentData>,
                                   public IContentDataAsset {
public:
    using StaticDataAsset::StaticDataAsset;
};
ENGINE_CLASS(CindervaleContentDataAsset, IContentDataAsset);

// Saved keys after the content record's: "_cardStoreRefreshTimestamp" (start
// of the running card-store period, 0 before the first), "_storeCardSavedDatas"
// (the offer in order with its purchases; null before the first) and
// "_currentEndGameStageId" (empty while a regular stage is played).
class CindervaleContentSavedData : public ContentSavedData {
public:
    CindervaleContentSavedData() = default;
    CindervaleContentSavedData(std::string savedId, const IDependencyContainer& container, int64_t timestamp)
        : ContentSavedData(std::move(savedId), container), _cardStoreRefreshTimestamp(timestamp) {}

    int64_t cardStoreRefreshTimestamp() const { return _cardStoreRefreshTimestamp; }
    const std::optional<std::vector<StoreCardSavedData>>& storeCardSavedDatas() const { return _storeCardSavedDatas; }
    const std::string& currentEndGameStageId() const { return _currentEndGameStageId; }
    // Saves.
    void SetCurrentEndGameStageId(const std::string& stageId);
    // A new period from startTimeMs; saves.
    virtual void Restart(int64_t startTimeMs);
    // The offer, each with no purchase, in the given order; saves.
    void SetStoreCards(const std::vector<std::string>& cardIds);
    // One more purchase of the first entry of the card; an id not offered
    // changes and saves nothing.
    void PurchaseStoreCard(const std::string& cardId);
    // No period, no offer, no end-game stage, then the content record's reset.
    void Reset() override;

private:
    int64_t _cardStoreRefreshTimestamp = 0;
    std::optional<std::vector<StoreCardSavedData>> _storeCardSavedDatas;
    std::string _currentEndGameStageId;

    ENGINE_JSON_FIELDS(CindervaleContentSavedData, ContentSavedData, _cardStoreRefreshTimestamp, _storeCardSavedDatas,
                       _currentEndGameStageId)
    TICWORK_SAVED_DATA(CindervaleContentSavedData)
};
ENGINE_CLASS(CindervaleContentSavedData, ContentSavedData);


// A new card offer of the content was saved; sent without an instance.
class CindervaleContentCardSelectedEvent : public ContentEvent {
public:
    CindervaleContentCardSelectedEvent() : _typesToDispatchAs(EventTypes<CindervaleContentCardSelectedEvent>()) {}
    const std::vector<Engine::TypeId>& dispatchAs() const override { return _typesToDispatchAs; }

private:
    std::vector<Engine::TypeId> _typesToDispatchAs;
};
ENGINE_CLASS(CindervaleContentCardSelectedEvent, ContentEvent);

class CindervaleContent : public Content, public ITimerListener, public ICindervaleContent {
public:
    // The size of a card offer.
    static constexpr int cardStoreAmount = 3;

    explicit CindervaleContent(CindervaleContentParameters parameters);
    ~CindervaleContent() override;
    CindervaleContent(const CindervaleContent&) = delete;
    CindervaleContent& operator=(const CindervaleContent&) = delete;

    // Stage queries; n is the number of regular stages.
    std::string nextStageId() const override;
    int32_t currentStageIndex() const override;
    std::string currentStageId() const override;
    std::shared_ptr<CindervaleContentData> cindervaleContentData() const { return _cindervaleContentData; }
    std::shared_ptr<CindervaleContentSavedData> cindervaleContentSavedData() const { return _cindervaleSavedData; }
    // Position of the first regular id equal to the last one.
    int32_t lastStageIndex() const;
    // The day index across both pieces.
    int32_t absoluteStageIndex() const override;
    std::string nextEndGameStageId() const;
    // The regular id after the given one (an empty argument: the current
    // stage, else the first); empty after the last or for another id.
    std::string GetNextStageId(std::string currentStageId) const;
    // The end-game id after the given one; the first after the last and for
    // any id not in the list.
    std::string GetNextEndGameStageId(const std::string& currentStageId) const;
    bool IsLastStage(const std::string& stageId) const;
    bool IsEndGameStageId(const std::string& stageId) const;
    bool OnLastStage() const;
    bool OnEndGameStage() const;
    // End-game ids count from lastStageIndex; any other id is its regular
    // position (-1 when absent).
    int32_t GetStageIndex(const std::string& stageId) const;
    std::vector<std::string> GetPreviousStageIds() const;

    void Initialize() override;
    void BeginStage(std::shared_ptr<IStage> stage) override;
    // Unlike the framework's, does not end the ascension at once.
    void BeginAscension() override;
    void EndAscension(double ascensionScore) override;
    // The framework's advance, a new offer for the new day, "level_complete".
    void AdvanceStage() override;
    void Cleanup(const std::shared_ptr<IEntityCache>& entityCache) override;

    virtual bool IsEvent() const { return false; }
    // ICindervaleContent: what cut-scenes and promotions read of the content.
    std::string contentId() const override { return staticDataId(); }
    bool hasCurrentStage() const override { return currentStage() != nullptr; }
    bool isEventContent() const override { return IsEvent(); }
    bool onEndGameStage() const override { return OnEndGameStage(); }
    std::string eventSettingsId() const override;
    virtual std::shared_ptr<ShowcaseTimerTrunk> timerTrunk() const { return _timerTrunk; }
    std::shared_ptr<ITimerSubscription> timerSubscription() const override { return _timerSubscription; }
    virtual float progressPercentage() const { return _progressPercentage; }
    virtual float targetDurationInSeconds() const { return _targetDurationInSeconds; }
    // Seconds left of the card-store period.
    virtual float timeRemaining() const;
    virtual std::shared_ptr<IExchangeRate> missingResourcesExchangeRate() const { return _missingResourcesExchangeRate; }
    const std::shared_ptr<TimedBoost>& timedBoost() const { return _timedBoost; }
    std::optional<std::vector<StoreCardSavedData>> storeCardSavedDatas() const;

    // The main object's terminate: the currency handler goes.
    virtual void Shutdown();
    virtual void SubscribeTimer();
    virtual void UnsubscribeTimer();
    void UpdateProgression(float progression) override;
    void OnTimerEnded(int64_t count) override;

    void PurchaseStoreCard(const std::string& cardId);
    // The current stage's automated generators, in stage order.
    std::vector<std::shared_ptr<IGeneratorEntity>> GetAutomateGeneratorEntities() const;
    // Draws an offer (not awaited by its callers).
    Engine::Task<void> SelectStoreCards(bool reset, std::vector<std::string> preSelectedCardIds);

    std::optional<::Cindervale::GameNotification> GetTimerTrunkNotification() const;
    std::optional<::Cindervale::GameNotification> GetTimerTrunkForgotNotification() const;
    std::optional<::Cindervale::GameNotification> GetAdBoostFinishNotification() const;

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<CindervaleContent>& fields);

protected:
    virtual void Start(bool reset);
    virtual void Restart();
    virtual void UnlockTimerTrunk();
    virtual Engine::Task<void> OnCurrencyChangedAsync(std::shared_ptr<CurrencyChangedEvent> event);
    void OnCurrencyChanged(CurrencyChangedEvent& event);

    const std::shared_ptr<ITimerService>& timerService() const { return _timerService; }
    const std::shared_ptr<IEventManager>& eventManager() const { return _eventManager; }

    // Kernel services, injected by Initialize when the kernel container has them.
    std::shared_ptr<::Cindervale::ILeaderBoardStageStat> _cindervaleLeaderBoardService;
    std::shared_ptr<Brasswick::Core::RandomService> _randomService;
    std::shared_ptr<::Cindervale::IGameAnalytics> _analyticsService;
    // The navigation bar's chest badge.
    std::shared_ptr<::Cindervale::ITimerTrunkBadge> _timerTrunkBadge;
    std::shared_ptr<::Cindervale::CindervaleDatabaseService> _databaseService;

private:
    EventHandler<CurrencyChangedEvent> CurrencyChangedHandler();
    std::string DrawCandidate(std::vector<std::string>& candidates);
    std::optional<::Cindervale::GameNotification> Notification(int type, int scheduleType, double value) const;

    std::shared_ptr<CindervaleContentData> _cindervaleContentData;
    std::shared_ptr<CindervaleContentSavedData> _cindervaleSavedData;
    std::shared_ptr<IExchangeRate> _missingResourcesExchangeRate;
    std::shared_ptr<ShowcaseTimerTrunk> _timerTrunk;
    std::shared_ptr<ITimerService> _timerService;
    std::shared_ptr<IModifierManager> _modifierManager;
    std::shared_ptr<ILoaderService> _loaderService;
    std::shared_ptr<IStaticDataManager> _staticDataManager;
    std::vector<std::shared_ptr<StoreCardData>> _storeCardDatas;
    std::shared_ptr<IBoost> _adWatchBoost;
    std::shared_ptr<TimedBoost> _timedBoost;
    std::shared_ptr<ITimerSubscription> _timerSubscription;
    float _progressPercentage = 0;
    float _targetDurationInSeconds = 0;
};
ENGINE_CLASS(CindervaleContent, Content, ITimerListener, ICindervaleContent);

} // namespace Ticwork::Cindervale
