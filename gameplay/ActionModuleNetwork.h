#pragma once
// The module of a networked opponent: it requests the action the kernel's network service
// received last (None without a link or a pending input).
#include "gameplay/ActionModuleBase.h"

#include "kernel/InjectAttribute.h"
#include "kernel/NetworkService.h"

#include <memory>

namespace Brasswick::Core::Gameplay {

class ActionModuleNetwork : public ActionModuleBase {
public:
    void Initialize(IActionUnit* unitInstance) override;
    void UpdateModule(ActionModuleUpdateParams& updateParams) override;
    // For composition without a container.
    void SetNetworkService(std::shared_ptr<NetworkService> service) { _networkService = std::move(service); }

    static void DeclareInjectedFields(InjectedFields<ActionModuleNetwork>& fields) {
        fields.Inject("_networkService", &ActionModuleNetwork::_networkService,
                      Engine::InjectOptions{.isPrivate = true, .optional = true});
    }

private:
    std::shared_ptr<NetworkService> _networkService;
};
ENGINE_CLASS(ActionModuleNetwork, ActionModuleBase);

} // namespace Brasswick::Core::Gameplay
