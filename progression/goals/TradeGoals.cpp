/*
 * Creates the two goals that count trades and supplies the test that tells them apart. A record's
 * CreateEntity collects the services and builds its goal, handing itself over as the goal's
 * record. On activation the shared MakeTradeGoal code passes the cached trades through IsEligible
 * and makes those that pass its targets. The test is not repeated when an exchange is reported, so
 * it has to be right at activation.
 */
#include "progression/goals/TradeGoals.h"

#include "economy/TradeData.h"
#include "idle/StaticDataRegistration.h"
#include "progression/goals/GoalText.h"

namespace Ticwork {

// ---- Records ----------------------------------------------------------------

MakeAnyTradeGoalData::MakeAnyTradeGoalData(std::string id, std::string rewardId, double amount)
    : GoalData(Engine::Types::Of<MakeAnyTradeGoalData>(), std::move(id), std::move(rewardId), amount) {}

// The class name serves as the localisation key, so renaming the class also changes which term is
// looked up.
std::string MakeAnyTradeGoalData::ToString() const { return GoalText::Term(ClassName()); }

Engine::Task<std::shared_ptr<IEntityController>> MakeAnyTradeGoalData::CreateEntity(
    std::shared_ptr<IDependencyContainer> container) {
    // The services are resolved anew for each goal created; the goal receives them ready-made and
    // is not given the container.
    GoalServices services = ResolveGoalServices(*container);
    co_return std::make_shared<MakeAnyTradeGoal>(id(), SharedAs<MakeAnyTradeGoalData>(), services.goalSavedData,
                                                 services.eventManager, services.entityCache);
}

// Three strings come in a row, with tradeId ahead of amount, so a wrong order still compiles.
MakeTradeTypeGoalData::MakeTradeTypeGoalData(std::string id, std::string rewardId, std::string tradeId,
                                             double amount)
    : GoalData(Engine::Types::Of<MakeTradeTypeGoalData>(), std::move(id), std::move(rewardId), amount),
      _tradeId(std::move(tradeId)) {}

Engine::Task<std::shared_ptr<IEntityController>> MakeTradeTypeGoalData::CreateEntity(
    std::shared_ptr<IDependencyContainer> container) {
    GoalServices services = ResolveGoalServices(*container);
    co_return std::make_shared<MakeTradeTypeGoal>(id(), SharedAs<MakeTradeTypeGoalData>(), services.goalSavedData,
                                                  services.eventManager, services.entityCache);
}

void MakeTradeTypeGoalData::DeclareGuidReferences(GuidReferences& references) const {
    GoalData::DeclareGuidReferences(references);
    // Declares that _tradeId refers to an ITradeData record, in addition to the references of the
    // base record.
    references.Add("_tradeId", _tradeId, GuidReferenceAttribute({Engine::Types::Of<ITradeData>()}));
}

// ---- Kinds ----------------------------------------------------------------------

MakeAnyTradeGoal::MakeAnyTradeGoal(std::string instanceId, std::shared_ptr<MakeAnyTradeGoalData> goalData,
                                   std::shared_ptr<IGoalSavedData> goalSavedData,
                                   std::shared_ptr<IEventManager> eventManager,
                                   std::shared_ptr<IEntityCache> entityCache)
    : MakeTradeGoal(Engine::Types::Of<MakeAnyTradeGoal>(), std::move(instanceId), std::move(goalData),
                    std::move(goalSavedData), std::move(eventManager), std::move(entityCache)) {}

// Accepts whatever trade the cache holds; only a null entry is turned away.
bool MakeAnyTradeGoal::IsEligible(const std::shared_ptr<ITrade>& trade) { return trade != nullptr; }

MakeTradeTypeGoal::MakeTradeTypeGoal(std::string instanceId, std::shared_ptr<MakeTradeTypeGoalData> goalData,
                                     std::shared_ptr<IGoalSavedData> goalSavedData,
                                     std::shared_ptr<IEventManager> eventManager,
                                     std::shared_ptr<IEntityCache> entityCache)
    : MakeTradeGoal(Engine::Types::Of<MakeTradeTypeGoal>(), std::move(instanceId), std::move(goalData),
                    std::move(goalSavedData), std::move(eventManager), std::move(entityCache)) {}

// Compares record ids, not trade instances: with tradeId "t1", every cached trade whose record is
// "t1" passes and one with "t2" does not. A missing trade, goal record or trade record counts as
// not eligible.
bool MakeTradeTypeGoal::IsEligible(const std::shared_ptr<ITrade>& trade) {
    if (!trade || !_goalData)
        return false;
    std::shared_ptr<ITradeData> data = trade->tradeData();
    return data && data->id() == _goalData->tradeId();
}

TICWORK_STATIC_DATA_ASSET(MakeAnyTradeGoalDataAsset);
TICWORK_STATIC_DATA_ASSET(MakeTradeTypeGoalDataAsset);

} // namespace Ticwork
