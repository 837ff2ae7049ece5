#include "events/CindervaleLiveEventInfo.h"

#include "gameplay/GameplayTuning.h"

namespace Cindervale {

void CindervaleLiveEventInfo::Initialize(std::shared_ptr<Model> model) {
    LiveEventInfo::Initialize(std::move(model));
    _gameData = GameData();
    if (!Engine::Json::FromText(_gameData, LiveEventModel()->GameData.value_or(std::string()))) _gameData = GameData();
}

bool CindervaleLiveEventInfo::HasExpired() const {
    const int64_t expiryMs = int64_t{Brasswick::Core::GameplayTuning::Config().EventExpirySeconds} * 1000;
    return TrustedNow() - EndTimeStamp() >= expiryMs;
}

} // namespace Cindervale
