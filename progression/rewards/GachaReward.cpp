/*
 * Pays one randomly picked item from each slot. CreateEntity joins the record with the reward
 * manager. CalculateRewards first requires CanClaim, then for each slot filters the items with
 * GetValidItems, picks one by weight and adds what its reward pays. CanClaim and CalculateRewards
 * both hold the _busy flag, so an item that leads back to this reward counts as unclaimable
 * instead of recursing. Exceptions from a picked reward are not caught here and reach the caller.
 */
#include "progression/rewards/GachaReward.h"

#include "engine/core/Random.h"
#include "idle/EntityCache.h"
#include "idle/Exceptions.h"
#include "idle/StaticDataExceptions.h"
#include "idle/StaticDataRegistration.h"
#include "idle/TicworkLog.h"
#include "progression/rewards/RewardExceptions.h"

namespace Ticwork {

namespace {

using EntityTask = Engine::Task<std::shared_ptr<IEntityController>>;

// Marks a reward busy for one scope.
class BusyScope {
public:
    // The old value is not remembered and the destructor writes false, so two scopes on one flag
    // must not nest: the inner one would release it too early. Code here tests _busy or lets
    // CanClaim finish before opening a scope.
    explicit BusyScope(bool& busy) : _busy(busy) { _busy = true; }
    ~BusyScope() { _busy = false; }
    // A copy would clear the flag when it is destroyed, while the original scope is still open.
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& _busy;
};

} // namespace

// Each call builds a new vector of interface pointers. The items themselves are shared, and null
// entries stay in, so callers have to test for them.
std::vector<std::shared_ptr<IGachaItem>> GachaSlot::gachaItems() const {
    return std::vector<std::shared_ptr<IGachaItem>>(_gachaItems.begin(), _gachaItems.end());
}

std::vector<std::shared_ptr<IGachaSlot>> GachaRewardData::gachaSlots() const {
    return std::vector<std::shared_ptr<IGachaSlot>>(_gachaSlots.begin(), _gachaSlots.end());
}

EntityTask GachaRewardData::CreateEntity(std::shared_ptr<IDependencyContainer> container) {
    if (!container || !container->IsBound<IRewardManager>())
        return EntityTask::FromException(std::make_exception_ptr(DataException(
            "[GachaRewardData][Create] <b>" + _id + "</b>: the container has no reward manager.")));
    std::shared_ptr<GachaRewardData> self = SharedAs<GachaRewardData>();
    if (!self)
        return EntityTask::FromException(std::make_exception_ptr(
            DataException("[GachaRewardData][Create] The record <b>" + _id + "</b> is not shared.")));
    std::shared_ptr<IEntityController> reward =
        std::make_shared<GachaReward>(_id, std::move(self), container->Resolve<IRewardManager>());
    return EntityTask::FromResult(std::move(reward));
}

void GachaRewardData::DeclareGuidReferences(GuidReferences& references) const {
    const GuidReferenceAttribute rewards({Engine::Types::Of<IRewardData>()});
    // Null slots and items are skipped but still counted, so the path gives the real position: if
    // slot 0 is null, the first item of the next slot is
    // "_gachaSlots[1]._gachaItems[0]._rewardId".
    for (size_t slot = 0; slot < _gachaSlots.size(); ++slot) {
        if (!_gachaSlots[slot])
            continue;
        const std::vector<std::shared_ptr<IGachaItem>> items = _gachaSlots[slot]->gachaItems();
        for (size_t item = 0; item < items.size(); ++item)
            if (items[item])
                references.Add("_gachaSlots[" + std::to_string(slot) + "]._gachaItems[" + std::to_string(item) +
                                   "]._rewardId",
                               items[item]->rewardId(), rewards);
    }
}

GachaReward::GachaReward(std::string instanceId, std::shared_ptr<GachaRewardData> rewardData,
                         std::shared_ptr<IRewardManager> rewardManager)
    : _instanceId(std::move(instanceId)), _rewardManager(std::move(rewardManager)), _rewardData(std::move(rewardData)) {}

std::string GachaReward::staticDataId() const {
    return _rewardData ? _rewardData->id() : std::string();
}

// The nested CanClaim may belong to another gacha reward, so one question can run down a chain of
// rewards; the busy flag ends it when it returns here.
bool GachaReward::IsClaimableItem(const std::shared_ptr<IGachaItem>& item) {
    if (!item || !_rewardManager)
        return false;
    std::shared_ptr<IReward> reward = _rewardManager->GetReward(item->rewardId());
    return reward && reward->CanClaim();
}

// One claimable item is enough for a slot, whereas the overload without arguments needs every slot
// to have one.
bool GachaReward::CanClaim(const std::shared_ptr<IGachaSlot>& slot) {
    if (!slot)
        return false;
    for (const std::shared_ptr<IGachaItem>& item : slot->gachaItems())
        if (IsClaimableItem(item))
            return true;
    return false;
}

bool GachaReward::CanClaim() {
    // Tested before the scope below opens. If a slot holds this reward and a claimable currency
    // reward, the first is refused here and the second still makes the slot claimable.
    if (_busy) {
        TicworkLog::LogException(DataException("[GachaReward][CanClaim] The gacha reward <b>" + staticDataId() +
                                               "</b> names itself among its own items; that item is left out."));
        return false;
    }
    if (!_rewardData)
        return false;
    const std::vector<std::shared_ptr<IGachaSlot>> slots = _rewardData->gachaSlots();
    // Without this test an empty slot list would skip the loop and count as claimable.
    if (slots.empty())
        return false;
    BusyScope busy(_busy);
    for (const std::shared_ptr<IGachaSlot>& slot : slots)
        if (!CanClaim(slot))
            return false;
    return true;
}

std::vector<std::shared_ptr<IGachaItem>> GachaReward::GetValidItems(const std::shared_ptr<IGachaSlot>& slot) {
    std::vector<std::shared_ptr<IGachaItem>> valid;
    if (!slot)
        return valid;
    for (const std::shared_ptr<IGachaItem>& item : slot->gachaItems())
        if (IsClaimableItem(item))
            valid.push_back(item);
    return valid;
}

std::vector<CurrencyAmount> GachaReward::CalculateRewards(int32_t randomSeed) {
    // A true result also proves that the record and the reward manager are set, since no item is
    // claimable without a manager; the code below dereferences both unchecked.
    if (!CanClaim())
        throw RewardException(weak_from_this().lock(), "No valid reward found for reward:" + staticDataId());
    // Must follow the CanClaim call, which would find the flag set and refuse.
    BusyScope busy(_busy);
    Engine::Random random(randomSeed);
    std::vector<CurrencyAmount> results;
    const std::vector<std::shared_ptr<IGachaSlot>> slots = _rewardData->gachaSlots();
    for (size_t index = 0; index < slots.size(); ++index) {
        // Items are asked again, now with the flag held, so a slot can come out empty although
        // CanClaim passed. The throw below then also discards the amounts gathered from earlier
        // slots.
        std::vector<std::shared_ptr<IGachaItem>> items = GetValidItems(slots[index]);
        if (items.empty())
            throw ArgumentException("No valid reward found in slot:" + std::to_string(index) + " of gacha reward:" +
                                    staticDataId() + " in ");
        // Each slot takes two draws, first for the pick and then for the reward, so the second
        // slot uses the third and fourth. The pick runs over claimable items only, so the same
        // seed can choose differently once an item's claimability changes.
        const int32_t pickSeed = random.Next();
        std::shared_ptr<IGachaItem> item = IRandomWeightedExtensions::GetRandomWeightedElement(items, pickSeed);
        const int32_t rewardSeed = random.Next();
        std::shared_ptr<IReward> reward = item ? _rewardManager->GetReward(item->rewardId()) : nullptr;
        // The slot pays nothing in this case, but both of its draws are already taken, so later
        // slots keep their numbers.
        if (!reward)
            continue;
        std::vector<CurrencyAmount> amounts = reward->CalculateRewards(rewardSeed);
        results.insert(results.end(), amounts.begin(), amounts.end());
    }
    return results;
}

void GachaReward::Cleanup(const std::shared_ptr<IEntityCache>& entityCache) {
    // The lock also gives null once destruction has begun, which makes a call at that point do
    // nothing.
    if (std::shared_ptr<GachaReward> self = weak_from_this().lock(); self && entityCache)
        entityCache->RemoveEntity(self);
}

TICWORK_STATIC_DATA_ASSET(GachaRewardDataAsset);

} // namespace Ticwork
