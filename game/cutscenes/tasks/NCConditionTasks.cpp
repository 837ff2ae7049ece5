/*
 * Answers yes-or-no questions for cut-scene graphs in two ways. The animation and landing
 * conditions subscribe to Messenger when enabled; a handler latches a flag and the check only
 * reads it, so an event between two checks still counts. The overlay and named-dragon conditions
 * read the game's state at each check instead. Except for the overlay condition, enabling must
 * come before checking, because it clears the old result and then subscribes or looks up the
 * dragon.
 */
#include "game/cutscenes/tasks/NCConditionTasks.h"

#include "economy/IUpgradeableCurrency.h"
#include "engine/core/Log.h"
#include "game/cutscenes/CindervaleNISActorInstance.h"
#include "gameplay/ICutsceneGameplay.h"
#include "kernel/InjectAttribute.h"
#include "kernel/MessageConstants.h"
#include "kernel/Messenger.h"
#include "kernel/Utilities.h"
#include "stage/DragonInstance.h"
#include "stage/IDragonIdentity.h"

using Brasswick::Core::Messenger;
using Brasswick::Core::MessageConstants;
using MessageId = MessageConstants::eMessageConstant;

namespace {
const Engine::InjectOptions kPrivate{.isPrivate = true, .optional = true};
// For a base's fields: private ones are not injected into derived tasks.
const Engine::InjectOptions kInherited{.optional = true};
} // namespace

// ---- Actor and dragon animation states

NCCondActorAnimationStateChanged::~NCCondActorAnimationStateChanged() { StopListening(); }

// Subscribes only for the kinds of state that are set; with both fields None nothing is subscribed
// and the check stays false. The listening flags stop a second enable without a disable from
// adding a handler twice.
void NCCondActorAnimationStateChanged::OnEnabled() {
    stateChanged = false;
    if (DragonActionState != Cindervale::ActionEnum::eAction::None && !listeningDragon) {
        Messenger::AddListener<Cindervale::CindervaleNISActorInstance*, Cindervale::ActionEnum::eAction, bool>(
            MessageConstants::Name(MessageId::DragonAnimationStateChanged),
            Engine::MakeDelegate(this, &NCCondActorAnimationStateChanged::OnDragonState));
        listeningDragon = true;
    }
    // Not an else: with both State and DragonActionState set, whichever matching message comes
    // first satisfies the condition.
    if (State != Cindervale::ActionEnum::eActorState::None && !listeningActor) {
        Messenger::AddListener<Brasswick::Core::Objects::NISActorInstanceBase*, Cindervale::ActionEnum::eActorState, bool>(
            MessageConstants::Name(MessageId::ActorStateChanged),
            Engine::MakeDelegate(this, &NCCondActorAnimationStateChanged::OnActorState));
        listeningActor = true;
    }
}

// Runs from both OnDisable and the destructor; the flags make a repeated call do nothing. Each
// removal must name the same message, argument types, object and method as its AddListener above.
void NCCondActorAnimationStateChanged::StopListening() {
    if (listeningDragon)
        Messenger::RemoveListener<Cindervale::CindervaleNISActorInstance*, Cindervale::ActionEnum::eAction, bool>(
            MessageConstants::Name(MessageId::DragonAnimationStateChanged),
            Engine::MakeDelegate(this, &NCCondActorAnimationStateChanged::OnDragonState));
    if (listeningActor)
        Messenger::RemoveListener<Brasswick::Core::Objects::NISActorInstanceBase*, Cindervale::ActionEnum::eActorState, bool>(
            MessageConstants::Name(MessageId::ActorStateChanged),
            Engine::MakeDelegate(this, &NCCondActorAnimationStateChanged::OnActorState));
    listeningDragon = listeningActor = false;
}

void NCCondActorAnimationStateChanged::OnDisable() { StopListening(); }

// An empty ActorName accepts whichever actor sent the message, even a null one; with a name set,
// null is rejected before its game object is read.
bool NCCondActorAnimationStateChanged::NameMatches(const Brasswick::Core::Objects::NISActorInstanceBase* actor) const {
    return ActorName.empty() || (actor != nullptr && actor->gameObject()->name() == ActorName);
}

void NCCondActorAnimationStateChanged::OnActorState(Brasswick::Core::Objects::NISActorInstanceBase* actor,
                                                    Cindervale::ActionEnum::eActorState state, bool entering) {
    // Without the latch test, the assignment below would let a later message for another state
    // turn a true result back to false. With Entry false, messages with entering true are dropped,
    // so only leaving the state counts.
    if (stateChanged || entering != Entry) return;
    stateChanged = state == State && NameMatches(actor);
}

void NCCondActorAnimationStateChanged::OnDragonState(Cindervale::CindervaleNISActorInstance* actor,
                                                     Cindervale::ActionEnum::eAction action, bool entering) {
    if (stateChanged || entering != Entry) return;
    stateChanged = action == DragonActionState && NameMatches(actor);
}

// ---- Dragon landings

NCCondDragonLandedOnPedestal::~NCCondDragonLandedOnPedestal() { StopListening(); }

