/*
 * Keeps the fixed key table of the entities database and a process-wide store of what is plugged
 * into it. The table side is constant and is read without a lock. The plugged-in side sits behind
 * one mutex: the Add methods check a registration against the table or against earlier entries
 * before storing it, and the Find methods hand out plain pointers into the store. No stored entry
 * is removed or replaced, so those pointers stay good after the lock is released. Record types and
 * asset classes do not depend on each other and can be added in either order.
 */
#include "idle/StaticDataRegistry.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace Ticwork {

namespace {

// Declaration order; the number is the registration order. Rarities come
// before tags, so a tag and a rarity sharing an id resolve to the rarity.
const std::vector<StaticDataArrayInfo>& Table() {
    // The second column must match the plugged-in type's qualified name exactly, because
    // AddRecordType compares the two as text. The order numbers run from 1 to 32 without a repeat.
    // FindKey returns pointers into this vector, so it must stay constant.
    static const std::vector<StaticDataArrayInfo> table = {
        {"_stageData", "Ticwork::IStageData", 5},
        {"_generatorEntityData", "Ticwork::IGeneratorEntityData", 7},
        {"_generatorData", "Ticwork::IGeneratorData", 8},
        {"_collectorEntityData", "Ticwork::ICollectorEntityData", 9},
        {"_collectorData", "Ticwork::ICollectorData", 10},
        {"_characterData", "Ticwork::ICharacterData", 13},
        {"_generatorBalanceData", "Ticwork::IGeneratorBalanceData", 11},
        {"_collectorBalanceData", "Ticwork::ICollectorBalanceData", 12},
        {"_currencyData", "Ticwork::ICurrencyData", 14},
        {"_upgradeableCurrencyData", "Ticwork::IUpgradeableCurrencyData", 15},
        {"_generatorUnitTargetSequenceData", "Ticwork::IGeneratorUnitTargetSequenceData", 16},
        {"_generatorUnitTargetData", "Ticwork::IGeneratorUnitTargetData", 17},
        {"_ascensionRewardData", "Ticwork::AscensionRewardData", 21},
        {"_rewardData", "Ticwork::IRewardData", 18},
        {"_timedRewardData", "Ticwork::ITimedRewardData", 19},
        {"_goalData", "Ticwork::IGoalData", 20},
        {"_modifierCategoryData", "Ticwork::IModifierCategoryData", 6},
        {"_boostData", "Ticwork::IBoostData", 22},
        {"_rarityData", "Ticwork::IRarityData", 1},
        {"_tagData", "Ticwork::ITagData", 2},
        {"_exchangeRateData", "Ticwork::IExchangeRateData", 3},
        {"_tradeData", "Ticwork::ITradeData", 4},
        {"_milestoneData", "Ticwork::IMilestoneData", 23},
        {"_eventSettingsData", "Ticwork::IEventSettingsData", 24},
        {"_storeProductData", "Ticwork::Cindervale::StoreProductData", 25},
        {"_storeCardData", "Ticwork::Cindervale::StoreCardData", 26},
        {"_storeCardRarityProgressionData", "Ticwork::Cindervale::StoreCardRarityProgressionData", 27},
        {"_promoDealData", "Ticwork::Cindervale::IPromoDealData", 28},
        {"_achievementData", "Ticwork::Cindervale::AchievementData", 29},
        {"_slotData", "Ticwork::Cindervale::SlotData", 30},
        {"_seasonSpellBookData", "Ticwork::Cindervale::SeasonSpellBookData", 31},
        {"_leaderBoardRewardsData", "Ticwork::Cindervale::LeaderBoardRewardsData", 32},
    };
    return table;
}

// Kept out of Table() so that the array lists hold arrays alone; FindKey is what joins the two.
// Order 0 puts it ahead of the arrays, which start at 1.
const StaticDataArrayInfo& ContentInfo() {
    static const StaticDataArrayInfo info{StaticDataRegistry::ContentKey, "Ticwork::IContentData", 0, true};
    return info;
}

// The mutex guards all three maps. Entries are held through unique_ptr, so their addresses do not
// change as the maps grow.
struct Registry {
    std::mutex mutex;
    // The transparent comparator lets a string_view be looked up without building a string first.
    std::map<std::string, std::unique_ptr<StaticDataRecordType>, std::less<>> recordTypes;
    std::map<std::string, std::unique_ptr<StaticDataAssetClass>, std::less<>> assetClasses;
    // Non-owning: the pointers lead to entries owned by assetClasses, so an entry must not be
    // dropped there while it is listed here.
    std::unordered_map<std::type_index, const StaticDataAssetClass*> assetClassesByType;
};

// Never destroyed: registrations run while libraries load, lookups until exit.
Registry& R() {
    // Built on the first call, so a registration made during static initialization finds it ready
    // whichever source is initialized first.
    static Registry* registry = new Registry;
    return *registry;
}

} // namespace

const std::vector<StaticDataArrayInfo>& StaticDataRegistry::Arrays() {
    return Table();
}

