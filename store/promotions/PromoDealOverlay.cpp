/*
 * Runs the deal dialog and the repeating timer that it shares with the deal list buttons. SetDeal
 * fills the widgets and starts the timer, whose callback repaints the time text until OnTeardown
 * or another SetDeal drops it. Buying goes from BuyPromo through the store's confirmation to
 * BuyPromoAsync, a coroutine that may outlive the dialog and therefore works on its own copies of
 * the fields. Both a completed purchase and the closing of a one-time deal end in the deal's
 * Deactivate.
 */
#include "store/promotions/PromoDealOverlay.h"

#include <exception>
#include <optional>
#include <string>

#include "assets/CindervaleImageService.h"
#include "economy/ICurrencyManager.h"
#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/text/TextFormat.h"
#include "game/content/CindervaleDatabaseService.h"
#include "game/main/TicworkService.h"
#include "idle/TimerService.h"
#include "idle/TimerSubscription.h"
#include "kernel/DateTimeUtility.h"
#include "kernel/DiContainer.h"
#include "kernel/MessageConstants.h"
#include "kernel/Messenger.h"
#include "game/content/RewardData.h"
#include "localization/ScriptLocalization.h"
#include "stage/AscensionUiSteps.h"
#include "store/CindervaleStoreService.h"
#include "store/StoreListItems.h"
#include "store/StoreView.h"
#include "store/promotions/PromoDeal.h"
#include "ui/core/RichTextExtension.h"
#include "ui/core/UIService.h"
#include "ui/hud/RewardListViewItem.h"

