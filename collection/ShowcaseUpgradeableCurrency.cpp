/*
 * Makes locked cards available when their stage initialises. Load subscribes to the stage event,
 * and OnStageInitialized compares the stage's id with each locked card's record and dispatches a
 * toggle event for each match. The `_subscribed` flag pairs the subscription with its removal,
 * which both Cleanup and the destructor request.
 */
#include "collection/ShowcaseUpgradeableCurrency.h"

#include "economy/CurrencyEvents.h"
#include "economy/ICurrency.h"
#include "idle/EventManager.h"
#include "idle/IStage.h"
#include "idle/IStageData.h"
#include "idle/StageEvents.h"
#include "idle/StaticDataRegistration.h"
#include "idle/TicworkLog.h"

namespace Ticwork::Cindervale {

ShowcaseUpgradeableCurrencyManager::~ShowcaseUpgradeableCurrencyManager() { Unsubscribe(); }

void ShowcaseUpgradeableCurrencyManager::Load(LoadCallback callback) {
    UpgradeableCurrencyManager::Load(std::move(callback));
    // Loading twice subscribes once. Without an event manager the flag stays false, so a later
    // Load can still subscribe.
    if (_subscribed || !eventManager()) return;
    eventManager()->Subscribe<StageInitializedEvent>(
        Engine::MakeDelegate(this, &ShowcaseUpgradeableCurrencyManager::OnStageInitialized));
    _subscribed = true;
}

void ShowcaseUpgradeableCurrencyManager::Cleanup() {
    // Goes first, while the event manager is still there to unsubscribe from.
    Unsubscribe();
    UpgradeableCurrencyManager::Cleanup();
}

void ShowcaseUpgradeableCurrencyManager::Unsubscribe() {
    if (!_subscribed) return;
    _subscribed = false;
    if (eventManager())
        eventManager()->Unsubscribe<StageInitializedEvent>(
            Engine::MakeDelegate(this, &ShowcaseUpgradeableCurrencyManager::OnStageInitialized));
}

void ShowcaseUpgradeableCurrencyManager::OnStageInitialized(StageInitializedEvent& event) {
    std::shared_ptr<IStage> stage = event.stage();
    std::shared_ptr<IStageData> stageData = stage ? stage->stageData() : nullptr;
    // The id of the stage's data wins; the stage's own static id serves only when it has no data.
    const std::string stageId = stageData ? stageData->id() : (stage ? stage->staticDataId() : std::string());
    if (stageId.empty() || !eventManager()) return;
    for (const std::shared_ptr<ICurrency>& currency : GetAllCurrenciesWithAvailability(false)) {
        auto record = currency ? std::dynamic_pointer_cast<ShowcaseUpgradeableCurrencyData>(currency->currencyData()) : nullptr;
        if (!record || record->availableStageId() != stageId) continue;
        std::shared_ptr<ToggleAvailablePlayerEvent> toggle = eventManager()->Get<ToggleAvailablePlayerEvent>();
        if (!toggle) {
            TicworkLog::LogException(InvalidOperationException(
                "The bus has no pool of <b>ToggleAvailablePlayerEvent</b>; the card <b>" + currency->staticDataId() +
                "</b> stays unavailable."));
            // Ends the whole pass, since the next card would need the same event.
            return;
        }
        toggle->Initialize(currency, true);
        eventManager()->Dispatch(toggle);
    }
}

TICWORK_STATIC_DATA_ASSET(ShowcaseUpgradeableCurrencyDataAsset);

} // namespace Ticwork::Cindervale
