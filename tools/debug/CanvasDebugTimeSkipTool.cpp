/*
 * Grants the earnings projected from now to a given number of seconds ahead; nothing here sets the
 * clock. Showing the panel suggests a length by writing the largest amount among the
 * collect-currency goals into the input field. A click parses that field, adds the span to the
 * timer service's time, asks the projection service for the earnings up to that moment and credits
 * them one by one.
 */
#include "tools/debug/CanvasDebugTimeSkipTool.h"
#include "engine/ui/Button.h"
#include "tools/debug/DebugPanelSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "economy/CurrencyAmount.h"
#include "economy/ICurrencyManager.h"
#include "economy/IProjection.h"
#include "engine/core/DateTime.h"
#include "engine/text/TextFormat.h"
#include "idle/DependencyContainer.h"
#include "idle/EntityCache.h"
#include "idle/EventManager.h"
#include "idle/NumberFormatter.h"
#include "idle/TicworkLog.h"
#include "idle/TimerService.h"
#include "idle/TimerUtil.h"
#include "progression/IGoal.h"
#include "progression/IGoalData.h"
#include "progression/goals/DynamicGoals.h"

namespace Ticwork::Tools::Common::Debug {

void CanvasDebugTimeSkipTool::Awake() {
    CanvasDebugTool::Awake();
    BindClick(_button.Get(), this, &CanvasDebugTimeSkipTool::HandleButtonClick);
}

void CanvasDebugTimeSkipTool::Initialize(std::shared_ptr<IDependencyContainer> dependencyContainer, bool active) {
    _currencyManager = ResolveOrNull<ICurrencyManager>(dependencyContainer);
    _eventManager = ResolveOrNull<IEventManager>(dependencyContainer);
    _projectionService = ResolveOrNull<IProjectionService>(dependencyContainer);
    _entityCache = ResolveOrNull<IEntityCache>(dependencyContainer);
    _timerService = ResolveOrNull<ITimerService>(dependencyContainer);
    // Toggle has to come after the services are resolved because it reads _entityCache; called
    // first, it would find no cache on a fresh panel and leave the input field unfilled.
    Toggle(active);
}

// Until the next Initialize, a click with a valid number ends at the service check in
// HandleButtonClick, and Toggle no longer changes the input field.
void CanvasDebugTimeSkipTool::Cleanup() {
    _currencyManager.reset();
    _timerService.reset();
    _eventManager.reset();
    _projectionService.reset();
    _entityCache.reset();
}

void CanvasDebugTimeSkipTool::Toggle(bool active) {
    CanvasDebugTool::Toggle(active);
    _status = active;
    if (!active || !_entityCache) return;
    // Starting at 0 means that negative amounts are never chosen, and with no positive amount the
    // field keeps its text. Amounts of 3600, 7200.5 and 1800 give 7200.5, which the cast below
    // cuts to "7200".
    double longest = 0;
    for (const std::shared_ptr<IGoal>& goal : _entityCache->GetEntities<IGoal>()) {
        if (!std::dynamic_pointer_cast<DynamicCollectCurrencyTypeGoal>(goal)) continue;
        const std::shared_ptr<IGoalData> data = goal->goalData();
        if (data && std::isfinite(data->amount())) longest = std::max(longest, data->amount());
    }
    if (!(longest > 0)) return;
    // Whole seconds, plain digits; a day's goals stay far below the 64-bit range.
    const auto seconds = static_cast<int64_t>(std::min(longest, 9.0e15));
    if (Engine::InputField* field = _inputField.Get()) field->SetText(std::to_string(seconds));
}

void CanvasDebugTimeSkipTool::HandleButtonClick() {
    const std::string text = _inputField ? _inputField->text() : std::string();
    double seconds = 0;
    // A number that parses but is infinite or NaN gets the same warning as unreadable text, so the
    // time sum below works with finite seconds only.
    if (!NumberFormatter::TryParse(text, seconds) || !std::isfinite(seconds)) {
        TicworkLog::LogWarning(Engine::TextFormat::Format("Debug: Cannot parse input {0}: {1}", {"seconds", text}));
        return;
    }
    // The entity cache is not required here, as it serves only the suggestion made in Toggle.
    if (!_timerService || !_projectionService || !_currencyManager) {
        TicworkLog::LogWarning("Debug: the time panel lacks the framework's services; initialise it first");
        return;
    }
    // The end saturates at the last date-time the clock can name.
    const int64_t endTime = TimerUtil::ToTimestamp(_timerService->now() + Engine::TimeSpan::FromSeconds(seconds));
    const std::vector<CurrencyAmount> earnings = _projectionService->GetProjectedEarnings(endTime, true);

    std::string granted;
    for (const CurrencyAmount& earning : earnings) {
        const double amount = earning.currencyAmount();
        // Written as !(amount > 0) so that NaN is dropped too, since comparing NaN with > is
        // false. A skipped earning is neither credited nor named in the log.
        if (!(amount > 0) || !std::isfinite(amount)) continue;
        _currencyManager->AddCurrencyAmount(earning.currencyId(), amount);
        if (!granted.empty()) granted += '\n';
        granted += earning.currencyId() + ": " + NumberFormatter::FormatDouble(amount, true);
    }
    // This is logged even when no earning was credited; the list at the end is then empty.
    TicworkLog::Log(
        Engine::TextFormat::Format("Debug: Skipping {0} {1} forwards granting {2}", {seconds, "seconds", granted}));
}

ENGINE_COMPONENT(CanvasDebugTimeSkipTool);

} // namespace Ticwork::Tools::Common::Debug
