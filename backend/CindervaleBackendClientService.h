#pragma once
// The game's backend client: what a backend error or a client-side misuse
// means for the running game. A lost player session (1075 NotAuthenticated,
// 1100 InvalidSessionTicket) clears the session and asks the start-up
// sequence, once per lost session, to restart in place with a new login
// ("RestartApp" {LoginToBackend true, Reboot false}). Before that sequence
// listens (during start-up) nothing could restart the game and every later
// call would be refused, so the lost session ends start-up instead: the
// request that met it fails with BackendLoginFail, and should start-up go on
// regardless, the restart is sent as soon as a listener exists. Misuse
// becomes a plain exception for whoever awaits the request.
#include "backend/BackendClientService.h"
#include "backend/CindervaleBackendCloudCodeService.h"
#include "engine/core/TypeRegistry.h"
#include "kernel/InjectAttribute.h"

#include <memory>

namespace Brasswick::Core::Backend {

class CindervaleBackendClientService : public BackendClientService {
public:
    static void DeclareInjectedFields(InjectedFields<CindervaleBackendClientService>& fields) {
        INJECT_PRIVATE_FIELD(fields, CindervaleBackendClientService, _cloudCodeService);
    }

    void Tick() override;
    void OnErrorOccured(std::shared_ptr<BackendError> error) override;
    // Throws Exception "[BackendClientService] ClientApi <endpoint> OnExceptionOccured error: <code> - message: <message>".
    void OnExceptionOccured(const BackendException& exception) override;
    // Clears the session and asks for one restart per lost session.
    void NotAuthenticatedFlow();

    const std::shared_ptr<Services::CindervaleBackendCloudCodeService>& CloudCodeService() const {
        return _cloudCodeService;
    }
    void SetCloudCodeService(std::shared_ptr<Services::CindervaleBackendCloudCodeService> service) {
        _cloudCodeService = std::move(service);
    }
    // A restart waits for the start-up sequence's listener.
    bool RestartDeferred() const { return _restartDeferred; }

private:
    bool RestartListenerExists() const;
    void BroadcastRestart();

    std::shared_ptr<Services::CindervaleBackendCloudCodeService> _cloudCodeService;
    // The server's message of the lost session, for the start-up failure.
    std::string _lostSessionMessage;
};
ENGINE_CLASS(CindervaleBackendClientService, BackendClientService);

} // namespace Brasswick::Core::Backend
