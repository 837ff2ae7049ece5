/*
 * Each update runs the base module first and then overwrites RequestedAction with the evaluation
 * module's choice, so a request the base step left there does not survive.
 */
#include "gameplay/ActionModuleCPU.h"

namespace Brasswick::Core::Gameplay {

void ActionModuleCPU::Initialize(IActionUnit* unitInstance) {
    ActionModuleBase::Initialize(unitInstance);
    _actionEvaluationModule = AI::FuzzyEvaluationModule{};
    _actionEvaluationModule.Initialize();
}

void ActionModuleCPU::UpdateModule(ActionModuleUpdateParams& updateParams) {
    ActionModuleBase::UpdateModule(updateParams);
    RequestedAction = _actionEvaluationModule.Evaluate(updateParams.Fighter, updateParams.Opponents);
}

} // namespace Brasswick::Core::Gameplay
