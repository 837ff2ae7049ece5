#pragma once
// The records of generator unit targets, authored in the entities database:
//
//   "_generatorUnitTargetData":
//     {"type": "GeneratorUnitTargetDataAsset", "_data": {"_id": "nest_t10", "_generatorUnitAmount": 10,
//                                                        "_rewardId": "nest_reward_10"}}
//   "_generatorUnitTargetSequenceData":
//     {"type": "GeneratorUnitTargetSequenceDataAsset",
//      "_data": {"_id": "nest_targets", "_generatorUnitTargetIds": ["nest_t10", "nest_t25", "nest_t50"]}}
//
// The ids of a sequence are listed in ascending order of unit amount: the
// target index stops at the first target the units have not reached, so an
// unsorted list answers by its order, not by the amounts.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "economy/IGeneratorUnitTarget.h"
#include "engine/io/JsonRecord.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "idle/StaticData.h"

namespace Ticwork {

class GuidReferences;

class GeneratorUnitTargetData : public virtual IGeneratorUnitTargetData {
public:
    // A fresh GUID as the id (authored data replaces it).
    GeneratorUnitTargetData();
    GeneratorUnitTargetData(std::string id, int32_t generatorUnitAmount, std::string rewardId)
        : _id(std::move(id)), _generatorUnitAmount(generatorUnitAmount), _rewardId(std::move(rewardId)) {}
    // Copies take a fresh GUID as their id.
    GeneratorUnitTargetData(const GeneratorUnitTargetData& other);

    const std::string& id() const override { return _id; }
    bool isContentSpecific() const override { return false; }
    int32_t generatorUnitAmount() const override { return _generatorUnitAmount; }
    const std::string& rewardId() const override { return _rewardId; }

    void DeclareGuidReferences(GuidReferences& references) const;

private:
    std::string _id;
    int32_t _generatorUnitAmount = 0;
    std::string _rewardId;

    ENGINE_JSON_BASE(GeneratorUnitTargetData, _id, _generatorUnitAmount, _rewardId)
};
ENGINE_CLASS(GeneratorUnitTargetData, IGeneratorUnitTargetData);

class GeneratorUnitTargetSequenceData : public virtual IGeneratorUnitTargetSequenceData {
public:
    GeneratorUnitTargetSequenceData() = default;
    GeneratorUnitTargetSequenceData(std::string id, std::vector<std::string> generatorUnitTargetIds)
        : _id(std::move(id)), _generatorUnitTargetIds(std::move(generatorUnitTargetIds)) {}

    const std::string& id() const override { return _id; }
    bool isContentSpecific() const override { return false; }
    const std::vector<std::string>& generatorUnitTargetIds() const override { return _generatorUnitTargetIds; }

    // A GeneratorUnitTargetSequence with the target records of the id list
    // (ids without a record are skipped with the store's warning). Completes at once.
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(
        std::shared_ptr<IDependencyContainer> container) override;

    void DeclareGuidReferences(GuidReferences& references) const;

private:
    std::string _id;
    std::vector<std::string> _generatorUnitTargetIds;

    ENGINE_JSON_BASE(GeneratorUnitTargetSequenceData, _id, _generatorUnitTargetIds)
};
ENGINE_CLASS(GeneratorUnitTargetSequenceData, IGeneratorUnitTargetSequenceData);

class GeneratorUnitTargetDataAsset final : public StaticDataAsset<GeneratorUnitTargetData, IGeneratorUnitTargetData> {
public:
    using StaticDataAsset::StaticDataAsset;
};
ENGINE_CLASS(GeneratorUnitTargetDataAsset);

class GeneratorUnitTargetSequenceDataAsset final
    : public StaticDataAsset<GeneratorUnitTargetSequenceData, IGeneratorUnitTargetSequenceData> {
public:
    using StaticDataAsset::StaticDataAsset;
};
ENGINE_CLASS(GeneratorUnitTargetSequenceDataAsset);

} // namespace Ticwork
