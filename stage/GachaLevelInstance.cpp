/*
 * Spawns the nest's dragons, loads the granted rewards onto the first one and takes them off again
 * as their dialogs are dismissed. The rewards live in the dragons' own lists, which the methods
 * reach through RewardsOf, so the number still to present is simply the length of such a list.
 * ActiveDragon is the state shared between the steps: AssignActiveDragon sets it, the flight, puke
 * and show steps read it, and dismissing a reward dialog clears it. It therefore has to be
 * assigned again before the next reward can be puked or shown.
 */
#include "stage/GachaLevelInstance.h"

#include <algorithm>

#include "device/AnalyticsService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "gameplay/GameplayService.h"
#include "kernel/DiContainer.h"
#include "stage/AscensionChoreography.h"
#include "stage/AscensionInstance.h"
#include "stage/AscensionInstanceParams.h"
#include "stage/AscensionUiSteps.h"
#include "stage/DragonInstance.h"
#include "stage/IStageChoreography.h"
#include "ui/hud/CindervaleUIService.h"
#include "ui/hud/RewardOverlay.h"

namespace Cindervale {

using Brasswick::Core::Objects::CommanderInstanceBase;
using Brasswick::Core::Objects::CommanderInstanceParams;
using Brasswick::Core::Objects::GameplayInstanceParams;
using Brasswick::UI::CindervaleUIService;

namespace {
constexpr const char* kNoActiveDragon = "Attempt to puke reward with null active dragon";
}

void GachaLevelInstance::DeclareInjectedFields(Brasswick::Core::InjectedFields<GachaLevelInstance>& fields) {
    // Both services are optional: a missing one stays null, and the level then runs without
    // analytics or finds no rewards dialog.
    const Engine::InjectOptions optional{.isPrivate = true, .optional = true};
    fields.Inject("uiService", &GachaLevelInstance::uiService, optional);
    fields.Inject("analyticsService", &GachaLevelInstance::analyticsService, optional);
}

void GachaLevelInstance::Awake() {
    LevelInstanceBase::Awake();
    if (Brasswick::Core::DiContainer::Instance() != nullptr)
        Brasswick::Core::DiContainer::ResolveDependencies(this, false);
}

std::vector<std::shared_ptr<RewardData>>* GachaLevelInstance::RewardsOf(DragonInstance* dragon) {
    // A null dragon and one that does not implement IAscensionDragon both come out of the cast as
    // null. Otherwise the result points at the dragon's own list, not a copy, so what callers
    // insert or erase changes the dragon.
    auto* holder = dynamic_cast<IAscensionDragon*>(dragon);
    return holder ? &holder->ActiveRewardList() : nullptr;
}

int GachaLevelInstance::RemainingRewardCount(DragonInstance* dragon) {
    const std::vector<std::shared_ptr<RewardData>>* rewards = RewardsOf(dragon);
    return rewards != nullptr ? static_cast<int>(rewards->size()) : 0;
}

Engine::Task<void> GachaLevelInstance::CreateCommanders(std::shared_ptr<GameplayInstanceParams> initParams) {
    // Emptied before the early returns and the first co_await, so a failed spawn leaves no dragons
    // from an earlier call behind.
    Commanders.clear();
    Dragons.clear();
    ActiveDragon = nullptr;
    if (!initParams || initParams->CommanderInstanceParams.empty()) {
        Engine::Log::Error("[GachaLevelInstance][CreateCommanders] No commander parameters for the ascension nest");
        co_return;
    }
    // The level uses a single commander, the nest; further entries in the parameters are ignored.
    Engine::Ref<CommanderInstanceBase> nest = co_await CreateCommander(0, initParams->CommanderInstanceParams.front());
    if (!nest) co_return;
    // Units that are not dragons are dropped and the spawn order is kept. The order matters: the
    // front dragon becomes active here and is the one BeginGacha loads.
    for (const auto& unit : nest->SpawnedUnits)
        if (auto* dragon = dynamic_cast<DragonInstance*>(unit.Get())) Dragons.emplace_back(dragon);
    if (!Dragons.empty()) ActiveDragon = Dragons.front();
}

Engine::Task<Engine::Ref<CommanderInstanceBase>> GachaLevelInstance::CreateCommander(
    int index, std::shared_ptr<CommanderInstanceParams> commanderParams) {
    Engine::Ref<CommanderInstanceBase> commander =
        co_await LevelInstanceBase::CreateCommander(index, std::move(commanderParams));
    if (!commander) co_return commander;
    // Switches the models on as soon as the units exist. Initialize hides the first dragon again,
    // so it has to run after the spawn.
    for (const auto& unit : commander->SpawnedUnits)
        if (unit && unit->UnitModel) unit->UnitModel->SetActive(true);
    co_return commander;
}

void GachaLevelInstance::Initialize() {
    const auto units = AllSpawnedUnits();
    if (units.empty()) return;
    // Looks at the first unit of the whole level, not at Dragons; if that unit is not a dragon,
    // nothing is hidden.
    if (auto* dragon = dynamic_cast<DragonInstance*>(units.front().Get())) dragon->ShowModel(false, false);
}

void GachaLevelInstance::AssignActiveDragon() {
    // Cleared first so that the search ends with null when no list has an entry. With lists of 0,
    // 2 and 1 rewards the second dragon is picked until its two are gone, then the third.
    ActiveDragon = nullptr;
    for (const auto& dragon : Dragons) {
        std::vector<std::shared_ptr<RewardData>>* rewards = RewardsOf(dragon.Get());
        if (rewards != nullptr && !rewards->empty()) {
            ActiveDragon = dragon;
            return;
        }
    }
}

void GachaLevelInstance::BeginGacha() {
    if (Dragons.empty() || !Dragons.front()) {
        Engine::Log::Error("No dragons for rewards");
        return;
    }
    std::shared_ptr<AscensionInstanceParams> params = AscensionInstanceParams::Active(gameplayService.Get());
    // Without ascension parameters the granted list is empty; the step still goes through and logs
    // a count of 0.
    const std::vector<std::shared_ptr<RewardData>> granted =
        params ? params->RewardList() : std::vector<std::shared_ptr<RewardData>>{};
    std::vector<std::shared_ptr<RewardData>>* rewards = RewardsOf(Dragons.front().Get());
    if (rewards == nullptr) {
        Engine::Log::Error("[GachaLevelInstance][BeginGacha] The first dragon cannot hold rewards");
        return;
    }
    // Appends rather than replaces, so the step must run once per ascension: three granted rewards
    // handed over twice would leave six to present. The entries are shared pointers, so the
    // parameters' list and the dragon refer to the same reward objects.
    rewards->insert(rewards->end(), granted.begin(), granted.end());
    if (analyticsService) analyticsService->LogAscensionRewardsBegin(static_cast<int32_t>(granted.size()));
}

void GachaLevelInstance::FlyZurovToPedestal() {
    InitializeDragonActorAlpha(ActiveDragon.Get());
    auto* choreography = gameplayService ? dynamic_cast<IStageChoreography*>(gameplayService->Choreographer.Get()) : nullptr;
    if (choreography == nullptr || !ActiveDragon) {
        Engine::Log::Error("[GachaLevelInstance][FlyZurovToPedestal] No dragon or no choreographer for the entrance");
        return;
    }
    // The flight is only queued here, and the dragon takes its ReadyToPuke pose from the landing
    // callback. The camera is not overridden because GachaService::BeginCameraMovement moves it.
    PendingDragonChoreography request;
    request.DragonInstance = ActiveDragon;
    request.OverrideCamera = false;
    request.ShowGameplayView = false;
    request.OnLanded = [](DragonInstance& dragon) { dragon.PlayAnimationFromAction(ActionEnum::eAction::ReadyToPuke); };
    choreography->QueuePendingDragonChoreo(std::move(request));
}

void GachaLevelInstance::PukeReward() {
    DragonInstance* dragon = ActiveDragon.Get();
    if (dragon == nullptr) {
        Engine::Log::Error(kNoActiveDragon);
        return;
    }
    std::vector<std::shared_ptr<RewardData>>* rewards = RewardsOf(dragon);
    dragon->SetPukeRequested(rewards != nullptr && rewards->size() == 1);
}

void GachaLevelInstance::ShowPukedReward(std::function<void()> onRewardComplete) {
    DragonInstance* dragon = ActiveDragon.Get();
    if (dragon == nullptr) {
        Engine::Log::Error(kNoActiveDragon);
        return;
    }
    std::vector<std::shared_ptr<RewardData>>* rewards = RewardsOf(dragon);
    // The dialog is dismissed long after this method returns, so the handler holds references it
    // can test instead of raw pointers. If the dragon is gone by then, RewardsOf yields null and
    // the removal is skipped.
    Engine::Ref<GachaLevelInstance> self(this);
    Engine::Ref<DragonInstance> shown(dragon);
    auto onDismissed = [self, shown, onRewardComplete](Brasswick::UI::OverlayBase& overlay) {
        if (auto* dialog = dynamic_cast<Brasswick::UI::RewardOverlay*>(&overlay))
            if (Brasswick::UI::CindervaleRewardListView* list = dialog->RewardListView.Get()) {
                std::vector<std::shared_ptr<RewardData>>* held = RewardsOf(shown.Get());
                for (auto it = list->ListItems.rbegin(); it != list->ListItems.rend(); ++it) {
                    Brasswick::UI::RewardListViewItem* entry = it->Get();
                    if (entry == nullptr) continue;
                    const Brasswick::Core::RewardBaseData* record = entry->RewardBaseData();
                    if (held != nullptr && record != nullptr) {
                        // Matches by object address, not by content, so of two rewards with equal
                        // contents the one that was shown is removed.
                        auto found = std::find_if(held->begin(), held->end(),
                                                  [record](const auto& reward) { return reward.get() == record; });
                        if (found != held->end()) held->erase(found);
                    }
                    Engine::Object::Destroy(entry->gameObject());
                }
                // Cleared after the loop, since clearing inside it would invalidate the iterators;
                // the entries refer to objects just destroyed.
                list->ListItems.clear();
            }
        // The callback comes last, so whatever it asks of the level, such as RemainingRewardCount,
        // already reflects the removal.
        if (self) self->ActiveDragon = nullptr;
        if (onRewardComplete) onRewardComplete();
    };
    Brasswick::UI::OverlayBase* overlay = AscensionUiSteps::TryShowOverlay(
        uiService.Get(), CindervaleUIService::Name(CindervaleUIService::eOverlayTypes::OverlayAscensionRewards),
        std::move(onDismissed));
    auto* dialog = dynamic_cast<Brasswick::UI::RewardOverlay*>(overlay);
    if (dialog == nullptr) {
        Engine::Log::Error("[GachaLevelInstance][ShowPukedReward] No ascension rewards dialog");
        return;
    }
    // One dialog presents one reward. With three held, the first is shown and dismissing it leaves
    // two; the reward stays in the dragon's list until then.
    Brasswick::UI::RewardOverlay::RewardList one;
    if (rewards != nullptr && !rewards->empty()) one.push_back(rewards->front());
    dialog->PopulateRewards(one);
}

ENGINE_COMPONENT(GachaLevelInstance);

} // namespace Cindervale
