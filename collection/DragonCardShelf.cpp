/*
 * Links a row of dragon cards with a row of slots: outside edit mode a tap opens a card, in edit
 * mode it moves a dragon into or out of a slot. mEditModeActive decides what taps and both buttons
 * do, and edits stay pending in the slot service until they are saved or cancelled. Initialize
 * comes first, since it resolves the services, sets the handlers and subscribes to upgrades; Clear
 * and OnDestroy drop that subscription. Mode changes and slot taps end in UpdateCardSelectedState,
 * which works out the card marks afresh.
 */
#include "collection/DragonCardShelf.h"

#include "assets/CindervaleAudioService.h"
#include "collection/DragonAttractionEntityPair.h"
#include "collection/DragonSlotService.h"
#include "collection/HatchOverlaySupport.h"
#include "collection/SlotData.h"
#include "economy/ICharacter.h"
#include "economy/IUpgradeableCurrency.h"
#include "economy/UpgradeCurrencyPlayerEvent.h"
#include "engine/core/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RichText.h"
#include "game/main/TicworkService.h"
#include "idle/EventManager.h"
#include "kernel/DiContainer.h"
#include "localization/ScriptLocalization.h"
#include "stage/DragonData.h"
#include "ui/core/RichTextExtension.h"
#include "ui/core/UIService.h"
#include "ui/core/ViewBase.h"
#include "ui/widgets/LayoutTools.h"

