/*
 * Runs the merchant's visit around two pieces of state: the selected trade and the open dialog.
 * Activate reprices the trades and picks one, the button hands that trade to a dialog, and the
 * answer either dispatches an exchange or logs a cancel before the visit ends. While a dialog is
 * held, repricing, re-rolling and leaving are all blocked, so the answer handlers drop the dialog
 * before they call Deactivate. Initialize has to run first, since it fetches the event manager and
 * subscribes to currency changes.
 */
#include "stage/TradeInstance.h"

#include <limits>

#include "device/AnalyticsService.h"
#include "economy/CurrencyEvents.h"
#include "economy/ExchangeEvents.h"
#include "economy/ICurrencyManager.h"
#include "economy/Trade.h"
#include "engine/core/Awaiters.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/content/CindervaleDatabaseService.h"
#include "game/content/CindervaleTradeService.h"
#include "game/main/TicworkService.h"
#include "gameplay/GameplayService.h"
#include "gameplay/GameplayTuning.h"
#include "idle/EventManager.h"
#include "idle/LoaderService.h"
#include "kernel/CindervaleUserService.h"
#include "kernel/DiContainer.h"
#include "kernel/DragonUserData.h"
#include "kernel/RandomService.h"
#include "game/content/RewardData.h"
#include "localization/ScriptLocalization.h"
#include "stage/IStageChoreography.h"
#include "ui/hud/CindervaleUIService.h"

