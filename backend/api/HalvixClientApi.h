#pragma once
// The client endpoint set over HTTPS: every endpoint posts to "/Client/" +
// its name through the request pipeline, with the session ticket in
// "X-Authorization" except for the logins. A ticket endpoint called while the
// session is not logged in, or a login without a title id, sends nothing:
// the BackendException goes to OnExceptionOccured and the call gives none.
// Every result that carries an error record is logged and handed to
// OnErrorOccured before the caller sees it.
#include "backend/IPlayerInfo.h"
#include "backend/api/ApiEvent.h"
#include "backend/api/AuthType.h"
#include "backend/api/BaseApi.h"
#include "backend/api/HalvixSettings.h"
#include "backend/api/IHalvixClientApi.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "kernel/InjectAttribute.h"

#include <memory>
#include <string>

namespace Brasswick::Core::Halvix {

class HalvixClientApi : public Common::BaseApi, public IHalvixClientApi {
public:
    // As the container creates it: injects `_playerInfo` (bind the player
    // info first) and loads the settings. Settings that do not load are logged
    // and kept as the reason every call then fails with: such a client sends
    // nothing, and each call answers a result whose error names what is missing.
    HalvixClientApi();
    // For tools and tests: the session and the settings given directly.
    HalvixClientApi(std::shared_ptr<Backend::IPlayerInfo> playerInfo, std::shared_ptr<const HalvixSettings> settings);

    static void DeclareInjectedFields(InjectedFields<HalvixClientApi>& fields) {
        INJECT_PRIVATE_FIELD(fields, HalvixClientApi, _playerInfo);
    }

    void AddOnExceptionOccured(const ExceptionHandler& handler) override { _onExceptionOccured.Add(handler); }
    void RemoveOnExceptionOccured(const ExceptionHandler& handler) override { _onExceptionOccured.Remove(handler); }
    void AddOnErrorOccured(const ErrorHandler& handler) override { _onErrorOccured.Add(handler); }
    void RemoveOnErrorOccured(const ErrorHandler& handler) override { _onErrorOccured.Remove(handler); }

#define HALVIX_CLIENT_OVERRIDE_(method, endpoint, Request, Result, kind)   \
    Engine::Task<std::shared_ptr<Client::Models::Result>> method(         \
        std::shared_ptr<Client::Models::Request> request) override;
    HALVIX_CLIENT_ENDPOINTS(HALVIX_CLIENT_OVERRIDE_)
#undef HALVIX_CLIENT_OVERRIDE_

    const std::shared_ptr<const HalvixSettings>& Settings() const { return _halvixSettings; }
    // Why the settings did not load; empty when they did.
    const std::string& SettingsProblem() const { return _settingsProblem; }

private:
    template <class T, class TRequest>
    Engine::Task<std::shared_ptr<T>> Post(std::string endpoint, std::shared_ptr<TRequest> request,
                                          Common::AuthType authType);
    template <class TRequest>
    Engine::Task<std::shared_ptr<Client::Models::LoginResult>> Login(std::string endpoint,
                                                                     std::shared_ptr<TRequest> request);
    // The answer of a call this client cannot send: its settings did not load.
    template <class T>
    std::shared_ptr<T> Unconfigured(const std::string& endpoint) {
        auto result = std::make_shared<T>();
        result->BackendError = std::make_shared<Common::BackendError>();
        result->BackendError->ApiEndpoint = endpoint;
        result->BackendError->Code = Common::ErrorCode::Unknown;
        result->BackendError->Message = _settingsProblem;
        return CheckResultError(std::move(result));
    }
    template <class T>
    std::shared_ptr<T> CheckResultError(std::shared_ptr<T> result) {
        if (result && result->BackendError) ReportError(result->BackendError);
        return result;
    }
    bool CheckTitleId(const Client::Models::BaseLoginRequest& request);
    void PostLogin(const std::shared_ptr<Client::Models::LoginResult>& result);
    void ReportError(const std::shared_ptr<Common::BackendError>& error);
    void LogCloudCode(const Client::Models::ExecuteCloudCodeRequest& request,
                      const Client::Models::ExecuteCloudCodeResult& result) const;
    bool IsLogged() const;
    std::optional<std::string> SessionTicket() const;
    void ApplySettings();

    std::shared_ptr<Backend::IPlayerInfo> _playerInfo;
    Common::ApiEvent<const Common::BackendException&> _onExceptionOccured;
    Common::ApiEvent<std::shared_ptr<Common::BackendError>> _onErrorOccured;
    std::shared_ptr<const HalvixSettings> _halvixSettings;
    std::string _settingsProblem;
};
ENGINE_CLASS(HalvixClientApi, Common::BaseApi, IHalvixClientApi);

} // namespace Brasswick::Core::Halvix
