/*
 * Shows one upgradeable card in a list and keeps it current while balances, level or language
 * change. Setting the list object stores the card, Initialize then resolves the services, draws
 * each part and subscribes to the events, and the handlers redraw the parts an event affects.
 * Requirements are drawn before the button, since both decide whether the button is visible. The
 * button itself upgrades nothing: a press only passes the card to OnUpgradeSelected. ClearItem
 * undoes the set-up, so an item can be reused for another card.
 */
#include "collection/UpgradeableCurrencyListViewItem.h"

#include "ui/hud/BreadCrumbs.h"

#include <algorithm>
#include <cctype>

#include "assets/CindervaleImageService.h"
#include "collection/HatchOverlaySupport.h"
#include "collection/ShowcaseUpgradeableCurrency.h"
#include "economy/CurrencyEvents.h"
#include "economy/ICurrency.h"
#include "economy/ICurrencyManager.h"
#include "economy/IUpgradeableCurrency.h"
#include "economy/UpgradeCurrencyPlayerEvent.h"
#include "economy/UpgradeableCurrencyData.h"
#include "engine/core/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/content/CindervaleDatabaseService.h"
#include "game/main/TicworkService.h"
#include "idle/ClearContentPlayerEvent.h"
#include "idle/EventManager.h"
#include "kernel/DiContainer.h"
#include "localization/ScriptLocalization.h"
#include "stage/AttractionData.h"
#include "stage/DragonData.h"
#include "ui/core/RichTextExtension.h"

