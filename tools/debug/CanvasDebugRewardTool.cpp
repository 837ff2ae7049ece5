/*
 * Rolls the reward selected in a dropdown, credits the rolled amounts and announces the grant with
 * a RewardGrantedEvent. Initialize fills _rewardDatas and the dropdown in the same order, and the
 * click uses the dropdown's index to pick the record, so the two must stay parallel. The record
 * supplies only the id; the reward that is rolled comes from the reward manager. The tests that
 * can refuse a grant, and the roll itself, run before the first amount is credited.
 */
#include "tools/debug/CanvasDebugRewardTool.h"
#include "engine/ui/Button.h"
#include "tools/debug/DebugPanelSupport.h"

#include <exception>
#include <string>

#include "economy/CurrencyAmount.h"
#include "economy/ICurrencyManager.h"
#include "engine/core/Delegate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "idle/DependencyContainer.h"
#include "idle/EventManager.h"
#include "idle/StaticDataManager.h"
#include "idle/TicworkLog.h"
#include "game/content/RewardData.h"
#include "progression/IRewardData.h"
#include "progression/rewards/IReward.h"
#include "progression/rewards/RewardEvents.h"

namespace Ticwork::Tools::Common::Debug {

void CanvasDebugRewardTool::Awake() {
    CanvasDebugTool::Awake();
    BindClick(_button.Get(), this, &CanvasDebugRewardTool::HandleButtonClick);
}

void CanvasDebugRewardTool::Initialize(std::shared_ptr<IDependencyContainer> dependencyContainer, bool active) {
    Toggle(active);
    _currencyManager = ResolveOrNull<ICurrencyManager>(dependencyContainer);
    _eventManager = ResolveOrNull<IEventManager>(dependencyContainer);
    _rewardManager = ResolveOrNull<IRewardManager>(dependencyContainer);
    std::shared_ptr<IStaticDataManager> staticData = ResolveOrNull<IStaticDataManager>(dependencyContainer);
    _rewardDatas = staticData ? staticData->GetAllData<IRewardData>() : std::vector<std::shared_ptr<IRewardData>>{};
    if (Engine::Dropdown* dropdown = _dropdown.Get()) {
        std::vector<std::string> ids;
        ids.reserve(_rewardDatas.size());
        // A null record gets an empty entry instead of being skipped, which keeps the positions
        // aligned: for the records A, null, B the entry B has index 2 in both lists.
        for (const std::shared_ptr<IRewardData>& data : _rewardDatas) ids.push_back(data ? data->id() : std::string());
        dropdown->ClearOptions();
        dropdown->AddOptions(ids);
    }
}

void CanvasDebugRewardTool::HandleButtonClick() {
    // Without a dropdown the first record is taken. The sign is tested before the cast because -1
    // as a size_t would be a huge number. An empty record list fails the range test even for index
    // 0, and a null record counts as no selection.
    const int index = _dropdown ? _dropdown->value() : 0;
    if (index < 0 || static_cast<size_t>(index) >= _rewardDatas.size() || !_rewardDatas[static_cast<size_t>(index)]) {
        Engine::Log::Warning("Debug: no reward is selected");
        return;
    }
    const std::string id = _rewardDatas[static_cast<size_t>(index)]->id();
    if (!_rewardManager || !_currencyManager || !_eventManager) {
        Engine::Log::Warning("Debug: the reward panel lacks the framework's services; initialise it first");
        return;
    }
    std::shared_ptr<IReward> reward = _rewardManager->GetReward(id);
    if (!reward) {
        Engine::Log::Warning("Debug: the reward " + id + " is not loaded in this content");
        return;
    }
    if (!reward->CanClaim()) {
        TicworkLog::Log("Could not grant Gacha " + id + " because CanClaim() returned false.");
        return;
    }

    // A seed from the clock: every click rolls anew.
    const int32_t seed = Engine::Random().Next();
    std::vector<CurrencyAmount> amounts;
    try {
        amounts = reward->CalculateRewards(seed);
    } catch (const std::exception& e) {
        Engine::Log::Error("Debug: the reward " + id + " could not be rolled: " + e.what());
        return;
    }

    std::string lines;
    // The separator goes in front of every line but the first, so the text has no trailing newline
    // of its own; two amounts give two lines with one break between them.
    for (const CurrencyAmount& amount : amounts) {
        if (!lines.empty()) lines += '\n';
        lines += amount.currencyId() + ": " + ::Cindervale::RewardData::PlainAmountText(amount.currencyAmount());
    }
    TicworkLog::Log("Debug: Granting Gacha " + id + "\n\nRewards:\n" + lines + "\n");

    for (const CurrencyAmount& amount : amounts)
        _currencyManager->AddCurrencyAmount(amount.currencyId(), amount.currencyAmount());

    // The amounts are already credited at this point, so a missing event costs only the
    // announcement and not the grant.
    std::shared_ptr<RewardGrantedEvent> granted = _eventManager->Get<RewardGrantedEvent>();
    if (!granted) {
        Engine::Log::Warning("Debug: RewardGrantedEvent has no pool; the grant of " + id + " is not announced");
        return;
    }
    // The move empties the local list into the event, so the log text and the credits above have
    // to be finished before it.
    granted->SetCurrencyRewarded(std::move(amounts));
    granted->SetReward(reward);
    _eventManager->Dispatch(granted, reward);
}

ENGINE_COMPONENT(CanvasDebugRewardTool);

} // namespace Ticwork::Tools::Common::Debug
