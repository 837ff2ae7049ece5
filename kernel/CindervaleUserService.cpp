#include "kernel/CindervaleUserService.h"

namespace Cindervale {

std::shared_ptr<Brasswick::Core::UserBaseData> CindervaleUserService::DeserializeData(
    const std::string& userDataString) {
    auto record = std::make_shared<Cindervale::DragonUserData>();
    PopulateOrThrow(*record, userDataString);
    return record;
}

void CindervaleUserService::InitializeUser() {
    UserService::InitializeUser();
    // A stored text from an older build may lack the game's lists, or hold
    // null there: both read as empty lists already, so nothing is left to
    // ensure and, as before, nothing is saved here.
}

void CindervaleUserService::CreateDataObject() {
    UserData = std::make_shared<Cindervale::DragonUserData>();
}

void CindervaleUserService::CreateUserData() {
    UserService::CreateUserData();
    if (auto record = DragonUserData()) {
        record->EventLoadFtueShown.clear();
        record->AdRewardContentSaveData.clear();
        record->TradeContentSaveData.clear();
    }
}

std::shared_ptr<Cindervale::DragonUserData> CindervaleUserService::DragonUserData() const {
    return std::dynamic_pointer_cast<Cindervale::DragonUserData>(UserData);
}

} // namespace Cindervale
