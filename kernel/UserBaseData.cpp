/*
 * Answers which tutorial steps are done and converts the record to and from JSON.
 */
#include "kernel/UserBaseData.h"

#include <algorithm>

namespace Brasswick::Core {

bool UserBaseData::CompletedFTUEStep(FTUEStep step) const {
    return std::find(CompletedFTUESteps.begin(), CompletedFTUESteps.end(), step) != CompletedFTUESteps.end();
}

std::string UserBaseData::ToJsonText() const {
    return Engine::Json::ToText(*this);
}

Engine::Json::JsonResult UserBaseData::Populate(const Engine::Json::Value& json) {
    Engine::Json::JsonResult result = Engine::Json::FromJson(*this, json);
    // Runs after a failed read too, so even a partly filled record has no null entries in these
    // lists.
    RemoveNullEntries();
    return result;
}

void UserBaseData::RemoveNullEntries() {
    auto dropNull = [](auto& list) { std::erase(list, nullptr); };
    dropNull(AvailableUnits);
    dropNull(SelectedUnits);
    dropNull(AvailableLevels);
    dropNull(LevelCompletionData);
}

} // namespace Brasswick::Core
