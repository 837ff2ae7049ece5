/*
 * Loads and drives one previewed dragon, along with its props, camera target and flight marker.
 * Names passed in are looked up in maps built from the database, or parsed into enum values, and
 * then become spawns, animations or flights. Loads are coroutines that wait partway, so they test
 * their references again after waiting, and a generation number lets the newest dragon load win.
 * Props, animations, flights and Tick share the DragonInstance field, reading it at the time of
 * the call and allowing for null. The maps must be populated before a load by id can succeed.
 */
#include "tools/debug/DebugModelPreviewService.h"

#include <array>
#include <cctype>
#include <utility>

#include "cutscenes/tasks/CutsceneCollaborators.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/content/CindervaleDatabaseService.h"
#include "gameplay/GameplayCameraBase.h"
#include "gameplay/GameplayService.h"
#include "gameplay/UnitInstanceBase.h"
#include "kernel/Utilities.h"
#include "stage/StageInstanceParams.h"

namespace Cindervale {

namespace {

using eFlightType = LaunchTuningParams::eFlightType;
using Brasswick::Core::Objects::eControlType;
using Brasswick::Core::Objects::UnitInstanceBase;

// Serves both the list of names and the parser, so each name offered also parses back. Its order
// is the order shown. Keep the count of 6 equal to the number of rows: too small does not compile,
// and too large leaves null names for ParseFlightType to compare against.
constexpr std::array<std::pair<eFlightType, const char*>, 6> FlightTypeNames{{
    {eFlightType::None, "None"},
    {eFlightType::Relaxed, "Relaxed"},
    {eFlightType::EggDrop, "EggDrop"},
    {eFlightType::AscensionBetweenPiles, "AscensionBetweenPiles"},
    {eFlightType::Takeoff, "Takeoff"},
    {eFlightType::AscensionMinigameComplete, "AscensionMinigameComplete"},
}};

// Looks at the last character alone: "64" and "-8" pass, "Idle" and empty text do not, and a name
// that ends in a digit passes too. The cast is needed because isdigit is undefined for negative
// char values.
bool IsNumber(const std::string& text) {
    return !text.empty() && std::isdigit(static_cast<unsigned char>(text.back())) != 0;
}

// A released pointer counts as meant for the UI when its press began over a raycast target or
// it is lifted over one.
bool OverUI(const Engine::Touch& touch) {
    return touch.overUi || Engine::EventSystem::RaycastTopmost(touch.position) != nullptr;
}

} // namespace

void DebugModelPreviewService::DeclareInjectedFields(
    Brasswick::Core::InjectedFields<DebugModelPreviewService>& fields) {
    // With either service absent the tool still runs: the lists stay empty, or the camera and
    // tuning lookups return null.
    const Engine::InjectOptions optional{.isPrivate = true, .optional = true};
    fields.Inject("databaseService", &DebugModelPreviewService::databaseService, optional);
    fields.Inject("gameplayService", &DebugModelPreviewService::gameplayService, optional);
}

// ---- lists -----------------------------------------------------------------------------------

void DebugModelPreviewService::PopulateMaps() {
    PopulateDragonList();
    PopulatePropList();
}

void DebugModelPreviewService::PopulateDragonList() {
    // Cleared before the database test, so a missing table leaves an empty list instead of stale
    // entries, and a repeated call does not meet its own earlier ids as duplicates.
    dragonMap.Clear();
    if (!databaseService || !databaseService->Dragons) return;
    // Null entries are dropped here, which lets DragonNames dereference every entry without a
    // test.
    for (const auto& dragon : databaseService->Dragons->GetAllObjects())
        if (dragon) dragonMap.AddObject(dragon->MetadataId, dragon);
}

void DebugModelPreviewService::PopulatePropList() {
    // Follows the same order as the dragon list, and PropNames relies on the same null filter.
    propMap.Clear();
    if (!databaseService || !databaseService->Props) return;
    for (const auto& prop : databaseService->Props->GetAllObjects())
        if (prop) propMap.AddObject(prop->MetadataId, prop);
}

std::vector<std::string> DebugModelPreviewService::DragonNames() const {
    // Every entry sits under its own metadata id.
    std::vector<std::string> names;
    for (const auto& dragon : dragonMap.GetAllObjects()) names.push_back(dragon->MetadataId);
    return names;
}

std::vector<std::string> DebugModelPreviewService::PropNames() const {
    std::vector<std::string> names;
    for (const auto& prop : propMap.GetAllObjects()) names.push_back(prop->MetadataId);
    return names;
}

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid.
const std::vector<std::string>& DebugModelPreviewService::DragonAnimNames() {
    // The actions are None and one bit each, declared in rising order.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all{ActionEnum::Name(ActionEnum::eAction::None)};
        // Stops at bit 30, which keeps the shifted value positive in an int32_t. Bit 0 gives 1,
        // bit 3 gives 8.
        for (int bit = 0; bit < 31; ++bit) {
            const std::string name = ActionEnum::Name(static_cast<ActionEnum::eAction>(int32_t{1} << bit));
            // A value whose name ends in a digit is taken to have no action of its own. If bit 3
            // came back as "8", it would be left out of the list.
            if (!IsNumber(name)) all.push_back(name);
        }
        return all;
    }();
    return names;
}

