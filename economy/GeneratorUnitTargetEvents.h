#pragma once
// A generator passed unit targets: its count of targets passed went from
// previousIndex to newIndex. The generator sends it with itself as the
// instance after a purchase or a unit command that passed targets. It is
// also a ModifierIndexChangedEvent (the generator's level as a modifier
// changed), so every producer re-evaluates its payout and duration on it.
#include <cstdint>
#include <memory>

#include "economy/IProducerEntities.h"
#include "economy/ModifierEvents.h"
#include "engine/core/TypeRegistry.h"

namespace Ticwork {

class GeneratorUnitTargetHitEvent : public ModifierIndexChangedEvent {
public:
    GeneratorUnitTargetHitEvent() {
        _typesToDispatchAs = EventTypes<GeneratorUnitTargetHitEvent, ModifierIndexChangedEvent>();
    }

    // The generator is both the carried modifier and generatorEntity().
    void Initialize(std::shared_ptr<IGeneratorEntity> generatorEntity, int32_t previousIndex, int32_t newIndex) {
        ModifierIndexChangedEvent::Initialize(generatorEntity, previousIndex, newIndex);
        _generatorEntity = std::move(generatorEntity);
    }
    void OnReturnToPool() override {
        ModifierIndexChangedEvent::OnReturnToPool();
        _generatorEntity.reset();
    }

    const std::shared_ptr<IGeneratorEntity>& generatorEntity() const { return _generatorEntity; }
    void SetGeneratorEntity(std::shared_ptr<IGeneratorEntity> generatorEntity) {
        _generatorEntity = std::move(generatorEntity);
    }

private:
    std::shared_ptr<IGeneratorEntity> _generatorEntity;
};
ENGINE_CLASS(GeneratorUnitTargetHitEvent, ModifierIndexChangedEvent);

} // namespace Ticwork
