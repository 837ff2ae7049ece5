/*
 * Tracks how much of one currency has been gained towards a target. Activate books any initial
 * amount, reports it and subscribes to the currency's changes; each gain then goes through
 * OnCurrencyChanged into the saved record and out again as a progress event. Deactivate, Cleanup
 * and the destructor all end the subscription through UnsubscribeCurrency.
 */
#include "progression/events/Milestone.h"

#include <algorithm>

#include "economy/ICurrencyManager.h"
#include "idle/Exceptions.h"
#include "idle/TicworkLog.h"
#include "progression/events/EventContentEvents.h"

namespace Ticwork {

Milestone::Milestone(MilestoneParameters parameters)
    : _instanceId(std::move(parameters.instanceId)),
      _milestoneData(std::dynamic_pointer_cast<MilestoneData>(parameters.milestoneData)),
      _milestoneSavedData(std::dynamic_pointer_cast<MilestoneSavedData>(parameters.milestoneSavedData)),
      _eventManager(std::move(parameters.eventManager)) {
    // The manager serves this one lookup and is not kept. The cast result is tested, since a
    // record of another type leaves _milestoneData null.
    if (_milestoneData && parameters.currencyManager)
        _targetCurrency = parameters.currencyManager->GetCurrency(_milestoneData->currencyId());
}

Milestone::~Milestone() {
    // The bus holds the handler by address: it must not outlive the entity.
    UnsubscribeCurrency();
}

std::string Milestone::staticDataId() const {
    return _milestoneData ? _milestoneData->id() : _instanceId;
}

double Milestone::targetProgression() const {
    return _milestoneData ? _milestoneData->targetAmount() : 0;
}

double Milestone::Progress() const {
    return _milestoneSavedData ? _milestoneSavedData->progress() : 0;
}

float Milestone::normalizedProgress() const {
    // Progress may pass the target: 150 of 100 gives 1.5, clamped to 1.
    const float ratio = static_cast<float>(Progress() / targetProgression());
    return std::clamp(ratio, 0.0f, 1.0f);
}

// Subscribing and unsubscribing each build a new delegate, so they rely on delegates for the same
// object and method being equal.
EventHandler<CurrencyChangedEvent> Milestone::CurrencyHandler() {
    return Engine::MakeDelegate(this, &Milestone::OnCurrencyChanged);
}

void Milestone::UnsubscribeCurrency() {
    if (_eventManager && _targetCurrency)
        _eventManager->Unsubscribe<CurrencyChangedEvent>(CurrencyHandler(), _targetCurrency);
}

void Milestone::Activate(double initialProgress) {
    if (initialProgress > 0 && _milestoneSavedData)
        _milestoneSavedData->Progress(initialProgress);
    SendOnProgress(Progress(), targetProgression(), initialProgress);
    // Without a known currency there is nothing to count (and a subscription
    // without an instance would count every currency).
    if (normalizedProgress() < 1 && _eventManager && _targetCurrency) {
        // Drops an earlier subscription first, so that a second Activate does not count each gain
        // twice.
        UnsubscribeCurrency();
        _eventManager->Subscribe<CurrencyChangedEvent>(CurrencyHandler(), _targetCurrency);
    }
}

void Milestone::Deactivate() {
    UnsubscribeCurrency();
}

void Milestone::Cleanup(const std::shared_ptr<IEntityCache>& entityCache) {
    (void)entityCache;
    UnsubscribeCurrency();
    // Must follow the unsubscribe, which needs the currency as its key.
    _targetCurrency.reset();
}

void Milestone::OnCurrencyChanged(CurrencyChangedEvent& event) {
    const double difference = event.difference();
    if (!(difference > 0) || !_milestoneSavedData)
        return;
    // Gains beyond the target are still added: 95 of 100 plus 10 is stored and reported as 105.
    _milestoneSavedData->Progress(difference);
    SendOnProgress(Progress(), targetProgression(), difference);
}

void Milestone::SendOnProgress(double current, double target, double difference) {
    std::shared_ptr<MilestoneProgressEvent> progress =
        _eventManager ? _eventManager->Get<MilestoneProgressEvent>() : nullptr;
    if (!progress) {
        TicworkLog::LogException(InvalidOperationException("[Milestone][SendOnProgress] No pooled "
                                                           "MilestoneProgressEvent for the milestone <b>" +
                                                           _instanceId + "</b>."));
        return;
    }
    // Gives null when no shared_ptr owns the milestone, where shared_from_this would throw.
    std::shared_ptr<Milestone> self = weak_from_this().lock();
    progress->Initialize(self, current, target, difference);
    _eventManager->Dispatch(progress, this);
}

} // namespace Ticwork
