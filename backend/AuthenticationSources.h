/*
 * Declares the concrete sources that BackendClientService picks from its configuration and calls
 * through the shared IAuthentication methods. They differ in the request types they send, in the
 * field that carries the credential and in whether the platform supports them. They hold no
 * members of their own, and their methods are const, so one shared asset can serve several calls
 * at once. A call's data travels in its by-value parameters, which stay alive while the task
 * waits.
 */
#pragma once
// The four authentication sources. The game logs in with the custom-id
// source only, its credential being the platform profile id.
#include "backend/AuthenticationSource.h"

namespace Brasswick::Core::Backend::Authenticate {

// LoginWithCustomID / LinkCustomID / UnlinkCustomID with `CustomId`.
class CustomIdAuthenticationSource : public AuthenticationSource {
public:
    // The credential is the custom id to attach to the account. forceLink is copied into the
    // request as it is; this class draws no conclusion from it.
    Engine::Task<std::shared_ptr<LinkAccountResult>> LinkToAccount(std::shared_ptr<IHalvixClientApi> clientApi,
                                                                   std::optional<std::string> credentials,
                                                                   bool forceLink) const override;
    // Unlinks the custom id the account is linked with, as the account info
    // reports it. A failed lookup completes with the lookup's result; an
    // account with no custom id sends nothing and completes with none.
    Engine::Task<std::shared_ptr<ResultCommon>> UnlinkFromAccount(std::shared_ptr<IHalvixClientApi> clientApi) const override;
    // Unlinks the given custom id, for callers that know it.
    Engine::Task<std::shared_ptr<ResultCommon>> UnlinkFromAccount(std::shared_ptr<IHalvixClientApi> clientApi,
                                                                  std::string linkedCustomId) const;
    // The credential becomes CustomId. Whether an unknown id may create an account is decided by
    // the asset's allowAccountCreation, which NewLoginRequest copies into the request.
    Engine::Task<std::shared_ptr<LoginResult>> LoginToAccount(
        std::shared_ptr<IHalvixClientApi> clientApi, std::optional<std::string> credentials,
        std::optional<std::string> clientVersion,
        std::shared_ptr<GetPlayerCombinedInfoRequestParams> getPlayerCombinedInfoRequestParams) const override;

    // Names no further fields, so the two flags inherited from AuthenticationSource are the whole
    // of what the asset can set.
    ENGINE_JSON_FIELDS(CustomIdAuthenticationSource, AuthenticationSource)

protected:
    // With true, the platform check at the head of the calls passes, and a null client then throws
    // instead of completing with null.
    bool IsPlatformSupported() const override { return true; }
};
ENGINE_CLASS(CustomIdAuthenticationSource, AuthenticationSource);

// LoginWithFacebook / LinkFacebookAccount with `AccessToken`; UnlinkFacebookAccount.
class FacebookAuthenticationSource : public AuthenticationSource {
public:
    // Expects the access token as its credential, the same value that the login takes.
    Engine::Task<std::shared_ptr<LinkAccountResult>> LinkToAccount(std::shared_ptr<IHalvixClientApi> clientApi,
                                                                   std::optional<std::string> credentials,
                                                                   bool forceLink) const override;
    // Needs no token; it completes with the endpoint's result, error record included.
    Engine::Task<std::shared_ptr<ResultCommon>> UnlinkFromAccount(std::shared_ptr<IHalvixClientApi> clientApi) const override;
    Engine::Task<std::shared_ptr<LoginResult>> LoginToAccount(
        std::shared_ptr<IHalvixClientApi> clientApi, std::optional<std::string> credentials,
        std::optional<std::string> clientVersion,
        std::shared_ptr<GetPlayerCombinedInfoRequestParams> getPlayerCombinedInfoRequestParams) const override;

    ENGINE_JSON_FIELDS(FacebookAuthenticationSource, AuthenticationSource)

protected:
    // Says only that requests may be sent on this platform. Whether the player is signed in to
    // Facebook is for the caller to find out.
    bool IsPlatformSupported() const override { return true; }
};
ENGINE_CLASS(FacebookAuthenticationSource, AuthenticationSource);

// Game Center does not exist on this platform: every call sends nothing.
class GameCenterAuthenticationSource : public AuthenticationSource {
public:
    // Completes with null at once, whatever the credential and forceLink are.
    Engine::Task<std::shared_ptr<LinkAccountResult>> LinkToAccount(std::shared_ptr<IHalvixClientApi> clientApi,
                                                                   std::optional<std::string> credentials,
                                                                   bool forceLink) const override;
    Engine::Task<std::shared_ptr<ResultCommon>> UnlinkFromAccount(std::shared_ptr<IHalvixClientApi> clientApi) const override;
    Engine::Task<std::shared_ptr<LoginResult>> LoginToAccount(
        std::shared_ptr<IHalvixClientApi> clientApi, std::optional<std::string> credentials,
        std::optional<std::string> clientVersion,
        std::shared_ptr<GetPlayerCombinedInfoRequestParams> getPlayerCombinedInfoRequestParams) const override;

    ENGINE_JSON_FIELDS(GameCenterAuthenticationSource, AuthenticationSource)

protected:
    // This one answer switches off login, link and unlink together, since the three ask it before
    // they build a request.
    bool IsPlatformSupported() const override { return false; }
};
ENGINE_CLASS(GameCenterAuthenticationSource, AuthenticationSource);

// LoginWithGoogleAccount / LinkGoogleAccount with `ServerAuthCode`; UnlinkGoogleAccount.
class GooglePlayAuthenticationSource : public AuthenticationSource {
public:
    // Expects the server auth code as its credential; BackendClientService::LinkWithPlatform
    // obtains it before calling.
    Engine::Task<std::shared_ptr<LinkAccountResult>> LinkToAccount(std::shared_ptr<IHalvixClientApi> clientApi,
                                                                   std::optional<std::string> credentials,
                                                                   bool forceLink) const override;
    // Sends a request without a code. BackendClientService::UnlinkFromPlatform calls it only while
    // the platform service reports an authenticated player.
    Engine::Task<std::shared_ptr<ResultCommon>> UnlinkFromAccount(std::shared_ptr<IHalvixClientApi> clientApi) const override;
    Engine::Task<std::shared_ptr<LoginResult>> LoginToAccount(
        std::shared_ptr<IHalvixClientApi> clientApi, std::optional<std::string> credentials,
        std::optional<std::string> clientVersion,
        std::shared_ptr<GetPlayerCombinedInfoRequestParams> getPlayerCombinedInfoRequestParams) const override;

    ENGINE_JSON_FIELDS(GooglePlayAuthenticationSource, AuthenticationSource)

protected:
    // Must stay true for BackendClientService's platform linking to send anything, since that path
    // goes through this source.
    bool IsPlatformSupported() const override { return true; }
};
ENGINE_CLASS(GooglePlayAuthenticationSource, AuthenticationSource);

} // namespace Brasswick::Core::Backend::Authenticate
