/*
 * Runs the inherited purchase, then touches each card tied to the bought generator through the
 * currency manager with an amount of zero.
 */
#include "game/main/AutoUnlockBuyGeneratorPlayerEvent.h"

#include <string>
#include <vector>

#include "economy/ICurrencyManager.h"
#include "economy/IProducerEntities.h"
#include "economy/IProducerData.h"

namespace Ticwork::Cindervale {

AutoUnlockBuyGeneratorPlayerEvent::AutoUnlockBuyGeneratorPlayerEvent(
    const std::shared_ptr<ICurrencyManager>& currencyManager, const std::shared_ptr<ITimerService>& timerService)
    : BuyGeneratorPlayerEvent(currencyManager, timerService) {}

void AutoUnlockBuyGeneratorPlayerEvent::Apply() {
    BuyGeneratorPlayerEvent::Apply();
    std::shared_ptr<IGeneratorEntity> generator = generatorEntity();
    std::shared_ptr<ICurrencyManager> wallet = currencyManager();
    // Without a generator, its data or a currency manager, the base purchase has still run and
    // just the card step is skipped.
    if (!generator || !wallet || !generator->generatorData())
        return;
    // Copied: adding a currency may run handlers that touch the records.
    const std::vector<std::string> cardIds = generator->generatorData()->associatedUpgradeableCurrencyIds();
    for (const std::string& cardId : cardIds)
        wallet->AddCurrencyAmount(cardId, 0);
}

} // namespace Ticwork::Cindervale
