/*
 * Keeps one season of the spell book: its dates, its prizes and the points that move the player
 * along them. Points come from claimed goals or from the season's currency, which is turned into
 * points and removed while the season runs; both ways end in AddAmount, which completes prizes in
 * order and announces the progress as events. The saved state holds the amount and the prize
 * index, and the prize objects mirror it, so both are changed together. A timer leads from coming
 * to running to ended. Initialize needs a book that is already owned by a shared_ptr.
 */
#include "events/spellbook/SeasonSpellBook.h"

#include <charconv>

#include "economy/CurrencyEvents.h"
#include "economy/ICharacter.h"
#include "economy/ICurrency.h"
#include "economy/ICurrencyManager.h"
#include "events/spellbook/SeasonSpellBookService.h"
#include "events/spellbook/SpellBookEvents.h"
#include "game/content/CindervaleDatabaseService.h"
#include "idle/EntityCache.h"
#include "idle/EventManager.h"
#include "idle/Exceptions.h"
#include "idle/LoaderService.h"
#include "idle/StaticDataManager.h"
#include "idle/TicworkLog.h"
#include "idle/TimerService.h"
#include "idle/TimerSubscription.h"
#include "idle/TimerUtil.h"
#include "kernel/DateTimeUtility.h"
#include "kernel/DiContainer.h"
#include "localization/ScriptLocalization.h"
#include "progression/rewards/CurrencyReward.h"
#include "progression/rewards/IReward.h"

namespace Ticwork::Cindervale {

namespace {

// Keeps empty pieces: an empty text gives one empty piece and "1//2" gives three. The date reader
// relies on that, since a doubled separator then changes the count or leaves a piece that
// ParseInteger rejects.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t begin = 0;
    while (true) {
        const size_t at = text.find(separator, begin);
        if (at == std::string::npos) {
            parts.push_back(text.substr(begin));
            return parts;
        }
        parts.push_back(text.substr(begin, at - begin));
        begin = at + 1;
    }
}

// The whole text has to be a number: "12a", an empty piece and a value too large for int all
// throw.
int ParseInteger(const std::string& text) {
    int value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // std::from_chars accepts a minus sign but no plus sign, so a leading plus is skipped by hand.
    if (first != last && *first == '+')
        ++first;
    auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last || first == last)
        throw ArgumentException("The text <b>" + text + "</b> is not an integer.");
    return value;
}

} // namespace

// ---- prizes ----------------------------------------------------------------------------

SpellBookPrize::SpellBookPrize(const std::shared_ptr<IRewardManager>& rewardManager, int32_t index,
                               SpellBookPrizeData data, bool rewardCollected, double accumulativeAmount,
                               CollectCallback collectReward)
    : _data(std::move(data)),
      _index(index),
      _rewardCollected(rewardCollected),
      _accumulativeAmount(accumulativeAmount),
      _collectReward(std::move(collectReward)) {
    // A named currency reward wins over a plain reward id. With neither, or without a reward
    // manager for the named one, _reward stays unset. The checks read _data, because data has been
    // moved from.
    if (!_data.currencyRewardId().empty()) {
        if (rewardManager)
            _reward = rewardManager->GetReward(_data.currencyRewardId());
    } else if (!_data.rewardId().empty()) {
        const std::string id = "spell_book_prize_" + std::to_string(_index);
        auto record = std::make_shared<CurrencyRewardData>(id, _data.rewardId(), _data.rewardCount(), _data.rewardCount());
        _reward = std::make_shared<CurrencyReward>(id, std::move(record));
    }
}

void SpellBookPrize::CollectReward() {
    if (_rewardCollected)
        return;
    // Set before the callback: a second call made meanwhile returns at once, and CollectPrize can
    // still set the flag back when the request cannot be sent.
    _rewardCollected = true;
    if (_collectReward)
        _collectReward(shared_from_this());
}

void SpellBookPrize::Reset() {
    _progress = 0;
    _rewardCollected = false;
}

// ---- dates -----------------------------------------------------------------------------

