/*
 * Ties the requirements card to one nest and to the event bus. ShowRequirements stores the nest,
 * fills the card and then runs InitializeTicwork, which subscribes to currency changes; each
 * change goes on to SetUpgradeableRequirements. DismissSelected and OnDestroy both end the
 * subscription, so whichever comes first does the work and the other finds no bus.
 */
#include "collection/AutomationRequirementsOverlay.h"

#include "collection/DragonCardView.h"
#include "collection/HatchOverlaySupport.h"
#include "economy/CurrencyEvents.h"
#include "economy/ICurrency.h"
#include "engine/core/Delegate.h"
#include "engine/text/TextFormat.h"
#include "game/main/TicworkService.h"
#include "idle/EventManager.h"
#include "kernel/DiContainer.h"
#include "localization/ScriptLocalization.h"

namespace Cindervale {

using Brasswick::Core::Localization::ScriptLocalization;

void AutomationRequirementsOverlay::ShowRequirements(std::shared_ptr<Ticwork::IGeneratorEntity> nest,
                                                     std::shared_ptr<DragonData> dragon,
                                                     std::shared_ptr<Ticwork::ICharacterData> character) {
    Attraction = std::move(nest);
    HatchOverlaySupport::FillDetails(DetailsItem.Get(), std::move(dragon), std::move(character));
    // Runs last, so the nest and the card's details are already in place when the base class
    // initializes.
    InitializeTicwork();
}

void AutomationRequirementsOverlay::InitializeTicwork() {
    if (Brasswick::Core::DiContainer::Instance() != nullptr) Brasswick::Core::DiContainer::ResolveDependencies(this, false);
    // The dragon's picture shows even while it is an egg.
    if (DragonCardViewItem* item = DetailsItem.Get()) item->ShowDragonImageIfEgg = true;
    // ShowRequirements can run again for another nest, so the old subscription is dropped before
    // _eventManager is overwritten; otherwise the old bus would keep a delegate that Unsubscribe
    // could no longer reach.
    Unsubscribe();
    TicworkService* bridge = _ticworkService.Get();
    _eventManager = bridge ? bridge->ResolveFromTicwork<Ticwork::IEventManager>() : nullptr;
    if (_eventManager)
        _eventManager->Subscribe<Ticwork::CurrencyChangedEvent>(
            Engine::MakeDelegate(this, &AutomationRequirementsOverlay::OnCurrencyChanged));
    DragonCardDetailView::InitializeTicwork();
}

void AutomationRequirementsOverlay::Activate() {
    // The base goes first, so the description set below is the last one written. Without a bridge
    // or a game currency the name is empty and the line is still formatted.
    DragonCardDetailView::Activate();
    TicworkService* bridge = _ticworkService.Get();
    std::shared_ptr<Ticwork::ICurrency> game =
        bridge ? bridge->GetCurrencyFromTag(CategoryEnums::eTagCategory::shrd_tag_currency_game) : nullptr;
    const std::string currencyName = game ? ScriptLocalization::Get(game->instanceId()) : std::string();
    SetDescription(Engine::TextFormat::Format(ScriptLocalization::Get("TXT_EARN_GOLD"), {currencyName}));
}

void AutomationRequirementsOverlay::DismissSelected() {
    Unsubscribe();
    DragonCardDetailView::DismissSelected();
}

void AutomationRequirementsOverlay::OnDestroy() {
    Unsubscribe();
    DragonCardDetailView::OnDestroy();
}

void AutomationRequirementsOverlay::OnCurrencyChanged(Ticwork::CurrencyChangedEvent&) { SetUpgradeableRequirements(); }

// Names the same object and method that were subscribed, then drops the bus, which makes a
// repeated call do nothing.
void AutomationRequirementsOverlay::Unsubscribe() {
    if (_eventManager)
        _eventManager->Unsubscribe<Ticwork::CurrencyChangedEvent>(
            Engine::MakeDelegate(this, &AutomationRequirementsOverlay::OnCurrencyChanged));
    _eventManager.reset();
}

ENGINE_COMPONENT(AutomationRequirementsOverlay);

} // namespace Cindervale
