#pragma once
// The bases of the game's graph tasks. An action injects its service fields at
// every start, then runs OnStart; a condition injects on every enable, then
// runs OnEnabled. A failed action reports through EndActionError: the error
// "FSM: <graph owner's object>, Error: <text>", then the action ends with failure.
#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/graph/GraphTask.h"

class NCActionBase : public Engine::ActionTask {
public:
    void EndActionError(const std::string& error);

protected:
    void OnExecute() final;
    virtual void OnStart() {}
};
ENGINE_CLASS(NCActionBase);

class NCConditionBase : public Engine::ConditionTask {
protected:
    void OnEnable() final;
    virtual void OnEnabled() {}
};
ENGINE_CLASS(NCConditionBase);
