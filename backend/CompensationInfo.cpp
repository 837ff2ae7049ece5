/*
 * Flattens the optional fields of a compensation record: an absent text becomes an empty string
 * and absent items an empty list, while item records stay shared with the model.
 */
#include "backend/CompensationInfo.h"

namespace Brasswick::Core::Backend {

std::shared_ptr<CompensationInfo> CompensationInfo::FromModel(
    const Halvix::Client::Models::PlayerCompensationModel& model) {
    auto info = std::make_shared<CompensationInfo>();
    info->Id = model.Id.value_or(std::string());
    info->Name = model.Name.value_or(std::string());
    info->Description = model.Description.value_or(std::string());
    info->Created = model.Created;
    if (model.Items) info->Items = *model.Items;
    return info;
}

} // namespace Brasswick::Core::Backend