Engine::DateTime SeasonSpellBook::convertStringToDateTime(const std::string& text, bool* readable) {
    if (readable)
        *readable = false;
    const Engine::DateTime earliest = Engine::DateTime::MinValue();
    // The date is month, day, year with an optional time: "3/15/2025 18:30:00" is 15 March 2025 at
    // half past six in the evening, and without the second piece the time is midnight. A wrong
    // number of pieces returns quietly, while a piece that is no number is logged below.
    const std::vector<std::string> pieces = Split(text, ' ');
    if (pieces.size() != 1 && pieces.size() != 2)
        return earliest;
    const std::vector<std::string> date = Split(pieces[0], '/');
    if (date.size() != 3)
        return earliest;
    std::vector<std::string> time{"0", "0", "0"};
    if (pieces.size() == 2) {
        time = Split(pieces[1], ':');
        if (time.size() != 3)
            return earliest;
    }
    try {
        const int month = ParseInteger(date[0]);
        const int day = ParseInteger(date[1]);
        const int year = ParseInteger(date[2]);
        const int hour = ParseInteger(time[0]);
        const int minute = ParseInteger(time[1]);
        const int second = ParseInteger(time[2]);
        // An empty result means that the numbers form no valid date; the throw sends it through
        // the same logging as a piece that is no integer.
        std::optional<Engine::DateTime> parsed = Engine::DateTime::FromCivil(year, month, day, hour, minute, second);
        if (!parsed)
            throw ArgumentOutOfRangeException("The date <b>" + text + "</b> is out of range.");
        if (readable)
            *readable = true;
        return *parsed;
    } catch (const std::exception& exception) {
        TicworkLog::LogException(exception);
        return earliest;
    }
}

// ---- the book --------------------------------------------------------------------------

SeasonSpellBook::SeasonSpellBook(SpellBookParameters parameters)
    : _data(std::move(parameters.data)),
      _featureSavedData(parameters.savedData),
      _timerService(std::move(parameters.timerService)),
      _loaderService(std::move(parameters.loaderService)),
      _staticDataManager(std::move(parameters.staticDataManager)),
      _currencyManager(std::move(parameters.currencyManager)),
      _eventManager(std::move(parameters.eventManager)),
      _rewardManager(std::move(parameters.rewardManager)),
      _callbackOwner(std::make_shared<SeasonSpellBook*>(this)) {
    if (!_data)
        throw ArgumentNullException("[SeasonSpellBook] A season book needs its record.");
    _instanceId = _data->id();
    const int32_t prizeCount = static_cast<int32_t>(_data->prizes().size());
    if (parameters.savedData)
        _savedData = parameters.savedData->FindSeason(_instanceId);
    if (!_savedData)
        _savedData = std::make_shared<SpellBookSavedData>(_instanceId, prizeCount);
    // A record can have gained prizes since the state was saved: with 5 saved flags and 7 prizes
    // the state is extended. The full count is passed, not the difference.
    if (static_cast<int32_t>(_savedData->rewardsCollected().size()) < prizeCount)
        _savedData->AddPrizes(prizeCount);
    bool startReadable = false;
    bool endReadable = false;
    _startDateTime = convertStringToDateTime(_data->start(), &startReadable);
    _endDateTime = convertStringToDateTime(_data->end(), &endReadable);
    // An unreadable date leaves the earliest date in its place, and this flag is how IsPlayable
    // can tell.
    _datesReadable = startReadable && endReadable;
    // Last, because it reads the saved state and, through currentValue, the dates and the clock.
    BuildPrizes();
}

SeasonSpellBook::~SeasonSpellBook() {
    // The bus holds this book's handler by address: it must not outlive the book.
    UnsubscribeCurrency();
}

void SeasonSpellBook::BuildPrizes() {
    _prizes.clear();
    // A prize may outlive the book, so its callback holds only a weak handle and does nothing once
    // the book is gone. weak_from_this cannot serve here: this runs in the constructor, before a
    // shared_ptr owns the book.
    std::weak_ptr<SeasonSpellBook*> owner = _callbackOwner;
    auto collect = [owner](const std::shared_ptr<SpellBookPrize>& prize) {
        if (std::shared_ptr<SeasonSpellBook*> alive = owner.lock())
            (*alive)->CollectPrize(prize);
    };
    const int32_t savedIndex = _savedData->prizeIndex();
    double sum = 0;
    const std::vector<SpellBookPrizeData>& records = _data->prizes();
    for (int32_t i = 0; i < static_cast<int32_t>(records.size()); ++i) {
        // sum is the total of the targets before this prize: targets 10, 20 and 30 give 0, 10 and
        // 30.
        auto prize = std::make_shared<SpellBookPrize>(_rewardManager, i, records[i], _savedData->rewardCollected(i), sum,
                                                      collect);
        if (i < savedIndex)
            prize->SetProgress(records[i].targetAmount());
        else if (i == savedIndex)
            prize->SetProgress(currentValue());
        _prizes.push_back(std::move(prize));
        sum += records[i].targetAmount();
    }
}

