/*
 * Adds the game's reactions to the backend client: a lost session leads to an app restart, and
 * account linking is led through dialogs. An authentication error logs the player out locally,
 * then either broadcasts the restart or, while nobody listens for it, throws to cancel start-up
 * and leaves the broadcast to Tick. Linking shows a waiting overlay, hands the result to
 * ResolveLink and, for an account that is already linked, lets the player choose between two
 * callbacks.
 */
#include "game/backend/CindervaleBackendClientService.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/text/TextFormat.h"
#include "game/content/CindervaleContent.h"
#include "idle/DependencyContainer.h"
#include "kernel/Exceptions.h"
#include "kernel/GamePlayFlow.h"
#include "kernel/InitializeOperationCanceledException.h"
#include "kernel/Messenger.h"
#include "localization/ScriptLocalization.h"
#include "ui/core/UIService.h"
#include "ui/core/ViewBase.h"

#include <exception>

namespace Brasswick::Core::Backend {

using Halvix::Client::Models::LinkAccountResult;
using Halvix::Common::ErrorCode;
using Localization::ScriptLocalization;

namespace {
constexpr const char* kWaitingOverlay = "OverlayWaiting";
constexpr const char* kOkOverlay = "OverlayOk";
constexpr const char* kAlreadyLinkedOverlay = "OverlayAccountAlreadyLinked";
} // namespace

void CindervaleBackendClientService::DeclareInjectedFields(InjectedFields<CindervaleBackendClientService>& fields) {
    INJECT_PRIVATE_FIELD(fields, CindervaleBackendClientService, _cloudCodeService);
    fields.Inject("_uiService", &CindervaleBackendClientService::_uiService,
                  Engine::InjectOptions{.isPrivate = true, .optional = true});
}

void CindervaleBackendClientService::SetUIService(UI::UIService* uiService) { _uiService = uiService; }

Engine::Task<void> CindervaleBackendClientService::InitializeTicwork(
    std::shared_ptr<::Ticwork::IDependencyContainer> container) {
    std::shared_ptr<::Ticwork::IContent> content = ::Ticwork::ResolveOrNull<::Ticwork::IContent>(container);
    // Null when the container's content is of another type; OnAccountAlreadyLinked then sends an
    // empty content id.
    _content = std::dynamic_pointer_cast<::Ticwork::Cindervale::CindervaleContent>(content);
    co_return;
}

void CindervaleBackendClientService::Tick() {
    BackendClientService::Tick();
    if (_restartDeferred && RestartListenerExists()) {
        // Cleared before the broadcast, so a listener that leads back into Tick finds nothing
        // deferred.
        _restartDeferred = false;
        BroadcastRestart();
    }
}

void CindervaleBackendClientService::OnErrorOccured(std::shared_ptr<BackendError> error) {
    if (!error) return;
    if (error->Code != ErrorCode::NotAuthenticated && error->Code != ErrorCode::InvalidSessionTicket) return;
    // Stored first, because NotAuthenticatedFlow may throw with this message as its text.
    _lostSessionMessage = error->Message.value_or(std::string());
    NotAuthenticatedFlow();
}

// Never returns normally: the client's exception becomes a kernel Exception whose text carries the
// endpoint, code name and message.
void CindervaleBackendClientService::OnExceptionOccured(const BackendException& exception) {
    throw Exception("[BackendClientService] ClientApi " + exception.ApiEndpoint.value_or(std::string()) +
                    " OnExceptionOccured error: " + BackendException::CodeName(exception.Code) +
                    " - message: " + exception.what());
}

void CindervaleBackendClientService::NotAuthenticatedFlow() {
    if (_playerInfo) {
        // The login state is cleared before any branch below, since one of them throws and another
        // returns early.
        _playerInfo->SetIsLogged(false);
        _playerInfo->SetSessionTicket(std::string());
    }
    if (!RestartListenerExists()) {
        // Start-up has not reached the point where it listens for restarts.
        if (!_restarting) {
            // Two errors before a listener exists both throw, but only the first sets the flags,
            // so one broadcast follows from a later Tick.
            _restarting = true;
            _restartDeferred = true;
        }
        throw InitializeOperationCanceledException(
            InitializeOperationCanceledException::CancelSource::BackendLoginFail,
            _lostSessionMessage.empty() ? "[BackendClientService] The player session was lost" : _lostSessionMessage);
    }
    if (_restarting) return;
    // Set before the broadcast, so a further session error raised by a listener stops at the check
    // above.
    _restarting = true;
    BroadcastRestart();
}

bool CindervaleBackendClientService::RestartListenerExists() const {
    return Messenger::ListenerCount(GamePlayFlow::RestartAppMessage) > 0;
}

// Account linking with dialogs ------------------------------------------------------

Engine::Task<void> CindervaleBackendClientService::LinkWithPlatform() {
    if (UI::UIService* ui = _uiService.Get()) ui->ShowOverlay(kWaitingOverlay, "", "");
    // The failure is held back so that success and failure both pass the one dismissal below
    // before it is rethrown.
    std::exception_ptr failure;
    try {
        std::shared_ptr<LinkAccountResult> result = co_await LinkWithPlatform(false, false);
        // The callbacks capture `this` and run when the player answers, which can be after this
        // task has completed; the service must outlive the dialog.
        co_await ResolveLink(
            std::move(result), [this] { UsePreviousCloudSave(); },
            [this] {
                // Nobody waits for it: the dialog that asked is gone.
                Engine::Task<void> relink = UseCurrentCloudSave();
                (void)relink;
            });
    } catch (...) {
        failure = std::current_exception();
    }
    // Taken down also when the link failed with an exception: it blocks every touch.
    if (UI::UIService* ui = _uiService.Get()) ui->DismissOverlay(kWaitingOverlay);
    if (failure) std::rethrow_exception(failure);
}

Engine::Task<void> CindervaleBackendClientService::ResolveLink(std::shared_ptr<LinkAccountResult> result,
                                                               std::function<void()> usePrevious,
                                                               std::function<void()> useCurrent) {
    if (!result || result->BackendError) co_return;
    const std::string linkedPlayerId = result->LinkedPlayerId.value_or(std::string());
    // Either sign is enough: the flag with an empty id, or an id without the flag, both lead to
    // the question.
    if (result->AlreadyLinked || !linkedPlayerId.empty()) {
        co_await OnAccountAlreadyLinked(linkedPlayerId, std::move(usePrevious), std::move(useCurrent));
        co_return;
    }
    if (UI::UIService* ui = _uiService.Get()) ui->ShowOverlay(kOkOverlay, LinkSuccessTitle, LinkSuccessText);
}

Engine::Task<void> CindervaleBackendClientService::OnAccountAlreadyLinked(std::string linkedPlayerId,
                                                                          std::function<void()> yes,
                                                                          std::function<void()> no) {
    if (!_cloudCodeService) co_return;
    std::shared_ptr<::Ticwork::Cindervale::CindervaleContent> content = _content.lock();
    const std::string contentId = content ? content->instanceId() : std::string();
    auto response = co_await _cloudCodeService->GetPlayerMainGameContent(contentId, linkedPlayerId);
    // Without the other save's content there is nothing to describe to the player, so no question
    // is asked.
    if (!response || !response->Success || !response->Response) co_return;
    UI::UIService* ui = _uiService.Get();
    if (ui == nullptr) co_return;
    // The stage id itself serves as a localization key; the text receives the linked player id
    // first and the stage name second.
    const std::string details = Engine::TextFormat::Format(
        ScriptLocalization::Get("TXT_ACCOUNT_CLAIMED_DETAILS"),
        {linkedPlayerId, ScriptLocalization::Get(response->Response->_currentStageId)});
    auto* dialog = dynamic_cast<UI::YesNoOverlay*>(
        ui->ShowOverlay(kAlreadyLinkedOverlay, ScriptLocalization::Get("TXT_ACCOUNT_CLAIMED_TITLE"), details));
    // The cast also gives null when ShowOverlay returned no overlay, so both cases end here.
    if (dialog == nullptr) {
        Engine::Log::Error(std::string("[CindervaleBackendClientService][OnAccountAlreadyLinked] The dialog ") +
                           kAlreadyLinkedOverlay + " is no yes/no dialog");
        co_return;
    }
    // The task completes once the listeners are attached, with the dialog still open; the answer
    // arrives later through one of them.
    dialog->OnSuccess.AddListener([yes = std::move(yes)](UI::OverlayBase&) {
        if (yes) yes();
    });
    dialog->OnCancel.AddListener([no = std::move(no)](UI::OverlayBase&) {
        if (no) no();
    });
}

void CindervaleBackendClientService::UsePreviousCloudSave() {
    // Removed before quitting, so the next start does not find the local save. `_quit`, when set,
    // takes the place of the application's own quit.
    RemoveLocalSave();
    if (_quit) {
        _quit();
        return;
    }
    Engine::Application::Quit();
}

Engine::Task<void> CindervaleBackendClientService::UseCurrentCloudSave() {
    // Repeats the link request with its first flag set. The result does not go to ResolveLink, so
    // no second dialog follows.
    co_await LinkWithPlatform(true, false);
}

void CindervaleBackendClientService::BroadcastRestart() {
    Messenger::Broadcast<GamePlayFlow::RestartInfo>(GamePlayFlow::RestartAppMessage,
                                                     GamePlayFlow::RestartInfo{true, false});
}

} // namespace Brasswick::Core::Backend
