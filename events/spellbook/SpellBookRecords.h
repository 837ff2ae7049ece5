#pragma once
// The records of the season spell books.
//
// Static data, authored in the entities database's "_seasonSpellBookData" array, one data
// asset per season:
//
//     {"type": "SeasonSpellBookDataAsset", "_data": {
//        "_id": "spellbook_2026_01", "_title": "TXT_SPELLBOOK_TITLE", "_description": "TXT_SPELLBOOK_DESC",
//        "_start": "1/5/2026", "_end": "2/2/2026 0:00:00",
//        "_mainGameValue": 10, "_eventValue": 20, "_lastDayValue": 30, "_mainPrizeIndex": 4,
//        "_prizes": [{"_rewardId": "shrd_currency_hard", "_rewardCount": 25, "_currencyRewardId": "",
//                     "_targetAmount": 50}, ...]}}
//
// Dates are "month/day/year" with an optional " hour:minute:second", read as UTC. A prize's
// `_targetAmount` is the points needed from the completion of the prize before it (a step,
// not a running total). A prize pays `_rewardCount` of the currency `_rewardId`, or the
// reward record `_currencyRewardId` when that is set.
//
// Saved data: the whole feature is one record under the saved id "season_spell_book":
//
//     {"_timeCreated": <ms>, "_timeModified": <ms>, "_activeSeason": "spellbook_2026_01" | "" | null,
//      "_active": true, "_seasons": [{"_instanceId": "spellbook_2026_01", "_prizeIndex": 2,
//      "_currentAmount": 35, "_finished": false, "_rewardsCollected": [true, false, false, false, false]}]}
//
// Season progress records are never removed: past seasons stay in the stored text.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/JsonRecord.h"
#include "idle/IEntityData.h"
#include "idle/SavedData.h"
#include "idle/StaticData.h"

namespace Ticwork {
class ITimerService;
class ILoaderService;
class IStaticDataManager;
class IEventManager;
class IRewardManager;
class ICurrencyManager;
class ISerializer;
} // namespace Ticwork

namespace Ticwork::Cindervale {

class SeasonSpellBook;

class SpellBookPrizeData {
public:
    SpellBookPrizeData() = default;
    SpellBookPrizeData(std::string rewardId, double rewardCount, std::string currencyRewardId, double targetAmount)
        : _rewardId(std::move(rewardId)),
          _rewardCount(rewardCount),
          _currencyRewardId(std::move(currencyRewardId)),
          _targetAmount(targetAmount) {}

    const std::string& rewardId() const { return _rewardId; }
    double rewardCount() const { return _rewardCount; }
    const std::string& currencyRewardId() const { return _currencyRewardId; }
    double targetAmount() const { return _targetAmount; }

private:
    std::string _rewardId;
    double _rewardCount = 0;
    std::string _currencyRewardId;
    double _targetAmount = 0;
    ENGINE_JSON_BASE(SpellBookPrizeData, _rewardId, _rewardCount, _currencyRewardId, _targetAmount)
};

class SeasonSpellBookData : public virtual IEntityData {
public:
    SeasonSpellBookData() = default;
    SeasonSpellBookData(std::string id, std::string start, std::string end, std::vector<SpellBookPrizeData> prizes,
                        int32_t mainPrizeIndex = 0)
        : _id(std::move(id)),
          _start(std::move(start)),
          _end(std::move(end)),
          _mainPrizeIndex(mainPrizeIndex),
          _prizes(std::move(prizes)) {}

    const std::string& id() const override { return _id; }
    // Seasons belong to no single content.
    bool isContentSpecific() const override { return false; }
    const std::string& title() const { return _title; }
    const std::string& description() const { return _description; }
    const std::string& start() const { return _start; }
    const std::string& end() const { return _end; }
    double mainGameValue() const { return _mainGameValue; }
    double eventValue() const { return _eventValue; }
    double lastDayValue() const { return _lastDayValue; }
    int32_t mainPrizeIndex() const { return _mainPrizeIndex; }
    const std::vector<SpellBookPrizeData>& prizes() const { return _prizes; }

    void SetTexts(std::string title, std::string description) {
        _title = std::move(title);
        _description = std::move(description);
    }
    void SetValues(double mainGameValue, double eventValue, double lastDayValue) {
        _mainGameValue = mainGameValue;
        _eventValue = eventValue;
        _lastDayValue = lastDayValue;
    }

