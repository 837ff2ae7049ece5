#include "cutscenes/tasks/NCActionBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "kernel/Utilities.h"

void NCActionBase::EndActionError(const std::string& error) {
    Engine::GameObject* owner = ownerObject();
    Engine::Log::Error("FSM: " + (owner != nullptr ? owner->name() : std::string()) + ", Error: " + error);
    EndAction(false);
}

void NCActionBase::OnExecute() {
    Brasswick::Core::Utilities::ResolveDependencies(this, false);
    OnStart();
}

void NCConditionBase::OnEnable() {
    Brasswick::Core::Utilities::ResolveDependencies(this, false);
    OnEnabled();
}
