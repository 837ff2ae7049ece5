#pragma once
// The producers' notifications. Each carries the producer as its entity and
// is sent with the producer as the instance: when a producer has been
// initialised, when its state changed, and when its cached payout or
// duration changed. Every generator and collector kind is dispatched as
// itself and then as its base, so a handler of BaseCollectorStateChangedEvent
// hears both generators and collectors.
//
//   base                              generator kind                collector kind
//   BaseCollectorInitializedEvent     GeneratorInitializedEvent     CollectorInitializedEvent
//   BaseCollectorStateChangedEvent    GeneratorStateChangedEvent    CollectorStateChangedEvent
//   BaseCollectorPayoutChangedEvent   GeneratorPayoutChangedEvent   CollectorPayoutChangedEvent
//   BaseCollectorSpeedChangedEvent    GeneratorSpeedChangedEvent    CollectorSpeedChangedEvent
//
// The speed events carry durations (ms of one cycle, as doubles), not rates.
// Returning an event to its pool clears the producer and sets the payload to 0.
#include <memory>

#include "economy/IProducerEntities.h"
#include "engine/core/TypeRegistry.h"
#include "idle/EntityEvent.h"

namespace Ticwork {

class BaseCollectorEvent : public EntityEvent {
public:
    // The carried entity as a producer; null when it is not one.
    std::shared_ptr<IBaseCollectorEntity> baseCollectorEntity() const {
        return std::dynamic_pointer_cast<IBaseCollectorEntity>(entity());
    }
    // The same producer as a generator; null for a collector.
    std::shared_ptr<IGeneratorEntity> generatorEntity() const {
        return std::dynamic_pointer_cast<IGeneratorEntity>(entity());
    }
    // The same producer as a collector; null for a generator.
    std::shared_ptr<ICollectorEntity> collectorEntity() const {
        return std::dynamic_pointer_cast<ICollectorEntity>(entity());
    }
    void SetBaseCollectorEntity(std::shared_ptr<IBaseCollectorEntity> baseCollectorEntity) {
        SetEntity(std::move(baseCollectorEntity));
    }

protected:
    BaseCollectorEvent() = default;
};
ENGINE_CLASS(BaseCollectorEvent, EntityEvent);

class BaseCollectorInitializedEvent : public BaseCollectorEvent {
public:
    void Initialize(std::shared_ptr<IBaseCollectorEntity> baseCollectorEntity, GeneratorStateType currentState) {
        SetBaseCollectorEntity(std::move(baseCollectorEntity));
        _currentState = currentState;
    }
    void OnReturnToPool() override {
        BaseCollectorEvent::OnReturnToPool();
        _currentState = GeneratorStateType::WaitToBuy;
    }

    // The producer's state when its initialisation ended.
    GeneratorStateType currentState() const { return _currentState; }

protected:
    BaseCollectorInitializedEvent() = default;

private:
    GeneratorStateType _currentState = GeneratorStateType::WaitToBuy;
};
ENGINE_CLASS(BaseCollectorInitializedEvent, BaseCollectorEvent);

class BaseCollectorStateChangedEvent : public BaseCollectorEvent {
public:
    void Initialize(std::shared_ptr<IBaseCollectorEntity> baseCollectorEntity, GeneratorStateType previousState,
                    GeneratorStateType currentState) {
        SetBaseCollectorEntity(std::move(baseCollectorEntity));
        _previousState = previousState;
        _currentState = currentState;
    }
    void OnReturnToPool() override {
        BaseCollectorEvent::OnReturnToPool();
        _previousState = GeneratorStateType::WaitToBuy;
        _currentState = GeneratorStateType::WaitToBuy;
    }

    GeneratorStateType currentState() const { return _currentState; }
    GeneratorStateType previousState() const { return _previousState; }

protected:
    BaseCollectorStateChangedEvent() = default;

private:
    GeneratorStateType _currentState = GeneratorStateType::WaitToBuy;
    GeneratorStateType _previousState = GeneratorStateType::WaitToBuy;
};
ENGINE_CLASS(BaseCollectorStateChangedEvent, BaseCollectorEvent);

class BaseCollectorPayoutChangedEvent : public BaseCollectorEvent {
public:
    void Initialize(std::shared_ptr<IBaseCollectorEntity> baseCollectorEntity, double previousPayout,
                    double currentPayout) {
        SetBaseCollectorEntity(std::move(baseCollectorEntity));
        _previousPayout = previousPayout;
        _currentPayout = currentPayout;
    }
    void OnReturnToPool() override {
        BaseCollectorEvent::OnReturnToPool();
        _previousPayout = 0;
        _currentPayout = 0;
    }

