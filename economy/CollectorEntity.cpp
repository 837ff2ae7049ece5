/*
 * Runs a collector's buying and collecting on top of BaseCollectorEntity; both end in the Produce
 * state. Each Send method takes an event, fills it with this collector and dispatches it with the
 * collector as the instance, and without an event the announcement is skipped. Buying is stricter:
 * without its event nothing is bought.
 */
#include "economy/CollectorEntity.h"

#include "economy/ModifierCategoryData.h"
#include "economy/ProducerEvents.h"
#include "economy/ProducerPlayerEvents.h"

namespace Ticwork {

CollectorEntity::CollectorEntity(CollectorEntityParameters parameters)
    : BaseCollectorEntity(parameters),
      _collectorEntityData(parameters.collectorEntityData()),
      _collectorEntitySavedData(parameters.collectorEntitySavedData()),
      _collectorBalanceData(parameters.collectorBalanceData()),
      _collectorData(parameters.collectorData()) {}

// A collector without a saved record counts as not yet collected.
bool CollectorEntity::HasCollected() const {
    return _collectorEntitySavedData && _collectorEntitySavedData->hasCollected();
}

void CollectorEntity::Initialize() {
    // The base goes first, so the event below reports the state that the base initialisation left.
    BaseCollectorEntity::Initialize();
    if (auto initialized = TakeEvent<CollectorInitializedEvent>()) {
        std::shared_ptr<ICollectorEntity> self = Self<ICollectorEntity>();
        initialized->Initialize(self, generatorStateType());
        eventManager()->Dispatch(initialized, EventInstance(self));
    }
}

void CollectorEntity::Buy() {
    if (!CanBuy())
        return;
    // Taken before anything changes, so giving up here leaves the collector as it was.
    auto buy = TakeEvent<BuyCollectorPlayerEvent>();
    if (!buy)
        return;
    std::shared_ptr<ICollectorEntity> self = Self<ICollectorEntity>();
    buy->Initialize(self);
    eventManager()->Dispatch(buy, EventInstance(self));
    // Follows the dispatch so that the refresh can see what the purchase changed, and precedes the
    // new state.
    RefreshCache();
    ChangeState(GeneratorStateType::Produce);
}

bool CollectorEntity::Collect(int64_t count) {
    // Read before the base call, which may set the flag. On the first collection it goes from
    // false to true and the speed is refreshed; on the second it is true both times and the
    // refresh is skipped.
    const bool hadCollected = HasCollected();
    if (!BaseCollectorEntity::Collect(count))
        return false;
    // The first collection ends the initial duration.
    if (HasCollected() != hadCollected)
        RefreshSpeed();
    ChangeState(GeneratorStateType::Produce);
    return true;
}

void CollectorEntity::SendStateChangedEvent(GeneratorStateType previous, GeneratorStateType next) {
    if (auto changed = TakeEvent<CollectorStateChangedEvent>()) {
        std::shared_ptr<ICollectorEntity> self = Self<ICollectorEntity>();
        changed->Initialize(self, previous, next);
        eventManager()->Dispatch(changed, EventInstance(self));
    }
}

void CollectorEntity::SendPayoutChangedEvent(double previousPayout) {
    if (auto changed = TakeEvent<CollectorPayoutChangedEvent>()) {
        std::shared_ptr<ICollectorEntity> self = Self<ICollectorEntity>();
        // The new payout is read here, so it must already be in place when this is called.
        changed->Initialize(self, previousPayout, payout());
        eventManager()->Dispatch(changed, EventInstance(self));
    }
}

void CollectorEntity::SendSpeedChangedEvent(int64_t previousSpeed) {
    if (auto changed = TakeEvent<CollectorSpeedChangedEvent>()) {
        std::shared_ptr<ICollectorEntity> self = Self<ICollectorEntity>();
        // The speed is a duration, so a smaller new value means a faster collector.
        changed->Initialize(self, static_cast<double>(previousSpeed), static_cast<double>(duration()));
        eventManager()->Dispatch(changed, EventInstance(self));
    }
}

void CollectorEntity::SendCollectionEvent(int64_t count) {
    if (auto collect = TakeEvent<CollectFromCollectorPlayerEvent>()) {
        std::shared_ptr<ICollectorEntity> self = Self<ICollectorEntity>();
        collect->Initialize(self, count);
        eventManager()->Dispatch(collect, EventInstance(self));
    }
}

bool CollectorEntity::ModifierAffectsPay(const std::shared_ptr<IModifier>& modifier) const {
    return ModifierAffectsCategoryType<CollectorPayoutModifierCategoryData>(modifier);
}

bool CollectorEntity::ModifierAffectsSpeed(const std::shared_ptr<IModifier>& modifier) const {
    return ModifierAffectsCategoryType<CollectorSpeedModifierCategoryData>(modifier);
}

} // namespace Ticwork
