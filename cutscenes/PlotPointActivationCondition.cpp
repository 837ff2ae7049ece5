/*
 * Keeps what the condition kinds share: the bus and stage taken by Start, and a cleaned-up flag
 * that FireConditionMet checks before it reports.
 */
#include "cutscenes/PlotPointActivationCondition.h"

#include "idle/EventManager.h"
#include "idle/IStage.h"

namespace Ticwork::PlotPoint {

void BasePlotPointActivationCondition::Start(std::shared_ptr<IEventManager> eventManager,
                                             std::shared_ptr<IStage> stage) {
    _eventManager = std::move(eventManager);
    _stage = std::move(stage);
    _started = true;
}

void BasePlotPointActivationCondition::Cleanup() {
    _cleanedUp = true;
    _onConditionMet.Clear();
}

void BasePlotPointActivationCondition::FireConditionMet() {
    if (_cleanedUp || _onConditionMet.IsEmpty()) return;
    // The owner may clean up and let go of this condition inside its handler.
    std::shared_ptr<BasePlotPointActivationCondition> keep = weak_from_this().lock();
    // The guard holds this object only when a shared_ptr already owns it; otherwise lock() gives
    // null.
    _onConditionMet.Invoke();
}

const std::string& BasePlotPointActivationConditionDataAsset::id() const {
    // A static string gives the returned reference something to point at when there is no record.
    static const std::string none;
    const BasePlotPointActivationConditionData* record = data();
    return record != nullptr ? record->id() : none;
}

} // namespace Ticwork::PlotPoint