    double previousPayout() const { return _previousPayout; }
    double currentPayout() const { return _currentPayout; }

protected:
    BaseCollectorPayoutChangedEvent() = default;

private:
    double _previousPayout = 0;
    double _currentPayout = 0;
};
ENGINE_CLASS(BaseCollectorPayoutChangedEvent, BaseCollectorEvent);

class BaseCollectorSpeedChangedEvent : public BaseCollectorEvent {
public:
    void Initialize(std::shared_ptr<IBaseCollectorEntity> baseCollectorEntity, double previousSpeed,
                    double currentSpeed) {
        SetBaseCollectorEntity(std::move(baseCollectorEntity));
        _previousSpeed = previousSpeed;
        _currentSpeed = currentSpeed;
    }
    void OnReturnToPool() override {
        BaseCollectorEvent::OnReturnToPool();
        _previousSpeed = 0;
        _currentSpeed = 0;
    }

    // The duration of one cycle before and after the change, in ms.
    double previousSpeed() const { return _previousSpeed; }
    double currentSpeed() const { return _currentSpeed; }

protected:
    BaseCollectorSpeedChangedEvent() = default;

private:
    double _previousSpeed = 0;
    double _currentSpeed = 0;
};
ENGINE_CLASS(BaseCollectorSpeedChangedEvent, BaseCollectorEvent);

// ---- the generator kinds ----

class GeneratorInitializedEvent : public BaseCollectorInitializedEvent {
public:
    GeneratorInitializedEvent() {
        _typesToDispatchAs = EventTypes<GeneratorInitializedEvent, BaseCollectorInitializedEvent>();
    }
};
ENGINE_CLASS(GeneratorInitializedEvent, BaseCollectorInitializedEvent);

class GeneratorStateChangedEvent : public BaseCollectorStateChangedEvent {
public:
    GeneratorStateChangedEvent() {
        _typesToDispatchAs = EventTypes<GeneratorStateChangedEvent, BaseCollectorStateChangedEvent>();
    }
};
ENGINE_CLASS(GeneratorStateChangedEvent, BaseCollectorStateChangedEvent);

class GeneratorPayoutChangedEvent : public BaseCollectorPayoutChangedEvent {
public:
    GeneratorPayoutChangedEvent() {
        _typesToDispatchAs = EventTypes<GeneratorPayoutChangedEvent, BaseCollectorPayoutChangedEvent>();
    }
};
ENGINE_CLASS(GeneratorPayoutChangedEvent, BaseCollectorPayoutChangedEvent);

class GeneratorSpeedChangedEvent : public BaseCollectorSpeedChangedEvent {
public:
    GeneratorSpeedChangedEvent() {
        _typesToDispatchAs = EventTypes<GeneratorSpeedChangedEvent, BaseCollectorSpeedChangedEvent>();
    }
};
ENGINE_CLASS(GeneratorSpeedChangedEvent, BaseCollectorSpeedChangedEvent);

// ---- the collector kinds ----

class CollectorInitializedEvent : public BaseCollectorInitializedEvent {
public:
    CollectorInitializedEvent() {
        _typesToDispatchAs = EventTypes<CollectorInitializedEvent, BaseCollectorInitializedEvent>();
    }
};
ENGINE_CLASS(CollectorInitializedEvent, BaseCollectorInitializedEvent);

class CollectorStateChangedEvent : public BaseCollectorStateChangedEvent {
public:
    CollectorStateChangedEvent() {
        _typesToDispatchAs = EventTypes<CollectorStateChangedEvent, BaseCollectorStateChangedEvent>();
    }
};
ENGINE_CLASS(CollectorStateChangedEvent, BaseCollectorStateChangedEvent);

class CollectorPayoutChangedEvent : public BaseCollectorPayoutChangedEvent {
public:
    CollectorPayoutChangedEvent() {
        _typesToDispatchAs = EventTypes<CollectorPayoutChangedEvent, BaseCollectorPayoutChangedEvent>();
    }
};
ENGINE_CLASS(CollectorPayoutChangedEvent, BaseCollectorPayoutChangedEvent);

class CollectorSpeedChangedEvent : public BaseCollectorSpeedChangedEvent {
public:
    CollectorSpeedChangedEvent() {
        _typesToDispatchAs = EventTypes<CollectorSpeedChangedEvent, BaseCollectorSpeedChangedEvent>();
    }
};
ENGINE_CLASS(CollectorSpeedChangedEvent, BaseCollectorSpeedChangedEvent);

} // namespace Ticwork
