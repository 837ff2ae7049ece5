#pragma once
// The entity of a content record: the playable world, owner of the stage
// being played. The main object loads it, initialises it (the first start
// grants the starting currencies), loads the stage of currentStageId and
// hands it to BeginStage; an ascension ends the stage's play
// (BeginAscension, then EndAscension with the score), after which whoever
// ended it calls AdvanceStage, and the main object, listening to
// AdvanceStagePlayerEvent, loads and begins the next stage.
//
// Clearing a content: PreClearContentEvent, then ClearContentPlayerEvent
// (the services drop their per-content state, the entity cache and the
// static-data store among them), then Cleanup.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "idle/ContentData.h"
#include "idle/EntityCache.h"
#include "idle/EventManager.h"
#include "idle/IContent.h"
#include "idle/ILastActiveContent.h"
#include "idle/IStage.h"

namespace Ticwork {

class Content : public virtual IContent,
                public virtual ILastActiveContent,
                public std::enable_shared_from_this<Content> {
public:
    explicit Content(ContentParameters parameters);

    std::string instanceId() const override { return _instanceId; }
    std::string staticDataId() const override;
    std::shared_ptr<IContentData> contentData() const override { return _contentData; }
    std::shared_ptr<IContentSavedData> contentSavedData() const override { return _contentSavedData; }
    std::shared_ptr<IStage> currentStage() const override { return _currentStage; }
    const std::vector<std::shared_ptr<ICollectorEntity>>& collectorEntities() const final { return _collectorEntities; }
    std::string nextStageId() const override;
    int32_t currentStageIndex() const override;
    std::string currentStageId() const override;
    // The content record's modification time is the last active time.
    std::shared_ptr<ISavedData> lastActiveSavedData() const override { return _contentSavedData; }

    void Initialize() override;
    void BeginStage(std::shared_ptr<IStage> stage) override;
    void EndStage() override;
    void BeginAscension() override;
    void EndAscension(double ascensionScore) override;
    void AdvanceStage() override;
    void Ascend() final;
    // Ends the stage, removes the collectors from the cache (each then
    // cleaned up), then the content.
    void Cleanup(const std::shared_ptr<IEntityCache>& entityCache) override;

protected:
    const std::vector<std::string>& StageIds() const;

    std::string _instanceId;
    std::shared_ptr<ContentData> _contentData;
    std::shared_ptr<ContentSavedData> _contentSavedData;
    std::vector<std::shared_ptr<ICollectorEntity>> _collectorEntities;
    std::shared_ptr<IStage> _currentStage;
    std::shared_ptr<IEventManager> _eventManager;
    // Weak: the cache holds the content.
    std::weak_ptr<IEntityCache> _entityCache;
};
ENGINE_CLASS(Content, IContent, ILastActiveContent);

} // namespace Ticwork