const std::vector<std::string>& DebugModelPreviewService::FlightTunableNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const auto& [type, name] : FlightTypeNames) all.emplace_back(name);
        return all;
    }();
    return names;
}

// The comparison is exact and case-sensitive: "Relaxed" is found, "relaxed" gives nullopt. "None"
// is a real kind, so it returns a filled optional, which callers must not confuse with nullopt.
std::optional<LaunchTuningParams::eFlightType> DebugModelPreviewService::ParseFlightType(const std::string& name) {
    for (const auto& [type, text] : FlightTypeNames)
        if (name == text) return type;
    return std::nullopt;
}

// ---- the dragon ------------------------------------------------------------------------------

void DebugModelPreviewService::AttemptLoad(const std::string& dragonId, ::Cindervale::DragonInstance* dragonTemplate,
                                           bool faceRight) {
    // An unknown id is turned away before a new generation number is taken, so the dragon on show
    // stays and a load already under way can still finish.
    if (!dragonMap.Contains(dragonId)) {
        Engine::Log::Error("Failed to load dragon " + dragonId);
        return;
    }
    // The number is raised while the arguments are built, before the coroutine body can compare
    // it. The template is wrapped in a Ref because the load outlives this call.
    _loading = StartRoutine(
        LoadDragon(dragonId, Engine::Ref<::Cindervale::DragonInstance>(dragonTemplate), faceRight, ++_loadGeneration));
}

// Parameters are taken by value because the coroutine goes on after the caller's arguments are
// gone; a reference to the id could dangle by the time the error message uses it.
Engine::Task<void> DebugModelPreviewService::LoadDragon(std::string dragonId,
                                                        Engine::Ref<::Cindervale::DragonInstance> dragonTemplate,
                                                        bool faceRight, int generation) {
    // One dragon at a time: the one on show goes before the next comes.
    if (::Cindervale::DragonInstance* previous = DragonInstance.Get()) Engine::Object::Destroy(previous->gameObject());
    // Cleared at once, so calls made while the new dragon spawns find none instead of the one
    // being destroyed.
    DragonInstance = nullptr;

    auto params = std::make_shared<DragonInstanceParams>();
    params->UnitData = dragonMap.FetchObject(dragonId);
    auto spawning =
        UnitInstanceBase::SpawnUnit(params, eControlType::CPU, Engine::Ref<UnitInstanceBase>(dragonTemplate.Get()));
    // Other calls can run during this wait, including another AttemptLoad, so the generation has
    // to be checked afterwards.
    Engine::Ref<UnitInstanceBase> unit = co_await spawning;
    Engine::Ref<::Cindervale::DragonInstance> dragon(dynamic_cast<::Cindervale::DragonInstance*>(unit.Get()));
    // Two quick loads show the rule: the first holds 1, the second raises the field to 2, and when
    // the first resumes, 1 differs from 2 and its dragon is destroyed.
    if (!dragon || generation != _loadGeneration) {
        // Not a dragon, or a newer load has started: this one is not shown.
        if (unit) Engine::Object::Destroy(unit->gameObject());
        // An overtaken load ends quietly; only the current one reports a failure.
        if (!dragon && generation == _loadGeneration) Engine::Log::Error("Failed to load dragon " + dragonId);
        co_return;
    }
    // Published before Initialize finishes, so Tick already updates this dragon and a newer load
    // can find and destroy it.
    DragonInstance = dragon;
    dragon->transform()->SetPosition(Engine::Vector3::zero());
    auto initialising = dragon->Initialize(eControlType::CPU);
    co_await initialising;
    // The second wait may also have seen the dragon destroyed or replaced. Comparing with the
    // field covers both, and keeps an old load from moving the camera.
    if (!dragon || DragonInstance.Get() != dragon.Get()) co_return;
    dragon->SetFacing(faceRight ? ActionEnum::eFacing::Right : ActionEnum::eFacing::Left);
    PointCameraAtDragon();
}

