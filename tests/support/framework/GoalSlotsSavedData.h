#pragma once
// A stage's saved goal slots held in memory: one claimed-goal count per slot (one slot by
// default), nothing stored. For tests of code that counts a stage's completed goals.
#include <cstdint>
#include <vector>

#include "engine/io/JsonRecord.h"
#include "idle/IStage.h"

namespace Ticwork {

class GoalSlotsSavedData : public IStageSavedData {
public:
    const std::vector<int32_t>& activeGoalIndices() const override { return indices; }
    void ClaimGoal(int32_t slot) override { ++indices.at(static_cast<std::size_t>(slot)); }
    int64_t timeCreated() const override { return 0; }
    int64_t timeModified() const override { return 0; }
    void Load() override {}
    void Save() override {}
    void Delete() override {}
    void Reset() override {}
    Engine::Json::Value WriteJson() const override { return Engine::Json::Value::object(); }
    Engine::Json::JsonResult ReadJson(const Engine::Json::Value&) override { return {}; }

    std::vector<int32_t> indices{0};
};

} // namespace Ticwork
