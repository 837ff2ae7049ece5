#pragma once
// The switch of a promotional deal: a player-state command dispatched with the
// deal as the instance. Switching on sets the deal's end time to the framework
// clock's now + its duration and saves the record, unless the deal is already
// on (an active deal is never extended); switching off clears the end time
// and deletes the stored record.
#include <memory>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "idle/Events.h"

namespace Ticwork::Cindervale {

class PromoDeal;

class TogglePromoDealPlayerEvent : public IPlayerStateEvent {
public:
    TogglePromoDealPlayerEvent() : _typesToDispatchAs(EventTypes<TogglePromoDealPlayerEvent>()) {}

    const std::vector<Engine::TypeId>& dispatchAs() const override { return _typesToDispatchAs; }
    virtual void Initialize(std::shared_ptr<PromoDeal> promoDeal, bool active);
    void Apply() override;
    void OnReturnToPool() override;

    const std::shared_ptr<PromoDeal>& promoDeal() const { return _promoDeal; }
    bool active() const { return _active; }

private:
    std::vector<Engine::TypeId> _typesToDispatchAs;
    std::shared_ptr<PromoDeal> _promoDeal;
    bool _active = false;
};
ENGINE_CLASS(TogglePromoDealPlayerEvent, IPlayerStateEvent);

} // namespace Ticwork::Cindervale
