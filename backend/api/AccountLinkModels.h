#pragma once
// Linking and unlinking identities with the player's account.
#include "backend/api/ClientModelTypes.h"

namespace Brasswick::Core::Halvix::Client::Models {

class LinkAndroidDeviceIDRequest : public RequestCommon {
public:
    Text AndroidDevice;
    Text AndroidDeviceId;
    std::optional<bool> ForceLink;
    Text OS;
    ENGINE_JSON_FIELDS(LinkAndroidDeviceIDRequest, RequestCommon, AndroidDevice, AndroidDeviceId, ForceLink, OS)
};
ENGINE_CLASS(LinkAndroidDeviceIDRequest, RequestCommon);

class LinkCustomIDRequest : public RequestCommon {
public:
    Text CustomId;
    std::optional<bool> ForceLink;
    ENGINE_JSON_FIELDS(LinkCustomIDRequest, RequestCommon, CustomId, ForceLink)
};
ENGINE_CLASS(LinkCustomIDRequest, RequestCommon);

class LinkFacebookAccountRequest : public RequestCommon {
public:
    Text AccessToken;
    std::optional<bool> ForceLink;
    ENGINE_JSON_FIELDS(LinkFacebookAccountRequest, RequestCommon, AccessToken, ForceLink)
};
ENGINE_CLASS(LinkFacebookAccountRequest, RequestCommon);

class LinkGameCenterAccountRequest : public RequestCommon {
public:
    std::optional<bool> ForceLink;
    Text GameCenterId;
    ENGINE_JSON_FIELDS(LinkGameCenterAccountRequest, RequestCommon, ForceLink, GameCenterId)
};
ENGINE_CLASS(LinkGameCenterAccountRequest, RequestCommon);

class LinkGoogleAccountRequest : public RequestCommon {
public:
    Text AccessToken;
    std::optional<bool> ForceLink;
    Text ServerAuthCode;
    ENGINE_JSON_FIELDS(LinkGoogleAccountRequest, RequestCommon, AccessToken, ForceLink, ServerAuthCode)
};
ENGINE_CLASS(LinkGoogleAccountRequest, RequestCommon);

class LinkAccountResult : public ResultCommon {
public:
    bool AlreadyLinked = false;
    Text LinkedPlayerId;
    ENGINE_JSON_FIELDS(LinkAccountResult, ResultCommon, AlreadyLinked, LinkedPlayerId)
};
ENGINE_CLASS(LinkAccountResult, ResultCommon);

class UnlinkCustomIDRequest : public RequestCommon {
public:
    Text CustomId;
    ENGINE_JSON_FIELDS(UnlinkCustomIDRequest, RequestCommon, CustomId)
};
ENGINE_CLASS(UnlinkCustomIDRequest, RequestCommon);

class UnlinkFacebookAccountRequest : public RequestCommon {
public:
    ENGINE_JSON_FIELDS(UnlinkFacebookAccountRequest, RequestCommon)
};
ENGINE_CLASS(UnlinkFacebookAccountRequest, RequestCommon);

class UnlinkGameCenterAccountRequest : public RequestCommon {
public:
    ENGINE_JSON_FIELDS(UnlinkGameCenterAccountRequest, RequestCommon)
};
ENGINE_CLASS(UnlinkGameCenterAccountRequest, RequestCommon);

class UnlinkGoogleAccountRequest : public RequestCommon {
public:
    ENGINE_JSON_FIELDS(UnlinkGoogleAccountRequest, RequestCommon)
};
ENGINE_CLASS(UnlinkGoogleAccountRequest, RequestCommon);

class UnlinkCustomIDResult : public ResultCommon {
public:
    ENGINE_JSON_FIELDS(UnlinkCustomIDResult, ResultCommon)
};
ENGINE_CLASS(UnlinkCustomIDResult, ResultCommon);

class UnlinkFacebookAccountResult : public ResultCommon {
public:
    ENGINE_JSON_FIELDS(UnlinkFacebookAccountResult, ResultCommon)
};
ENGINE_CLASS(UnlinkFacebookAccountResult, ResultCommon);

class UnlinkGameCenterAccountResult : public ResultCommon {
public:
    ENGINE_JSON_FIELDS(UnlinkGameCenterAccountResult, ResultCommon)
};
ENGINE_CLASS(UnlinkGameCenterAccountResult, ResultCommon);

class UnlinkGoogleAccountResult : public ResultCommon {
public:
    ENGINE_JSON_FIELDS(UnlinkGoogleAccountResult, ResultCommon)
};
ENGINE_CLASS(UnlinkGoogleAccountResult, ResultCommon);

} // namespace Brasswick::Core::Halvix::Client::Models
