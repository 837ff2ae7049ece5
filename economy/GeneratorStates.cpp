/*
 * Runs the production timing of a producer on the timer service: one-shot cycles that end in
 * waiting for collection, and looping periods that collect by themselves. Entering a state or
 * refreshing it reads the saved production start, updates the state's own subscription and hands
 * it to the clock, which calls back with progress and ended passes. Because the clock evaluates a
 * subscription as soon as it is added, a state change or a collection can happen inside Enter or
 * RefreshTimer. Producer and clock are held weakly, so they are locked again on each use, and a
 * missing one ends the step early.
 */
#include "economy/GeneratorStates.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "idle/Exceptions.h"
#include "idle/TicworkLog.h"

namespace Ticwork {

namespace {

// A producer without a saved record yields 0, which CaughtUpStart treats as no start to move on.
int64_t SavedStart(const IBaseCollectorEntity& producer) {
    std::shared_ptr<IBaseCollectorEntitySavedData> saved = producer.baseCollectorEntitySavedData();
    return saved ? saved->timeStarted() : 0;
}

void LogNoClock(const std::string& stateName, const IBaseCollectorEntity* producer) {
    TicworkLog::LogException(InvalidOperationException(
        stateName + " of <b>" + (producer ? producer->staticDataId() : std::string("an unknown producer")) +
        "</b> has no timer service; its cycle does not run."));
}

} // namespace

// ---- ProduceState ----

ProduceState::ProduceState(const std::shared_ptr<IBaseCollectorEntity>& baseCollectorEntity,
                           const std::shared_ptr<ITimerService>& timerService)
    : _baseCollectorEntity(baseCollectorEntity),
      _timerService(timerService),
      _timerSubscription(
          std::make_shared<TimerSubscription>(baseCollectorEntity ? baseCollectorEntity->duration() : 0, false)) {}

void ProduceState::Enter(const std::shared_ptr<IGeneratorState>& previousState) {
    (void)previousState;
    if (std::shared_ptr<IBaseCollectorEntity> producer = _baseCollectorEntity.lock())
        SubscribeToTimerService(SavedStart(*producer));
}

void ProduceState::SubscribeToTimerService(int64_t start) {
    std::shared_ptr<IBaseCollectorEntity> producer = _baseCollectorEntity.lock();
    if (!producer)
        return;
    std::shared_ptr<ITimerService> timerService = _timerService.lock();
    if (!timerService) {
        LogNoClock("ProduceState", producer.get());
        return;
    }
    // The clock is given shared ownership of the state, so this works only once a shared_ptr holds
    // it; inside the constructor the lock would still be empty.
    std::shared_ptr<ProduceState> self = weak_from_this().lock();
    if (!self) {
        TicworkLog::LogException(InvalidOperationException(
            "ProduceState of <b>" + producer->staticDataId() + "</b> is not held by its producer; it cannot time."));
        return;
    }
    // A refresh arrives while the state may still be subscribed, so it leaves the clock before its
    // start and duration are altered.
    timerService->Unsubscribe(this);
    _timerSubscription->SetInitialTimestamp(start);
    _timerSubscription->SetDuration(producer->duration());
    // Evaluated at once: a cycle that already lasted its duration ends here.
    timerService->Subscribe(self);
}

void ProduceState::Exit(const std::shared_ptr<IGeneratorState>& nextState) {
    (void)nextState;
    if (std::shared_ptr<ITimerService> timerService = _timerService.lock())
        timerService->Unsubscribe(this);
}

// Time already run counts against the new duration. With a start of 1000, a clock at 4000 and a
// duration cut from 5000 to 2000, 3000 ms have passed, so the cycle ends before this call returns.
void ProduceState::RefreshTimer() {
    if (std::shared_ptr<IBaseCollectorEntity> producer = _baseCollectorEntity.lock())
        SubscribeToTimerService(SavedStart(*producer));
}

void ProduceState::UpdateProgression(float progression) {
    _progress = progression;
}

void ProduceState::OnTimerEnded(int64_t count) {
    // A one-shot timer: the count is always 1.
    (void)count;
    // Set before the state change, so that code reading the progress during the switch sees a full
    // cycle.
    _progress = 1;
    if (std::shared_ptr<IBaseCollectorEntity> producer = _baseCollectorEntity.lock())
        producer->ChangeState(GeneratorStateType::WaitToCollect);
}

// ---- AutoCollectState ----

AutoCollectState::AutoCollectState(const std::shared_ptr<IGeneratorEntity>& generatorEntity,
                                   const std::shared_ptr<ITimerService>& timerService)
    : _generatorEntity(generatorEntity), _timerService(timerService) {
    // A virtual call made during construction uses this class's own minimum interval; an override
    // in a subclass counts only from SubscribeToTimerService on, which computes the period again.
    _timerSubscription = std::make_shared<TimerSubscription>(collectDuration(), true);
}

// A generator that is gone counts as having no duration, which leads to the minimum period and a
// multiplier of 0.
int64_t AutoCollectState::Duration() const {
    std::shared_ptr<IGeneratorEntity> generator = _generatorEntity.lock();
    return generator ? generator->duration() : 0;
}

int64_t AutoCollectState::CollectDurationFor(int64_t duration, int64_t minimumUpdateInterval) {
    // Without a duration no whole number of cycles fills a period: the
    // period is the minimum interval itself (a zero period would end on
    // every frame).
    if (duration <= 0)
        return minimumUpdateInterval;
    if (duration >= minimumUpdateInterval)
        return duration;
    // Rounds the cycle count up. For a duration of 200 and a minimum of 500, 2.5 cycles become 3
    // and the period is 600; for 250 the quotient is exactly 2 and the period stays 500.
    const double cycles = static_cast<double>(minimumUpdateInterval) / static_cast<double>(duration);
    const double whole = std::floor(cycles);
    const int64_t count = cycles == whole ? static_cast<int64_t>(whole) : static_cast<int64_t>(whole) + 1;
    return duration * count;
}

int64_t AutoCollectState::CollectMultiplierFor(int64_t duration, int64_t minimumUpdateInterval) {
    // Guards the division below; a period without a duration is then worth 0 cycles. Otherwise the
    // division is exact, as in 600 / 200 = 3.
    if (duration <= 0)
        return 0;
    return CollectDurationFor(duration, minimumUpdateInterval) / duration;
}

int64_t AutoCollectState::collectDuration() const {
    return CollectDurationFor(Duration(), minimumUpdateInterval());
}

int64_t AutoCollectState::collectMultiplier() const {
    return CollectMultiplierFor(Duration(), minimumUpdateInterval());
}

void AutoCollectState::Enter(const std::shared_ptr<IGeneratorState>& previousState) {
    _canCollect = false;
    std::shared_ptr<IGeneratorEntity> generator = _generatorEntity.lock();
    if (!generator)
        return;
    // The cast of a null previous state gives null, so initialisation does not count as coming
    // from a waiting state.
    const bool fromWaiting = dynamic_cast<const WaitToBuyState*>(previousState.get()) != nullptr ||
                             dynamic_cast<const WaitToCollectState*>(previousState.get()) != nullptr;
    int64_t start = SavedStart(*generator);
    if (!previousState)
        start = CaughtUpStart(*generator, start);
    if (fromWaiting) {
        std::shared_ptr<ITimerService> timerService = _timerService.lock();
        if (!timerService) {
            LogNoClock("AutoCollectState", generator.get());
            return;
        }
        // Time spent waiting is not production, so the saved start is replaced by the current
        // time. Coming from Produce, the saved start stays and the part of the cycle already run
        // still counts.
        start = timerService->timestamp();
    }
    SubscribeToTimerService(start);
}

int64_t AutoCollectState::CaughtUpStart(IGeneratorEntity& generator, int64_t savedStart) const {
    // The last save time is read through the concrete TimerService; with another clock type, or
    // none, the saved start is kept.
    std::shared_ptr<TimerService> clock = std::dynamic_pointer_cast<TimerService>(_timerService.lock());
    if (!clock)
        return savedStart;
    // Capped at the current time, so a save time ahead of the clock cannot push the start into the
    // future.
    const int64_t paidThrough = std::min(clock->lastSaveTimestamp(), clock->timestamp());
    const int64_t period = collectDuration();
    const int64_t elapsed = paidThrough - savedStart;
    // Also covers a negative elapsed time, when the start lies after the last save.
    if (period <= 0 || savedStart <= 0 || elapsed < period)
        return savedStart;
    // Integer division drops the unfinished period. With a start of 1000, a period of 600 and a
    // last save at 2900, 1900 / 600 gives 3 and the start becomes 2800; the remaining 100 ms still
    // count towards the next period.
    const int64_t start = savedStart + elapsed / period * period;
    if (std::shared_ptr<IBaseCollectorEntitySavedData> saved = generator.baseCollectorEntitySavedData())
        saved->ContinueProduction(start);
    return start;
}

void AutoCollectState::SubscribeToTimerService(int64_t start) {
    std::shared_ptr<IGeneratorEntity> generator = _generatorEntity.lock();
    if (!generator)
        return;
    std::shared_ptr<ITimerService> timerService = _timerService.lock();
    if (!timerService) {
        LogNoClock("AutoCollectState", generator.get());
        return;
    }
    std::shared_ptr<AutoCollectState> self = weak_from_this().lock();
    if (!self) {
        TicworkLog::LogException(InvalidOperationException("AutoCollectState of <b>" + generator->staticDataId() +
                                                           "</b> is not held by its generator; it cannot time."));
        return;
    }
    timerService->Unsubscribe(this);
    // Period and start must both be in place before Subscribe, which may collect at once on the
    // basis of them.
    _timerSubscription->SetDuration(collectDuration());
    _timerSubscription->SetInitialTimestamp(start);
    // Evaluated at once: periods already due are collected here.
    timerService->Subscribe(self);
}

void AutoCollectState::Exit(const std::shared_ptr<IGeneratorState>& nextState) {
    (void)nextState;
    if (std::shared_ptr<ITimerService> timerService = _timerService.lock())
        timerService->Unsubscribe(this);
}

void AutoCollectState::RefreshTimer() {
    std::shared_ptr<IGeneratorEntity> generator = _generatorEntity.lock();
    if (!generator)
        return;
    const int64_t start = SavedStart(*generator);
    // A new period: the stored start must be a start of the new periods too.
    if (_timerSubscription->duration() != collectDuration())
        if (std::shared_ptr<IBaseCollectorEntitySavedData> saved = generator->baseCollectorEntitySavedData())
            saved->BeginProduction(start);
    SubscribeToTimerService(start);
}

void AutoCollectState::UpdateProgression(float progression) {
    if (Duration() < minimumUpdateInterval()) {
        // With 3 cycles per period, half of the period is 1.5 cycles and shows as 0.5; at the end
        // of the period the remainder is 0, not 1.
        const float cycles = static_cast<float>(collectMultiplier()) * progression;
        _progress = std::fmod(cycles, 1.0f);
    } else {
        _progress = progression;
    }
}

void AutoCollectState::OnTimerEnded(int64_t count) {
    std::shared_ptr<IGeneratorEntity> generator = _generatorEntity.lock();
    if (!generator)
        return;
    // Open only for this collection, also when a handler of it throws.
    struct CollectWindow {
        bool& open;
        explicit CollectWindow(bool& flag) : open(flag) { open = true; }
        ~CollectWindow() { open = false; }
    } window(_canCollect);
    int64_t cycles = 0;
    // Two ended periods of 3 cycles each collect 6 cycles. A product too large for 64 bits is held
    // at the maximum instead of wrapping to a wrong or negative count.
    if (__builtin_mul_overflow(count, collectMultiplier(), &cycles))
        cycles = std::numeric_limits<int64_t>::max();
    generator->Collect(cycles);
}

} // namespace Ticwork
