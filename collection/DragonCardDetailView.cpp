/*
 * Runs a card dialog: it wires the item's upgrade button to the store service, compares the game
 * currency with the nest's automation cost and picks what the action button does.
 * InitializeTicwork has to run after the opener has filled DetailsItem, since the nest is looked
 * up through the item's dragon data. SetUpgradeableRequirements settles _blocked before SetButton
 * is given its action. UpdateView later refreshes the item and the cost bar but leaves the
 * button's action as it was.
 */
#include "collection/DragonCardDetailView.h"

#include <algorithm>
#include <cctype>

#include "collection/DragonAttractionEntityPair.h"
#include "collection/DragonCardView.h"
#include "economy/ICharacter.h"
#include "economy/ICurrency.h"
#include "economy/ICurrencyManager.h"
#include "economy/IProducerData.h"
#include "economy/IProducerEntities.h"
#include "economy/IUpgradeableCurrency.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/content/CindervaleDatabaseService.h"
#include "game/main/TicworkService.h"
#include "kernel/DiContainer.h"
#include "localization/ScriptLocalization.h"
#include "stage/DragonData.h"
#include "store/CindervaleStoreService.h"
#include "ui/core/RichTextExtension.h"
#include "ui/hud/NavigationBars.h"
#include "ui/widgets/TicworkNumbers.h"