namespace Cindervale {

using Brasswick::Core::Localization::ScriptLocalization;
using Brasswick::Core::Localization::ScriptTerms;
using eSFX = Ticwork::Cindervale::AudioTypes::eSFX;
using HatchOverlaySupport::SetActive;

namespace {

std::string Term(std::optional<std::string> translation, std::string_view key) {
    return ScriptLocalization::OrKey(std::move(translation), key);
}

std::string Upper(std::optional<std::string> translation, std::string_view key) {
    return Engine::RichText::ToUpper(Term(std::move(translation), key));
}

void SetLabel(const Engine::Ref<Engine::Label>& label, const std::string& text) {
    if (Engine::Label* alive = label.Get()) Brasswick::UI::RichTextExtension::SetLocalizedText(alive, text);
}

// A hatched card the player owns: the only kind that goes into a slot.
bool Selectable(const DragonCardViewItem& card) {
    const auto& currency = card.upgradeableCurrency();
    return currency && currency->level() > 0 && currency->obtained();
}

} // namespace

void DragonCardShelf::DeclareInjectedFields(Brasswick::Core::InjectedFields<DragonCardShelf>& fields) {
    // The services are optional: the shelf still reacts to taps without them, and each use tests
    // for null.
    const Engine::InjectOptions optional{.optional = true};
    fields.Inject("_slotService", &DragonCardShelf::_slotService, optional);
    fields.Inject("_uiService", &DragonCardShelf::_uiService, optional);
    fields.Inject("_ticworkService", &DragonCardShelf::_ticworkService, optional);
    fields.Inject("_audioService", &DragonCardShelf::_audioService, optional);
}

Brasswick::UI::UIService* DragonCardShelf::UI() const { return _uiService.Get(); }

void DragonCardShelf::Initialize() {
    if (Brasswick::Core::DiContainer::Instance() != nullptr) Brasswick::Core::DiContainer::ResolveDependencies(this, false);
    if (DragonSlotView* slots = SlotView.Get()) {
        slots->Initialize();
        slots->OnListItemSelected = [this](DragonSlotViewItem& slot) { SlotSelected(slot); };
    }
    Engine::BindClick(EditButton.Get(), this, &DragonCardShelf::ToggleEditMode);
    Engine::BindClick(AutoButton.Get(), this, &DragonCardShelf::AutoPopulate);
    // The earlier subscription is dropped before the manager is resolved again, so a second
    // Initialize leaves one subscription and UpdateStats runs once per upgrade.
    Unsubscribe();
    TicworkService* bridge = _ticworkService.Get();
    _eventManager = bridge ? bridge->ResolveFromTicwork<Ticwork::IEventManager>() : nullptr;
    if (_eventManager)
        _eventManager->Subscribe<Ticwork::UpgradeCurrencyPlayerEvent>(
            Engine::MakeDelegate(this, &DragonCardShelf::OnUpgradeCurrency));
    UpdateEditModeVisuals();
}

void DragonCardShelf::OnUpgradeCurrency(Ticwork::UpgradeCurrencyPlayerEvent& event) {
    (void)event;
    // The event's content is not read: whichever card was upgraded, the slot row works out its
    // stats again.
    if (DragonSlotView* slots = SlotView.Get()) slots->UpdateStats();
}

void DragonCardShelf::Unsubscribe() {
    // The delegate must name the same object and method as the one subscribed in Initialize.
    // Resetting the manager afterwards makes a further call do nothing, so Clear may be followed
    // by OnDestroy.
    if (_eventManager)
        _eventManager->Unsubscribe<Ticwork::UpgradeCurrencyPlayerEvent>(
            Engine::MakeDelegate(this, &DragonCardShelf::OnUpgradeCurrency));
    _eventManager.reset();
}

void DragonCardShelf::Clear() {
    if (DragonCardView* cards = CardView.Get()) cards->ClearList(false);
    if (DragonSlotView* slots = SlotView.Get()) slots->ClearList(true);
    Unsubscribe();
}

void DragonCardShelf::OnDestroy() {
    // The event manager is shared and may outlive the shelf, so the subscription has to end before
    // the shelf is torn down.
    Unsubscribe();
    BaseBehaviour::OnDestroy();
}

void DragonCardShelf::UpdateEditModeVisuals() {
    // One flag drives the slot row and both captions: editing gives Save and Cancel, otherwise
    // Edit and Auto. ToggleEditMode and AutoPopulate branch on the same flag, so call this after
    // each change to it to keep captions and actions in step.
    if (DragonSlotView* slots = SlotView.Get()) slots->SetEditMode(mEditModeActive);
    SetLabel(EditButtonText, mEditModeActive ? Term(ScriptLocalization::TXT_SAVE(), ScriptTerms::TXT_SAVE)
                                             : Term(ScriptLocalization::TXT_EDIT(), ScriptTerms::TXT_EDIT));
    SetLabel(AutoButtonText, mEditModeActive ? Term(ScriptLocalization::TXT_CANCEL(), ScriptTerms::TXT_CANCEL)
                                             : Term(ScriptLocalization::TXT_AUTO(), ScriptTerms::TXT_AUTO));
}

void DragonCardShelf::ToggleEditMode() {
    mEditModeActive = !mEditModeActive;
    UpdateEditModeVisuals();
    // The flag is already flipped here, so false means this press ended editing and the edits are
    // to be kept. Entering edit mode saves nothing.
    if (!mEditModeActive && _slotService) _slotService->SaveChanges();
    UpdateCardSelectedState();
    // Raised last, so the listener finds the edits handed over for saving and the cards marked for
    // the new mode.
    if (OnEditModeToggled) OnEditModeToggled(*this, mEditModeActive);
}

void DragonCardShelf::AutoPopulate() {
    DragonSlotView* slots = SlotView.Get();
    if (slots == nullptr) return;
    // While editing, the same button means cancel, so the slots are not arranged.
    if (mEditModeActive) {
        CancelEdits();
        return;
    }
    if (_slotService) _slotService->AutoPopulateSlots(slots->DragonType);
    // The row is filled after the service has arranged the slots, so that it shows the new
    // arrangement.
    slots->PopulateSlots();
}

void DragonCardShelf::CancelEdits() {
    DragonSlotView* slots = SlotView.Get();
    if (slots == nullptr) return;
    // Remembered before the flag is cleared, or the test at the end could never pass. Cancelling
    // outside edit mode therefore discards and redraws without raising the callback.
    const bool wasEditing = mEditModeActive;
    // Cancelling names this shelf's dragon type, whereas SaveChanges takes no type.
    if (_slotService) _slotService->CancelChanges(slots->DragonType);
    slots->PopulateSlots();
    mEditModeActive = false;
    UpdateEditModeVisuals();
    UpdateCardSelectedState();
    // The shelves hidden while editing come back now, as after a save.
    if (wasEditing && OnEditModeToggled) OnEditModeToggled(*this, false);
}

void DragonCardShelf::ExitEditMode() {
    // Neither the slot service nor OnEditModeToggled is called, so a caller must deal with pending
    // edits and with the other shelves itself.
    mEditModeActive = false;
    UpdateEditModeVisuals();
    UpdateCardSelectedState();
}

void DragonCardShelf::UpdateCardSelectedState() {
    DragonCardView* cards = CardView.Get();
    if (cards == nullptr) return;
    const DragonSlotView* slots = SlotView.Get();
    for (const auto& entry : cards->ListItems) {
        DragonCardViewItem* card = entry.Get();
        if (card == nullptr) continue;
        // Both marks start false and are worked out only while editing, so a call after leaving
        // edit mode clears them from the cards.
        bool inSlot = false;
        bool selectable = false;
        if (mEditModeActive) {
            const auto character = card->CharacterData();
            inSlot = slots != nullptr && _slotService && character &&
                     _slotService->IsDragonInSlot(slots->DragonType, character->id());
            selectable = Selectable(*card);
        }
        SetActive(card->DragonInSlotObject.Get(), inSlot);
        // A card shows at most one mark. A hatched dragon in a slot has only the first, a hatched
        // one outside the slots only the second, and a card neither slotted nor hatched has none.
        SetActive(card->AvailableForSelectionObject.Get(), selectable && !inSlot);
    }
}

void DragonCardShelf::FillCards(const std::vector<std::shared_ptr<Ticwork::ICharacterData>>& characters,
                                bool useObjectPool) {
    DragonCardView* cards = CardView.Get();
    if (cards == nullptr) return;
    cards->FillList(characters, true, useObjectPool);
    cards->OnListItemSelected = [this](DragonCardViewItem& card) { CardViewItemSelected(card); };
    // Runs after the fill because the marks belong to the card items just listed, and an item
    // taken from a pool may still carry those of its former dragon.
    UpdateCardSelectedState();
}

void DragonCardShelf::CardViewItemSelected(DragonCardViewItem& card) {
    Brasswick::UI::UIService* ui = UI();
    // With a details overlay already open the tap is ignored in both modes, so details do not
    // stack and slots do not change behind the overlay.
    if (ui != nullptr && (ui->GetOverlay(DragonCardViewItem::OverlayDragonCardDetails) != nullptr ||
                          ui->GetOverlay(DragonCardViewItem::OverlayDragonCardDetailsEvent) != nullptr))
        return;
    const auto& currency = card.upgradeableCurrency();
    if (!mEditModeActive) {
        // An owned card opens its details; one to be had shows where to get it.
        if (currency && currency->obtained()) card.ShowDetails();
        else if (currency && currency->available()) card.ToggleAvailability();
        return;
    }
    if (!Selectable(card)) return;
    DragonSlotView* slots = SlotView.Get();
    const auto character = card.CharacterData();
    if (slots == nullptr || !character) return;
    // Looking for a holder first makes the tap a switch: the first tap places the dragon, the next
    // one takes it out, and the same dragon is not added twice.
    if (DragonSlotViewItem* holder = slots->ItemHolding(character->id())) {
        PlaySound(eSFX::UnequippingObject);
        holder->EmptySlot();
        slots->UpdateStats();
    } else if (card.DragonData && slots->AddDragon(*card.DragonData)) {
        PlaySound(eSFX::SlottingObject);
    } else {
        ShowSlotsFull();
    }
    UpdateCardSelectedState();
}

void DragonCardShelf::ShowSlotsFull() {
    Brasswick::UI::UIService* ui = UI();
    if (ui == nullptr) return;
    ui->ShowOverlay(OverlayOk, Upper(ScriptLocalization::TXT_SLOTS_FULL_TITLE(), ScriptTerms::TXT_SLOTS_FULL_TITLE),
                    Term(ScriptLocalization::TXT_SLOTS_FULL_DESCRIPTION(), ScriptTerms::TXT_SLOTS_FULL_DESCRIPTION), {},
                    false, false, Brasswick::UI::UILayer::eUILayer::Overlay);
}

// In edit mode a slot tap only empties the slot; filling one goes through the card row. Outside
// edit mode it opens the details of the slotted card if that card is obtained.
void DragonCardShelf::SlotSelected(DragonSlotViewItem& slot) {
    if (!mEditModeActive) {
        DragonCardViewItem* card = slot.DragonCardItem.Get();
        if (card != nullptr && card->upgradeableCurrency() && card->upgradeableCurrency()->obtained()) card->ShowDetails();
        return;
    }
    // An empty slot has nothing to give back, so the tap ends before the sound and the updates.
    if (!slot.SlotFull()) return;
    PlaySound(eSFX::UnequippingObject);
    slot.EmptySlot();
    if (DragonSlotView* slots = SlotView.Get()) slots->UpdateStats();
    UpdateCardSelectedState();
}

bool DragonCardShelf::HasUnsavedChanges() const {
    const DragonSlotView* slots = SlotView.Get();
    if (slots == nullptr || !mEditModeActive || !_slotService) return false;
    for (const auto& entry : _slotService->SlotsOfType(slots->DragonType)) {
        const std::string saved = entry.Slot ? entry.Slot->upgradeableId() : std::string();
        const auto& pair = entry.DragonAttractionPair;
        // An empty saved id stands for a slot saved without a dragon. Saved A with pair A is
        // unchanged; saved A with pair B or with no pair is a change, and so is pair B over an
        // empty record. A pair without a character counts as changed too.
        if (pair ? (!pair->Dragon || pair->Dragon->id() != saved) : !saved.empty()) return true;
    }
    return false;
}

void DragonCardShelf::UserDecideSaveCancel() {
    Brasswick::UI::UIService* ui = UI();
    if (ui == nullptr || ui->GetOverlay(OverlayYesNo) != nullptr) return;
    auto* dialog = dynamic_cast<Brasswick::UI::YesNoOverlay*>(ui->ShowOverlay(
        OverlayYesNo, Upper(ScriptLocalization::TXT_UNSAVED_CHANGES_TITLE(), ScriptTerms::TXT_UNSAVED_CHANGES_TITLE),
        Term(ScriptLocalization::TXT_UNSAVED_SLOTS_DESCRIPTION(), ScriptTerms::TXT_UNSAVED_SLOTS_DESCRIPTION), {}, false,
        false, Brasswick::UI::UILayer::eUILayer::Overlay));
    if (dialog == nullptr) return;
    dialog->SetButtonText(Upper(ScriptLocalization::TXT_SAVE(), ScriptTerms::TXT_SAVE),
                          Upper(ScriptLocalization::TXT_DISCARD(), ScriptTerms::TXT_DISCARD));
    // The answer comes later, when the shelf may be gone, so the listeners hold a Ref and do
    // nothing once it gives null.
    const Engine::Ref<DragonCardShelf> self(this);
    dialog->OnSuccess.AddListener([self](Brasswick::UI::OverlayBase&) {
        DragonCardShelf* shelf = self.Get();
        if (shelf == nullptr) return;
        // The save does not depend on the mode, so it also happens if the shelf left edit mode
        // while the dialog was open. The mode test matters for the toggle, which would otherwise
        // switch editing on.
        if (shelf->_slotService) shelf->_slotService->SaveChanges();
        if (shelf->InEditMode()) shelf->ToggleEditMode();
    });
    dialog->OnCancel.AddListener([self](Brasswick::UI::OverlayBase&) {
        // No mode test is needed here, since CancelEdits checks for itself whether the callback is
        // due.
        if (DragonCardShelf* shelf = self.Get()) shelf->CancelEdits();
    });
}

void DragonCardShelf::PlaySound(eSFX sfx) {
    // Without an audio service the action simply goes on in silence.
    if (auto* audio = _audioService.Get()) audio->PlaySFX(sfx);
}

ENGINE_COMPONENT(DragonCardShelf);

} // namespace Cindervale
