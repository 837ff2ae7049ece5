/*
 * Splits an upgrade's requirements over two slots and fills each slot from the player's balances.
 * BuildRequirements resolves the currency manager, picks at most one requirement per slot and
 * hands both to Show, which stores a copy in the item, lets InitializeCurrency fill it and then
 * settles its visibility. The manager has to be resolved before the requirements are sorted,
 * because it also decides which of them are cards. Injected services are optional: without them
 * the images are switched off and the balances count as zero.
 */
#include "collection/RequirementListView.h"

#include "assets/CindervaleImageService.h"
#include "economy/ICurrency.h"
#include "economy/ICurrencyManager.h"
#include "economy/IUpgradeableCurrency.h"
#include "economy/UpgradeableCurrencyData.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "game/main/TicworkService.h"
#include "kernel/DiContainer.h"
#include "ui/widgets/FillableBar.h"

namespace Cindervale {

namespace {

void SetActive(Engine::GameObject* object, bool active) {
    if (object != nullptr && object->activeSelf() != active) object->SetActive(active);
}

// Without a sprite the image is disabled, so a reused slot does not go on showing the previous
// icon.
void ShowSprite(Engine::Image* image, const std::optional<Engine::Sprite>& sprite) {
    if (image == nullptr) return;
    if (sprite) image->SetSprite(sprite->qualifiedName());
    image->SetEnabled(sprite.has_value());
}

// False without a manager and for an id whose currency is not upgradeable, so such requirements
// end up in the currency slot.
bool IsCard(const std::shared_ptr<Ticwork::ICurrencyManager>& currencies, const std::string& id) {
    return currencies && std::dynamic_pointer_cast<Ticwork::IUpgradeableCurrency>(currencies->GetCurrency(id)) != nullptr;
}

} // namespace

void UpgradeableImageColorPair::Apply(bool canUpgrade) const {
    if (Engine::Graphic* graphic = Image.Get()) graphic->SetColor(canUpgrade ? UpgradeableColor : NotUpgradeableColor);
}

// ---- requirement item ---------------------------------------------------------------

void RequirementListViewItem::DeclareInjectedFields(Brasswick::Core::InjectedFields<RequirementListViewItem>& fields) {
    fields.Inject("_imageService", &RequirementListViewItem::_imageService, Engine::InjectOptions{.optional = true});
}

void RequirementListViewItem::InitializeCurrency(const std::shared_ptr<Ticwork::ICurrencyManager>& currencyManager) {
    if (!Requirement) return;
    if (Brasswick::Core::DiContainer::Instance() != nullptr) Brasswick::Core::DiContainer::ResolveDependencies(this, false);
    const std::string& id = Requirement->requirementId();
    // An unknown currency or a missing manager counts as nothing owned; the slot is still filled.
    std::shared_ptr<Ticwork::ICurrency> currency = currencyManager ? currencyManager->GetCurrency(id) : nullptr;
    const double owned = currency ? currency->Get() : 0.0;
    const double required = Requirement->requiredAmount();
    if (Brasswick::UI::FillableBar* bar = ProgressBar.Get()) {
        bar->SetMaxValue(required);
        bar->SetCurrentValue(owned);
    }
    const bool card = std::dynamic_pointer_cast<Ticwork::IUpgradeableCurrency>(currency) != nullptr;
    CindervaleImageService* images = _imageService.get();
    std::optional<Engine::Sprite> sprite;
    if (images != nullptr) sprite = card ? images->GetUpgradeableCardIcon(id) : images->GetCurrencyImage(id);
    ShowSprite(RequirementImage.Get(), sprite);
    ShowSprite(CurrencyImage.Get(), sprite);
    // Reaching the amount is enough: 5 owned of 5 required is met, 4 of 5 is not.
    RequirementMet = owned >= required;
    UpgradeableImage.Apply(RequirementMet);
}

// ---- requirement list ---------------------------------------------------------------

void RequirementListView::DeclareInjectedFields(Brasswick::Core::InjectedFields<RequirementListView>& fields) {
    fields.Inject("_ticworkService", &RequirementListView::_ticworkService, Engine::InjectOptions{.optional = true});
}

void RequirementListView::BuildRequirements(const std::vector<Ticwork::UpgradeRequirement>& requirements) {
    if (Brasswick::Core::DiContainer::Instance() != nullptr) Brasswick::Core::DiContainer::ResolveDependencies(this, false);
    TicworkService* bridge = _ticworkService.Get();
    _currencyManager = bridge ? bridge->ResolveFromTicwork<Ticwork::ICurrencyManager>() : nullptr;
    const Ticwork::UpgradeRequirement* cardRequirement = nullptr;
    const Ticwork::UpgradeRequirement* currencyRequirement = nullptr;
    // The conditional picks which pointer to overwrite, so for card A, coins, card B the result is
    // card B and coins. Both pointers refer into `requirements` and are used only during this
    // call.
    for (const Ticwork::UpgradeRequirement& requirement : requirements)
        (IsCard(_currencyManager, requirement.requirementId()) ? cardRequirement : currencyRequirement) = &requirement;
    Show(CardRequirement.Get(), cardRequirement);
    Show(CurrencyRequirement.Get(), currencyRequirement);
}

void RequirementListView::Show(RequirementListViewItem* item, const Ticwork::UpgradeRequirement* requirement) {
    if (item == nullptr) return;
    if (requirement == nullptr) {
        item->Requirement.reset();
        SetActive(item->gameObject(), false);
        return;
    }
    SetActive(item->gameObject(), true);
    // The item gets its own copy, as the caller's vector may be gone by the time the item is read
    // again.
    item->Requirement = std::make_shared<Ticwork::UpgradeRequirement>(*requirement);
    item->InitializeCurrency(_currencyManager);
    // With ShowCurrency off, a requirement that is not a card is filled in as usual and then
    // hidden again.
    SetActive(item->gameObject(), ShowCurrency || IsCard(_currencyManager, requirement->requirementId()));
}

ENGINE_COMPONENT(RequirementListViewItem);
ENGINE_COMPONENT(RequirementListView);

} // namespace Cindervale
