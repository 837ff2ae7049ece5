/*
 * Answers milestone queries over a list of unit targets that is filled once at construction and
 * only read afterwards. Unit counts become a number of reached targets, and the progress
 * calculation builds on that number; index lookups clamp to the list and log instead of throwing.
 * The list is not sorted here, so the results rely on the caller supplying ascending amounts.
 */
#include "economy/GeneratorUnitTargetSequence.h"

#include <algorithm>

#include "economy/ProducerExceptions.h"
#include "idle/EntityCache.h"
#include "idle/TicworkLog.h"

namespace Ticwork {

GeneratorUnitTargetSequence::GeneratorUnitTargetSequence(GeneratorUnitTargetSequenceParameters parameters)
    : _instanceId(std::move(parameters.instanceId)),
      _generatorUnitTargetSequenceData(std::move(parameters.generatorUnitTargetSequenceData)) {
    _generatorUnitTargets.reserve(parameters.unitTargetsData.size());
    // Dropping nulls here lets the later walks dereference entries unchecked. It also closes the
    // gaps, so a target's index can be lower than its position in the supplied list.
    for (std::shared_ptr<IGeneratorUnitTargetData>& target : parameters.unitTargetsData)
        if (target)
            _generatorUnitTargets.push_back(std::move(target));
}

std::string GeneratorUnitTargetSequence::staticDataId() const {
    return _generatorUnitTargetSequenceData ? _generatorUnitTargetSequenceData->id() : std::string();
}

std::shared_ptr<IGeneratorUnitTargetData> GeneratorUnitTargetSequence::GetGeneratorUnitTarget(
    int32_t targetIndex) const {
    const int32_t count = static_cast<int32_t>(_generatorUnitTargets.size());
    if (targetIndex < 0) {
        // The exception is built only for its message and is not thrown.
        TicworkLog::LogError(InvalidGeneratorUnitException("The index of IGeneratorUnitTarget cannot be < 0.").what());
        return count > 0 ? _generatorUnitTargets.front() : nullptr;
    }
    if (targetIndex < count)
        return _generatorUnitTargets[static_cast<size_t>(targetIndex)];
    // Must precede back(), which is undefined on an empty vector.
    if (count == 0) {
        TicworkLog::LogWarning("targetIndex of " + std::to_string(targetIndex) + " finds no target: the sequence <b>" +
                               staticDataId() + "</b> has none.");
        return nullptr;
    }
    const std::string last = std::to_string(count - 1);
    TicworkLog::LogWarning("targetIndex of " + std::to_string(targetIndex) + " exceeds the maximum index " + last +
                           " using the maximum index " + last + " instead.");
    return _generatorUnitTargets.back();
}

int32_t GeneratorUnitTargetSequence::GetGeneratorUnitTargetAmount(int32_t targetIndex) const {
    // Shares the lookup's clamping and logging: with amounts 10, 25, 50, index 7 gives 50.
    std::shared_ptr<IGeneratorUnitTargetData> target = GetGeneratorUnitTarget(targetIndex);
    return target ? target->generatorUnitAmount() : 0;
}

// The count is also the index of the next target. With amounts 10, 25, 50, 9 units give 0, 25 give
// 2 and 50 give 3, which is past the end.
int32_t GeneratorUnitTargetSequence::GetGeneratorUnitTargetIndex(int32_t units) const {
    int32_t index = 0;
    const int32_t count = static_cast<int32_t>(_generatorUnitTargets.size());
    while (index < count && units >= _generatorUnitTargets[static_cast<size_t>(index)]->generatorUnitAmount())
        ++index;
    return index;
}

float GeneratorUnitTargetSequence::GetProgression(int32_t units) const {
    const int32_t count = static_cast<int32_t>(_generatorUnitTargets.size());
    if (count == 0)
        return 1.0f;
    const int32_t reached = GetGeneratorUnitTargetIndex(units);
    if (reached >= count) {
        const int32_t lastAmount = _generatorUnitTargets.back()->generatorUnitAmount();
        TicworkLog::LogWarning("Number of units (" + std::to_string(units) +
                               ") has exceed the maximum units amount of " + std::to_string(lastAmount) +
                               " returning progress of 1.0f.");
        return 1.0f;
    }
    // Before the first target, progress is measured from 0 units. With amounts 10, 25, 50, 16
    // units give (16 - 10) / (25 - 10) = 0.4. The 64-bit bounds keep the subtractions from
    // overflowing.
    const int64_t lower =
        reached == 0 ? 0 : _generatorUnitTargets[static_cast<size_t>(reached - 1)]->generatorUnitAmount();
    const int64_t upper = _generatorUnitTargets[static_cast<size_t>(reached)]->generatorUnitAmount();
    // Avoids dividing by zero, as when the first amount is 0 and units are negative.
    if (lower == upper)
        return 0.0f;
    const float progress = static_cast<float>(units - lower) / static_cast<float>(upper - lower);
    return std::clamp(progress, 0.0f, 1.0f);
}

void GeneratorUnitTargetSequence::Cleanup(const std::shared_ptr<IEntityCache>& entityCache) {
    // shared_from_this needs the sequence to be owned by a shared_ptr already; a null cache is
    // skipped.
    if (entityCache)
        entityCache->RemoveEntity(shared_from_this());
}

} // namespace Ticwork
