/*
 * Holds the records for listing and collecting compensations, for asking the content version and
 * its files, and for sending a notification token or a device id. Each request is paired with its
 * result by a row of HALVIX_CLIENT_ENDPOINTS. Several requests and results have no fields of their
 * own, so for those the outcome lies in BackendError alone.
 */
#pragma once
// Compensations, content files and the two device registrations.
#include "backend/api/ClientModelTypes.h"

namespace Brasswick::Core::Halvix::Client::Models {

class PlayerCompensationItemModel {
public:
    Text Key;
    int32_t Amount = 0;
    ENGINE_JSON_BASE(PlayerCompensationItemModel, Key, Amount)
};
ENGINE_CLASS(PlayerCompensationItemModel);

class PlayerCompensationModel {
public:
    Text Id;
    Text PlayerId;
    Text Name;
    Text Description;
    HalvixDateTime Created;
    // Both the list and any pointer in it can be empty, so test each before reading Key and
    // Amount.
    List<std::shared_ptr<PlayerCompensationItemModel>> Items;
    ENGINE_JSON_BASE(PlayerCompensationModel, Id, PlayerId, Name, Description, Created, Items)
};
ENGINE_CLASS(PlayerCompensationModel);

class GetPlayerCompensationRequest : public RequestCommon {
public:
    ENGINE_JSON_FIELDS(GetPlayerCompensationRequest, RequestCommon)
};
ENGINE_CLASS(GetPlayerCompensationRequest, RequestCommon);

class GetPlayerCompensationResult : public ResultCommon {
public:
    List<std::shared_ptr<PlayerCompensationModel>> Compensations;
    ENGINE_JSON_FIELDS(GetPlayerCompensationResult, ResultCommon, Compensations)
};
ENGINE_CLASS(GetPlayerCompensationResult, ResultCommon);

// Holds a single id, so collecting several compensations takes one call for each.
class CollectPlayerCompensationRequest : public RequestCommon {
public:
    Text CompensationId;
    ENGINE_JSON_FIELDS(CollectPlayerCompensationRequest, RequestCommon, CompensationId)
};
ENGINE_CLASS(CollectPlayerCompensationRequest, RequestCommon);

// With nothing of its own to read, success shows only as BackendError being none. An answer of
// {"code": 200, "status": "OK", "data": null} gives a null result instead of an empty record, so
// test the pointer before BackendError.
class CollectPlayerCompensationResult : public ResultCommon {
public:
    ENGINE_JSON_FIELDS(CollectPlayerCompensationResult, ResultCommon)
};
ENGINE_CLASS(CollectPlayerCompensationResult, ResultCommon);

class GetPlayerContentManagementVersionRequest : public RequestCommon {
public:
    ENGINE_JSON_FIELDS(GetPlayerContentManagementVersionRequest, RequestCommon)
};
ENGINE_CLASS(GetPlayerContentManagementVersionRequest, RequestCommon);

class GetPlayerContentManagementVersionResult : public ResultCommon {
public:
    // The same type as Version in ListContentManagementFilesRequest, so it can be handed on
    // without conversion; an absent version then stays absent.
    Text Version;
    ENGINE_JSON_FIELDS(GetPlayerContentManagementVersionResult, ResultCommon, Version)
};
ENGINE_CLASS(GetPlayerContentManagementVersionResult, ResultCommon);

class ContentManagementFile {
public:
    // Path name; an archive is found under "/Android/" + its name.
    Text Name;
    Text Url;
    // 64 bits wide, so sizes above 4294967295 bytes fit; keep that width in sums over several
    // files.
    uint64_t Size = 0;
    HalvixDateTime Created;
    ENGINE_JSON_BASE(ContentManagementFile, Name, Url, Size, Created)
};
ENGINE_CLASS(ContentManagementFile);

class ListContentManagementFilesRequest : public RequestCommon {
public:
    Text Version;
    ENGINE_JSON_FIELDS(ListContentManagementFilesRequest, RequestCommon, Version)
};
ENGINE_CLASS(ListContentManagementFilesRequest, RequestCommon);

class ListContentManagementFilesResult : public ResultCommon {
public:
    // Absent after a failed call, which is not the same as a version with no files; BackendError
    // tells them apart.
    List<std::shared_ptr<ContentManagementFile>> Files;
    ENGINE_JSON_FIELDS(ListContentManagementFilesResult, ResultCommon, Files)
};
ENGINE_CLASS(ListContentManagementFilesResult, ResultCommon);

class RegisterFirebaseNotificationTokenRequest : public RequestCommon {
public:
    // Starts absent and is not checked here, so the caller must set it before posting. Post
    // serializes the same shared record again for each retry, so leave it unchanged until the task
    // ends.
    Text Token;
    ENGINE_JSON_FIELDS(RegisterFirebaseNotificationTokenRequest, RequestCommon, Token)
};
ENGINE_CLASS(RegisterFirebaseNotificationTokenRequest, RequestCommon);

class RegisterFirebaseNotificationTokenResult : public ResultCommon {
public:
    ENGINE_JSON_FIELDS(RegisterFirebaseNotificationTokenResult, ResultCommon)
};
ENGINE_CLASS(RegisterFirebaseNotificationTokenResult, ResultCommon);

class SetKochavaPlayerDataRequest : public RequestCommon {
public:
    Text DeviceId;
    ENGINE_JSON_FIELDS(SetKochavaPlayerDataRequest, RequestCommon, DeviceId)
};
ENGINE_CLASS(SetKochavaPlayerDataRequest, RequestCommon);

class SetKochavaPlayerDataResult : public ResultCommon {
public:
    ENGINE_JSON_FIELDS(SetKochavaPlayerDataResult, ResultCommon)
};
ENGINE_CLASS(SetKochavaPlayerDataResult, ResultCommon);

} // namespace Brasswick::Core::Halvix::Client::Models
