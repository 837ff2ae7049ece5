/*
 * Fills the utility's service pointers in two separate stages. Initialize takes the kernel
 * services from the kernel container, and InitializeTicwork takes the managers from the framework
 * container it is given. Neither stage reads what the other sets.
 */
#include "game/main/LocalizationUtility.h"

#include "assets/CindervaleImageService.h"

#include "economy/ICurrencyManager.h"
#include "idle/DependencyContainer.h"
#include "kernel/DiContainer.h"
#include "kernel/Exceptions.h"
#include "game/main/TicworkService.h"
#include "progression/rewards/IReward.h"

namespace Brasswick::Core {

void LocalizationUtility::DeclareInjectedFields(InjectedFields<LocalizationUtility>& fields) {
    const Engine::InjectOptions optional{.isPrivate = true, .optional = true};
    fields.Inject("_databaseService", &LocalizationUtility::_databaseService, optional);
    fields.Inject("_ticworkService", &LocalizationUtility::_ticworkService, optional);
    fields.Inject("_imageService", &LocalizationUtility::_imageService, optional);
}

void LocalizationUtility::Initialize() {
    DiContainer::ResolveDependencies(this, false);
}

Engine::Task<void> LocalizationUtility::InitializeTicwork(std::shared_ptr<Ticwork::IDependencyContainer> container) {
    dependencyContainer = std::move(container);
    // The member is already overwritten here, so a null argument also drops a container kept
    // earlier. This is no coroutine: the exception leaves the call itself, not the returned task.
    if (!dependencyContainer)
        throw ArgumentNullException("LocalizationUtility was given no framework container.");
    rewardManager = dependencyContainer->Resolve<Ticwork::IRewardManager>();
    currencyManager = dependencyContainer->Resolve<Ticwork::ICurrencyManager>();
    return Engine::Task<void>::CompletedTask();
}

} // namespace Brasswick::Core
