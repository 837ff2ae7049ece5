#pragma once
// Sent once per add operation of the static-data store with the records that
// operation received (dropped duplicates included).
#include <memory>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "idle/Events.h"
#include "idle/StaticData.h"

namespace Ticwork {

class StaticDataAddedEvent : public IEvent {
public:
    StaticDataAddedEvent();

    const std::vector<Engine::TypeId>& dispatchAs() const override { return _typesToDispatchAs; }
    void OnReturnToPool() override;

    const std::vector<std::shared_ptr<IStaticData>>& data() const { return _data; }
    void SetData(std::vector<std::shared_ptr<IStaticData>> data) { _data = std::move(data); }

private:
    std::vector<Engine::TypeId> _typesToDispatchAs;
    std::vector<std::shared_ptr<IStaticData>> _data;
};
ENGINE_CLASS(StaticDataAddedEvent, IEvent);

} // namespace Ticwork