std::string SeasonSpellBook::staticDataId() const { return _data->id(); }

bool SeasonSpellBook::IsPlayable() const {
    const int32_t main = _data->mainPrizeIndex();
    return _datesReadable && !_prizes.empty() && main >= 0 && main < static_cast<int32_t>(_prizes.size());
}

std::string SeasonSpellBook::title() const {
    return Brasswick::Core::Localization::ScriptLocalization::Get(_data->title(), true);
}

std::string SeasonSpellBook::description() const {
    return Brasswick::Core::Localization::ScriptLocalization::Get(_data->description(), true);
}

// The date checks go through here and so share one clock: the timer service's timestamp, or UTC in
// Unix milliseconds without the service.
int64_t SeasonSpellBook::Now() const {
    if (_timerService)
        return _timerService->timestamp();
    return Brasswick::Core::DateTimeUtility::GetUtcTime().ToUnixMs();
}

// The start counts as running and the end does not.
bool SeasonSpellBook::isActive() const {
    const int64_t now = Now();
    return now >= TimerUtil::ToTimestamp(_startDateTime) && now < TimerUtil::ToTimestamp(_endDateTime);
}

bool SeasonSpellBook::isComing() const { return !isEnded() && Now() < TimerUtil::ToTimestamp(_startDateTime); }

bool SeasonSpellBook::isEnded() const { return Now() > TimerUtil::ToTimestamp(_endDateTime); }

bool SeasonSpellBook::finished() const { return isEnded() && _savedData->finished(); }

int64_t SeasonSpellBook::timeUntilStart() const { return TimerUtil::ToTimestamp(_startDateTime) - Now(); }

int64_t SeasonSpellBook::timeRemaining() const { return TimerUtil::ToTimestamp(_endDateTime) - Now(); }

int64_t SeasonSpellBook::duration() const {
    return TimerUtil::ToTimestamp(_endDateTime) - TimerUtil::ToTimestamp(_startDateTime);
}

bool SeasonSpellBook::completed() const {
    return isActive() && _savedData->prizeIndex() >= static_cast<int32_t>(_data->prizes().size());
}

const SpellBookPrizeData* SeasonSpellBook::currentPrizeData() const {
    const std::vector<SpellBookPrizeData>& records = _data->prizes();
    if (records.empty())
        return nullptr;
    // The index is brought into range: with three prizes a saved index of 3, meaning all are done,
    // gives the last prize, and a negative one gives the first.
    const size_t index = static_cast<size_t>(std::max(_savedData->prizeIndex(), 0));
    return &records[std::min(index, records.size() - 1)];
}

std::shared_ptr<SpellBookPrize> SeasonSpellBook::currentPrize() const {
    if (_prizes.empty())
        return nullptr;
    const size_t index = static_cast<size_t>(std::max(_savedData->prizeIndex(), 0));
    return _prizes[std::min(index, _prizes.size() - 1)];
}

double SeasonSpellBook::currentValue() const { return isActive() ? _savedData->currentAmount() : 0; }

double SeasonSpellBook::currentTargetAmount() const {
    const SpellBookPrizeData* prize = currentPrizeData();
    return isActive() && prize ? prize->targetAmount() : 0;
}

double SeasonSpellBook::currentAccumulativeValue() const {
    std::shared_ptr<SpellBookPrize> prize = currentPrize();
    return isActive() && prize ? prize->accumulativeProgress() : 0;
}

double SeasonSpellBook::currentAccumulativeTargetAmount() const {
    std::shared_ptr<SpellBookPrize> prize = currentPrize();
    return isActive() && prize ? prize->accumulativeTargetAmount() : 0;
}

std::shared_ptr<SpellBookPrize> SeasonSpellBook::MainPrize() const {
    const int32_t index = _data->mainPrizeIndex();
    if (index < 0 || index >= static_cast<int32_t>(_prizes.size()))
        return nullptr;
    return _prizes[static_cast<size_t>(index)];
}

