#pragma once
// One season of the spell books, live: its dates, its prizes in order, its start and end
// timers, and the points that complete the prizes one after the other. A prize's target is
// a step counted from the completion of the prize before it; points beyond the last prize's
// target are dropped. While the season runs, every gain of the spell-book currency passes
// into the book and leaves the currency ("shrd_currency_spell_book" keeps its earlier
// balance); a season that has not started leaves the currency alone and takes what was
// gathered when it starts. Every change is announced on the framework bus (SpellBookEvents.h).
//
// "Now" is the framework clock (the timer service), the same clock that fires the timers.
// The book's progress record is shared with the spell-book service's saved record.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "events/spellbook/SpellBookRecords.h"
#include "idle/IEntityController.h"
#include "idle/ITimerListener.h"

namespace Ticwork {
class ICurrency;
class ICharacter;
class IReward;
class CurrencyChangedEvent;
} // namespace Ticwork

namespace Cindervale {
class DragonData;
}

namespace Ticwork::Cindervale {

class SpellBookPrize : public std::enable_shared_from_this<SpellBookPrize> {
public:
    using CollectCallback = std::function<void(const std::shared_ptr<SpellBookPrize>&)>;

    // The reward is the reward record `currencyRewardId` when that is set (none, logged by
    // the reward manager, when it is not registered), else `rewardCount` of the currency
    // `rewardId` ("spell_book_prize_{index}"), else none.
    SpellBookPrize(const std::shared_ptr<IRewardManager>& rewardManager, int32_t index, SpellBookPrizeData data,
                   bool rewardCollected, double accumulativeAmount, CollectCallback collectReward);

    const SpellBookPrizeData& data() const { return _data; }
    int32_t index() const { return _index; }
    double progress() const { return _progress; }
    bool rewardCollected() const { return _rewardCollected; }
    const std::shared_ptr<IReward>& reward() const { return _reward; }
    bool completed() const { return _progress >= _data.targetAmount(); }
    double accumulativeTargetAmount() const { return _accumulativeAmount + _data.targetAmount(); }
    double accumulativeProgress() const { return _accumulativeAmount + _progress; }

