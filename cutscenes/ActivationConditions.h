#pragma once
// The kinds of trigger condition. Each kind has its live condition, its record
// (the kind's fields beside the id) and the asset that holds one record, named
// after the kind: BuyGeneratorActivationCondition, ...Data, ...DataAsset.
// Text ids compare by ordinal equality; an empty id where one is required never
// matches. Conditions that need kernel services inject them when they start.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cutscenes/PlotPointActivationCondition.h"
#include "engine/assets/DataAsset.h"
#include "kernel/MessageConstants.h"

namespace Cindervale {
class TicworkService;
}
namespace Brasswick::Core {
class UserService;
}
namespace Brasswick::UI {
class UIService;
}
class IDragonIdentity;

namespace Ticwork {
class IContent;
class AscensionStartEvent;
class AscensionAvailableEvent;
class NewStagePlayerEvent;
class BuyGeneratorPlayerEvent;
class AutomateGeneratorPlayerEvent;
class CurrencyObtainedEvent;
class ClaimGoalPlayerEvent;
class ProgressGoalPlayerEvent;
namespace Cindervale {
class TogglePromoDealPlayerEvent;
}
} // namespace Ticwork

namespace Ticwork::PlotPoint {

// Declares a kind's record and asset: the record holds `Fields` and makes a `Kind##ActivationCondition`.
#define PLOT_POINT_CONDITION_ASSET(Kind)                                                                       \
    class Kind##ActivationConditionDataAsset : public ActivationConditionDataAssetOf<Kind##ActivationConditionData> { \
    public:                                                                                                    \
        ENGINE_JSON_FIELDS(Kind##ActivationConditionDataAsset, ActivationConditionDataAssetOf<Kind##ActivationConditionData>) \
    };                                                                                                         \
    ENGINE_CLASS(Kind##ActivationConditionDataAsset, BasePlotPointActivationConditionDataAsset);               \
    ENGINE_DATA_ASSET(Kind##ActivationConditionDataAsset)

// ---- Happenings on the event bus that need no field ----

class AscensionActivationCondition : public BasePlotPointActivationCondition {
public:
    void Start(std::shared_ptr<IEventManager> eventManager, std::shared_ptr<IStage> stage) override;
    void Cleanup() override;

private:
    void OnAscensionStart(AscensionStartEvent& event);
};
ENGINE_CLASS(AscensionActivationCondition, BasePlotPointActivationCondition);

class AscensionActivationConditionData : public BasePlotPointActivationConditionData {
public:
    ENGINE_JSON_FIELDS(AscensionActivationConditionData, BasePlotPointActivationConditionData)
    std::shared_ptr<IPlotPointActivationCondition> CreateCondition() const override;
};
PLOT_POINT_CONDITION_ASSET(Ascension);

// An ascension became available on the stage the condition was started for.
class AscensionAvailableActivationCondition : public BasePlotPointActivationCondition {
public:
    void Start(std::shared_ptr<IEventManager> eventManager, std::shared_ptr<IStage> stage) override;
    void Cleanup() override;

private:
    void OnAvailable(AscensionAvailableEvent& event);
    std::shared_ptr<IStage> _subscribedStage;
};
ENGINE_CLASS(AscensionAvailableActivationCondition, BasePlotPointActivationCondition);

class AscensionAvailableActivationConditionData : public BasePlotPointActivationConditionData {
public:
    ENGINE_JSON_FIELDS(AscensionAvailableActivationConditionData, BasePlotPointActivationConditionData)
    std::shared_ptr<IPlotPointActivationCondition> CreateCondition() const override;
};
PLOT_POINT_CONDITION_ASSET(AscensionAvailable);

// The stage the condition was started for began (its new-stage command).
class StageInitializedActivationCondition : public BasePlotPointActivationCondition {
public:
    void Start(std::shared_ptr<IEventManager> eventManager, std::shared_ptr<IStage> stage) override;
    void Cleanup() override;

private:
    void OnNewStage(NewStagePlayerEvent& event);
    std::shared_ptr<IStage> _subscribedStage;
};
ENGINE_CLASS(StageInitializedActivationCondition, BasePlotPointActivationCondition);

class StageInitializedActivationConditionData : public BasePlotPointActivationConditionData {
public:
    ENGINE_JSON_FIELDS(StageInitializedActivationConditionData, BasePlotPointActivationConditionData)
    std::shared_ptr<IPlotPointActivationCondition> CreateCondition() const override;
};
PLOT_POINT_CONDITION_ASSET(StageInitialized);

// ---- Producers, currencies and goals ----

class BuyGeneratorActivationCondition : public BasePlotPointActivationCondition {
public:
    explicit BuyGeneratorActivationCondition(std::string generatorId) : _generatorId(std::move(generatorId)) {}
    void Start(std::shared_ptr<IEventManager> eventManager, std::shared_ptr<IStage> stage) override;
    void Cleanup() override;

private:
    void OnBuy(BuyGeneratorPlayerEvent& event);
    std::string _generatorId;
};
ENGINE_CLASS(BuyGeneratorActivationCondition, BasePlotPointActivationCondition);

class BuyGeneratorActivationConditionData : public BasePlotPointActivationConditionData {
public:
    std::string _generatorId;
    ENGINE_JSON_FIELDS(BuyGeneratorActivationConditionData, BasePlotPointActivationConditionData, _generatorId)
    std::shared_ptr<IPlotPointActivationCondition> CreateCondition() const override;
};
PLOT_POINT_CONDITION_ASSET(BuyGenerator);

class AutomateGeneratorActivationCondition : public BasePlotPointActivationCondition {
public:
    explicit AutomateGeneratorActivationCondition(std::string generatorId) : _generatorId(std::move(generatorId)) {}
    void Start(std::shared_ptr<IEventManager> eventManager, std::shared_ptr<IStage> stage) override;
    void Cleanup() override;

private:
    void OnAutomate(AutomateGeneratorPlayerEvent& event);
    std::string _generatorId;
};
ENGINE_CLASS(AutomateGeneratorActivationCondition, BasePlotPointActivationCondition);

class AutomateGeneratorActivationConditionData : public BasePlotPointActivationConditionData {
public:
    std::string _generatorId;
    ENGINE_JSON_FIELDS(AutomateGeneratorActivationConditionData, BasePlotPointActivationConditionData, _generatorId)
    std::shared_ptr<IPlotPointActivationCondition> CreateCondition() const override;
};
PLOT_POINT_CONDITION_ASSET(AutomateGenerator);

class CurrencyObtainedActivationCondition : public BasePlotPointActivationCondition {
public:
    explicit CurrencyObtainedActivationCondition(std::string currencyId) : _currencyId(std::move(currencyId)) {}
    void Start(std::shared_ptr<IEventManager> eventManager, std::shared_ptr<IStage> stage) override;
    void Cleanup() override;

private:
    void OnObtained(CurrencyObtainedEvent& event);
    std::string _currencyId;
};
ENGINE_CLASS(CurrencyObtainedActivationCondition, BasePlotPointActivationCondition);

class CurrencyObtainedActivationConditionData : public BasePlotPointActivationConditionData {
public:
    std::string _currencyId;
    ENGINE_JSON_FIELDS(CurrencyObtainedActivationConditionData, BasePlotPointActivationConditionData, _currencyId)
    std::shared_ptr<IPlotPointActivationCondition> CreateCondition() const override;
};
PLOT_POINT_CONDITION_ASSET(CurrencyObtained);

class GoalClaimedActivationCondition : public BasePlotPointActivationCondition {
public:
    explicit GoalClaimedActivationCondition(std::string goalId) : _goalId(std::move(goalId)) {}
    void Start(std::shared_ptr<IEventManager> eventManager, std::shared_ptr<IStage> stage) override;
    void Cleanup() override;

private:
    void OnClaim(ClaimGoalPlayerEvent& event);
    std::string _goalId;
};
ENGINE_CLASS(GoalClaimedActivationCondition, BasePlotPointActivationCondition);

class GoalClaimedActivationConditionData : public BasePlotPointActivationConditionData {
public:
    std::string _goalId;
    ENGINE_JSON_FIELDS(GoalClaimedActivationConditionData, BasePlotPointActivationConditionData, _goalId)
    std::shared_ptr<IPlotPointActivationCondition> CreateCondition() const override;
};
PLOT_POINT_CONDITION_ASSET(GoalClaimed);

// After a claim, the stage's saved count of completed goals is exactly `_count`.
class NumGoalsClaimedActivationCondition : public BasePlotPointActivationCondition {
public:
    explicit NumGoalsClaimedActivationCondition(int32_t count) : _count(count) {}
    void Start(std::shared_ptr<IEventManager> eventManager, std::shared_ptr<IStage> stage) override;
    void Cleanup() override;

private:
    void OnClaim(ClaimGoalPlayerEvent& event);
    int32_t _count = 0;
};
ENGINE_CLASS(NumGoalsClaimedActivationCondition, BasePlotPointActivationCondition);

class NumGoalsClaimedActivationConditionData : public BasePlotPointActivationConditionData {
public:
    int32_t _count = 0;
    ENGINE_JSON_FIELDS(NumGoalsClaimedActivationConditionData, BasePlotPointActivationConditionData, _count)
    std::shared_ptr<IPlotPointActivationCondition> CreateCondition() const override;
};
PLOT_POINT_CONDITION_ASSET(NumGoalsClaimed);

// Progress on the goal while it can be claimed makes it pending; the tick
// reports once the gameplay view is showing.
class GoalReadyToClaimActivationCondition : public BasePlotPointActivationCondition, public Brasswick::Core::ITickable {
public:
    // The registered name of the gameplay view.
    static constexpr const char* GameplayViewName = "Gameplay";

    explicit GoalReadyToClaimActivationCondition(std::string goalId) : _goalId(std::move(goalId)) {}
    static void DeclareInjectedFields(Engine::InjectedFields<GoalReadyToClaimActivationCondition>& fields);
    void Start(std::shared_ptr<IEventManager> eventManager, std::shared_ptr<IStage> stage) override;
    void Cleanup() override;
    void Tick() override;
    bool pending() const { return _pending; }

private:
    void OnProgress(ProgressGoalPlayerEvent& event);
    std::string _goalId;
    bool _pending = false;
    Engine::Ref<Brasswick::UI::UIService> _uiService;
};
ENGINE_CLASS(GoalReadyToClaimActivationCondition, BasePlotPointActivationCondition, Brasswick::Core::ITickable);

class GoalReadyToClaimActivationConditionData : public BasePlotPointActivationConditionData {
public:
    std::string _goalId;
    ENGINE_JSON_FIELDS(GoalReadyToClaimActivationConditionData, BasePlotPointActivationConditionData, _goalId)
    std::shared_ptr<IPlotPointActivationCondition> CreateCondition() const override;
};
PLOT_POINT_CONDITION_ASSET(GoalReadyToClaim);

// The game's content is on day `_stageIndex` or later; reports on the first
// tick when that is already so.
class StageIndexMinimumActivationCondition : public BasePlotPointActivationCondition, public Brasswick::Core::ITickable {
public:
    explicit StageIndexMinimumActivationCondition(int32_t stageIndex) : _stageIndex(stageIndex) {}
    static void DeclareInjectedFields(Engine::InjectedFields<StageIndexMinimumActivationCondition>& fields);
    void Start(std::shared_ptr<IEventManager> eventManager, std::shared_ptr<IStage> stage) override;
    void Cleanup() override;
    void Tick() override;

private:
    int32_t _stageIndex = 0;
    Engine::Ref<::Cindervale::TicworkService> _ticworkService;
    // The content remembered at Start, when it was the game's.
    std::shared_ptr<IContent> _content;
};
ENGINE_CLASS(StageIndexMinimumActivationCondition, BasePlotPointActivationCondition, Brasswick::Core::ITickable);

class StageIndexMinimumActivationConditionData : public BasePlotPointActivationConditionData {
public:
    int32_t _stageIndex = 0;
    ENGINE_JSON_FIELDS(StageIndexMinimumActivationConditionData, BasePlotPointActivationConditionData, _stageIndex)
    std::shared_ptr<IPlotPointActivationCondition> CreateCondition() const override;
};
PLOT_POINT_CONDITION_ASSET(StageIndexMinimum);

// ---- The message bus ----

class MessageBroadcastActivationCondition : public BasePlotPointActivationCondition {
public:
    explicit MessageBroadcastActivationCondition(Brasswick::Core::MessageConstants::eMessageConstant message)
        : _message(message) {}
    void Start(std::shared_ptr<IEventManager> eventManager, std::shared_ptr<IStage> stage) override;
    void Cleanup() override;

private:
    void OnMessage();
    Brasswick::Core::MessageConstants::eMessageConstant _message;
    bool _listening = false;
};
ENGINE_CLASS(MessageBroadcastActivationCondition, BasePlotPointActivationCondition);

class MessageBroadcastActivationConditionData : public BasePlotPointActivationConditionData {
public:
    Brasswick::Core::MessageConstants::eMessageConstant MessageConstant{};
    ENGINE_JSON_FIELDS(MessageBroadcastActivationConditionData, BasePlotPointActivationConditionData, MessageConstant)
    std::shared_ptr<IPlotPointActivationCondition> CreateCondition() const override;
};
PLOT_POINT_CONDITION_ASSET(MessageBroadcast);

// A dragon of the character `_characterId` landed on its pedestal.
class DragonLandedOnPedestalActivationCondition : public BasePlotPointActivationCondition {
public:
    explicit DragonLandedOnPedestalActivationCondition(std::string characterId) : _characterId(std::move(characterId)) {}
    void Start(std::shared_ptr<IEventManager> eventManager, std::shared_ptr<IStage> stage) override;
    void Cleanup() override;

private:
    void OnLanded(IDragonIdentity* dragon);
    void StopListening();
    std::string _characterId;
    bool _listening = false;
};
ENGINE_CLASS(DragonLandedOnPedestalActivationCondition, BasePlotPointActivationCondition);

class DragonLandedOnPedestalActivationConditionData : public BasePlotPointActivationConditionData {
public:
    std::string _characterId;
    ENGINE_JSON_FIELDS(DragonLandedOnPedestalActivationConditionData, BasePlotPointActivationConditionData,
                       _characterId)
    std::shared_ptr<IPlotPointActivationCondition> CreateCondition() const override;
};
PLOT_POINT_CONDITION_ASSET(DragonLandedOnPedestal);

// ---- Promotions ----

// A promotional deal (any, or `_dealId`) was switched on with time left: once
// per content and deal for the life of the user record. The tick reports while
// the gameplay view is the active view and no overlay is open.
class PromoDealActivationCondition : public BasePlotPointActivationCondition, public Brasswick::Core::ITickable {
public:
    explicit PromoDealActivationCondition(std::string dealId);
    static void DeclareInjectedFields(Engine::InjectedFields<PromoDealActivationCondition>& fields);
    void Start(std::shared_ptr<IEventManager> eventManager, std::shared_ptr<IStage> stage) override;
    void Cleanup() override;
    void Tick() override;
    const std::vector<std::string>& activatedKeys() const { return _activatedKeys; }

private:
    void OnToggle(Cindervale::TogglePromoDealPlayerEvent& event);
    std::string _dealId;
    std::vector<std::string> _activatedKeys;
    Engine::Ref<Brasswick::UI::UIService> _uiService;
    std::shared_ptr<Brasswick::Core::UserService> _userService;
    Engine::Ref<::Cindervale::TicworkService> _ticworkService;
};
ENGINE_CLASS(PromoDealActivationCondition, BasePlotPointActivationCondition, Brasswick::Core::ITickable);

class PromoDealActivationConditionData : public BasePlotPointActivationConditionData {
public:
    std::string _dealId;
    ENGINE_JSON_FIELDS(PromoDealActivationConditionData, BasePlotPointActivationConditionData, _dealId)
    std::shared_ptr<IPlotPointActivationCondition> CreateCondition() const override;
};
PLOT_POINT_CONDITION_ASSET(PromoDeal);

#undef PLOT_POINT_CONDITION_ASSET

} // namespace Ticwork::PlotPoint