std::shared_ptr<::Cindervale::DragonData> SeasonSpellBook::mainDragonPrize() const {
    if (!_mainDragonCharacter)
        return nullptr;
    auto database = Brasswick::Core::DiContainer::Resolve<::Cindervale::CindervaleDatabaseService>(false);
    return database ? database->DragonDataFromId(_mainDragonCharacter->staticDataId()) : nullptr;
}

// Takes an event from the manager's pool, puts this book into it and dispatches it. Without a pool
// for the type the event is logged and dropped, and the caller goes on. shared_from_this needs a
// shared_ptr owner, so nothing may be sent from the constructor.
template <class TEvent>
void SeasonSpellBook::Send() {
    if (!_eventManager)
        return;
    std::shared_ptr<TEvent> event = _eventManager->Get<TEvent>();
    if (!event) {
        TicworkLog::LogError("[SeasonSpellBook] " + std::string(Engine::Types::Of<TEvent>().QualifiedName()) +
                             " has no pool; season " + _instanceId + " could not announce it.");
        return;
    }
    event->SetSeasonSpellBook(shared_from_this());
    _eventManager->Dispatch(event);
}

// ---- life cycle ------------------------------------------------------------------------

void SeasonSpellBook::Initialize() {
    // For a season already over this sends the end event, which therefore goes out before the
    // initialize event below.
    InitializeTimers();
    // Not awaited: the screens read the dragon once it is there.
    InitializeMainDragonPrize();
    Send<SpellBookInitializeEvent>();
    SubscribeCurrency();
    // A season that has not started leaves the currency to the start.
    if (isActive())
        SettleCurrency();
}

// Sets the timer for the next turn of the season. Both pairs of values add up to that moment: the
// time until the start counted from now gives the start, and the duration counted from the start
// gives the end, however late the book is opened.
void SeasonSpellBook::InitializeTimers() {
    if (!_timerService)
        return;
    _timerService->Unsubscribe(this);
    if (isComing()) {
        _timerSubscription = std::make_shared<TimerSubscription>(timeUntilStart(), Now(), false);
        _timerService->Subscribe(shared_from_this());
    } else if (isActive()) {
        _timerSubscription =
            std::make_shared<TimerSubscription>(duration(), TimerUtil::ToTimestamp(_startDateTime), false);
        _timerService->Subscribe(shared_from_this());
    } else {
        End();
    }
}

// One handler serves both timers, and the clock decides: inside the season it was the start that
// was reached, otherwise the end.
void SeasonSpellBook::OnTimerEnded(int64_t count) {
    (void)count;
    if (_timerService)
        _timerService->Unsubscribe(this);
    if (isActive())
        Start();
    else
        End();
}

void SeasonSpellBook::Start() {
    _savedData->Reset();
    // The prizes follow the cleared progress.
    for (const std::shared_ptr<SpellBookPrize>& prize : _prizes)
        prize->Reset();
    if (_timerService) {
        _timerService->Unsubscribe(this);
        _timerSubscription =
            std::make_shared<TimerSubscription>(duration(), TimerUtil::ToTimestamp(_startDateTime), false);
        _timerService->Subscribe(shared_from_this());
    }
    // What was gathered while the season was coming counts from its start.
    if (_targetCurrency)
        SettleCurrency();
    // Saved even when no currency was settled, so that the cleared state is kept, and before
    // listeners hear of the start.
    SaveProgress();
    Send<SeasonSpellBookStartEvent>();
}

void SeasonSpellBook::End() { Send<SeasonSpellBookEndEvent>(); }

void SeasonSpellBook::Cleanup(const std::shared_ptr<IEntityCache>& entityCache) {
    UnsubscribeCurrency();
    if (_timerService)
        _timerService->Unsubscribe(this);
    if (entityCache)
        entityCache->RemoveEntity(shared_from_this());
}

// ---- points ----------------------------------------------------------------------------

void SeasonSpellBook::ClaimGoal(GoalType type) {
    switch (type) {
    case GoalType::MainGame:
        AddAmount(_data->mainGameValue());
        break;
    case GoalType::Event:
        AddAmount(_data->eventValue());
        break;
    case GoalType::LastDay:
        AddAmount(_data->lastDayValue());
        break;
    case GoalType::None:
        AddAmount(0);
        break;
    }
}

