/*
 * Turns completed gestures into a requested action that outlasts the frame of recognition. Each
 * update clears the request, lets CheckGestures refill the one-entry queue, then ages that entry
 * and publishes what is left of it. The active gesture pointer and instance id tell a repeated
 * report of one recognition from a new one.
 */
#include "gameplay/ActionModuleUser.h"

#include "kernel/DiContainer.h"

#include "engine/core/Time.h"

namespace Brasswick::Core::Gameplay {

void ActionModuleUser::Initialize(IActionUnit* unitInstance) {
    if (DiContainer::Instance() != nullptr && !_inputService) DiContainer::ResolveDependencies(this, false);
    ActionModuleBase::Initialize(unitInstance);
    OpponentReactionType = eReaction::Hit;
}

void ActionModuleUser::UpdateModule(ActionModuleUpdateParams& updateParams) {
    ActionModuleBase::UpdateModule(updateParams);
    RequestedAction = eAction::None;
    CheckGestures(updateParams.Fighter != nullptr ? updateParams.Fighter : _unit);
    if (_queuedRequest.RequestedAction != eAction::None) {
        // An entry queued in this same update already loses this frame's time. With 0.1 s frames
        // and no further report, 0.25 falls to 0.15, 0.05 and -0.05, so the action is requested in
        // two updates and dropped in the third.
        _queuedRequest.RemainingTimeInQueue -= Engine::Time::deltaTime();
        if (_queuedRequest.RemainingTimeInQueue <= 0) _queuedRequest.RequestedAction = eAction::None;
        RequestedAction = _queuedRequest.RequestedAction;
    }
}

ActionModuleUser::eAction ActionModuleUser::GestureAction(const GestureBase& gesture) {
    const InputTunableAsset* tunable = gesture.TunableAsset.Get();
    // The tunable numbers "no action" -1; the vocabulary's None is 0.
    if (tunable == nullptr || tunable->ActionType <= 0) return eAction::None;
    return static_cast<eAction>(tunable->ActionType);
}

void ActionModuleUser::CheckGestures(IActionUnit* fighter) {
    InputService* input = _inputService.Get();
    if (input == nullptr) return;
    const HeadingData::eCompassHeading heading =
        fighter != nullptr ? fighter->ActionHeading() : HeadingData::eCompassHeading::None;
    for (const auto& slot : input->Gestures) {
        for (const auto& gesture : slot) {
            if (!gesture) continue;
            // The break leaves only this slot's list, so a new recognition in a later slot can
            // still replace the action. A repeated one returns false and the scan goes on.
            if (gesture->CheckComplete(heading) && RegisterAction(GestureAction(*gesture), *gesture)) break;
        }
    }
}

bool ActionModuleUser::RegisterAction(eAction action, GestureBase& gesture) {
    // The id is compared as well as the pointer, so the same recogniser with a new id counts as a
    // new recognition.
    if (&gesture == _activeGesture && gesture.GestureInstanceId == _activeGestureInstanceId) {
        // The same recognition as before: only keep its action in the buffer.
        _queuedRequest.RemainingTimeInQueue = InputBufferTime;
        return false;
    }
    _queuedRequest = {action, InputBufferTime};
    _activeGesture = &gesture;
    _activeGestureInstanceId = gesture.GestureInstanceId;
    RequestedAction = action;
    return true;
}

} // namespace Brasswick::Core::Gameplay
