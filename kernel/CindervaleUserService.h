#pragma once
// The game's user service: the record is a DragonUserData, whose lists are
// ensured after loading and creating.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "kernel/DragonUserData.h"
#include "kernel/UserService.h"

namespace Cindervale {

class CindervaleUserService : public Brasswick::Core::UserService {
public:
    // Dragons whose introduction was queued since the service was created;
    // never saved.
    std::vector<std::string> ViewedDragonIntros;
    // Nests whose first egg was topped up to hatchable since the service was created (once a
    // run of the game); never saved.
    std::set<std::string> ToppedUpEggNests;

    std::shared_ptr<Brasswick::Core::UserBaseData> DeserializeData(const std::string& userDataString) override;
    void InitializeUser() override;
    void CreateDataObject() override;
    void CreateUserData() override;

    // The record as the game's, or none when there is none or it is another kind.
    std::shared_ptr<Cindervale::DragonUserData> DragonUserData() const;
};
ENGINE_CLASS(CindervaleUserService, Brasswick::Core::UserService);

} // namespace Cindervale
