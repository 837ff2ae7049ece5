#pragma once
// A trade offers the player one currency for another. Asked for an offer
// with a seed, it collects the currencies that qualify on each side (they
// carry all of the side's tags, are available and obtained, and the player
// holds the input amount), pairs every input with every other output, picks
// one pair with Engine::Random seeded by that seed, and prices the output as
// ceiling(input amount x rate). The offer lives in memory until the next
// successful pick; making the trade dispatches MakeExchangePlayerEvent,
// which removes the input and then adds the output.
//
// A pair whose rate cannot price an offer is never offered: both exchange
// values must be finite and above 0, and the rate and the priced output
// must be finite and not negative. Otherwise the division by the output's
// value would offer an infinite or NaN amount, or a negative one that the
// add would turn into a removal.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "economy/CurrencyAmount.h"
#include "economy/ExchangeRate.h"
#include "economy/ICurrency.h"
#include "economy/ICurrencyManager.h"
#include "economy/TradeData.h"
#include "engine/core/TypeRegistry.h"
#include "idle/EventManager.h"
#include "idle/IEntityController.h"
#include "idle/TagService.h"

namespace Ticwork {

class ITrade : public virtual IEntityController {
public:
    virtual std::shared_ptr<ITradeData> tradeData() const = 0;
    virtual const TagDataList& inputCurrencyTagDatas() const = 0;
    virtual const TagDataList& outputCurrencyTagDatas() const = 0;
    // The current offer; empty (no currency, 0) until a pick succeeds.
    virtual const CurrencyAmount& inputCurrencyAmount() const = 0;
    virtual const CurrencyAmount& outputCurrencyAmount() const = 0;
    // Picks and prices an offer; false (the offer unchanged) when none qualifies.
    virtual bool CalculateCurrencyAmounts(int32_t randomSeed) = 0;
    // Performs the current offer when it is still valid; otherwise only warns.
    virtual void MakeTrade() = 0;
    virtual bool IsValid() = 0;
};
ENGINE_INTERFACE(ITrade, IEntityController);

// What a trade is built from (filled by TradeData's Create).
struct TradeParameters {
    std::string instanceId;
    std::shared_ptr<ITradeData> tradeData;
    std::shared_ptr<ICurrencyManager> currencyManager;
    std::shared_ptr<IEventManager> eventManager;
    std::shared_ptr<IExchangeRate> exchangeRate;
    std::shared_ptr<ITagService> tagService;
    TagDataList inputTagDatas;
    TagDataList outputTagDatas;
};

class Trade : public ITrade, public std::enable_shared_from_this<Trade> {
public:
    using CurrencyList = std::vector<std::shared_ptr<ICurrency>>;

    // A trade without input or output tags is reported here and never finds
    // a qualifying currency; it is built all the same.
    explicit Trade(TradeParameters parameters);

    std::string instanceId() const override { return _instanceId; }
    std::string staticDataId() const override;
    std::shared_ptr<ITradeData> tradeData() const override { return _tradeData; }
    const TagDataList& inputCurrencyTagDatas() const override { return _inputCurrencyTagDatas; }
    const TagDataList& outputCurrencyTagDatas() const override { return _outputCurrencyTagDatas; }
    const CurrencyAmount& inputCurrencyAmount() const override { return _inputCurrencyAmount; }
    const CurrencyAmount& outputCurrencyAmount() const override { return _outputCurrencyAmount; }
    const std::shared_ptr<IExchangeRate>& exchangeRate() const { return _exchangeRate; }

    void Cleanup(const std::shared_ptr<IEntityCache>& entityCache) override;
    bool CalculateCurrencyAmounts(int32_t randomSeed) override;
    // The input can still be paid and the output currency is still open.
    bool IsValid() override;
    void MakeTrade() override;

    // The currencies carrying all input tags that can pay the input amount,
    // in the tag service's order; logged when there is none.
    virtual CurrencyList GetValidInputCurrencies();
    // The currencies carrying all output tags that are available and obtained.
    virtual CurrencyList GetValidOutputCurrencies();
    virtual bool IsInputValid(const CurrencyAmount& amount);
    virtual bool IsOutputValid(const std::string& currencyId);
    virtual bool IsCurrencyAvailableAndObtained(const std::string& currencyId);

protected:
    // The output amount of `inputAmount` of `inputId` paid in `outputId`;
    // false when the pair cannot price a sound offer.
    virtual bool PriceOutput(const std::string& inputId, const std::string& outputId, double inputAmount,
                             double& outputAmount);

private:
    CurrencyList GetValidCurrencies(const TagDataList& tags, bool input);

    std::string _instanceId;
    std::shared_ptr<ITradeData> _tradeData;
    std::shared_ptr<ITagService> _tagService;
    std::shared_ptr<ICurrencyManager> _currencyManager;
    std::shared_ptr<IEventManager> _eventManager;
    TagDataList _inputCurrencyTagDatas;
    TagDataList _outputCurrencyTagDatas;
    CurrencyAmount _inputCurrencyAmount;
    CurrencyAmount _outputCurrencyAmount;
    std::shared_ptr<IExchangeRate> _exchangeRate;
};
ENGINE_CLASS(Trade, ITrade);

} // namespace Ticwork
