/*
 * Directs play on the stage, ascension and gacha levels: it spawns the level, steers the camera,
 * flies dragons to their pedestals and stages upgrades and rewards. SpawnLevel works out which
 * kind of level came up and keeps a reference for that kind, and later methods test those
 * references to decide whether they apply. The camera follows a separate target object, so swipes
 * and focus moves mostly shift that target. Flights are queued as requests and sent from the
 * update, then finish through callbacks. Many steps end in a later frame, so coroutines and
 * callbacks hold references and test them again after a wait. Initialize comes first and registers
 * the listeners, which OnTeardown removes.
 */
#include "stage/CindervaleChoreographer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "assets/CindervaleAudioService.h"
#include "collection/DragonAttractionEntityPair.h"
#include "economy/CurrencyEvents.h"
#include "economy/ICharacter.h"
#include "economy/IProducerEntities.h"
#include "economy/IUpgradeableCurrency.h"
#include "engine/core/Awaiters.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "game/content/CindervaleContent.h"
#include "game/content/CindervaleDatabaseService.h"
#include "game/main/TicworkService.h"
#include "gameplay/GameplayService.h"
#include "gameplay/GameplayTuning.h"
#include "gameplay/InputService.h"
#include "gameplay/RenderingService.h"
#include "idle/EventManager.h"
#include "idle/IContent.h"
#include "idle/StaticDataManager.h"
#include "kernel/CategoryEnums.h"
#include "kernel/DiContainer.h"
#include "kernel/GameStateService.h"
#include "kernel/Messenger.h"
#include "kernel/SceneObjectUtility.h"
#include "kernel/UserService.h"
#include "stage/AscensionInstanceParams.h"
#include "stage/AttractionInstance.h"
#include "stage/DragonActorView.h"
#include "stage/DragonData.h"
#include "stage/DragonInstance.h"
#include "stage/IDragonIdentity.h"
#include "stage/IDragonSlots.h"
#include "stage/StageInstance.h"
#include "ui/hud/CindervaleUIService.h"

