/*
 * Takes an egg from its hidden set-up to the hand-back of the hatched dragon. PresentHatch stores
 * the stage dragon, fills the card item, resets the layout through InitializeTicwork and then
 * calls HatchEgg, which starts one of two egg sequences. From there callbacks carry the flow: the
 * skeleton graphic's events reveal the dragon, the take-off button starts a countdown, and its end
 * runs PostTakeOffComplete. Two dragons are involved: the card item's model plays the animations,
 * while the stage instance is the one hatched and handed on. _allowTapDragon is the gate between
 * the steps, opened by the reveal and closed by the take-off.
 */
#include "collection/NewDragonPresentationOverlay.h"

#include "collection/DragonCardView.h"
#include "collection/DragonSlotService.h"
#include "collection/HatchOverlaySupport.h"
#include "economy/ICharacter.h"
#include "economy/ICurrency.h"
#include "economy/IUpgradeableCurrency.h"
#include "engine/animation/SkeletonGraphic.h"
#include "engine/animation/Timeline.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/content/CindervaleDatabaseService.h"
#include "gameplay/GameplayService.h"
#include "kernel/CategoryEnums.h"
#include "kernel/DiContainer.h"
#include "kernel/MessageConstants.h"
#include "kernel/Messenger.h"
#include "stage/AttractionData.h"
#include "stage/AttractionInstance.h"
#include "stage/DragonData.h"
#include "stage/DragonInstance.h"
#include "stage/IStageChoreography.h"
#include "stage/PedestalInstance.h"
#include "stage/PendingDragonChoreography.h"
#include "store/CindervaleStoreService.h"
#include "ui/core/RichTextExtension.h"
#include "ui/core/UIService.h"
#include "ui/hud/CindervaleUIService.h"
#include "ui/widgets/CountDownTimer.h"

