#pragma once
// The per-content registry of rewards. When a content is set it asks the
// loader for one entity per reward record (without waiting); every reward
// entity the entity cache announces is registered under its record's id (the
// last one registered for an id wins). Clearing the content empties the
// registry. Loading also installs how ascension reward records build their
// entity. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "idle/ClearContentPlayerEvent.h"
#include "idle/EntityEvent.h"
#include "idle/EventManager.h"
#include "idle/LoaderService.h"
#include "idle/SetContentPlayerEvent.h"
#include "progression/rewards/IReward.h"

namespace Ticwork {

class RewardManager : public IRewardManager {
public:
    RewardManager(std::shared_ptr<IEventManager> eventManager, std::shared_ptr<ILoaderService> loaderService);
    ~RewardManager() override;
    RewardManager(const RewardManager&) = delete;
    RewardManager& operator=(const RewardManager&) = delete;

    // Creates the empty registry and subscribes to the content and entity events.
    void Load(LoadCallback callback) override;
    // Drops the registry and unsubscribes.
    void Cleanup() override;

    virtual void RegisterReward(const std::shared_ptr<IReward>& reward);
    virtual void RegisterRewards(const std::vector<std::shared_ptr<IReward>>& rewards);
    // Logs "Reward id: {0} not found" and answers null for an id not registered.
    std::shared_ptr<IReward> GetReward(const std::string& id) override;

    // The number of registered rewards (0 when not loaded).
    size_t rewardCount() const { return _rewardLookup ? _rewardLookup->size() : 0; }

protected:
    virtual void OnSetContent(SetContentPlayerEvent& event);
    virtual void OnClearContent(ClearContentPlayerEvent& event);
    virtual void OnEntityAdded(EntityAddedEvent& event);

private:
    void Unsubscribe();

    std::optional<std::unordered_map<std::string, std::shared_ptr<IReward>>> _rewardLookup;
    std::shared_ptr<IEventManager> _eventManager;
    std::shared_ptr<ILoaderService> _loaderService;
};
ENGINE_CLASS(RewardManager, IRewardManager);

} // namespace Ticwork
