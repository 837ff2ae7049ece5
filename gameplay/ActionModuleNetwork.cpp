/*
 * Polls the network service on each update, after the base step, and turns the number it returns
 * into the requested action.
 */
#include "gameplay/ActionModuleNetwork.h"

#include "kernel/DiContainer.h"

namespace Brasswick::Core::Gameplay {

void ActionModuleNetwork::Initialize(IActionUnit* unitInstance) {
    // A service already set through SetNetworkService is kept rather than resolved again.
    if (DiContainer::Instance() != nullptr && !_networkService) DiContainer::ResolveDependencies(this, false);
    ActionModuleBase::Initialize(unitInstance);
}

void ActionModuleNetwork::UpdateModule(ActionModuleUpdateParams& updateParams) {
    ActionModuleBase::UpdateModule(updateParams);
    // The wire carries the action's number; 0 is None.
    RequestedAction = _networkService ? static_cast<eAction>(_networkService->GetAction()) : eAction::None;
}

} // namespace Brasswick::Core::Gameplay