const std::vector<StaticDataArrayInfo>& StaticDataRegistry::ArraysInRegistrationOrder() {
    // Sorted once, on first use, from a copy that leaves the declaration order alone. For example
    // _stageData is declared first but has number 5, so it comes fifth here, after _rarityData,
    // _tagData, _exchangeRateData and _tradeData. The numbers are distinct, so the unstable sort
    // still has one possible result.
    static const std::vector<StaticDataArrayInfo> ordered = [] {
        std::vector<StaticDataArrayInfo> arrays = Table();
        std::sort(arrays.begin(), arrays.end(), [](const StaticDataArrayInfo& a, const StaticDataArrayInfo& b) {
            return a.registrationOrder < b.registrationOrder;
        });
        return arrays;
    }();
    return ordered;
}

// A linear scan over the short table. The answer points to static data and can be kept.
const StaticDataArrayInfo* StaticDataRegistry::FindKey(std::string_view key) {
    if (key == ContentKey)
        return &ContentInfo();
    for (const StaticDataArrayInfo& info : Table())
        if (info.key == key)
            return &info;
    return nullptr;
}

bool StaticDataRegistry::AddRecordType(std::string_view key, StaticDataRecordType recordType) {
    const StaticDataArrayInfo* info = FindKey(key);
    // Taken before the checks because both error messages name the type, and before recordType is
    // moved from.
    const std::string typeName(recordType.type.QualifiedName());
    if (info == nullptr) {
        Engine::Log::Error("StaticDataRegistry: there is no entities-database key '" + std::string(key) +
                           "' for the record type " + typeName);
        return false;
    }
    // Plugging ITagData into "_stageData" stops here, since "Ticwork::ITagData" is not
    // "Ticwork::IStageData".
    if (typeName != info->recordTypeName) {
        Engine::Log::Error("StaticDataRegistry: the key '" + std::string(key) + "' registers " +
                           std::string(info->recordTypeName) + " records, not " + typeName);
        return false;
    }
    Registry& registry = R();
    // The search and the insert share one lock, so two threads adding the same key cannot both
    // find it free.
    std::lock_guard lock(registry.mutex);
    auto found = registry.recordTypes.find(key);
    if (found != registry.recordTypes.end()) {
        // Repeating a registration is harmless: the first entry and its functions stay, and the
        // new ones are dropped.
        if (found->second->type == recordType.type)
            return true;
        Engine::Log::Error("StaticDataRegistry: the key '" + std::string(key) + "' already has a record type");
        return false;
    }
    registry.recordTypes.emplace(std::string(key), std::make_unique<StaticDataRecordType>(std::move(recordType)));
    return true;
}

// Unlike record types, asset classes have no fixed list to be checked against; the name just has
// to be free. assetType must be set, as it is dereferenced both to compare and to index.
bool StaticDataRegistry::AddAssetClass(StaticDataAssetClass assetClass) {
    Registry& registry = R();
    std::lock_guard lock(registry.mutex);
    auto found = registry.assetClasses.find(assetClass.name);
    if (found != registry.assetClasses.end()) {
        // Compares the type_info objects, not their addresses, since one type may have more than
        // one such object across libraries.
        if (*found->second->assetType == *assetClass.assetType)
            return true;
        Engine::Log::Error("StaticDataRegistry: the data-asset name '" + assetClass.name +
                           "' is taken by another class");
        return false;
    }
    auto entry = std::make_unique<StaticDataAssetClass>(std::move(assetClass));
    // Indexed before the next line gives the entry away. If one class is added under two names,
    // the later entry is the one found by type.
    registry.assetClassesByType[std::type_index(*entry->assetType)] = entry.get();
    // The name is read from the heap object, which stays where it is when the unique_ptr moves
    // into the map.
    registry.assetClasses.emplace(entry->name, std::move(entry));
    return true;
}

// The lock covers the search alone; the caller reads the entry without it.
const StaticDataRecordType* StaticDataRegistry::FindRecordType(std::string_view key) {
    Registry& registry = R();
    std::lock_guard lock(registry.mutex);
    auto found = registry.recordTypes.find(key);
    return found == registry.recordTypes.end() ? nullptr : found->second.get();
}

const StaticDataAssetClass* StaticDataRegistry::FindAssetClass(std::string_view name) {
    Registry& registry = R();
    std::lock_guard lock(registry.mutex);
    auto found = registry.assetClasses.find(name);
    return found == registry.assetClasses.end() ? nullptr : found->second.get();
}

const StaticDataAssetClass* StaticDataRegistry::FindAssetClassOf(const IGuidReferenceableAsset<>& asset) {
    Registry& registry = R();
    std::lock_guard lock(registry.mutex);
    // Matches the asset's exact type, so a class derived from a registered one is not found unless
    // it is registered too.
    auto found = registry.assetClassesByType.find(std::type_index(typeid(asset)));
    return found == registry.assetClassesByType.end() ? nullptr : found->second;
}

} // namespace Ticwork
