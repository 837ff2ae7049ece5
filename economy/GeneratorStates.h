#pragma once
// The four states of a producer. Each answers which commands are allowed now
// and how far the current cycle has come; the two timed ones drive the
// production timer on the framework clock between Enter and Exit.
//
//   state           canBuy  canIncrement  canCollect                 canAutomate  progress
//   WaitToBuy       yes     no            no                         no           0
//   Produce         no      yes           no                         yes          the timer's progression
//   WaitToCollect   no      yes           yes                        yes          1
//   AutoCollect     no      yes           only inside its own timer  no           within the current base cycle
//
// Produce runs one cycle of the producer's duration from the saved
// production start and then switches the producer to WaitToCollect.
// AutoCollect (generators only) runs a looping period of at least 500 ms made
// of whole base cycles; at the end of each pass it collects every whole
// period that passed (also all those of a time away) times the cycles per
// period, and the timer carries on from the start of the unfinished period.
// Its collections do not save the generator's record (see ProducerSavedData.h).
//
// A state holds its producer and the clock weakly: the producer owns its
// states, and the clock holds a timed state while it is subscribed.
#include <cstdint>
#include <memory>

#include "economy/IProducerEntities.h"
#include "engine/core/TypeRegistry.h"
#include "idle/ITimerListener.h"
#include "idle/TimerService.h"
#include "idle/TimerSubscription.h"

namespace Ticwork {

class WaitToBuyState : public IGeneratorState {
public:
    bool canBuy() const override { return true; }
    bool canIncrementGeneratorUnit() const override { return false; }
    bool canCollect() const override { return false; }
    bool canAutomate() const override { return false; }
    float progress() const override { return 0; }
    void Enter(const std::shared_ptr<IGeneratorState>&) override {}
    void Exit(const std::shared_ptr<IGeneratorState>&) override {}
    void RefreshTimer() override {}
};
ENGINE_CLASS(WaitToBuyState, IGeneratorState);

class WaitToCollectState : public IGeneratorState {
public:
    bool canBuy() const override { return false; }
    bool canIncrementGeneratorUnit() const override { return true; }
    bool canCollect() const override { return true; }
    bool canAutomate() const override { return true; }
    float progress() const override { return 1; }
    void Enter(const std::shared_ptr<IGeneratorState>&) override {}
    void Exit(const std::shared_ptr<IGeneratorState>&) override {}
    void RefreshTimer() override {}
};
ENGINE_CLASS(WaitToCollectState, IGeneratorState);

class ProduceState : public IGeneratorState, public ITimerListener, public std::enable_shared_from_this<ProduceState> {
public:
    // The one-shot subscription starts with the producer's duration now.
    ProduceState(const std::shared_ptr<IBaseCollectorEntity>& baseCollectorEntity,
                 const std::shared_ptr<ITimerService>& timerService);

    bool canBuy() const override { return false; }
    bool canIncrementGeneratorUnit() const override { return true; }
    bool canCollect() const override { return false; }
    bool canAutomate() const override { return true; }
    float progress() const override { return _progress; }

    // The cycle runs from the saved production start; one that has already
    // lasted its duration ends inside this call.
    void Enter(const std::shared_ptr<IGeneratorState>& previousState) override;
    void Exit(const std::shared_ptr<IGeneratorState>& nextState) override;
    // The cycle keeps its saved start and takes the producer's new duration.
    void RefreshTimer() override;

