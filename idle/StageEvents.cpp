/*
 * Carries out the commands that start a stage and that end its play with an ascension. Each is
 * used in the same order: Initialize stores what the command acts on, Apply does the work, and
 * OnReturnToPool releases it so that a pooled command keeps no stage alive. Apply reports a
 * missing stage to the log and returns before anything has changed.
 */
#include "idle/StageEvents.h"

#include "economy/IProducerData.h"
#include "economy/IProducerEntities.h"
#include "idle/Exceptions.h"
#include "idle/IContent.h"
#include "idle/TicworkLog.h"
#include "progression/IGoal.h"
#include "progression/rewards/AscensionReward.h"

namespace Ticwork {

NewStagePlayerEvent::NewStagePlayerEvent(const std::shared_ptr<ICurrencyManager>& currencyManager)
    : _typesToDispatchAs(EventTypes<NewStagePlayerEvent>()), _currencyManager(currencyManager) {}

void NewStagePlayerEvent::Apply() {
    if (!_stage) {
        TicworkLog::LogException(NullReferenceException("NewStagePlayerEvent was sent without a stage."));
        return;
    }
    // GetStartingCurrency reads _stage without a check, so it has to stay behind the guard above.
    // A stage without a saved record still gets its currency; only BeginStage is skipped.
    GetStartingCurrency();
    if (std::shared_ptr<IStageSavedData> saved = _stage->stageSavedData())
        saved->BeginStage();
}

void NewStagePlayerEvent::GetStartingCurrency() {
    std::shared_ptr<IStageData> data = _stage->stageData();
    // A stage may have no start currency, so an absent record or an empty id ends here without a
    // log entry.
    if (!data || data->startCurrencyId().empty())
        return;
    std::shared_ptr<ICurrencyManager> currencies = currencyManager();
    if (!currencies) {
        TicworkLog::LogException(NullReferenceException("NewStagePlayerEvent has no currency manager; the stage <b>" +
                                                        data->id() + "</b> starts without its start currency."));
        return;
    }
    // With a balance of 40 and a start amount of 10 the player ends up with 10, not 50.
    currencies->SetCurrencyAmount(data->startCurrencyId(), data->startCurrencyAmount());
}

AscensionCompletePlayerEvent::AscensionCompletePlayerEvent(const std::shared_ptr<IRewardManager>& rewardManager,
                                                           const std::shared_ptr<ICurrencyManager>& currencyManager,
                                                           const std::shared_ptr<IEventManager>& eventManager)
    : GrantRewardPlayerEvent(rewardManager, currencyManager, eventManager) {
    // Assigned in the body because the list is a member of the base class, which an initializer
    // list here cannot name. It replaces whatever the base constructor stored.
    _typesToDispatchAs = EventTypes<AscensionCompletePlayerEvent>();
}

// Reads the stage through _content, since the parameter has been moved from by then. The stage is
// captured now, so Apply works on this one even if the content has moved on to another. Null
// content leaves a null stage, which Apply reports.
void AscensionCompletePlayerEvent::Initialize(std::shared_ptr<IContent> content, double ascensionScore) {
    _content = std::move(content);
    _previousStage = _content ? _content->currentStage() : nullptr;
    _ascensionScore = ascensionScore;
}

void AscensionCompletePlayerEvent::Apply() {
    if (!_previousStage) {
        TicworkLog::LogException(InvalidOperationException(
            "An ascension was completed while no stage was being played; nothing is granted or reset."));
        return;
    }
    std::shared_ptr<IStageData> data = _previousStage->stageData();
    const std::string rewardId = data ? data->ascensionRewardId() : std::string();
    if (rewardId.empty())
        TicworkLog::LogWarning("Empty ascension reward id found for IStage [" + _previousStage->staticDataId() + "].");
    else
        GrantRewards({rewardId}, NewRandomSeed());
    // Runs after the grant, so the reward is worked out before the saved records are reset, and
    // runs even when the reward id was empty.
    AscendCurrentStage();
}

std::vector<CurrencyAmount> AscensionCompletePlayerEvent::CalculateReward(const std::shared_ptr<IReward>& reward,
                                                                          Engine::Random& random) {
    // The score has to be set before the base calculation, whose parameters do not carry it. A
    // null reward or one of another kind fails the cast and reaches the base unchanged.
    if (auto ascensionReward = std::dynamic_pointer_cast<AscensionReward>(reward))
        ascensionReward->Initialize(_ascensionScore);
    return GrantRewardPlayerEvent::CalculateReward(reward, random);
}

void AscensionCompletePlayerEvent::AscendCurrentStage() {
    // Null entries and entities without a saved record are skipped, so one gap does not stop the
    // others from being reset.
    for (const std::shared_ptr<IGeneratorEntity>& generator : _previousStage->generatorEntities())
        if (generator)
            if (std::shared_ptr<IGeneratorEntitySavedData> saved = generator->generatorEntitySavedData())
                saved->Ascend();
    for (const std::shared_ptr<IGoal>& goal : _previousStage->activeGoals())
        if (goal)
            if (std::shared_ptr<IGoalSavedData> saved = goal->goalSavedData())
                saved->Ascend();
    if (std::shared_ptr<IStageSavedData> saved = _previousStage->stageSavedData())
        saved->Ascend();
}

void AscensionCompletePlayerEvent::OnReturnToPool() {
    GrantRewardPlayerEvent::OnReturnToPool();
    _content.reset();
    _previousStage.reset();
    _ascensionScore = 0;
}

const std::vector<Engine::TypeId>& AscendPlayerEvent::dispatchAs() const {
    throw NotImplementedException("AscendPlayerEvent is not implemented.");
}

void AscendPlayerEvent::Apply() {
    throw NotImplementedException("AscendPlayerEvent is not implemented.");
}

void AscendPlayerEvent::OnReturnToPool() {
    throw NotImplementedException("AscendPlayerEvent is not implemented.");
}

} // namespace Ticwork
