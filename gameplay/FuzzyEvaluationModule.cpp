/*
 * Picks an action by letting each registered evaluator score itself and keeping the highest score.
 * Evaluate packs the fighter and its opponents into one parameter block, and an evaluator leaves
 * its result in CurrentEvaluationValue, which the module reads straight after the call. Evaluators
 * live on between calls, so one can build up state such as the idle time.
 */
#include "gameplay/FuzzyEvaluationModule.h"

#include "engine/core/Time.h"

#include <algorithm>
#include <limits>

namespace Brasswick::Core::AI {

float FuzzyActionBase::DistToClosestOpponent(const FuzzyEvaluationParameters& evalParams) {
    float best = std::numeric_limits<float>::max();
    if (evalParams.Fighter == nullptr) return best;
    const Engine::Vector3 from = evalParams.Fighter->ActionPosition();
    for (auto* opponent : evalParams.Opponents)
        if (opponent != nullptr) best = std::min(best, Engine::Vector3::Distance(from, opponent->ActionPosition()));
    return best;
}

void FuzzyActionNone::Evaluate(FuzzyEvaluationParameters& evalParams) {
    CurrentEvaluationValue = 0;
    for (auto* opponent : evalParams.Opponents) {
        Gameplay::ActionModuleBase* module = opponent != nullptr ? opponent->UnitActionModule() : nullptr;
        // Returns before the idle time is touched, so that time stands still while an opponent is
        // dying.
        if (module != nullptr && module->ActiveReaction == Cindervale::ActionEnum::eReaction::Die) {
            CurrentEvaluationValue = 10;
            return;
        }
    }
    Gameplay::ActionModuleBase* own = evalParams.Fighter != nullptr ? evalParams.Fighter->UnitActionModule() : nullptr;
    const bool idle = own == nullptr || own->ActiveActions.empty();
    // Adds one frame's time per call, so it measures seconds only when called once a frame. After
    // 0.25 idle seconds the score is 0.75, and from one second on it is 0.
    _inActiveDuration = idle ? _inActiveDuration + Engine::Time::deltaTime() : 0.0f;
    CurrentEvaluationValue = std::max(0.0f, 1.0f - _inActiveDuration);
}

void FuzzyEvaluationModule::Initialize() { Register(eAction::None, std::make_shared<FuzzyActionNone>()); }

void FuzzyEvaluationModule::Register(eAction action, std::shared_ptr<FuzzyActionBase> evaluator) {
    for (auto& [a, e] : _fuzzyActions) {
        if (a == action) {
            e = std::move(evaluator);
            return;
        }
    }
    _fuzzyActions.emplace_back(action, std::move(evaluator));
}

FuzzyEvaluationModule::eAction FuzzyEvaluationModule::Evaluate(Gameplay::IActionUnit* fighter,
                                                               const std::vector<Gameplay::IActionUnit*>& opponents) {
    FuzzyActionBase::FuzzyEvaluationParameters params{fighter, opponents};
    eAction best = eAction::None;
    // Starting from the lowest float lets even a negative score win; with no evaluators the answer
    // stays None.
    float bestScore = std::numeric_limits<float>::lowest();
    for (auto& [action, evaluator] : _fuzzyActions) {
        if (!evaluator) continue;
        EvaluateAction(action, *evaluator, params);
        if (bestScore < evaluator->CurrentEvaluationValue) {
            best = action;
            bestScore = evaluator->CurrentEvaluationValue;
        }
    }
    return best;
}

void FuzzyEvaluationModule::EvaluateAction(eAction, FuzzyActionBase& evaluator,
                                           FuzzyActionBase::FuzzyEvaluationParameters& evalParams) {
    evaluator.Evaluate(evalParams);
}

} // namespace Brasswick::Core::AI
