#include "progression/goals/GoalSavedData.h"

#include <algorithm>
#include <cmath>

#include "idle/Exceptions.h"
#include "idle/TicworkLog.h"
#include "progression/goals/GoalText.h"

namespace Ticwork {

bool GoalSavedData::canClaim() const { return _progression >= _targetProgression; }

float GoalSavedData::normalizedProgress() const {
    if (_targetProgression == 0)
        return 1.0f;
    // Divided in double precision, then narrowed: a huge progression and target
    // still give their ratio, not infinity over infinity.
    const float ratio = static_cast<float>(_progression / _targetProgression);
    if (std::isnan(ratio))
        return 0.0f;
    return std::clamp(ratio, 0.0f, 1.0f);
}

void GoalSavedData::Progress(double value) { SetProgression(_progression + value); }

namespace {

// JSON has no form for NaN and the infinities: such a value would be written as
// null and read back as 0, so it is refused and the record keeps what it has.
bool RefuseNonFinite(double value, const char* what) {
    if (std::isfinite(value))
        return false;
    TicworkLog::LogException(ArgumentException(std::string("[GoalSavedData] Refusing to set the goal ") + what +
                                               " to " + GoalText::Number(value) + "; it keeps its value."));
    return true;
}

} // namespace

void GoalSavedData::SetProgression(double value) {
    if (RefuseNonFinite(value, "progression"))
        return;
    if (!(value > 0))
        TicworkLog::LogWarning("Attempting to set goal progression with value less than 0, was " +
                               GoalText::Number(value) + ".");
    _progression = value;
    Save();
}

void GoalSavedData::SetTargetProgression(double targetProgression) {
    if (RefuseNonFinite(targetProgression, "target progression"))
        return;
    if (!(targetProgression > 0))
        TicworkLog::LogWarning("Attempting to set goal target progression with value less than 0, was " +
                               GoalText::Number(targetProgression) + ".");
    _targetProgression = targetProgression;
    Save();
}

void GoalSavedData::Claim() { Reset(); }

void GoalSavedData::Ascend() { Reset(); }

void GoalSavedData::Reset() {
    _progression = 0;
    _targetProgression = 0;
    Save();
}

} // namespace Ticwork
