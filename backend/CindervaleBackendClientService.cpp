/*
 * Turns backend errors into a restart of the game or an exception for the request that met them.
 * OnErrorOccured filters for lost sessions and hands them to NotAuthenticatedFlow, which
 * broadcasts at once if a listener exists and otherwise throws and leaves the broadcast to a later
 * Tick.
 */
#include "backend/CindervaleBackendClientService.h"

#include "kernel/Exceptions.h"
#include "kernel/GamePlayFlow.h"
#include "kernel/InitializeOperationCanceledException.h"
#include "kernel/Messenger.h"

namespace Brasswick::Core::Backend {

using Halvix::Common::ErrorCode;

void CindervaleBackendClientService::Tick() {
    BackendClientService::Tick();
    if (_restartDeferred && RestartListenerExists()) {
        // Cleared before the broadcast, so a Tick entered from a listener cannot send the restart
        // twice.
        _restartDeferred = false;
        BroadcastRestart();
    }
}

void CindervaleBackendClientService::OnErrorOccured(std::shared_ptr<BackendError> error) {
    if (!error) return;
    if (error->Code != ErrorCode::NotAuthenticated && error->Code != ErrorCode::InvalidSessionTicket) return;
    // Stored before the flow runs, because the flow may throw with this text.
    _lostSessionMessage = error->Message.value_or(std::string());
    NotAuthenticatedFlow();
}

void CindervaleBackendClientService::OnExceptionOccured(const BackendException& exception) {
    throw Exception("[BackendClientService] ClientApi " + exception.ApiEndpoint.value_or(std::string()) +
                    " OnExceptionOccured error: " + BackendException::CodeName(exception.Code) +
                    " - message: " + exception.what());
}

void CindervaleBackendClientService::NotAuthenticatedFlow() {
    // Runs ahead of the throw and the early return below, so repeated reports also leave the
    // player logged out.
    if (_playerInfo) {
        _playerInfo->SetIsLogged(false);
        _playerInfo->SetSessionTicket(std::string());
    }
    if (!RestartListenerExists()) {
        // Start-up has not reached the point where it listens for restarts.
        if (!_restarting) {
            _restarting = true;
            _restartDeferred = true;
        }
        // Thrown on every call while nobody listens, though the restart is deferred only once.
        throw InitializeOperationCanceledException(
            InitializeOperationCanceledException::CancelSource::BackendLoginFail,
            _lostSessionMessage.empty() ? "[BackendClientService] The player session was lost" : _lostSessionMessage);
    }
    // If two requests fail with 1075 while a listener exists, the first broadcasts and the second
    // stops here.
    if (_restarting) return;
    _restarting = true;
    BroadcastRestart();
}

bool CindervaleBackendClientService::RestartListenerExists() const {
    return Messenger::ListenerCount(GamePlayFlow::RestartAppMessage) > 0;
}

void CindervaleBackendClientService::BroadcastRestart() {
    Messenger::Broadcast<GamePlayFlow::RestartInfo>(GamePlayFlow::RestartAppMessage,
                                                     GamePlayFlow::RestartInfo{true, false});
}

} // namespace Brasswick::Core::Backend