namespace Ticwork::Cindervale {

using Brasswick::Core::Localization::ScriptLocalization;
using Brasswick::UI::OverlayBase;
using Brasswick::UI::UIService;
using PurchaseResponse = Brasswick::Core::Store::PurchaseResponse;

// ---- PromoDealTimer ---------------------------------------------------------------

std::shared_ptr<PromoDealTimer> PromoDealTimer::Start(const std::shared_ptr<ITimerService>& timerService,
                                                      std::function<void()> onPeriod) {
    if (!timerService) return nullptr;
    auto timer = std::make_shared<PromoDealTimer>();
    // Kept as a weak pointer, so a running timer does not hold the service alive and Stop can tell
    // when the service has already gone.
    timer->_timerService = timerService;
    timer->_subscription = std::make_shared<TimerSubscription>(kPeriod, true);
    timer->_onPeriod = std::move(onPeriod);
    // Subscribing comes last, when the subscription and the callback are both in place for the
    // service to use.
    timerService->Subscribe(timer);
    return timer;
}

void PromoDealTimer::Stop() {
    // The callback is cleared before the timer leaves the clock, so an OnTimerEnded that still
    // arrives finds nothing to run. A second Stop does nothing more, as the service pointer is
    // empty by then.
    _onPeriod = nullptr;
    if (std::shared_ptr<ITimerService> timer = _timerService.lock()) timer->Unsubscribe(this);
    _timerService.reset();
}

// Takes the holder by reference so that the owner's pointer ends up null; an empty holder is
// accepted, which lets callers drop without checking first.
void PromoDealTimer::Drop(std::shared_ptr<PromoDealTimer>& timer) {
    if (timer) timer->Stop();
    timer.reset();
}

void PromoDealTimer::OnTimerEnded(int64_t count) {
    (void)count;
    // A copy: the callback may stop this timer.
    if (std::function<void()> onPeriod = _onPeriod) onPeriod();
}

// ---- PromoDealOverlay -------------------------------------------------------------

void PromoDealOverlay::DeclareInjectedFields(Brasswick::Core::InjectedFields<PromoDealOverlay>& fields) {
    const Engine::InjectOptions optional{.optional = true};
    fields.Inject("_imageService", &PromoDealOverlay::_imageService, optional);
    fields.Inject("_ticworkService", &PromoDealOverlay::_ticworkService, optional);
    fields.Inject("_storeService", &PromoDealOverlay::_storeService, optional);
    fields.Inject("_uiService", &PromoDealOverlay::_uiService, optional);
    fields.Inject("_promoService", &PromoDealOverlay::_promoService, optional);
    fields.Inject("_databaseService", &PromoDealOverlay::_databaseService, optional);
}

void PromoDealOverlay::Initialize() {
    OverlayBase::Initialize();
    if (Brasswick::Core::DiContainer::Instance() != nullptr) Brasswick::Core::DiContainer::ResolveDependencies(this, false);
    ::Engine::BindClick(BuyButton.Get(), this, &PromoDealOverlay::BuyPromo);
    ::Engine::BindClick(IgnoreButton.Get(), this, &PromoDealOverlay::IgnorePromo);
}

void PromoDealOverlay::SetDeal(std::shared_ptr<PromoDeal> deal) {
    // Covers a call made while the bridge has not been injected yet, for instance before
    // Initialize has run. The bridge supplies the timer service and the currency manager below.
    if (!_ticworkService && Brasswick::Core::DiContainer::Instance() != nullptr)
        Brasswick::Core::DiContainer::ResolveDependencies(this, false);
    _deal = std::move(deal);
    // The previous deal's timer goes before the null check, so passing a null deal also stops the
    // refresh.
    PromoDealTimer::Drop(_timer);
    if (!_deal) return;
    ::Cindervale::TicworkService* bridge = _ticworkService.Get();
    _timer = PromoDealTimer::Start(bridge ? bridge->ResolveFromTicwork<ITimerService>() : nullptr,
                                   [this] { RefreshTimeText(); });

    // Must be set before the lambda below is called and before the rewards are built, because both
    // read it.
    _currencyManager = bridge ? bridge->ResolveFromTicwork<ICurrencyManager>() : nullptr;
    std::shared_ptr<IPromoDealData> data = _deal->promoDealData();
    // Looks up a text key and replaces its currency tags. Without a currency manager the localized
    // text is returned with its tags untouched.
    auto localized = [this](const std::string& key) {
        const std::string text = ScriptLocalization::Get(key);
        return _currencyManager ? _currencyManager->ReplaceTagWithCurrency(text) : text;
    };
    if (data) {
        Brasswick::UI::RichTextExtension::SetLocalizedText(PackNameText.Get(), localized(data->displayName()));
        Brasswick::UI::RichTextExtension::SetLocalizedText(PackDescriptionText.Get(), localized(data->description()));
    }
    // Shows the time at once; the timer alone would leave the label unfilled until its first
    // period of 500 ms has passed.
    RefreshTimeText();

    const std::string currency = data ? data->priceCurrencyCode() : std::string();
    if (Engine::Image* image = CurrencyImage.Get()) {
        if (auto sprite = _imageService ? _imageService->GetCurrencyImage(currency) : std::nullopt)
            image->SetSprite(sprite->qualifiedName());
        image->gameObject()->SetActive(true);
    }
    // No perceived value is worked out from the deal's multiplier: the label shows the price.
    const std::string price = ::Cindervale::PriceText(data ? data->priceValue() : 0.0f);
    Brasswick::UI::RichTextExtension::SetLocalizedText(PriceText.Get(), price);
    Brasswick::UI::RichTextExtension::SetLocalizedText(PerceivedValueText.Get(), price);

    PromoDealRewardListView* list = RewardListView.Get();
    if (list == nullptr) return;
    list->FillList(::Cindervale::RewardData::FromPromoDeal(_deal, _currencyManager, _databaseService), true, true);
    for (const Engine::Ref<Brasswick::UI::RewardListViewItem>& item : list->ListItems) {
        Brasswick::UI::RewardListViewItem* alive = item.Get();
        if (alive == nullptr) continue;
        // The flag is set before ShowReward, so it is already in place when the item draws its
        // reward.
        if (auto* dragon = dynamic_cast<Brasswick::UI::DragonRewardListViewItem*>(alive)) dragon->ShowDragonImageIfEgg = true;
        alive->ShowReward();
    }
}

void PromoDealOverlay::UpdateTimeText(Engine::Label* label, const PromoDeal& deal) {
    if (label == nullptr) return;
    // A one-time deal gets an empty text instead of being skipped, which also clears whatever the
    // label showed before.
    const std::string text =
        deal.oneTime() ? std::string()
                       : Brasswick::Core::DateTimeUtility::GetTwoValueTime(
                             Engine::TimeSpan::FromMilliseconds(deal.timeRemaining()), " ");
    Brasswick::UI::RichTextExtension::SetLocalizedText(label, text);
}

void PromoDealOverlay::RefreshTimeText() {
    if (_deal) UpdateTimeText(TimeText.Get(), *_deal);
}

void PromoDealOverlay::UpdateView() {
    OverlayBase::UpdateView();
    if (PromoDealRewardListView* list = RewardListView.Get()) list->UpdateList();
}

void PromoDealOverlay::BuyPromo() {
    if (!_deal) return;
    // The popup's callback may run after this dialog has been destroyed. The Ref then tests as
    // null and no purchase starts, where a captured bare pointer would dangle.
    Engine::Ref<PromoDealOverlay> self(this);
    ::Cindervale::StoreView::ShowProductPurchaseConfirmationPopup(
        _deal, _storeService.get(), _uiService.Get(),
        [self](OverlayBase*) {
            if (self) self->BuyPromoAsync();
        },
        _imageService.get());
}

Engine::Task<void> PromoDealOverlay::BuyPromoAsync() {
    // What is needed after the first co_await is copied into locals here, since the dialog can be
    // destroyed while the purchase is pending. Later steps must use these copies and reach the
    // dialog through self, never through a member directly.
    Engine::Ref<PromoDealOverlay> self(this);
    std::shared_ptr<PromoDeal> deal = _deal;
    std::shared_ptr<Brasswick::Services::CindervaleStoreService> store = _storeService;
    Engine::Ref<UIService> ui = _uiService;
    Engine::Ref<CindervalePromoService> promos = _promoService;
    if (!deal || !store) co_return;

    Engine::Ref<OverlayBase> waiting(::Cindervale::AscensionUiSteps::TryShowOverlay(
        ui.Get(), UIService::Name(UIService::eBaseOverlayTypes::OverlayWaiting)));
    // Stays empty when the purchase throws. The exception is kept as text and handled after the
    // try block, so the waiting dialog is closed on both paths.
    std::optional<PurchaseResponse> response;
    std::string failure;
    try {
        response = co_await store->PurchasePromo(deal);
    } catch (const std::exception& exception) {
        failure = exception.what();
        // An empty message would read as "no failure" in the test below, so it is given a text.
        if (failure.empty()) failure = "unknown error";
    }
    // Closed before any error or result dialog is shown. It may have gone, or be on its way out,
    // by the time the store answers, hence both checks.
    if (OverlayBase* alive = waiting.Get(); alive != nullptr && !alive->IsDismissing()) alive->DismissSelected();
    if (!failure.empty()) {
        Engine::Log::Error(Engine::TextFormat::Format("[PromoDealOverlay][BuyPromoAsync] Error: {0}", {failure}));
        // The player is told the purchase did not go through; the deal dialog stays for another try.
        if (UIService* service = ui.Get())
            service->ShowOverlay(UIService::eBaseOverlayTypes::OverlayOk, ScriptLocalization::Get("TXT_PURCHASE_ERROR"),
                                 ScriptLocalization::Get("TXT_POST_PURCHASE_FAILURE"));
        co_return;
    }
    if (!response) co_return;

    // Read now because the response is moved into PostPurchase next. The store screen handles
    // refused purchases as well, so the result is not tested until after that call.
    const bool bought = response->Error == PurchaseResponse::PurchaseError::None;
    if (::Cindervale::StoreView* storeView = ui ? ui->GetView<::Cindervale::StoreView>() : nullptr)
        co_await storeView->PostPurchase(std::move(*response), nullptr, true, false);
    else
        Engine::Log::Error("[PromoDealOverlay][BuyPromoAsync] No store screen to show the purchase's outcome");
    if (!bought) co_return;

    Brasswick::Core::Messenger::Broadcast(Brasswick::Core::MessageConstants::eMessageConstant::PromoPurchaseSuccessful);
    // Switching the deal off may already close this dialog (the promotion service closes an open
    // deal dialog whose deal ends); the rest does not rely on it.
    deal->Deactivate();
    if (CindervalePromoService* service = promos.Get()) service->OnPromoPurchased(deal);
    // The dialog may be gone after the awaits or after the deal was switched off, so it is
    // dismissed only if it still exists.
    if (PromoDealOverlay* alive = self.Get()) alive->DismissSelected();
}

void PromoDealOverlay::IgnorePromo() {
    // Copied before the dismissal, so the deal can still be switched off afterwards whatever
    // happens to the dialog and its fields.
    std::shared_ptr<PromoDeal> deal = _deal;
    DismissSelected();
    if (deal && deal->oneTime()) deal->Deactivate();
}

void PromoDealOverlay::OnTeardown() {
    // The timer's callback holds a bare pointer to this dialog, so it has to stop before the
    // teardown goes on.
    PromoDealTimer::Drop(_timer);
    OverlayBase::OnTeardown();
}

ENGINE_COMPONENT(PromoDealOverlay);

} // namespace Ticwork::Cindervale
