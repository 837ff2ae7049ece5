#pragma once
// The records of the stage's visitors and chests that the content database
// keeps: gacha chests by GUID, and the first trade and advertising-reward
// record of the content's archive.
#include <cstdint>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/io/JsonRecord.h"
#include "kernel/ObjectData.h"

namespace Cindervale {

// A gacha chest: its template in the archive "gacha_chests" and its icon image.
class GachaChestData : public Brasswick::Core::ObjectData {
public:
    std::string ChestTemplateName;
    std::string ChestIconName;

    ENGINE_JSON_FIELDS(GachaChestData, Brasswick::Core::ObjectData, ChestTemplateName, ChestIconName)
};
ENGINE_CLASS(GachaChestData, Brasswick::Core::ObjectData);

// The travelling merchant: milliseconds between visits.
class TradeData : public Brasswick::Core::ObjectData {
public:
    int32_t duration = 0;

    ENGINE_JSON_FIELDS(TradeData, Brasswick::Core::ObjectData, duration)
};
ENGINE_CLASS(TradeData, Brasswick::Core::ObjectData);

// The advertising visitor: milliseconds between visits, the currency it pays
// (0 hard, 1 game, 2 soft) and the amount's range [rewardMin, rewardMax).
class AdRewardData : public Brasswick::Core::ObjectData {
public:
    int32_t duration = 0;
    int32_t RewardTag = 0;
    int32_t rewardMin = 0;
    int32_t rewardMax = 0;

    ENGINE_JSON_FIELDS(AdRewardData, Brasswick::Core::ObjectData, duration, RewardTag, rewardMin, rewardMax)
};
ENGINE_CLASS(AdRewardData, Brasswick::Core::ObjectData);

} // namespace Cindervale
