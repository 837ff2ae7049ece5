/*
 * Drives the details dialog around one card. Setup resolves the optional store service,
 * initializes the card that AttractionItem points to and routes that card's upgrade button to this
 * dialog. An upgrade switches the card's preview camera off and gives the store a callback that
 * switches it on again. Updates and dismissal go to the base class first, then to the card.
 */
#include "collection/AttractionCardDetailView.h"

#include "engine/render/Camera.h"
#include "kernel/DiContainer.h"
#include "store/CindervaleStoreService.h"

namespace Cindervale {

void AttractionCardDetailView::DeclareInjectedFields(Brasswick::Core::InjectedFields<AttractionCardDetailView>& fields) {
    fields.Inject("_storeService", &AttractionCardDetailView::_storeService, Engine::InjectOptions{.optional = true});
}

void AttractionCardDetailView::InitializeTicwork() {
    // Without a container _storeService stays as it is; OnUpgradeSelected copes with a null one.
    if (Brasswick::Core::DiContainer::Instance() != nullptr) Brasswick::Core::DiContainer::ResolveDependencies(this, false);
    AttractionListViewItemUI* item = AttractionItem.Get();
    if (item == nullptr) return;
    item->Initialize();
    if (UpgradeableCurrencyListViewItem* upgrade = item->UpgradeableItem.Get())
        upgrade->OnUpgradeSelected = [this](const std::shared_ptr<Ticwork::IUpgradeableCurrency>& card) {
            OnUpgradeSelected(card);
        };
}

void AttractionCardDetailView::OnUpgradeSelected(const std::shared_ptr<Ticwork::IUpgradeableCurrency>& upgradeableCurrency) {
    AttractionListViewItemUI* item = AttractionItem.Get();
    Engine::Ref<Engine::Camera> camera = item ? item->ModelCamera : Engine::Ref<Engine::Camera>();
    if (Engine::Camera* alive = camera.Get()) alive->SetEnabled(false);
    // Holds the camera's Ref by value and looks it up again when called, so it needs neither this
    // dialog nor the card and does nothing once the camera is gone.
    auto turnBackOn = [camera] {
        if (Engine::Camera* alive = camera.Get()) alive->SetEnabled(true);
    };
    // Without the store nothing can end the wait: the camera must not stay dark.
    if (!_storeService) {
        turnBackOn();
        return;
    }
    _storeService->UpgradeCurrency(upgradeableCurrency, turnBackOn);
}

void AttractionCardDetailView::UpdateView() {
    OverlayBase::UpdateView();
    if (AttractionListViewItemUI* item = AttractionItem.Get()) item->UpdateItem();
}

void AttractionCardDetailView::DismissSelected() {
    OverlayBase::DismissSelected();
    if (AttractionListViewItemUI* item = AttractionItem.Get()) item->ClearItem();
}

ENGINE_COMPONENT(AttractionCardDetailView);

} // namespace Cindervale
