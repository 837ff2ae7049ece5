/*
 * Sends the client calls to the backend and raises events when they fail. The endpoint methods are
 * generated from the HALVIX_CLIENT_ENDPOINTS list and end in Post, the logins by way of Login;
 * ExecuteCloudCode is written by hand. The player info holds the session: PostLogin opens it from
 * a login answer, and Post reads it for the calls that need a ticket. A non-empty _settingsProblem
 * stops Post and Login before anything is sent.
 */
#include "backend/api/HalvixClientApi.h"

#include "engine/core/Log.h"
#include "engine/io/Secrets.h"
#include "kernel/Exceptions.h"
#include "kernel/Utilities.h"

#include <utility>

namespace Brasswick::Core::Halvix {

using namespace Client::Models;
using Common::AuthType;
using Common::BackendException;
using Common::ExceptionCode;

namespace {

constexpr const char* kClientPrefix = "/Client/";

std::string LogData(const AnyValue& data) {
    if (data.is_null()) return {};
    // A string goes out as it is; dumped as JSON it would gain quotes and escapes.
    if (data.is_string()) return data.get<std::string>();
    return Engine::Json::Dump(data);
}

} // namespace

HalvixClientApi::HalvixClientApi() {
    Utilities::ResolveDependencies(this, true);
    std::string problem;
    _halvixSettings = HalvixSettings::TryLoad(&problem);
    if (!_halvixSettings) {
        // Said where the start-up shows it: the login fails with it.
        _settingsProblem = "[BackendSettings] The backend settings did not load: " + problem;
        Engine::Log::Error(_settingsProblem);
        // Default settings take the place of null, because ApplySettings and the cloud code
        // methods dereference the pointer without a test.
        _halvixSettings = std::make_shared<const HalvixSettings>();
    }
    ApplySettings();
}

HalvixClientApi::HalvixClientApi(std::shared_ptr<Backend::IPlayerInfo> playerInfo,
                                 std::shared_ptr<const HalvixSettings> settings)
    : _playerInfo(std::move(playerInfo)), _halvixSettings(std::move(settings)) {
    // Null settings are refused here, but a null player info is accepted: IsLogged then answers
    // false and SessionTicket gives none.
    if (!_halvixSettings) throw ArgumentNullException("[HalvixClientApi] No settings were given");
    ApplySettings();
}

// Both constructors end here, once _halvixSettings is known not to be null. The inherited fields
// are copies taken this one time.
void HalvixClientApi::ApplySettings() {
    _url = _halvixSettings->httpUrl;
    _titleId = _halvixSettings->titleId;
    _requestTimeOut = _halvixSettings->requestTimeOut;
    _requestRetries = _halvixSettings->requestRetries;
}

bool HalvixClientApi::IsLogged() const { return _playerInfo && _playerInfo->IsLogged(); }

std::optional<std::string> HalvixClientApi::SessionTicket() const {
    return _playerInfo ? _playerInfo->SessionTicket() : std::nullopt;
}

template <class T, class TRequest>
Engine::Task<std::shared_ptr<T>> HalvixClientApi::Post(std::string endpoint, std::shared_ptr<TRequest> request,
                                                       AuthType authType) {
    // Tested before the login state, so that a client without settings reports that reason and not
    // a missing login. The caller gets a result with its error set here, but null from the login
    // test below, and must expect both.
    if (!_settingsProblem.empty()) co_return Unconfigured<T>(endpoint);
    if (authType == AuthType::LoginSession && !IsLogged()) {
        _onExceptionOccured.Raise(BackendException(endpoint, ExceptionCode::NotLoggedIn,
                                                   BackendException::DefaultMessage(ExceptionCode::NotLoggedIn)));
        co_return nullptr;
    }
    if (!request) throw ArgumentNullException("[HalvixClientApi] " + endpoint + " was called without a request");
    // An id sent as a credential may come back in error texts: the log masks it.
    if constexpr (requires { request->CustomId; })
        if (request->CustomId && !request->CustomId->empty()) Engine::Secrets::Set("custom id", *request->CustomId);
    // "ExecuteCloudCode" becomes "/Client/ExecuteCloudCode"; an endpoint that already contains the
    // prefix is left as it is.
    std::string path = endpoint.find(kClientPrefix) == std::string::npos ? kClientPrefix + endpoint : endpoint;
    Common::RequestHeaders headers;
    // The ticket is read anew for each call, so a new login takes effect with the next one.
    if (authType == AuthType::LoginSession) headers.emplace_back("X-Authorization", SessionTicket());
    std::shared_ptr<T> result = co_await BaseApi::Post<T>(std::move(path), request, std::move(headers), 0);
    co_return CheckResultError(std::move(result));
}

template <class TRequest>
Engine::Task<std::shared_ptr<LoginResult>> HalvixClientApi::Login(std::string endpoint,
                                                                  std::shared_ptr<TRequest> request) {
    // Post has the same test, but it would come after CheckTitleId, which could then blame the
    // title id for settings that did not load.
    if (!_settingsProblem.empty()) co_return Unconfigured<LoginResult>(endpoint);
    if (!request) throw ArgumentNullException("[HalvixClientApi] " + endpoint + " was called without a request");
    // Only an unset id takes the one from the settings. An empty id given by the caller stays
    // empty, and CheckTitleId then stops the login. The id is written into the caller's own
    // request object.
    if (!request->TitleId) request->TitleId = _titleId;
    if (!CheckTitleId(*request)) co_return nullptr;
    std::shared_ptr<LoginResult> result = co_await Post<LoginResult>(std::move(endpoint), request, AuthType::None);
    // Post has already reported an error record by now. The session opens before the result is
    // returned, so the caller can make ticket calls straight after a successful login.
    PostLogin(result);
    co_return result;
}

bool HalvixClientApi::CheckTitleId(const BaseLoginRequest& request) {
    if (request.TitleId && !request.TitleId->empty()) return true;
    _onExceptionOccured.Raise(BackendException(ExceptionCode::NotTitleIdSetup,
                                               BackendException::DefaultMessage(ExceptionCode::NotTitleIdSetup)));
    return false;
}

void HalvixClientApi::PostLogin(const std::shared_ptr<LoginResult>& result) {
    // A failed login must not open a session: it would send ticket-less calls
    // that the backend refuses, over and over.
    if (!result || result->BackendError || !result->SessionTicket || result->SessionTicket->empty()) return;
    if (!_playerInfo) return;
    // The ticket goes in before the flag: Post tests the flag first and then reads the ticket, so
    // the flag must not be up without one.
    _playerInfo->SetSessionTicket(result->SessionTicket);
    _playerInfo->SetIsLogged(true);
}

// The error must not be null; CheckResultError tests that before calling. The log entry is written
// before the event is raised, so it is there whatever a handler does.
void HalvixClientApi::ReportError(const std::shared_ptr<Common::BackendError>& error) {
    std::string text = "[BackendClientService] ClientApi " + error->ApiEndpoint.value_or("") +
                       " OnErrorOccured error: " + Common::ErrorCodeText(error->Code) + ".";
    text += "\nmessage: " + error->ToString() + ".";
    text += "\n" + error->GenerateErrorReport();
    // The log masks tickets, ids and keys, also those of an answer quoted whole.
    Engine::Log::Error(text);
    _onErrorOccured.Raise(error);
}

void HalvixClientApi::LogCloudCode(const ExecuteCloudCodeRequest& request, const ExecuteCloudCodeResult& result) const {
    if (!_halvixSettings->showLogs || !result.Logs) return;
    for (const auto& statement : *result.Logs) {
        // A statement without a level is skipped, as is, further down, one whose level is not
        // exactly one of the three lower-case words.
        if (!statement || !statement->Level) continue;
        const std::string line = "[CloudCode][" + request.FunctionName.value_or("") + "] " +
                                 statement->Message.value_or("") + ". Data: " + LogData(statement->Data);
        const std::string& level = *statement->Level;
        if (level == "debug")
            Engine::Log::Info(line);
        else if (level == "info")
            Engine::Log::Warning(line);
        else if (level == "error")
            Engine::Log::Error(line);
    }
}

Engine::Task<std::shared_ptr<ExecuteCloudCodeResult>> HalvixClientApi::ExecuteCloudCode(
    std::shared_ptr<ExecuteCloudCodeRequest> request) {
    if (!request) throw ArgumentNullException("[HalvixClientApi] ExecuteCloudCode was called without a request");
    const bool specific = _halvixSettings->useSpecificRevision;
    // The settings decide the revision, and whatever the caller put in these two fields is
    // overwritten. With useSpecificRevision on and revisionVersion 12 the request carries Specific
    // and 12, otherwise Live and 0.
    request->RevisionSelection = specific ? CloudCodeRevisionOption::Specific : CloudCodeRevisionOption::Live;
    request->SpecificRevision = specific ? _halvixSettings->revisionVersion : 0;
    // The request is passed as a copy of the pointer, not moved, because LogCloudCode needs its
    // function name after the await.
    std::shared_ptr<ExecuteCloudCodeResult> result =
        co_await Post<ExecuteCloudCodeResult>("ExecuteCloudCode", request, AuthType::LoginSession);
    if (result) LogCloudCode(*request, *result);
    co_return result;
}

// An entry of this kind needs a request that CheckTitleId accepts as a BaseLoginRequest, and
// LoginResult as its result, since that is what Login gives.
#define HALVIX_CLIENT_DEFINE_Login(method, endpoint, Request, Result)                               \
    Engine::Task<std::shared_ptr<Result>> HalvixClientApi::method(std::shared_ptr<Request> request) { \
        return Login(endpoint, std::move(request));                                                 \
    }
#define HALVIX_CLIENT_DEFINE_Session(method, endpoint, Request, Result)                             \
    Engine::Task<std::shared_ptr<Result>> HalvixClientApi::method(std::shared_ptr<Request> request) { \
        return Post<Result>(endpoint, std::move(request), AuthType::LoginSession);                  \
    }
// Written out above.
#define HALVIX_CLIENT_DEFINE_CloudCode(method, endpoint, Request, Result)
// Pastes the kind from the list onto a macro name: Session picks HALVIX_CLIENT_DEFINE_Session. A
// new kind needs its own macro, or the list does not compile.
#define HALVIX_CLIENT_DEFINE_(method, endpoint, Request, Result, kind) \
    HALVIX_CLIENT_DEFINE_##kind(method, endpoint, Request, Result)

// Expanded in the same source as the Post and Login templates, whose bodies the generated methods
// need to instantiate them.
HALVIX_CLIENT_ENDPOINTS(HALVIX_CLIENT_DEFINE_)

#undef HALVIX_CLIENT_DEFINE_
#undef HALVIX_CLIENT_DEFINE_CloudCode
#undef HALVIX_CLIENT_DEFINE_Session
#undef HALVIX_CLIENT_DEFINE_Login

} // namespace Brasswick::Core::Halvix
