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
//
// It also links the platform account with dialogs: a waiting dialog while
// linking, then either a success notice or, when the platform account
// already belongs to another player, a choice between that player's cloud
// save (the local unsent data are dropped and the app quits) and this one
// (linked by force).
#include "backend/BackendClientService.h"
#include "backend/CindervaleBackendCloudCodeService.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "kernel/InjectAttribute.h"

#include <functional>
#include <memory>

namespace Brasswick::UI {
class UIService;
}
namespace Ticwork {
class IDependencyContainer;
}
namespace Ticwork::Cindervale {
class CindervaleContent;
}

namespace Brasswick::Core::Backend {

class CindervaleBackendClientService : public BackendClientService {
public:
    static constexpr const char* LinkSuccessTitle = "Linked Account Success";
    static constexpr const char* LinkSuccessText = "Your account was successfully linked";

    static void DeclareInjectedFields(InjectedFields<CindervaleBackendClientService>& fields);

    // Keeps the loaded content when it is the game's content (none otherwise);
    // the main object calls it at every content load. Completes at once.
    Engine::Task<void> InitializeTicwork(std::shared_ptr<::Ticwork::IDependencyContainer> container);
    // The content of the last InitializeTicwork; none once it is gone.
    std::shared_ptr<::Ticwork::Cindervale::CindervaleContent> Content() const { return _content.lock(); }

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

    // Account linking with dialogs --------------------------------------------------

    using BackendClientService::LinkWithPlatform;
    // Links the platform account (no force, not new) behind the waiting
    // dialog, then resolves the answer.
    Engine::Task<void> LinkWithPlatform();
    // Nothing for a failed call; an account already linked (or a linked
    // player id) asks which save to keep; otherwise the success notice.
    Engine::Task<void> ResolveLink(std::shared_ptr<Halvix::Client::Models::LinkAccountResult> result,
                                   std::function<void()> usePrevious, std::function<void()> useCurrent);
    // Asks the backend how far the linked player got in the current content;
    // only when it answers, the "OverlayAccountAlreadyLinked" dialog: yes
    // keeps the linked player's save, no this one.
    Engine::Task<void> OnAccountAlreadyLinked(std::string linkedPlayerId, std::function<void()> yes,
                                              std::function<void()> no);
    // The linked player's cloud save wins: the local unsent data go, then the app quits.
    void UsePreviousCloudSave();
    // This account's save wins: linked again by force.
    Engine::Task<void> UseCurrentCloudSave();

    void SetUIService(UI::UIService* uiService);
    // How the app quits after keeping the linked player's save; the engine's quit unless set.
    void SetQuit(std::function<void()> quit) { _quit = std::move(quit); }

private:
    bool RestartListenerExists() const;
    void BroadcastRestart();

    std::shared_ptr<Services::CindervaleBackendCloudCodeService> _cloudCodeService;
    Engine::Ref<UI::UIService> _uiService;
    std::weak_ptr<::Ticwork::Cindervale::CindervaleContent> _content;
    std::function<void()> _quit;
    // The server's message of the lost session, for the start-up failure.
    std::string _lostSessionMessage;
};
ENGINE_CLASS(CindervaleBackendClientService, BackendClientService);

} // namespace Brasswick::Core::Backend
