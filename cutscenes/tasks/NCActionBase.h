#pragma once
// The bases of the game's graph tasks. An action injects its service fields at
// every start, then runs OnStart; a condition injects on every enable, then
// runs OnEnabled. A failed action reports through EndActionError: the error
// "FSM: <graph owner's object>, Error: <text>", then the action ends with failure.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/TypeRegistry.h"
#include "engine/graph/GraphTask.h"

namespace Brasswick::UI {
class OverlayBase;
class UIService;
} // namespace Brasswick::UI

class NCActionBase : public Engine::ActionTask {
public:
    void EndActionError(const std::string& error);

    // The game's input blocker (the dialog "OverlayDisableUIInput"): tasks that let the player
    // act take it away at start and put it back when done, so input stays blocked between steps.
    static void DismissInputBlocker(Brasswick::UI::UIService* ui);
    static void ShowInputBlocker(Brasswick::UI::UIService* ui);
    // The dialog `show` opens; none (logged) when it cannot open (its template is missing).
    static Brasswick::UI::OverlayBase* TryShow(const std::function<Brasswick::UI::OverlayBase*()>& show);

protected:
    void OnExecute() final;
    virtual void OnStart() {}

    // `callback` wrapped to do nothing once this task is gone: for dialogs and objects that
    // call back later and may outlive the graph.
    template <class... Args, class F>
    std::function<void(Args...)> WhileAlive(F callback) const {
        return [alive = std::weak_ptr<const bool>(_alive), callback = std::move(callback)](Args... args) {
            if (alive.lock()) callback(std::forward<Args>(args)...);
        };
    }

private:
    std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);
};
ENGINE_CLASS(NCActionBase);

class NCConditionBase : public Engine::ConditionTask {
protected:
    void OnEnable() final;
    virtual void OnEnabled() {}
};
ENGINE_CLASS(NCConditionBase);
