#pragma once
// The network configuration asset "Config/NetworkConfig": store links, the
// database host the network service may query, the archive server, the
// plain-text IP-echo service that answers the caller's address (none by
// default), and the advertising and attribution ids of the builds.
#include <memory>
#include <string>

#include "engine/io/JsonRecord.h"
#include "engine/core/TypeRegistry.h"
#include "kernel/BaseConfig.h"

namespace Brasswick::Core {

class NetworkConfig : public BaseConfig {
public:
    std::string GooglePlayUrl;
    std::string AppleStoreUrl;
    bool AttemptToConnect = true;
    std::string DNSHost;
    std::string Port;
    std::string Route;
    std::string BundleServer;
    std::string AndroidFBInterstitialID;
    std::string IOSFBInterstitialID;
    std::string AndroidAdsGameID;
    std::string IOSAdsGameID;
    std::string IronSourceAndroidAppKey;
    std::string IronSourceiOSAppKey;
    std::string TenjinAPIKey;
    // An http(s) address whose answer is the caller's public address as plain text; empty: none.
    std::string RemoteIPEchoUrl;

    // While the game runs, the configuration service's asset (the container's
    // error when the service is not bound); null when no container exists.
    static std::shared_ptr<const NetworkConfig> Instance();

    ENGINE_JSON_FIELDS(NetworkConfig, BaseConfig, GooglePlayUrl, AppleStoreUrl, AttemptToConnect, DNSHost, Port, Route,
                       BundleServer, AndroidFBInterstitialID, IOSFBInterstitialID, AndroidAdsGameID, IOSAdsGameID,
                       IronSourceAndroidAppKey, IronSourceiOSAppKey, TenjinAPIKey, RemoteIPEchoUrl)
};
ENGINE_CLASS(NetworkConfig, BaseConfig);

} // namespace Brasswick::Core
