#pragma once
// Fuzzy action selection for computer-controlled units: each registered evaluator scores its
// action and the best score wins (ties keep the earlier entry). Only the None evaluator
// exists: it scores 10 when an opponent is dying, and otherwise max(0, 1 - the time the
// fighter has spent with no running action).
#include "gameplay/ActionModuleBase.h"

#include <memory>
#include <utility>
#include <vector>

namespace Brasswick::Core::AI {

class FuzzyActionBase {
public:
    struct FuzzyEvaluationParameters {
        Gameplay::IActionUnit* Fighter = nullptr;
        std::vector<Gameplay::IActionUnit*> Opponents;
    };

    virtual ~FuzzyActionBase() = default;
    float CurrentEvaluationValue = 0;

    virtual void Evaluate(FuzzyEvaluationParameters& evalParams) { (void)evalParams; }
    // The largest float without opponents.
    static float DistToClosestOpponent(const FuzzyEvaluationParameters& evalParams);
};
ENGINE_CLASS(FuzzyActionBase);

class FuzzyActionNone : public FuzzyActionBase {
public:
    void Evaluate(FuzzyEvaluationParameters& evalParams) override;
    // Seconds the fighter's module has run no action (reset when one runs).
    float InActiveDuration() const { return _inActiveDuration; }

private:
    float _inActiveDuration = 0;
};
ENGINE_CLASS(FuzzyActionNone, FuzzyActionBase);

class FuzzyEvaluationModule {
public:
    using eAction = Cindervale::ActionEnum::eAction;

    // Registers the None evaluator.
    void Initialize();
    // Adds an evaluator, or replaces the one of that action in its place.
    void Register(eAction action, std::shared_ptr<FuzzyActionBase> evaluator);
    eAction Evaluate(Gameplay::IActionUnit* fighter, const std::vector<Gameplay::IActionUnit*>& opponents);
    void EvaluateAction(eAction actionType, FuzzyActionBase& evaluator,
                        FuzzyActionBase::FuzzyEvaluationParameters& evalParams);
    size_t Count() const { return _fuzzyActions.size(); }

private:
    std::vector<std::pair<eAction, std::shared_ptr<FuzzyActionBase>>> _fuzzyActions;
};
ENGINE_CLASS(FuzzyEvaluationModule);

} // namespace Brasswick::Core::AI