// Adds points and completes as many prizes as they reach. Below the next target it sends one
// progress event; otherwise each completed prize sends its own event and no progress event
// follows. A negative amount is ignored.
void SeasonSpellBook::AddAmount(double amount) {
    if (amount < 0)
        return;
    const int32_t count = static_cast<int32_t>(_prizes.size());
    _savedData->AddAmount(amount);
    if (count == 0) {
        Send<SpellBookProgressUpdateEvent>();
        return;
    }
    auto prizeAt = [&](int32_t index) { return _prizes[static_cast<size_t>(index)]; };
    // Tested first in the condition below, because with all prizes done the index points past the
    // end of _prizes.
    const bool allCompleted = _savedData->prizeIndex() >= count;
    if (allCompleted || prizeAt(_savedData->prizeIndex())->data().targetAmount() > _savedData->currentAmount()) {
        if (allCompleted) {
            for (const std::shared_ptr<SpellBookPrize>& prize : _prizes)
                prize->SetProgress(prize->data().targetAmount());
        } else {
            prizeAt(_savedData->prizeIndex())->SetProgress(_savedData->currentAmount());
        }
        Send<SpellBookProgressUpdateEvent>();
        return;
    }
    while (_savedData->prizeIndex() < count &&
           _savedData->currentAmount() >= prizeAt(_savedData->prizeIndex())->data().targetAmount()) {
        // Read before CompletePrice, after which the index names the next prize. With 29 points
        // and targets of 10 and 20, the first prize takes 10, the overflow of 19 goes to the
        // second, and the loop ends since 19 is below 20.
        const double before = _savedData->currentAmount();
        std::shared_ptr<SpellBookPrize> prize = prizeAt(_savedData->prizeIndex());
        const double target = prize->data().targetAmount();
        prize->SetProgress(target);
        _savedData->CompletePrice();
        if (_savedData->prizeIndex() >= count) {
            // The points beyond the last prize are not kept.
            prizeAt(count - 1)->SetProgress(prizeAt(count - 1)->data().targetAmount());
            Send<SeasonSpellBookCompleteEvent>();
        } else {
            const double overflow = before - target;
            prizeAt(_savedData->prizeIndex())->SetProgress(overflow);
            _savedData->AddAmount(overflow);
            Send<SpellBookCompletePriceEvent>();
        }
        // The index has just passed the main prize: main index 2 matches when it becomes 3. If the
        // main prize is the last one, this event follows the completion event.
        if (_savedData->prizeIndex() == _data->mainPrizeIndex() + 1)
            Send<SpellBookMainPrizeCompleteEvent>();
    }
}

void SeasonSpellBook::Reset() {
    _savedData->Reset();
    for (const std::shared_ptr<SpellBookPrize>& prize : _prizes)
        prize->Reset();
    Send<SeasonSpellBookResetEvent>();
}

// Marks the season finished and hands the completed but uncollected prizes to listeners in one
// event; nothing is granted here.
void SeasonSpellBook::Finish() {
    _savedData->Finish();
    std::vector<std::shared_ptr<SpellBookPrize>> unclaimed;
    for (const std::shared_ptr<SpellBookPrize>& prize : _prizes)
        if (prize->completed() && !prize->rewardCollected())
            unclaimed.push_back(prize);
    if (!_eventManager)
        return;
    std::shared_ptr<SeasonSpellBookFinishEvent> event = _eventManager->Get<SeasonSpellBookFinishEvent>();
    if (!event) {
        TicworkLog::LogError("[SeasonSpellBook][Finish] SeasonSpellBookFinishEvent has no pool; season " + _instanceId +
                             " was finished without its prizes.");
        return;
    }
    event->Initialize(shared_from_this(), std::move(unclaimed));
    _eventManager->Dispatch(event);
}

// Reached through the callback of SpellBookPrize::CollectReward, which has already set the
// collected flag. That is why the flag is taken back when no event object is available.
void SeasonSpellBook::CollectPrize(const std::shared_ptr<SpellBookPrize>& prize) {
    if (!_eventManager)
        return;
    std::shared_ptr<SpellBookPrizeCollectRewardEvent> event = _eventManager->Get<SpellBookPrizeCollectRewardEvent>();
    if (!event) {
        TicworkLog::LogError("[SeasonSpellBook][CollectReward] SpellBookPrizeCollectRewardEvent has no pool; prize " +
                             std::to_string(prize ? prize->index() : -1) + " of " + _instanceId + " stays collectable.");
        if (prize)
            prize->SetRewardCollected(false);
        return;
    }
    event->Initialize(shared_from_this(), prize);
    _eventManager->Dispatch(event);
}

