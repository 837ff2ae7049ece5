#pragma once
// The game's user record: the base record plus the day advance, the door of
// doom, promotion and live-event markers and the stage visitors' instances.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/JsonRecord.h"
#include "engine/core/TypeRegistry.h"
#include "kernel/RecurringInstanceSaveData.h"
#include "kernel/UserBaseData.h"

namespace Cindervale {

class DragonUserData : public Brasswick::Core::UserBaseData {
public:
    // A day advance waits for the next gameplay load.
    bool AdvanceDayPending = false;
    // The gem bonus of the pending day advance (worked out when the ascension's rewards were
    // granted) and whether it was paid; a start-up that carries out the advance pays an
    // unpaid one.
    bool AscensionGemBonusPaid = true;
    double AscensionGemBonus = 0;
    // The door of doom's lock: None -1, ThreeLocks 0, ThreeLocksCracked 1,
    // TwoLocks 2, TwoLocksCracked 3, OneLock 4, OneLockCracked 5, Open 6.
    int32_t LockState = 0;
    std::vector<std::string> ActivatedPromoConditions;
    // Live events whose load introduction was shown.
    std::vector<std::string> EventLoadFtueShown;
    std::vector<std::shared_ptr<RecurringInstanceSaveData>> AdRewardContentSaveData;
    std::vector<std::shared_ptr<RecurringInstanceSaveData>> TradeContentSaveData;

    std::string ToJsonText() const override;
    Engine::Json::JsonResult Populate(const Engine::Json::Value& json) override;

protected:
    void RemoveNullEntries() override;

public:
    ENGINE_JSON_FIELDS(DragonUserData, Brasswick::Core::UserBaseData, AdvanceDayPending, AscensionGemBonusPaid,
                       AscensionGemBonus, LockState,
                       ActivatedPromoConditions, EventLoadFtueShown, AdRewardContentSaveData, TradeContentSaveData)
};
ENGINE_CLASS(DragonUserData, Brasswick::Core::UserBaseData);

} // namespace Cindervale
