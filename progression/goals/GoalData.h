#pragma once
// What every goal record shares. A record is authored in the entities
// database's "_goalData" array inside the data asset of its kind:
//
//     {"type": "CollectCurrencyTypeGoalDataAsset",
//      "_data": {"_id": "day1_coins", "_amount": 500, "_rewardId": "gold_small", "_currencyId": "coins"}}
//
// `_id` is also the goal's instance id and the key of its saved record,
// `_amount` the target (each kind says what it counts), `_rewardId` the
// reward granted when the goal is claimed. Goal progress is always kept per
// content. Each kind adds its own fields after these three and builds its
// goal in CreateEntity (the loader caches it under the record id).
#include <memory>
#include <string>
#include <vector>

#include "engine/io/JsonRecord.h"
#include "engine/core/TypeRegistry.h"
#include "idle/DependencyContainer.h"
#include "idle/EntityCache.h"
#include "idle/EventManager.h"
#include "idle/StaticData.h"
#include "idle/StaticDataReferences.h"
#include "progression/IGoalData.h"
#include "progression/IGoalSavedData.h"

namespace Ticwork {

class GoalData : public virtual IGoalData {
public:
    const std::string& id() const override { return _id; }
    double amount() const override { return _amount; }
    const std::string& rewardId() const override { return _rewardId; }
    bool isContentSpecific() const override { return true; }
    // A new GoalSavedData (progression 0, target 0: not created).
    std::shared_ptr<ISavedData> CreateSavedData(const std::string& savedId,
                                                const IDependencyContainer& container) override;

    // The record's text conversion, which the goal shows as its description:
    // the qualified class name ("Ticwork.CollectCurrenciesWithTagsGoalData")
    // unless the kind has a text of its own.
    virtual std::string ToString() const;

    // The short name of the record's class ("CollectCurrencyTypeGoalData"),
    // which is also the localisation term of its description.
    std::string ClassName() const;

    // The localisation term named after the record's class with its
    // placeholders filled in order (what the kinds' descriptions are made of).
    std::string Describe(const std::vector<std::string>& arguments = {}) const;

    void DeclareGuidReferences(GuidReferences& references) const;

protected:
    // For authored data (read into a fresh record).
    GoalData() = default;
    // A record built in code: stores the three fields, then logs an
    // InvalidGoalDataException "Invalid amount for <class>" when the amount is
    // not above 0; the record is built all the same. `recordClass` is the
    // class being built (a constructor cannot ask the object for it yet).
    GoalData(Engine::TypeId recordClass, std::string id, std::string rewardId, double targetAmount);

    // What every kind's CreateEntity resolves: the saved record of this
    // record's id, the event bus and the entity cache.
    struct GoalServices {
        std::shared_ptr<IGoalSavedData> goalSavedData;
        std::shared_ptr<IEventManager> eventManager;
        std::shared_ptr<IEntityCache> entityCache;
    };
    GoalServices ResolveGoalServices(const IDependencyContainer& container);

private:
    std::string _id;
    double _amount = 0;
    std::string _rewardId;
    ENGINE_JSON_BASE(GoalData, _id, _amount, _rewardId)
};
ENGINE_CLASS(GoalData, IGoalData);

// The data asset of one goal kind's record: the record in `_data`, its id the record's.
template <class TRecord>
class GoalDataAsset : public StaticDataAsset<TRecord, IGoalData> {
public:
    using StaticDataAsset<TRecord, IGoalData>::StaticDataAsset;
};

} // namespace Ticwork
