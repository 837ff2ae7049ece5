/*
 * Carries out the purchases, collections, unit increments and automation of producers as pooled
 * commands. Initialize supplies the producer, Apply does the work and OnReturnToPool lets the
 * producer go. Each Apply first checks what it needs, reporting a gap to TicworkLog, then moves
 * currency through the wallet and edits the producer's saved record. The generator and collector
 * kinds reuse the base steps and replace those that differ: a purchase also counts unit targets,
 * and an automatic collection keeps its place within the running period. Services are held weakly
 * and locked when used, so a service that has gone away shows up as null.
 */
#include "economy/ProducerPlayerEvents.h"

#include <string>

#include "economy/BaseCollectorEntity.h"
#include "economy/CurrencyManager.h"
#include "economy/EconomyText.h"
#include "economy/GeneratorStates.h"
#include "engine/core/DateTime.h"
#include "idle/Exceptions.h"
#include "idle/TicworkLog.h"

namespace Ticwork {

namespace {

// Accepts null so that a log message can still be built when there is no producer to name.
std::string IdOf(const IEntityController* entity) {
    return entity ? entity->staticDataId() : std::string("<none>");
}

// The framework clock's time; without one the engine clock, with a report:
// a production start must still be a time.
int64_t ClockTime(const std::shared_ptr<ITimerService>& timerService, const char* command) {
    // The clock is tested on each call because the commands pass in a freshly locked weak pointer,
    // which is null once the service has gone.
    if (timerService)
        return timerService->timestamp();
    TicworkLog::LogException(InvalidOperationException(std::string(command) +
                                                       " has no timer service; the production starts at the "
                                                       "device's time."));
    return Engine::DateTime::UtcNow().ToUnixMs();
}

// Reports a null producer, so it has just the command's name to go by; the two helpers below can
// name the producer as well.
void LogNoProducer(const char* command) {
    TicworkLog::LogException(
        NullReferenceException(std::string(command) + " was dispatched without its producer; nothing changes."));
}

void LogNoRecords(const char* command, const IEntityController& producer) {
    TicworkLog::LogException(NullReferenceException(std::string(command) + " of <b>" + producer.staticDataId() +
                                                    "</b> finds no balance or saved record; nothing changes."));
}

// Without its services a command can neither pay nor be paid for: it changes nothing.
void LogNoWallet(const char* command, const IEntityController& producer) {
    TicworkLog::LogException(InvalidOperationException(std::string(command) + " of <b>" + producer.staticDataId() +
                                                       "</b> has lost its currency manager or economy; nothing "
                                                       "changes."));
}

} // namespace

// ---- BuyBaseCollectorPlayerEvent ----

BuyBaseCollectorPlayerEvent::BuyBaseCollectorPlayerEvent(const std::shared_ptr<ICurrencyManager>& currencyManager,
                                                         const std::shared_ptr<ITimerService>& timerService)
    : _typesToDispatchAs(EventTypes<BuyBaseCollectorPlayerEvent>()),
      _currencyManager(currencyManager),
      _timerService(timerService) {}

// Must run before Apply. The command shares ownership of the producer from here until
// OnReturnToPool.
void BuyBaseCollectorPlayerEvent::Initialize(std::shared_ptr<IBaseCollectorEntity> baseCollectorEntity) {
    _baseCollectorEntity = std::move(baseCollectorEntity);
}

// Drops the producer so that a command waiting in the pool does not keep it alive. The services
// stay, since they were given once to the constructor.
void BuyBaseCollectorPlayerEvent::OnReturnToPool() {
    _baseCollectorEntity.reset();
}

// The three checks come before the first change: MakePayment and BeginProduction use the records
// without testing them, and a purchase without a wallet would otherwise be free.
void BuyBaseCollectorPlayerEvent::Apply() {
    if (!_baseCollectorEntity) {
        LogNoProducer("BuyBaseCollectorPlayerEvent");
        return;
    }
    std::shared_ptr<IBaseCollectorEntitySavedData> saved = _baseCollectorEntity->baseCollectorEntitySavedData();
    if (!saved || !_baseCollectorEntity->baseCollectorBalanceData()) {
        LogNoRecords("BuyBaseCollectorPlayerEvent", *_baseCollectorEntity);
        return;
    }
    if (!currencyManager()) {
        LogNoWallet("BuyBaseCollectorPlayerEvent", *_baseCollectorEntity);
        return;
    }
    // Payment comes first, so the cost is read before the saved record is marked as bought.
    // Production starts last, on a record that is already owned.
    MakePayment();
    saved->Buy(1);
    BeginProduction();
}

void BuyBaseCollectorPlayerEvent::MakePayment() {
    // Relies on Apply having found the balance record. The wallet is locked again here because
    // Apply did not keep the pointer it tested.
    std::shared_ptr<IBaseCollectorBalanceData> balance = _baseCollectorEntity->baseCollectorBalanceData();
    if (std::shared_ptr<ICurrencyManager> wallet = currencyManager())
        wallet->RemoveCurrencyAmount(balance->buyCurrencyId(), _baseCollectorEntity->costToBuy());
}

void BuyBaseCollectorPlayerEvent::BeginProduction() {
    _baseCollectorEntity->baseCollectorEntitySavedData()->BeginProduction(
        ClockTime(timerService(), "BuyBaseCollectorPlayerEvent"));
}

// ---- BuyGeneratorPlayerEvent ----

BuyGeneratorPlayerEvent::BuyGeneratorPlayerEvent(const std::shared_ptr<ICurrencyManager>& currencyManager,
                                                 const std::shared_ptr<ITimerService>& timerService)
    : BuyBaseCollectorPlayerEvent(currencyManager, timerService) {
    // Replaces the list the base constructor made, which holds just the base type. With both
    // types, handlers of either one are reached.
    _typesToDispatchAs = EventTypes<BuyGeneratorPlayerEvent, BuyBaseCollectorPlayerEvent>();
}

// Null when there is no producer or when it is not a generator.
std::shared_ptr<IGeneratorEntity> BuyGeneratorPlayerEvent::generatorEntity() const {
    return std::dynamic_pointer_cast<IGeneratorEntity>(baseCollectorEntity());
}

// Wraps the base purchase with a count of unit targets before and after it. The saved record is
// fetched up front because both counts are needed from it.
void BuyGeneratorPlayerEvent::Apply() {
    std::shared_ptr<IGeneratorEntity> generator = generatorEntity();
    std::shared_ptr<IGeneratorEntitySavedData> saved = generator ? generator->generatorEntitySavedData() : nullptr;
    if (!saved) {
        if (generator)
            LogNoRecords("BuyGeneratorPlayerEvent", *generator);
        else
            LogNoProducer("BuyGeneratorPlayerEvent");
        return;
    }
    // Read before the purchase, so the two indexes bracket what this command changed. Setting both
    // to the same value means "no target passed" unless a sequence says otherwise.
    _startingUnitTargetIndex = saved->generatorUnitTargetHit();
    _finalUnitTargetIndex = _startingUnitTargetIndex;
    // Must precede the lookup below, which depends on the unit count after Buy(1). If one unit
    // reaches the first target, the index goes from 0 to 1 and 1 is saved.
    BuyBaseCollectorPlayerEvent::Apply();
    if (std::shared_ptr<IGeneratorUnitTargetSequence> sequence = generator->generatorUnitTargetSequence())
        _finalUnitTargetIndex = sequence->GetGeneratorUnitTargetIndex(saved->generatorUnit());
    // Targets passed by the purchase are counted but pay no reward.
    if (_finalUnitTargetIndex > _startingUnitTargetIndex)
        saved->SetGeneratorUnitTargetHit(_finalUnitTargetIndex);
}

// Clears the indexes as well, so the next purchase made with this pooled command does not show the
// targets of the last one.
void BuyGeneratorPlayerEvent::OnReturnToPool() {
    BuyBaseCollectorPlayerEvent::OnReturnToPool();
    _startingUnitTargetIndex = 0;
    _finalUnitTargetIndex = 0;
}

// ---- BuyCollectorPlayerEvent ----

BuyCollectorPlayerEvent::BuyCollectorPlayerEvent(const std::shared_ptr<ICurrencyManager>& currencyManager,
                                                 const std::shared_ptr<ITimerService>& timerService)
    : BuyBaseCollectorPlayerEvent(currencyManager, timerService) {
    _typesToDispatchAs = EventTypes<BuyCollectorPlayerEvent, BuyBaseCollectorPlayerEvent>();
}

std::shared_ptr<ICollectorEntity> BuyCollectorPlayerEvent::collectorEntity() const {
    return std::dynamic_pointer_cast<ICollectorEntity>(baseCollectorEntity());
}

// ---- CollectFromBaseCollectorPlayerEvent ----

CollectFromBaseCollectorPlayerEvent::CollectFromBaseCollectorPlayerEvent(
    const std::shared_ptr<ICurrencyManager>& currencyManager, const std::shared_ptr<ITimerService>& timerService)
    : _typesToDispatchAs(EventTypes<CollectFromBaseCollectorPlayerEvent>()),
      _currencyManager(currencyManager),
      _timerService(timerService),
      _frameworkWallet(std::dynamic_pointer_cast<CurrencyManager>(currencyManager)),
      _frameworkClock(std::dynamic_pointer_cast<TimerService>(timerService)) {}

void CollectFromBaseCollectorPlayerEvent::Initialize(std::shared_ptr<IBaseCollectorEntity> baseCollectorEntity,
                                                     int64_t count) {
    // The warning is built before the pointer is moved into the member; after the move the
    // parameter would be null and the message would name no producer.
    if (count == 0)
        TicworkLog::LogWarning("Attempted to collect from IGeneratorEntity <b>" + IdOf(baseCollectorEntity.get()) +
                               "</b> zero times");
    _baseCollectorEntity = std::move(baseCollectorEntity);
    _count = count;
}

int64_t CollectFromBaseCollectorPlayerEvent::Now() const {
    return ClockTime(_timerService.lock(), "CollectFromBaseCollectorPlayerEvent");
}

// Pays first and restarts the cycle second. Both the records and the wallet are tested before
// either step, so a cycle is not restarted without its payout having been handed over.
void CollectFromBaseCollectorPlayerEvent::Apply() {
    if (!_baseCollectorEntity) {
        LogNoProducer("CollectFromBaseCollectorPlayerEvent");
        return;
    }
    std::shared_ptr<IBaseCollectorBalanceData> balance = _baseCollectorEntity->baseCollectorBalanceData();
    std::shared_ptr<IBaseCollectorEntitySavedData> saved = _baseCollectorEntity->baseCollectorEntitySavedData();
    if (!balance || !saved) {
        LogNoRecords("CollectFromBaseCollectorPlayerEvent", *_baseCollectorEntity);
        return;
    }
    // The cached payout: already modified, as the producer last refreshed it.
    std::shared_ptr<ICurrencyManager> wallet = currencyManager();
    if (!wallet) {
        // The cycle is kept for a collection that can pay.
        LogNoWallet("CollectFromBaseCollectorPlayerEvent", *_baseCollectorEntity);
        return;
    }
    // With a cached payout of 2.5 and a count of 4 the amount is 10. A count of 0 gives 0, yet the
    // cycle below is still restarted.
    const double amount = _baseCollectorEntity->payout() * static_cast<double>(_count);
    // The framework's own wallet and producers: the producer keeps its payout
    // currency, and the collections of one timer pass are announced once.
    std::shared_ptr<CurrencyManager> manager = _frameworkWallet.lock();
    // Both casts must succeed for the shared path; any other wallet or producer is paid through
    // the plain interface below.
    auto* producer = manager ? dynamic_cast<BaseCollectorEntity*>(_baseCollectorEntity.get()) : nullptr;
    if (producer) {
        // Null when the timer service is not the framework's own, so AddCollectedAmount can be
        // handed a null clock.
        std::shared_ptr<TimerService> clock = _frameworkClock.lock();
        manager->AddCollectedAmount(balance->payoutCurrencyId(), amount, producer->keptPayoutCurrency(), clock.get());
    } else {
        wallet->AddCurrencyAmount(balance->payoutCurrencyId(), amount);
    }
    // The new start is worked out before RestartProduction runs, while the record still holds the
    // old start that the generator's version measures from.
    RestartProduction(*saved, CalculateProductionTimestamp());
}

int64_t CollectFromBaseCollectorPlayerEvent::CalculateProductionTimestamp() {
    return Now();
}

// Kept apart from the calculation so that the generator can choose how a start is recorded without
// repeating the payment.
void CollectFromBaseCollectorPlayerEvent::RestartProduction(IBaseCollectorEntitySavedData& saved, int64_t start) {
    saved.BeginProduction(start);
}

void CollectFromBaseCollectorPlayerEvent::OnReturnToPool() {
    _baseCollectorEntity.reset();
    _count = 0;
}

// ---- CollectFromGeneratorPlayerEvent ----

CollectFromGeneratorPlayerEvent::CollectFromGeneratorPlayerEvent(
    const std::shared_ptr<ICurrencyManager>& currencyManager, const std::shared_ptr<ITimerService>& timerService)
    : CollectFromBaseCollectorPlayerEvent(currencyManager, timerService) {
    _typesToDispatchAs = EventTypes<CollectFromGeneratorPlayerEvent, CollectFromBaseCollectorPlayerEvent>();
}

std::shared_ptr<IGeneratorEntity> CollectFromGeneratorPlayerEvent::generatorEntity() const {
    return std::dynamic_pointer_cast<IGeneratorEntity>(baseCollectorEntity());
}

// Gives a plain pointer without sharing ownership. It stays valid while the command holds its
// producer, which covers the whole of Apply.
const IGeneratorEntity* CollectFromGeneratorPlayerEvent::Generator() const {
    return dynamic_cast<const IGeneratorEntity*>(baseCollectorEntity().get());
}

// Being automated is not enough: the state must be auto-collect too. Any other case gives 0, which
// callers take as "use the clock's time".
int64_t CollectFromGeneratorPlayerEvent::AutoCollectPeriod(const IGeneratorEntity* generator) {
    if (!generator || !generator->IsAutomated() || generator->generatorStateType() != GeneratorStateType::AutoCollect)
        return 0;
    // The local pointer keeps the state alive while the cast pointer below reads from it.
    std::shared_ptr<IGeneratorState> current = generator->generatorState();
    if (const auto* state = dynamic_cast<const AutoCollectState*>(current.get()))
        return state->collectDuration();
    // Reached when the generator reports the auto-collect type but its state object is of another
    // class; the period is then derived from the duration.
    return AutoCollectState::CollectDurationFor(generator->duration(), AutoCollectState::MINIMUM_UPDATE_INTERVAL);
}

// Picks between the two ways of recording a start. With a saved start of 1000, a period of 300 and
// a new start of 1600, 600 is two whole periods, so production continues. A new start of 900 lies
// before the saved one and goes to BeginProduction.
void CollectFromGeneratorPlayerEvent::RestartProduction(IBaseCollectorEntitySavedData& saved, int64_t start) {
    // Apply restarts right after working out the start, with nothing run in between: the
    // period found then still holds.
    const int64_t period = _periodFound ? _foundPeriod : AutoCollectPeriod(Generator());
    // The command is pooled and may serve another generator next, so a found period is good for
    // one restart. Without the flag the period is looked up afresh.
    _periodFound = false;
    const int64_t since = EconomyMath::SaturatingSubtract(start, saved.timeStarted());
    if (period > 0 && since >= 0 && since % period == 0) {
        saved.ContinueProduction(start);
        return;
    }
    saved.BeginProduction(start);
}

// Rounds the clock back to the start of the running period. With a saved start of 1000, a period
// of 300 and the clock at 1750, 750 has elapsed, 150 of it in the unfinished period, so the result
// is 1600.
int64_t CollectFromGeneratorPlayerEvent::CalculateProductionTimestamp() {
    const int64_t now = Now();
    const IGeneratorEntity* generator = Generator();
    const int64_t period = AutoCollectPeriod(generator);
    _foundPeriod = period;
    _periodFound = true;
    // Also covers a missing generator, for which the period is 0, so the pointer is not null where
    // it is used below.
    if (period == 0)
        return now;
    const int64_t elapsed = EconomyMath::SaturatingSubtract(now, generator->generatorEntitySavedData()->timeStarted());
    // No period to count in, or a start after now (the clock went back): the
    // next period starts now.
    if (period <= 0 || elapsed < 0)
        return now;
    // The remainder lies between 0 and period - 1 and is at most the elapsed time, so the result
    // is neither later than now nor earlier than the saved start.
    return now - elapsed % period;
}

// ---- CollectFromCollectorPlayerEvent ----

CollectFromCollectorPlayerEvent::CollectFromCollectorPlayerEvent(
    const std::shared_ptr<ICurrencyManager>& currencyManager, const std::shared_ptr<ITimerService>& timerService)
    : CollectFromBaseCollectorPlayerEvent(currencyManager, timerService) {
    _typesToDispatchAs = EventTypes<CollectFromCollectorPlayerEvent, CollectFromBaseCollectorPlayerEvent>();
}

std::shared_ptr<ICollectorEntity> CollectFromCollectorPlayerEvent::collectorEntity() const {
    return std::dynamic_pointer_cast<ICollectorEntity>(baseCollectorEntity());
}

// Adds the collector's own mark to the base collection, which does the paying and restarting.
void CollectFromCollectorPlayerEvent::Apply() {
    std::shared_ptr<ICollectorEntity> collector = collectorEntity();
    std::shared_ptr<ICollectorEntitySavedData> saved = collector ? collector->collectorEntitySavedData() : nullptr;
    // The base looks for the records too, but only after Collect() would have run; testing here
    // keeps a collector without a balance record unmarked.
    if (!saved || !collector->baseCollectorBalanceData()) {
        if (collector)
            LogNoRecords("CollectFromCollectorPlayerEvent", *collector);
        else
            LogNoProducer("CollectFromCollectorPlayerEvent");
        return;
    }
    saved->Collect();
    CollectFromBaseCollectorPlayerEvent::Apply();
}

// ---- IncrementGeneratorUnitPlayerEvent ----

IncrementGeneratorUnitPlayerEvent::IncrementGeneratorUnitPlayerEvent(
    const std::shared_ptr<ICurrencyManager>& currencyManager, const std::shared_ptr<IEconomy>& economy,
    const std::shared_ptr<IRewardManager>& rewardManager, const std::shared_ptr<IEventManager>& eventManager)
    : GrantRewardPlayerEvent(rewardManager, currencyManager, eventManager), _economy(economy) {
    // Lists the command's own type alone, so it is not announced as the GrantRewardPlayerEvent it
    // derives from.
    _typesToDispatchAs = EventTypes<IncrementGeneratorUnitPlayerEvent>();
}

void IncrementGeneratorUnitPlayerEvent::Initialize(std::shared_ptr<IGeneratorEntity> generatorEntity,
                                                   int32_t value) {
    _generatorEntity = std::move(generatorEntity);
    _value = value;
}

// Pays, adds the units, records the targets passed and then grants their rewards. Each step uses
// the result of the one before, so the order matters.
void IncrementGeneratorUnitPlayerEvent::Apply() {
    if (!_generatorEntity) {
        LogNoProducer("IncrementGeneratorUnitPlayerEvent");
        return;
    }
    std::shared_ptr<IGeneratorEntitySavedData> saved = _generatorEntity->generatorEntitySavedData();
    if (!saved || !_generatorEntity->generatorBalanceData()) {
        LogNoRecords("IncrementGeneratorUnitPlayerEvent", *_generatorEntity);
        return;
    }
    // PayForIncrement returns quietly when either service is missing, so without this check the
    // units would be added unpaid.
    if (!_economy.lock() || !currencyManager()) {
        LogNoWallet("IncrementGeneratorUnitPlayerEvent", *_generatorEntity);
        return;
    }
    // Priced on the units owned before they are added.
    PayForIncrement();
    // Taken before the units are added. The rewards later cover the gap between this count and the
    // one found afterwards.
    _startingUnitTargetIndex = saved->generatorUnitTargetHit();
    _finalUnitTargetIndex = _startingUnitTargetIndex;
    saved->IncrementGeneratorUnit(_value);
    if (std::shared_ptr<IGeneratorUnitTargetSequence> sequence = _generatorEntity->generatorUnitTargetSequence())
        _finalUnitTargetIndex = sequence->GetGeneratorUnitTargetIndex(saved->generatorUnit());
    // The saved count moves only upwards, so a lower index from the sequence leaves it as it was.
    // It is written before the rewards are granted.
    if (_finalUnitTargetIndex > _startingUnitTargetIndex)
        saved->SetGeneratorUnitTargetHit(_finalUnitTargetIndex);
    CheckGeneratorUnitTargetHit();
}

// Uses the generator and its balance record untested, so it needs the checks made in Apply.
void IncrementGeneratorUnitPlayerEvent::PayForIncrement() {
    std::shared_ptr<IEconomy> economy = _economy.lock();
    std::shared_ptr<ICurrencyManager> wallet = currencyManager();
    if (!economy || !wallet)
        return;
    const double price = economy->GetIncrementGeneratorUnitCost(_value, *_generatorEntity, true);
    wallet->RemoveCurrencyAmount(_generatorEntity->generatorBalanceData()->generatorUnitCurrencyId(), price);
}

// Works from the two indexes that Apply has set, so it must be called after them.
void IncrementGeneratorUnitPlayerEvent::CheckGeneratorUnitTargetHit() {
    if (_finalUnitTargetIndex <= _startingUnitTargetIndex)
        return;
    std::shared_ptr<IGeneratorUnitTargetSequence> sequence = _generatorEntity->generatorUnitTargetSequence();
    if (!sequence)
        return;
    std::vector<std::string> rewardIds;
    // The early return above guarantees a positive difference here, so the cast to an unsigned
    // size cannot wrap.
    rewardIds.reserve(static_cast<size_t>(_finalUnitTargetIndex - _startingUnitTargetIndex));
    // The indexes are counts of passed targets, so the starting count is also the position of the
    // first new one. Going from 2 to 4 grants targets 2 and 3. A position without a target is
    // skipped.
    for (int32_t index = _startingUnitTargetIndex; index < _finalUnitTargetIndex; ++index)
        if (std::shared_ptr<IGeneratorUnitTargetData> target = sequence->GetGeneratorUnitTarget(index))
            rewardIds.push_back(target->rewardId());
    // One seed for every reward of this command.
    GrantRewards(rewardIds, NewRandomSeed());
}

// The base clears its own state first; then the generator is released and the numbers return to
// their initial zeros.
void IncrementGeneratorUnitPlayerEvent::OnReturnToPool() {
    GrantRewardPlayerEvent::OnReturnToPool();
    _generatorEntity.reset();
    _value = 0;
    _startingUnitTargetIndex = 0;
    _finalUnitTargetIndex = 0;
}

// ---- AutomateGeneratorPlayerEvent ----

AutomateGeneratorPlayerEvent::AutomateGeneratorPlayerEvent(const std::shared_ptr<ICurrencyManager>& currencyManager)
    : _typesToDispatchAs(EventTypes<AutomateGeneratorPlayerEvent>()), _currencyManager(currencyManager) {}

void AutomateGeneratorPlayerEvent::Initialize(std::shared_ptr<IGeneratorEntity> generatorEntity) {
    _generatorEntity = std::move(generatorEntity);
}

// Checks the generator, its records and the wallet in turn, and changes something only when all
// are present.
void AutomateGeneratorPlayerEvent::Apply() {
    if (!_generatorEntity) {
        LogNoProducer("AutomateGeneratorPlayerEvent");
        return;
    }
    std::shared_ptr<IGeneratorEntitySavedData> saved = _generatorEntity->generatorEntitySavedData();
    std::shared_ptr<IGeneratorBalanceData> balance = _generatorEntity->generatorBalanceData();
    if (!saved || !balance) {
        LogNoRecords("AutomateGeneratorPlayerEvent", *_generatorEntity);
        return;
    }
    std::shared_ptr<ICurrencyManager> wallet = _currencyManager.lock();
    if (!wallet) {
        LogNoWallet("AutomateGeneratorPlayerEvent", *_generatorEntity);
        return;
    }
    // The price is taken before the generator is marked automated. It comes from the generator,
    // while the currency it is paid in comes from the balance record.
    wallet->RemoveCurrencyAmount(balance->automateCurrencyId(), _generatorEntity->costToAutomate());
    saved->Automate();
}

// The generator is the one thing set per use; the wallet reference stays for the next Initialize.
void AutomateGeneratorPlayerEvent::OnReturnToPool() {
    _generatorEntity.reset();
}

} // namespace Ticwork
