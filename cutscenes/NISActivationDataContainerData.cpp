/*
 * Reads a trigger's graph through its optional activation object and appends new triggers.
 */
#include "cutscenes/NISActivationDataContainerData.h"

std::shared_ptr<const Engine::StateMachineGraph>
NISActivationDataContainerData::ActivationDataTrigger::StateMachine() const {
    return ActivationObject ? ActivationObject->StateMachine.shared() : nullptr;
}

void NISActivationDataContainerData::AddNIS() {
    ActivationDataTrigger trigger;
    // The object is present but its graph is not, so StateMachine() of the new trigger still gives
    // none.
    trigger.ActivationObject = ActivationDataObject{};
    Activators.push_back(std::move(trigger));
}

ENGINE_DATA_ASSET(NISActivationDataContainerData);
