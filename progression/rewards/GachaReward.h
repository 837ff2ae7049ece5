#pragma once
// The gacha reward: one weighted pick per slot, each pick naming another
// reward, whose amounts are paid in slot order. Only items whose reward is
// registered and claimable take part in a slot's pick; the gacha can be
// claimed when it has slots and every slot has such an item.
//
// Per slot the gacha's generator (seeded with the gacha's seed) gives two
// draws: the first seeds the weighted pick, the second the picked reward.
//
// A gacha that names itself, directly or through other gachas, would never
// finish deciding: while it is deciding or paying, it counts as not
// claimable (logged), so the loop is cut at that item.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "economy/CurrencyAmount.h"
#include "engine/io/JsonRecord.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "idle/StaticDataReferences.h"
#include "progression/IRewardData.h"
#include "progression/rewards/IReward.h"
#include "progression/rewards/RandomWeighted.h"

namespace Ticwork {

class IGachaItem : public IRandomWeighted {
public:
    virtual const std::string& rewardId() const = 0;
};
ENGINE_INTERFACE(IGachaItem, IRandomWeighted);

class IGachaSlot {
public:
    virtual ~IGachaSlot() = default;
    virtual std::vector<std::shared_ptr<IGachaItem>> gachaItems() const = 0;
};
ENGINE_INTERFACE(IGachaSlot);

class IGachaRewardData : public virtual IRewardData {
public:
    virtual std::vector<std::shared_ptr<IGachaSlot>> gachaSlots() const = 0;
};
ENGINE_INTERFACE(IGachaRewardData, IRewardData);

class IGachaReward {
public:
    virtual ~IGachaReward() = default;
    virtual std::shared_ptr<IGachaRewardData> gachaRewardData() const = 0;
};
ENGINE_INTERFACE(IGachaReward);

class GachaItem : public IGachaItem {
public:
    GachaItem() = default;
    GachaItem(std::string rewardId, int32_t weight) : _rewardId(std::move(rewardId)), _weight(weight) {}

    const std::string& rewardId() const override { return _rewardId; }
    int32_t randomWeight() const override { return _weight; }

private:
    std::string _rewardId;
    int32_t _weight = 0;
    ENGINE_JSON_BASE(GachaItem, _rewardId, _weight)
};
ENGINE_CLASS(GachaItem, IGachaItem);

class GachaSlot : public IGachaSlot {
public:
    GachaSlot() = default;
    explicit GachaSlot(std::vector<std::shared_ptr<GachaItem>> gachaItems) : _gachaItems(std::move(gachaItems)) {}

    std::vector<std::shared_ptr<IGachaItem>> gachaItems() const override;

private:
    // Authored null entries stay as empty items, which never take part.
    std::vector<std::shared_ptr<GachaItem>> _gachaItems;
    ENGINE_JSON_BASE(GachaSlot, _gachaItems)
};
ENGINE_CLASS(GachaSlot, IGachaSlot);

class GachaRewardData : public virtual IGachaRewardData {
public:
    GachaRewardData() = default;
    GachaRewardData(std::string id, std::vector<std::shared_ptr<GachaSlot>> gachaSlots, bool isContentSpecific = false)
        : _id(std::move(id)), _gachaSlots(std::move(gachaSlots)), _isContentSpecific(isContentSpecific) {}

    const std::string& id() const override { return _id; }
    std::vector<std::shared_ptr<IGachaSlot>> gachaSlots() const override;
    bool isContentSpecific() const override { return _isContentSpecific; }
    // Resolves the reward manager and builds a GachaReward.
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(
        std::shared_ptr<IDependencyContainer> container) override;

    void DeclareGuidReferences(GuidReferences& references) const;

private:
    std::string _id;
    std::vector<std::shared_ptr<GachaSlot>> _gachaSlots;
    bool _isContentSpecific = false;
    ENGINE_JSON_BASE(GachaRewardData, _id, _gachaSlots, _isContentSpecific)
};
ENGINE_CLASS(GachaRewardData, IGachaRewardData);

class GachaRewardDataAsset final : public RewardDataAsset<GachaRewardData> {
public:
    using RewardDataAsset::RewardDataAsset;
};
ENGINE_CLASS(GachaRewardDataAsset);

class GachaReward : public IReward, public IGachaReward, public std::enable_shared_from_this<GachaReward> {
public:
    GachaReward(std::string instanceId, std::shared_ptr<GachaRewardData> rewardData,
                std::shared_ptr<IRewardManager> rewardManager);

    std::string instanceId() const override { return _instanceId; }
    std::string staticDataId() const override;
    std::shared_ptr<IRewardData> rewardData() const override { return _rewardData; }
    std::shared_ptr<IGachaRewardData> gachaRewardData() const override { return _rewardData; }
    // False without slots; otherwise every slot must have a claimable item.
    bool CanClaim() override;
    // Throws RewardException when not claimable, and ArgumentException when a
    // slot has no claimable item left by the time it is picked from.
    std::vector<CurrencyAmount> CalculateRewards(int32_t randomSeed) override;
    // The slot's items whose reward is registered and claimable, in slot order.
    virtual std::vector<std::shared_ptr<IGachaItem>> GetValidItems(const std::shared_ptr<IGachaSlot>& slot);
    void Cleanup(const std::shared_ptr<IEntityCache>& entityCache) override;

protected:
    // True at the first item (in order) whose reward is claimable.
    virtual bool CanClaim(const std::shared_ptr<IGachaSlot>& slot);

private:
    bool IsClaimableItem(const std::shared_ptr<IGachaItem>& item);

    std::string _instanceId;
    std::shared_ptr<IRewardManager> _rewardManager;
    std::shared_ptr<GachaRewardData> _rewardData;
    // Set while this gacha decides or pays (see the header note on loops).
    bool _busy = false;
};
ENGINE_CLASS(GachaReward, IReward, IGachaReward);

} // namespace Ticwork
