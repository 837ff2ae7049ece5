#pragma once
// The module of a networked opponent: it requests the action the network service received.
#include "gameplay/ActionModuleBase.h"

#include "kernel/InjectAttribute.h"

#include <memory>

namespace Brasswick::Core::Gameplay {

// The network service as the module reads it.
class INetworkActionSource {
public:
    virtual ~INetworkActionSource() = default;
    // The next received action; None without a connection or a pending input.
    virtual Cindervale::ActionEnum::eAction NextReceivedAction() = 0;
};
ENGINE_INTERFACE(INetworkActionSource);

class ActionModuleNetwork : public ActionModuleBase {
public:
    void Initialize(IActionUnit* unitInstance) override;
    void UpdateModule(ActionModuleUpdateParams& updateParams) override;
    void SetNetworkSource(std::shared_ptr<INetworkActionSource> source) { _networkService = std::move(source); }

    static void DeclareInjectedFields(InjectedFields<ActionModuleNetwork>& fields) {
        fields.Inject("_networkService", &ActionModuleNetwork::_networkService,
                      Engine::InjectOptions{.isPrivate = true, .optional = true});
    }

private:
    std::shared_ptr<INetworkActionSource> _networkService;
};
ENGINE_CLASS(ActionModuleNetwork, ActionModuleBase);

} // namespace Brasswick::Core::Gameplay
