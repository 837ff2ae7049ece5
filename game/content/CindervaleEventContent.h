#pragma once
// A live event's world: a game content that also walks the event's
// milestone track. Exactly one milestone is active at a time (the one at the
// saved index); it completes when its progress reaches its target and the
// event settings list it, and the whole surplus starts the next milestone,
// whatever its currency, so one gain can complete several milestones inside
// the dispatch that reported it. Once every milestone is done the last one
// stays the active milestone for the views, without counting. Every
// activation broadcasts "ActiveEventMilestoneSet".
//
// The event content service keeps the game's event settings by their
// settings id for the whole run of the framework services: a content switch
// leaves them all in place.
//
// The saved record is content-specific: its id carries the content and
// event-settings prefix. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "game/content/CindervaleContent.h"
#include "game/content/ICurrencyAssetContent.h"
#include "idle/ClearContentPlayerEvent.h"
#include "idle/StageEvents.h"
#include "progression/events/EventContent.h"
#include "progression/events/EventContentEvents.h"
#include "progression/events/EventContentService.h"
#include "progression/events/IEventContent.h"

namespace Ticwork::Cindervale {

class CindervaleEventSettings;

class CindervaleEventContentData : public CindervaleContentData, public virtual IEventContentData {
public:
    CindervaleEventContentData() = default;
    CindervaleEventContentData(std::string id, std::vector<std::string> stageIds,
                               std::vector<CurrencyAmount> startingCurrencyAmounts, std::string adWatchBoostId,
                               std::string missingResourcesExchangeRateId, std::string timerTrunkId,
                               std::vector<std::string> endGameStageIds, std::vector<std::string> milestoneDataIds,
                               std::vector<std::string> collectorEntityIds);

    bool isContentSpecific() const override { return true; }
    std::shared_ptr<ISavedData> CreateSavedData(const std::string& savedId,
                                                const IDependencyContainer& container) override;
    // Loads the milestones, takes the main object's event settings, then
    // builds the content like the game's content.
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(
        std::shared_ptr<IDependencyContainer> container) override;
    const std::vector<std::string>& milestoneDataIds() const override { return _milestoneDataIds; }

private:
    std::vector<std::string> _milestoneDataIds;

    ENGINE_JSON_FIELDS(CindervaleEventContentData, CindervaleContentData, _milestoneDataIds)
};
ENGINE_CLASS(CindervaleEventContentData, CindervaleContentData, IEventContentData);

class CindervaleEventContentDataAsset : public StaticDataAsset<CindervaleEventContentData, IContentData>,
                                        public IEventContentDataAsset {
public:
    using StaticDataAsset::StaticDataAsset;
};
ENGINE_CLASS(CindervaleEventContentDataAsset, IEventContentDataAsset);

// The content record's keys, then "_milestoneIndex" (the active milestone,
// the number completed).
class CindervaleEventContentSavedData : public CindervaleContentSavedData, public virtual IEventContentSavedData {
public:
    CindervaleEventContentSavedData() = default;
    CindervaleEventContentSavedData(std::string savedId, const IDependencyContainer& container, int64_t timestamp)
        : CindervaleContentSavedData(std::move(savedId), container, timestamp) {}

    int32_t milestoneIndex() const override { return _milestoneIndex; }
    // Index + 1, saved.
    void CompleteMilestone() override;
    // Index 0, then the content record's reset.
    void Reset() override;

private:
    int32_t _milestoneIndex = 0;

    ENGINE_JSON_FIELDS(CindervaleEventContentSavedData, CindervaleContentSavedData, _milestoneIndex)
    TICWORK_SAVED_DATA(CindervaleEventContentSavedData)
};
ENGINE_CLASS(CindervaleEventContentSavedData, CindervaleContentSavedData, IEventContentSavedData);

struct CindervaleEventContentParameters {
    CindervaleContentParameters contentParameters;
    EventContentParameters eventContentParameters;
    std::shared_ptr<IEngineEventListener> engineEventListener;
};

class CindervaleEventContent : public CindervaleContent,
                               public virtual IEventContent,
                               public ::Cindervale::ICurrencyAssetContent {
public:
    explicit CindervaleEventContent(CindervaleEventContentParameters parameters);
    ~CindervaleEventContent() override;

    // The content's initialisation, then listens for the content's clearing.
    void Initialize() override;
    // Listens for the stage's initialisation and the milestone completions, then begins it.
    void BeginStage(std::shared_ptr<IStage> stage) override;
    void EndStage() override;
    void Cleanup(const std::shared_ptr<IEntityCache>& entityCache) override;
    bool IsEvent() const override { return true; }

    std::shared_ptr<IEventContentData> eventContentData() const override { return _eventContentData; }
    std::shared_ptr<IEventContentSavedData> eventContentSavedData() const override { return _eventContentSavedData; }
    const std::vector<std::shared_ptr<IMilestone>>& milestones() const override { return _milestones; }
    std::shared_ptr<IMilestone> activeMilestone() const override { return _activeMilestone; }
    std::shared_ptr<IEventSettings> eventSettings() const override { return _eventSettings; }
    std::shared_ptr<CindervaleEventSettings> cindervaleEventSettings() const;
    // The settings' static-data id; empty without settings.
    std::string eventSettingsId() const override;
    bool AreMilestonesCompleted() const;
    // The event settings' currency asset; empty without settings.
    std::string currencyAssetName() const override;

protected:
    virtual void OnContentCleared(ClearContentPlayerEvent& event);
    virtual void OnStageBegan(StageInitializedEvent& event);
    virtual void OnMilestoneProgress(MilestoneProgressEvent& event);
    virtual void OnMilestoneCompleted(MilestoneCompletedPlayerEvent& event);
    virtual void UpdateActiveMilestone(double initialProgress);
    virtual void CleanupActiveMilestone();

private:
    void UnsubscribeStage();

    std::shared_ptr<CindervaleEventContentData> _eventContentData;
    std::shared_ptr<CindervaleEventContentSavedData> _eventContentSavedData;
    std::shared_ptr<IEventSettings> _eventSettings;
    std::vector<std::shared_ptr<IMilestone>> _milestones;
    std::shared_ptr<IMilestone> _activeMilestone;
    bool _loggedNoEventSettings = false;
};
ENGINE_CLASS(CindervaleEventContent, CindervaleContent, IEventContent, ::Cindervale::ICurrencyAssetContent);

// The game's event content service: settings kept by their settings id,
// across content switches; a lookup of an id not kept is a warning.
class CindervaleEventContentService : public EventContentService {
public:
    using EventContentService::EventContentService;

    // Stored under the settings' static-data id, replacing settings kept under it.
    void RegisterEventSettings(const std::shared_ptr<IEventSettings>& eventSettings) override;
    using EventContentService::RegisterEventSettings;
    // None, with the warning "Could not find EventSettings for <id>", for an id not kept.
    std::shared_ptr<IEventSettings> GetEventSettings(const std::string& id) const override;
    // The settings entities of the ids, in order (each new one registers
    // itself through the entity cache).
    Engine::Task<std::vector<std::shared_ptr<IEventSettings>>> LoadEntities(std::vector<std::string> dataIds);

protected:
    // Keeps the content id only; no settings are loaded here.
    void OnSetContent(SetContentPlayerEvent& event) override;
    // The settings outlive a content switch.
    void OnClearContent(ClearContentPlayerEvent& event) override;
};
ENGINE_CLASS(CindervaleEventContentService, EventContentService);

} // namespace Ticwork::Cindervale
