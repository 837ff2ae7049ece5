/*
 * Changes the producers' in-memory records and asks for a save after each change. Buying,
 * starting, automating and resetting end in Save(), while ContinueProduction uses SaveLater(), so
 * moving a running production on does not request a write each time. On loading, the stored fields
 * are read first and ReadFormerKeys then fills in a start kept under the former key.
 */
#include "economy/ProducerSavedData.h"

#include <limits>

#include "idle/Exceptions.h"
#include "idle/TicworkLog.h"

namespace Ticwork {

void BaseCollectorEntitySavedData::Buy(int32_t unitsToIncrease) {
    (void)unitsToIncrease;
    _isPurchased = true;
    Save();
}

void BaseCollectorEntitySavedData::BeginProduction(int64_t timestamp) {
    _timeStarted = timestamp;
    Save();
}

void BaseCollectorEntitySavedData::ContinueProduction(int64_t timestamp) {
    _timeStarted = timestamp;
    SaveLater();
}

void BaseCollectorEntitySavedData::ResetBaseFields() {
    _isPurchased = false;
    _timeStarted = 0;
}

void BaseCollectorEntitySavedData::Reset() {
    ResetBaseFields();
    Save();
}

// The current key wins: {"_timestampMs": 5000} alone gives a start of 5000, but beside
// "_timeStarted" it is ignored. Neither key present is no error and leaves the start as it was.
Engine::Json::JsonResult BaseCollectorEntitySavedData::ReadFormerKeys(const Engine::Json::Value& json) {
    if (!json.is_object() || json.contains("_timeStarted"))
        return Engine::Json::JsonResult::Ok();
    auto former = json.find(FORMER_TIME_STARTED_KEY);
    if (former == json.end())
        return Engine::Json::JsonResult::Ok();
    // Read into a local, so a value that fails to parse leaves the member untouched.
    int64_t timeStarted = _timeStarted;
    Engine::Json::JsonResult read = Engine::Json::FromJson(timeStarted, *former);
    if (!read)
        return Engine::Json::JsonResult::Fail("field '" + std::string(FORMER_TIME_STARTED_KEY) + "': " + read.error);
    _timeStarted = timeStarted;
    return Engine::Json::JsonResult::Ok();
}

void GeneratorEntitySavedData::Buy(int32_t unitsToIncrease) {
    IncrementGeneratorUnit(unitsToIncrease);
}

void GeneratorEntitySavedData::IncrementGeneratorUnit(int32_t unitsToIncrease) {
    constexpr int64_t lowest = std::numeric_limits<int32_t>::min();
    constexpr int64_t highest = std::numeric_limits<int32_t>::max();
    // Added in 64 bits, where two 32-bit counts cannot overflow: 2147483647 + 1 gives 2147483648,
    // which is seen as too high and held at 2147483647.
    int64_t units = static_cast<int64_t>(_generatorUnit) + unitsToIncrease;
    if (units < lowest || units > highest) {
        TicworkLog::LogException(ArgumentOutOfRangeException(
            "Adding <b>" + std::to_string(unitsToIncrease) + "</b> generator units to <b>" +
            std::to_string(_generatorUnit) + "</b> in <b>" + savedId() +
            "</b> leaves the range of a unit count; the count stops at the end of the range."));
        units = units < lowest ? lowest : highest;
    }
    _generatorUnit = static_cast<int32_t>(units);
    Save();
}

void GeneratorEntitySavedData::SetGeneratorUnitTargetHit(int32_t targetHit) {
    _generatorUnitTargetHit = targetHit;
    Save();
}

void GeneratorEntitySavedData::Automate() {
    _isAutomated = true;
    Save();
}

void GeneratorEntitySavedData::Reset() {
    _generatorUnit = 0;
    _isAutomated = false;
    _generatorUnitTargetHit = 0;
    // The base fields are cleared without their own save, so the one Save() below follows the
    // whole reset.
    ResetBaseFields();
    Save();
}

void GeneratorEntitySavedData::Ascend() {
    Reset();
    Delete();
}

bool GeneratorEntitySavedData::Deserialize(std::shared_ptr<ISavedData>& loaded) {
    // A generator's purchase is its unit count; the stored flag is not its own.
    const bool isPurchased = _isPurchased;
    const bool found = DeserializeInto<GeneratorEntitySavedData>(*this, loaded);
    _isPurchased = isPurchased;
    return found;
}

void CollectorEntitySavedData::Collect() {
    _hasCollected = true;
    Save();
}

void CollectorEntitySavedData::Reset() {
    // Cleared before the base reset, because that one ends in Save().
    _hasCollected = false;
    BaseCollectorEntitySavedData::Reset();
}

bool CollectorEntitySavedData::Deserialize(std::shared_ptr<ISavedData>& loaded) {
    return DeserializeInto<CollectorEntitySavedData>(*this, loaded);
}

} // namespace Ticwork
