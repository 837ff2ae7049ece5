#include "gameplay/ActionModuleNetwork.h"

#include "kernel/DiContainer.h"

namespace Brasswick::Core::Gameplay {

void ActionModuleNetwork::Initialize(IActionUnit* unitInstance) {
    if (DiContainer::Instance() != nullptr) DiContainer::ResolveDependencies(this, false);
    ActionModuleBase::Initialize(unitInstance);
}

void ActionModuleNetwork::UpdateModule(ActionModuleUpdateParams& updateParams) {
    ActionModuleBase::UpdateModule(updateParams);
    RequestedAction = _networkService ? _networkService->NextReceivedAction() : eAction::None;
}

} // namespace Brasswick::Core::Gameplay
