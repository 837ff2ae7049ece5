#pragma once
// What the game's graph tasks ask of the pieces of the day they steer: the
// day's levels (the stage with its visitors, door and valhalla, the ascension
// and gacha levels), the game choreographer's highlights, the dragons' views,
// the end-of-day flows, and a few dialogs and screens. Each piece implements
// its interface; a task finds the level as the gameplay service's active
// level, the choreographer as its choreographer, dialogs and screens through
// the UI service, and the flows as bound services. A missing piece makes the
// task report the failure its graph expects.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/LocalEvent.h"
#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "gameplay/ICutsceneGameplay.h"
#include "kernel/CategoryEnums.h"

namespace Engine {
class Canvas;
class GameObject;
class RectTransform;
} // namespace Engine

namespace Cindervale {

class DragonInstance;
// The game's flight tunings (kernel/LaunchTuningParams.h), handed on without being looked into.
class LaunchTuningParams;
enum class LaunchFlightType : int32_t;

// ---- Dragons

// A dragon's world-space view (the dragon actor view): its scrim and its selection.
class IDragonActorView {
public:
    virtual ~IDragonActorView() = default;
    virtual void ShowScrim(const std::string& title, const std::string& description, bool showDialog) = 0;
    virtual void DismissScrim() = 0;
    // Raised when the player selects the dragon.
    virtual Engine::LocalEvent<void()>& DragonSelectedEvent() = 0;
};
ENGINE_INTERFACE(IDragonActorView);

// The view of the cut-scene actor on the dragon's object (its UI instance), when it is a dragon's.
IDragonActorView* DragonActorViewOf(Engine::GameObject* dragonObject);

// ---- The game choreographer's highlights

class ICutsceneChoreography {
public:
    virtual ~ICutsceneChoreography() = default;
    // Lifts a dragon, or the stage's door of doom, above the darkened world, or lowers it again.
    virtual void HighlightDragon(DragonInstance* dragon, bool highlight) = 0;
    virtual void HighlightDoorOfDoom(bool highlight) = 0;
    // Puts the object on `sortingLayer` with `canvas` (highlight on), or back (an empty layer, no canvas).
    virtual void HighlightObject(Engine::GameObject* object, const std::string& sortingLayer, Engine::Canvas* canvas,
                                 bool highlight, bool gameplayUI) = 0;
    // How many rewards the ascension that led to this level handed out (its full reward list).
    virtual int AscensionRewardCount() const = 0;
    // The game's flight tuning of that kind; none (logged) when the tuning has none.
    virtual std::shared_ptr<const LaunchTuningParams> FlightParams(LaunchFlightType type) const = 0;
};
ENGINE_INTERFACE(ICutsceneChoreography);

// ---- The stage's objects

class IDoorOfDoom {
public:
    enum class LockState : int32_t {
        None = -1,
        ThreeLocks = 0,
        ThreeLocksCracked = 1,
        TwoLocks = 2,
        TwoLocksCracked = 3,
        OneLock = 4,
        OneLockCracked = 5,
        Open = 6,
        Closed = 7,
        JustWarlock = 8,
        Smoking = 9,
        Overgrown = 10,
        OneLockWarlock = 11,
    };
    enum class StateType : int32_t {
        None = -1,
        Idle = 0,
        Tapped = 1,
        LockBreak = 2,
        OpenDoor = 3,
        CloseDoor = 4,
        DoorFadeIn = 5,
    };
    virtual ~IDoorOfDoom() = default;
    virtual Engine::Transform* DoorTransform() = 0;
    virtual Engine::LocalEvent<void()>& DoorTapped() = 0;
    virtual void ShowTapHint(bool show) = 0;
    virtual void SetState(LockState state) = 0;
    virtual void SetAnimation(StateType animation) = 0;
};
ENGINE_INTERFACE(IDoorOfDoom);

// The resting-realm reveal.
class IValhalla {
public:
    enum class eState : int32_t { Activate = 0, DoorJustOpened = 1, PreCorvinReveal = 2 };
    virtual ~IValhalla() = default;
    // The reveal's camera pan; completes when the pan has ended.
    virtual Engine::Task<void> PlayCameraPan(eState state) = 0;
};
ENGINE_INTERFACE(IValhalla);

// A visitor that comes back on a timer (the merchant, the advertising-reward visitor).
class IRecurringVisitor {
public:
    virtual ~IRecurringVisitor() = default;
    // When the visitor allows it, its waiting ends at once and it comes (then `onTriggered`).
    virtual void AllowTrigger(std::function<void()> onTriggered) = 0;
};
ENGINE_INTERFACE(IRecurringVisitor);

// The day's stage as the tasks reach its objects; none of them is always there.
class ICutsceneStage {
public:
    virtual ~ICutsceneStage() = default;
    virtual IDoorOfDoom* DoorOfDoom() = 0;
    virtual IValhalla* Valhalla() = 0;
    virtual IRecurringVisitor* TradeVisitor() = 0;
    virtual IRecurringVisitor* AdRewardVisitor() = 0;
};
ENGINE_INTERFACE(ICutsceneStage);

// ---- The end-of-day levels

class ICutsceneAscensionLevel {
public:
    virtual ~ICutsceneAscensionLevel() = default;
    // The first riches with piles and the first dragon become active (the dragon the camera's default target).
    virtual void AssignActiveDragon() = 0;
    virtual DragonInstance* ActiveDragonInstance() = 0;
    virtual Engine::Transform* ActiveRichesTransform() = 0;
    virtual void StartFlyToRiches() = 0;
    // The active dragon flies to the riches (progress reset when asked); `onArrived` at the end.
    virtual void FlyDragonToRiches(DragonInstance* dragon, Engine::Transform* riches, float jumpHeight,
                                   bool resetProgress, std::function<void()> onArrived) = 0;
    virtual void FlyToRichesComplete() = 0;
    // The minigame's graph may begin (the level's AllowBeginStateMachine flag).
    virtual bool BeginStateMachineAllowed() const = 0;
    virtual int CommanderCount() const = 0;
    // Piles still standing on the active riches (0 without active riches), and on all riches.
    virtual int ActiveRichesPilesRemaining() const = 0;
    virtual int PilesRemaining() const = 0;
};
ENGINE_INTERFACE(ICutsceneAscensionLevel);

class ICutsceneGachaLevel {
public:
    virtual ~ICutsceneGachaLevel() = default;
    // The first dragon with rewards left becomes active.
    virtual void AssignActiveDragon() = 0;
    virtual DragonInstance* ActiveDragonInstance() = 0;
    // The first dragon receives all rewards of the ascension.
    virtual void BeginGacha() = 0;
    virtual int RemainingRewardCount(DragonInstance* dragon) = 0;
    // The active dragon pukes its next reward.
    virtual void PukeReward() = 0;
    // Opens the reward dialog with the dragon's first remaining reward; when it closes, the reward
    // leaves the dragon, the active dragon is cleared and `onShown` runs.
    virtual void ShowPukedReward(std::function<void()> onShown) = 0;
};
ENGINE_INTERFACE(ICutsceneGachaLevel);

// ---- Flows of the day (bound services)

class IAscensionFlow {
public:
    virtual ~IAscensionFlow() = default;
    virtual void BeginAscension() = 0;
    // Pauses or resumes the ascension's timers.
    virtual void PauseAscensionGameplay(bool pause) = 0;
    virtual void OnMinigameComplete() = 0;
};
ENGINE_INTERFACE(IAscensionFlow);

class IGachaFlow {
public:
    virtual ~IGachaFlow() = default;
    virtual void OnGachaComplete() = 0;
};
ENGINE_INTERFACE(IGachaFlow);

class IRateAppPrompt {
public:
    virtual ~IRateAppPrompt() = default;
    virtual void Show() = 0;
};
ENGINE_INTERFACE(IRateAppPrompt);

class IActivatedDealPresenter {
public:
    virtual ~IActivatedDealPresenter() = default;
    // The oldest activated deal leaves the queue and its dialog opens.
    virtual void ShowActivatedDeal() = 0;
};
ENGINE_INTERFACE(IActivatedDealPresenter);

// The goal service's reward presentation.
class IGoalRewardPresentation {
public:
    virtual ~IGoalRewardPresentation() = default;
    // The next claim of that goal shows no reward.
    virtual void SuppressRewardsForGoal(const std::string& goalId) = 0;
};
ENGINE_INTERFACE(IGoalRewardPresentation);

// ---- Dialogs and screens

// The tutorial scrim dialog: a darkened background, a call-out arrow and a message box, and
// the two places the highlight task lifts objects to and remembers them by.
class IScrimOverlay {
public:
    virtual ~IScrimOverlay() = default;
    virtual void ShowMessageContainer(bool show) = 0;
    virtual void ShowCallOutArrow(bool show) = 0;
    virtual void SetBGAlpha(float alphaNormalized) = 0;
    // Where a lifted object is placed.
    virtual Engine::RectTransform* ObjectParentRect() = 0;
    // The remembered parent of the lifted object.
    virtual Engine::Transform* SelectableParentTransform() = 0;
    virtual void SetSelectableParent(Engine::Transform* parent) = 0;
    // The canvas group's transform: the home of the call-out parts.
    virtual Engine::Transform* CanvasGroupTransform() = 0;
    // Moves the call-out arrow and the message box under `newParent`.
    virtual void ReparentChildren(Engine::Transform* newParent, bool retainWorldPos) = 0;
    virtual void PlaceCallOut(float arrowAngleOffPositiveYAxis, Engine::Vector2 callOutPadding,
                              Engine::Vector2 messagePadding, bool flipHandOnX) = 0;
};
ENGINE_INTERFACE(IScrimOverlay);

// The new-goal dialog.
class INewGoalOverlay {
public:
    virtual ~INewGoalOverlay() = default;
    virtual void Initialize(const std::string& goalId) = 0;
    virtual void SetGoalImage(const std::string& imageName) = 0;
};
ENGINE_INTERFACE(INewGoalOverlay);

// The live event's currency tutorial dialog.
class IEventCurrencyFTUEOverlay {
public:
    virtual ~IEventCurrencyFTUEOverlay() = default;
    virtual void SetCurrencyTagCategory(CategoryEnums::eTagCategory category) = 0;
    virtual void InitializeCurrency() = 0;
};
ENGINE_INTERFACE(IEventCurrencyFTUEOverlay);

// The ascension screen's phases.
class IAscensionView {
public:
    enum class eViewState : int32_t {
        None = -1,
        Activate = 0,
        NIS = 1,
        AllowTap = 2,
        GetReady = 3,
        TimeOver = 4,
        AllPilesComplete = 5,
        Complete = 6,
    };
    virtual ~IAscensionView() = default;
    virtual void SetState(eViewState state) = 0;
};
ENGINE_INTERFACE(IAscensionView);

class IAscensionRewardView {
public:
    virtual ~IAscensionRewardView() = default;
    virtual void ShowNextButton() = 0;
};
ENGINE_INTERFACE(IAscensionRewardView);

// ---- Finding them

// The gameplay service's active level or choreographer as the interface asked for; none
// without a gameplay service or when it is something else.
template <class T>
T* ActiveLevelAs(ICutsceneGameplay* gameplay) {
    return gameplay != nullptr ? dynamic_cast<T*>(gameplay->ActiveLevelComponent()) : nullptr;
}

template <class T>
T* ChoreographerAs(ICutsceneGameplay* gameplay) {
    return gameplay != nullptr ? dynamic_cast<T*>(gameplay->ChoreographerComponent()) : nullptr;
}

// The first of the gameplay service's spawned units with that object name; none without one.
Engine::GameObject* FirstUnitNamed(ICutsceneGameplay* gameplay, const std::string& name);

} // namespace Cindervale
