/*
 * Replaces the number formatting of the numeric text and the fillable bar with NumberFormatter,
 * leaving counting and filling to the base classes.
 */
#include "ui/widgets/TicworkNumbers.h"

#include "engine/text/TextFormat.h"

#include "idle/NumberFormatter.h"

#include "engine/core/Log.h"

namespace Brasswick::UI {

using Ticwork::Tools::Common::NumberFormatter;

std::string TicworkNumericText::FormatValue(std::optional<double> value) {
    if (!value) {
        Engine::Log::Error(name() + ": TicworkNumericText cannot format an empty value");
        return {};
    }
    return Prefix + NumberFormatter::FormatDouble(*value, false) + Postfix;
}

// Widened to double, so both overloads share one notation.
std::string TicworkNumericText::FormatValue(float value) {
    return Prefix + NumberFormatter::FormatDouble(static_cast<double>(value), false) + Postfix;
}

std::string TicworkFillableBar::FormatValue(double pctOfMax) {
    if (!ShowValue) return {};
    // pctOfMax is a fraction: 0.25 prints "25%". This form takes precedence over ShowMaxValue.
    if (TextAsPct) return Engine::TextFormat::Format("{0:0}%", {pctOfMax * 100});
    const std::string current = NumberFormatter::FormatDouble(CurrentValueDouble(), RoundDown);
    if (!ShowMaxValue) return current;
    // RoundDown applies to the current value only; the maximum is passed false.
    return current + "/" + NumberFormatter::FormatDouble(MaxValueDouble(), false);
}

ENGINE_COMPONENT(TicworkNumericText);
ENGINE_COMPONENT(TicworkFillableBar);

} // namespace Brasswick::UI