// ---- the spell-book currency -----------------------------------------------------------

void SeasonSpellBook::SubscribeCurrency() {
    if (!_currencyManager || !_eventManager)
        return;
    std::shared_ptr<ICurrency> currency = _currencyManager->GetCurrency(std::string(SeasonSpellBookService::CurrencyId));
    if (currency == _targetCurrency)
        return;
    // A new content made a new currency entity: follow it.
    UnsubscribeCurrency();
    _targetCurrency = std::move(currency);
    if (_targetCurrency)
        _eventManager->Subscribe<CurrencyChangedEvent>(Engine::MakeDelegate(this, &SeasonSpellBook::OnCurrencyChanged),
                                                       _targetCurrency);
}

// Names the same handler and currency as the subscription, so it has to run while _targetCurrency
// still holds the old one. The reset makes a second call, such as the destructor's after Cleanup,
// do nothing.
void SeasonSpellBook::UnsubscribeCurrency() {
    if (_eventManager && _targetCurrency)
        _eventManager->Unsubscribe<CurrencyChangedEvent>(Engine::MakeDelegate(this, &SeasonSpellBook::OnCurrencyChanged),
                                                         _targetCurrency);
    _targetCurrency.reset();
}

// Turns the whole balance into points: a balance of 12 adds 12 points and then removes 12 from the
// currency. A balance of -3 gets 3 added to bring it to zero.
void SeasonSpellBook::SettleCurrency() {
    if (!_currencyManager)
        return;
    const std::string id(SeasonSpellBookService::CurrencyId);
    const double balance = _currencyManager->GetCurrencyAmount(id);
    if (balance > 0) {
        AddAmount(balance);
        _currencyManager->RemoveCurrencyAmount(id, balance);
        SaveProgress();
    } else if (balance < 0) {
        _currencyManager->AddCurrencyAmount(id, -balance);
    }
}

void SeasonSpellBook::OnCurrencyChanged(CurrencyChangedEvent& event) {
    // Only gains become points. The difference is negative when currency is taken out, as the
    // removal below does, so that removal does not come back as points.
    const double difference = event.difference();
    // Only a running season takes the gains; the rest wait in the currency for the next start.
    if (!(difference > 0) || !isActive() || !_currencyManager)
        return;
    AddAmount(difference);
    _currencyManager->RemoveCurrencyAmount(std::string(SeasonSpellBookService::CurrencyId), difference);
    SaveProgress();
}

void SeasonSpellBook::SaveProgress() {
    // The currency is saved as it leaves: the points it became are saved with it.
    if (std::shared_ptr<SeasonSpellBookSavedData> saved = _featureSavedData.lock())
        saved->Save();
}

// Finds the character whose upgrade currencies include the main prize's reward id and loads it. A
// prize that matches no character leaves the book without a dragon.
Engine::Task<void> SeasonSpellBook::InitializeMainDragonPrize() {
    std::shared_ptr<SpellBookPrize> main = MainPrize();
    if (!main || !_staticDataManager || !_loaderService)
        co_return;
    const std::string currencyId = main->data().rewardId();
    std::shared_ptr<ICharacterData> found;
    for (const std::shared_ptr<ICharacterData>& character : _staticDataManager->GetAllData<ICharacterData>()) {
        if (!character)
            continue;
        const std::vector<std::string>& ids = character->associatedUpgradeableCurrencyIds();
        if (std::find(ids.begin(), ids.end(), currencyId) != ids.end()) {
            found = character;
            break;
        }
    }
    if (!found)
        co_return;
    // Initialize does not wait for the load, so the book may be gone when it answers. The weak
    // pointer is checked before anything is written, and the local loader is used because the
    // member goes away with the book.
    std::weak_ptr<SeasonSpellBook> self = weak_from_this();
    std::shared_ptr<ILoaderService> loader = _loaderService;
    std::shared_ptr<ICharacter> character = co_await loader->LoadEntity<ICharacter, ICharacterData>(found->id());
    if (std::shared_ptr<SeasonSpellBook> book = self.lock())
        book->_mainDragonCharacter = std::move(character);
}

} // namespace Ticwork::Cindervale
