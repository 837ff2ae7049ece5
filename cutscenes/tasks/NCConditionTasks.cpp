/*
 * Answers cut-scene graph conditions, either from a latch set by a bus message or by polling game
 * state at the moment of the check. Latches subscribe on enabling and then only report their flag.
 * The camera and path conditions pick their object on enabling and keep it for the visit, while
 * the level conditions resolve the gameplay service again at each check. When a collaborator is
 * missing, the dragon and pile conditions answer true and the other polled ones false.
 */
#include "cutscenes/tasks/NCConditionTasks.h"

#include "cutscenes/NISService.h"
#include "cutscenes/tasks/CutsceneCollaborators.h"
#include "engine/core/Log.h"
#include "gameplay/ICutsceneGameplay.h"
#include "kernel/DiContainer.h"
#include "kernel/InjectAttribute.h"
#include "kernel/Messenger.h"
#include "kernel/Utilities.h"

using Brasswick::Core::Messenger;
using Brasswick::Core::MessageConstants;
using MessageId = MessageConstants::eMessageConstant;

namespace {
const Engine::InjectOptions kPrivate{.isPrivate = true, .optional = true};

Cindervale::NISService* ResolveNIS() {
    auto service = Brasswick::Core::DiContainer::Resolve<Cindervale::NISService>(false);
    return service.get();
}

// The active level as `T`, the gameplay service resolved from the container; none without either.
template <class T>
T* ActiveLevel() {
    std::shared_ptr<ICutsceneGameplay> gameplay = Brasswick::Core::DiContainer::Resolve<ICutsceneGameplay>(false);
    return Cindervale::ActiveLevelAs<T>(gameplay.get());
}
} // namespace

// ---- Cameras

void NCCondCameraNotMoving::DeclareInjectedFields(Engine::InjectedFields<NCCondCameraNotMoving>& fields) {
    fields.Inject("gameplayService", &NCCondCameraNotMoving::gameplayService, kPrivate);
}

void NCCondCameraNotMoving::OnEnabled() {
    ICutsceneGameplay* gameplay = gameplayService.Get();
    // Cleared first, so a visit without a gameplay service cannot reuse the camera of an earlier
    // visit.
    camera = nullptr;
    if (gameplay != nullptr)
        camera = CameraType == Brasswick::Core::CameraService::eCameraType::Gameplay ? gameplay->GameplayCamera()
                                                                                     : gameplay->CinematicCamera();
}

bool NCCondCameraNotMoving::OnCheck() {
    // The camera belongs to the gameplay service: read it only while that is alive.
    if (camera == nullptr || !gameplayService) return false;
    return camera->IsAtTarget(MovementTolerance);
}

// ---- Message latches

NCMessageLatch::~NCMessageLatch() { StopListening(); }

// The flag is reset before the early return. Built with (true, false), a latch needs a new message
// on each visit; with (false, true), a message caught in visit one makes visit two true at once.
void NCMessageLatch::OnEnable() {
    if (_clearOnDisable) _flag = false;
    if (_listening) return;
    // The name is kept for the removal: MessageName() may follow an editable field, and the
    // destructor can no longer reach the derived override.
    _listeningTo = MessageName();
    Messenger::AddListener(_listeningTo, Engine::MakeDelegate(this, &NCMessageLatch::OnMessage));
    _listening = true;
}

// Listening ends with the visit even under keepListening, so messages sent between visits are not
// caught.
void NCMessageLatch::OnDisable() {
    StopListening();
    if (_clearOnDisable) _flag = false;
}

void NCMessageLatch::StopListening() {
    if (!_listening) return;
    // Lowered so that a later call, such as the destructor's after OnDisable, does nothing.
    _listening = false;
    Messenger::RemoveListener(_listeningTo, Engine::MakeDelegate(this, &NCMessageLatch::OnMessage));
}

void NCMessageLatch::OnMessage() {
    _flag = true;
    if (!_keepListening) StopListening();
}

// ---- Paths

void NCCondNISFollowPathComplete::OnEnable() {
    actor = nullptr;
    Cindervale::NISService* nis = ResolveNIS();
    if (nis == nullptr || nis->ActiveNISScene() == nullptr) {
        Engine::Log::Error("Attempt to follow spline with no active NIS scene");
        return;
    }
    // Looked up once per enabling: an actor that appears later is not found until the next visit,
    // and the check stays false.
    actor = Engine::Ref<Brasswick::Core::Objects::NISActorInstanceBase>(nis->GetNamedActor(ActorName));
    if (!actor) Engine::Log::Error("Attempt to follow spline, couldn't find actor " + ActorName);
}

bool NCCondNISFollowPathComplete::OnCheck() {
    Brasswick::Core::Objects::NISActorInstanceBase* found = actor.Get();
    Brasswick::Core::NIS::SplineFollower* follower = found != nullptr ? found->SplineFollower.Get() : nullptr;
    // The follower is read at each check, so one attached after enabling counts. 0.99 is still
    // under way, 1.0 is complete.
    return follower != nullptr && follower->ClampedPercent() >= 1.0;
}

// ---- Skipping

void NCCondSkipActiveNIS::DeclareInjectedFields(Engine::InjectedFields<NCCondSkipActiveNIS>& fields) {
    fields.Inject("nisService", &NCCondSkipActiveNIS::nisService, kPrivate);
}

void NCCondSkipActiveNIS::OnInit() { Brasswick::Core::Utilities::ResolveDependencies(this, false); }

bool NCCondSkipActiveNIS::OnCheck() {
    Cindervale::NISService* nis = nisService.Get();
    return nis != nullptr && nis->SkipActiveNIS;
}

// ---- The day's levels

bool NCCondCheckActiveDragonNull::OnCheck() {
    auto* gacha = ActiveLevel<Cindervale::ICutsceneGachaLevel>();
    return gacha == nullptr || gacha->ActiveDragonInstance() == nullptr;
}

// With no active piles left but two elsewhere, the answer is true by default and false with
// CheckAllPiles.
bool NCCondCheckPileComplete::OnCheck() {
    auto* ascension = ActiveLevel<Cindervale::ICutsceneAscensionLevel>();
    if (ascension == nullptr) return true;
    return (CheckAllPiles ? ascension->PilesRemaining() : ascension->ActiveRichesPilesRemaining()) <= 0;
}

bool NCCondCheckStart::OnCheck() {
    auto* ascension = ActiveLevel<Cindervale::ICutsceneAscensionLevel>();
    // Unlike the two conditions above, no level means false here. Permission to begin is asked
    // only with CheckAllowBegin set and a count above zero.
    return ascension != nullptr && ascension->CommanderCount() > 0 &&
           (!CheckAllowBegin || ascension->BeginStateMachineAllowed());
}

ENGINE_GRAPH_TASK(NCCondCameraNotMoving);
ENGINE_GRAPH_TASK(NCCondDragonHatchComplete);
ENGINE_GRAPH_TASK(NCCondRewardConsumed);
ENGINE_GRAPH_TASK(NCCondStageIntializedAndLoaded);
ENGINE_GRAPH_TASK(NCCondStringMessageReceived);
ENGINE_GRAPH_TASK(NCCondNISFollowPathComplete);
ENGINE_GRAPH_TASK(NCCondSkipActiveNIS);
ENGINE_GRAPH_TASK(NCCondCheckActiveDragonNull);
ENGINE_GRAPH_TASK(NCCondCheckPileComplete);
ENGINE_GRAPH_TASK(NCCondCheckStart);
