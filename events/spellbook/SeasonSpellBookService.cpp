/*
 * Keeps the list of season spell books and decides which one is active. Loading main content
 * rebuilds the list; each stage start then restores the saved season, or chooses one by date, and
 * may switch the spell books on in the saved record. From there, goal claims are passed to the
 * active book, and its prize and finish events come back here to be written to the saved record.
 * Handlers share the active season, the book list and that record, so Load must run first and
 * Cleanup last. Event content never replaces the list, though the claims made in it still count.
 */
#include "events/spellbook/SeasonSpellBookService.h"

#include <algorithm>

#include "cutscenes/ICindervaleContent.h"
#include "events/spellbook/SpellBookEvents.h"
#include "game/main/CindervaleMain.h"
#include "idle/ContentInitializedEvent.h"
#include "idle/EntityCache.h"
#include "idle/EventManager.h"
#include "idle/IContent.h"
#include "idle/IStage.h"
#include "idle/LoaderService.h"
#include "idle/Main.h"
#include "idle/StageEvents.h"
#include "idle/TicworkLog.h"
#include "kernel/GameplayConfig.h"
#include "progression/goals/GoalEvents.h"

namespace Ticwork::Cindervale {

namespace {

// Null content gives null, and so does content of another kind, so callers need to test only the
// result.
const ICindervaleContent* GameContent(const std::shared_ptr<IContent>& content) {
    return dynamic_cast<const ICindervaleContent*>(content.get());
}

} // namespace

// Without a loaded configuration the default member value of a freshly built GameplayConfig
// applies, so callers get a minimum day in both cases.
int32_t SeasonSpellBookService::MinDayForSpellbooks() {
    std::shared_ptr<const Brasswick::Core::GameplayConfig> tuning = Brasswick::Core::GameplayConfig::Instance();
    return tuning ? tuning->MinDayForSpellbooks : Brasswick::Core::GameplayConfig().MinDayForSpellbooks;
}

// Builds the saved record but neither loads it nor subscribes; both wait for Load.
SeasonSpellBookService::SeasonSpellBookService(std::string savedId,
                                               std::shared_ptr<IDependencyContainer> dependencyContainer,
                                               std::shared_ptr<ISerializer> serializer,
                                               std::shared_ptr<ITimerService> timerService,
                                               std::shared_ptr<IEventManager> eventManager,
                                               std::shared_ptr<ILoaderService> loaderService)
    : _dependencyContainer(std::move(dependencyContainer)),
      _eventManager(std::move(eventManager)),
      _loaderService(std::move(loaderService)),
      _savedData(std::make_shared<SeasonSpellBookSavedData>(std::move(savedId), std::move(serializer),
                                                            std::move(timerService))) {}

// The delegates on the event bus hold a plain pointer to this object, so they must be gone before
// it is. After Cleanup this call does nothing.
SeasonSpellBookService::~SeasonSpellBookService() { Unsubscribe(); }

// The record is loaded before the handlers are subscribed, because they read and change it. The
// callback runs last, when the service is ready for events.
void SeasonSpellBookService::Load(LoadCallback callback) {
    _savedData->Load();
    Subscribe();
    if (callback)
        callback(*this);
}

void SeasonSpellBookService::Subscribe() {
    // The flag makes a second Load harmless: without it each handler would be registered twice and
    // a single goal claim would be passed to the book twice.
    if (!_eventManager || _subscribed)
        return;
    _subscribed = true;
    _eventManager->Subscribe<ContentInitializedEvent>(
        Engine::MakeDelegate(this, &SeasonSpellBookService::OnContentInitialized));
    _eventManager->Subscribe<StageInitializedEvent>(Engine::MakeDelegate(this, &SeasonSpellBookService::OnStageBegan));
    _eventManager->Subscribe<ClaimGoalPlayerEvent>(Engine::MakeDelegate(this, &SeasonSpellBookService::OnClaimGoal));
    _eventManager->Subscribe<SpellBookPrizeCollectRewardEvent>(
        Engine::MakeDelegate(this, &SeasonSpellBookService::OnSpellBookPrizeCollectReward));
    _eventManager->Subscribe<SeasonSpellBookFinishEvent>(
        Engine::MakeDelegate(this, &SeasonSpellBookService::OnSeasonSpellBookFinish));
}

// Mirrors Subscribe: an event added there needs its counterpart here, with the same object and
// method.
void SeasonSpellBookService::Unsubscribe() {
    if (!_eventManager || !_subscribed)
        return;
    _subscribed = false;
    _eventManager->Unsubscribe<ContentInitializedEvent>(
        Engine::MakeDelegate(this, &SeasonSpellBookService::OnContentInitialized));
    _eventManager->Unsubscribe<StageInitializedEvent>(Engine::MakeDelegate(this, &SeasonSpellBookService::OnStageBegan));
    _eventManager->Unsubscribe<ClaimGoalPlayerEvent>(Engine::MakeDelegate(this, &SeasonSpellBookService::OnClaimGoal));
    _eventManager->Unsubscribe<SpellBookPrizeCollectRewardEvent>(
        Engine::MakeDelegate(this, &SeasonSpellBookService::OnSpellBookPrizeCollectReward));
    _eventManager->Unsubscribe<SeasonSpellBookFinishEvent>(
        Engine::MakeDelegate(this, &SeasonSpellBookService::OnSeasonSpellBookFinish));
}

void SeasonSpellBookService::Cleanup() {
    // Unsubscribed first, so that nothing dispatched while the books are cleaned up reaches the
    // handlers and chooses a new season during shutdown.
    Unsubscribe();
    CleanupBooks();
    _savedData->Save();
    _activeSeason.reset();
    _content.reset();
    _mainContent.reset();
}

void SeasonSpellBookService::Save() { _savedData->Save(); }

// The books are cleaned up even when no entity cache can be resolved, because they also have
// timers and currency notices to leave. The list itself keeps its books.
void SeasonSpellBookService::CleanupBooks() {
    std::shared_ptr<IEntityCache> cache;
    std::shared_ptr<IDependencyContainer> container = _dependencyContainer.lock();
    if (container && container->IsBound<IEntityCache>())
        cache = container->Resolve<IEntityCache>();
    for (const std::shared_ptr<SeasonSpellBook>& book : _spellBooks)
        if (book)
            book->Cleanup(cache);
}

// Asks the container at each call, unlike the _content member, which is set by the last content
// event. Null when the container is gone or has no content bound.
std::shared_ptr<IContent> SeasonSpellBookService::CurrentContent() const {
    std::shared_ptr<IDependencyContainer> container = _dependencyContainer.lock();
    if (container && container->IsBound<IContent>())
        return container->Resolve<IContent>();
    return nullptr;
}

// ---- loading the books -----------------------------------------------------------------

void SeasonSpellBookService::OnContentInitialized(ContentInitializedEvent& event) {
    std::shared_ptr<IContent> content = event.content();
    const ICindervaleContent* game = GameContent(content);
    // _content follows whatever content was initialised last, event content included, while
    // _mainContent below changes only with main content. During a live event the two therefore
    // differ: goal types come from the first, the day for choosing a season from the second.
    _content = game ? content : nullptr;
    if (!game || game->isEventContent())
        return;
    _mainContent = content;
    // Not awaited; a failure is reported by the task machinery and keeps the list before.
    LoadSpellBooks();
}

Engine::Task<void> SeasonSpellBookService::LoadSpellBooks() {
    if (!_loaderService)
        co_return;
    // The books of the content before leave their timers and the currency first: the
    // new content builds new ones for the same seasons.
    CleanupBooks();
    // The service may be destroyed while the load is suspended. The weak pointer reveals that
    // afterwards without prolonging its life, and the local copy of the loader keeps the loader
    // alive meanwhile. No member may be touched after the await before the expired test.
    std::weak_ptr<SeasonSpellBookService> self = weak_from_this();
    std::shared_ptr<ILoaderService> loader = _loaderService;
    std::vector<std::shared_ptr<SeasonSpellBook>> loaded =
        co_await loader->LoadAllEntitiesOfType<SeasonSpellBook, SeasonSpellBookData>();
    if (self.expired())
        co_return;
    std::vector<std::shared_ptr<SeasonSpellBook>> books;
    for (const std::shared_ptr<SeasonSpellBook>& book : loaded) {
        if (!book)
            continue;
        // The message names the first failing condition in the order prizes, dates, main prize;
        // the last is reached by elimination, so a new condition in IsPlayable needs its own text
        // here.
        if (!book->IsPlayable()) {
            TicworkLog::LogError("[SeasonSpellBookService] The season " + book->instanceId() +
                                 (book->prizes().empty()            ? std::string(" has no prizes")
                                  : !book->datesReadable()          ? std::string(" has dates that cannot be read")
                                                                    : " names a main prize outside its prizes") +
                                 "; it is skipped.");
            continue;
        }
        books.push_back(book);
    }
    _spellBooks = std::move(books);
    for (const std::shared_ptr<SeasonSpellBook>& book : _spellBooks)
        _savedData->AddSpellBook(*book);
    // The active season is the new book of the same season (initialised at the next stage start).
    if (_activeSeason) {
        // The id is taken before the old book is released. If the new list has no book with this
        // id, there is no active season until a later choice.
        const std::string id = _activeSeason->instanceId();
        _activeSeason.reset();
        for (const std::shared_ptr<SeasonSpellBook>& book : _spellBooks)
            if (book->instanceId() == id) {
                _activeSeason = book;
                break;
            }
    }
}

// ---- choosing a season -----------------------------------------------------------------

void SeasonSpellBookService::OnStageBegan(StageInitializedEvent&) {
    const std::optional<std::string>& saved = _savedData->activeSeason();
    // With no saved season, or an empty id, a season is chosen afresh; otherwise the saved one is
    // kept, even if another book starts earlier.
    if (!saved || saved->empty()) {
        SelectActiveSpellBook();
        return;
    }
    _activeSeason.reset();
    for (const std::shared_ptr<SeasonSpellBook>& book : _spellBooks)
        if (book->instanceId() == *saved) {
            _activeSeason = book;
            break;
        }
    // Runs at every stage start, so the same book can be initialised repeatedly.
    if (_activeSeason)
        _activeSeason->Initialize();
    ActivateSeason();
}

void SeasonSpellBookService::SelectActiveSpellBook() {
    // The main content's day, also while a live event's content is loaded; nothing
    // before the first main content brought the books.
    const ICindervaleContent* main = GameContent(_mainContent);
    // Returning here leaves the active season and the saved id as they were; only a completed
    // search that finds nothing clears them. The minimum day itself passes: with a minimum of 5,
    // day 4 returns and day 5 goes on.
    if (!main || main->absoluteStageIndex() < MinDayForSpellbooks())
        return;
    std::vector<std::shared_ptr<SeasonSpellBook>> ordered = _spellBooks;
    // Sorts a copy, so the book list keeps its order. Books with equal start dates stay in list
    // order, which makes the choice repeatable.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const std::shared_ptr<SeasonSpellBook>& a, const std::shared_ptr<SeasonSpellBook>& b) {
                         return a->startDateTime() < b->startDateTime();
                     });
    std::shared_ptr<SeasonSpellBook> chosen;
    for (const std::shared_ptr<SeasonSpellBook>& book : ordered)
        if (!book->isEnded() && (book->isActive() || book->isComing())) {
            chosen = book;
            break;
        }
    if (!chosen) {
        _activeSeason.reset();
        _savedData->SetActiveEmpty();
        return;
    }
    // Set before Initialize, because a season that ends inside that call can lead back into this
    // method through the finish event and replace the member. The local pointer keeps the chosen
    // book alive through that, and the comparison below keeps this outer call from saving over the
    // newer choice.
    _activeSeason = chosen;
    chosen->Initialize();
    ActivateSeason();
    // Initialize may have ended the season at once and the finish moved on.
    if (_activeSeason == chosen)
        _savedData->SetActiveSpellBook(*chosen);
}