    // The season's book, built from the framework container's spell-book service and its
    // services. Completes at once.
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(std::shared_ptr<IDependencyContainer> container) override;

private:
    std::string _id;
    std::string _title;
    std::string _description;
    std::string _start;
    std::string _end;
    double _mainGameValue = 0;
    double _eventValue = 0;
    double _lastDayValue = 0;
    int32_t _mainPrizeIndex = 0;
    std::vector<SpellBookPrizeData> _prizes;
    ENGINE_JSON_BASE(SeasonSpellBookData, _id, _title, _description, _start, _end, _mainGameValue, _eventValue,
                     _lastDayValue, _mainPrizeIndex, _prizes)
};
ENGINE_CLASS(SeasonSpellBookData, IEntityData);

class SeasonSpellBookDataAsset final : public StaticDataAsset<SeasonSpellBookData, SeasonSpellBookData> {
public:
    using StaticDataAsset::StaticDataAsset;
};
ENGINE_CLASS(SeasonSpellBookDataAsset);

// The progress of one season, kept inside the feature's record. Nothing here saves: the
// spell-book service saves the enclosing record after each change.
class SpellBookSavedData {
public:
    // For the serializer.
    SpellBookSavedData() = default;
    SpellBookSavedData(std::string instanceId, int32_t prizesLength)
        : _instanceId(std::move(instanceId)), _rewardsCollected(static_cast<size_t>(std::max(prizesLength, 0)), false) {}

    const std::string& instanceId() const { return _instanceId; }
    int32_t prizeIndex() const { return _prizeIndex; }
    double currentAmount() const { return _currentAmount; }
    bool finished() const { return _finished; }
    const std::vector<bool>& rewardsCollected() const { return _rewardsCollected; }
    bool rewardCollected(int32_t index) const {
        return index >= 0 && static_cast<size_t>(index) < _rewardsCollected.size() && _rewardsCollected[index];
    }

    // Grows the flags to `prizesLength`, keeping the old ones; a longer array stays.
    void AddPrizes(int32_t prizesLength);
    void AddAmount(double amount) { _currentAmount += amount; }
    // Index 0, amount 0, every flag false; `_finished` and the flags' length stay.
    void Reset();
    // Amount 0, the next prize.
    void CompletePrice();
    // An index outside the flags is ignored.
    void CollectReward(int32_t index);
    // Clears a flag again (a collect that paid nothing); an index outside the flags is ignored.
    void UncollectReward(int32_t index);
    void Finish() { _finished = true; }

private:
    std::string _instanceId;
    int32_t _prizeIndex = 0;
    double _currentAmount = 0;
    bool _finished = false;
    std::vector<bool> _rewardsCollected;
    ENGINE_JSON_BASE(SpellBookSavedData, _instanceId, _prizeIndex, _currentAmount, _finished, _rewardsCollected)
};

class SeasonSpellBookSavedData : public BaseSavedData {
public:
    // For the serializer, which reads into empty instances.
    SeasonSpellBookSavedData() = default;
    SeasonSpellBookSavedData(std::string savedId, std::shared_ptr<ISerializer> serializer,
                             std::shared_ptr<ITimerService> timerService)
        : BaseSavedData(std::move(savedId), std::move(serializer), std::move(timerService)) {}

    const std::optional<std::string>& activeSeason() const { return _activeSeason; }
    bool active() const { return _active; }
    const std::vector<std::shared_ptr<SpellBookSavedData>>& seasons() const { return _seasons; }
    // The progress record of a season; none when it was never loaded.
    std::shared_ptr<SpellBookSavedData> FindSeason(const std::string& instanceId) const;

    // The stored text when there is one; otherwise created now with no seasons.
    void Load() override;
    // Active season "" and no seasons; `_active` and the times stay; nothing is saved.
    void Reset() override;
    // Appends the book's progress unless that very record is listed, then Save().
    void AddSpellBook(const SeasonSpellBook& book);
    void AddSeason(const std::shared_ptr<SpellBookSavedData>& season);
    void SetActiveSpellBook(const SeasonSpellBook& book);
    // No active season, then Save().
    void SetActiveEmpty();
    void Activate();

private:
    std::optional<std::string> _activeSeason;
    bool _active = false;
    std::vector<std::shared_ptr<SpellBookSavedData>> _seasons;
    ENGINE_JSON_FIELDS(SeasonSpellBookSavedData, BaseSavedData, _activeSeason, _active, _seasons)
    TICWORK_SAVED_DATA(SeasonSpellBookSavedData)
};
ENGINE_CLASS(SeasonSpellBookSavedData, BaseSavedData);

// What a season book is built with; lives only for one construction.
struct SpellBookParameters {
    std::shared_ptr<SeasonSpellBookData> data;
    std::shared_ptr<ITimerService> timerService;
    std::shared_ptr<ILoaderService> loaderService;
    std::shared_ptr<IStaticDataManager> staticDataManager;
    std::shared_ptr<IEventManager> eventManager;
    std::shared_ptr<IRewardManager> rewardManager;
    std::shared_ptr<ICurrencyManager> currencyManager;
    std::shared_ptr<SeasonSpellBookSavedData> savedData;
};

} // namespace Ticwork::Cindervale
