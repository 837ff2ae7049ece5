#pragma once
// Authentication sources turn one kind of credential into the matching login,
// link or unlink request and send it through whichever IHalvixClientApi is
// bound. A source keeps no state between calls and hands the endpoint's
// result back as it came; on a platform it does not support it sends nothing
// and completes with none.
//
// Sources are data assets (engine/assets/DataAsset.h), shared and read-only:
//     {"type": "CustomIdAuthenticationSource",
//      "fields": {"allowAccountCreation": true, "linkToNewAccounts": false}}
#include "backend/api/ClientModels.h"
#include "backend/api/IHalvixClientApi.h"
#include "engine/assets/DataAsset.h"
#include "engine/io/JsonRecord.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"

#include <memory>
#include <optional>
#include <string>

namespace Brasswick::Core::Backend::Authenticate {

using Halvix::IHalvixClientApi;
using Halvix::Client::Models::GetPlayerCombinedInfoRequestParams;
using Halvix::Client::Models::LinkAccountResult;
using Halvix::Client::Models::LoginResult;
using Halvix::Common::ResultCommon;

class IAuthentication {
public:
    virtual ~IAuthentication() = default;
    virtual Engine::Task<std::shared_ptr<LinkAccountResult>> LinkToAccount(std::shared_ptr<IHalvixClientApi> clientApi,
                                                                           std::optional<std::string> credentials,
                                                                           bool forceLink) const = 0;
    virtual Engine::Task<std::shared_ptr<ResultCommon>> UnlinkFromAccount(std::shared_ptr<IHalvixClientApi> clientApi) const = 0;
    virtual Engine::Task<std::shared_ptr<LoginResult>> LoginToAccount(
        std::shared_ptr<IHalvixClientApi> clientApi, std::optional<std::string> credentials,
        std::optional<std::string> clientVersion,
        std::shared_ptr<GetPlayerCombinedInfoRequestParams> getPlayerCombinedInfoRequestParams) const = 0;
};
ENGINE_INTERFACE(IAuthentication);

class AuthenticationSource : public Engine::DataAsset, public IAuthentication {
public:
    // Copied into every login request's CreateAccount.
    bool allowAccountCreation = false;
    // Read by the client service's link: false skips linking a new account.
    bool linkToNewAccounts = false;

    ENGINE_JSON_BASE(AuthenticationSource, allowAccountCreation, linkToNewAccounts)

protected:
    virtual bool IsPlatformSupported() const = 0;

    // The source's login request with the fields every login shares.
    template <class TRequest>
    std::shared_ptr<TRequest> NewLoginRequest(std::optional<std::string> clientVersion,
                                              std::shared_ptr<GetPlayerCombinedInfoRequestParams> parameters) const {
        auto request = std::make_shared<TRequest>();
        request->CreateAccount = allowAccountCreation;
        request->ClientVersion = std::move(clientVersion);
        request->InfoRequestParameters = std::move(parameters);
        return request;
    }

    // Throws Brasswick::Core::ArgumentNullException for a missing client.
    static IHalvixClientApi& Require(const std::shared_ptr<IHalvixClientApi>& clientApi);
};
ENGINE_CLASS(AuthenticationSource, IAuthentication);

} // namespace Brasswick::Core::Backend::Authenticate