// Switches the spell books on in the saved record once the player is far enough, and tells whether
// a goal claimed now may score. With a minimum day of 5: day 5 with no completed goal does nothing
// and gives false; day 5 with one goal activates but still gives false, so that claim earns no
// points; day 5 with two goals, or day 6, activates and gives true.
bool SeasonSpellBookService::ActivateSeason() {
    std::shared_ptr<IContent> content = CurrentContent();
    const ICindervaleContent* game = GameContent(content);
    if (!game)
        return false;
    if (_savedData->active())
        return true;
    const int32_t day = game->absoluteStageIndex();
    const int32_t minDay = MinDayForSpellbooks();
    std::shared_ptr<IStage> stage = content->currentStage();
    std::shared_ptr<IStageSavedData> stageSaved = stage ? stage->stageSavedData() : nullptr;
    const int32_t completed = stageSaved ? stageSaved->GetNumberOfCompletedGoals() : 0;
    if (day < minDay || (day == minDay && completed == 0))
        return false;
    _savedData->Activate();
    return day > minDay || completed > 1;
}

// Only reads state and never activates. Event settings or event content hide the books even while
// a season is running.
bool SeasonSpellBookService::CanShowSpellbooks() {
    std::shared_ptr<Main> main;
    std::shared_ptr<IDependencyContainer> container = _dependencyContainer.lock();
    if (container && container->IsBound<Main>())
        main = container->Resolve<Main>();
    if (auto* game = dynamic_cast<::Cindervale::CindervaleMain*>(main.get()); game && game->EventSettings())
        return false;
    if (const ICindervaleContent* content = GameContent(CurrentContent()); content && content->isEventContent())
        return false;
    return _activeSeason != nullptr && _savedData->active();
}

