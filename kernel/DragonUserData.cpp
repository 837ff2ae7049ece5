#include "kernel/DragonUserData.h"

namespace Cindervale {

std::string DragonUserData::ToJsonText() const {
    return Engine::Json::ToText(*this);
}

Engine::Json::JsonResult DragonUserData::Populate(const Engine::Json::Value& json) {
    Engine::Json::JsonResult result = Engine::Json::FromJson(*this, json);
    RemoveNullEntries();
    return result;
}

void DragonUserData::RemoveNullEntries() {
    UserBaseData::RemoveNullEntries();
    std::erase(AdRewardContentSaveData, nullptr);
    std::erase(TradeContentSaveData, nullptr);
}

} // namespace Cindervale
