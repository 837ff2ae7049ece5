#pragma once
// The live entity of a unit-target sequence record: the target records in
// the order of the record's id list, and the queries the generator, its
// commands, the economy and the views ask of them. One sequence may be shared
// by several generators (the loader hands out the cached one).
#include <cstdint>
#include <memory>
#include <string>

#include "economy/IGeneratorUnitTarget.h"
#include "engine/core/TypeRegistry.h"

namespace Ticwork {

struct GeneratorUnitTargetSequenceParameters {
    std::string instanceId;
    std::shared_ptr<IGeneratorUnitTargetSequenceData> generatorUnitTargetSequenceData;
    GeneratorUnitTargetList unitTargetsData;
};

class GeneratorUnitTargetSequence : public virtual IGeneratorUnitTargetSequence,
                                    public std::enable_shared_from_this<GeneratorUnitTargetSequence> {
public:
    // Null entries of the target list are left out.
    explicit GeneratorUnitTargetSequence(GeneratorUnitTargetSequenceParameters parameters);

    std::string instanceId() const override { return _instanceId; }
    std::string staticDataId() const override;
    std::shared_ptr<IGeneratorUnitTargetSequenceData> generatorUnitTargetSequenceData() const override {
        return _generatorUnitTargetSequenceData;
    }
    const GeneratorUnitTargetList& generatorUnitTargets() const override { return _generatorUnitTargets; }
    // A negative index is logged as an error and answers the first target; an
    // index past the end is logged as a warning and answers the last.
    std::shared_ptr<IGeneratorUnitTargetData> GetGeneratorUnitTarget(int32_t targetIndex) const override;
    int32_t GetGeneratorUnitTargetAmount(int32_t targetIndex) const override;
    int32_t GetGeneratorUnitTargetIndex(int32_t units) const override;
    // Every target reached: 1, with a warning; a sequence without targets
    // answers 1 silently.
    float GetProgression(int32_t units) const override;
    // Removes the sequence from the entity cache.
    void Cleanup(const std::shared_ptr<IEntityCache>& entityCache) override;

private:
    std::string _instanceId;
    std::shared_ptr<IGeneratorUnitTargetSequenceData> _generatorUnitTargetSequenceData;
    GeneratorUnitTargetList _generatorUnitTargets;
};
ENGINE_CLASS(GeneratorUnitTargetSequence, IGeneratorUnitTargetSequence);

} // namespace Ticwork