void SeasonSpellBookService::ResetSeason() {
    if (!_activeSeason || !_activeSeason->isActive())
        return;
    _activeSeason->Reset();
    Save();
}

// No save here, unlike ResetSeason: the handler of the finish event saves after choosing the next
// season.
void SeasonSpellBookService::FinishSeason() {
    if (_activeSeason)
        _activeSeason->Finish();
}

// ---- points and prizes -----------------------------------------------------------------

void SeasonSpellBookService::OnClaimGoal(ClaimGoalPlayerEvent&) {
    // ActivateSeason comes last because it can change the saved record; a claim made without a
    // running season must not reach it.
    if (!_activeSeason || !_activeSeason->isActive() || !ActivateSeason())
        return;
    SeasonSpellBook::GoalType type = SeasonSpellBook::GoalType::MainGame;
    if (const ICindervaleContent* content = GameContent(_content)) {
        // The event test comes first, so an end-game stage inside event content still counts as
        // Event. Without known content the type stays MainGame.
        if (content->isEventContent())
            type = SeasonSpellBook::GoalType::Event;
        else if (content->onEndGameStage())
            type = SeasonSpellBook::GoalType::LastDay;
    }
    _activeSeason->ClaimGoal(type);
    Save();
}

void SeasonSpellBookService::OnSpellBookPrizeCollectReward(SpellBookPrizeCollectRewardEvent& event) {
    std::shared_ptr<SeasonSpellBook> book = event.seasonSpellBook();
    const std::shared_ptr<SpellBookPrize>& prize = event.spellBookPrize();
    if (!book || !prize)
        return;
    if (event.rewardResults().empty()) {
        // Nothing was paid: the prize stays to be collected, here and in the saved record.
        TicworkLog::LogError("[SeasonSpellBookService] Prize " + std::to_string(prize->index()) + " of the season " +
                             book->instanceId() + " paid nothing; it stays collectable.");
        // The prize marked itself collected before the book tried to pay it, so both the live flag
        // and the saved one have to be taken back.
        prize->SetRewardCollected(false);
        book->savedData()->UncollectReward(prize->index());
        Save();
        return;
    }
    book->savedData()->CollectReward(prize->index());
    Save();
}