void DebugModelPreviewService::PointCameraAtDragon() {
    // The earlier target is of no use once the camera follows the new one.
    if (Engine::Transform* earlier = cameraTargetObject.Get()) Engine::Object::Destroy(earlier->gameObject());
    Engine::GameObject* target = Engine::GameObject::Create("ModelPreviewCameraTarget");
    target->transform()->SetPosition(Engine::Vector3::zero());
    // Stored before the camera is looked up, so the target is still found and destroyed by the
    // next load even when there is no camera now.
    cameraTargetObject = Engine::Ref<Engine::Transform>(target->transform());
    CindervaleGameplayCamera* camera = GameplayCamera();
    if (camera == nullptr) {
        Engine::Log::Error("[DebugModelPreviewService] No gameplay camera to show the dragon");
        return;
    }
    camera->SetDefaultTargetObject(cameraTargetObject);
    camera->TargetObjectOffset = Engine::Vector3(0, DragonYOffset, 0);
    // Sets the zoom straight away; Update then repeats it each frame.
    if (Engine::Camera* view = GameplayView())
        view->SetOrthographicSize(CameraZoom);
}

void DebugModelPreviewService::AttemtLoadProp(const std::string& propId, bool destroyPrevious) {
    ::Cindervale::DragonInstance* dragon = DragonInstance.Get();
    if (dragon == nullptr) {
        Engine::Log::Error("Load a dragon first before loading props");
        return;
    }
    if (!propMap.Contains(propId)) {
        Engine::Log::Error("Failed to load prop " + propId);
        return;
    }
    // The dragon's own routine: it stops with the dragon, whose props it fills.
    _loadingProp =
        dragon->StartRoutine(LoadProp(Engine::Ref<::Cindervale::DragonInstance>(dragon), propId, destroyPrevious));
}

Engine::Task<void> DebugModelPreviewService::LoadProp(Engine::Ref<::Cindervale::DragonInstance> dragon,
                                                      std::string propId, bool destroyPrevious) {
    if (destroyPrevious) dragon->DestroyProps();
    auto creating = dragon->CreateProps({propId});
    // The props must exist before they can be attached to bones, so parenting waits for creation
    // to end. The dragon may be gone by then, hence the test that follows.
    co_await creating;
    if (dragon) dragon->ParentPropsToBones();
}

void DebugModelPreviewService::PlayDragonAnim(const std::string& animName) {
    ::Cindervale::DragonInstance* dragon = DragonInstance.Get();
    if (dragon == nullptr) return;
    // Text that is no action gives an empty result and leaves the current animation alone.
    if (const auto action = ActionEnum::ParseAction(animName)) dragon->PlayAnimationFromAction(*action, false);
}

// ---- flights and the marker ------------------------------------------------------------------

bool DebugModelPreviewService::EnsureFlyTarget(bool offset) {
    // An existing marker is returned untouched, so the offset matters only to the call that
    // creates it. If HatchDragon made it, a later FlyDragonToTargetObject does not shift it.
    if (dragonFlyTargetInstance) return true;
    const PedestalInstance* prototype = DragonFlyTargetTemplate.Get();
    if (prototype == nullptr) {
        Engine::Log::Error("[DebugModelPreviewService] No fly target template");
        return false;
    }
    PedestalInstance* marker = Engine::GameObject::Instantiate(*prototype);
    if (marker == nullptr) return false;
    dragonFlyTargetInstance = Engine::Ref<PedestalInstance>(marker);
    // A template placed at (2, 0, 0) gives a marker at (3, 1, 1).
    if (offset) marker->transform()->SetPosition(marker->transform()->position() + Engine::Vector3(1, 1, 1));
    return true;
}