void NCCondDragonLandedOnPedestal::OnEnable() {
    landed = false;
    if (listening) return;
    Messenger::AddListener<IDragonIdentity*>(MessageConstants::Name(MessageId::DragonLandedOnPedestal),
                                             Engine::MakeDelegate(this, &NCCondDragonLandedOnPedestal::OnLanded));
    listening = true;
}

void NCCondDragonLandedOnPedestal::OnDisable() {
    StopListening();
    landed = false;
}

void NCCondDragonLandedOnPedestal::StopListening() {
    if (!listening) return;
    listening = false;
    Messenger::RemoveListener<IDragonIdentity*>(MessageConstants::Name(MessageId::DragonLandedOnPedestal),
                                                Engine::MakeDelegate(this, &NCCondDragonLandedOnPedestal::OnLanded));
}

// The id must match exactly, so an empty MetadataId is no wildcard here, unlike ActorName above.
// After the first match the listener goes, while landed stays true until the next disable or
// enable.
void NCCondDragonLandedOnPedestal::OnLanded(IDragonIdentity* dragon) {
    if (dragon == nullptr) return;
    const std::optional<std::string> character = dragon->CharacterDataId();
    if (!character || *character != MetadataId) return;
    landed = true;
    StopListening();
}

// ---- Dialogs

void NCCondCheckOverlayActive::DeclareInjectedFields(Engine::InjectedFields<NCCondCheckOverlayActive>& fields) {
    fields.Inject("uiService", &NCCondCheckOverlayActive::uiService, kPrivate);
}

// The framework's kind wins: once BaseOverlayType is set, CindervaleOverlayType is not looked at,
// even if that dialog is open. With both None, or no UI service, the answer is false.
bool NCCondCheckOverlayActive::OnCheck() {
    const Brasswick::UI::CindervaleUIService* ui = uiService.Get();
    if (ui == nullptr) return false;
    if (BaseOverlayType != Brasswick::UI::UIService::eBaseOverlayTypes::None)
        return ui->GetOverlay(BaseOverlayType) != nullptr;
    if (CindervaleOverlayType != Brasswick::UI::CindervaleUIService::eOverlayTypes::None)
        return ui->GetOverlay(CindervaleOverlayType) != nullptr;
    return false;
}

// ---- Named dragons

void NCNamedDragonCondition::DeclareInjectedFields(Engine::InjectedFields<NCNamedDragonCondition>& fields) {
    fields.Inject("gameplayService", &NCNamedDragonCondition::gameplayService, kInherited);
}

void NCNamedDragonCondition::OnEnable() {
    // gameplayService is read just below, so the injection has to happen first.
    Brasswick::Core::Utilities::ResolveDependencies(this, false);
    dragon = nullptr;
    if (ICutsceneGameplay* gameplay = gameplayService.Get()) {
        for (Engine::GameObject* unit : gameplay->SpawnedUnitObjects()) {
            auto* candidate = unit != nullptr ? unit->GetComponent<Cindervale::DragonInstance>() : nullptr;
            if (candidate == nullptr) continue;
            // Units without spawn parameters or character data never match.
            const std::optional<std::string> character = candidate->CharacterDataId();
            if (character && *character == MetadataId) {
                dragon = Engine::Ref<Cindervale::DragonInstance>(candidate);
                break;
            }
        }
    }
    // OnCheck does not repeat the search: a dragon that spawns later is found only at the next
    // enable.
    if (!dragon) LogMissing();
}

bool NCNamedDragonCondition::OnCheck() {
    // May be null even after a successful search, when the dragon has been destroyed since.
    Cindervale::DragonInstance* found = dragon.Get();
    if (found == nullptr) {
        LogMissing();
        return false;
    }
    return Holds(*found);
}

void NCNamedDragonCondition::LogMissing() const {
    // _checking is a bare pointer, so a derived class must pass text that outlives the task; both
    // classes below pass string literals.
    Engine::Log::Error("Unable to find dragon named " + MetadataId + " for " + _checking);
}

bool NCCondCheckNamedDragonIsOnPed::Holds(Cindervale::DragonInstance& dragon) const {
    return dragon.isActiveAndEnabled();
}

// The bound is inclusive: with MinLevel 3, level 2 fails and level 3 passes.
bool NCCondCheckNamedDragonLevel::Holds(Cindervale::DragonInstance& dragon) const {
    const std::shared_ptr<Ticwork::IUpgradeableCurrency> card = dragon.Card();
    return card != nullptr && card->level() >= MinLevel;
}

// NCNamedDragonCondition is not in this list because it is abstract: Holds is pure virtual there.
ENGINE_GRAPH_TASK(NCCondActorAnimationStateChanged);
ENGINE_GRAPH_TASK(NCCondDragonLandedOnPedestal);
ENGINE_GRAPH_TASK(NCCondCheckOverlayActive);
ENGINE_GRAPH_TASK(NCCondCheckNamedDragonIsOnPed);
ENGINE_GRAPH_TASK(NCCondCheckNamedDragonLevel);
