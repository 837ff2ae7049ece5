#pragma once
// The module of a player-controlled unit: the action of a touch gesture that reports
// completion stays requested for InputBufferTime seconds after the last frame it did, and a
// new recognition replaces the queued action at once.
#include "gameplay/ActionModuleBase.h"

#include "engine/core/Ref.h"
#include "kernel/InjectAttribute.h"

#include <vector>

namespace Brasswick::Core::Gameplay {

// One gesture recogniser as the module reads it.
class IActionGesture {
public:
    virtual ~IActionGesture() = default;
    // Whether the gesture completed for a unit with this heading this frame.
    virtual bool CheckComplete(int32_t heading) = 0;
    // Counts the touches started on the recogniser.
    virtual int32_t GestureInstanceId() const = 0;
    // The action the gesture requests.
    virtual Cindervale::ActionEnum::eAction GestureActionType() const = 0;
};
ENGINE_INTERFACE(IActionGesture);

// The input service's recognisers: one list per touch slot.
class IGestureSource {
public:
    virtual ~IGestureSource() = default;
    virtual std::vector<std::vector<IActionGesture*>> GestureSlots() const = 0;
};
ENGINE_INTERFACE(IGestureSource);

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
    void SetGestureSource(Engine::Ref<IGestureSource> source) { _inputService = std::move(source); }

    static void DeclareInjectedFields(InjectedFields<ActionModuleUser>& fields) {
        fields.Inject("_inputService", &ActionModuleUser::_inputService,
                      Engine::InjectOptions{.isPrivate = true, .optional = true});
    }

private:
    void CheckGestures(IActionUnit* fighter);
    bool RegisterAction(eAction action, IActionGesture* gesture);

    Engine::Ref<IGestureSource> _inputService;
    IActionGesture* _activeGesture = nullptr;
    int32_t _activeGestureInstanceId = 0;
    QueuedRequest _queuedRequest;
};
ENGINE_CLASS(ActionModuleUser, ActionModuleBase);

} // namespace Brasswick::Core::Gameplay
