#pragma once
// The travelling merchant: on each visit every trade of the content prices a
// fresh offer and the merchant shows one of the valid ones. A tap on its
// button opens the trade dialog; accepting makes that exchange and flies the
// output to the HUD, rejecting makes it angry; either way it leaves. It also
// leaves when no trade can be made any more.
#include <memory>

#include "engine/ui/Button.h"
#include "stage/RecurringInstance.h"
#include "stage/TradeOverlays.h"
#include "stage/VisitorRecords.h"

namespace Brasswick::Core {
class CindervaleAnalyticsService;
class GameplayService;
} // namespace Brasswick::Core
namespace Brasswick::UI {
class OverlayBase;
}
namespace Ticwork {
class CurrencyChangedEvent;
class IEventManager;
class ILoaderService;
class ITrade;
namespace Cindervale {
class CindervaleTradeService;
}
} // namespace Ticwork

namespace Cindervale {

class TradeInstance : public Engine::ComponentImpl<TradeInstance, RecurringInstance> {
public:
    static constexpr const char* NoValidTrades = "No valid trades.";
    static constexpr float ButtonReturnSeconds = 2.0f;

    Engine::Ref<Engine::Button> ViewTradeButton;
    ENGINE_JSON_FIELDS(TradeInstance, RecurringInstance, ViewTradeButton)

    std::shared_ptr<TradeData> Data;

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<TradeInstance>& fields);

    int64_t Duration() const override { return Data ? Data->duration : 0; }
    bool HasData() const override { return Data != nullptr; }
    void Initialize() override;
    bool AllowTrigger() override;
    using RecurringInstance::AllowTrigger;
    void Cleanup() override;
    void Activate() override;
    void Deactivate() override;
    void UpdateProgression(float progression) override;
    void OnPathComplete() override { RecurringInstance::OnPathComplete(); }
    // The merchant's button: opens the dialog of the trade on offer.
    virtual void SelectTrade();

    void OnCurrencyChanged(Ticwork::CurrencyChangedEvent& event);
    const std::shared_ptr<Ticwork::ITrade>& SelectedTrade() const { return _selectedTrade; }
    TradeOverlay* ActiveOverlay() const { return _activeOverlay.Get(); }

private:
    void ChooseTradeToShow();
    bool AnyTradeValid() const;
    void OnTradeAccepted();
    void OnTradeRejected();
    void OnTradeDismissed();
    Engine::Task<void> ShowButtonLater();
    void ShowButton(bool show);
    void Unsubscribe();

    std::shared_ptr<Ticwork::Cindervale::CindervaleTradeService> _tradeService;
    std::shared_ptr<Brasswick::Core::CindervaleAnalyticsService> _analyticsService;
    std::shared_ptr<Ticwork::IEventManager> _eventManager;
    std::shared_ptr<Ticwork::ILoaderService> _loaderService;
    std::shared_ptr<Ticwork::ITrade> _selectedTrade;
    Engine::Ref<TradeOverlay> _activeOverlay;
    // Bumped by each dialog, so only the last one's dismissal brings the button back.
    int _dialogCount = 0;
};
ENGINE_CLASS(TradeInstance, RecurringInstance);

} // namespace Cindervale