namespace Cindervale {

using HatchOverlaySupport::SetActive;
using eAttractionType = AttractionData::eAttractionType;
using DragonAction = ActionEnum::eAction;

namespace {

// Overload for component references; a reference that resolves to null is skipped.
template <class T>
void SetActive(const Engine::Ref<T>& component, bool active) {
    // The call is qualified because the plain name would find this template first, which hides the
    // imported function for game objects.
    if (T* alive = component.Get()) HatchOverlaySupport::SetActive(alive->gameObject(), active);
}

} // namespace

// RegularSequence passes these texts to the graphic as they are, so they must match its animation
// names exactly. A value outside the enum gives the empty text.
const char* NewDragonPresentationOverlay::Name(eAnimation animation) {
    switch (animation) {
    case eAnimation::Green:
        return "Green";
    case eAnimation::Orange:
        return "Orange";
    case eAnimation::Purple:
        return "Purple";
    }
    return "";
}

// The event handler compares incoming event names with these texts, so a renamed event in the
// graphic would no longer reveal the dragon.
const char* NewDragonPresentationOverlay::Name(eEvent event) {
    switch (event) {
    case eEvent::DragonAppear:
        return "DragonAppear";
    case eEvent::FadeOut:
        return "FadeOut";
    }
    return "";
}

void NewDragonPresentationOverlay::DeclareInjectedFields(
    Brasswick::Core::InjectedFields<NewDragonPresentationOverlay>& fields) {
    // The three services may be absent, so PostTakeOffComplete tests each before using it and
    // skips the step that needs it.
    const Engine::InjectOptions optional{.optional = true};
    fields.Inject("_gameplayService", &NewDragonPresentationOverlay::_gameplayService, optional);
    fields.Inject("_slotService", &NewDragonPresentationOverlay::_slotService, optional);
    fields.Inject("_uiService", &NewDragonPresentationOverlay::_uiService, optional);
}

void NewDragonPresentationOverlay::Initialize() {
    // The take-off control is a plain game object, so its button is looked up on it; the other two
    // references are buttons already.
    DragonCardDetailView::Initialize();
    if (Engine::GameObject* takeOff = PerformTakeoffButton.Get())
        Engine::BindClick(takeOff->GetComponent<Engine::Button>(), this, &NewDragonPresentationOverlay::PerformTakeoff);
    Engine::BindClick(DragonTapButton.Get(), this, &NewDragonPresentationOverlay::OnDragonTapped);
    Engine::BindClick(StoreButton.Get(), this, &NewDragonPresentationOverlay::StoreSelected);
}

void NewDragonPresentationOverlay::InitializeTicwork() {
    // Resolved before the name lookup below, which works with an empty name when there is no
    // database service.
    if (Brasswick::Core::DiContainer::Instance() != nullptr) Brasswick::Core::DiContainer::ResolveDependencies(this, false);
    DragonCardViewItem* item = DetailsItem.Get();
    if (item != nullptr) {
        item->Initialize();
        // Done after the item's own Initialize, so that nothing in that call can leave the camera
        // on.
        if (Engine::Camera* camera = item->DragonInstanceCamera.Get()) camera->SetEnabled(false);
    }
    if (Engine::Label* name = AttractionName.Get()) {
        const std::string id = item && item->DragonData ? item->DragonData->MetadataId : std::string();
        Brasswick::UI::RichTextExtension::SetLocalizedText(
            name, _databaseService ? _databaseService->AttractionNameFromDragonId(id) : std::string());
    }
    // The starting state is set on each run, whatever an earlier presentation left visible.
    SetActive(HatchEggSequence, false);
    SetActive(NewDragonPresentationObject.Get(), false);
    SetActive(HatchUIElements.Get(), false);
    SetActive(RainbowBackground.Get(), true);

    // A repeated run drops the earlier handler before adding one; otherwise a single
    // "DragonAppear" could be handled twice.
    UnsubscribeFromSequence();
    if (Engine::SkeletonGraphic* sequence = HatchEggSequence.Get()) {
        // The cast picks the two-argument overload, since the method name alone is ambiguous.
        sequence->state().event.Add(Engine::MakeDelegate(
            this, static_cast<void (NewDragonPresentationOverlay::*)(Engine::TrackEntry&, const Engine::SkeletonEventData&)>(
                      &NewDragonPresentationOverlay::OnEggHatchSequenceEvent)));
        // The subscribed graphic is remembered separately because HatchEggSequence is a public
        // layout field and may point to another graphic by the time the handler is removed.
        _subscribedSequence = HatchEggSequence;
        _subscribedToSequence = true;
    }
}

void NewDragonPresentationOverlay::UnsubscribeFromSequence() {
    if (!_subscribedToSequence) return;
    _subscribedToSequence = false;
    // The graphic may be gone by now, in which case there is nothing to remove. The delegate is
    // built from the same object and method as the one added.
    if (Engine::SkeletonGraphic* sequence = _subscribedSequence.Get())
        sequence->state().event.Remove(Engine::MakeDelegate(
            this, static_cast<void (NewDragonPresentationOverlay::*)(Engine::TrackEntry&, const Engine::SkeletonEventData&)>(
                      &NewDragonPresentationOverlay::OnEggHatchSequenceEvent)));
    _subscribedSequence = nullptr;
}

void NewDragonPresentationOverlay::OnDestroy() {
    // The graphic can outlive this overlay, so the handler goes first; a later event would
    // otherwise call into a destroyed object.
    UnsubscribeFromSequence();
    DragonCardDetailView::OnDestroy();
}

void NewDragonPresentationOverlay::HatchEgg(bool performUpgrade) {
    DragonCardViewItem* item = DetailsItem.Get();
    // The card shown, or else the stage egg's own.
    std::shared_ptr<Ticwork::IUpgradeableCurrency> card = item ? item->upgradeableCurrency() : nullptr;
    if (!card)
        if (::Cindervale::DragonInstance* egg = DragonInstance.Get()) card = egg->Card();
    const std::shared_ptr<Ticwork::ICurrencyData> data = card ? card->currencyData() : nullptr;
    // A missing card or missing currency data counts as not legendary and leads to the regular
    // sequence.
    _isLegendary = data && CategoryEnums::RarityFromString(data->rarityId()) ==
                               CategoryEnums::eCharacterRarityCategory::shrd_character_legendary;

    // Hatching is the card's upgrade from level 0: an egg whose card cannot take it yet is not
    // presented (the missing-resources dialog would open over a hatch that may never happen).
    if (performUpgrade && card && card->level() == 0 && !card->CanUpgrade()) {
        Engine::Log::Warning("[NewDragonPresentationOverlay][HatchEgg] " + card->staticDataId() +
                             " cannot be upgraded yet: the egg is not hatched");
        DismissSelected();
        return;
    }

    SetActive(NewDragonPresentationObject.Get(), true);
    SetActive(CloudBackground.Get(), false);
    SetActive(RainbowBackground.Get(), true);

    // The card goes from level 0 to 1; its upgrade event reaches the stage and the other screens.
    if (performUpgrade && _storeService && card) _storeService->UpgradeCurrency(card, {});

    if (_isLegendary)
        LegendarySequence();
    else
        RegularSequence();
}

// Picks the animation by attraction type: Regular plays "Orange", Ascension "Green" and Royal
// "Purple". The graphic is activated before the data is checked, so without dragon data, or with
// another type, it appears but gets no animation from here.
void NewDragonPresentationOverlay::RegularSequence() {
    DragonCardViewItem* item = DetailsItem.Get();
    Engine::SkeletonGraphic* sequence = HatchEggSequence.Get();
    if (sequence == nullptr) return;
    SetActive(sequence->gameObject(), true);
    if (item == nullptr || !item->DragonData) return;
    const char* animation = nullptr;
    switch (item->DragonData->AttractionType) {
    case eAttractionType::Regular:
        animation = Name(eAnimation::Orange);
        break;
    case eAttractionType::Ascension:
        animation = Name(eAnimation::Green);
        break;
    case eAttractionType::Royal:
        animation = Name(eAnimation::Purple);
        break;
    default:
        break;
    }
    // Track 0, without looping: the hatch plays through once.
    if (animation != nullptr) sequence->state().SetAnimation(0, animation, false);
}

// Shows the stone for StoneDragonAnimationLength (2 unless the layout sets it), then swaps it for
// the graphic.
void NewDragonPresentationOverlay::LegendarySequence() {
    DragonCardViewItem* item = DetailsItem.Get();
    if (item != nullptr) SetActive(item->DragonStone, true);
    // The overlay can be destroyed during the delay, so the callback holds a reference and tests
    // it instead of using a bare this.
    Engine::Ref<NewDragonPresentationOverlay> self(this);
    Invoke(
        [self] {
            NewDragonPresentationOverlay* overlay = self.Get();
            if (overlay == nullptr) return;
            // The graphic plays the animation it is authored with.
            SetActive(overlay->HatchEggSequence, true);
            if (DragonCardViewItem* details = overlay->DetailsItem.Get()) SetActive(details->DragonStone, false);
        },
        StoneDragonAnimationLength);
}

void NewDragonPresentationOverlay::OnEggHatchSequenceEvent(Engine::TrackEntry& entry,
                                                           const Engine::SkeletonEventData& event) {
    (void)entry;
    OnEggHatchSequenceEvent(event._name);
}

void NewDragonPresentationOverlay::OnEggHatchSequenceEvent(const std::string& eventName) {
    // Names other than the two handled here are ignored.
    if (eventName == Name(eEvent::DragonAppear)) {
        DragonCardViewItem* item = DetailsItem.Get();
        if (::Cindervale::DragonInstance* dragon = item ? item->DragonModelInstance.Get() : nullptr) {
            dragon->ShowModel(true, true);
            dragon->PlayAnimationFromAction(DragonAction::HatchFromEgg);
        }
        if (Engine::Timeline* timeline = HatchTimeline.Get()) timeline->Play();
        // Set even when the card has no live model, because PerformTakeoff depends on this flag
        // too and the presentation must still be able to end.
        _allowTapDragon = true;
    } else if (eventName == Name(eEvent::FadeOut)) {
        SetActive(RainbowBackground.Get(), false);
        SetActive(CloudBackground.Get(), true);
    }
}

void NewDragonPresentationOverlay::OnDragonTapped() {
    DragonCardViewItem* item = DetailsItem.Get();
    ::Cindervale::DragonInstance* dragon = item ? item->DragonModelInstance.Get() : nullptr;
    // The flag alone is not enough: it can be set while no model exists.
    if (!_allowTapDragon || dragon == nullptr) return;
    dragon->PickRandomAction();
}

void NewDragonPresentationOverlay::PerformTakeoff() {
    // Refuses a press before the reveal as well as a second press, since the flag is cleared just
    // below. One reveal thus allows one take-off.
    if (!_allowTapDragon) return;
    SetActive(PerformTakeoffButton.Get(), false);
    _allowTapDragon = false;

    DragonCardViewItem* item = DetailsItem.Get();
    if (::Cindervale::DragonInstance* dragon = item ? item->DragonModelInstance.Get() : nullptr)
        dragon->PlayAnimationFromAction(DragonAction::TakeOff);
    Engine::Ref<NewDragonPresentationOverlay> self(this);
    if (Brasswick::UI::CountDownTimer* timer = PostTakeOffCompletionTimer.Get()) {
        // A handler already on the timer is kept and runs before this one. The new handler is in
        // place before the countdown starts, so its end cannot be missed.
        std::function<void()> before = std::move(timer->CountdownComplete);
        timer->CountdownComplete = [before, self] {
            if (before) before();
            if (NewDragonPresentationOverlay* overlay = self.Get()) overlay->PostTakeOffComplete();
        };
        timer->StartTimer();
    }
    Brasswick::Core::Messenger::Broadcast(
        Brasswick::Core::MessageConstants::eMessageConstant::DragonHatchComplete);
    // Without a countdown in the layout the dragon is handed back at once.
    if (!PostTakeOffCompletionTimer)
        if (NewDragonPresentationOverlay* overlay = self.Get()) overlay->PostTakeOffComplete();
}

void NewDragonPresentationOverlay::PostTakeOffComplete() {
    // An overlay already closing must not hand its dragon on again.
    if (IsDismissing()) return;
    ::Cindervale::DragonInstance* dragon = DragonInstance.Get();
    if (dragon != nullptr && dragon->IsEgg()) {
        // Its card never left level 0 (the upgrade was not made): the egg stays an egg, in its
        // place, and nothing is handed on as hatched.
        Engine::Log::Warning("[NewDragonPresentationOverlay][PostTakeOffComplete] " + dragon->gameObject()->name() +
                             " is still an egg: it is not handed back as hatched");
        DismissSelected();
        return;
    }
    if (dragon != nullptr) {
        dragon->HatchEgg();
        if (OnHatchComplete) {
            // Runs from a copy, because the callback may replace or clear OnHatchComplete, which
            // would destroy the function while it executes.
            const std::function<void()> complete = OnHatchComplete;
            complete();
            DismissSelected();
            return;
        }
        // Order matters: the slots are filled first, so that the collection screen, refreshed
        // below, shows the new dragon in its place.
        if (_slotService) _slotService->FillEmptySlots();
        if (auto* nest = dragon->GetComponentInParent<AttractionInstance>()) nest->ParentUnit(*dragon);
        Brasswick::UI::UIService* ui = _uiService.Get();
        if (auto* screen = ui ? dynamic_cast<IDragonCollectionSlots*>(ui->GetView(Brasswick::UI::CindervaleUIService::Name(
                                    Brasswick::UI::CindervaleUIService::eViewTypes::DragonCollection)))
                              : nullptr)
            screen->UpdateSlots();
        // A dragon without a pedestal has nowhere to fly: it is shown on its card instead.
        PedestalInstance* pedestal = dragon->PedestalParent.Get();
        // A hidden pedestal counts like none, and the dragon goes on to its card details.
        if (pedestal != nullptr && !pedestal->HiddenPedestal) {
            CindervaleGameplayService* gameplay = _gameplayService.Get();
            if (auto* choreography = gameplay ? dynamic_cast<IStageChoreography*>(gameplay->Choreographer.Get()) : nullptr) {
                PendingDragonChoreography request;
                request.DragonInstance = Engine::Ref<::Cindervale::DragonInstance>(dragon);
                request.WarpCamera = true;
                choreography->QueuePendingDragonChoreo(std::move(request));
            }
            DismissSelected();
            return;
        }
    }
    // Reached without a stage dragon, or with one that has no visible pedestal.
    try {
        ShowCardDetails();
    } catch (const std::exception& failure) {
        // A details dialog this build cannot open must not keep the presentation up.
        Engine::Log::Error(std::string("[NewDragonPresentationOverlay][PostTakeOffComplete] ") + failure.what());
    }
    // The overlay closes last, since ShowCardDetails still reads its card item.
    DismissSelected();
}

// Opens the card's details and finds the card item inside the opened view. If any link in that
// chain is missing, it returns without playing the entrance.
void NewDragonPresentationOverlay::ShowCardDetails() {
    DragonCardViewItem* item = DetailsItem.Get();
    Brasswick::UI::OverlayBase* shown = item ? item->ShowDetails() : nullptr;
    auto* details = shown ? shown->gameObject()->GetComponent<DragonCardDetailView>() : nullptr;
    DragonCardViewItem* card = details ? details->DetailsItem.Get() : nullptr;
    if (card == nullptr) return;
    // A model that already exists plays at once; otherwise the entrance waits for the spawn
    // callback below.
    if (::Cindervale::DragonInstance* dragon = card->DragonModelInstance.Get()) {
        dragon->PlayAnimationFromAction(DragonAction::Entrance);
        return;
    }
    std::function<void(DragonCardViewItem&)> before = card->OnModelSpawned;
    // Calls the earlier callback first. It captures nothing of this overlay, which is dismissed
    // right after and may be gone when the model spawns.
    card->OnModelSpawned = [before](DragonCardViewItem& spawned) {
        if (before) before(spawned);
        if (::Cindervale::DragonInstance* dragon = spawned.DragonModelInstance.Get())
            dragon->PlayAnimationFromAction(DragonAction::Entrance);
    };
}

void NewDragonPresentationOverlay::StoreSelected() { HatchOverlaySupport::OpenStore(*this, _uiService.Get()); }

void NewDragonPresentationOverlay::SetDragonInstance(::Cindervale::DragonInstance* dragon) {
    DragonInstance = Engine::Ref<::Cindervale::DragonInstance>(dragon);
}

void NewDragonPresentationOverlay::SetDetails(std::shared_ptr<::Cindervale::DragonData> dragonData,
                                              std::shared_ptr<Ticwork::ICharacterData> character) {
    HatchOverlaySupport::FillDetails(DetailsItem.Get(), std::move(dragonData), std::move(character));
}

// Same as the overload above with the arguments swapped; both pass the dragon data first.
void NewDragonPresentationOverlay::SetDetails(std::shared_ptr<Ticwork::ICharacterData> character,
                                              std::shared_ptr<::Cindervale::DragonData> dragon) {
    HatchOverlaySupport::FillDetails(DetailsItem.Get(), std::move(dragon), std::move(character));
}

// The order is fixed: InitializeTicwork reads the dragon data from the card item for the name
// label, and HatchEgg needs the layout reset and the events subscribed.
void NewDragonPresentationOverlay::PresentHatch(::Cindervale::DragonInstance& dragon,
                                                std::function<void()> onHatchComplete) {
    SetDragonInstance(&dragon);
    const std::shared_ptr<DragonInstanceParams> params = dragon.DragonParams();
    // A dragon without parameters is presented with a null character.
    SetDetails(dragon.DragonData(), params ? params->CharacterData : nullptr);
    InitializeTicwork();
    // An empty function selects the stage hand-back in PostTakeOffComplete, and also replaces a
    // callback left from an earlier hatch.
    OnHatchComplete = std::move(onHatchComplete);
    HatchEgg(true);
}

ENGINE_COMPONENT(AnimatedDragonUIRenderer);
ENGINE_COMPONENT(NewDragonPresentationOverlay);

} // namespace Cindervale