namespace Cindervale {

using Brasswick::Core::CameraService;
using Brasswick::Core::GameStateService;
using Brasswick::Core::MessageConstants;
using Brasswick::Core::Messenger;
using Brasswick::Core::Objects::GameplayInstanceParams;
using Brasswick::Core::Objects::LevelInstanceBase;
using Brasswick::UI::CindervaleUIService;
using eAttractionType = AttractionData::eAttractionType;
using eFlightType = LaunchTuningParams::eFlightType;
using eGameplayState = Brasswick::Core::GameplayService::eGameplayState;
using MessageId = MessageConstants::eMessageConstant;

namespace {

const Brasswick::Core::GameplayConfig& Tuning() { return Brasswick::Core::GameplayTuning::Config(); }

// Null both for an empty reference and for a unit that is not a dragon, so callers need one test
// only.
DragonInstance* AsDragon(const Engine::Ref<Brasswick::Core::Objects::UnitInstanceBase>& unit) {
    return dynamic_cast<DragonInstance*>(unit.Get());
}

// An id that does not parse to a known category counts as no gem bonus.
bool IsGemBonusCategory(const std::string& categoryId) {
    const auto category = CategoryEnums::TryParseModifier(categoryId);
    return category &&
           (*category == CategoryEnums::eModifierCategory::shrd_category_ascension_hard_currency_bonus_multiplicative ||
            *category == CategoryEnums::eModifierCategory::shrd_category_ascension_hard_currency_bonus_additive);
}

} // namespace

// Gesture input is live only while the last activated view is one of these. The list is built on
// the first call and shared afterwards.
const std::vector<std::string>& CindervaleChoreographer::GameplayViewTypes() {
    static const std::vector<std::string> names{
        Brasswick::UI::UIService::Name(Brasswick::UI::UIService::eBaseViewTypes::Gameplay),
        CindervaleUIService::Name(CindervaleUIService::eViewTypes::AscensionView),
        CindervaleUIService::Name(CindervaleUIService::eViewTypes::AscensionRewardView),
        CindervaleUIService::Name(CindervaleUIService::eViewTypes::SeasonSpellbookView),
    };
    return names;
}

void CindervaleChoreographer::DeclareInjectedFields(Brasswick::Core::InjectedFields<CindervaleChoreographer>& fields) {
    // Every field is optional, so a service may be absent and the methods below test for it before
    // use.
    const Engine::InjectOptions hidden{.isPrivate = true, .optional = true};
    fields.Inject("uiService", &CindervaleChoreographer::uiService, hidden);
    fields.Inject("ticworkService", &CindervaleChoreographer::ticworkService, hidden);
    fields.Inject("renderingService", &CindervaleChoreographer::renderingService, hidden);
    fields.Inject("audioService", &CindervaleChoreographer::audioService, hidden);
    fields.Inject("databaseService", &CindervaleChoreographer::databaseService, hidden);
    fields.Inject("userService", &CindervaleChoreographer::userService, hidden);
    fields.Inject("gemBonusSource", &CindervaleChoreographer::gemBonusSource, hidden);
}

// ---- level runner ----------------------------------------------------------------------

void CindervaleChoreographer::Initialize() {
    // Without the gameplay camera nothing is set up: no listeners are added and the base class is
    // not initialised.
    if (!CindervaleGameplayCamera) {
        Engine::Log::Error(kMissingCameraError);
        return;
    }
    // A camera already assigned to the base class field is kept; the gameplay camera only fills an
    // empty one.
    if (!GameplayCamera) GameplayCamera = Engine::Ref<Brasswick::Core::GameplayCameraBase>(CindervaleGameplayCamera.Get());
    if (CinematicGameplayCamera) CinematicGameplayCamera->Initialize();
    if (Engine::Transform* target = CameraTargetTransform())
        CindervaleGameplayCamera->SetDefaultTargetObject(Engine::Ref<Engine::Transform>(target));
    AddListeners();
    Brasswick::Core::SceneObjectUtility::SetActiveSafe(UpgradeOverlay.Get(), false);
    GameplayChoreographerBase::Initialize();
}

void CindervaleChoreographer::AddListeners() {
    // The flag makes a repeated Initialize harmless. Registering twice would run each handler
    // twice for one message.
    if (listening) return;
    listening = true;
    Messenger::AddListener<std::string>(MessageConstants::ViewActivated,
                                        Engine::MakeDelegate(this, &CindervaleChoreographer::OnViewActivated));
    Messenger::AddListener<>(MessageConstants::Name(MessageId::StageInitializedAndLoaded),
                             Engine::MakeDelegate(this, &CindervaleChoreographer::OnStageInitializedAndLoaded));
    Messenger::AddListener<>(MessageConstants::Name(MessageId::HideAllDragons),
                             Engine::MakeDelegate(this, &CindervaleChoreographer::HideAllDragons));
}

void CindervaleChoreographer::RemoveListeners() {
    // Mirrors AddListeners: the same three messages with delegates built from the same object and
    // methods. A listener added there needs its removal here, or the messenger would keep a
    // delegate to this object after teardown.
    if (!listening) return;
    listening = false;
    Messenger::RemoveListener<std::string>(MessageConstants::ViewActivated,
                                           Engine::MakeDelegate(this, &CindervaleChoreographer::OnViewActivated));
    Messenger::RemoveListener<>(MessageConstants::Name(MessageId::StageInitializedAndLoaded),
                                Engine::MakeDelegate(this, &CindervaleChoreographer::OnStageInitializedAndLoaded));
    Messenger::RemoveListener<>(MessageConstants::Name(MessageId::HideAllDragons),
                                Engine::MakeDelegate(this, &CindervaleChoreographer::HideAllDragons));
}

void CindervaleChoreographer::OnTeardown() {
    GameplayChoreographerBase::OnTeardown();
    RemoveListeners();
    // The manager saved by SpawnLevel is the one subscribed to, so the unsubscription has to
    // happen before the reference is dropped.
    if (eventManager)
        eventManager->Unsubscribe<Ticwork::CurrencyObtainedEvent>(
            Engine::MakeDelegate(this, &CindervaleChoreographer::OnCurrencyObtained));
    eventManager.reset();
}

std::shared_ptr<GameplayInstanceParams> CindervaleChoreographer::CreateInstanceParams() {
    // The same object is both returned and kept, so AscensionRewardCount and the gacha
    // choreography can later read what was collected in it.
    AscensionInitParams = std::make_shared<AscensionInstanceParams>();
    AscensionInitParams->RoundLength = 999.0f;
    AscensionInitParams->loadFromAssetBundle = true;
    return AscensionInitParams;
}

IAscensionLevel* CindervaleChoreographer::AscensionLevel() const {
    // The level is held as a reference to its base class and cast to the interface on each use. A
    // level that is gone or of another kind gives null, which callers treat as "not an ascension
    // level".
    return dynamic_cast<IAscensionLevel*>(ascensionInstance.Get());
}

IGachaLevel* CindervaleChoreographer::GachaLevel() const { return dynamic_cast<IGachaLevel*>(gachaLevelInstance.Get()); }

Engine::Task<void> CindervaleChoreographer::SpawnLevel(std::shared_ptr<GameplayInstanceParams> params) {
    // ActiveLevel is read only after the base has finished spawning; before that it would not yet
    // be the new level.
    co_await GameplayChoreographerBase::SpawnLevel(params);
    LevelInstanceBase* level = ActiveLevel.Get();
    // Each of the three references is set only when the level is of that kind and cleared
    // otherwise, so nothing remains from the previous level. With no level at all the casts give
    // null and all three are empty.
    stageInstance = Engine::Ref<StageInstance>(dynamic_cast<StageInstance*>(level));
    ascensionInstance = Engine::Ref<LevelInstanceBase>(dynamic_cast<IAscensionLevel*>(level) ? level : nullptr);
    gachaLevelInstance = Engine::Ref<LevelInstanceBase>(dynamic_cast<IGachaLevel*>(level) ? level : nullptr);

    ::Cindervale::CindervaleGameplayCamera* camera = CindervaleGameplayCamera.Get();
    // Moves the camera across the view plane and keeps its own depth. The raw pointer in both
    // lambdas is good enough because the coroutine does not wait again after this point.
    auto placeCamera = [camera](const Engine::Vector3& at) {
        if (camera == nullptr) return;
        camera->transform()->SetPosition({at.x, at.y, camera->transform()->position().z});
    };
    auto bound = [camera](Engine::Transform* lowerLeft, Engine::Transform* upperRight) {
        if (camera == nullptr) return;
        camera->LowerLeftBound = Engine::Ref<Engine::Transform>(lowerLeft);
        camera->UpperRightBound = Engine::Ref<Engine::Transform>(upperRight);
    };
    // One branch runs, tested in the order ascension, stage, gacha. Each gives the camera its
    // bounds from the level; where the camera starts depends on the level: the first spawned unit,
    // the stage's lower bound or the position the gacha level names.
    if (IAscensionLevel* ascension = AscensionLevel()) {
        const auto units = level->AllSpawnedUnits();
        if (!units.empty() && units.front()) placeCamera(units.front()->transform()->position());
        bound(ascension->LowerLeftBound(), ascension->UpperRightBound());
    } else if (StageInstance* stage = stageInstance.Get()) {
        ActivateDaytime();
        bound(stage->SwampLowerBound.Get(), stage->StageTopUpperBound.Get());
        if (stage->LowerBound) {
            const Engine::Vector3 start = stage->LowerBound->position();
            placeCamera(start);
            // The target is moved along with the camera, keeping its own depth. Left where it was,
            // it would draw the camera away from the start position.
            if (Engine::Transform* target = CameraTargetTransform())
                PlaceCameraTarget({start.x, start.y, target->position().z});
        }
    } else if (IGachaLevel* gacha = GachaLevel()) {
        placeCamera(gacha->InitialCameraPosition());
        bound(gacha->LowerLeftBound(), gacha->UpperRightBound());
    }
    if (camera != nullptr)
        if (Engine::Transform* target = CameraTargetTransform())
            camera->SetDefaultTargetObject(Engine::Ref<Engine::Transform>(target));

    // Subscribed exactly once, whatever the number of levels spawned.
    if (eventManager)
        eventManager->Unsubscribe<Ticwork::CurrencyObtainedEvent>(
            Engine::MakeDelegate(this, &CindervaleChoreographer::OnCurrencyObtained));
    // Resolved again for each level, since the service may hand out another manager. Without the
    // service both pointers become null, and obtained currencies are then not noticed here.
    eventManager = ticworkService ? ticworkService->ResolveFromTicwork<Ticwork::IEventManager>() : nullptr;
    staticDataManager = ticworkService ? ticworkService->ResolveFromTicwork<Ticwork::IStaticDataManager>() : nullptr;
    if (eventManager)
        eventManager->Subscribe<Ticwork::CurrencyObtainedEvent>(
            Engine::MakeDelegate(this, &CindervaleChoreographer::OnCurrencyObtained));
}

Engine::Task<void> CindervaleChoreographer::BeginChoreography(std::shared_ptr<GameplayInstanceParams> params) {
    co_await GameplayChoreographerBase::BeginChoreography(params);
    StageInstance* stage = stageInstance.Get();
    // The target gets its limits only when both ends exist; on the other kinds of level this step
    // is skipped.
    if (stage != nullptr && CameraTargetObject && stage->SwampLowerBound && stage->StageTopUpperBound)
        CameraTargetObject->SetBounds(stage->SwampLowerBound->position(), stage->StageTopUpperBound->position());
    Brasswick::Core::SceneObjectUtility::SetActiveSafe(UpgradeOverlay.Get(), false);
    // Scrolling is allowed last, once the target has its bounds and the overlay is off.
    SetAllowScroll(true);
}

void CindervaleChoreographer::UpdateChoreographer() {
    // A pause stops the base update as well as the flights. Queued requests are kept and go out
    // after the pause.
    if (gameplayService && gameplayService->IsPaused()) return;
    GameplayChoreographerBase::UpdateChoreographer();
    if (ActiveLevel) UpdatePendingDragonChoreos();
}

void CindervaleChoreographer::LateUpdateChoreographer() {
    GameplayChoreographerBase::LateUpdateChoreographer();
    ::Cindervale::CindervaleGameplayCamera* cinematic = CinematicGameplayCamera.Get();
    // The base updates the cut-scene camera already when it is that camera.
    if (cinematic != nullptr && static_cast<Brasswick::Core::GameplayCameraBase*>(cinematic) != NISCamera.Get())
        cinematic->UpdateCamera();
    // The cinematic camera counts only while it is enabled, so a disabled one that still has a way
    // to go does not report motion.
    cameraInMotion = (CindervaleGameplayCamera && CindervaleGameplayCamera->IsInMotion()) ||
                     (cinematic != nullptr && cinematic->enabled() && cinematic->IsInMotion());
}

void CindervaleChoreographer::EndChoreography(bool showMainMenu) {
    // Walks a copy of the commander list, so a Cleanup that changes the level's list cannot
    // disturb the loop.
    if (ActiveLevel)
        for (const auto& commander : std::vector(ActiveLevel->Commanders))
            if (auto* nest = dynamic_cast<AttractionInstance*>(commander.Get())) nest->Cleanup();
    // Flights not yet sent are dropped along with their callbacks, so nobody should wait on a
    // queued landing across the end of a level.
    mDragonChoreoStack.clear();
    if (CindervaleGameplayCamera) {
        CindervaleGameplayCamera->ResetToDefaultMoveSpeed();
        CindervaleGameplayCamera->ResetToDefaultMoveTarget();
    }
    if (gameplayService) gameplayService->SetGameplayState(eGameplayState::LevelComplete);
    GameplayChoreographerBase::EndChoreography(showMainMenu);
    // Cleared after the base has ended the level, so code that the base calls on the way can still
    // reach them.
    stageInstance = nullptr;
    ascensionInstance = nullptr;
    gachaLevelInstance = nullptr;
}

// The camera type is ignored: whichever is asked for, the gameplay camera goes back to its default
// target.
void CindervaleChoreographer::ActivateCamera(CameraService::eCameraType) {
    if (CindervaleGameplayCamera) CindervaleGameplayCamera->ResetToDefaultMoveTarget();
}

void CindervaleChoreographer::ResetCinematicCameraToGameplayCamera() {
    GameplayChoreographerBase::ResetCinematicCameraToGameplayCamera();
    if (!CinematicGameplayCamera || !CindervaleGameplayCamera) return;
    // The cinematic camera takes over the gameplay camera's default target and jumps there, so a
    // cut-scene starts from the same place instead of gliding in from its last one.
    CinematicGameplayCamera->SetDefaultTargetObject(CindervaleGameplayCamera->DefaultTargetObject);
    CinematicGameplayCamera->JumpToMoveTarget(false);
}

void CindervaleChoreographer::ShowMainMenu() {
    // The game state changes first, so whatever the view does on activation already sees the main
    // menu state.
    if (gameStateService) gameStateService->SetState(GameStateService::eState::MainMenu);
    ShowGameplayView();
}

// ---- input -----------------------------------------------------------------------------

void CindervaleChoreographer::SetAllowScroll(bool allow) {
    AllowScrollInspector = allow;
    Engine::Log::Info(std::string("[Gameplay] Allow Scroll set to ") + (allow ? "true" : "false"));
}

void CindervaleChoreographer::OnViewActivated(std::string viewName) {
    const auto& names = GameplayViewTypes();
    // Activating a view outside the list switches gestures off until a listed one is activated
    // again.
    gameplayActive = std::find(names.begin(), names.end(), viewName) != names.end();
}

void CindervaleChoreographer::UpdateInput() {
    // Input is ignored while a focus move is running, since a swipe would pull the target away
    // from the place being focused. FocusWait lifts that block.
    if (!gameplayActive || !AllowScrollInspector || cameraMovingToTransform) return;
    if (uiService && uiService->AnyActiveOverlays()) return;
    if (!inputService) return;
    using Heading = Brasswick::Core::HeadingData::eCompassHeading;
    for (const auto& slot : inputService->Gestures) {
        for (const auto& gesture : slot) {
            if (auto* tap = dynamic_cast<Brasswick::Core::GestureTap*>(gesture.get())) {
                // Heading None is passed for taps and swipes alike.
                if (tap->CheckComplete(Heading::None)) UpdateTap();
            } else if (auto* swipe = dynamic_cast<Brasswick::Core::GestureSwipe*>(gesture.get())) {
                // While the check succeeds the swipe drags the target. Once it fails, a swipe
                // marked as completed is treated as a release and makes the target glide.
                if (swipe->CheckComplete(Heading::None))
                    UpdateSwipe(*swipe, true);
                else if (swipe->Completed)
                    UpdateSwipe(*swipe, false);
            }
        }
    }
}

void CindervaleChoreographer::UpdateSwipe(Brasswick::Core::GestureSwipe& swipe, bool swipeActive) {
    StageInstance* stage = stageInstance.Get();
    Engine::Transform* target = CameraTargetTransform();
    // Swipes scroll the main stage only; on the other levels stageInstance is empty and nothing
    // moves.
    if (stage == nullptr || !CindervaleGameplayCamera || target == nullptr) return;
    if (swipeActive) {
        Engine::Vector3 position = target->position();
        // The target moves against the finger, as if the scene were being dragged. A swipe of 10
        // this frame with a damping of 0.5 lowers the target by 5.
        position.y -= swipe.ActiveSwipeThisFrame().y * Tuning().InputCameraDamping;
        if (stage->SwampLowerBound && stage->StageTopUpperBound) {
            const float low = stage->SwampLowerBound->position().y;
            const float high = stage->StageTopUpperBound->position().y;
            // The two bounds are sorted first because std::clamp requires its lower limit not to
            // exceed the upper one. With bounds at 20 and -5, a wanted height of 23 becomes 20.
            position.y = std::clamp(position.y, std::min(low, high), std::max(low, high));
        }
        PlaceCameraTarget(position);
        return;
    }
    // The target slides on with the camera's speed, never faster than the camera may move.
    Engine::Vector3 impulse = CindervaleGameplayCamera->CurrentVelocity;
    const float limit = Brasswick::Core::GameplayTuning::ConfigBase().CameraMaxMoveSpeed;
    // Limits the vertical speed in both directions: with a limit of 8 a velocity of -12 becomes
    // -8, and 5 stays 5. The target object is known to exist here, because its transform was
    // tested above.
    impulse.y = std::clamp(impulse.y, -limit, limit);
    CameraTargetObject->ApplyForce(impulse);
}

void CindervaleChoreographer::UpdateTap() {
    // Taps matter only on an ascension level, and only while it reports that a bite is possible.
    IAscensionLevel* ascension = AscensionLevel();
    if (ascension != nullptr && ascension->CanBite()) ascension->PerformBite();
}

// ---- camera ----------------------------------------------------------------------------

Engine::Transform* CindervaleChoreographer::CameraTargetTransform() const {
    return CameraTargetObject ? CameraTargetObject->transform() : nullptr;
}

void CindervaleChoreographer::PlaceCameraTarget(const Engine::Vector3& position) {
    // Warps rather than moves, so the target is at the new place at once and the camera does the
    // travelling.
    if (CameraTargetObject) CameraTargetObject->WarpToPosition(position);
}

// Moves the camera target to a transform and blocks gestures until the camera should have arrived.
// warp makes the camera jump there, overrideInput makes it follow the transform itself instead of
// the camera target, and applyOffset decides whether the offset is added to the target's place.
void CindervaleChoreographer::FocusOnTransform(Engine::Transform* target, bool warp, bool overrideInput,
                                               bool allowOffset, bool applyOffset) {
    ::Cindervale::CindervaleGameplayCamera* camera = CindervaleGameplayCamera.Get();
    if (target == nullptr || camera == nullptr) return;
    const Engine::Vector3 at = target->position();
    // Without allowOffset the x part cancels the transform's own x, which keeps the view centred.
    // For a transform at (3, 10) and a height of 2, the target with applyOffset goes to (0, 12);
    // with allowOffset also set it goes to (3, 12).
    const Engine::Vector3 offset(allowOffset ? 0.0f : -at.x, Tuning().HeightOffPedestalForCamera, 0.0f);
    if (Engine::Transform* cameraTarget = CameraTargetTransform()) {
        Engine::Vector3 position(at.x, at.y, cameraTarget->position().z);
        if (applyOffset) position = position + Engine::Vector3(offset.x, offset.y, 0.0f);
        PlaceCameraTarget(position);
    }
    // Has to follow the placing of the target above, or the camera would jump to the old position.
    if (warp) camera->JumpToMoveTarget(false);
    if (overrideInput) camera->SetMoveTargetObject(Engine::Ref<Engine::Transform>(target), offset);
    // Drops gestures already under way, so a swipe begun before the focus does not carry on after
    // it.
    if (inputService) inputService->ResetGestures();
    cameraMovingToTransform = true;
    // An earlier wait must be stopped, or it would end during this move and let gestures in too
    // soon.
    if (!focusRoutine.IsCompleted()) StopRoutine(focusRoutine);
    // The travel time is asked for last, when the target and any jump are settled, so it fits the
    // move that remains.
    focusRoutine = StartRoutine(FocusWait(camera->GetTimeToMoveTarget()));
}

Engine::Task<void> CindervaleChoreographer::FocusWait(float seconds) {
    // Real time: a focus made while the game is paused ends all the same.
    co_await Engine::SecondsRealtime(seconds);
    cameraMovingToTransform = false;
}

void CindervaleChoreographer::ResetCameraMoveTarget() {
    // Undoes the override that FocusOnTransform sets with overrideInput: the camera follows its
    // default target again.
    if (CindervaleGameplayCamera) CindervaleGameplayCamera->ResetToDefaultMoveTarget();
}

float CindervaleChoreographer::GetTimeToMoveTarget() const {
    // Zero without a camera, so routines that wait for this time go on without a delay.
    return CindervaleGameplayCamera ? CindervaleGameplayCamera->GetTimeToMoveTarget() : 0.0f;
}

void CindervaleChoreographer::PanCameraToSky() {
    StageInstance* stage = stageInstance.Get();
    ::Cindervale::CindervaleGameplayCamera* camera = CindervaleGameplayCamera.Get();
    if (stage == nullptr || camera == nullptr) return;
    Engine::Transform* target = nullptr;
    // Looks for the highest dragon of the ascension attraction and prefers its pedestal. The
    // dragon itself is used only when it has no pedestal.
    if (AttractionInstanceAscension* green = stage->AscensionAttraction()) {
        DragonInstance* highest = nullptr;
        for (const auto& dragon : green->Dragons())
            if (dragon && (highest == nullptr || dragon->transform()->position().y > highest->transform()->position().y))
                highest = dragon.Get();
        if (highest != nullptr)
            target = highest->PedestalParent ? highest->PedestalParent->transform() : highest->transform();
    }
    // With no attraction or no dragon in it, the top of the main area stands in. Without that
    // either, the camera is left alone.
    if (target == nullptr && stage->MainAreaUpperBound) target = stage->MainAreaUpperBound.Get();
    if (target == nullptr) return;
    // The found transform also becomes the default target, so a later reset to the default returns
    // here and not to the scrolling target.
    camera->SetDefaultTargetObject(Engine::Ref<Engine::Transform>(target));
    // The offset cancels the transform's x: a pedestal at x = 4 gets -4, so the view stays on the
    // centre line.
    camera->SetMoveTargetObject(Engine::Ref<Engine::Transform>(target), {-target->position().x, 0.0f, 0.0f});
    camera->JumpToMoveTarget(false);
}

void CindervaleChoreographer::ActivateNighttime() {
    if (CindervaleGameplayCamera) CindervaleGameplayCamera->SetBackgroundColour(Tuning().NighttimeColor);
    if (StageInstance* stage = stageInstance.Get())
        if (AttractionInstanceAscension* green = stage->AscensionAttraction()) green->SetTimeOfDay(false);
}

void CindervaleChoreographer::ActivateDaytime() {
    if (CindervaleGameplayCamera) CindervaleGameplayCamera->SetBackgroundColour(Tuning().DaytimeColor);
}

void CindervaleChoreographer::ShowAttractionUI(bool show) {
    // Does nothing unless a main stage is active.
    if (StageInstance* stage = stageInstance.Get())
        for (const auto& nest : stage->Attractions())
            if (nest) nest->ShowUI(show);
}

void CindervaleChoreographer::HideAllDragons() {
    if (ActiveLevel) ActiveLevel->HideAllUnits();
}

// ---- dragon flights --------------------------------------------------------------------

namespace {

std::vector<PendingDragonChoreography> MergeRequestsPerDragon(std::vector<PendingDragonChoreography> requests) {
    // A dragon asked for twice (a slot change and its day-start flight, say) flies once: a second
    // flight would replace the first and lose its callbacks, and whoever waits on them with it.
    // The first request's settings fly; every request's callbacks run, the first request's first.
    const auto chain = [](PendingDragonChoreography::DragonCallback& first,
                          PendingDragonChoreography::DragonCallback second) {
        // A request without a callback leaves the kept one as it is, and an empty kept slot simply
        // takes the later callback, so a wrapper is built only when both exist.
        if (!second) return;
        if (!first) {
            first = std::move(second);
            return;
        }
        first = [earlier = std::move(first), later = std::move(second)](DragonInstance& dragon) {
            // The first callback may destroy the dragon. The reference notices that, and the
            // second callback is then skipped.
            Engine::Ref<DragonInstance> alive(&dragon);
            earlier(dragon);
            if (alive) later(dragon);
        };
    };
    std::vector<PendingDragonChoreography> merged;
    for (auto& request : requests) {
        // Requests are matched by dragon and keep the order of first appearance: A1, B1, A2
        // becomes A1 with the callbacks of A2 added, then B1.
        auto same = std::find_if(merged.begin(), merged.end(), [&](const PendingDragonChoreography& kept) {
            return kept.DragonInstance.Get() == request.DragonInstance.Get();
        });
        if (same == merged.end()) {
            merged.push_back(std::move(request));
            continue;
        }
        chain(same->OnLanded, std::move(request.OnLanded));
        chain(same->OnLandingChoreoComplete, std::move(request.OnLandingChoreoComplete));
    }
    return merged;
}

} // namespace

std::shared_ptr<const LaunchTuningParams> CindervaleChoreographer::FlightParams(eFlightType type) const {
    return Tuning().GetFlightParams(type);
}

void CindervaleChoreographer::QueuePendingDragonChoreo(PendingDragonChoreography request) {
    // Nothing starts here. The request waits for UpdatePendingDragonChoreos, which also lets
    // several requests for one dragon made in the same frame be merged.
    mDragonChoreoStack.push_back(std::move(request));
}

void CindervaleChoreographer::UpdatePendingDragonChoreos() {
    if (mDragonChoreoStack.empty()) return;
    // The queue is taken out before any work, because sending a flight can run callbacks that
    // queue new ones. The clear gives the moved-from vector a definite empty state.
    std::vector<PendingDragonChoreography> queued = std::move(mDragonChoreoStack);
    mDragonChoreoStack.clear();
    std::vector<PendingDragonChoreography> ready;
    std::vector<PendingDragonChoreography> waiting;
    // Newest first: of several flights started together the oldest is sent last, so the
    // camera ends on its pedestal.
    for (auto it = queued.rbegin(); it != queued.rend(); ++it) {
        // A request whose dragon has gone is dropped, and its callbacks never run since there is
        // no dragon to pass them.
        if (!it->DragonInstance) continue;
        const AttractionInstance* nest = it->DragonInstance->GetComponentInParent<AttractionInstance>(true);
        // A dragon in an inactive nest waits and is looked at again on the next update. One
        // without a nest has nothing to wait for and goes now.
        if (nest == nullptr || nest->gameObject()->activeInHierarchy())
            ready.push_back(std::move(*it));
        else
            waiting.insert(waiting.begin(), std::move(*it));
    }
    // Requests queued while these are sent come after those still waiting.
    mDragonChoreoStack = std::move(waiting);
    // The loop above runs backwards, so requests 1, 2, 3 are sent as 3, 2, 1, while those still
    // waiting are put back as 1, 2, 3. Merging in this order means the newest request for a dragon
    // supplies the settings.
    for (auto& request : MergeRequestsPerDragon(std::move(ready))) SendDragonToPedestal(std::move(request));
}

// Ends in one of three ways: no pedestal, no flight, or a flight that finishes in CompleteLanding.
// The first two run the callbacks before returning, so a caller waiting for a landing is released
// there as well.
void CindervaleChoreographer::SendDragonToPedestal(PendingDragonChoreography request) {
    Engine::Ref<DragonInstance> dragon = request.DragonInstance;
    if (!dragon) return;
    PedestalInstance* pedestal = dragon->PedestalParent.Get();
    if (pedestal == nullptr) {
        Engine::Log::Error(std::string(kMissingPedestalError) + dragon->gameObject()->name());
        if (request.OnLanded) request.OnLanded(*dragon);
        // OnLanded may have destroyed the dragon, so the reference is tested again before the
        // second callback.
        if (dragon && request.OnLandingChoreoComplete) request.OnLandingChoreoComplete(*dragon);
        return;
    }
    const bool isEgg = dragon->IsEgg();
    const auto card = dragon->Card();
    const bool canUpgrade = card && card->CanUpgrade();
    const AttractionInstance* nest = dragon->GetComponentInParent<AttractionInstance>(true);
    const auto nestParams = nest != nullptr ? nest->AttractionParams() : nullptr;
    const auto generator = nestParams ? nestParams->Generator : nullptr;
    // A nest without a generator, or a dragon without a nest, counts as buyable and bought, so a
    // missing economy entry does not hold the dragon back.
    const bool canBuy = !generator || generator->CanBuy();
    const bool bought = !generator || generator->IsBought();
    const auto data = dragon->DragonData();
    // A dragon without data is treated as a regular one.
    const eAttractionType kind = data ? data->AttractionType : eAttractionType::Regular;
    // A regular dragon flies as soon as its nest is bought. The other kinds must also be obtained
    // and have a visible pedestal: an obtained royal dragon in a bought nest still stays grounded
    // if its pedestal is hidden.
    const bool flies = kind == eAttractionType::Regular ? bought
                                                        : dragon->IsObtained() && bought && !pedestal->HiddenPedestal;
    (void)canUpgrade;

    if (!flies) {
        // Without a flight only an egg that can be bought is shown; otherwise the model is hidden.
        // The dragon is still put on its pedestal and marked as being there. The camera does not
        // move and the landing message is not sent.
        dragon->ShowModel(isEgg && canBuy, false);
        dragon->WarpToPedestal();
        dragon->IsOnPedestal = true;
        if (request.OnLanded) request.OnLanded(*dragon);
        if (dragon && request.OnLandingChoreoComplete) request.OnLandingChoreoComplete(*dragon);
        return;
    }

    if (request.ShowGameplayView) ShowGameplayView();
    // Done before the flight starts, so the camera is already set on the pedestal that the dragon
    // comes down to.
    if (request.OverrideCamera) FocusOnTransform(pedestal->transform(), request.WarpCamera, true, false, true);
    dragon->ShowModel(true, false);
    const Engine::Vector3 spot = pedestal->transform()->position();
    // The flight starts straight above the pedestal at the dragon's own depth. For a pedestal at
    // (2, 5) and a spawn height of 3 it starts at (2, 8).
    dragon->transform()->SetPosition(
        {spot.x, spot.y + Tuning().HeightOffPedestalForHatchSpawn, dragon->transform()->position().z});
    Engine::Ref<CindervaleChoreographer> self(this);
    dragon->FlyToPedestal(
        [self, dragon, request]() {
            // The flight ends in a later frame, by which time either object may be gone. The
            // request is captured by copy, so its callbacks and flags are still there.
            if (!self || !dragon) return;
            dragon->IsOnPedestal = true;
            // A dragon that is no longer an egg finishes its hatching here. This comes before
            // OnLanded, so the callback sees the finished dragon.
            if (!dragon->IsEgg()) dragon->EggHatchComplete();
            if (request.OnLanded) request.OnLanded(*dragon);
            // Tested again because OnLanded is outside code and may have removed the dragon or
            // this object.
            if (!self || !dragon) return;
            // Without a camera override there is no view to give back, so the landing is completed
            // at once. Otherwise the camera rests on the dragon for the tuned delay first.
            if (!request.OverrideCamera) {
                self->CompleteLanding(dragon, request);
                return;
            }
            self->CreateCountdownTimer(std::string(kDragonLandingCountdownPrefix) + dragon->gameObject()->name(),
                                       Tuning().DragonLandingInputDelay,
                                       [self, dragon, request]() {
                                           if (self && dragon) self->CompleteLanding(dragon, request);
                                       },
                                       true);
        },
        FlightParams(isEgg ? eFlightType::EggDrop : eFlightType::Relaxed));
}

// Gives the camera back, announces the landing and runs the last callback, in that order. A
// callback that starts a new focus is therefore not undone by the reset.
void CindervaleChoreographer::CompleteLanding(Engine::Ref<DragonInstance> dragon,
                                              const PendingDragonChoreography& request) {
    if (request.OverrideCamera && CindervaleGameplayCamera) {
        if (Engine::Transform* target = CameraTargetTransform()) {
            const Engine::Vector3 at = CindervaleGameplayCamera->transform()->position();
            // The scrolling target is moved to where the camera stands before the camera returns
            // to it. Otherwise the reset could send the view back to the place the target had
            // before.
            PlaceCameraTarget({at.x, at.y, target->position().z});
        }
        CindervaleGameplayCamera->ResetToDefaultMoveTarget();
    }
    Messenger::Broadcast<IDragonIdentity*>(MessageConstants::Name(MessageId::DragonLandedOnPedestal),
                                           dynamic_cast<IDragonIdentity*>(dragon.Get()));
    // Listeners of the landing message may destroy the dragon, so it is tested once more.
    if (dragon && request.OnLandingChoreoComplete) request.OnLandingChoreoComplete(*dragon);
}

// ---- new dragons -----------------------------------------------------------------------

void CindervaleChoreographer::OnCurrencyObtained(Ticwork::CurrencyObtainedEvent& event) {
    if (!ActiveLevel || ActiveLevel->Commanders.empty()) return;
    auto* gameplay = dynamic_cast<CindervaleGameplayService*>(gameplayService.Get());
    // New dragons are staged only during the main stage. A currency obtained in another gameplay
    // state is left out here.
    if (gameplay == nullptr || gameplay->ActiveState != CindervaleGameplayService::eCindervaleGameplayState::MainStage)
        return;
    std::shared_ptr<Ticwork::ICurrency> currency = event.currency();
    if (!currency || !databaseService) return;
    const std::string dragonId = databaseService->UpgradeableIdFromCurrencyId(currency->staticDataId());
    // An empty id means the currency does not belong to a dragon.
    if (dragonId.empty()) return;
    // The new card may take an empty slot, which decides the pedestal the dragon flies to.
    if (Brasswick::Core::DiContainer::Instance())
        if (const auto slots = Brasswick::Core::DiContainer::Resolve<IDragonSlots>(false)) slots->FillEmptySlots();
    const auto known = databaseService->DragonIdToDragonInstanceMap.find(dragonId);
    // A dragon that already has an instance is only flown to its pedestal; a new one is spawned
    // first. For a known dragon the method ends here even when no flight can be queued, so no
    // second instance is made.
    if (known != databaseService->DragonIdToDragonInstanceMap.end()) {
        auto* dragon = dynamic_cast<DragonInstance*>(known->second.Get());
        if (dragon != nullptr && stageInstance) {
            PendingDragonChoreography request;
            request.DragonInstance = Engine::Ref<DragonInstance>(dragon);
            request.OnLanded = &DragonInstance::PlayNewEggIntro;
            QueuePendingDragonChoreo(std::move(request));
        }
        return;
    }
    // The event goes back to its pool when this returns: the routine keeps the currency.
    if (isActiveAndEnabled()) StartRoutine(SpawnObtainedDragon(std::move(currency), dragonId));
}

// Currency and id are taken by value because the coroutine goes on after the caller has returned.
Engine::Task<void> CindervaleChoreographer::SpawnObtainedDragon(std::shared_ptr<Ticwork::ICurrency> currency,
                                                                std::string dragonId) {
    const std::shared_ptr<DragonData> data = databaseService ? databaseService->DragonDataFromId(dragonId) : nullptr;
    if (!data || !ActiveLevel) co_return;
    AttractionInstance* nest = nullptr;
    for (const auto& commander : ActiveLevel->Commanders) {
        auto* candidate = dynamic_cast<AttractionInstance*>(commander.Get());
        if (candidate == nullptr) continue;
        const eAttractionType kind = candidate->AttractionType();
        // Only ascension and royal dragons get a nest here, namely the first one of the same type.
        // For a regular dragon the search finds nothing and the routine stops without spawning.
        if ((data->AttractionType == eAttractionType::Ascension || data->AttractionType == eAttractionType::Royal) &&
            kind == data->AttractionType) {
            nest = candidate;
            break;
        }
    }
    if (nest == nullptr) co_return;
    auto params = std::make_shared<DragonInstanceParams>();
    params->UnitData = data;
    if (staticDataManager) params->CharacterData = staticDataManager->GetData<Ticwork::ICharacterData>(data->MetadataId);
    params->UpgradeableCurrency = std::dynamic_pointer_cast<Ticwork::IUpgradeableCurrency>(currency);
    // The nest may be destroyed during the two waits below, so it is held as a reference and
    // tested after each of them together with the dragon.
    Engine::Ref<AttractionInstance> nestRef(nest);
    Engine::Ref<Brasswick::Core::Objects::UnitInstanceBase> unit = co_await Brasswick::Core::Objects::UnitInstanceBase::SpawnUnit(
        params, Brasswick::Core::Objects::eControlType::CPU, nest->UnitTemplate);
    Engine::Ref<DragonInstance> dragon(dynamic_cast<DragonInstance*>(unit.Get()));
    if (!dragon || !nestRef) co_return;
    co_await dragon->Initialize(Brasswick::Core::Objects::eControlType::CPU);
    if (!dragon || !nestRef) co_return;
    dragon->SetFacing(ActionEnum::eFacing::Right);
    // Joined to the nest before the message goes out, so listeners find the dragon in its place.
    nestRef->AddUnit(*dragon);
    nestRef->ParentUnit(*dragon);
    Messenger::Broadcast(MessageId::DragonSpawnedDuringGameplay);
    const bool rewardsOpen = uiService && uiService->GetOverlay("OverlayRewards") != nullptr;
    // While the rewards overlay is open no flight is queued, because the flight would move the
    // camera behind it. The dragon has been spawned and announced all the same.
    if (rewardsOpen || !stageInstance) co_return;
    PendingDragonChoreography request;
    request.DragonInstance = dragon;
    // The camera follows unless the pedestal is hidden. A dragon without a pedestal also gets
    // true, which has no effect because SendDragonToPedestal returns before it reads the flag.
    request.OverrideCamera = !(dragon->PedestalParent && dragon->PedestalParent->HiddenPedestal);
    request.OnLanded = &DragonInstance::PlayNewEggIntro;
    QueuePendingDragonChoreo(std::move(request));
}

// ---- upgrades, purchases, highlights -----------------------------------------------------

void CindervaleChoreographer::ShowGameplayView() {
    if (uiService) uiService->ActivateView(Brasswick::UI::UIService::eBaseViewTypes::Gameplay);
}

void CindervaleChoreographer::DismissOverlay(int overlay) {
    if (uiService) uiService->DismissOverlay(static_cast<CindervaleUIService::eOverlayTypes>(overlay));
}

void CindervaleChoreographer::UpgradeDragon(DragonInstance& dragon) {
    // An inactive object starts no routine, so the upgrade is then not staged.
    if (isActiveAndEnabled()) StartRoutine(UpgradeDragonSequence(Engine::Ref<DragonInstance>(&dragon)));
}

Engine::Task<void> CindervaleChoreographer::UpgradeDragonSequence(Engine::Ref<DragonInstance> dragon) {
    if (!dragon) co_return;
    const auto params = dragon->DragonParams();
    const auto data = dragon->DragonData();
    if (!params || !params->SubscribeToEvents || !data) co_return;
    std::shared_ptr<Ticwork::Cindervale::DragonAttractionEntityPair> pair;
    if (databaseService) {
        const auto found = databaseService->DragonIdToDragonAttractionEntityMap.find(data->MetadataId);
        if (found != databaseService->DragonIdToDragonAttractionEntityMap.end()) pair = found->second;
    }
    const bool hasNest = pair && pair->Attraction;
    const bool nestBought = hasNest && pair->Attraction->IsBought();
    // A dragon with a nest needs that nest to be bought. Without a nest entry a regular dragon
    // stops here, while the other kinds go on.
    if (!nestBought && (hasNest || data->AttractionType == eAttractionType::Regular)) co_return;

    DismissOverlay(static_cast<int>(CindervaleUIService::eOverlayTypes::OverlayDragonCardDetails));
    ShowGameplayView();
    // Jumps to the dragon with the full offset. overrideInput is off, so the camera keeps its
    // present move target and only the scrolling target is moved.
    FocusOnTransform(dragon->transform(), true, false, true, true);
    const std::shared_ptr<Brasswick::Core::ChoreographyEvent> shot = Tuning().UpgradeDragonCameraChoreo;
    if (shot) QueueEvent(shot);
    HighlightDragon(*dragon, true);
    // The wait covers the part of the shot before the zoom goes back: a duration of 2 with a
    // fraction of 0.75 holds for 1.5 seconds. Without a shot the hold is 0.
    const float hold = shot ? shot->Duration * shot->PctCompleteToResetZoom : 0.0f;
    co_await Engine::Seconds(hold);
    if (CindervaleGameplayCamera) {
        CindervaleGameplayCamera->ResetToDefaultMoveTarget();
        if (Engine::Transform* target = CameraTargetTransform()) {
            const Engine::Vector3 at = CindervaleGameplayCamera->transform()->position();
            // The target takes the camera's height but x = 0, so scrolling resumes on the centre
            // line at the height the player is looking at.
            PlaceCameraTarget({0.0f, at.y, target->position().z});
        }
    }
    // Queues the level's initial camera settings after the upgrade shot.
    if (ActiveLevel) QueueEvent(ActiveLevel->CameraInitParams);
    // The dragon may have gone during the hold, so the reference is tested before its layer is put
    // back.
    if (dragon) HighlightDragon(*dragon, false);
}

void CindervaleChoreographer::UpgradeAttraction(AttractionInstance& nest) {
    // A nest that has not been purchased is left alone, before any overlay is closed or sound
    // played.
    if (!nest.IsPurchased()) return;
    DismissOverlay(static_cast<int>(CindervaleUIService::eOverlayTypes::OverlayAttractionCardDetails));
    ShowGameplayView();
    if (audioService) audioService->PlaySFX(Ticwork::Cindervale::AudioTypes::eSFX::UpgradeBusiness);
    FocusOnTransform(nest.transform(), true, false, false, true);
    ShowScrim(true);
    // Lifts the nest to its highlight layer while the scrim is up; the countdown below lowers it
    // again.
    nest.SetSortingLayer(true);
    // The timer outlives this call and the nest passed in, so the callback holds a reference
    // instead of the parameter.
    Engine::Ref<AttractionInstance> lifted(&nest);
    CreateCountdownTimer(kAttractionUpgradeCountdown, Tuning().TotalUpgradeChoreoDurationSeconds,
                         [lifted]() {
                             if (lifted) lifted->SetSortingLayer(false);
                         },
                         true);
}

void CindervaleChoreographer::PurchaseAttraction(AttractionInstance& nest) {
    if (audioService) audioService->PlaySFX(Ticwork::Cindervale::AudioTypes::eSFX::OpenBusiness);
    ShowGameplayView();
    // No warp: the camera travels to the nest, whereas an upgrade or an automation jumps to it.
    FocusOnTransform(nest.transform(), false, false, false, true);
}

void CindervaleChoreographer::AutomateAttraction(AttractionInstance& nest) {
    if (audioService) audioService->PlaySFX(Ticwork::Cindervale::AudioTypes::eSFX::AutomateBusiness);
    DismissOverlay(static_cast<int>(CindervaleUIService::eOverlayTypes::OverlayDragonCardDetails));
    ShowGameplayView();
    // As for an upgrade the camera jumps to the nest, but there is no scrim or change of layer to
    // undo later.
    FocusOnTransform(nest.transform(), true, false, false, true);
}

void CindervaleChoreographer::ShowScrim(bool useDuration) {
    if (!UpgradeOverlay) return;
    // Activated before Initialize, so the scrim starts up on an active object.
    Brasswick::Core::SceneObjectUtility::SetActiveSafe(UpgradeOverlay.Get(), true);
    if (auto* scrim = UpgradeOverlay->GetComponent<IHighlightScrim>()) scrim->Initialize(useDuration);
}

void CindervaleChoreographer::HideScrim() {
    if (!UpgradeOverlay) return;
    // A scrim component is asked to shut itself down and so decides when its object goes. An
    // overlay without one is switched off directly.
    if (auto* scrim = UpgradeOverlay->GetComponent<IHighlightScrim>())
        scrim->Shutdown();
    else
        Brasswick::Core::SceneObjectUtility::SetActiveSafe(UpgradeOverlay.Get(), false);
}

void CindervaleChoreographer::HighlightDragon(DragonInstance& dragon, bool highlight) {
    // No canvas and not part of the interface, so ending the highlight returns the renderers to
    // the gameplay layer. Each highlight needs its matching call with false, which also takes the
    // scrim away.
    SetSortingLayer(dragon.gameObject(), dragon.PromotionSortingLayerName, nullptr, highlight, false);
    if (highlight)
        ShowScrim(false);
    else
        HideScrim();
}

void CindervaleChoreographer::HighlightDragon(DragonInstance* dragon, bool highlight) {
    // Accepts null for callers that look a dragon up and may not find it.
    if (dragon != nullptr) HighlightDragon(*dragon, highlight);
}

void CindervaleChoreographer::HighlightDoorOfDoom(bool highlight) {
    StageInstance* stage = stageInstance.Get();
    if (stage == nullptr || !stage->DoorOfDoomInstance) return;
    // The door changes its own layer; only the scrim is handled here. Without a stage or a door
    // the scrim is not touched either.
    stage->DoorOfDoomInstance->SetSortingLayer(highlight);
    if (highlight)
        ShowScrim(false);
    else
        HideScrim();
}

int CindervaleChoreographer::AscensionRewardCount() const {
    // Zero until CreateInstanceParams has made the parameters.
    return AscensionInitParams ? static_cast<int>(AscensionInitParams->RewardList().size()) : 0;
}

void CindervaleChoreographer::HighlightObject(Engine::GameObject* object, const std::string& promotionLayer,
                                              Engine::Canvas* canvas, bool highlight, bool isGameplayUI) {
    // Unlike the dragon version this can carry a canvas, and isGameplayUI decides which layer the
    // object falls back to.
    SetSortingLayer(object, promotionLayer, canvas, highlight, isGameplayUI);
    if (highlight)
        ShowScrim(false);
    else
        HideScrim();
}

void CindervaleChoreographer::SetSortingLayer(Engine::GameObject* object, const std::string& promotionLayer,
                                              Engine::Canvas* canvas, bool promote, bool isGameplayUI) {
    using Brasswick::Core::SceneObjectUtility;
    // Promotion wins over the interface flag, which matters only on the way back. The original
    // layer is not remembered, so an object that began on some third layer does not return to it.
    const std::string layer = promote        ? promotionLayer
                              : isGameplayUI ? SceneObjectUtility::kGameplayUISortingLayer
                                             : SceneObjectUtility::kGameplaySortingLayer;
    // The canvas is set before the object is tested, so a call with a canvas alone works.
    if (canvas != nullptr) canvas->SetSortingLayerName(layer);
    if (object == nullptr) return;
    for (Engine::Renderer* renderer : object->GetComponentsInChildren<Engine::Renderer>(true))
        renderer->SetSortingLayerName(layer);
}

// ---- gacha level -----------------------------------------------------------------------

void CindervaleChoreographer::BeginAscensionGachaChoreography() {
    // The running level's parameters come first; the ones kept from CreateInstanceParams are used
    // only when the service or its parameters are missing.
    const GameplayInstanceParams* params =
        gameplayService && gameplayService->ActiveInitParams ? gameplayService->ActiveInitParams.get()
                                                             : AscensionInitParams.get();
    // Parameters that carry no ascension outcome, or none at all, give null here and lead to the
    // less happy music.
    const auto* outcome = dynamic_cast<const IAscensionOutcome*>(params);
    if (audioService)
        audioService->PlayMusic(outcome != nullptr && outcome->CompletedAllRewards() ? Ticwork::Cindervale::AudioTypes::eMusic::RewardCollectionGood
                                                                                     : Ticwork::Cindervale::AudioTypes::eMusic::RewardCollectionBad);
    if (ActiveLevel) {
        Engine::Transform* highest = nullptr;
        for (const auto& unit : ActiveLevel->AllSpawnedUnits())
            if (unit && (highest == nullptr || unit->transform()->position().y > highest->position().y))
                highest = unit->transform();
        // Starts the view at the highest unit with a jump. A level without units leaves the camera
        // where it is.
        if (highest != nullptr) FocusOnTransform(highest, true, false, false, true);
    }
    if (CindervaleGameplayCamera) CindervaleGameplayCamera->SetMoveSpeed(Tuning().AscensionGachaIntroCameraMoveSpeed);
}

void CindervaleChoreographer::BeginGemBonusChoreography() {
    auto* view = uiService ? dynamic_cast<IGemBonusView*>(
                                 uiService->GetView(CindervaleUIService::eViewTypes::AscensionRewardView))
                           : nullptr;
    // The view shows its currency rewards before the pan starts, so they are up when GemBonusPan
    // sets the first amount.
    if (view != nullptr) view->ShowCurrencyRewards();
    std::vector<Engine::Ref<DragonInstance>> gemDragons;
    if (ActiveLevel)
        for (const auto& unit : ActiveLevel->AllSpawnedUnits()) {
            DragonInstance* dragon = AsDragon(unit);
            const auto card = dragon != nullptr ? dragon->Card() : nullptr;
            const auto modifiers = card ? card->modifierDataCollection() : nullptr;
            if (!modifiers) continue;
            // Once per gem-bonus record: a dragon with two is visited twice.
            for (const auto& modifier : modifiers->modifierDatas())
                if (modifier && IsGemBonusCategory(modifier->modifierCategoryId())) gemDragons.emplace_back(dragon);
        }
    // A pan still running is stopped first, or two routines would move the same camera target and
    // write the same bonus.
    if (!gemBonusRoutine.IsCompleted()) StopRoutine(gemBonusRoutine);
    gemBonusRoutine = StartRoutine(GemBonusPan(std::move(gemDragons)));
}

// Visits each listed dragon in turn and raises the bonus bar as it goes, then moves to the top of
// the level and reports completion. The list is taken by value because the routine uses it up.
Engine::Task<void> CindervaleChoreographer::GemBonusPan(std::vector<Engine::Ref<DragonInstance>> gemDragons) {
    // The view is looked up at every use and not kept, since it may close during one of the waits.
    auto rewardView = [this]() {
        return uiService ? dynamic_cast<IGemBonusView*>(
                               uiService->GetView(CindervaleUIService::eViewTypes::AscensionRewardView))
                         : nullptr;
    };
    auto bonusOf = [this](const DragonInstance& dragon) {
        return gemBonusSource ? gemBonusSource->GemBonusOf(dragon) : 0.0;
    };
    // A dragon's share counts when it is shown, and once however often it is listed, so the
    // bar ends at the whole bonus once every shown dragon is visited.
    auto shownBonusOf = [&bonusOf](const DragonInstance& dragon) {
        return dragon.gameObject()->activeInHierarchy() ? bonusOf(dragon) : 0.0;
    };
    // The bar starts at the total less the share of each shown dragon. With a total of 100, A
    // worth 30 listed twice and B worth 20, it starts at 50, then shows 80 after A, still 80 after
    // A's second visit, and 100 after B.
    double startBonus = gemBonusSource ? gemBonusSource->TotalGemBonus() : 0.0;
    for (size_t i = 0; i < gemDragons.size(); ++i) {
        const DragonInstance* dragon = gemDragons[i].Get();
        // Only the entries before this one are searched, so the first listing of a dragon is
        // subtracted and later ones are not.
        const bool listedBefore = std::any_of(gemDragons.begin(), gemDragons.begin() + static_cast<std::ptrdiff_t>(i),
                                              [dragon](const auto& earlier) { return earlier.Get() == dragon; });
        if (dragon != nullptr && !listedBefore) startBonus -= shownBonusOf(*dragon);
    }
    if (IGemBonusView* view = rewardView()) view->SetGemBonus(startBonus);
    for (const auto& dragon : gemDragons)
        if (dragon) dragon->PlayAnimationFromAction(ActionEnum::eAction::ReadyToPuke);
    // Drops any target override, so the camera follows the scrolling target that the loop moves.
    if (CindervaleGameplayCamera) CindervaleGameplayCamera->ResetToDefaultMoveTarget();

    std::vector<Engine::Ref<DragonInstance>> done;
    while (true) {
        // Reached after the last dragon, or at once when the list was empty. Either way the loop
        // ends by break and the completion below is still reported.
        if (gemDragons.empty()) {
            IGachaLevel* gacha = GachaLevel();
            if (gacha != nullptr && gacha->UpperRightBound() != nullptr) {
                FocusOnTransform(gacha->UpperRightBound(), false, false, false, true);
                co_await Engine::Seconds(GetTimeToMoveTarget());
            }
            break;
        }
        Engine::Ref<DragonInstance> dragon = gemDragons.front();
        if (CindervaleGameplayCamera) CindervaleGameplayCamera->SetMoveSpeed(Tuning().HardCurrencyCameraMoveSpeed);
        if (dragon) {
            if (Engine::Transform* target = CameraTargetTransform())
                PlaceCameraTarget({0.0f, dragon->transform()->position().y + Tuning().HardCurrencyCameraOffset,
                                   target->position().z});
        }
        // The travel time is read after the speed and the target are set, so the wait fits this
        // move.
        co_await Engine::Seconds(GetTimeToMoveTarget());
        // Removed before the test for a vanished dragon; otherwise the continue would meet the
        // same entry for ever.
        gemDragons.erase(gemDragons.begin());
        if (!dragon) continue;
        // A dragon listed twice is asked for its gems twice but is entered here once.
        if (std::none_of(done.begin(), done.end(), [&](const auto& seen) { return seen.Get() == dragon.Get(); }))
            done.push_back(dragon);
        dragon->SetGemPukeRequested();
        // The dragon's own share shows over it.
        if (dragon->gameObject()->activeInHierarchy())
            if (::Cindervale::DragonActorView* actorView = dragon->DragonActorView.Get())
                actorView->DisplayGemBonus(bonusOf(*dragon));
        // Summed afresh from the starting value on each visit instead of added to the last amount,
        // so a repeated visit cannot count a share twice.
        double shown = startBonus;
        for (const auto& seen : done)
            if (seen) shown += shownBonusOf(*seen);
        if (IGemBonusView* view = rewardView()) view->SetGemBonus(shown);
    }
    // Sent once, when the pan is over, if the view is still there. A pan stopped by a newer one
    // does not get this far.
    if (IGemBonusView* view = rewardView()) view->GemRewardsComplete();
}

// ---- end game --------------------------------------------------------------------------

void CindervaleChoreographer::OnStageInitializedAndLoaded() {
    // The end game starts once per user: a user already marked is turned away here, as is a call
    // without user data or the service needed to look up the content.
    if (!userService || !userService->UserData || userService->UserData->HasReachedEndGame || !ticworkService) return;
    const auto content = std::dynamic_pointer_cast<Ticwork::Cindervale::CindervaleContent>(
        ticworkService->ResolveFromTicwork<Ticwork::IContent>());
    // Content of another type, or a stage that is not the end-game one, leaves the user unmarked,
    // so a later stage load is tested again.
    if (!content || !content->OnEndGameStage()) return;
    // Marked before the message goes out, so a listener that reloads the stage cannot repeat it.
    userService->UserData->HasReachedEndGame = true;
    Messenger::Broadcast(MessageId::EndGameStart);
    // Saved after the listeners have run; until then the mark in memory already prevents a repeat.
    userService->SaveUser();
}

ENGINE_COMPONENT(CindervaleChoreographer);

} // namespace Cindervale
