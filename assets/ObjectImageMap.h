#pragma once
// ObjectImageMap: the data asset (archive "object_image_maps") that names the images of game
// ids: currencies, modifier categories (optionally with "_global"), tags, store products and
// rewards, plus a fixed switch from a goal's exact class to its image name.
//
// Every lookup writes the one result slot goalImageName and answers it. The goal switch takes
// the goal object's own class only: a class derived from a listed one has no entry.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/core/TypeRegistry.h"
#include "engine/io/JsonRecord.h"
#include "kernel/InjectAttribute.h"
#include "kernel/ObjectData.h"

namespace Ticwork {
class ICurrencyManager;
class IDependencyContainer;
class IGoal;
class IRewardManager;
} // namespace Ticwork

namespace Cindervale {

class CindervaleDatabaseService;
class CindervaleImageService;

class ObjectImageMap : public Brasswick::Core::ObjectData {
public:
    using TextMap = std::map<std::string, std::string>;

    TextMap CurrencyImageMap;
    TextMap ModifierCategoryImageMap;
    TextMap TagIdImageMap;
    TextMap StoreImageMap;
    TextMap RewardImageMap;

    // Injects the services (through the kernel container when they are not set) and builds
    // the goal switch.
    void Initialize();
    // Keeps the framework container of the loaded content and its reward and currency managers.
    void InitializeTicwork(std::shared_ptr<Ticwork::IDependencyContainer> container);

    // The goal's image name; empty when its class has no entry or the entry found nothing.
    std::string GetGoalImageName(const Ticwork::IGoal& goal);
    // The StoreImageMap entry of the product id; empty when absent.
    std::string GetStoreProductImageName(const std::string& productId);

    const std::string& goalImageName() const { return _goalImageName; }
    void SetServices(std::shared_ptr<CindervaleDatabaseService> database, std::shared_ptr<CindervaleImageService> images);

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<ObjectImageMap>& fields);

    ENGINE_JSON_FIELDS(ObjectImageMap, Brasswick::Core::ObjectData, CurrencyImageMap, ModifierCategoryImageMap,
                       TagIdImageMap, StoreImageMap, RewardImageMap)

private:
    using GoalAction = std::function<void(ObjectImageMap&, const Ticwork::IGoal&)>;
    template <class TGoal, class F>
    void On(F action);
    void BuildGoalSwitch();
    // The nest's icon or the dragon's head shot of an upgradeable id (a card currency id first
    // mapped to it when isCurrency).
    void SetGoalImageFromUpgradeableId(const std::string& id, bool isCurrency);
    void SetGoalImageForCurrencyId(const std::string& currencyId);
    void SetFromMap(const TextMap& map, const std::string& key);

    std::shared_ptr<CindervaleDatabaseService> databaseService;
    // Weak: the image service holds its active map.
    std::weak_ptr<CindervaleImageService> imageService;
    std::string _goalImageName;
    std::unordered_map<std::type_index, GoalAction> goalSwitch;
    std::shared_ptr<Ticwork::IRewardManager> rewardManager;
    std::shared_ptr<Ticwork::ICurrencyManager> currencyManager;
    std::shared_ptr<Ticwork::IDependencyContainer> dependencyContainer;
};
ENGINE_CLASS(ObjectImageMap, Brasswick::Core::ObjectData);

} // namespace Cindervale
