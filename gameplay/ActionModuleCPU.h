#pragma once
// The module of a computer-controlled unit: it requests the best-scoring action of its
// fuzzy evaluation module.
#include "gameplay/ActionModuleBase.h"
#include "gameplay/FuzzyEvaluationModule.h"

namespace Brasswick::Core::Gameplay {

class ActionModuleCPU : public ActionModuleBase {
public:
    void Initialize(IActionUnit* unitInstance) override;
    void UpdateModule(ActionModuleUpdateParams& updateParams) override;
    AI::FuzzyEvaluationModule& Evaluation() { return _actionEvaluationModule; }

private:
    AI::FuzzyEvaluationModule _actionEvaluationModule;
};
ENGINE_CLASS(ActionModuleCPU, ActionModuleBase);

} // namespace Brasswick::Core::Gameplay