void DebugModelPreviewService::FlyDragonToTargetObject(const std::string& paramsName) {
    // The marker is made before the dragon is checked, so it appears even when no dragon is
    // loaded.
    if (!EnsureFlyTarget(true)) return;
    ::Cindervale::DragonInstance* dragon = DragonInstance.Get();
    if (dragon == nullptr) {
        Engine::Log::Error("Load a dragon before telling it to fly");
        return;
    }
    dragon->PedestalParent = dragonFlyTargetInstance;
    const auto type = ParseFlightType(paramsName);
    if (!type) return;
    dragon->FlyToTransform(dragonFlyTargetInstance->transform(), {}, FlightParams(*type), true);
}

void DebugModelPreviewService::HatchDragon() {
    if (!EnsureFlyTarget(false)) return;
    ::Cindervale::DragonInstance* dragon = DragonInstance.Get();
    if (dragon == nullptr) {
        Engine::Log::Error("Load a dragon before telling it to fly");
        return;
    }
    // FlyToPedestal is given no destination, so the marker has to be set as the pedestal first.
    dragon->PedestalParent = dragonFlyTargetInstance;
    dragon->FlyToPedestal([] {}, FlightParams(eFlightType::Relaxed));
}

void DebugModelPreviewService::MoveTargetObject(const Engine::Vector3& position) {
    // A tap before the first flight or hatch does nothing, since only those two create the marker.
    if (PedestalInstance* marker = dragonFlyTargetInstance.Get()) marker->transform()->SetPosition(position);
}

// ---- frames ----------------------------------------------------------------------------------

void DebugModelPreviewService::Update() {
    // Reapplied each frame so that a changed CameraZoom takes effect without a new load.
    if (Engine::Camera* view = GameplayView())
        view->SetOrthographicSize(CameraZoom);
}

void DebugModelPreviewService::Tick() {
    // Comes before the touch checks, whose early returns would otherwise stop the dragon's updates
    // on frames without a tap.
    if (::Cindervale::DragonInstance* dragon = DragonInstance.Get()) dragon->UpdateUnit();
    if (Engine::Input::touchCount() == 0) return;
    // Only the first touch counts, and it may be read only once the count is known not to be zero.
    const Engine::Touch& primary = Engine::Input::GetTouch(0);
    if (primary.phase != Engine::TouchPhase::Ended || OverUI(primary)) return;
    Engine::Camera* view = GameplayView();
    if (view == nullptr) return;
    Engine::Vector3 world = view->ScreenToWorldPoint(Engine::Vector3(primary.position.x, primary.position.y, 0));
    // Keeps the marker in the plane where the dragon is placed: a converted point of (3, 2, -10)
    // becomes (3, 2, 0).
    world.z = 0;
    MoveTargetObject(world);
}

CindervaleGameplayCamera* DebugModelPreviewService::GameplayCamera() const {
    CindervaleGameplayService* gameplay = gameplayService.Get();
    // Any missing link in the chain from service to choreographer to camera ends in null, which
    // PointCameraAtDragon reports.
    Brasswick::Core::GameplayChoreographerBase* choreographer = gameplay ? gameplay->Choreographer.Get() : nullptr;
    return choreographer ? dynamic_cast<CindervaleGameplayCamera*>(choreographer->GameplayCamera.Get()) : nullptr;
}

Engine::Camera* DebugModelPreviewService::GameplayView() const {
    const Brasswick::Core::GameplayService* gameplay = gameplayService.Get();
    return gameplay ? gameplay->GameplayCamera() : nullptr;
}

std::shared_ptr<const LaunchTuningParams> DebugModelPreviewService::FlightParams(eFlightType type) const {
    // The game's flight tunings live on its level choreographer.
    CindervaleGameplayService* gameplay = gameplayService.Get();
    // The choreographer is held by its base type, so the cast asks whether it also offers the
    // choreography interface. If it does not, the result is null, as it is without a service.
    auto* choreography = gameplay ? dynamic_cast<ICutsceneChoreography*>(gameplay->Choreographer.Get()) : nullptr;
    return choreography ? choreography->FlightParams(type) : nullptr;
}

ENGINE_COMPONENT(DebugModelPreviewService);

} // namespace Cindervale
