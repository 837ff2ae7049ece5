#pragma once
// The season spell books' bus events. Eight notifications carry the book that changed, each
// dispatched as its own type only (a handler of SpellBookEvent hears none of them); two
// commands pay prizes: SpellBookPrizeCollectRewardEvent one collected prize, and
// SeasonSpellBookFinishEvent, at a season's finish, every completed prize never collected
// (dispatched as its own type only, so collect handlers do not hear it). Both apply before
// any handler runs, so handlers see the currencies paid and rewardResults filled. All are
// pooled: a handler copies what it keeps.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "idle/EntityEvent.h"
#include "progression/rewards/GrantRewardPlayerEvent.h"

namespace Ticwork::Cindervale {

class SeasonSpellBook;
class SpellBookPrize;

class SpellBookEvent : public EntityEvent {
public:
    // None when the carried entity is not a season book.
    std::shared_ptr<SeasonSpellBook> seasonSpellBook() const;
    void SetSeasonSpellBook(std::shared_ptr<SeasonSpellBook> book);

protected:
    SpellBookEvent() = default;
};
ENGINE_CLASS(SpellBookEvent, EntityEvent);

#define CINDERVALE_SPELL_BOOK_EVENT(Name)                                     \
    class Name : public SpellBookEvent {                                      \
    public:                                                                   \
        Name() { _typesToDispatchAs = EventTypes<Name>(); }                   \
    };                                                                        \
    ENGINE_CLASS(Name, SpellBookEvent)

// The book was made active, or started a stage while active.
CINDERVALE_SPELL_BOOK_EVENT(SpellBookInitializeEvent);
// Points were added and no prize completed (also after the last prize, and for 0 points).
CINDERVALE_SPELL_BOOK_EVENT(SpellBookProgressUpdateEvent);
// A prize was completed and more remain.
CINDERVALE_SPELL_BOOK_EVENT(SpellBookCompletePriceEvent);
// The last prize was completed.
CINDERVALE_SPELL_BOOK_EVENT(SeasonSpellBookCompleteEvent);
// Right after the completion of the main prize.
CINDERVALE_SPELL_BOOK_EVENT(SpellBookMainPrizeCompleteEvent);
// The start timer fired and the season is active.
CINDERVALE_SPELL_BOOK_EVENT(SeasonSpellBookStartEvent);
// The end timer fired, or the book was found ended when initialised.
CINDERVALE_SPELL_BOOK_EVENT(SeasonSpellBookEndEvent);
// The book's progress was reset (debug tools).
CINDERVALE_SPELL_BOOK_EVENT(SeasonSpellBookResetEvent);

#undef CINDERVALE_SPELL_BOOK_EVENT

class SpellBookPrizeCollectRewardEvent : public GrantRewardPlayerEvent {
public:
    SpellBookPrizeCollectRewardEvent(const std::shared_ptr<IRewardManager>& rewardManager,
                                     const std::shared_ptr<ICurrencyManager>& currencyManager,
                                     const std::shared_ptr<IEventManager>& eventManager);

    const std::shared_ptr<SeasonSpellBook>& seasonSpellBook() const { return _seasonSpellBook; }
    const std::shared_ptr<SpellBookPrize>& spellBookPrize() const { return _spellBookPrize; }
    virtual void Initialize(std::shared_ptr<SeasonSpellBook> seasonSpellBook,
                            std::shared_ptr<SpellBookPrize> spellBookPrize);

    // A prize with neither a currency nor a reward record is logged ("Empty spellBook prize
    // [id].") and pays nothing; otherwise the prize's own reward with a fresh seed.
    void Apply() override;
    // The ids are not looked up: the prize's reward is paid.
    void GrantRewards(const std::vector<std::string>& rewardIds, int32_t randomSeed) override;
    void OnReturnToPool() override;

protected:
    std::shared_ptr<SeasonSpellBook> _seasonSpellBook;

private:
    std::shared_ptr<SpellBookPrize> _spellBookPrize;
};
ENGINE_CLASS(SpellBookPrizeCollectRewardEvent, GrantRewardPlayerEvent);

class SeasonSpellBookFinishEvent : public SpellBookPrizeCollectRewardEvent {
public:
    SeasonSpellBookFinishEvent(const std::shared_ptr<IRewardManager>& rewardManager,
                               const std::shared_ptr<ICurrencyManager>& currencyManager,
                               const std::shared_ptr<IEventManager>& eventManager);

    const std::vector<std::shared_ptr<SpellBookPrize>>& unclaimedRewards() const { return _unclaimedRewards; }
    // The prizes of unclaimedRewards that paid something in the last grant, in prize order.
    const std::vector<std::shared_ptr<SpellBookPrize>>& grantedPrizes() const { return _grantedPrizes; }
    void Initialize(std::shared_ptr<SeasonSpellBook> seasonSpellBook,
                    std::vector<std::shared_ptr<SpellBookPrize>> unclaimedRewards);

    // None to pay is logged ("Empty unclaimed rewards"); otherwise one id per prize, its
    // index as text, granted with one fresh seed.
    void Apply() override;
    // One generator for every prize, in id order; a prize that pays nothing is skipped.
    void GrantRewards(const std::vector<std::string>& rewardIds, int32_t randomSeed) override;
    void OnReturnToPool() override;

private:
    std::vector<std::shared_ptr<SpellBookPrize>> _unclaimedRewards;
    std::vector<std::shared_ptr<SpellBookPrize>> _grantedPrizes;
};
ENGINE_CLASS(SeasonSpellBookFinishEvent, SpellBookPrizeCollectRewardEvent);

} // namespace Ticwork::Cindervale
