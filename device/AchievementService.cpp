/*
 * Turns the stages a player has reached into platform achievement reports. The records are loaded
 * into _achievements, the content is reduced to plain stage ids, and each id is then matched
 * against the records. Loading has to finish before an unlock, because an id with no matching
 * record counts as taken and can let the catch-up flag be set.
 */
#include "device/AchievementService.h"

#include <utility>

#include "game/content/CindervaleContent.h"
#include "game/content/GameRecords.h"
#include "idle/DependencyContainer.h"
#include "idle/IStage.h"
#include "idle/LoaderService.h"
#include "idle/IStageData.h"
#include "kernel/IPlatformService.h"
#include "kernel/UserBaseData.h"
#include "kernel/UserService.h"

namespace Brasswick::Core {

using Ticwork::Cindervale::Achievement;
using Ticwork::Cindervale::AchievementData;

void AchievementService::DeclareInjectedFields(InjectedFields<AchievementService>& fields) {
    INJECT_PRIVATE_FIELD(fields, AchievementService, _platformService);
    INJECT_PRIVATE_FIELD(fields, AchievementService, _userService);
}

Engine::Task<void> AchievementService::InitializeTicwork(std::shared_ptr<Ticwork::IDependencyContainer> container) {
    std::shared_ptr<Ticwork::ILoaderService> loader =
        container ? container->Resolve<Ticwork::ILoaderService>() : nullptr;
    if (!loader) throw std::runtime_error("[AchievementService][InitializeTicwork] No loader service to load the achievements");
    _achievements = co_await loader->LoadAllEntitiesOfType<Achievement, AchievementData>();
}

Engine::Task<void> AchievementService::UnlockAchievements(std::shared_ptr<Ticwork::Cindervale::CindervaleContent> content) {
    if (!content) co_return;
    std::string currentStageId = content->currentStageId();
    // The id in the stage's own data wins; the content's id serves while there is no current stage
    // or the stage has no data.
    if (std::shared_ptr<Ticwork::IStage> stage = content->currentStage())
        if (std::shared_ptr<Ticwork::IStageData> data = stage->stageData()) currentStageId = data->id();
    co_await UnlockStageAchievements(content->GetPreviousStageIds(), std::move(currentStageId));
}

Engine::Task<void> AchievementService::UnlockStageAchievements(std::vector<std::string> previousStageIds,
                                                               std::string currentStageId) {
    // Returning here leaves OldAchievementsCollected untouched, so the catch-up waits for a call
    // made while signed in.
    if (!_platformService || !_platformService->IsAuthenticated()) co_return;
    std::shared_ptr<UserBaseData> user = _userService ? _userService->UserData : nullptr;
    if (user && !user->OldAchievementsCollected) {
        bool allTaken = true;
        for (const std::string& stageId : previousStageIds) {
            // Awaited before it is combined, so a declined stage does not stop the later ones. If
            // the first of two is declined and the second taken, allTaken ends false and both are
            // reported again next time.
            const bool taken = co_await ReportStageAchievementUnlocked(stageId);
            allTaken = allTaken && taken;
        }
        if (allTaken) {
            user->OldAchievementsCollected = true;
            _userService->SaveUser();
        }
    }
    co_await ReportStageAchievementUnlocked(std::move(currentStageId));
}

Engine::Task<bool> AchievementService::ReportStageAchievementUnlocked(std::string stageId) {
    std::string platformId;
    for (const auto& achievement : _achievements) {
        if (!achievement || achievement->platformId().empty() || !achievement->stageData()) continue;
        if (achievement->stageData()->id() == stageId) {
            // Copied out, so nothing points into _achievements during the await below.
            platformId = achievement->platformId();
            break;
        }
    }
    // Nothing to report counts as success; otherwise one stage without an achievement would keep
    // the catch-up open forever.
    if (platformId.empty() || !_platformService) co_return true;
    const bool taken = co_await _platformService->ReportAchievementUnlocked(platformId);
    co_return taken;
}

} // namespace Brasswick::Core
