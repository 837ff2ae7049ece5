#pragma once
// The bus events of a stage's life, each dispatched as its own type only:
//
//   NewStagePlayerEvent           first start: sets the start currency, marks the stage started
//   StageInitializedEvent         the stage finished Initialize (wasNew: it was its first start)
//   AscensionAvailableEvent       the claim that brought the claimed goals to the required number
//   AscensionCompletePlayerEvent  the content ended the stage's play with an ascension: grants
//                                 the stage's ascension reward for the score and resets the
//                                 saved progress of the stage, its generators and shown goals
#include <memory>
#include <string>
#include <vector>

#include "economy/ICurrencyManager.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "idle/EntityEvent.h"
#include "idle/EventPools.h"
#include "idle/Events.h"
#include "idle/IStage.h"
#include "progression/rewards/GrantRewardPlayerEvent.h"
#include "progression/rewards/IReward.h"

namespace Ticwork {

class IContent;

class StageEvent : public EntityEvent {
public:
    // None when the carried entity is not a stage.
    std::shared_ptr<IStage> stage() const { return std::dynamic_pointer_cast<IStage>(entity()); }
    void SetStage(const std::shared_ptr<IStage>& stage) { SetEntity(stage); }

protected:
    StageEvent() = default;
};
ENGINE_CLASS(StageEvent, EntityEvent);

class StageInitializedEvent : public StageEvent {
public:
    StageInitializedEvent() { _typesToDispatchAs = EventTypes<StageInitializedEvent>(); }

    bool wasNew() const { return _wasNew; }
    void SetWasNew(bool wasNew) { _wasNew = wasNew; }
    void OnReturnToPool() override {
        StageEvent::OnReturnToPool();
        _wasNew = false;
    }

private:
    bool _wasNew = false;
};
ENGINE_CLASS(StageInitializedEvent, StageEvent);

class AscensionAvailableEvent : public StageEvent {
public:
    AscensionAvailableEvent() { _typesToDispatchAs = EventTypes<AscensionAvailableEvent>(); }
};
ENGINE_CLASS(AscensionAvailableEvent, StageEvent);

class NewStagePlayerEvent : public IPlayerStateEvent {
public:
    explicit NewStagePlayerEvent(const std::shared_ptr<ICurrencyManager>& currencyManager);

    const std::vector<Engine::TypeId>& dispatchAs() const override { return _typesToDispatchAs; }
    const std::shared_ptr<IStage>& stage() const { return _stage; }
    virtual void Initialize(std::shared_ptr<IStage> stage) { _stage = std::move(stage); }
    // GetStartingCurrency, then the saved record's BeginStage.
    void Apply() override;
    void OnReturnToPool() override { _stage.reset(); }

protected:
    // Sets (does not add to) the start currency's balance: the stage always
    // begins with exactly its start amount.
    virtual void GetStartingCurrency();

    std::shared_ptr<ICurrencyManager> currencyManager() const { return _currencyManager.lock(); }

private:
    std::vector<Engine::TypeId> _typesToDispatchAs;
    // Weak: the command sits in the bus's own pool.
    std::weak_ptr<ICurrencyManager> _currencyManager;
    std::shared_ptr<IStage> _stage;
};
ENGINE_CLASS(NewStagePlayerEvent, IPlayerStateEvent);

class AscensionCompletePlayerEvent : public GrantRewardPlayerEvent {
public:
    AscensionCompletePlayerEvent(const std::shared_ptr<IRewardManager>& rewardManager,
                                 const std::shared_ptr<ICurrencyManager>& currencyManager,
                                 const std::shared_ptr<IEventManager>& eventManager);

    // Keeps the content, its current stage as the previous stage, and the score.
    virtual void Initialize(std::shared_ptr<IContent> content, double ascensionScore);
    void Apply() override;
    void OnReturnToPool() override;

    const std::shared_ptr<IStage>& previousStage() const { return _previousStage; }
    const std::shared_ptr<IContent>& content() const { return _content; }
    double ascensionScore() const { return _ascensionScore; }

protected:
    // An ascension reward first learns the score.
    std::vector<CurrencyAmount> CalculateReward(const std::shared_ptr<IReward>& reward,
                                                Engine::Random& random) override;
    // The saved records of the previous stage's generators, of the goals its
    // slots show and of the stage itself ascend.
    virtual void AscendCurrentStage();

private:
    std::shared_ptr<IContent> _content;
    std::shared_ptr<IStage> _previousStage;
    double _ascensionScore = 0;
};
ENGINE_CLASS(AscensionCompletePlayerEvent, GrantRewardPlayerEvent);

// A command kept for its name: it does nothing and nothing sends it. Every
// member throws NotImplementedException.
class AscendPlayerEvent : public IPlayerStateEvent {
public:
    AscendPlayerEvent() = default;
    const std::vector<Engine::TypeId>& dispatchAs() const override;
    void Apply() override;
    void OnReturnToPool() override;
};
ENGINE_CLASS(AscendPlayerEvent, IPlayerStateEvent);

} // namespace Ticwork
