#pragma once
// The command that sets the content to play: it stores the content id in the
// user record, and its handlers load every service's per-content state
// (currencies, modifiers, boosts, rewards, ...). Sent without an instance.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "idle/Events.h"
#include "idle/UserSavedData.h"

namespace Ticwork {

class SetContentPlayerEvent : public IPlayerStateEvent {
public:
    explicit SetContentPlayerEvent(std::shared_ptr<IUserSavedData> userSavedData);

    const std::vector<Engine::TypeId>& dispatchAs() const override { return _typesToDispatchAs; }
    void Initialize(std::string contentId) { _contentId = std::move(contentId); }
    void Apply() override;
    void OnReturnToPool() override { _contentId.clear(); }

    const std::shared_ptr<IUserSavedData>& userSavedData() const { return _userSavedData; }
    const std::string& contentId() const { return _contentId; }

private:
    std::vector<Engine::TypeId> _typesToDispatchAs;
    std::shared_ptr<IUserSavedData> _userSavedData;
    std::string _contentId;
};
ENGINE_CLASS(SetContentPlayerEvent, IPlayerStateEvent);

} // namespace Ticwork
