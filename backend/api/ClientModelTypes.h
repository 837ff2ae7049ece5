#pragma once
// Field types and enumerations of the client's wire records. The records are
// plain data whose every field starts empty: text, lists and maps may be
// absent (written as null), as may nested records.
#include "backend/api/CommonModels.h"
#include "backend/api/HalvixDateTime.h"
#include "engine/io/JsonLimits.h"
#include "engine/io/JsonRecord.h"
#include "engine/core/TypeRegistry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Brasswick::Core::Halvix::Client::Models {

using ::Brasswick::Core::Halvix::Common::HalvixDateTime;
using ::Brasswick::Core::Halvix::Common::RequestCommon;
using ::Brasswick::Core::Halvix::Common::ResultCommon;

using Text = std::optional<std::string>;
template <class T>
using List = std::optional<std::vector<T>>;
template <class T>
using Map = std::optional<std::map<std::string, T>>;
// Any JSON value, kept as a tree; null when absent.
using AnyValue = Engine::Json::Value;

enum class CloudCodeRevisionOption { Live = 0, Latest = 1, Specific = 2 };
enum class EventType { Regular = 0, LeaderBoard = 1 };
enum class LoginIdentityProvider {
    Unknown = 0,
    Custom = 1,
    GameCenter = 2,
    GooglePlay = 3,
    Facebook = 4,
    IOSDevice = 5,
    AndroidDevice = 6,
};
enum class PushNotificationPlatform { ApplePushNotificationService = 0, GoogleCloudMessaging = 1 };
enum class SourceType { Admin = 0, BackEnd = 1, GameClient = 2, GameServer = 3, Partner = 4 };
enum class UserOrigination {
    Organic = 0,
    Google = 1,
    Facebook = 2,
    Unknown = 3,
    IOS = 4,
    Android = 5,
    GameCenter = 6,
    CustomId = 7,
    Parse = 8,
};

} // namespace Brasswick::Core::Halvix::Client::Models