void SeasonSpellBookService::OnSeasonSpellBookFinish(SeasonSpellBookFinishEvent& event) {
    std::shared_ptr<SeasonSpellBook> book = event.seasonSpellBook();
    // Copied first: choosing the next season may dispatch events of the same kind.
    const std::vector<std::shared_ptr<SpellBookPrize>> unclaimed = event.unclaimedRewards();
    const std::vector<std::shared_ptr<SpellBookPrize>> granted = event.grantedPrizes();
    SelectActiveSpellBook();
    if (book) {
        for (const std::shared_ptr<SpellBookPrize>& prize : unclaimed) {
            // Matches by pointer, so the granted list must hold the same prize objects. With
            // unclaimed prizes 0, 1 and 2 and granted 0 and 2, prizes 0 and 2 become collected
            // while 1 is logged and stays uncollected.
            if (std::find(granted.begin(), granted.end(), prize) == granted.end()) {
                TicworkLog::LogError("[SeasonSpellBookService] Prize " + std::to_string(prize->index()) +
                                     " of the finished season " + book->instanceId() + " paid nothing.");
                continue;
            }
            prize->SetRewardCollected(true);
            book->savedData()->CollectReward(prize->index());
        }
    }
    // Saved even without a book, since the choice of the next season above may have changed the
    // record.
    Save();
}

} // namespace Ticwork::Cindervale
