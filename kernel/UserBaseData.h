#pragma once
// The user record's base: flags, lists and small counters that features
// read and change directly, saved as one JSON object (keys = field names,
// base fields first). The game's record extends it (DragonUserData).
//
// Lists are never null in memory: a stored null reads as an empty list, and
// null entries a stored text may hold are dropped after loading, so readers
// never meet a missing list or entry.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/JsonRecord.h"
#include "engine/core/TypeRegistry.h"
#include "kernel/DataReference.h"
#include "kernel/FTUEType.h"
#include "kernel/LevelCompletionRecord.h"
#include "kernel/ObjectData.h"

namespace Brasswick::Core {

class UserBaseData : public ObjectData {
public:
    using FTUEStep = Cindervale::FTUEType::eType;

    // Units and levels owned in the arcade template, and the player's picks.
    std::vector<std::shared_ptr<DataReference>> AvailableUnits;
    std::vector<std::shared_ptr<DataReference>> SelectedUnits;
    std::vector<std::shared_ptr<DataReference>> AvailableLevels;
    // The level of the last gameplay entered; none until one was.
    std::shared_ptr<DataReference> SelectedLevel;
    std::vector<std::shared_ptr<LevelCompletionRecord>> LevelCompletionData;
    // Tutorial sequences already shown by the cut-scene service.
    std::vector<std::string> EventFTUEsShown;
    std::vector<FTUEStep> CompletedFTUESteps;
    FTUEStep ActiveFTUEStep = FTUEStep::None;
    bool PurchaseMaxCustomers = false;
    bool Rated = false;
    // Asset archives are downloaded from the day the player has reached.
    bool DownloadAssetBundles = false;
    bool FirstTimeDownloadingBundles = false;
    bool HasReachedEndGame = false;
    bool AcceptedTermsAndPrivacy = false;
    bool OldAchievementsCollected = false;
    int32_t AdsWatchedLifetime = 0;

    UserBaseData() = default;
    UserBaseData(const UserBaseData&) = default;
    UserBaseData& operator=(const UserBaseData&) = default;
    ~UserBaseData() override = default;

    bool CompletedFTUEStep(FTUEStep step) const;

    // The record of the object's own class as compact JSON text.
    virtual std::string ToJsonText() const;
    // Reads the keys present into this record (missing keys keep their
    // values, unknown keys are ignored), then drops null list entries. On a
    // mismatch the record may be partly updated: populate a fresh one.
    virtual Engine::Json::JsonResult Populate(const Engine::Json::Value& json);

protected:
    virtual void RemoveNullEntries();

public:
    ENGINE_JSON_FIELDS(UserBaseData, ObjectData, AvailableUnits, SelectedUnits, AvailableLevels, SelectedLevel,
                       LevelCompletionData, EventFTUEsShown, CompletedFTUESteps, ActiveFTUEStep, PurchaseMaxCustomers,
                       Rated, DownloadAssetBundles, FirstTimeDownloadingBundles, HasReachedEndGame,
                       AcceptedTermsAndPrivacy, OldAchievementsCollected, AdsWatchedLifetime)
};
ENGINE_CLASS(UserBaseData, ObjectData);

} // namespace Brasswick::Core
