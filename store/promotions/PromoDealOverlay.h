#pragma once
// The deal dialog ("OverlayPromoDeal" in the main world, "OverlayPromoDealEvent"
// in a live event's): the deal's name and description, its time left (none
// for a one-time deal; refreshed every 500 ms on the framework clock), its
// rewards, its price with the price currency's icon, and buy and close
// buttons. Buy confirms as the store does (a deal of class InAppPurchase asks
// nothing) and then buys the deal behind the waiting dialog; a bought deal is
// switched off and the dialog closes, a refused or failed purchase leaves
// the dialog open after the store's error dialog. Closing a one-time deal's
// dialog ends the deal; any other deal stays on. Layout fields are set in
// the templates.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "idle/ITimerListener.h"
#include "kernel/InjectAttribute.h"
#include "store/promotions/CindervalePromoService.h"
#include "store/promotions/PromoDealRewardListView.h"
#include "ui/core/ViewBase.h"

namespace Brasswick::Services {
class CindervaleStoreService;
}
namespace Brasswick::UI {
class UIService;
}
namespace Cindervale {
class CindervaleDatabaseService;
class CindervaleImageService;
class TicworkService;
} // namespace Cindervale
namespace Ticwork {
class ICurrencyManager;
class ITimerService;
} // namespace Ticwork

namespace Ticwork::Cindervale {

class PromoDeal;

// A looping timer on the framework clock for a view: every period it runs its
// callback, until it is stopped. A stopped timer has left the clock and never
// runs the callback again, so a view that stops it when it goes leaves
// nothing behind that can reach it.
class PromoDealTimer final : public ITimerListener {
public:
    static constexpr int64_t kPeriod = 500;

    // Joins the clock; null without a timer service.
    static std::shared_ptr<PromoDealTimer> Start(const std::shared_ptr<ITimerService>& timerService,
                                                 std::function<void()> onPeriod);
    // Leaves the clock and drops the callback.
    void Stop();
    // Stops the timer held there, if any, and forgets it.
    static void Drop(std::shared_ptr<PromoDealTimer>& timer);

    std::shared_ptr<ITimerSubscription> timerSubscription() const override { return _subscription; }
    void UpdateProgression(float progression) override { (void)progression; }
    void OnTimerEnded(int64_t count) override;

private:
    std::weak_ptr<ITimerService> _timerService;
    std::shared_ptr<ITimerSubscription> _subscription;
    std::function<void()> _onPeriod;
};
ENGINE_CLASS(PromoDealTimer, ITimerListener);

class PromoDealOverlay : public Engine::ComponentImpl<PromoDealOverlay, Brasswick::UI::OverlayBase>,
                         public IPromoDealOverlay {
public:
    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<PromoDealOverlay>& fields);

    Engine::Ref<PromoDealRewardListView> RewardListView;
    Engine::Ref<Engine::Label> TimeText;
    Engine::Ref<Engine::Label> PackNameText;
    Engine::Ref<Engine::Label> PackDescriptionText;
    Engine::Ref<Engine::Label> PriceText;
    Engine::Ref<Engine::Label> PerceivedValueText;
    Engine::Ref<Engine::Image> CurrencyImage;
    // BuyPromo and IgnorePromo.
    Engine::Ref<Engine::Button> BuyButton;
    Engine::Ref<Engine::Button> IgnoreButton;

    // Binds the buy and close buttons.
    void Initialize() override;
    using OverlayBase::Initialize;

    // Fills the dialog from the deal and (re)starts its time text's timer.
    void SetDeal(std::shared_ptr<PromoDeal> deal) override;
    // Empty for a one-time deal, else the time left in its two largest units ("4h 59m").
    static void UpdateTimeText(Engine::Label* label, const PromoDeal& deal);

    // The buy button: the store's confirmation, then BuyPromoAsync.
    void BuyPromo();
    // The purchase behind the waiting dialog (see the header comment).
    Engine::Task<void> BuyPromoAsync();
    // The close button: the dialog goes; a one-time deal is switched off.
    void IgnorePromo();
    // The back key closes the dialog as its close button does.
    void BackRequested() override { IgnorePromo(); }
    void UpdateView() override;

    const std::shared_ptr<PromoDeal>& deal() const { return _deal; }

    ENGINE_JSON_FIELDS(PromoDealOverlay, Brasswick::UI::OverlayBase, RewardListView, TimeText, PackNameText,
                       PackDescriptionText, PriceText, PerceivedValueText, CurrencyImage, BuyButton, IgnoreButton)

protected:
    void OnTeardown() override;

private:
    void RefreshTimeText();

    std::shared_ptr<::Cindervale::CindervaleImageService> _imageService;
    Engine::Ref<::Cindervale::TicworkService> _ticworkService;
    std::shared_ptr<Brasswick::Services::CindervaleStoreService> _storeService;
    Engine::Ref<Brasswick::UI::UIService> _uiService;
    Engine::Ref<CindervalePromoService> _promoService;
    std::shared_ptr<::Cindervale::CindervaleDatabaseService> _databaseService;

    std::shared_ptr<ICurrencyManager> _currencyManager;
    std::shared_ptr<PromoDeal> _deal;
    std::shared_ptr<PromoDealTimer> _timer;
};
ENGINE_CLASS(PromoDealOverlay, Brasswick::UI::OverlayBase, IPromoDealOverlay);

} // namespace Ticwork::Cindervale
