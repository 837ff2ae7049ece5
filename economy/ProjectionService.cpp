/*
 * Builds payout segments from the cached generators and timed boosts, keeps them, and passes them
 * to the calculator to answer time and earnings questions. The overloads without a start time fill
 * in Now(), and those for several targets or currencies loop over the single one, so the work ends
 * up in one GetTimeToTargetAmount and one GetProjectedEarnings. Both refresh the kept segments
 * first when asked, then hand over the kept list itself, which the calculator may reorder.
 */
#include "economy/ProjectionService.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "economy/Boost.h"
#include "economy/PayoutProjection.h"
#include "economy/ProducerExceptions.h"
#include "idle/Exceptions.h"
#include "idle/TicworkLog.h"

namespace Ticwork {

namespace {

// A boost without a saved record counts as ending at 0. It therefore sorts before boosts with a
// later end, and its segment is already over for a start time of 0 or more.
int64_t TimeCompleted(const TimedBoost& boost) {
    const std::shared_ptr<TimedBoostSavedData>& saved = boost.timedBoostSavedData();
    return saved ? saved->timeCompleted() : 0;
}

} // namespace

ProjectionService::ProjectionService(std::shared_ptr<IEconomy> economy, std::shared_ptr<IEntityCache> entityCache,
                                     std::shared_ptr<IProjectionCalculator> projectionCalculator,
                                     std::shared_ptr<ITimerService> timerService)
    : _economy(std::move(economy)),
      _entityCache(std::move(entityCache)),
      _timerService(std::move(timerService)),
      _projectionCalculator(std::move(projectionCalculator)) {
    if (!_economy)
        TicworkLog::LogException(ArgumentNullException("ProjectionService was given no economy."));
    if (!_entityCache)
        TicworkLog::LogException(ArgumentNullException("ProjectionService was given no entity cache."));
    if (!_projectionCalculator)
        TicworkLog::LogException(ArgumentNullException("ProjectionService was given no projection calculator."));
    if (!_timerService)
        TicworkLog::LogException(ArgumentNullException("ProjectionService was given no timer service."));
}

void ProjectionService::Load(LoadCallback callback) {
    if (callback)
        callback(*this);
}

void ProjectionService::Cleanup() {
    _payoutProjections.clear();
}

int64_t ProjectionService::Now() const {
    return _timerService ? _timerService->timestamp() : 0;
}

// The caller gets a copy of the list, so adding or reordering entries there does not affect the
// kept one; the segment objects themselves are shared between the two.
PayoutProjectionList ProjectionService::GetPayoutProjections(bool refreshPayout) {
    if (refreshPayout)
        _payoutProjections = CalculatePayoutProjections();
    return _payoutProjections;
}

// Example: boosts A and B end at 1000 and 2000. The segment until 1000 excludes nothing, the one
// until 2000 excludes A, and the endless one excludes both. Without timed boosts only the endless
// segment is made.
PayoutProjectionList ProjectionService::CalculatePayoutProjections() {
    std::vector<std::shared_ptr<TimedBoost>> timedBoosts;
    GeneratorList automatedGenerators;
    if (_entityCache) {
        timedBoosts = _entityCache->GetEntities<TimedBoost>();
        // Stable, so boosts ending together keep the cache's order: the first
        // of them then holds the rates with all of them still running.
        std::stable_sort(timedBoosts.begin(), timedBoosts.end(),
                         [](const std::shared_ptr<TimedBoost>& lhs, const std::shared_ptr<TimedBoost>& rhs) {
                             return TimeCompleted(*lhs) < TimeCompleted(*rhs);
                         });
        for (std::shared_ptr<IGeneratorEntity>& generator : _entityCache->GetEntities<IGeneratorEntity>())
            if (generator->IsAutomated())
                automatedGenerators.push_back(std::move(generator));
    }

    PayoutProjectionList projections;
    projections.reserve(timedBoosts.size() + 1);
    ModifierList excludedModifiers;
    for (const std::shared_ptr<TimedBoost>& timedBoost : timedBoosts) {
        projections.push_back(std::make_shared<PayoutProjection>(
            TimeCompleted(*timedBoost), GetPayoutRate(automatedGenerators, excludedModifiers)));
        // Excluded only after its own segment is built, because the boost still counts up to its
        // end. Adding it earlier would take its effect out of the segment it closes.
        excludedModifiers.push_back(timedBoost);
    }
    projections.push_back(std::make_shared<PayoutProjection>(IPayoutProjection::NEVER,
                                                             GetPayoutRate(automatedGenerators, excludedModifiers)));
    return projections;
}

std::vector<CurrencyAmount> ProjectionService::GetPayoutRate(const GeneratorList& automatedGenerators,
                                                             const ModifierList& excludedModifiers) {
    PayoutRateMap rates = GeneratePayoutDict(automatedGenerators, excludedModifiers);
    std::vector<CurrencyAmount> amounts;
    amounts.reserve(rates.size());
    for (auto& [currencyId, rate] : rates)
        amounts.emplace_back(std::move(currencyId), rate);
    return amounts;
}

// Sums the rates by currency. The result is a list searched from the front instead of a sorted
// map, which keeps the currencies in the order the generators introduce them.
ProjectionService::PayoutRateMap ProjectionService::GeneratePayoutDict(const GeneratorList& automatedGenerators,
                                                                       const ModifierList& excludedModifiers) {
    PayoutRateMap rates;
    for (const std::shared_ptr<IGeneratorEntity>& generator : automatedGenerators) {
        if (!generator)
            continue;
        std::shared_ptr<IGeneratorBalanceData> balance = generator->generatorBalanceData();
        if (!balance) {
            TicworkLog::LogException(GeneratorException(
                generator, "Generator with id <b>" + generator->instanceId() +
                               "</b> has no balance record; it is left out of the payout projection."));
            continue;
        }
        const std::string& currencyId = balance->payoutCurrencyId();
        auto entry = std::find_if(rates.begin(), rates.end(),
                                  [&](const std::pair<std::string, double>& rate) { return rate.first == currencyId; });
        // The entry is made before the payout is known, so a currency stays listed with a rate of
        // 0 when there is no economy or the duration is rejected below.
        if (entry == rates.end()) {
            rates.emplace_back(currencyId, 0.0);
            // Adding an element can move the list's storage and invalidate iterators, so the
            // position is taken again afterwards.
            entry = std::prev(rates.end());
        }
        if (!_economy)
            continue;
        // Payout and duration are asked for with the same exclusions, so the rate describes one
        // consistent set of modifiers. A boost may change either of them.
        const double payout = _economy->GetPayout(*generator, true, excludedModifiers);
        const int64_t duration = _economy->GetDuration(*generator, true, excludedModifiers);
        // The economy's durations are at least 1 ms; another economy's may not be.
        if (duration <= 0) {
            TicworkLog::LogException(GeneratorException(
                generator, "Generator with id <b>" + generator->instanceId() + "</b> has a duration of " +
                               std::to_string(duration) + " ms; its payout is left out of the payout projection."));
            continue;
        }
        // Example: a payout of 500 every 2000 ms adds 0.25 per ms; a second generator paying 100
        // of the same currency every 1000 ms brings the rate to 0.35.
        entry->second += payout / static_cast<double>(duration);
    }
    return rates;
}

int64_t ProjectionService::GetTimeToTargetAmount(const CurrencyAmount& targetAmount, bool refreshPayout) {
    return GetTimeToTargetAmount(targetAmount, Now(), refreshPayout);
}

int64_t ProjectionService::GetTimeToTargetAmount(const CurrencyAmount& targetAmount, int64_t startTime,
                                                 bool refreshPayout) {
    // Called for the refresh alone; the returned copy is dropped. The refresh happens even when
    // there is no calculator to use it.
    GetPayoutProjections(refreshPayout);
    if (!_projectionCalculator)
        return IPayoutProjection::NEVER;
    return _projectionCalculator->CalculateTimeToTarget(_payoutProjections, targetAmount, startTime);
}

std::vector<int64_t> ProjectionService::GetTimesToTargetAmounts(const std::vector<CurrencyAmount>& targetAmounts,
                                                                bool refreshPayout) {
    // The clock is read once here, so all targets are measured from the same start.
    return GetTimesToTargetAmounts(targetAmounts, Now(), refreshPayout);
}

std::vector<int64_t> ProjectionService::GetTimesToTargetAmounts(const std::vector<CurrencyAmount>& targetAmounts,
                                                                int64_t startTime, bool refreshPayout) {
    std::vector<int64_t> times;
    times.reserve(targetAmounts.size());
    // The times come back in the order of the targets. The refresh flag goes along with each
    // target, so the segments are rebuilt per target when it is set, and an empty list refreshes
    // nothing.
    for (const CurrencyAmount& targetAmount : targetAmounts)
        times.push_back(GetTimeToTargetAmount(targetAmount, startTime, refreshPayout));
    return times;
}

CurrencyAmount ProjectionService::GetProjectedEarnings(const std::shared_ptr<ICurrency>& targetCurrency,
                                                       int64_t startTime, int64_t endTime, bool refreshPayout) {
    GetPayoutProjections(refreshPayout);
    // Without a calculator the answer still carries the currency's id, with an amount of 0; a null
    // currency gives an empty id.
    if (!_projectionCalculator)
        return CurrencyAmount(targetCurrency ? targetCurrency->instanceId() : std::string(), 0);
    return _projectionCalculator->CalculateEarningsByTime(_payoutProjections, targetCurrency, startTime, endTime);
}

CurrencyAmount ProjectionService::GetProjectedEarnings(const std::shared_ptr<ICurrency>& targetCurrency,
                                                       int64_t endTime, bool refreshPayout) {
    return GetProjectedEarnings(targetCurrency, Now(), endTime, refreshPayout);
}

std::vector<CurrencyAmount> ProjectionService::GetProjectedEarnings(const CurrencyList& targetCurrencies,
                                                                    int64_t endTime, bool refreshPayout) {
    // As with the target times, one reading of the clock serves every currency in the list.
    return GetProjectedEarnings(targetCurrencies, Now(), endTime, refreshPayout);
}

std::vector<CurrencyAmount> ProjectionService::GetProjectedEarnings(const CurrencyList& targetCurrencies,
                                                                    int64_t startTime, int64_t endTime,
                                                                    bool refreshPayout) {
    std::vector<CurrencyAmount> earnings;
    earnings.reserve(targetCurrencies.size());
    // One amount per entry, in the same order. A null currency is not skipped but keeps its place
    // with a zero amount, so results can be matched to currencies by index.
    for (const std::shared_ptr<ICurrency>& currency : targetCurrencies)
        earnings.push_back(GetProjectedEarnings(currency, startTime, endTime, refreshPayout));
    return earnings;
}

std::vector<CurrencyAmount> ProjectionService::GetProjectedEarnings(int64_t startTime, int64_t endTime,
                                                                    bool refreshPayout) {
    // Covers the currencies held by the entity cache. Without a cache the list stays empty, and so
    // does the result; no refresh takes place then, even if asked for.
    CurrencyList currencies;
    if (_entityCache)
        currencies = _entityCache->GetEntities<ICurrency>();
    return GetProjectedEarnings(currencies, startTime, endTime, refreshPayout);
}

std::vector<CurrencyAmount> ProjectionService::GetProjectedEarnings(int64_t endTime, bool refreshPayout) {
    // The first argument is a time, which selects the overload for all cached currencies and not
    // the one for a single currency.
    return GetProjectedEarnings(Now(), endTime, refreshPayout);
}

} // namespace Ticwork
