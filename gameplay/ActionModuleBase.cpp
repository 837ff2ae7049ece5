/*
 * Tracks running actions as records: ActionStarted appends one, ActionCompleted marks one, and
 * UpdateModule removes it. A completed action therefore still counts in GetActiveActions and
 * HasActiveAction until the next update.
 */
#include "gameplay/ActionModuleBase.h"

namespace Brasswick::Core::Gameplay {

void ActionModuleBase::Initialize(IActionUnit* unitInstance) {
    _unit = unitInstance;
    ActiveDamageOutput = 1;
}

void ActionModuleBase::UpdateModule(ActionModuleUpdateParams&) {
    // Runs backwards so that an erase shifts just the entries already visited; the rest keep their
    // index and the list its start order.
    for (size_t i = ActiveActions.size(); i-- > 0;) {
        const bool completed = ActiveActions[i].Completed;
        ++ActiveActions[i].ActiveFrames;
        if (completed) ActiveActions.erase(ActiveActions.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void ActionModuleBase::ActionStarted(eAction action) {
    if (action == eAction::None) return;
    Cindervale::ActionEnum record;
    record.ActionType = action;
    record.InstanceId = _activeActionInstanceId++;
    ActiveActions.push_back(record);
}

void ActionModuleBase::ActionCompleted(eAction action) {
    for (auto& record : ActiveActions) {
        if (record.ActionType == action) {
            record.Completed = true;
            return;
        }
    }
}

ActionModuleBase::eAction ActionModuleBase::GetActiveActions() const {
    eAction all = eAction::None;
    for (const auto& record : ActiveActions) all |= record.ActionType;
    return all;
}

// One shared flag is enough: with Fly (8) running, asking for Fly | Eat (24) leaves 8 and gives
// true. None gives false.
bool ActionModuleBase::HasActiveAction(eAction action) const {
    return (action & GetActiveActions()) != eAction::None;
}

void ActionModuleBase::StepForUnit(ActionModuleBase* module, bool unitsRun, ActionModuleUpdateParams& updateParams) {
    if (module == nullptr) return;
    // While units do not run, the list is not aged and completed records stay in it.
    if (unitsRun)
        module->UpdateModule(updateParams);
    else
        module->RequestedAction = eAction::None;
}

} // namespace Brasswick::Core::Gameplay
