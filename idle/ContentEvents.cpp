/*
 * Applies the two commands that write a content's saved progress: its first start and the move to
 * its next stage. Both work on the content given through Initialize, and log and stop without one.
 * The stage ids come from the content, so the commands only store them.
 */
#include "idle/ContentEvents.h"

#include "idle/EventManager.h"
#include "idle/Exceptions.h"
#include "idle/StageEvents.h"
#include "idle/TicworkLog.h"
#include "progression/rewards/IReward.h"

namespace Ticwork {

NewContentPlayerEvent::NewContentPlayerEvent(const std::shared_ptr<ICurrencyManager>& currencyManager)
    : _typesToDispatchAs(EventTypes<NewContentPlayerEvent>()), _currencyManager(currencyManager) {}

void NewContentPlayerEvent::Apply() {
    if (!_content) {
        TicworkLog::LogException(NullReferenceException("NewContentPlayerEvent was sent without a content."));
        return;
    }
    GrantStartingCurrencies();
    if (std::shared_ptr<IContentSavedData> saved = _content->contentSavedData()) {
        saved->SetHasStarted(true);
        // With no stage begun and an empty saved id, this stores the first listed stage, turning
        // the implied start into an explicit one.
        saved->SetCurrentStageId(_content->currentStageId());
    }
}

void NewContentPlayerEvent::GrantStartingCurrencies() {
    std::shared_ptr<IContentData> data = _content->contentData();
    if (!data)
        return;
    // The weak pointer gives null once the manager is gone; Apply then still marks the content as
    // started.
    std::shared_ptr<ICurrencyManager> currencies = currencyManager();
    if (!currencies) {
        TicworkLog::LogException(NullReferenceException("NewContentPlayerEvent has no currency manager; the content <b>" +
                                                        data->id() + "</b> starts without its starting currencies."));
        return;
    }
    for (const CurrencyAmount& amount : data->startingCurrencyAmounts())
        currencies->AddCurrencyAmount(amount.currencyId(), amount.currencyAmount());
}

void AdvanceStagePlayerEvent::Apply() {
    if (!_content) {
        TicworkLog::LogException(NullReferenceException("AdvanceStagePlayerEvent was sent without a content."));
        return;
    }
    if (std::shared_ptr<IContentSavedData> saved = _content->contentSavedData())
        saved->SetCurrentStageId(_content->nextStageId());
}

} // namespace Ticwork
