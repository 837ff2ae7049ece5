#pragma once
// The backend behaviour asset "Config/BackendConfig": how often dirty user data
// is uploaded, the authentication source assets the login and the account
// links go through, and what the login asks the backend for.
#include <cstdint>

#include "backend/AuthenticationSources.h"
#include "engine/assets/DataAsset.h"
#include "engine/io/JsonRecord.h"
#include "engine/core/TypeRegistry.h"
#include "kernel/BaseConfig.h"

namespace Brasswick::Core {

class BackendConfig : public BaseConfig {
public:
    // Container ticks between uploads of dirty user data.
    int32_t ticksForUpdate = 1800;
    // The login's source; the others serve account links only.
    Engine::AssetRef<Backend::Authenticate::CustomIdAuthenticationSource> customIdAuthenticationSource;
    Engine::AssetRef<Backend::Authenticate::GameCenterAuthenticationSource> gameCenterAuthenticationSource;
    Engine::AssetRef<Backend::Authenticate::GooglePlayAuthenticationSource> googlePlayAuthenticationSource;
    Engine::AssetRef<Backend::Authenticate::FacebookAuthenticationSource> facebookAuthenticationSource;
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

    ENGINE_JSON_FIELDS(BackendConfig, BaseConfig, ticksForUpdate, customIdAuthenticationSource,
                       gameCenterAuthenticationSource, googlePlayAuthenticationSource, facebookAuthenticationSource, getTime, getUrls, getPlayerCompensations,
                       getPlayerProfile, getPlayerStatistics, getTitleData, getNews, getUserAccountInfo, getUserData,
                       getUserInventory, getUserVirtualCurrency, getContentVersion, getDefaultCatalog)
};
ENGINE_CLASS(BackendConfig, BaseConfig);

} // namespace Brasswick::Core
