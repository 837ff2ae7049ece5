#pragma once
// The command the main object sends once for a new user: it marks the user
// record as no longer new (the record saves itself at once). Sent without an
// instance.
#include <memory>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "idle/Events.h"
#include "idle/UserSavedData.h"

namespace Ticwork {

class NewUserPlayerEvent : public IPlayerStateEvent {
public:
    explicit NewUserPlayerEvent(std::shared_ptr<IUserSavedData> userSavedData)
        : _typesToDispatchAs(EventTypes<NewUserPlayerEvent>()), _userSavedData(std::move(userSavedData)) {}

    const std::vector<Engine::TypeId>& dispatchAs() const override { return _typesToDispatchAs; }
    void Apply() override;
    void OnReturnToPool() override {}

    const std::shared_ptr<IUserSavedData>& userSavedData() const { return _userSavedData; }

private:
    std::vector<Engine::TypeId> _typesToDispatchAs;
    std::shared_ptr<IUserSavedData> _userSavedData;
};
ENGINE_CLASS(NewUserPlayerEvent, IPlayerStateEvent);

} // namespace Ticwork