    // Nothing once collected; else marks it collected and hands it to the book, which pays it.
    void CollectReward();
    void Reset();
    void SetProgress(double progress) { _progress = progress; }
    // A collect that paid nothing leaves the prize collectable.
    void SetRewardCollected(bool collected) { _rewardCollected = collected; }

private:
    SpellBookPrizeData _data;
    int32_t _index = 0;
    double _progress = 0;
    bool _rewardCollected = false;
    std::shared_ptr<IReward> _reward;
    double _accumulativeAmount = 0;
    CollectCallback _collectReward;
};

class SeasonSpellBook : public IEntityController,
                        public ITimerListener,
                        public std::enable_shared_from_this<SeasonSpellBook> {
public:
    enum class GoalType : int32_t { None = 0, MainGame = 1, Event = 2, LastDay = 3 };

    // Finds (or makes) the season's progress record, parses the dates and builds the
    // prizes. Subscribes and dispatches nothing.
    explicit SeasonSpellBook(SpellBookParameters parameters);
    ~SeasonSpellBook() override;
    SeasonSpellBook(const SeasonSpellBook&) = delete;
    SeasonSpellBook& operator=(const SeasonSpellBook&) = delete;

    // "month/day/year" or "month/day/year hour:minute:second", as UTC. Another shape gives
    // the earliest date silently; a number that is not one or is out of range is logged and
    // gives the earliest date. `readable` tells which.
    static Engine::DateTime convertStringToDateTime(const std::string& text, bool* readable = nullptr);

    std::string staticDataId() const override;
    std::string instanceId() const override { return _instanceId; }
    // Leaves the timer service and the currency's notices, then the entity cache.
    void Cleanup(const std::shared_ptr<IEntityCache>& entityCache) override;

    std::shared_ptr<ITimerSubscription> timerSubscription() const override { return _timerSubscription; }
    void UpdateProgression(float) override {}
    // Start when the season is now active, else End.
    void OnTimerEnded(int64_t count) override;

    const std::shared_ptr<SeasonSpellBookData>& data() const { return _data; }
    const std::shared_ptr<SpellBookSavedData>& savedData() const { return _savedData; }
    const std::vector<std::shared_ptr<SpellBookPrize>>& prizes() const { return _prizes; }
    Engine::DateTime startDateTime() const { return _startDateTime; }
    Engine::DateTime endDateTime() const { return _endDateTime; }
    // Both dates were read as written.
    bool datesReadable() const { return _datesReadable; }
    // Readable dates, at least one prize, and the main prize one of them.
    bool IsPlayable() const;
    std::string title() const;
    std::string description() const;

    // At the end instant exactly a season is neither active, coming nor ended.
    bool isActive() const;
    bool isComing() const;
    bool isEnded() const;
    bool finished() const;
    int64_t timeUntilStart() const;
    int64_t timeRemaining() const;
    int64_t duration() const;
    bool hasStarted() const { return _savedData != nullptr; }
    bool completed() const;
    // The prize at the saved index; the last one once all are completed; none without prizes.
    const SpellBookPrizeData* currentPrizeData() const;
    std::shared_ptr<SpellBookPrize> currentPrize() const;
    double currentValue() const;
    double currentTargetAmount() const;
    double currentAccumulativeValue() const;
    double currentAccumulativeTargetAmount() const;
    // None when the main prize index lies outside the prizes.
    std::shared_ptr<SpellBookPrize> MainPrize() const;
    const std::shared_ptr<ICharacter>& mainDragonCharacter() const { return _mainDragonCharacter; }
    // The main dragon's display record from the game's content database; none before the
    // dragon is loaded or without the database.
    std::shared_ptr<::Cindervale::DragonData> mainDragonPrize() const;
    bool subscribedToCurrency() const { return _targetCurrency != nullptr; }

    // Timers, the main dragon, SpellBookInitializeEvent, the currency's notices (once), and
    // for a running season the currency's balance settled into the book.
    void Initialize();
    void InitializeTimers();
    // Progress cleared, the end timer set, the currency's balance taken, SeasonSpellBookStartEvent.
    void Start();
    void End();
    void ClaimGoal(GoalType type);
    void AddAmount(double amount);
    void Reset();
    // Marks the season finished and dispatches SeasonSpellBookFinishEvent with the
    // completed prizes not collected.
    void Finish();

private:
    int64_t Now() const;
    void BuildPrizes();
    void CollectPrize(const std::shared_ptr<SpellBookPrize>& prize);
    void OnCurrencyChanged(CurrencyChangedEvent& event);
    void SubscribeCurrency();
    void UnsubscribeCurrency();
    // A positive balance into the book, a negative one back to 0.
    void SettleCurrency();
    void SaveProgress();
    Engine::Task<void> InitializeMainDragonPrize();
    template <class TEvent>
    void Send();

    std::string _instanceId;
    std::shared_ptr<SeasonSpellBookData> _data;
    std::shared_ptr<SpellBookSavedData> _savedData;
    std::weak_ptr<SeasonSpellBookSavedData> _featureSavedData;
    std::shared_ptr<ITimerService> _timerService;
    std::shared_ptr<ILoaderService> _loaderService;
    std::shared_ptr<IStaticDataManager> _staticDataManager;
    std::shared_ptr<ICurrencyManager> _currencyManager;
    std::shared_ptr<IEventManager> _eventManager;
    std::shared_ptr<IRewardManager> _rewardManager;
    std::shared_ptr<ITimerSubscription> _timerSubscription;
    Engine::DateTime _startDateTime;
    Engine::DateTime _endDateTime;
    bool _datesReadable = true;
    std::vector<std::shared_ptr<SpellBookPrize>> _prizes;
    std::shared_ptr<ICharacter> _mainDragonCharacter;
    std::shared_ptr<ICurrency> _targetCurrency;
    // What the prizes' collect callbacks hold to reach this book.
    std::shared_ptr<SeasonSpellBook*> _callbackOwner;
};
ENGINE_CLASS(SeasonSpellBook, IEntityController, ITimerListener);

} // namespace Ticwork::Cindervale