namespace Cindervale {

using Brasswick::Core::Localization::ScriptLocalization;
using Brasswick::Core::Localization::ScriptTerms;
using HatchOverlaySupport::SetActive;

namespace {

// For components, whose game object is switched; an empty reference is ignored.
template <class T>
void SetActive(const Engine::Ref<T>& component, bool active) {
    if (T* alive = component.Get()) HatchOverlaySupport::SetActive(alive->gameObject(), active);
}

// A plain function wins over the template for the same argument, so game object references land
// here and are switched directly.
void SetActive(const Engine::Ref<Engine::GameObject>& object, bool active) {
    HatchOverlaySupport::SetActive(object.Get(), active);
}

void SetLabel(const Engine::Ref<Engine::Label>& label, const std::string& text) {
    if (Engine::Label* alive = label.Get()) Brasswick::UI::RichTextExtension::SetLocalizedText(alive, text);
}

// Works byte by byte, so "Max level" becomes "MAX LEVEL". The lambda takes unsigned char because
// toupper is undefined for negative values, which a plain char can hold for non-ASCII text.
std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

} // namespace

void UpgradeableCurrencyListViewItem::DeclareInjectedFields(
    Brasswick::Core::InjectedFields<UpgradeableCurrencyListViewItem>& fields) {
    // Optional, as an item may live where a service is not bound; the code below tests each
    // service before using it.
    const Engine::InjectOptions optional{.optional = true};
    fields.Inject("_imageService", &UpgradeableCurrencyListViewItem::_imageService, optional);
    fields.Inject("_ticworkService", &UpgradeableCurrencyListViewItem::_ticworkService, optional);
    fields.Inject("_databaseService", &UpgradeableCurrencyListViewItem::_databaseService, optional);
}

void UpgradeableCurrencyListViewItem::OnObjectSet() {
    // Card lists hold the cards as upgradeable currencies; reward lists as currencies.
    const Brasswick::UI::ListObject& object = ListObject();
    // Tries the upgradeable type first, then casts a plain currency. If neither fits, the card
    // becomes null, which the drawing methods treat as nothing to show.
    if (auto card = object.Shared<Ticwork::IUpgradeableCurrency>())
        _upgradeableCurrency = std::move(card);
    else
        _upgradeableCurrency = std::dynamic_pointer_cast<Ticwork::IUpgradeableCurrency>(object.Shared<Ticwork::ICurrency>());
}

void UpgradeableCurrencyListViewItem::Awake() {
    ComponentListItem::Awake();
    BindUpgradeButton();
}

void UpgradeableCurrencyListViewItem::BindUpgradeButton() {
    Engine::BindClick(_upgradeButton.Get(), this, &UpgradeableCurrencyListViewItem::HandleUpgradeButtonClick);
}

void UpgradeableCurrencyListViewItem::ShowUpgradeableCurrency(std::shared_ptr<Ticwork::IUpgradeableCurrency> card) {
    // Has to come before Initialize, which draws the card that OnObjectSet takes from the list
    // object.
    SetListObject(Brasswick::UI::ListObject::Of<Ticwork::IUpgradeableCurrency>(std::move(card)));
    Initialize();
}

void UpgradeableCurrencyListViewItem::RefreshUpgradeableCurrency() { UpdateItem(); }

void UpgradeableCurrencyListViewItem::Initialize() {
    ComponentListItem::Initialize();
    if (Brasswick::Core::DiContainer::Instance() != nullptr) Brasswick::Core::DiContainer::ResolveDependencies(this, false);
    TicworkService* bridge = _ticworkService.Get();
    // Without the bridge both managers are null: the card is still drawn, but does not follow
    // events.
    _currencyManager = bridge ? bridge->ResolveFromTicwork<Ticwork::ICurrencyManager>() : nullptr;
    _eventManager = bridge ? bridge->ResolveFromTicwork<Ticwork::IEventManager>() : nullptr;
    // An item without a card stops here and adds no subscriptions.
    if (!_upgradeableCurrency) return;

    // Needed before the first currency event, because OnCurrencyChanged looks up the changed
    // currency in this list.
    RecomputeUpgradeCurrencyIds();
    UpdateBackground();
    UpdateCurrencyText();
    UpdateAvailabilityText();
    UpdateUpgradeRequirements();
    UpdateUpgradeButton();
    InitializeModifiers();
    if (auto* badge = gameObject()->GetComponent<Brasswick::UI::UIBreadCrumbUpgradeableCurrency>())
        badge->Initialize(_upgradeableCurrency);

    // Initialize can run again on the same item; the flag keeps each handler from being added
    // twice.
    if (_eventManager && !_subscribed) {
        _eventManager->Subscribe<Ticwork::CurrencyChangedEvent>(
            Engine::MakeDelegate(this, &UpgradeableCurrencyListViewItem::OnCurrencyChanged));
        _eventManager->Subscribe<Ticwork::UpgradeCurrencyPlayerEvent>(
            Engine::MakeDelegate(this, &UpgradeableCurrencyListViewItem::OnUpgradeCurrency));
        _eventManager->Subscribe<Ticwork::ClearContentPlayerEvent>(
            Engine::MakeDelegate(this, &UpgradeableCurrencyListViewItem::OnContentCleared));
        _subscribed = true;
    }
    // Dropping the old subscription first leaves one callback however often Initialize runs. The
    // callback redraws just the two parts whose text is localised, and it captures `this`, so
    // ClearItem has to remove it.
    _language.Unsubscribe();
    _language.Subscribe([this] {
        UpdateAvailabilityText();
        UpdateUpgradeButton();
    });
}

void UpgradeableCurrencyListViewItem::RecomputeUpgradeCurrencyIds() {
    // Holds the ids for the current level only, so it must be rebuilt after an upgrade. Without a
    // card or level data it stays empty.
    _upgradeCurrencyIds.clear();
    const Ticwork::IUpgradeLevelData* levelData =
        _upgradeableCurrency ? _upgradeableCurrency->GetLevelUpgradeData(_upgradeableCurrency->level()) : nullptr;
    if (levelData == nullptr) return;
    for (const Ticwork::UpgradeRequirement& requirement : levelData->upgradeRequirements())
        _upgradeCurrencyIds.push_back(requirement.requirementId());
}

// ---- what the card shows ------------------------------------------------------------

void UpgradeableCurrencyListViewItem::UpdateBackground() {
    if (!_upgradeableCurrency) return;
    const bool obtained = _upgradeableCurrency->obtained();
    const bool available = _upgradeableCurrency->available();
    // Exactly one of the first three objects is on. Obtained wins over availability: a card that
    // is obtained but not available shows OwnedObject alone.
    SetActive(OwnedObject, obtained);
    SetActive(AvailableUnobtainedObject, available && !obtained);
    SetActive(NotOwnedObject, !available && !obtained);
    SetActive(MaxLevelObject, obtained && _upgradeableCurrency->isMaxLevel());
}

void UpgradeableCurrencyListViewItem::UpdateLevelTextActive() {
    const auto& card = _upgradeableCurrency;
    // Without the database service level zero is shown. With it, an obtained card at level 0 shows
    // its level only if the service agrees, while level 1 needs no such consent.
    const bool levelZeroShows = !_databaseService || _databaseService->ShouldShowLevelZero(card);
    SetActive(_levelTextContainer, card && card->obtained() && ShowUpgradeObjects &&
                                       (card->level() > 0 || levelZeroShows) && !card->isMaxLevel());
}

void UpgradeableCurrencyListViewItem::UpdateCurrencyText() {
    if (!_upgradeableCurrency) return;
    UpdateLevelTextActive();
    // The offset affects only the display: with an offset of 1, level 3 reads 4. The level is
    // widened to 64 bits before the addition, so the sum cannot overflow at the 32-bit limit.
    if (_upgradeableCurrency->obtained())
        if (Engine::Label* level = _levelText.Get())
            level->SetText(std::to_string(static_cast<int64_t>(_upgradeableCurrency->level()) + LevelDisplayOffset));

    CindervaleImageService* images = _imageService.get();
    const std::string id = _upgradeableCurrency->staticDataId();
    if (Engine::Image* icon = CurrencyImage.Get()) {
        std::optional<Engine::Sprite> sprite = images ? images->GetUpgradeableCardIcon(id) : std::nullopt;
        if (sprite) icon->SetSprite(sprite->qualifiedName());
        icon->SetEnabled(sprite.has_value());
    }
    if (Engine::Image* portrait = AttractionImage.Get()) {
        std::shared_ptr<AttractionData> nest = _databaseService ? _databaseService->AttractionDataFromCurrency(id) : nullptr;
        // The whole chain of tests is the condition of the `?`, so a missing nest, model or image
        // service gives no sprite instead of a null access.
        std::optional<Engine::Sprite> sprite =
            nest && nest->ModelData && images ? images->GetAttractionPortrait(nest->ModelData->PortraitName) : std::nullopt;
        if (sprite) {
            portrait->SetSprite(sprite->qualifiedName());
            portrait->SetEnabled(true);
            SetActive(portrait->gameObject(), true);
        }
    }
    if (Engine::Image* portrait = DragonPortraitImage.Get()) {
        std::shared_ptr<DragonData> dragon = _databaseService ? _databaseService->DragonDataFromCurrency(id) : nullptr;
        if (dragon) {
            std::optional<Engine::Sprite> sprite = images ? images->GetDragonPortrait(dragon->PortraitName()) : std::nullopt;
            if (sprite) portrait->SetSprite(sprite->qualifiedName());
            portrait->SetEnabled(sprite.has_value());
        }
    }
}

void UpgradeableCurrencyListViewItem::UpdateAvailabilityText() {
    Engine::Label* label = AvailableOnDayText.Get();
    if (label == nullptr || !_upgradeableCurrency) return;
    // The stage id exists only on this record type; for other records the label is hidden.
    auto showcase = std::dynamic_pointer_cast<Ticwork::Cindervale::ShowcaseUpgradeableCurrencyData>(
        _upgradeableCurrency->currencyData());
    SetActive(label->gameObject(), showcase != nullptr);
    if (!showcase) return;
    const std::string format =
        ScriptLocalization::OrKey(ScriptLocalization::TXT_AVAILABLE_ON_DAY(), ScriptTerms::TXT_AVAILABLE_ON_DAY);
    // The stage id doubles as the localisation key, so "mg01_stage_02" is looked up and its text
    // goes into the format.
    SetLabel(AvailableOnDayText,
             Engine::TextFormat::Format(format, {ScriptLocalization::Get(showcase->availableStageId())}));
}

// ---- requirements and the upgrade button --------------------------------------------

void UpgradeableCurrencyListViewItem::UpdateUpgradeRequirements() {
    if (!_upgradeableCurrency) return;
    // Obtained is tested first, so an obtained card shows its requirements even if it is not
    // marked available.
    if (_upgradeableCurrency->obtained())
        UpdateRequirementAvailableAndObtained();
    else if (_upgradeableCurrency->available())
        UpdateRequirementAvailableNotObtained();
    else
        UpdateRequirementNotAvailableNotObtained();
}

void UpgradeableCurrencyListViewItem::UpdateRequirementAvailableAndObtained() {
    // Switched on again because the item may have been drawn earlier in a state that hid them.
    SetActive(requirementsListContainer, true);
    SetActive(RequirementsListView, true);
    // At the top level there is nothing left to pay for, so the container is hidden and no
    // requirements are built.
    if (_upgradeableCurrency->isMaxLevel()) {
        SetActive(MaxLevelObject, true);
        SetActive(_upgradeButton, false);
        SetActive(requirementsListContainer, false);
        return;
    }
    const Ticwork::IUpgradeLevelData* levelData = _upgradeableCurrency->GetLevelUpgradeData(_upgradeableCurrency->level());
    // Without level data the button goes, and the empty list passed below makes both requirement
    // slots hide.
    if (levelData == nullptr) SetActive(_upgradeButton, false);
    if (RequirementListView* list = RequirementsListView.Get())
        list->BuildRequirements(levelData ? levelData->upgradeRequirements() : std::vector<Ticwork::UpgradeRequirement>{});
}

void UpgradeableCurrencyListViewItem::UpdateRequirementAvailableNotObtained() {
    SetActive(AvailableUnobtainedObject, true);
    SetActive(RequirementsListView, false);
    SetActive(_upgradeButton, false);
}

void UpgradeableCurrencyListViewItem::UpdateRequirementNotAvailableNotObtained() {
    SetActive(RequirementsListView, false);
    SetActive(_upgradeButton, false);
}

void UpgradeableCurrencyListViewItem::UpdateUpgradeColors() {
    // No card counts as off. With ShowUpgradeObjects false, even an affordable upgrade gets the
    // "not upgradeable" colours and objects.
    const bool on = _upgradeableCurrency && _upgradeableCurrency->CanUpgrade() && ShowUpgradeObjects;
    for (const UpgradeableImageColorPair& pair : UpgradeableImages) pair.Apply(on);
    for (const auto& object : UpgradeAvailableObjects) SetActive(object, on);
    for (const auto& object : UpgradeUnAvailableObjects) SetActive(object, !on);
}

void UpgradeableCurrencyListViewItem::UpdateUpgradeButton() {
    const auto& card = _upgradeableCurrency;
    if (!card) return;
    UpdateUpgradeColors();
    Engine::Button* button = _upgradeButton.Get();
    const bool canUpgrade = card->CanUpgrade();
    // Returns before the visibility step at the end, so a button hidden by the requirements stays
    // hidden.
    if (!canUpgrade && card->isMaxLevel()) {
        SetLabel(_upgradeText, Upper(ScriptLocalization::OrKey(ScriptLocalization::TXT_MAX_LEVEL(), ScriptTerms::TXT_MAX_LEVEL)));
        if (button != nullptr) button->SetInteractable(false);
        return;
    }
    if (!canUpgrade)
        SetLabel(_upgradeText, Upper(ScriptLocalization::OrKey(ScriptLocalization::TXT_UPGRADE(), ScriptTerms::TXT_UPGRADE)));
    // Stands before the null check, as binding takes its own look at the reference; the handler
    // tests for a card, so it may be bound before one is set.
    BindUpgradeButton();
    if (button == nullptr) return;
    // Pressable while resources lack: the handler offers the missing-resources
    // dialog. It shows where the requirements show: an obtained card with level data.
    button->SetInteractable(true);
    SetActive(button->gameObject(), card->obtained() && card->GetLevelUpgradeData(card->level()) != nullptr);
}

// Does nothing without a listener. The list that owns the item decides what a press leads to.
void UpgradeableCurrencyListViewItem::HandleUpgradeButtonClick() {
    if (_upgradeableCurrency && OnUpgradeSelected) OnUpgradeSelected(_upgradeableCurrency);
}

void UpgradeableCurrencyListViewItem::InitializeModifiers() {
    if (ModifierListView* modifiers = _modifierView.Get()) modifiers->Initialize(_upgradeableCurrency);
}

// ---- reactions ----------------------------------------------------------------------

void UpgradeableCurrencyListViewItem::OnCurrencyChanged(Ticwork::CurrencyChangedEvent& event) {
    if (!_upgradeableCurrency) return;
    // Runs for a change of any currency, before the id is known, so the tints and the button
    // follow even when the requirements are left alone.
    UpdateUpgradeButton();
    std::shared_ptr<Ticwork::ICurrency> changed = event.currency();
    if (!changed) return;
    const std::string id = changed->staticDataId();
    // The card's own entry changed, for example its level or obtained state, so everything that
    // depends on it is redrawn.
    if (id == _upgradeableCurrency->staticDataId()) {
        UpdateBackground();
        UpdateCurrencyText();
        // Obtaining the card shows its requirements.
        UpdateUpgradeRequirements();
        // Repeated because UpdateUpgradeRequirements may have switched the button off; the button
        // has the last word on a card below its top level.
        UpdateUpgradeButton();
        return;
    }
    // Another currency matters only if the next level costs it: for a card that needs coins, a
    // change in gems rebuilds no requirements.
    if (std::find(_upgradeCurrencyIds.begin(), _upgradeCurrencyIds.end(), id) != _upgradeCurrencyIds.end())
        UpdateUpgradeRequirements();
}

void UpgradeableCurrencyListViewItem::OnUpgradeCurrency(Ticwork::UpgradeCurrencyPlayerEvent& event) {
    const auto& upgraded = event.upgradeableCurrency();
    // Compared by id, so the event may carry a different object for the same card.
    if (!_upgradeableCurrency || !upgraded || upgraded->staticDataId() != _upgradeableCurrency->staticDataId()) return;
    // The card's level data may now list other currencies, and later balance changes are matched
    // against this list.
    RecomputeUpgradeCurrencyIds();
    UpdateCurrencyText();
    UpdateBackground();
    UpdateUpgradeRequirements();
    UpdateUpgradeButton();
    // Passes the current index plus one, so an index of 2 updates modifier 3.
    if (ModifierListView* modifiers = _modifierView.Get())
        modifiers->UpdateModifier(_upgradeableCurrency->modifierDataIndex() + 1);
}

void UpgradeableCurrencyListViewItem::OnContentCleared(Ticwork::ClearContentPlayerEvent&) { ClearItem(); }

void UpgradeableCurrencyListViewItem::Unsubscribe() {
    if (!_subscribed) return;
    // Cleared before the manager is tested, so a second call returns at once and a later
    // Initialize can subscribe again.
    _subscribed = false;
    if (!_eventManager) return;
    _eventManager->Unsubscribe<Ticwork::CurrencyChangedEvent>(
        Engine::MakeDelegate(this, &UpgradeableCurrencyListViewItem::OnCurrencyChanged));
    _eventManager->Unsubscribe<Ticwork::UpgradeCurrencyPlayerEvent>(
        Engine::MakeDelegate(this, &UpgradeableCurrencyListViewItem::OnUpgradeCurrency));
    _eventManager->Unsubscribe<Ticwork::ClearContentPlayerEvent>(
        Engine::MakeDelegate(this, &UpgradeableCurrencyListViewItem::OnContentCleared));
}

void UpgradeableCurrencyListViewItem::ClearItem() {
    ComponentListItem::ClearItem();
    // Must run before `_eventManager` is reset below; otherwise the handlers could no longer be
    // removed and would stay bound to this item.
    Unsubscribe();
    SetListObject({});
    _upgradeableCurrency.reset();
    _currencyManager.reset();
    _eventManager.reset();
    _upgradeCurrencyIds.clear();
    if (ModifierListView* modifiers = _modifierView.Get()) modifiers->Cleanup();
    // A pooled item's badge lets go of the old card too.
    if (auto* badge = gameObject()->GetComponent<Brasswick::UI::UIBreadCrumbUpgradeableCurrency>()) badge->Shutdown();
    // Ends the callback that captured `this`, so a language change no longer reaches a cleared
    // item.
    _language.Unsubscribe();
}

// ---- holder -------------------------------------------------------------------------

void UpgradeableCurrencyModifiedView::Initialize(std::shared_ptr<Ticwork::IUpgradeableCurrency> card) {
    // With no item assigned the card is simply dropped.
    if (UpgradeableCurrencyListViewItem* item = Upgradeable.Get()) item->ShowUpgradeableCurrency(std::move(card));
}

void UpgradeableCurrencyModifiedView::OnDestroy() {
    // Clears the item along with its holder, which removes its event and language subscriptions.
    if (UpgradeableCurrencyListViewItem* item = Upgradeable.Get()) item->ClearItem();
}

ENGINE_COMPONENT(UpgradeableCurrencyListViewItem);
ENGINE_COMPONENT(UpgradeableCurrencyModifiedView);

} // namespace Cindervale
