#pragma once
// The producers' saved records, one JSON object per saved id:
//
//   generator: {"_timeCreated", "_timeModified", "_isPurchased": false, "_timeStarted": <ms>,
//               "_generatorUnit": 3, "_isAutomated": false, "_generatorUnitTargetHit": 1}
//   collector: {"_timeCreated", "_timeModified", "_isPurchased": true, "_timeStarted": <ms>,
//               "_hasCollected": true}
//
// Records stored before the production start was renamed carry it under
// "_timestampMs"; it is read when "_timeStarted" is absent and never written.
// A generator is bought when it has at least one unit: its stored
// "_isPurchased" stays false and is not read back.
//
// While a generator auto-collects, its record is saved only when something
// else about it changes (units, automation, targets, its period): each
// collection moves the start on in memory and leaves the record to the next
// flush that waits for the disk (pause, quit, content clear), not to the
// periodic ones. After a periodic flush the stored "_timeStarted" of an
// auto-collecting generator may be the start of an earlier period of its run;
// the period running at the last active time follows from it and the period
// (AutoCollectState). A record stored with the start of the running period
// itself reads the same way.
#include <cstdint>
#include <memory>
#include <string>

#include "economy/IProducerData.h"
#include "engine/io/JsonRecord.h"
#include "engine/core/TypeRegistry.h"
#include "idle/SavedData.h"

namespace Ticwork {

class BaseCollectorEntitySavedData : public BaseSavedData, public virtual IBaseCollectorEntitySavedData {
public:
    // The former key of "_timeStarted".
    static constexpr const char* FORMER_TIME_STARTED_KEY = "_timestampMs";

    bool isPurchased() const override { return _isPurchased; }
    // Bought (the unit count is ignored), then Save().
    void Buy(int32_t unitsToIncrease = 1) override;
    int64_t timeStarted() const override { return _timeStarted; }
    void BeginProduction(int64_t timestamp) override;
    // The start, then SaveLater(): written by the next flush that waits for
    // the disk (pause, quit, content clear), not by the periodic ones.
    void ContinueProduction(int64_t timestamp) override;
    // Not bought, start 0, then Save().
    void Reset() override;

protected:
    BaseCollectorEntitySavedData() = default;
    BaseCollectorEntitySavedData(std::string savedId, const IDependencyContainer& container)
        : BaseSavedData(std::move(savedId), container) {}

    // The base fields back to their reset values, without saving.
    void ResetBaseFields();
    // Reads the stored fields, then the former key of the production start
    // when the current key is absent.
    template <class Self>
    static Engine::Json::JsonResult ReadStoredJson(Self& self, const Engine::Json::Value& json) {
        Engine::Json::JsonResult read = Engine::Json::FromJson(self, json);
        if (!read)
            return read;
        return self.ReadFormerKeys(json);
    }
    Engine::Json::JsonResult ReadFormerKeys(const Engine::Json::Value& json);

    bool _isPurchased = false;
    int64_t _timeStarted = 0;

    ENGINE_JSON_FIELDS(BaseCollectorEntitySavedData, BaseSavedData, _isPurchased, _timeStarted)
};
ENGINE_CLASS(BaseCollectorEntitySavedData, BaseSavedData, IBaseCollectorEntitySavedData);

class GeneratorEntitySavedData : public BaseCollectorEntitySavedData, public virtual IGeneratorEntitySavedData {
public:
    // For the serializer, which reads into empty instances.
    GeneratorEntitySavedData() = default;
    GeneratorEntitySavedData(std::string savedId, const IDependencyContainer& container)
        : BaseCollectorEntitySavedData(std::move(savedId), container) {}

    // At least one unit.
    bool isPurchased() const override { return _generatorUnit > 0; }
    // IncrementGeneratorUnit(unitsToIncrease).
    void Buy(int32_t unitsToIncrease = 1) override;
    int32_t generatorUnit() const override { return _generatorUnit; }
    int32_t generatorUnitTargetHit() const override { return _generatorUnitTargetHit; }
    // A sum beyond the 32-bit range is logged and held at the end of the range.
    void IncrementGeneratorUnit(int32_t unitsToIncrease) override;
    void SetGeneratorUnitTargetHit(int32_t targetHit) override;
    bool isAutomated() const override { return _isAutomated; }
    void Automate() override;
    // No units, not automated, no targets passed, start 0, then Save().
    void Reset() override;
    // Reset(), then Delete(): the next flush stores the reset values again.
    void Ascend() override;

    Engine::Json::Value WriteJson() const override { return Engine::Json::ToJson(*this); }
    Engine::Json::JsonResult ReadJson(const Engine::Json::Value& json) override { return ReadStoredJson(*this, json); }

protected:
    // Copies the units, automation, targets passed and start of the stored
    // record (not "_isPurchased").
    bool Deserialize(std::shared_ptr<ISavedData>& loaded) override;

private:
    int32_t _generatorUnit = 0;
    bool _isAutomated = false;
    int32_t _generatorUnitTargetHit = 0;

    ENGINE_JSON_FIELDS(GeneratorEntitySavedData, BaseCollectorEntitySavedData, _generatorUnit, _isAutomated,
                       _generatorUnitTargetHit)
};
ENGINE_CLASS(GeneratorEntitySavedData, BaseCollectorEntitySavedData, IGeneratorEntitySavedData);

class CollectorEntitySavedData : public BaseCollectorEntitySavedData, public virtual ICollectorEntitySavedData {
public:
    CollectorEntitySavedData() = default;
    CollectorEntitySavedData(std::string savedId, const IDependencyContainer& container)
        : BaseCollectorEntitySavedData(std::move(savedId), container) {}

    bool hasCollected() const override { return _hasCollected; }
    void Collect() override;
    // Not collected, then the base reset.
    void Reset() override;

    Engine::Json::Value WriteJson() const override { return Engine::Json::ToJson(*this); }
    Engine::Json::JsonResult ReadJson(const Engine::Json::Value& json) override { return ReadStoredJson(*this, json); }

protected:
    // Copies "_hasCollected", "_isPurchased" and the start.
    bool Deserialize(std::shared_ptr<ISavedData>& loaded) override;

private:
    bool _hasCollected = false;

    ENGINE_JSON_FIELDS(CollectorEntitySavedData, BaseCollectorEntitySavedData, _hasCollected)
};
ENGINE_CLASS(CollectorEntitySavedData, BaseCollectorEntitySavedData, ICollectorEntitySavedData);

} // namespace Ticwork
