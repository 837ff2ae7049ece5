#pragma once
// The platform achievements of the stages (days) the player has reached. Each achievement record
// of the content names a stage and the platform's achievement id; at a day's intro the current
// stage's achievement is reported, and once per user record, when the platform user is first
// signed in, the achievements of the earlier stages too (the record's OldAchievementsCollected).
// That flag is set only when every earlier report was taken, so a declined report is tried again
// at the next intro. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "kernel/InjectAttribute.h"

namespace Ticwork {
class IDependencyContainer;
}
namespace Ticwork::Cindervale {
class Achievement;
class CindervaleContent;
} // namespace ::Ticwork::Cindervale

namespace Brasswick::Core {

class IPlatformService;
class UserService;

class AchievementService {
public:
    // At each content load: the content's achievement entities, one per record.
    Engine::Task<void> InitializeTicwork(std::shared_ptr<::Ticwork::IDependencyContainer> container);
    // At a day's intro: the content's earlier stages (once) and its current stage.
    Engine::Task<void> UnlockAchievements(std::shared_ptr<::Ticwork::Cindervale::CindervaleContent> content);
    // The same for the given stage ids, earlier ones in order.
    Engine::Task<void> UnlockStageAchievements(std::vector<std::string> previousStageIds, std::string currentStageId);
    // Reports the first achievement of the stage that has a platform id; true when the platform
    // took it or the stage has none to report.
    Engine::Task<bool> ReportStageAchievementUnlocked(std::string stageId);

    const std::vector<std::shared_ptr<::Ticwork::Cindervale::Achievement>>& achievements() const { return _achievements; }
    void SetAchievements(std::vector<std::shared_ptr<::Ticwork::Cindervale::Achievement>> achievements) {
        _achievements = std::move(achievements);
    }

    static void DeclareInjectedFields(InjectedFields<AchievementService>& fields);
    void SetPlatformService(std::shared_ptr<IPlatformService> service) { _platformService = std::move(service); }
    void SetUserService(std::shared_ptr<UserService> service) { _userService = std::move(service); }

private:
    std::shared_ptr<IPlatformService> _platformService;
    std::shared_ptr<UserService> _userService;
    std::vector<std::shared_ptr<::Ticwork::Cindervale::Achievement>> _achievements;
};
ENGINE_CLASS(AchievementService);

} // namespace Brasswick::Core
