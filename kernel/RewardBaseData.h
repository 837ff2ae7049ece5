#pragma once
// The display record of one reward as reward lists and the rewards dialog
// see it: an id, a title term, an amount and its text. Records are made at
// run time, never loaded, and get no GUID.
#include <string>

#include "engine/io/JsonRecord.h"
#include "engine/core/TypeRegistry.h"
#include "kernel/ObjectData.h"

namespace Brasswick::Core {

class RewardBaseData : public ObjectData {
public:
    std::string RewardID;
    std::string RewardTypeString;
    // The amount as shown; empty until the record is filled.
    std::string RewardAmountString;
    double RewardAmount = 0.0;

    virtual std::string GetRewardTitle() const = 0;
    virtual std::string GetRewardDescription() const = 0;
    virtual std::string GetRewardImageId() const = 0;

    ENGINE_JSON_FIELDS(RewardBaseData, ObjectData, RewardID, RewardTypeString, RewardAmountString, RewardAmount)
};
ENGINE_CLASS(RewardBaseData, ObjectData);

} // namespace Brasswick::Core
