#pragma once
// A unit's action module: decides, frame by frame, which action the unit requests (the unit
// hands it to its animator), and keeps the list of actions that are running, which the
// animation states start and complete. Variants: ActionModuleUser (touch gestures with a
// short input buffer), ActionModuleCPU (fuzzy scoring), ActionModuleNetwork (a remote
// opponent's input).
//
// The module sees its unit through IActionUnit, the least a unit offers it. The unit's frame
// step is StepForUnit: it runs the module only while gameplay runs units (Active,
// LevelComplete, NIS), and otherwise only clears the request.
#include "gameplay/HeadingData.h"
#include "gameplay/ActionEnum.h"

#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

#include <cstdint>
#include <vector>

namespace Brasswick::Core::Gameplay {

class ActionModuleBase;

// What a module needs of its unit.
class IActionUnit {
public:
    virtual ~IActionUnit() = default;
    // World position, for distances between fighters.
    virtual Engine::Vector3 ActionPosition() const = 0;
    // The unit's module, or null.
    virtual ActionModuleBase* UnitActionModule() const = 0;
    // The unit's compass heading, for gesture completion.
    virtual HeadingData::eCompassHeading ActionHeading() const = 0;
};
ENGINE_INTERFACE(IActionUnit);

class ActionModuleBase {
public:
    using eAction = Cindervale::ActionEnum::eAction;
    using eReaction = Cindervale::ActionEnum::eReaction;

    // One per unit, refilled every frame.
    struct ActionModuleUpdateParams {
        IActionUnit* Fighter = nullptr;
        std::vector<IActionUnit*> Opponents;
    };

    virtual ~ActionModuleBase() = default;

    eAction RequestedAction = eAction::None;
    eAction ActiveActionFromAnimation = eAction::None;
    eReaction ActiveReaction = eReaction::None;
    eReaction OpponentReactionType = eReaction::None;
    float ActiveDamageOutput = 0;
    // In start order.
    std::vector<Cindervale::ActionEnum> ActiveActions;

    virtual void Initialize(IActionUnit* unitInstance);
    // Ages the running actions: each counts one more frame; one completed before this update
    // leaves the list now.
    virtual void UpdateModule(ActionModuleUpdateParams& updateParams);

    // None is ignored; otherwise a new record with the next instance id.
    void ActionStarted(eAction action);
    // Completes the oldest running record of that action, if any.
    void ActionCompleted(eAction action);
    // The OR of every running action.
    eAction GetActiveActions() const;
    bool HasActiveAction(eAction action) const;
    IActionUnit* Unit() const { return _unit; }

    // The unit's frame step: with `unitsRun` (gameplay Active, LevelComplete or NIS) the
    // module updates; otherwise its request becomes None. A null module does nothing.
    static void StepForUnit(ActionModuleBase* module, bool unitsRun, ActionModuleUpdateParams& updateParams);

protected:
    IActionUnit* _unit = nullptr;

private:
    int32_t _activeActionInstanceId = 0;
};
ENGINE_CLASS(ActionModuleBase);

} // namespace Brasswick::Core::Gameplay
