#pragma once
// The goals of one goal slot of a stage, in play order. A stage record holds
// one sequence per slot ("_goalDataSequences"); the slot shows one goal at a
// time and moves to the next when that one is claimed.
//
//     {"_goalIds": ["day1_coins", "day1_upgrades"]}
#include <string>
#include <vector>

#include "engine/io/JsonRecord.h"
#include "engine/core/TypeRegistry.h"
#include "idle/StaticDataReferences.h"

namespace Ticwork {

class GoalDataSequence {
public:
    GoalDataSequence() = default;
    explicit GoalDataSequence(std::vector<std::string> goalIds) : _goalIds(std::move(goalIds)) {}

    // Goal record ids in play order.
    const std::vector<std::string>& goalIds() const { return _goalIds; }

    // `field` is where the stage record keeps it ("_goalDataSequences[0]").
    void DeclareGuidReferences(const std::string& field, GuidReferences& references) const;

    bool operator==(const GoalDataSequence&) const = default;

private:
    std::vector<std::string> _goalIds;
    ENGINE_JSON_BASE(GoalDataSequence, _goalIds)
};
ENGINE_CLASS(GoalDataSequence);

} // namespace Ticwork
