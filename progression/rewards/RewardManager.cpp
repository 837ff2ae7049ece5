/*
 * Keeps a lookup from record id to reward that is filled by events. Setting content starts a load
 * that nobody waits for, and the rewards it produces are registered when EntityAddedEvent
 * announces them. Load must run before a reward can be registered, and Cleanup ends that state. A
 * missing service, a null reward or an unknown id is logged, not thrown.
 */
#include "progression/rewards/RewardManager.h"

#include "idle/Exceptions.h"
#include "idle/StaticDataExceptions.h"
#include "idle/TicworkLog.h"
#include "progression/AscensionRewardData.h"
#include "progression/rewards/AscensionReward.h"
#include "progression/rewards/GrantRewardPlayerEvent.h"
#include "progression/rewards/RewardExceptions.h"

namespace Ticwork {

namespace {

// The content's rewards, loaded without anyone waiting: a failure is
// reported here instead of being lost with the task.
Engine::Task<void> LoadContentRewards(std::shared_ptr<ILoaderService> loader) {
    // The loader is a by-value parameter, so the coroutine's own copy keeps it alive across the
    // wait even if the manager is destroyed meanwhile.
    try {
        co_await loader->LoadAllEntitiesOfType<IReward, IRewardData>();
    } catch (const std::exception& exception) {
        TicworkLog::LogException(DataException(
            std::string("[RewardManager][OnSetContent] Not every reward of the content could be loaded: ") +
            exception.what()));
    }
}

} // namespace

RewardManager::RewardManager(std::shared_ptr<IEventManager> eventManager, std::shared_ptr<ILoaderService> loaderService)
    : _eventManager(std::move(eventManager)), _loaderService(std::move(loaderService)) {
    // A missing service is only logged, so the object still exists without it and later code tests
    // both pointers before use.
    if (!_eventManager)
        TicworkLog::LogException(ArgumentNullException("RewardManager was given no event manager."));
    if (!_loaderService)
        TicworkLog::LogException(ArgumentNullException("RewardManager was given no loader service."));
}

RewardManager::~RewardManager() {
    // The bus may outlive us: it must not call into a dead manager.
    Unsubscribe();
}

void RewardManager::Unsubscribe() {
    if (!_eventManager)
        return;
    // Each delegate is built anew and must name the same object and method as the one given to
    // Subscribe in Load.
    _eventManager->Unsubscribe<SetContentPlayerEvent>(Engine::MakeDelegate(this, &RewardManager::OnSetContent));
    _eventManager->Unsubscribe<ClearContentPlayerEvent>(Engine::MakeDelegate(this, &RewardManager::OnClearContent));
    _eventManager->Unsubscribe<EntityAddedEvent>(Engine::MakeDelegate(this, &RewardManager::OnEntityAdded));
}

void RewardManager::Load(LoadCallback callback) {
    // The registry must exist before the subscriptions, because OnEntityAdded registers into it.
    // On a second Load this also replaces the old registry with an empty one.
    _rewardLookup.emplace();
    if (_eventManager) {
        // Removed first, so loading twice leaves one subscription each.
        Unsubscribe();
        _eventManager->Subscribe<SetContentPlayerEvent>(Engine::MakeDelegate(this, &RewardManager::OnSetContent));
        _eventManager->Subscribe<ClearContentPlayerEvent>(Engine::MakeDelegate(this, &RewardManager::OnClearContent));
        _eventManager->Subscribe<EntityAddedEvent>(Engine::MakeDelegate(this, &RewardManager::OnEntityAdded));
    }
    if (callback)
        callback(*this);
}

void RewardManager::Cleanup() {
    _rewardLookup.reset();
    Unsubscribe();
}

void RewardManager::OnSetContent(SetContentPlayerEvent& event) {
    (void)event;
    if (!_loaderService) {
        TicworkLog::LogException(
            InvalidOperationException("[RewardManager][OnSetContent] No loader service; the content has no rewards."));
        return;
    }
    // The returned task is dropped, so this handler can return before the rewards are there.
    LoadContentRewards(_loaderService);
}

void RewardManager::OnClearContent(ClearContentPlayerEvent& event) {
    (void)event;
    // Emptied but not reset: the manager still counts as loaded and can take the next content's
    // rewards.
    if (_rewardLookup)
        _rewardLookup->clear();
}

void RewardManager::OnEntityAdded(EntityAddedEvent& event) {
    // The cast gives null for entities of other kinds, which are passed over without a log entry.
    if (std::shared_ptr<IReward> reward = std::dynamic_pointer_cast<IReward>(event.entity()))
        RegisterReward(reward);
}

void RewardManager::RegisterReward(const std::shared_ptr<IReward>& reward) {
    if (!reward) {
        TicworkLog::LogException(ArgumentNullException("[RewardManager][RegisterReward] No reward was given."));
        return;
    }
    if (!_rewardLookup) {
        TicworkLog::LogException(InvalidOperationException("[RewardManager][RegisterReward] Reward <b>" +
                                                           RewardIdOf(*reward) +
                                                           "</b> was registered while the manager is not loaded."));
        return;
    }
    // A second reward with the same id replaces the first, so registering two under one id leaves
    // rewardCount() at 1.
    const std::string id = RewardIdOf(*reward);
    (*_rewardLookup)[id] = reward;
}

void RewardManager::RegisterRewards(const std::vector<std::shared_ptr<IReward>>& rewards) {
    // A null entry is logged by RegisterReward and does not stop the ones after it.
    for (const std::shared_ptr<IReward>& reward : rewards)
        RegisterReward(reward);
}

std::shared_ptr<IReward> RewardManager::GetReward(const std::string& id) {
    if (_rewardLookup) {
        // Uses find because operator[] would insert a null reward for an unknown id.
        auto found = _rewardLookup->find(id);
        if (found != _rewardLookup->end())
            return found->second;
    }
    // A manager that is not loaded ends here too, with the same message as an unknown id.
    TicworkLog::LogException(RewardNotFoundException("Reward id: " + id + " not found"));
    return nullptr;
}

} // namespace Ticwork
