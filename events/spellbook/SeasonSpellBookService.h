#pragma once
// The framework service of the season spell books. It owns the feature's saved record
// ("season_spell_book"), loads the season books whenever a main content is initialised
// (a live event's content keeps the main content's books), chooses the active season,
// opens the feature once the player reaches the configured day (`MinDayForSpellbooks`, the
// 0-based absolute stage index), turns every claimed goal into points for the active
// season, records collected prizes and moves on to the next season when one is finished.
//
// The gate: on the first spell-book day the first completed goal opens the feature and
// earns nothing; later days open it at the stage start. Points per claim: `eventValue`
// inside a live event's content, `lastDayValue` on an end-game stage, else `mainGameValue`.
// Selection takes, by start date, the first season that is running or coming; it reads the
// main content's day, also while a live event's content is loaded.
//
// A season whose prizes are missing, whose main prize lies outside them or whose dates
// cannot be read is skipped with an error. The game's main object answers the start, end
// and finish notices (ISeasonSpellBooks). Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "events/spellbook/SeasonSpellBook.h"
#include "events/spellbook/SpellBookRecords.h"
#include "game/main/DayCycleInterfaces.h"
#include "idle/IService.h"

namespace Ticwork {
class IContent;
class ContentInitializedEvent;
class StageInitializedEvent;
class ClaimGoalPlayerEvent;
} // namespace Ticwork

namespace Ticwork::Cindervale {

class SpellBookPrizeCollectRewardEvent;
class SeasonSpellBookFinishEvent;

class SeasonSpellBookService : public IService,
                               public ::Cindervale::ISeasonSpellBooks,
                               public std::enable_shared_from_this<SeasonSpellBookService> {
public:
    static constexpr std::string_view CurrencyId = "shrd_currency_spell_book";
    static constexpr std::string_view SavedId = "season_spell_book";
    // The day from which seasons are chosen when no tuning asset is loaded.
    static int32_t MinDayForSpellbooks();

    // Creates the saved record; loads nothing.
    SeasonSpellBookService(std::string savedId, std::shared_ptr<IDependencyContainer> dependencyContainer,
                           std::shared_ptr<ISerializer> serializer, std::shared_ptr<ITimerService> timerService,
                           std::shared_ptr<IEventManager> eventManager, std::shared_ptr<ILoaderService> loaderService);
    ~SeasonSpellBookService() override;
    SeasonSpellBookService(const SeasonSpellBookService&) = delete;
    SeasonSpellBookService& operator=(const SeasonSpellBookService&) = delete;

    // The saved record, then the five listeners.
    void Load(LoadCallback callback) override;
    // The listeners go, the books leave their timers and the currency, the record is saved.
    void Cleanup() override;
    void Save();

    const std::shared_ptr<SeasonSpellBook>& activeSeason() const { return _activeSeason; }
    const std::shared_ptr<SeasonSpellBookSavedData>& savedData() const { return _savedData; }
    const std::vector<std::shared_ptr<SeasonSpellBook>>& spellBooks() const { return _spellBooks; }

    // False while a live event's content is loaded; else a season is chosen and the feature open.
    bool CanShowSpellbooks();
    // The gate; true when the current goal claim may earn points.
    bool ActivateSeason();
    // ISeasonSpellBooks.
    void SelectActiveSpellBook() override;
    void FinishSeason() override;
    bool HasActiveSeason() const override { return _activeSeason != nullptr; }
    bool IsActiveSeasonEnded() const override { return _activeSeason && _activeSeason->isEnded(); }
    bool IsActiveSeasonFinished() const override { return _activeSeason && _activeSeason->finished(); }
    // Debug: the running active season back to its start.
    void ResetSeason();

private:
    void OnContentInitialized(ContentInitializedEvent& event);
    void OnStageBegan(StageInitializedEvent& event);
    void OnClaimGoal(ClaimGoalPlayerEvent& event);
    void OnSpellBookPrizeCollectReward(SpellBookPrizeCollectRewardEvent& event);
    void OnSeasonSpellBookFinish(SeasonSpellBookFinishEvent& event);
    void Subscribe();
    void Unsubscribe();
    Engine::Task<void> LoadSpellBooks();
    void CleanupBooks();
    // The framework's current content.
    std::shared_ptr<IContent> CurrentContent() const;

    std::shared_ptr<SeasonSpellBook> _activeSeason;
    // Weak: the container holds this service.
    std::weak_ptr<IDependencyContainer> _dependencyContainer;
    std::shared_ptr<IEventManager> _eventManager;
    std::shared_ptr<ILoaderService> _loaderService;
    // The last initialised content, and the last main (not event) one.
    std::shared_ptr<IContent> _content;
    std::shared_ptr<IContent> _mainContent;
    std::shared_ptr<SeasonSpellBookSavedData> _savedData;
    std::vector<std::shared_ptr<SeasonSpellBook>> _spellBooks;
    bool _subscribed = false;
};
ENGINE_CLASS(SeasonSpellBookService, IService, ::Cindervale::ISeasonSpellBooks);

} // namespace Ticwork::Cindervale