    std::shared_ptr<ITimerSubscription> timerSubscription() const override { return _timerSubscription; }
    void UpdateProgression(float progression) override;
    // Progress 1, and the producer waits to be collected.
    void OnTimerEnded(int64_t count) override;

protected:
    // Restarts the subscription at `start` with the producer's duration.
    virtual void SubscribeToTimerService(int64_t start);

private:
    std::weak_ptr<IBaseCollectorEntity> _baseCollectorEntity;
    std::weak_ptr<ITimerService> _timerService;
    std::shared_ptr<TimerSubscription> _timerSubscription;
    float _progress = 0;
};
ENGINE_CLASS(ProduceState, IGeneratorState, ITimerListener);

class AutoCollectState : public IGeneratorState,
                         public ITimerListener,
                         public std::enable_shared_from_this<AutoCollectState> {
public:
    // The shortest auto-collect period, in ms.
    static constexpr int64_t MINIMUM_UPDATE_INTERVAL = 500;

    // The looping subscription starts with collectDuration() now.
    AutoCollectState(const std::shared_ptr<IGeneratorEntity>& generatorEntity,
                     const std::shared_ptr<ITimerService>& timerService);

    bool canBuy() const override { return false; }
    bool canIncrementGeneratorUnit() const override { return true; }
    // True only while its own timer collects: a player's collect is refused.
    bool canCollect() const override { return _canCollect; }
    bool canAutomate() const override { return false; }
    float progress() const override { return _progress; }

    // From WaitToBuy or WaitToCollect the period starts now; otherwise (from
    // Produce, or when the producer is initialised) at the saved start. Due
    // periods are collected inside this call. When the producer is
    // initialised, every period that had ended by the last active time (the
    // framework clock's last save time) was collected then: the start moves
    // on by those whole periods first (see CaughtUpStart).
    void Enter(const std::shared_ptr<IGeneratorState>& previousState) override;
    void Exit(const std::shared_ptr<IGeneratorState>& nextState) override;
    // The period keeps the saved start and takes the new collectDuration();
    // a changed period saves the record, whose stored start may lie periods
    // back (collections move it on in memory only).
    void RefreshTimer() override;

    // The generator this state collects for; none once it is gone.
    std::shared_ptr<IGeneratorEntity> generatorEntity() const { return _generatorEntity.lock(); }
    virtual int64_t minimumUpdateInterval() const { return _minimumUpdateInterval; }
    // The generator's duration d when d >= the minimum interval m; otherwise
    // d x ceil(m / d): the fewest whole base cycles lasting at least m. A
    // generator without a duration (not yet initialised) gets m.
    int64_t collectDuration() const;
    // Base cycles per period: collectDuration / d (1 when d >= m; 0 without a duration).
    int64_t collectMultiplier() const;

    std::shared_ptr<ITimerSubscription> timerSubscription() const override { return _timerSubscription; }
    // Below the minimum interval the progress runs through each base cycle:
    // (collectMultiplier x progression) mod 1 in single precision.
    void UpdateProgression(float progression) override;
    // Collects count x collectMultiplier cycles while canCollect is true.
    void OnTimerEnded(int64_t count) override;

    // The period and the cycles per period of a base duration.
    static int64_t CollectDurationFor(int64_t duration, int64_t minimumUpdateInterval);
    static int64_t CollectMultiplierFor(int64_t duration, int64_t minimumUpdateInterval);

protected:
    // Restarts the subscription at `start` with collectDuration().
    virtual void SubscribeToTimerService(int64_t start);

private:
    int64_t Duration() const;
    // The start of the period running at the last active time, for a saved
    // start that may be a start of an earlier period of the same run: the
    // record's start is moved on there in memory. The saved start itself
    // without the framework clock, before its first save, or when less than
    // a period had passed.
    int64_t CaughtUpStart(IGeneratorEntity& generator, int64_t savedStart) const;

    std::weak_ptr<IGeneratorEntity> _generatorEntity;
    std::weak_ptr<ITimerService> _timerService;
    int64_t _minimumUpdateInterval = MINIMUM_UPDATE_INTERVAL;
    bool _canCollect = false;
    float _progress = 0;
    std::shared_ptr<TimerSubscription> _timerSubscription;
};
ENGINE_CLASS(AutoCollectState, IGeneratorState, ITimerListener);

} // namespace Ticwork
