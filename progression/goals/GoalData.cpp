/*
 * Implements the shared part of a goal record: its amount check, its texts, the ids it refers to
 * and the services its goal is built from. Both texts start from the class of the object itself,
 * so a derived kind gets its own name without an override. An amount not above 0 and an absent
 * saved record are logged and then passed on, so code using the results must cope with both.
 */
#include "progression/goals/GoalData.h"

#include "idle/SavedDataManager.h"
#include "idle/TicworkLog.h"
#include "progression/IRewardData.h"
#include "progression/goals/GoalDataSequence.h"
#include "progression/goals/GoalExceptions.h"
#include "progression/goals/GoalSavedData.h"
#include "progression/goals/GoalText.h"

namespace Ticwork {

GoalData::GoalData(Engine::TypeId recordClass, std::string id, std::string rewardId, double targetAmount)
    : _id(std::move(id)), _amount(targetAmount), _rewardId(std::move(rewardId)) {
    // The negated comparison also catches NaN, which `_amount <= 0` would let through; 0 and -5
    // are logged, 0.5 is not.
    if (!(_amount > 0)) {
        const std::string className(recordClass.Name());
        TicworkLog::LogException(
            InvalidGoalDataException::ForSubjectBeingBuilt(className, _id, "Invalid amount for " + className));
    }
}

std::shared_ptr<ISavedData> GoalData::CreateSavedData(const std::string& savedId,
                                                      const IDependencyContainer& container) {
    return std::make_shared<GoalSavedData>(savedId, container);
}

std::string GoalData::ClassName() const { return std::string(Engine::Types::OfObject(*this).Name()); }

std::string GoalData::ToString() const { return "Ticwork." + ClassName(); }

std::string GoalData::Describe(const std::vector<std::string>& arguments) const {
    return GoalText::Format(GoalText::Term(ClassName()), arguments);
}

GoalData::GoalServices GoalData::ResolveGoalServices(const IDependencyContainer& container) {
    GoalServices services;
    services.eventManager = container.Resolve<IEventManager>();
    services.entityCache = container.Resolve<IEntityCache>();
    std::shared_ptr<IGoalData> self = SharedAs<IGoalData>();
    services.goalSavedData = container.Resolve<ISavedDataManager>()->GetSavedData<IGoalSavedData>(_id, self);
    // The null is passed on: a goal built with it reports progression 0, cannot be claimed, and
    // its Activate logs and returns before sending a command.
    if (!services.goalSavedData)
        TicworkLog::LogException(InvalidGoalDataException(
            self, "No goal saved record could be had for this goal; it is built without one and keeps no progress."));
    return services;
}

void GoalData::DeclareGuidReferences(GuidReferences& references) const {
    references.Add("_rewardId", _rewardId, GuidReferenceAttribute({Engine::Types::Of<IRewardData>()}));
}

// The caller's path goes in front, so `field` "_goalDataSequences[0]" gives
// "_goalDataSequences[0]._goalIds".
void GoalDataSequence::DeclareGuidReferences(const std::string& field, GuidReferences& references) const {
    references.Add(field + "._goalIds", _goalIds, GuidReferenceAttribute({Engine::Types::Of<IGoalData>()}));
}

} // namespace Ticwork
