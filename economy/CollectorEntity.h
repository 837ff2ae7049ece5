#pragma once
// A collector: a producer without units or automation, paying its base
// payout once per cycle. Until it is collected for the first time its cycle
// lasts the initial duration of its balance record; the first collection
// marks it collected and switches it to the base duration (a speed change
// announced before the state change back to Produce).
#include <cstdint>
#include <memory>

#include "economy/BaseCollectorEntity.h"
#include "economy/IProducerEntities.h"
#include "economy/ProducerParameters.h"
#include "engine/core/TypeRegistry.h"

namespace Ticwork {

class CollectorEntity : public BaseCollectorEntity, public virtual ICollectorEntity {
public:
    explicit CollectorEntity(CollectorEntityParameters parameters);

    std::shared_ptr<ICollectorEntityData> collectorEntityData() const override { return _collectorEntityData; }
    std::shared_ptr<ICollectorEntitySavedData> collectorEntitySavedData() const override {
        return _collectorEntitySavedData;
    }
    std::shared_ptr<ICollectorBalanceData> collectorBalanceData() const override { return _collectorBalanceData; }
    std::shared_ptr<ICollectorData> collectorData() const override { return _collectorData; }

    // The base initialisation, then CollectorInitializedEvent.
    void Initialize() override;
    // Pays, becomes bought and produces from now.
    void Buy() override;
    // After a collection: the duration is refreshed on the first one, then Produce.
    bool Collect(int64_t count = 1) override;

protected:
    void SendStateChangedEvent(GeneratorStateType previous, GeneratorStateType next) override;
    void SendCollectionEvent(int64_t count) override;
    void SendPayoutChangedEvent(double previousPayout) override;
    void SendSpeedChangedEvent(int64_t previousSpeed) override;
    bool ModifierAffectsPay(const std::shared_ptr<IModifier>& modifier) const override;
    bool ModifierAffectsSpeed(const std::shared_ptr<IModifier>& modifier) const override;

private:
    bool HasCollected() const;
    template <class T>
    std::shared_ptr<T> Self() {
        return BaseCollectorEntity::Self<T, CollectorEntity>();
    }

    std::shared_ptr<ICollectorEntityData> _collectorEntityData;
    std::shared_ptr<ICollectorEntitySavedData> _collectorEntitySavedData;
    std::shared_ptr<ICollectorBalanceData> _collectorBalanceData;
    std::shared_ptr<ICollectorData> _collectorData;
};
ENGINE_CLASS(CollectorEntity, BaseCollectorEntity, ICollectorEntity);

} // namespace Ticwork
