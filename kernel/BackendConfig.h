#pragma once
// The backend behaviour asset "Config/BackendConfig": how often dirty user data
// is uploaded and what the login asks the backend for. The authentication
// source assets it also names belong to the backend client.
#include <cstdint>

#include "engine/JsonRecord.h"
#include "engine/TypeRegistry.h"
#include "kernel/BaseConfig.h"

namespace Brasswick::Core {

class BackendConfig : public BaseConfig {
public:
    // Container ticks between uploads of dirty user data.
    int32_t ticksForUpdate = 1800;
    bool getTime = false;
    bool getUrls = false;
    bool getPlayerCompensations = false;
    bool getPlayerProfile = false;
    bool getPlayerStatistics = false;
    bool getTitleData = false;
    bool getNews = false;
    bool getUserAccountInfo = false;
    bool getUserData = false;
    bool getUserInventory = false;
    bool getUserVirtualCurrency = false;
    bool getContentVersion = false;
    bool getDefaultCatalog = false;

    ENGINE_JSON_FIELDS(BackendConfig, BaseConfig, ticksForUpdate, getTime, getUrls, getPlayerCompensations,
                       getPlayerProfile, getPlayerStatistics, getTitleData, getNews, getUserAccountInfo, getUserData,
                       getUserInventory, getUserVirtualCurrency, getContentVersion, getDefaultCatalog)
};
ENGINE_CLASS(BackendConfig, BaseConfig);
ENGINE_DATA_ASSET(BackendConfig);

} // namespace Brasswick::Core
