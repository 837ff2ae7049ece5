/*
 * Builds a season book from its static record and keeps the saved progress of each season.
 * CreateEntity gathers the managers and the saved data into one parameter object for the new book.
 * The per-season record changes only memory, while most changes to the container of seasons end in
 * Save. Seasons are looked up by instance id, and the active one is stored as an id.
 */
#include "events/spellbook/SpellBookRecords.h"

#include <algorithm>

#include "economy/ICurrencyManager.h"
#include "events/spellbook/SeasonSpellBook.h"
#include "events/spellbook/SeasonSpellBookService.h"
#include "idle/EventManager.h"
#include "idle/LoaderService.h"
#include "idle/StaticDataManager.h"
#include "idle/StaticDataRegistration.h"
#include "idle/TimerService.h"
#include "progression/rewards/IReward.h"

namespace Ticwork::Cindervale {

Engine::Task<std::shared_ptr<IEntityController>> SeasonSpellBookData::CreateEntity(
    std::shared_ptr<IDependencyContainer> container) {
    using Result = Engine::Task<std::shared_ptr<IEntityController>>;
    // A null container yields a finished task holding a null entity, not an exception.
    if (!container)
        return Result::FromResult(nullptr);
    SpellBookParameters parameters;
    std::shared_ptr<SeasonSpellBookService> service = container->Resolve<SeasonSpellBookService>();
    parameters.timerService = container->Resolve<ITimerService>();
    parameters.loaderService = container->Resolve<ILoaderService>();
    parameters.staticDataManager = container->Resolve<IStaticDataManager>();
    parameters.eventManager = container->Resolve<IEventManager>();
    parameters.rewardManager = container->Resolve<IRewardManager>();
    parameters.currencyManager = container->Resolve<ICurrencyManager>();
    parameters.data = SharedAs<SeasonSpellBookData>();
    // The saved data comes through the season service, so the book is still built, with null saved
    // data, when that service is not found.
    parameters.savedData = service ? service->savedData() : nullptr;
    return Result::FromResult(std::make_shared<SeasonSpellBook>(std::move(parameters)));
}

// Only grows the list: flags true, false, true become true, false, true, false, false for a length
// of 5, and stay as they are for 2. The negative check must precede the cast, which would turn -1
// into a huge size.
void SpellBookSavedData::AddPrizes(int32_t prizesLength) {
    if (prizesLength < 0 || static_cast<size_t>(prizesLength) <= _rewardsCollected.size())
        return;
    _rewardsCollected.resize(static_cast<size_t>(prizesLength), false);
}

void SpellBookSavedData::Reset() {
    _prizeIndex = 0;
    _currentAmount = 0;
    // Flags are cleared but the list keeps its length, so the same prize indexes remain valid for
    // CollectReward.
    std::fill(_rewardsCollected.begin(), _rewardsCollected.end(), false);
}

// Points count per prize, so they restart at 0 for the next one; any excess is not carried over
// here.
void SpellBookSavedData::CompletePrice() {
    _currentAmount = 0;
    ++_prizeIndex;
}

// An index outside the list is ignored, so AddPrizes must have made room before a collection can
// be recorded.
void SpellBookSavedData::CollectReward(int32_t index) {
    if (index >= 0 && static_cast<size_t>(index) < _rewardsCollected.size())
        _rewardsCollected[static_cast<size_t>(index)] = true;
}

void SpellBookSavedData::UncollectReward(int32_t index) {
    if (index >= 0 && static_cast<size_t>(index) < _rewardsCollected.size())
        _rewardsCollected[static_cast<size_t>(index)] = false;
}

std::shared_ptr<SpellBookSavedData> SeasonSpellBookSavedData::FindSeason(const std::string& instanceId) const {
    for (const std::shared_ptr<SpellBookSavedData>& season : _seasons)
        if (season && season->instanceId() == instanceId)
            return season;
    return nullptr;
}

void SeasonSpellBookSavedData::Load() {
    std::shared_ptr<ISavedData> loaded;
    // Both a successful read and a non-null object are needed; otherwise the fields are reset
    // below to a fresh, inactive state.
    if (Deserialize(loaded) && loaded) {
        // Deserialize copied every stored field.
        _timeCreated = loaded->timeCreated();
        _timeModified = loaded->timeModified();
        return;
    }
    _timeCreated = CurrentTimestamp();
    _timeModified = 0;
    _activeSeason.reset();
    _active = false;
    _seasons.clear();
}

void SeasonSpellBookSavedData::Reset() {
    _activeSeason = std::string();
    _seasons.clear();
}

void SeasonSpellBookSavedData::AddSeason(const std::shared_ptr<SpellBookSavedData>& season) {
    // Compares pointers, not instance ids, so the same object is never added twice. Save runs even
    // when nothing was added.
    if (season && std::find(_seasons.begin(), _seasons.end(), season) == _seasons.end())
        _seasons.push_back(season);
    Save();
}

void SeasonSpellBookSavedData::AddSpellBook(const SeasonSpellBook& book) { AddSeason(book.savedData()); }

// Stores only the id; the season's record has to be added separately for FindSeason to return it.
void SeasonSpellBookSavedData::SetActiveSpellBook(const SeasonSpellBook& book) {
    _activeSeason = book.instanceId();
    Save();
}

// Leaves _active as it is: having no active season and not being activated are separate states.
void SeasonSpellBookSavedData::SetActiveEmpty() {
    _activeSeason.reset();
    Save();
}

void SeasonSpellBookSavedData::Activate() {
    _active = true;
    Save();
}

TICWORK_STATIC_DATA_ARRAY(SeasonSpellBookData, "_seasonSpellBookData");
TICWORK_STATIC_DATA_ASSET(SeasonSpellBookDataAsset);

} // namespace Ticwork::Cindervale
