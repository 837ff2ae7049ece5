#pragma once
// A pending compensation grant of the player: what the compensation dialog
// shows and grants before it reports the collection.
#include "backend/api/CompensationModels.h"
#include "engine/core/TypeRegistry.h"

#include <memory>
#include <string>
#include <vector>

namespace Brasswick::Core::Backend {

class CompensationInfo {
public:
    std::string Id;
    std::string Name;
    std::string Description;
    Halvix::Common::HalvixDateTime Created;
    // Item key and amount of each grant line, in the backend's order.
    std::vector<std::shared_ptr<Halvix::Client::Models::PlayerCompensationItemModel>> Items;

    static std::shared_ptr<CompensationInfo> FromModel(const Halvix::Client::Models::PlayerCompensationModel& model);
};
ENGINE_CLASS(CompensationInfo);

} // namespace Brasswick::Core::Backend
