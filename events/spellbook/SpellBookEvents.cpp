/*
 * Carries season books on events and turns collected or left-over prizes into granted currency.
 * For both commands the path is Initialize, then Apply, which draws the seed and hands ids to the
 * virtual GrantRewards, which pays through GrantReward and stores amounts and seed with
 * SetGrantResults. The finish command shares the book field of the collect command but pays from
 * its own list of prizes. Returning to the pool drops the books and prizes held.
 */
#include "events/spellbook/SpellBookEvents.h"

#include "events/spellbook/SeasonSpellBook.h"
#include "idle/TicworkLog.h"

namespace Ticwork::Cindervale {

std::shared_ptr<SeasonSpellBook> SpellBookEvent::seasonSpellBook() const {
    return std::dynamic_pointer_cast<SeasonSpellBook>(entity());
}

void SpellBookEvent::SetSeasonSpellBook(std::shared_ptr<SeasonSpellBook> book) { SetEntity(std::move(book)); }

// ---- collecting one prize --------------------------------------------------------------

SpellBookPrizeCollectRewardEvent::SpellBookPrizeCollectRewardEvent(const std::shared_ptr<IRewardManager>& rewardManager,
                                                                   const std::shared_ptr<ICurrencyManager>& currencyManager,
                                                                   const std::shared_ptr<IEventManager>& eventManager)
    : GrantRewardPlayerEvent(rewardManager, currencyManager, eventManager) {
    // Set in the constructor body, after the base constructor has run, so it replaces any list the
    // base left. The finish event overwrites it again in the same way.
    _typesToDispatchAs = EventTypes<SpellBookPrizeCollectRewardEvent>();
}

void SpellBookPrizeCollectRewardEvent::Initialize(std::shared_ptr<SeasonSpellBook> seasonSpellBook,
                                                  std::shared_ptr<SpellBookPrize> spellBookPrize) {
    _seasonSpellBook = std::move(seasonSpellBook);
    _spellBookPrize = std::move(spellBookPrize);
}

void SpellBookPrizeCollectRewardEvent::Apply() {
    // A prize may pay a reward record alone: only one with neither pays nothing.
    if (!_spellBookPrize || (_spellBookPrize->data().rewardId().empty() &&
                             _spellBookPrize->data().currencyRewardId().empty())) {
        const std::string id = _spellBookPrize ? std::to_string(_spellBookPrize->index()) : std::string("none");
        TicworkLog::LogWarning("Empty spellBook prize [" + id + "].");
        // GrantRewards is not reached on this path, so the empty result has to be stored here,
        // with 0 as the seed.
        SetGrantResults({}, 0);
        return;
    }
    // The id may be empty when the prize has only a currency reward. That does no harm, because
    // this class's GrantRewards ignores the ids and pays the bound prize.
    GrantRewards({_spellBookPrize->data().rewardId()}, NewRandomSeed());
}

void SpellBookPrizeCollectRewardEvent::GrantRewards(const std::vector<std::string>&, int32_t randomSeed) {
    // The generator is built from the argument, so the same seed starts the same random sequence.
    // The seed is stored beside the amounts even when no prize is bound.
    Engine::Random random(randomSeed);
    std::vector<CurrencyAmount> results;
    if (_spellBookPrize)
        results = GrantReward(_spellBookPrize->reward(), "spell_book_prize_" + std::to_string(_spellBookPrize->index()),
                              random);
    SetGrantResults(std::move(results), randomSeed);
}

void SpellBookPrizeCollectRewardEvent::OnReturnToPool() {
    GrantRewardPlayerEvent::OnReturnToPool();
    // The shared pointers are released so that a pooled event neither keeps the book and prize
    // alive nor carries them into its next use.
    _seasonSpellBook.reset();
    _spellBookPrize.reset();
}

// ---- finishing a season ----------------------------------------------------------------

SeasonSpellBookFinishEvent::SeasonSpellBookFinishEvent(const std::shared_ptr<IRewardManager>& rewardManager,
                                                       const std::shared_ptr<ICurrencyManager>& currencyManager,
                                                       const std::shared_ptr<IEventManager>& eventManager)
    : SpellBookPrizeCollectRewardEvent(rewardManager, currencyManager, eventManager) {
    _typesToDispatchAs = EventTypes<SeasonSpellBookFinishEvent>();
}

void SeasonSpellBookFinishEvent::Initialize(std::shared_ptr<SeasonSpellBook> seasonSpellBook,
                                            std::vector<std::shared_ptr<SpellBookPrize>> unclaimedRewards) {
    _seasonSpellBook = std::move(seasonSpellBook);
    _unclaimedRewards = std::move(unclaimedRewards);
}

void SeasonSpellBookFinishEvent::Apply() {
    // Cleared before the empty check; otherwise the early return would leave the prizes of an
    // earlier grant visible.
    _grantedPrizes.clear();
    if (_unclaimedRewards.empty()) {
        TicworkLog::LogWarning("Empty unclaimed rewards");
        SetGrantResults({}, 0);
        return;
    }
    std::vector<std::string> ids;
    ids.reserve(_unclaimedRewards.size());
    // A null prize becomes an empty id, which keeps one id per slot and is skipped by
    // GrantRewards.
    for (const std::shared_ptr<SpellBookPrize>& prize : _unclaimedRewards)
        ids.push_back(prize ? std::to_string(prize->index()) : std::string());
    GrantRewards(ids, NewRandomSeed());
}

// Turns each id back into a prize by comparing it with the index text of the unclaimed prizes; the
// first match wins. For ids "2", "" and "7" with only prize 2 unclaimed, prize 2 is paid as
// "spell_book_prize_2" and the other two are passed over without using the generator.
void SeasonSpellBookFinishEvent::GrantRewards(const std::vector<std::string>& rewardIds, int32_t randomSeed) {
    Engine::Random random(randomSeed);
    std::vector<CurrencyAmount> results;
    // Repeated here because GrantRewards is public and can run without Apply.
    _grantedPrizes.clear();
    for (const std::string& id : rewardIds) {
        if (id.empty())
            continue;
        std::shared_ptr<SpellBookPrize> prize;
        for (const std::shared_ptr<SpellBookPrize>& candidate : _unclaimedRewards)
            if (candidate && std::to_string(candidate->index()) == id) {
                prize = candidate;
                break;
            }
        if (!prize)
            continue;
        // The generator is shared across the loop, so changing the order of the ids can change
        // what later prizes draw from the same seed.
        std::vector<CurrencyAmount> amounts = GrantReward(prize->reward(), "spell_book_prize_" + id, random);
        if (amounts.empty())
            continue;
        results.insert(results.end(), amounts.begin(), amounts.end());
        _grantedPrizes.push_back(prize);
    }
    SetGrantResults(std::move(results), randomSeed);
}

void SeasonSpellBookFinishEvent::OnReturnToPool() {
    SpellBookPrizeCollectRewardEvent::OnReturnToPool();
    _unclaimedRewards.clear();
    _grantedPrizes.clear();
}

} // namespace Ticwork::Cindervale
