/*
 * Shows the stage's door and ties its look to the lock state in the user record. Initialize comes
 * first: it resolves the services, loads the rigs, gathers the renderers and applies the stored
 * state. Later state changes go through SetState, which starts the idle loop and saves the record,
 * while one-shot animations go through SetAnimation against the same active state. A click runs
 * DoorSelected as a stored task, and clicks are ignored until that task completes.
 */
#include "stage/DoorOfDoomInstance.h"

#include <array>
#include <utility>

#include "cutscenes/IRigsService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "gameplay/GameplayService.h"
#include "kernel/CindervaleUserService.h"
#include "kernel/Utilities.h"
#include "stage/IStageChoreography.h"

namespace Cindervale {

namespace {

using LockState = IDoorOfDoom::LockState;

// The size is part of the type, so a new lock state needs both a row here and a larger count.
// These spellings are also the keys of DoorAnimMap in templates, so renaming one makes templates
// that use the old key fail to load.
constexpr std::array<std::pair<LockState, const char*>, 13> kLockStateNames{{
    {LockState::None, "None"},
    {LockState::ThreeLocks, "ThreeLocks"},
    {LockState::ThreeLocksCracked, "ThreeLocksCracked"},
    {LockState::TwoLocks, "TwoLocks"},
    {LockState::TwoLocksCracked, "TwoLocksCracked"},
    {LockState::OneLock, "OneLock"},
    {LockState::OneLockCracked, "OneLockCracked"},
    {LockState::Open, "Open"},
    {LockState::Closed, "Closed"},
    {LockState::JustWarlock, "JustWarlock"},
    {LockState::Smoking, "Smoking"},
    {LockState::Overgrown, "Overgrown"},
    {LockState::OneLockWarlock, "OneLockWarlock"},
}};

} // namespace

// A value with no row comes back as its number, for example 99 as "99", which ParseLockState does
// not accept on the way back.
std::string LockStateName(LockState state) {
    for (const auto& [value, name] : kLockStateNames)
        if (value == state) return name;
    return std::to_string(static_cast<int>(state));
}

std::optional<LockState> ParseLockState(std::string_view name) {
    for (const auto& [value, text] : kLockStateNames)
        if (name == text) return value;
    return std::nullopt;
}

void DoorOfDoomInstance::DeclareInjectedFields(Brasswick::Core::InjectedFields<DoorOfDoomInstance>& fields) {
    fields.Inject("userService", &DoorOfDoomInstance::userService, {.isPrivate = true, .optional = true});
    fields.Inject("rigsService", &DoorOfDoomInstance::rigsService, {.isPrivate = true, .optional = true});
    fields.Inject("gameplayService", &DoorOfDoomInstance::gameplayService, {.isPrivate = true, .optional = true});
}

Engine::Task<void> DoorOfDoomInstance::Initialize() {
    Brasswick::Core::Utilities::ResolveDependencies(this, false);
    // The door can be destroyed while a rig loads, so this reference is tested after each await
    // before a member is touched.
    Engine::Ref<DoorOfDoomInstance> self(this);
    // The flag keeps a repeated Initialize from adding the listener again.
    if (!buttonBound && DoorButton) {
        buttonBound = true;
        DoorButton->onClick.AddListener(Engine::MakeDelegate(this, &DoorOfDoomInstance::OnButtonClicked));
    }
    std::shared_ptr<Brasswick::Core::IRigsService> rigs = rigsService;
    if (rigs) {
        const Engine::GameObject* doorRig = co_await rigs->LoadRig(DoorRigName);
        if (!self) co_return;
        if (doorRig != nullptr) {
            Engine::GameObject* door = Engine::GameObject::Instantiate(*doorRig, transform(), false);
            skeleton = Engine::Ref<Engine::SkeletonAnimation>(door->GetComponentInChildren<Engine::SkeletonAnimation>(true));
        }
        const Engine::GameObject* handRig = co_await rigs->LoadRig(HandRigName);
        if (!self) co_return;
        if (handRig != nullptr)
            handPoint = Engine::Ref<Engine::GameObject>(Engine::GameObject::Instantiate(
                *handRig, handPointParent ? handPointParent.Get() : transform(), false));
    } else {
        Engine::Log::Error("[DoorOfDoomInstance][Initialize] No rigs service to load the door");
    }

    // Runs after the rigs are instantiated so that the loaded door's renderers are in the list
    // SetSortingLayer walks.
    renderers.clear();
    for (Engine::Renderer* renderer : GetComponentsInChildren<Engine::Renderer>(true)) renderers.emplace_back(renderer);
    if (Engine::SkeletonAnimation* door = skeleton.Get()) door->SetToSetupPose();
    // World-space canvases draw through the gameplay camera that shows the world; the door's
    // canvas needs no camera of its own.
    const auto record = userService ? userService->DragonUserData() : nullptr;
    // Comes last because the idle loop needs the skeleton. Without a user record the door shows
    // ThreeLocks, and SetState then has nothing to save.
    SetState(record ? static_cast<LockState>(record->LockState) : LockState::ThreeLocks);
}

void DoorOfDoomInstance::SetState(LockState state) {
    // Must be set before SetAnimation, which looks up the animations by activeState.
    activeState = state;
    SetAnimation(StateType::Idle);
    if (const auto record = userService ? userService->DragonUserData() : nullptr) {
        record->LockState = static_cast<int32_t>(state);
        userService->SaveUser();
    }
}

void DoorOfDoomInstance::SetAnimation(StateType type) {
    // A state absent from the table is logged and the current animation is left as it is; SetState
    // still stores such a state.
    const auto found = DoorAnimMap.find(activeState);
    if (found == DoorAnimMap.end()) {
        Engine::Log::Error("Attempt to get anim for state " + LockStateName(activeState));
        return;
    }
    const DoorStateAnim& set = found->second;
    std::string name;
    bool loop = false;
    switch (type) {
    case StateType::Idle:
        name = set.IdleAnimation;
        loop = true;
        break;
    case StateType::Tapped: name = set.TappedAnimation; break;
    case StateType::LockBreak: name = set.LockBreakAnimation; break;
    case StateType::OpenDoor: name = set.OpenDoorAnimation; break;
    case StateType::CloseDoor: name = set.CloseDoorAnimation; break;
    default: return;
    }
    Engine::SkeletonAnimation* door = skeleton.Get();
    if (name.empty() || door == nullptr) return;
    door->state().SetAnimation(0, name, loop);
    // A one-shot falls back to the state's idle loop as soon as it ends.
    if (!loop && !set.IdleAnimation.empty()) door->state().AddAnimation(0, set.IdleAnimation, true, 0.0f);
}

void DoorOfDoomInstance::OnButtonClicked() {
    // A tap while the last one is still being answered (its reveal playing) is not taken.
    if (selection.IsValid() && !selection.IsCompleted()) return;
    selection = DoorSelected();
}

Engine::Task<void> DoorOfDoomInstance::DoorSelected() {
    Engine::Ref<DoorOfDoomInstance> self(this);
    SetAnimation(StateType::Tapped);
    OnDoorTapped.Invoke();
    // Listeners of OnDoorTapped may destroy the door or change its state, so both are checked
    // after the event. A listener that moves Overgrown to Closed thus stops the reveal.
    if (!self || activeState != LockState::Overgrown) co_return;
    Engine::Ref<CindervaleGameplayService> gameplay = gameplayService;
    auto* stage = ActiveLevelAs<ICutsceneStage>(gameplay.Get());
    IValhalla* valhalla = stage != nullptr ? stage->Valhalla() : nullptr;
    if (valhalla == nullptr) co_return;
    co_await valhalla->PlayCameraPan(IValhalla::eState::PreCorvinReveal);
    if (!self) co_return;
    if (auto* choreography = ChoreographerAs<IStageChoreography>(gameplay.Get()))
        choreography->FocusOnTransform(transform(), true, false, false, false);
}

void DoorOfDoomInstance::ShowTapHint(bool show) {
    Engine::Timeline* hint = show ? ShowTapHandDirector.Get() : HideTapHandDirector.Get();
    if (hint != nullptr) hint->Play();
}

// Promotion puts canvas and renderers on one layer; demotion sends them to separate ones, by
// default GameplayUI for the canvas and Gameplay for the renderers.
void DoorOfDoomInstance::SetSortingLayer(bool promote) {
    if (UICanvas) UICanvas->SetSortingLayerName(promote ? PromotionSortingLayerName : DemotionSortingLayerUIName);
    for (const auto& renderer : renderers)
        if (renderer) renderer->SetSortingLayerName(promote ? PromotionSortingLayerName : DemotionSortingLayerName);
}

ENGINE_COMPONENT(DoorOfDoomInstance);

} // namespace Cindervale
