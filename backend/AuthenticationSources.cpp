/*
 * Sends the login, link and unlink requests for four kinds of credential. A call checks the
 * platform, puts the credential into the field its request uses, passes the request to the client
 * and hands back the answer. Unlinking takes no credential; the custom-id source therefore asks
 * for the account info first and unlinks the id found there. The platform check comes before the
 * client is looked at, so an unsupported source completes with null even without a client, while a
 * supported one ends in ArgumentNullException.
 */
#include "backend/AuthenticationSources.h"

#include "engine/core/Log.h"

namespace Brasswick::Core::Backend::Authenticate {

using namespace Halvix::Client::Models;

// Custom id -------------------------------------------------------------------

Engine::Task<std::shared_ptr<LoginResult>> CustomIdAuthenticationSource::LoginToAccount(
    std::shared_ptr<IHalvixClientApi> clientApi, std::optional<std::string> credentials,
    std::optional<std::string> clientVersion, std::shared_ptr<GetPlayerCombinedInfoRequestParams> parameters) const {
    // Null here means that nothing was sent. It is not an error record, so a caller has to test
    // the pointer before reading BackendError.
    if (!IsPlatformSupported()) co_return nullptr;
    auto request = NewLoginRequest<LoginWithCustomIDRequest>(std::move(clientVersion), std::move(parameters));
    // The credential is passed on unchecked: a missing one stays nullopt in the request. Refusing
    // a blank id is left to the caller, as BackendClientService::LoginWithCustomId does.
    request->CustomId = std::move(credentials);
    // Require returns a bare reference. The client stays alive across the wait because clientApi
    // is a by-value parameter, held in the coroutine's frame until the task ends.
    co_return co_await Require(clientApi).LoginWithCustomID(request);
}

Engine::Task<std::shared_ptr<LinkAccountResult>> CustomIdAuthenticationSource::LinkToAccount(
    std::shared_ptr<IHalvixClientApi> clientApi, std::optional<std::string> credentials, bool forceLink) const {
    if (!IsPlatformSupported()) co_return nullptr;
    // Built without NewLoginRequest, so allowAccountCreation and the client version play no part
    // in a link.
    auto request = std::make_shared<LinkCustomIDRequest>();
    request->CustomId = std::move(credentials);
    request->ForceLink = forceLink;
    co_return co_await Require(clientApi).LinkCustomID(request);
}

Engine::Task<std::shared_ptr<ResultCommon>> CustomIdAuthenticationSource::UnlinkFromAccount(
    std::shared_ptr<IHalvixClientApi> clientApi) const {
    if (!IsPlatformSupported()) co_return nullptr;
    // The device's identifier is not what the account was linked with; ask the
    // backend which custom id it holds.
    std::shared_ptr<GetAccountInfoResult> info =
        co_await Require(clientApi).GetAccountInfo(std::make_shared<GetAccountInfoRequest>());
    // Without an answer there is no id to send, and no error record to hand back either.
    if (!info) co_return nullptr;
    // Tested before the account info is read, so that a refused lookup is not taken for an account
    // without a custom id. The caller gets the lookup's own error record.
    if (info->BackendError) co_return info;
    std::optional<std::string> linked;
    // Both levels may be absent. With AccountInfo present but CustomIdInfo null, linked stays
    // nullopt and the call ends at the warning below.
    if (info->AccountInfo && info->AccountInfo->CustomIdInfo) linked = info->AccountInfo->CustomIdInfo->CustomId;
    if (!linked || linked->empty()) {
        Engine::Log::Warning("[CustomIdAuthenticationSource][UnlinkFromAccount] The account has no custom id to unlink");
        co_return nullptr;
    }
    // Hands over to the overload that takes the id, which repeats the platform check and sends the
    // unlink request.
    co_return co_await UnlinkFromAccount(clientApi, std::move(*linked));
}

// Sends the id as given, without the lookup and without a test for an empty string; the overload
// above has made both before it gets here.
Engine::Task<std::shared_ptr<ResultCommon>> CustomIdAuthenticationSource::UnlinkFromAccount(
    std::shared_ptr<IHalvixClientApi> clientApi, std::string linkedCustomId) const {
    if (!IsPlatformSupported()) co_return nullptr;
    auto request = std::make_shared<UnlinkCustomIDRequest>();
    request->CustomId = std::move(linkedCustomId);
    co_return co_await Require(clientApi).UnlinkCustomID(request);
}

// Facebook --------------------------------------------------------------------

Engine::Task<std::shared_ptr<LoginResult>> FacebookAuthenticationSource::LoginToAccount(
    std::shared_ptr<IHalvixClientApi> clientApi, std::optional<std::string> credentials,
    std::optional<std::string> clientVersion, std::shared_ptr<GetPlayerCombinedInfoRequestParams> parameters) const {
    if (!IsPlatformSupported()) co_return nullptr;
    auto request = NewLoginRequest<LoginWithFacebookRequest>(std::move(clientVersion), std::move(parameters));
    // The credential is the access token that BackendClientService::GetFacebookCredential obtains
    // from the social login.
    request->AccessToken = std::move(credentials);
    co_return co_await Require(clientApi).LoginWithFacebook(request);
}

Engine::Task<std::shared_ptr<LinkAccountResult>> FacebookAuthenticationSource::LinkToAccount(
    std::shared_ptr<IHalvixClientApi> clientApi, std::optional<std::string> credentials, bool forceLink) const {
    if (!IsPlatformSupported()) co_return nullptr;
    auto request = std::make_shared<LinkFacebookAccountRequest>();
    request->AccessToken = std::move(credentials);
    request->ForceLink = forceLink;
    co_return co_await Require(clientApi).LinkFacebookAccount(request);
}

Engine::Task<std::shared_ptr<ResultCommon>> FacebookAuthenticationSource::UnlinkFromAccount(
    std::shared_ptr<IHalvixClientApi> clientApi) const {
    if (!IsPlatformSupported()) co_return nullptr;
    // The request goes out with no field set: unlike the custom id, this link is removed without
    // naming what was linked.
    co_return co_await Require(clientApi).UnlinkFacebookAccount(std::make_shared<UnlinkFacebookAccountRequest>());
}

// Game Center -----------------------------------------------------------------

Engine::Task<std::shared_ptr<LoginResult>> GameCenterAuthenticationSource::LoginToAccount(
    std::shared_ptr<IHalvixClientApi> clientApi, std::optional<std::string> credentials,
    std::optional<std::string> clientVersion, std::shared_ptr<GetPlayerCombinedInfoRequestParams> parameters) const {
    // IsPlatformSupported answers false for this source, so the call ends here and the client is
    // not touched, not even to check it for null.
    if (!IsPlatformSupported()) co_return nullptr;
    auto request = NewLoginRequest<LoginWithGameCenterRequest>(std::move(clientVersion), std::move(parameters));
    // Login carries the credential as PlayerId, whereas the link request below carries the same
    // credential as GameCenterId. The two must not be swapped.
    request->PlayerId = std::move(credentials);
    co_return co_await Require(clientApi).LoginWithGameCenter(request);
}

Engine::Task<std::shared_ptr<LinkAccountResult>> GameCenterAuthenticationSource::LinkToAccount(
    std::shared_ptr<IHalvixClientApi> clientApi, std::optional<std::string> credentials, bool forceLink) const {
    if (!IsPlatformSupported()) co_return nullptr;
    auto request = std::make_shared<LinkGameCenterAccountRequest>();
    request->GameCenterId = std::move(credentials);
    request->ForceLink = forceLink;
    co_return co_await Require(clientApi).LinkGameCenterAccount(request);
}

Engine::Task<std::shared_ptr<ResultCommon>> GameCenterAuthenticationSource::UnlinkFromAccount(
    std::shared_ptr<IHalvixClientApi> clientApi) const {
    if (!IsPlatformSupported()) co_return nullptr;
    co_return co_await Require(clientApi).UnlinkGameCenterAccount(std::make_shared<UnlinkGameCenterAccountRequest>());
}

// Google Play -----------------------------------------------------------------

Engine::Task<std::shared_ptr<LoginResult>> GooglePlayAuthenticationSource::LoginToAccount(
    std::shared_ptr<IHalvixClientApi> clientApi, std::optional<std::string> credentials,
    std::optional<std::string> clientVersion, std::shared_ptr<GetPlayerCombinedInfoRequestParams> parameters) const {
    if (!IsPlatformSupported()) co_return nullptr;
    auto request = NewLoginRequest<LoginWithGoogleAccountRequest>(std::move(clientVersion), std::move(parameters));
    // The credential is a server auth code here, not an access token; BackendClientService takes
    // it from the platform service's UserCredentials.
    request->ServerAuthCode = std::move(credentials);
    co_return co_await Require(clientApi).LoginWithGoogleAccount(request);
}

Engine::Task<std::shared_ptr<LinkAccountResult>> GooglePlayAuthenticationSource::LinkToAccount(
    std::shared_ptr<IHalvixClientApi> clientApi, std::optional<std::string> credentials, bool forceLink) const {
    if (!IsPlatformSupported()) co_return nullptr;
    auto request = std::make_shared<LinkGoogleAccountRequest>();
    request->ServerAuthCode = std::move(credentials);
    request->ForceLink = forceLink;
    co_return co_await Require(clientApi).LinkGoogleAccount(request);
}

Engine::Task<std::shared_ptr<ResultCommon>> GooglePlayAuthenticationSource::UnlinkFromAccount(
    std::shared_ptr<IHalvixClientApi> clientApi) const {
    if (!IsPlatformSupported()) co_return nullptr;
    co_return co_await Require(clientApi).UnlinkGoogleAccount(std::make_shared<UnlinkGoogleAccountRequest>());
}

// The four concrete sources have a line each. The abstract AuthenticationSource has none, as it
// cannot be instantiated.
ENGINE_DATA_ASSET(CustomIdAuthenticationSource);
ENGINE_DATA_ASSET(FacebookAuthenticationSource);
ENGINE_DATA_ASSET(GameCenterAuthenticationSource);
ENGINE_DATA_ASSET(GooglePlayAuthenticationSource);

} // namespace Brasswick::Core::Backend::Authenticate
