#pragma once
// The command that clears the current content: it empties the user record's
// content id (remembering it as unloadedContentId), and its handlers drop
// every service's per-content state (static data, entities, lookups).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "idle/Events.h"
#include "idle/UserSavedData.h"

namespace Ticwork {

class ClearContentPlayerEvent : public IPlayerStateEvent {
public:
    explicit ClearContentPlayerEvent(std::shared_ptr<IUserSavedData> userSavedData);

    const std::vector<Engine::TypeId>& dispatchAs() const override { return _typesToDispatchAs; }
    void Apply() override;
    // unloadedContentId stays readable until the next Apply.
    void OnReturnToPool() override {}

    const std::shared_ptr<IUserSavedData>& userSavedData() const { return _userSavedData; }
    const std::string& unloadedContentId() const { return _unloadedContentId; }

private:
    std::vector<Engine::TypeId> _typesToDispatchAs;
    std::shared_ptr<IUserSavedData> _userSavedData;
    std::string _unloadedContentId;
};
ENGINE_CLASS(ClearContentPlayerEvent, IPlayerStateEvent);

} // namespace Ticwork