namespace Cindervale {

using Brasswick::Core::Localization::ScriptLocalization;
using Brasswick::Core::Localization::ScriptTerms;

namespace {

std::string Upper(std::string text) {
    // The lambda takes an unsigned char because toupper is undefined for negative values, which a
    // plain char can hold for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

void SetActive(const Engine::Ref<Engine::GameObject>& object, bool active) {
    if (Engine::GameObject* alive = object.Get(); alive != nullptr && alive->activeSelf() != active)
        alive->SetActive(active);
}

} // namespace

void DragonCardDetailView::DeclareInjectedFields(Brasswick::Core::InjectedFields<DragonCardDetailView>& fields) {
    // The services are optional, so the methods below test each one before using it.
    const Engine::InjectOptions optional{.optional = true};
    fields.Inject("_ticworkService", &DragonCardDetailView::_ticworkService, optional);
    fields.Inject("_databaseService", &DragonCardDetailView::_databaseService, optional);
    fields.Inject("_storeService", &DragonCardDetailView::_storeService, optional);
}

void DragonCardDetailView::InitializeTicwork() {
    if (Brasswick::Core::DiContainer::Instance() != nullptr) Brasswick::Core::DiContainer::ResolveDependencies(this, false);
    TicworkService* bridge = _ticworkService.Get();
    _currencyManager = bridge ? bridge->ResolveFromTicwork<Ticwork::ICurrencyManager>() : nullptr;
    DragonCardViewItem* item = DetailsItem.Get();
    if (item != nullptr) {
        item->Initialize();
        // The flag keeps a repeated InitializeTicwork from registering the handler again. It is
        // set only once an upgrade item was found, so a call that came too early can be made good
        // by a later one.
        if (!_upgradeRegistered) {
            if (IUpgradeableCurrencyItem* upgrade = item->UpgradeableCurrencyItem()) {
                upgrade->SetUpgradeSelected(
                    [this](const std::shared_ptr<Ticwork::IUpgradeableCurrency>& card) { OnUpgradeSelected(card); });
                _upgradeRegistered = true;
            }
        }
    }
    // Both calls write AutomationCostView. When the second one gets past its early returns, the
    // cost reported by the nest itself replaces the one from the balance data, so the order
    // decides which figure stays.
    if (CheckAutomation) SetUpgradeableRequirements();
    UpdateGameCurrencyRequirements();
}

void DragonCardDetailView::UpdateView() {
    OverlayBase::UpdateView();
    if (DragonCardViewItem* item = DetailsItem.Get()) item->UpdateItem();
    UpdateGameCurrencyRequirements();
}

void DragonCardDetailView::DismissSelected() {
    OverlayBase::DismissSelected();
    if (DragonCardViewItem* item = DetailsItem.Get()) item->ClearItem();
}

void DragonCardDetailView::OnUpgradeSelected(const std::shared_ptr<Ticwork::IUpgradeableCurrency>& card) {
    DragonCardViewItem* item = DetailsItem.Get();
    Engine::Camera* camera = item ? item->DragonInstanceCamera.Get() : nullptr;
    if (camera) camera->SetEnabled(false);
    if (!_storeService) return;
    // The Ref is asked again when the callback runs, so a camera destroyed during the upgrade is
    // skipped; a captured raw pointer could not tell.
    Engine::Ref<Engine::Camera> cameraRef(camera);
    _storeService->UpgradeCurrency(card, [cameraRef] {
        if (Engine::Camera* alive = cameraRef.Get()) alive->SetEnabled(true);
    });
}

void DragonCardDetailView::OnAutomateSelected() {
    // A nest already known is used as it is; otherwise it is looked up for this press without
    // being stored.
    if (std::shared_ptr<Ticwork::IGeneratorEntity> nest = Attraction ? Attraction : FindAttraction()) nest->Automate();
}

void DragonCardDetailView::ShowDetails() {
    // The details open first because DismissSelected clears the item they are opened from.
    if (DragonCardViewItem* item = DetailsItem.Get()) item->ShowDetails();
    DismissSelected();
}

// Goes from the item's dragon data id through the database's pair map to the pair's nest, and
// gives null when a link of that chain is missing.
std::shared_ptr<Ticwork::IGeneratorEntity> DragonCardDetailView::FindAttraction() const {
    DragonCardViewItem* item = DetailsItem.Get();
    if (!item || !item->DragonData || !_databaseService) return nullptr;
    auto pair = CindervaleDatabaseService::CheckFetchFromDictionary(_databaseService->DragonIdToDragonAttractionEntityMap,
                                                                    item->DragonData->MetadataId);
    return pair ? pair->Attraction : nullptr;
}

void DragonCardDetailView::UpdateGameCurrencyRequirements() {
    Brasswick::UI::TicworkFillableBar* bar = CostRequirementFillableBar.Get();
    DragonCardViewItem* item = DetailsItem.Get();
    if (bar == nullptr || item == nullptr || !item->DragonData) return;
    // A nest once found is kept, so later refreshes skip the lookup; while none is found, each
    // call tries again.
    if (!Attraction) Attraction = FindAttraction();
    if (!Attraction) return;
    std::shared_ptr<Ticwork::IGeneratorBalanceData> balance = Attraction->generatorBalanceData();
    const double cost = Attraction->costToAutomate();
    if (Brasswick::UI::CurrencyListViewItem* costView = AutomationCostView.Get())
        costView->InitializeStaticData(balance ? balance->automateCurrencyId() : std::string(), cost, 0, false, false);
    TicworkService* bridge = _ticworkService.Get();
    std::shared_ptr<Ticwork::ICurrency> game =
        bridge ? bridge->GetCurrencyFromTag(CategoryEnums::eTagCategory::shrd_tag_currency_game) : nullptr;
    // Without a game currency the owned amount counts as 0, so a cost of 500 gives a bar at 0 of
    // 500.
    const double owned = game ? game->Get() : 0.0;
    bar->SetMaxValue(cost);
    bar->SetCurrentValue(owned);
    // Exactly enough counts as covered: against a cost of 500, owning 500 gives true and 499 gives
    // false.
    UpgradeableImage.Apply(owned >= cost);
}

void DragonCardDetailView::SetButton(eAction action, bool interactable) {
    _buttonAction = action;
    Engine::Button* button = SelectedButton.Get();
    if (button != nullptr) {
        button->SetInteractable(interactable);
        // Old listeners go before a new one is added, so a press runs one handler however often
        // the action is chosen. Listeners that other code put on this button go too.
        button->onClick.RemoveAllListeners();
    }
    std::string label;
    switch (action) {
    case eAction::Automate:
        handleButtonClicked = [this] { OnAutomateSelected(); };
        label = ScriptLocalization::OrKey(ScriptLocalization::TXT_AUTOMATE(), ScriptTerms::TXT_AUTOMATE);
        break;
    case eAction::ShowDetails:
        handleButtonClicked = [this] { ShowDetails(); };
        label = ScriptLocalization::OrKey(ScriptLocalization::TXT_UPGRADE(), ScriptTerms::TXT_UPGRADE);
        break;
    case eAction::None:
        // With nothing to do the button keeps the automate caption, but the null handler means no
        // listener is added below.
        handleButtonClicked = nullptr;
        label = ScriptLocalization::OrKey(ScriptLocalization::TXT_AUTOMATE(), ScriptTerms::TXT_AUTOMATE);
        break;
    }
    if (button != nullptr && handleButtonClicked) {
        auto* self = this;
        // The listener reads handleButtonClicked at the time of the press instead of copying it,
        // so replacing or clearing the member later changes what the button does.
        button->onClick.AddListener([self] {
            if (self->handleButtonClicked) self->handleButtonClicked();
        });
    }
    if (Engine::Label* text = ButtonText.Get()) Brasswick::UI::RichTextExtension::SetLocalizedText(text, Upper(label));
}

void DragonCardDetailView::SetUpgradeableRequirements() {
    if (!Attraction) Attraction = FindAttraction();
    DragonCardViewItem* item = DetailsItem.Get();
    const std::shared_ptr<Ticwork::IUpgradeableCurrency> card = item ? item->upgradeableCurrency() : nullptr;
    std::shared_ptr<Ticwork::IGeneratorBalanceData> balance = Attraction ? Attraction->generatorBalanceData() : nullptr;
    if (balance)
        if (Brasswick::UI::CurrencyListViewItem* costView = AutomationCostView.Get())
            costView->InitializeStaticData(balance->automateCurrencyId(), balance->costToAutomate(), 0, false, false);

    // Cleared first because the loop writes it only for a matching requirement; otherwise the
    // result of an earlier call would stay.
    _blocked = false;
    if (balance && card) {
        for (const Ticwork::UpgradeableCurrencyRequirement& requirement :
             balance->upgradeableCurrencyAutomationRequirements()) {
            if (requirement.upgradeableCurrencyId() != card->staticDataId()) continue;
            // With level 3 required, a card at level 2 is blocked and one at level 3 is not. The
            // first requirement that names this card settles it.
            _blocked = card->level() < requirement.upgradeableCurrencyLevel();
            const std::string name = item && item->DragonData ? item->DragonData->DragonName() : std::string();
            const std::string format =
                ScriptLocalization::OrKey(ScriptLocalization::TXT_UPGRADE_LEVEL_REQUIREMENTS(),
                                          ScriptTerms::TXT_UPGRADE_LEVEL_REQUIREMENTS);
            if (Engine::Label* text = RequirementsText.Get())
                Brasswick::UI::RichTextExtension::SetLocalizedText(
                    text, Engine::TextFormat::Format(format, {name, requirement.upgradeableCurrencyLevel()}));
            break;
        }
    }
    SetActive(UpgradeAvailableObject, !_blocked);
    SetActive(UpgradeUnavailableObject, _blocked);
    // The nest's own answer comes first, so one that can be automated gets the automate action
    // whatever _blocked says. A blocked one leads to the card's details, where its level can be
    // raised, and in the remaining case the button is disabled.
    const bool can = Attraction && Attraction->CanAutomate();
    if (can)
        SetButton(eAction::Automate, true);
    else if (_blocked)
        SetButton(eAction::ShowDetails, true);
    else
        SetButton(eAction::None, false);
}

ENGINE_COMPONENT(DragonCardDetailView);

} // namespace Cindervale
