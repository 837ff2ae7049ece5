/*
 * Holds the record as plain values that a constructor or the JSON field lists fill in and that
 * callers can then only read. The record owns its groups, and each group owns its list of ids.
 */
#pragma once
// The record of an ascension's rewards: groups of reward ids, each unlocked by
// a required ascension score. A stage names one by id.
// Its entity is an AscensionReward (progression/rewards/AscensionReward.h).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/JsonRecord.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "idle/StaticData.h"
#include "idle/StaticDataReferences.h"
#include "progression/IRewardData.h"

namespace Ticwork {

// One score threshold with the rewards behind it. The constructor stores both as given, with no
// check of range, order or duplicates.
class AscensionRewardGroup {
public:
    AscensionRewardGroup() = default;
    AscensionRewardGroup(double ascensionScoreRequired, std::vector<std::string> rewardIds)
        : _ascensionScoreRequired(ascensionScoreRequired), _rewardIds(std::move(rewardIds)) {}

    double ascensionScoreRequired() const { return _ascensionScoreRequired; }
    // Returned by reference, so the list must not be used after its group is gone.
    const std::vector<std::string>& rewardIds() const { return _rewardIds; }

private:
    // A default-made group requires a score of 0.
    double _ascensionScoreRequired = 0;
    std::vector<std::string> _rewardIds;
    // The reference paths built in DeclareGuidReferences spell out the _rewardIds name as text, so
    // a rename here must be made there too.
    ENGINE_JSON_BASE(AscensionRewardGroup, _ascensionScoreRequired, _rewardIds)
};

class AscensionRewardData : public virtual IRewardData {
public:
    AscensionRewardData() = default;
    AscensionRewardData(std::string id, std::vector<AscensionRewardGroup> ascensionRewardGroups)
        : _id(std::move(id)), _ascensionRewardGroups(std::move(ascensionRewardGroups)) {}

    const std::string& id() const override { return _id; }
    const std::vector<AscensionRewardGroup>& ascensionRewardGroups() const { return _ascensionRewardGroups; }
    bool isContentSpecific() const override { return false; }
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(
        std::shared_ptr<IDependencyContainer> container) override;

    void DeclareGuidReferences(GuidReferences& references) const;

private:
    std::string _id;
    // Kept in the order given; nothing here sorts the groups by required score.
    std::vector<AscensionRewardGroup> _ascensionRewardGroups;
    ENGINE_JSON_BASE(AscensionRewardData, _id, _ascensionRewardGroups)
};
ENGINE_CLASS(AscensionRewardData, IRewardData);

class AscensionRewardDataAsset final : public StaticDataAsset<AscensionRewardData, AscensionRewardData> {
public:
    using StaticDataAsset::StaticDataAsset;
};
ENGINE_CLASS(AscensionRewardDataAsset);

} // namespace Ticwork
