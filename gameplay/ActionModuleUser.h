#pragma once
// The module of a player-controlled unit: the action of a touch gesture that reports
// completion stays requested for InputBufferTime seconds after the last frame it did, and a
// new recognition replaces the queued action at once. The gestures are the input service's
// recognisers, one list per touch slot; each requests the action of its tunable.
#include "gameplay/ActionModuleBase.h"
#include "gameplay/InputService.h"

#include "engine/core/Ref.h"
#include "kernel/InjectAttribute.h"

namespace Brasswick::Core::Gameplay {

class ActionModuleUser : public ActionModuleBase {
public:
    struct QueuedRequest {
        eAction RequestedAction = eAction::None;
        float RemainingTimeInQueue = 0;
    };
    static constexpr float InputBufferTime = 0.25f;

    void Initialize(IActionUnit* unitInstance) override;
    void UpdateModule(ActionModuleUpdateParams& updateParams) override;

    const QueuedRequest& Queued() const { return _queuedRequest; }
    // For composition without a container.
    void SetInputService(Engine::Ref<InputService> service) { _inputService = std::move(service); }

    // The action a gesture requests: its tunable's action, None without one.
    static eAction GestureAction(const GestureBase& gesture);

    static void DeclareInjectedFields(InjectedFields<ActionModuleUser>& fields) {
        fields.Inject("_inputService", &ActionModuleUser::_inputService,
                      Engine::InjectOptions{.isPrivate = true, .optional = true});
    }

private:
    void CheckGestures(IActionUnit* fighter);
    bool RegisterAction(eAction action, GestureBase& gesture);

    Engine::Ref<InputService> _inputService;
    const GestureBase* _activeGesture = nullptr;
    int32_t _activeGestureInstanceId = 0;
    QueuedRequest _queuedRequest;
};
ENGINE_CLASS(ActionModuleUser, ActionModuleBase);

} // namespace Brasswick::Core::Gameplay
