/*
 * Fills one deal button of the list and opens the deal's dialog on a tap. Initialize resolves the
 * services, writes the text and icon, and starts a PromoDealTimer that repaints the time left
 * through RefreshTimeText. The timer's callback holds a bare pointer to the item, so ClearItem and
 * OnDestroy both stop the timer before they hand over to the base class.
 */
#include "store/promotions/PromoDealListView.h"

#include "assets/CindervaleImageService.h"
#include "cutscenes/ICindervaleContent.h"
#include "engine/core/GameObject.h"
#include "game/main/TicworkService.h"
#include "idle/IContent.h"
#include "idle/TimerService.h"
#include "kernel/DiContainer.h"
#include "localization/ScriptLocalization.h"
#include "stage/AscensionUiSteps.h"
#include "store/promotions/PromoDeal.h"
#include "store/promotions/PromoDealOverlay.h"
#include "ui/core/RichTextExtension.h"
#include "ui/core/UIService.h"
#include "ui/hud/CindervaleUIService.h"

namespace Ticwork::Cindervale {

using Brasswick::UI::CindervaleUIService;

void PromoDealListViewItem::DeclareInjectedFields(Brasswick::Core::InjectedFields<PromoDealListViewItem>& fields) {
    // A service that cannot be resolved leaves its field null, so the methods below test each one
    // before using it.
    const Engine::InjectOptions optional{.optional = true};
    fields.Inject("_ticworkService", &PromoDealListViewItem::_ticworkService, optional);
    fields.Inject("_imageService", &PromoDealListViewItem::_imageService, optional);
    fields.Inject("_uiService", &PromoDealListViewItem::_uiService, optional);
}

std::shared_ptr<PromoDeal> PromoDealListViewItem::Deal() const {
    // The list object may be held as a PromoDeal or as a StoreProduct; the second form needs the
    // cast, which gives null for a product that is not a deal.
    if (auto deal = ListObject().Shared<PromoDeal>()) return deal;
    return std::dynamic_pointer_cast<PromoDeal>(ListObject().Shared<StoreProduct>());
}

void PromoDealListViewItem::Initialize() {
    ComponentListItem::Initialize();
    if (Brasswick::Core::DiContainer::Instance() != nullptr) Brasswick::Core::DiContainer::ResolveDependencies(this, false);
    ::Engine::BindClick(Button.Get(), this, &PromoDealListViewItem::OnButton);
    // Stops the timer of an earlier Initialize, because replacing the pointer alone would not
    // unsubscribe it. Doing so ahead of the return below also means that an item without deal data
    // has no timer running.
    PromoDealTimer::Drop(_timer);
    std::shared_ptr<PromoDeal> deal = Deal();
    std::shared_ptr<IPromoDealData> data = deal ? deal->promoDealData() : nullptr;
    if (!data) return;
    Brasswick::UI::RichTextExtension::SetLocalizedText(
        Text.Get(), Brasswick::Core::Localization::ScriptLocalization::Get(data->buttonName()));
    RefreshTimeText();
    if (Engine::Image* image = RewardImage.Get(); image != nullptr && _imageService && !data->rewards().empty())
        if (auto sprite = _imageService->GetRewardImage(data->rewards().front()._key)) image->SetSprite(sprite->qualifiedName());
    ::Cindervale::TicworkService* bridge = _ticworkService.Get();
    _timer = PromoDealTimer::Start(bridge ? bridge->ResolveFromTicwork<ITimerService>() : nullptr,
                                   [this] { RefreshTimeText(); });
}

void PromoDealListViewItem::RefreshTimeText() {
    if (std::shared_ptr<PromoDeal> deal = Deal()) PromoDealOverlay::UpdateTimeText(TimeText.Get(), *deal);
}

Brasswick::UI::OverlayBase* PromoDealListViewItem::ShowPromoOverlay() {
    std::shared_ptr<PromoDeal> deal = Deal();
    Brasswick::UI::UIService* ui = _uiService.Get();
    if (!deal || ui == nullptr) return nullptr;
    ::Cindervale::TicworkService* bridge = _ticworkService.Get();
    auto content = std::dynamic_pointer_cast<ICindervaleContent>(bridge ? bridge->ResolveFromTicwork<IContent>() : nullptr);
    // The current content decides if it is an ICindervaleContent; otherwise the bridge is asked,
    // and without a bridge the main world's dialog is chosen.
    const bool isEvent = content ? content->isEventContent() : bridge != nullptr && bridge->IsEventContent();
    using Overlay = CindervaleUIService::eOverlayTypes;
    Brasswick::UI::OverlayBase* overlay = ::Cindervale::AscensionUiSteps::TryShowOverlay(
        ui, CindervaleUIService::Name(isEvent ? Overlay::OverlayPromoDealEvent : Overlay::OverlayPromoDeal));
    // The dialog is opened first and receives its deal afterwards. An overlay without an
    // IPromoDealOverlay component is still returned, just without a deal.
    if (auto* dialog = overlay ? overlay->gameObject()->GetComponent<IPromoDealOverlay>() : nullptr) dialog->SetDeal(deal);
    return overlay;
}

void PromoDealListViewItem::ClearItem() {
    PromoDealTimer::Drop(_timer);
    ComponentListItem::ClearItem();
}

void PromoDealListViewItem::OnDestroy() {
    PromoDealTimer::Drop(_timer);
    ComponentListItem::OnDestroy();
}

ENGINE_COMPONENT(PromoDealListViewItem);
ENGINE_COMPONENT(PromoDealListView);

} // namespace Ticwork::Cindervale
