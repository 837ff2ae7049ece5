#include "gameplay/ActionModuleUser.h"

#include "kernel/DiContainer.h"

#include "engine/core/Time.h"

namespace Brasswick::Core::Gameplay {

void ActionModuleUser::Initialize(IActionUnit* unitInstance) {
    if (DiContainer::Instance() != nullptr) DiContainer::ResolveDependencies(this, false);
    ActionModuleBase::Initialize(unitInstance);
    OpponentReactionType = eReaction::Hit;
}

void ActionModuleUser::UpdateModule(ActionModuleUpdateParams& updateParams) {
    ActionModuleBase::UpdateModule(updateParams);
    RequestedAction = eAction::None;
    CheckGestures(updateParams.Fighter != nullptr ? updateParams.Fighter : _unit);
    if (_queuedRequest.RequestedAction != eAction::None) {
        _queuedRequest.RemainingTimeInQueue -= Engine::Time::deltaTime();
        if (_queuedRequest.RemainingTimeInQueue <= 0) _queuedRequest.RequestedAction = eAction::None;
        RequestedAction = _queuedRequest.RequestedAction;
    }
}

void ActionModuleUser::CheckGestures(IActionUnit* fighter) {
    IGestureSource* source = _inputService.Get();
    if (source == nullptr) return;
    const int32_t heading = fighter != nullptr ? fighter->ActionHeading() : 0;
    for (const auto& slot : source->GestureSlots()) {
        for (IActionGesture* gesture : slot) {
            if (gesture == nullptr) continue;
            if (gesture->CheckComplete(heading) && RegisterAction(gesture->GestureActionType(), gesture)) break;
        }
    }
}

bool ActionModuleUser::RegisterAction(eAction action, IActionGesture* gesture) {
    if (gesture == _activeGesture && gesture->GestureInstanceId() == _activeGestureInstanceId) {
        // The same recognition as before: only keep its action in the buffer.
        _queuedRequest.RemainingTimeInQueue = InputBufferTime;
        return false;
    }
    _queuedRequest = {action, InputBufferTime};
    _activeGesture = gesture;
    _activeGestureInstanceId = gesture->GestureInstanceId();
    RequestedAction = action;
    return true;
}

} // namespace Brasswick::Core::Gameplay
