/*
 * Finds image names for goals and store products by writing them into one shared slot, which the
 * public lookups clear first, so a lookup that finds nothing answers empty. Goals are dispatched
 * on their exact class through a table of actions built by Initialize, or by the first goal lookup
 * if that comes earlier. An action writes a fixed name, reads one of the asset's maps, or asks the
 * database or image service.
 */
#include "assets/ObjectImageMap.h"

#include <exception>
#include <typeinfo>

#include "assets/CindervaleImageService.h"
#include "economy/ICurrencyManager.h"
#include "engine/core/Log.h"
#include "game/content/CindervaleDatabaseService.h"
#include "idle/DependencyContainer.h"
#include "kernel/DiContainer.h"
#include "progression/goals/CurrencyGoals.h"
#include "progression/goals/DynamicGoals.h"
#include "progression/goals/GeneratorGoals.h"
#include "progression/goals/GeneratorUnitGoals.h"
#include "progression/goals/RewardGoals.h"
#include "progression/goals/TradeGoals.h"
#include "progression/goals/UpgradeGoals.h"
#include "progression/rewards/IReward.h"

namespace Cindervale {

void ObjectImageMap::DeclareInjectedFields(Brasswick::Core::InjectedFields<ObjectImageMap>& fields) {
    INJECT_PRIVATE_FIELD(fields, ObjectImageMap, databaseService);
    INJECT_PRIVATE_FIELD(fields, ObjectImageMap, imageService);
}

void ObjectImageMap::SetServices(std::shared_ptr<CindervaleDatabaseService> database,
                                 std::shared_ptr<CindervaleImageService> images) {
    databaseService = std::move(database);
    imageService = std::move(images);
}

void ObjectImageMap::Initialize() {
    // One missing service is enough to resolve; an image service that has been destroyed counts as
    // missing, because the reference is weak.
    if (!databaseService || imageService.expired())
        Brasswick::Core::DiContainer::ResolveDependencies(this, false);
    BuildGoalSwitch();
}

void ObjectImageMap::InitializeTicwork(std::shared_ptr<Ticwork::IDependencyContainer> container) {
    dependencyContainer = std::move(container);
    // The old managers are dropped first, so a container that does not bind one leaves it null
    // instead of keeping the previous container's. A null container clears all three.
    rewardManager.reset();
    currencyManager.reset();
    if (!dependencyContainer)
        return;
    if (dependencyContainer->IsBound<Ticwork::IRewardManager>())
        rewardManager = dependencyContainer->Resolve<Ticwork::IRewardManager>();
    if (dependencyContainer->IsBound<Ticwork::ICurrencyManager>())
        currencyManager = dependencyContainer->Resolve<Ticwork::ICurrencyManager>();
}

// Wraps an action on a goal's typed data as an action on any goal; a goal without data writes
// nothing. The map is passed in at the call, not captured, so a stored action is not tied to one
// object. A second entry for the same class would replace the first.
template <class TGoal, class F>
void ObjectImageMap::On(F action) {
    goalSwitch[std::type_index(typeid(TGoal))] = [action](ObjectImageMap& map, const Ticwork::IGoal& goal) {
        const auto* typed = dynamic_cast<const TGoal*>(&goal);
        if (typed != nullptr && typed->typedGoalData())
            action(map, *typed->typedGoalData());
    };
}

void ObjectImageMap::BuildGoalSwitch() {
    using namespace Ticwork;
    goalSwitch.clear();
    // The inner lambda takes its data as auto, so one helper fits every goal class; it ignores the
    // data and writes the fixed name.
    auto named = [](const char* image) {
        return [image](ObjectImageMap& map, const auto&) { map._goalImageName = image; };
    };
    // A generator id already serves as the upgradeable id, hence false: no mapping from a
    // currency.
    auto generatorImage = [](ObjectImageMap& map, const GeneratorTypeGoalData& data) {
        map.SetGoalImageFromUpgradeableId(data.generatorId(), false);
    };
    On<AutomateGeneratorsGoal>(named("ui_icon_automation"));
    On<AutomateGeneratorTypeGoal>(generatorImage);
    On<BuyGeneratorTypeGoal>(generatorImage);
    On<CollectCurrencyTypeGoal>([](ObjectImageMap& map, const CollectCurrencyTypeGoalData& data) {
        map.SetGoalImageForCurrencyId(data.currencyId());
    });
    On<CollectCurrenciesWithTagsGoal>(named("ui_icon_none"));
    On<CollectUpgradeableCurrencyTypeGoal>(named("ui_icon_cards"));
    On<CollectFromGeneratorTypeGoal>(generatorImage);
    On<DynamicCollectCurrencyTypeGoal>([](ObjectImageMap& map, const DynamicCollectCurrencyTypeGoalData& data) {
        map.SetGoalImageForCurrencyId(data.currencyId());
    });
    On<GetGeneratorUnitsForAllGeneratorsGoal>(named("ui_icon_customer"));
    On<GetGeneratorUnitsForGeneratorsGoal>(named("ui_icon_customer"));
    On<GetGeneratorUnitsForGeneratorTypeGoal>(generatorImage);
    On<GetTotalGeneratorUnitsGoal>(named("ui_icon_customer"));
    On<GetUpgradesForCurrencyTypeGoal>([](ObjectImageMap& map, const GetUpgradesForCurrencyTypeGoalData& data) {
        // True, because this goal names a currency, which must first be mapped to its upgradeable
        // id.
        map.SetGoalImageFromUpgradeableId(data.currencyId(), true);
    });
    On<HitGeneratorUnitTargetsGoal>(named("ui_icon_customer"));
    On<SpendCurrencyTypeGoal>([](ObjectImageMap& map, const SpendCurrencyTypeGoalData& data) {
        map.SetGoalImageForCurrencyId(data.currencyId());
    });
    On<UpgradeAnyCurrencyGoal>(named("ui_icon_cards"));
    On<CollectRewardTypeGoal>([](ObjectImageMap& map, const CollectRewardTypeGoalData& data) {
        map.SetFromMap(map.RewardImageMap, data.targetRewardId());
    });
    On<UpgradeCurrenciesWithTagsGoal>([](ObjectImageMap& map, const UpgradeCurrenciesWithTagsGoalData& data) {
        const auto& tags = data.tagConsumerData().targetTagIds();
        // Only the first tag is looked up: with tags "a" and "b", a missing entry for "a" gives no
        // image even if "b" has one.
        if (!tags.empty())
            map.SetFromMap(map.TagIdImageMap, tags.front());
    });
    On<MakeAnyTradeGoal>(named("ui_icon_trader"));
}

std::string ObjectImageMap::GetGoalImageName(const Ticwork::IGoal& goal) {
    _goalImageName.clear();
    if (goalSwitch.empty())
        BuildGoalSwitch();
    // typeid on the reference yields the object's runtime class. A BuyGeneratorTypeGoal thus finds
    // its own entry, which passes the generator id to SetGoalImageFromUpgradeableId.
    if (auto found = goalSwitch.find(std::type_index(typeid(goal))); found != goalSwitch.end())
        found->second(*this, goal);
    return _goalImageName;
}

std::string ObjectImageMap::GetStoreProductImageName(const std::string& productId) {
    _goalImageName.clear();
    SetFromMap(StoreImageMap, productId);
    return _goalImageName;
}

// A miss leaves the slot untouched, so the caller must have cleared it.
void ObjectImageMap::SetFromMap(const TextMap& map, const std::string& key) {
    if (auto found = map.find(key); found != map.end())
        _goalImageName = found->second;
}

void ObjectImageMap::SetGoalImageFromUpgradeableId(const std::string& id, bool isCurrency) {
    if (!databaseService)
        return;
    const std::string upgradeableId = isCurrency ? databaseService->UpgradeableIdFromCurrencyId(id) : id;
    // Attractions are tried before dragons. One found without ModelData still ends the search, and
    // the slot stays empty.
    if (auto attraction = databaseService->AttractionDataFromId(upgradeableId)) {
        if (attraction->ModelData)
            _goalImageName = attraction->ModelData->IconName;
        return;
    }
    if (auto dragon = databaseService->DragonDataFromId(upgradeableId))
        _goalImageName = dragon->HeadShotName();
}

void ObjectImageMap::SetGoalImageForCurrencyId(const std::string& currencyId) {
    // The lock keeps the image service alive for the length of the call.
    std::shared_ptr<CindervaleImageService> images = imageService.lock();
    if (!images)
        return;
    // If the lookup throws, the assignment does not happen: the goal gets the empty name and the
    // error goes to the log, not to the caller.
    try {
        _goalImageName = images->GetCurrencyImageName(currencyId);
    } catch (const std::exception& e) {
        Engine::Log::Error("Failed To get goal image " + currencyId + ": " + e.what());
    }
}

ENGINE_DATA_ASSET(ObjectImageMap);

} // namespace Cindervale
