#pragma once
// Contracts of a live event's playable world: the event content with its
// ordered milestones, the milestone (a target amount of one currency, counted
// while it is the active milestone) and the service that keeps the event
// settings of the loaded content by event content id.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "idle/IContent.h"
#include "idle/IEntityController.h"
#include "idle/IEntityData.h"
#include "idle/ISavedDataProvider.h"
#include "idle/IService.h"
#include "idle/SavedData.h"
#include "idle/StaticData.h"
#include "progression/events/IEventSettings.h"

namespace Ticwork {

class IMilestoneData : public virtual IEntityData, public virtual ISavedDataProvider {
public:
    // The currency whose gains count.
    virtual const std::string& currencyId() const = 0;
    virtual double targetAmount() const = 0;
};
ENGINE_INTERFACE(IMilestoneData, IEntityData, IStaticData, ISavedDataProvider);

// The data asset of a milestone record.
using IMilestoneDataAsset = IGuidReferenceableAsset<IMilestoneData>;

class IMilestoneSavedData : public virtual ISavedData {
public:
    // The amount of the milestone's currency counted so far.
    virtual double progress() const = 0;
    // Adds the amount and saves.
    virtual void Progress(double amount) = 0;
};
ENGINE_INTERFACE(IMilestoneSavedData, ISavedData);

class IMilestone : public virtual IEntityController {
public:
    virtual std::shared_ptr<IMilestoneData> milestoneData() const = 0;
    virtual std::shared_ptr<IMilestoneSavedData> milestoneSavedData() const = 0;
    // The record's target amount.
    virtual double targetProgression() const = 0;
    // progress / target in [0, 1].
    virtual float normalizedProgress() const = 0;
    virtual bool canClaim() const = 0;
    // Adds the initial progress, reports the progress and, below the target,
    // starts counting gains of the currency.
    virtual void Activate(double initialProgress) = 0;
    // Stops counting.
    virtual void Deactivate() = 0;
};
ENGINE_INTERFACE(IMilestone, IEntityController);

class IEventContentData : public virtual IContentData {
public:
    // The milestone record ids, in play order.
    virtual const std::vector<std::string>& milestoneDataIds() const = 0;
};
ENGINE_INTERFACE(IEventContentData, IContentData, IEntityData, IStaticData, ISavedDataProvider);

// Marks the data asset that makes an entities database an event content's database.
class IEventContentDataAsset : public virtual IContentDataAsset {};
ENGINE_INTERFACE(IEventContentDataAsset, IContentDataAsset);

class IEventContentSavedData : public virtual IContentSavedData {
public:
    // The active milestone's index; the number of milestones once all are done.
    virtual int32_t milestoneIndex() const = 0;
    // Moves to the next milestone and saves.
    virtual void CompleteMilestone() = 0;
};
ENGINE_INTERFACE(IEventContentSavedData, IContentSavedData, ISavedData);

class IEventContent : public virtual IContent {
public:
    virtual std::shared_ptr<IEventContentData> eventContentData() const = 0;
    virtual std::shared_ptr<IEventContentSavedData> eventContentSavedData() const = 0;
    // In data order.
    virtual const std::vector<std::shared_ptr<IMilestone>>& milestones() const = 0;
    virtual std::shared_ptr<IEventSettings> eventSettings() const = 0;
    // None when no milestone is active.
    virtual std::shared_ptr<IMilestone> activeMilestone() const = 0;
};
ENGINE_INTERFACE(IEventContent, IContent);

class IEventContentService : public IService {
public:
    // Each in order; a later one under the same event content id wins.
    virtual void RegisterEventSettings(const std::vector<std::shared_ptr<IEventSettings>>& eventSettings) = 0;
    virtual void RegisterEventSettings(const std::shared_ptr<IEventSettings>& eventSettings) = 0;
    virtual std::vector<std::shared_ptr<IEventSettings>> GetAllEventSettings() const = 0;
    // Throws DataNotFoundException for an id not registered.
    virtual std::shared_ptr<IEventSettings> GetEventSettings(const std::string& eventContentId) const = 0;
    virtual bool CanClaimRewards(const std::string& eventContentId) = 0;
    virtual void ClaimRewards(const std::string& eventContentId) = 0;
};
ENGINE_INTERFACE(IEventContentService, IService);

} // namespace Ticwork
