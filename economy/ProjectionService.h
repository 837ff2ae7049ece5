#pragma once
// The framework service of payout projections (bound as IProjectionService),
// made with the economy, the entity cache, the calculator and the framework
// clock. It forecasts the automated generators' payout across the ends of
// the timed boosts:
//
//   segments   the timed boosts of the entity cache by end time (ended ones
//              too); for each, a segment ending at its end with the rates of
//              the present modifiers minus the boosts that ended before it;
//              then a last segment that never ends, without any timed boost
//   rates      per currency, in the order first seen over the automated
//              generators (cache order): the sum of each one's modified
//              payout / modified duration in ms
//
// The segments are a snapshot kept until the next refresh a caller asks for;
// before the first refresh there are none (every time "never", every earning
// 0), and Cleanup drops them. One refresh asks the economy for one payout and
// one duration per automated generator for each timed boost plus once more.
// Main thread only; nothing is dispatched.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "economy/IEconomy.h"
#include "economy/IModifier.h"
#include "economy/IProducerEntities.h"
#include "economy/IProjection.h"
#include "engine/core/TypeRegistry.h"
#include "idle/EntityCache.h"
#include "idle/TimerService.h"

namespace Ticwork {

class ProjectionService : public IProjectionService {
public:
    using GeneratorList = std::vector<std::shared_ptr<IGeneratorEntity>>;
    // Currency id and rate, in the order the currencies were first seen.
    using PayoutRateMap = std::vector<std::pair<std::string, double>>;

    // A missing service is reported; what needs it then answers "never" or 0.
    ProjectionService(std::shared_ptr<IEconomy> economy, std::shared_ptr<IEntityCache> entityCache,
                      std::shared_ptr<IProjectionCalculator> projectionCalculator,
                      std::shared_ptr<ITimerService> timerService);

    // Nothing to load: calls back at once.
    void Load(LoadCallback callback) override;
    // Drops the kept segments.
    void Cleanup() override;
    PayoutProjectionList GetPayoutProjections(bool refreshPayout) override;

    // New segments from the present economy (not kept).
    virtual PayoutProjectionList CalculatePayoutProjections();
    // The rates of one segment as currency amounts, in first-seen order.
    virtual std::vector<CurrencyAmount> GetPayoutRate(const GeneratorList& automatedGenerators,
                                                      const ModifierList& excludedModifiers);
    // A generator without a balance record is reported and left out.
    virtual PayoutRateMap GeneratePayoutDict(const GeneratorList& automatedGenerators,
                                             const ModifierList& excludedModifiers);

    int64_t GetTimeToTargetAmount(const CurrencyAmount& targetAmount, bool refreshPayout) override;
    int64_t GetTimeToTargetAmount(const CurrencyAmount& targetAmount, int64_t startTime, bool refreshPayout) override;
    std::vector<int64_t> GetTimesToTargetAmounts(const std::vector<CurrencyAmount>& targetAmounts,
                                                 bool refreshPayout) override;
    std::vector<int64_t> GetTimesToTargetAmounts(const std::vector<CurrencyAmount>& targetAmounts, int64_t startTime,
                                                 bool refreshPayout) override;
    CurrencyAmount GetProjectedEarnings(const std::shared_ptr<ICurrency>& targetCurrency, int64_t startTime,
                                        int64_t endTime, bool refreshPayout) override;
    CurrencyAmount GetProjectedEarnings(const std::shared_ptr<ICurrency>& targetCurrency, int64_t endTime,
                                        bool refreshPayout) override;
    std::vector<CurrencyAmount> GetProjectedEarnings(const CurrencyList& targetCurrencies, int64_t endTime,
                                                     bool refreshPayout) override;
    std::vector<CurrencyAmount> GetProjectedEarnings(const CurrencyList& targetCurrencies, int64_t startTime,
                                                     int64_t endTime, bool refreshPayout) override;
    std::vector<CurrencyAmount> GetProjectedEarnings(int64_t startTime, int64_t endTime,
                                                     bool refreshPayout) override;
    std::vector<CurrencyAmount> GetProjectedEarnings(int64_t endTime, bool refreshPayout) override;

protected:
    // The framework clock's now; 0 without a clock.
    int64_t Now() const;

    const std::shared_ptr<IEconomy>& economy() const { return _economy; }
    const std::shared_ptr<IEntityCache>& entityCache() const { return _entityCache; }
    const std::shared_ptr<ITimerService>& timerService() const { return _timerService; }
    const std::shared_ptr<IProjectionCalculator>& projectionCalculator() const { return _projectionCalculator; }

private:
    std::shared_ptr<IEconomy> _economy;
    std::shared_ptr<IEntityCache> _entityCache;
    std::shared_ptr<ITimerService> _timerService;
    std::shared_ptr<IProjectionCalculator> _projectionCalculator;
    PayoutProjectionList _payoutProjections;
};
ENGINE_CLASS(ProjectionService, IProjectionService);

} // namespace Ticwork
