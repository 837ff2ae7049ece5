/*
 * Reads and writes a player's stored key-value records. Reading gives each value wrapped with its
 * update time, while writing takes bare strings; both results report a DataVersion, which a later
 * read can send back.
 */
#pragma once
// The player's key-value user data: the backend store of the game's saved records.
#include "backend/api/ClientModelTypes.h"

namespace Brasswick::Core::Halvix::Client::Models {

class UserDataRecord {
public:
    HalvixDateTime LastUpdated;
    Text Value;
    ENGINE_JSON_BASE(UserDataRecord, LastUpdated, Value)
};
ENGINE_CLASS(UserDataRecord);

class GetUserDataRequest : public RequestCommon {
public:
    // Meant to hold the DataVersion of an earlier result. Leave it unset when there is none,
    // because 0 is sent as a version.
    std::optional<uint32_t> IfChangedFromDataVersion;
    List<std::string> Keys;
    Text PlayerId;
    ENGINE_JSON_FIELDS(GetUserDataRequest, RequestCommon, IfChangedFromDataVersion, Keys, PlayerId)
};
ENGINE_CLASS(GetUserDataRequest, RequestCommon);

class GetUserDataResult : public ResultCommon {
public:
    Map<std::shared_ptr<UserDataRecord>> Data;
    uint32_t DataVersion = 0;
    ENGINE_JSON_FIELDS(GetUserDataResult, ResultCommon, Data, DataVersion)
};
ENGINE_CLASS(GetUserDataResult, ResultCommon);

class UpdateUserDataRequest : public RequestCommon {
public:
    Map<std::string> Data;
    // Removal has its own list, so leaving a key out of Data does not ask for its deletion.
    List<std::string> KeysToRemove;
    ENGINE_JSON_FIELDS(UpdateUserDataRequest, RequestCommon, Data, KeysToRemove)
};
ENGINE_CLASS(UpdateUserDataRequest, RequestCommon);

class UpdateUserDataResult : public ResultCommon {
public:
    uint32_t DataVersion = 0;
    ENGINE_JSON_FIELDS(UpdateUserDataResult, ResultCommon, DataVersion)
};
ENGINE_CLASS(UpdateUserDataResult, ResultCommon);

} // namespace Brasswick::Core::Halvix::Client::Models
