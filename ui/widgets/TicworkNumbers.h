#pragma once
// Numeric text and bar texts in the framework's large-number notation ("1.5K",
// "12.3M"): the number formatter chooses the decimals, so NumDecimalPlaces is not used.
#include "ui/widgets/FillableBar.h"
#include "ui/widgets/NumericText.h"

#include "engine/core/ComponentRegistry.h"

#include <optional>
#include <string>

namespace Brasswick::UI {

class TicworkNumericText : public Engine::ComponentImpl<TicworkNumericText, NumericText> {
public:
    std::string FormatValue(std::optional<double> value) override;
    std::string FormatValue(float value) override;
    ENGINE_JSON_FIELDS(TicworkNumericText, NumericText)
};

// Shows the final current value throughout an animated fill, and keeps no text cache.
class TicworkFillableBar : public Engine::ComponentImpl<TicworkFillableBar, FillableBar> {
public:
    bool ShowValue = true;
    bool RoundDown = false;
    std::string FormatValue(double pctOfMax) override;
    ENGINE_JSON_FIELDS(TicworkFillableBar, FillableBar, ShowValue, RoundDown)
};

} // namespace Brasswick::UI
