#pragma once
// Two currency amounts handed around together: what the player gives and
// what they get (a trade's current offer, for example).
#include <utility>

#include "economy/CurrencyAmount.h"

namespace Ticwork::Tools::Common {

class Exchange {
public:
    Exchange() = default;
    Exchange(Ticwork::CurrencyAmount input, Ticwork::CurrencyAmount output)
        : _inputAmount(std::move(input)), _outputAmount(std::move(output)) {}

    const Ticwork::CurrencyAmount& inputAmount() const { return _inputAmount; }
    const Ticwork::CurrencyAmount& outputAmount() const { return _outputAmount; }

    bool operator==(const Exchange&) const = default;

private:
    Ticwork::CurrencyAmount _inputAmount;
    Ticwork::CurrencyAmount _outputAmount;
};

} // namespace Ticwork::Tools::Common
