/*
 * Works in two steps that share the stored offer, the pair of _inputCurrencyAmount and
 * _outputCurrencyAmount. CalculateCurrencyAmounts filters the tagged currencies of both sides,
 * prices the pairs through PriceOutput and stores one of them. MakeTrade later checks that stored
 * offer again and hands it to the event manager, so a pick has to succeed before a trade can go
 * through. Missing collaborators do not throw here: they make the checks answer false, leave lists
 * empty or end in a log entry.
 */
#include "economy/Trade.h"

#include <cmath>
#include <utility>

#include "economy/ExchangeEvents.h"
#include "economy/TradeExceptions.h"
#include "engine/core/Random.h"
#include "idle/EntityCache.h"
#include "idle/TicworkLog.h"

namespace Ticwork {

namespace {

// NaN and both infinities fail the first test, zero and negative values the second.
bool IsPositiveFinite(double value) {
    return std::isfinite(value) && value > 0;
}

} // namespace

Trade::Trade(TradeParameters parameters)
    : _instanceId(std::move(parameters.instanceId)),
      _tradeData(std::move(parameters.tradeData)),
      _tagService(std::move(parameters.tagService)),
      _currencyManager(std::move(parameters.currencyManager)),
      _eventManager(std::move(parameters.eventManager)),
      _inputCurrencyTagDatas(std::move(parameters.inputTagDatas)),
      _outputCurrencyTagDatas(std::move(parameters.outputTagDatas)),
      _exchangeRate(std::move(parameters.exchangeRate)) {
    // The messages read the _instanceId member because the parameter's string has already been
    // moved from.
    if (_inputCurrencyTagDatas.empty())
        TicworkLog::LogException(
            TradeException("Invalid set of input currency tags specified for Trade Id<b>" + _instanceId + "</b>"));
    if (_outputCurrencyTagDatas.empty())
        TicworkLog::LogException(
            TradeException("Invalid set of output currency tags specified for Trade Id<b>" + _instanceId + "</b>"));
    // Without a rate PriceOutput refuses every pair, so CalculateCurrencyAmounts can only return
    // false.
    if (!_exchangeRate)
        TicworkLog::LogException(
            ArgumentNullException("Trade Id <b>" + _instanceId + "</b> was given no exchange rate; it prices nothing."));
}

std::string Trade::staticDataId() const {
    return _tradeData ? _tradeData->id() : std::string();
}

// Removal needs a shared pointer to this trade. The lock yields null when no shared_ptr owns the
// object, and the call then does nothing. While the cache drops its entry, self keeps the trade
// alive until this method returns.
void Trade::Cleanup(const std::shared_ptr<IEntityCache>& entityCache) {
    std::shared_ptr<Trade> self = weak_from_this().lock();
    if (entityCache && self)
        entityCache->RemoveEntity(self);
}

bool Trade::IsCurrencyAvailableAndObtained(const std::string& currencyId) {
    if (currencyId.empty() || !_currencyManager)
        return false;
    std::shared_ptr<ICurrency> currency = _currencyManager->GetCurrency(currencyId);
    return currency && currency->obtained() && currency->available();
}

// Serves both steps: GetValidCurrencies passes each candidate with the record's input amount,
// IsValid passes the stored offer.
bool Trade::IsInputValid(const CurrencyAmount& amount) {
    // Written as a negated >= so that NaN is rejected too; a plain < 0 test would let it through.
    // An amount of 0 passes.
    if (amount.currencyId().empty() || !(amount.currencyAmount() >= 0))
        return false;
    if (!IsCurrencyAvailableAndObtained(amount.currencyId()))
        return false;
    // The manager is used without a null check because IsCurrencyAvailableAndObtained has already
    // answered false for a missing one. An override of that method has to keep this guarantee.
    return _currencyManager->HasCurrencyAmount(amount.currencyId(), amount.currencyAmount());
}

bool Trade::IsOutputValid(const std::string& currencyId) {
    return IsCurrencyAvailableAndObtained(currencyId);
}

// Before the first successful pick the input currency id is empty, so this is false. The output
// amount is not priced again: the figure from the pick stands even if exchange values have changed
// since.
bool Trade::IsValid() {
    return IsInputValid(_inputCurrencyAmount) && IsOutputValid(_outputCurrencyAmount.currencyId());
}

Trade::CurrencyList Trade::GetValidCurrencies(const TagDataList& tags, bool input) {
    CurrencyList valid;
    if (_tagService) {
        // Without a record the candidates are tested against an amount of 0.
        const double inputAmount = _tradeData ? _tradeData->inputAmount() : 0;
        for (std::shared_ptr<ICurrency>& currency : _tagService->GetTaggedEntitiesWithAllTags<ICurrency>(tags)) {
            const std::string id = currency->instanceId();
            if (input ? IsInputValid(CurrencyAmount(id, inputAmount)) : IsOutputValid(id))
                valid.push_back(std::move(currency));
        }
    }
    if (valid.empty())
        TicworkLog::Log(std::string("No currently valid ") + (input ? "input" : "output") +
                        " Currencies found for Trade Id <b>" + _instanceId + "</b>.");
    return valid;
}

Trade::CurrencyList Trade::GetValidInputCurrencies() {
    return GetValidCurrencies(_inputCurrencyTagDatas, true);
}

Trade::CurrencyList Trade::GetValidOutputCurrencies() {
    return GetValidCurrencies(_outputCurrencyTagDatas, false);
}

// Writes outputAmount only when it returns true; on false the caller's value is untouched. The
// product is rounded up to a whole number: an input of 10 at a rate of 0.25 gives 2.5 and is
// priced at 3. A rate of exactly 0 is accepted and prices the output at 0.
bool Trade::PriceOutput(const std::string& inputId, const std::string& outputId, double inputAmount,
                        double& outputAmount) {
    std::shared_ptr<ICurrency> input = _currencyManager ? _currencyManager->GetCurrency(inputId) : nullptr;
    std::shared_ptr<ICurrency> output = _currencyManager ? _currencyManager->GetCurrency(outputId) : nullptr;
    if (!input || !output || !_exchangeRate)
        return false;
    // The rate divides by the output's value: a value of 0 or less (or a
    // non-finite one) on either side prices nothing sound.
    const double inputValue = input->GetExchangeValue();
    const double outputValue = output->GetExchangeValue();
    bool priced = IsPositiveFinite(inputValue) && IsPositiveFinite(outputValue);
    if (priced) {
        const double rate = _exchangeRate->GetRate(*input, *output);
        const double amount = std::ceil(inputAmount * rate);
        // The rate needs its own sign test because rounding up can hide a negative one: 10 x -0.05
        // is -0.5, its ceiling is -0.0, and -0.0 >= 0 holds.
        priced = std::isfinite(rate) && rate >= 0 && std::isfinite(amount) && amount >= 0;
        if (priced)
            outputAmount = amount;
    }
    if (!priced)
        TicworkLog::LogWarning("The exchange rate <b>" + _exchangeRate->instanceId() + "</b> cannot price <b>" + inputId +
                               "</b> in <b>" + outputId + "</b> for Trade Id <b>" + _instanceId +
                               "</b>; the pair is not offered.");
    return priced;
}

bool Trade::CalculateCurrencyAmounts(int32_t randomSeed) {
    Engine::Random random(randomSeed);

    // Each side returns early when empty, so the output currencies are not gathered when no input
    // qualifies.
    const CurrencyList inputs = GetValidInputCurrencies();
    if (inputs.empty())
        return false;
    const CurrencyList outputs = GetValidOutputCurrencies();
    if (outputs.empty())
        return false;

    struct Pair {
        std::string input;
        std::string output;
        double outputAmount;
    };
    const double inputAmount = _tradeData ? _tradeData->inputAmount() : 0;
    std::vector<Pair> pairs;
    for (const std::shared_ptr<ICurrency>& input : inputs) {
        for (const std::shared_ptr<ICurrency>& output : outputs) {
            const std::string inputId = input->instanceId();
            const std::string outputId = output->instanceId();
            // A currency may carry the tags of both sides but is not traded for itself. Inputs A
            // and B with outputs B, C and D give six combinations, of which B for B is dropped,
            // leaving five to price.
            if (inputId == outputId)
                continue;
            double outputAmount = 0;
            if (PriceOutput(inputId, outputId, inputAmount, outputAmount))
                pairs.push_back({inputId, outputId, outputAmount});
        }
    }
    if (pairs.empty()) {
        TicworkLog::Log("No valid combination of input and output Currencies found for Trade Id <b>" + _instanceId +
                        "</b>.");
        return false;
    }

    // The draw is made over priced pairs only, so an unpriceable pair cannot be picked. The list
    // is known to be non-empty here, which keeps the bound at 1 or more. The same seed leads to
    // the same offer only while the list and its order stay the same.
    const Pair& pick = pairs[static_cast<size_t>(random.Next(static_cast<int32_t>(pairs.size())))];
    // Both halves are assigned only after every early return, so a failed call leaves the previous
    // offer complete.
    _inputCurrencyAmount = CurrencyAmount(pick.input, inputAmount);
    _outputCurrencyAmount = CurrencyAmount(pick.output, pick.outputAmount);
    return true;
}

void Trade::MakeTrade() {
    // Time may have passed since the pick, and the currency may have been spent or closed, so the
    // offer is checked again before anything is dispatched.
    if (!IsValid()) {
        TicworkLog::LogWarning("Invalid attempt to call MakeTrade() on Trade id " + _instanceId);
        return;
    }
    std::shared_ptr<MakeExchangePlayerEvent> exchange =
        _eventManager ? _eventManager->Get<MakeExchangePlayerEvent>() : nullptr;
    if (!exchange) {
        TicworkLog::LogException(TradeException(
            weak_from_this().lock(),
            "No pooled <b>MakeExchangePlayerEvent</b> is registered; Trade Id <b>" + _instanceId + "</b> is not made."));
        return;
    }
    // The event comes from the event manager by type, so it is filled with this offer before it is
    // dispatched. A non-null event also proves that _eventManager is set.
    exchange->Initialize(_inputCurrencyAmount, _outputCurrencyAmount);
    _eventManager->Dispatch(exchange, this);
}

} // namespace Ticwork
