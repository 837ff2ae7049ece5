#pragma once
// A content: one playable world, an ordered list of stages played one after
// the other, collectors that stay for the whole world, the currencies the
// player starts with and the saved progress (started or not, current stage).
// The content owns the current stage: it begins and ends stages, runs the
// ascension that ends a stage's play, and advances to the next stage.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "economy/CurrencyAmount.h"
#include "engine/core/TypeRegistry.h"
#include "idle/IEntityController.h"
#include "idle/IEntityData.h"
#include "idle/ISavedDataProvider.h"
#include "idle/SavedData.h"
#include "idle/StaticData.h"

namespace Ticwork {

class ICollectorEntity;
class IStage;

class IContentData : public virtual IEntityData, public virtual ISavedDataProvider {
public:
    // Granted once, when the content is first started.
    virtual const std::vector<CurrencyAmount>& startingCurrencyAmounts() const = 0;
    virtual const std::vector<std::string>& collectorEntityIds() const = 0;
};
ENGINE_INTERFACE(IContentData, IEntityData, IStaticData, ISavedDataProvider);

// Marks the data asset that makes an entities database a content's database.
class IContentDataAsset : public virtual IGuidReferenceableAsset<> {};
ENGINE_INTERFACE(IContentDataAsset);

class IContentSavedData : public virtual ISavedData {
public:
    virtual bool hasStarted() const = 0;
    // Saves.
    virtual void SetHasStarted(bool hasStarted) = 0;
    // Empty: the content's first stage.
    virtual const std::string& currentStageId() const = 0;
    // Saves.
    virtual void SetCurrentStageId(const std::string& currentStageId) = 0;
    // The content record's modification time is the last active time; these
    // two are not used and throw NotImplementedException.
    virtual int64_t lastActiveTimestamp() const = 0;
    virtual void SetLastActiveTimestamp(int64_t timestamp) = 0;
};
ENGINE_INTERFACE(IContentSavedData, ISavedData);

class IContent : public virtual IEntityController {
public:
    virtual std::shared_ptr<IContentData> contentData() const = 0;
    virtual std::shared_ptr<IContentSavedData> contentSavedData() const = 0;
    // None between stages.
    virtual std::shared_ptr<IStage> currentStage() const = 0;
    virtual const std::vector<std::shared_ptr<ICollectorEntity>>& collectorEntities() const = 0;
    // The stage after the current one; empty after the last stage or when
    // the current stage is not one of the content's.
    virtual std::string nextStageId() const = 0;
    // The stage being played, else the saved one, else the first; empty
    // (logged) for a content without stages.
    virtual std::string currentStageId() const = 0;
    // The position of currentStageId among the stage ids, or -1.
    virtual int32_t currentStageIndex() const = 0;
    virtual void Initialize() = 0;
    virtual void BeginStage(std::shared_ptr<IStage> stage) = 0;
    virtual void EndStage() = 0;
    virtual void BeginAscension() = 0;
    virtual void EndAscension(double ascensionScore) = 0;
    virtual void AdvanceStage() = 0;
    // Not used: throws NotImplementedException.
    virtual void Ascend() = 0;
};
ENGINE_INTERFACE(IContent, IEntityController);

} // namespace Ticwork