namespace Cindervale {

void TradeInstance::DeclareInjectedFields(Brasswick::Core::InjectedFields<TradeInstance>& fields) {
    const Engine::InjectOptions optional{.isPrivate = true, .optional = true};
    fields.Inject("_tradeService", &TradeInstance::_tradeService, optional);
    fields.Inject("_analyticsService", &TradeInstance::_analyticsService, optional);
}

void TradeInstance::Initialize() {
    // Dependencies are resolved before anything else because the lines below already read the
    // database, bridge and user services.
    if (Brasswick::Core::DiContainer::Instance() != nullptr) Brasswick::Core::DiContainer::ResolveDependencies(this, false);
    RecurringInstance::Initialize();
    Data = databaseService ? databaseService->ActiveTradeData() : nullptr;
    TicworkService* bridge = ticworkService.Get();
    // Runs while _eventManager still holds the previous manager, so a repeated Initialize does not
    // leave a second subscription behind.
    Unsubscribe();
    _eventManager = bridge != nullptr ? bridge->ResolveFromTicwork<Ticwork::IEventManager>() : nullptr;
    _loaderService = bridge != nullptr ? bridge->ResolveFromTicwork<Ticwork::ILoaderService>() : nullptr;
    if (_eventManager)
        _eventManager->Subscribe<Ticwork::CurrencyChangedEvent>(Engine::MakeDelegate(this, &TradeInstance::OnCurrencyChanged));
    Engine::BindClick(ViewTradeButton.Get(), this, &TradeInstance::SelectTrade);
    ShowButton(false);
    if (userService && userService->DragonUserData()) CheckCreateSaveData(userService->DragonUserData()->TradeContentSaveData);
}

bool TradeInstance::AllowTrigger() {
    // Event content skips the day threshold. Otherwise the threshold is inclusive: with a minimum
    // of 5, index 4 is refused and index 5 allowed.
    return IsEventContent() || AbsoluteStageIndex() >= Brasswick::Core::GameplayTuning::Config().MinDayIndexForTrades;
}

// Leaves _eventManager set, so it can still supply and dispatch events. The delegate is rebuilt
// from the same object and method that Initialize subscribed.
void TradeInstance::Unsubscribe() {
    if (_eventManager)
        _eventManager->Unsubscribe<Ticwork::CurrencyChangedEvent>(
            Engine::MakeDelegate(this, &TradeInstance::OnCurrencyChanged));
}

void TradeInstance::Cleanup() {
    RecurringInstance::Cleanup();
    Unsubscribe();
}

// Also false when there is no trade service, which then counts as having nothing to offer.
bool TradeInstance::AnyTradeValid() const { return _tradeService && _tradeService->AnyValid(); }

void TradeInstance::Activate() {
    // An open dialog keeps the offer it shows.
    if (!_activeOverlay && _tradeService && randomService) {
        // Each trade gets its own random number from the whole int32 range. Repricing precedes the
        // validity test below, so that test sees the new amounts.
        for (const auto& trade : _tradeService->trades)
            if (trade)
                trade->CalculateCurrencyAmounts(
                    randomService->Range(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    }
    if (AnyTradeValid()) {
        RecurringInstance::Activate();
        if (!_activeOverlay) ChooseTradeToShow();
    } else {
        // Nothing to offer: the visit ends at once.
        ChooseTradeToShow();
    }
    // Evaluated last because ChooseTradeToShow may itself have ended the visit.
    ShowButton(Active && !_activeOverlay);
}

void TradeInstance::ChooseTradeToShow() {
    std::vector<std::shared_ptr<Ticwork::ITrade>> valid;
    if (_tradeService)
        for (const auto& trade : _tradeService->trades)
            if (trade && trade->IsValid()) valid.push_back(trade);
    // The selection is cleared here and not left to Deactivate, which returns early while a dialog
    // is open.
    if (valid.empty()) {
        _selectedTrade = nullptr;
        Deactivate();
        Engine::Log::Error(NoValidTrades);
        return;
    }
    // Without a random service the first valid trade wins: if only the second and third of three
    // are valid, the second is shown.
    _selectedTrade = randomService ? randomService->RandomValue(valid) : valid.front();
}

void TradeInstance::UpdateProgression(float progression) {
    RecurringInstance::UpdateProgression(progression);
    // With a dialog open this call has no effect, so the visit waits for the player's answer even
    // if the trade has become impossible.
    if (Active && !AnyTradeValid()) Deactivate();
}

void TradeInstance::Deactivate() {
    // To end a visit that has a dialog, clear _activeOverlay first, as the accept and reject
    // handlers do.
    if (_activeOverlay) return;
    RecurringInstance::Deactivate();
    _selectedTrade = nullptr;
    ShowButton(false);
}

void TradeInstance::OnCurrencyChanged(Ticwork::CurrencyChangedEvent& event) {
    if (!_selectedTrade || _activeOverlay) return;
    std::shared_ptr<Ticwork::ICurrency> currency = event.currency();
    if (!currency) return;
    const std::string& input = _selectedTrade->inputCurrencyAmount().currencyId();
    const std::string& output = _selectedTrade->outputCurrencyAmount().currencyId();
    // Either id of the changed currency may match either side of the offer. For an offer of gold
    // for gems, a change in gems re-rolls it and a change in wood does not.
    const bool offered = [&](const std::string& id) { return id == input || id == output; }(currency->staticDataId()) ||
                         currency->instanceId() == input || currency->instanceId() == output;
    if (!offered) return;
    // When nothing is valid only the selection goes; the next UpdateProgression, or a tap on the
    // button, then ends the visit.
    if (AnyTradeValid())
        ChooseTradeToShow();
    else
        _selectedTrade = nullptr;
}

void TradeInstance::SelectTrade() {
    if (!ButtonsAllowed()) return;
    // Hidden before the dialog is requested, so a second tap cannot open another one.
    ShowButton(false);
    if (!_selectedTrade) {
        Deactivate();
        Engine::Log::Error(NoValidTrades);
        return;
    }
    Brasswick::UI::CindervaleUIService* ui = uiService.Get();
    if (ui == nullptr) return;
    Engine::Ref<TradeInstance> self(this);
    // The number is captured by value. If dialog 1 reports its dismissal when the count is already
    // 2, the numbers differ and dialog 2's reference is left alone.
    const int dialog = ++_dialogCount;
    auto* overlay = dynamic_cast<TradeOverlay*>(ui->ShowOverlay(
        TradeOverlay::OverlayName, Brasswick::Core::Localization::ScriptLocalization::Get("TXT_TRADE"), "",
        [self, dialog](Brasswick::UI::OverlayBase&) {
            if (self && dialog == self->_dialogCount) self->OnTradeDismissed();
        }));
    // Null when no overlay came back or it is of another type; the button returns so the player
    // can try again.
    if (overlay == nullptr) {
        Engine::Log::Error("[TradeInstance][SelectTrade] The trade dialog could not be shown");
        ShowButton(true);
        return;
    }
    // From here currency changes no longer re-roll the offer, so the selection passed to the
    // dialog on the next line stays put.
    _activeOverlay = Engine::Ref<TradeOverlay>(overlay);
    overlay->Initialize(_selectedTrade);
    overlay->OnSuccess.AddListener([self](Brasswick::UI::OverlayBase&) {
        if (self) self->OnTradeAccepted();
    });
    overlay->OnCancel.AddListener([self](Brasswick::UI::OverlayBase&) {
        if (self) self->OnTradeRejected();
    });
}

void TradeInstance::OnTradeAccepted() {
    TradeOverlay* overlay = _activeOverlay.Get();
    // The dialog's own trade: the one the player saw and agreed to.
    std::shared_ptr<Ticwork::ITrade> trade = overlay != nullptr ? overlay->Trade() : _selectedTrade;
    // Must follow the read of the dialog's trade and precede both Deactivate calls, which would
    // otherwise return without ending the visit.
    _activeOverlay = nullptr;
    SetActorState(eActorState::Idle);
    // Validity is tested again because currencies may have changed while the dialog was open.
    if (!trade || !trade->IsValid()) {
        Engine::Log::Error("[TradeInstance][OnTradeAccepted] The trade " + (trade ? trade->instanceId() : std::string()) +
                           " can no longer be made; nothing is exchanged.");
        Deactivate();
        return;
    }
    // The offer is taken: the currency changes of the exchange re-roll nothing.
    _selectedTrade = nullptr;
    RewardData::List input;
    RewardData::List output;
    TicworkService* bridge = ticworkService.Get();
    std::shared_ptr<Ticwork::ICurrencyManager> currencies =
        bridge != nullptr ? bridge->ResolveFromTicwork<Ticwork::ICurrencyManager>() : nullptr;
    // FromTrade fills both sides, but only the output is launched below.
    if (currencies && databaseService) RewardData::FromTrade(input, output, trade, currencies, databaseService);
    std::shared_ptr<Ticwork::MakeExchangePlayerEvent> exchange =
        _eventManager ? _eventManager->Get<Ticwork::MakeExchangePlayerEvent>() : nullptr;
    if (exchange) {
        exchange->Initialize(trade->inputCurrencyAmount(), trade->outputCurrencyAmount());
        _eventManager->Dispatch(exchange, Ticwork::EventInstance(trade));
    } else {
        Engine::Log::Error("[TradeInstance][OnTradeAccepted] No exchange event to make the trade with");
    }
    // Copied element by element because a vector of derived pointers does not convert to a vector
    // of base pointers.
    LaunchRewards(std::vector<std::shared_ptr<Brasswick::Core::RewardBaseData>>(output.begin(), output.end()));
    if (_analyticsService) _analyticsService->LogTradeConfirm(trade->instanceId());
    Deactivate();
}

void TradeInstance::OnTradeRejected() {
    TradeOverlay* overlay = _activeOverlay.Get();
    // Read before the dialog reference is dropped, so the cancel is logged for the trade that was
    // on display.
    std::shared_ptr<Ticwork::ITrade> trade = overlay != nullptr ? overlay->Trade() : _selectedTrade;
    if (_analyticsService) _analyticsService->LogTradeCancel(trade ? trade->instanceId() : std::string());
    _activeOverlay = nullptr;
    SetActorState(eActorState::Aggressive);
    Deactivate();
}

void TradeInstance::OnTradeDismissed() {
    // Closed without an answer: the merchant may leave again.
    _activeOverlay = nullptr;
    // The selection is not touched here, so the same trade can be offered again when the button
    // returns.
    StartRoutine(ShowButtonLater());
}

Engine::Task<void> TradeInstance::ShowButtonLater() {
    // No dialog holds the merchant during this wait, so the visit can end meanwhile; Active is
    // therefore read afterwards.
    co_await Engine::Seconds(ButtonReturnSeconds);
    // Only a merchant still on stage offers again.
    ShowButton(Active);
}

void TradeInstance::ShowButton(bool show) {
    if (Engine::Button* button = ViewTradeButton.Get()) button->gameObject()->SetActive(show);
}

ENGINE_COMPONENT(TradeInstance);

} // namespace Cindervale
