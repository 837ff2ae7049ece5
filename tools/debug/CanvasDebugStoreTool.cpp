/*
 * Rerolls the store cards and shortens the free chest's wait, each through a task that the button
 * handlers start without awaiting. Initialize keeps the container itself, so the content and the
 * loader are resolved anew at each use. The chest is reached in steps: the first free offer, the
 * chest id in its price currency code, the loaded entity, and finally its timer.
 */
#include "tools/debug/CanvasDebugStoreTool.h"
#include "tools/debug/DebugGameServices.h"
#include "engine/ui/Button.h"
#include "tools/debug/DebugPanelSupport.h"

#include <exception>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Log.h"
#include "game/content/CindervaleContent.h"
#include "idle/DependencyContainer.h"
#include "idle/IContent.h"
#include "idle/LoaderService.h"
#include "kernel/Utilities.h"
#include "progression/ITimedRewardData.h"
#include "progression/rewards/IReward.h"
#include "progression/rewards/TimerTrunk.h"
#include "store/CindervaleStoreService.h"
#include "store/StoreProduct.h"

namespace Cindervale {

using Engine::BindClick;
using Ticwork::ResolveOrNull;

void CanvasDebugStoreTool::DeclareInjectedFields(Engine::InjectedFields<CanvasDebugStoreTool>& fields) {
    // No optional flag is given here, yet CompleteTimerTrunkTimer still tests for null: the
    // buttons are bound in Awake, before Initialize asks for the injection.
    fields.Inject("mStoreService", &CanvasDebugStoreTool::mStoreService);
}

void CanvasDebugStoreTool::Awake() {
    CanvasDebugTool::Awake();
    BindClick(RerollButton.Get(), this, &CanvasDebugStoreTool::RerollStoreCards);
    BindClick(CompleteTimerButton.Get(), this, &CanvasDebugStoreTool::HandleCompleteTimerClick);
}

void CanvasDebugStoreTool::Initialize(std::shared_ptr<Ticwork::IDependencyContainer> dependencyContainer,
                                      bool active) {
    Ticwork::Tools::Common::Debug::InjectGameServices(this, "store panel");
    mDependencyContainer = std::move(dependencyContainer);
    Toggle(active);
}

void CanvasDebugStoreTool::RerollStoreCards() {
    // The cast yields null both when no content is resolved and when the content is of another
    // type, so the one check below covers both cases.
    auto content = std::dynamic_pointer_cast<Ticwork::Cindervale::CindervaleContent>(
        ResolveOrNull<Ticwork::IContent>(mDependencyContainer));
    if (!content) {
        Engine::Log::Warning("Debug: no game content to reroll the store cards of");
        return;
    }
    // The draw finishes on its own; its failures are logged by the task.
    Engine::Task<void> draw = content->SelectStoreCards(true, {});
    (void)draw;
}

void CanvasDebugStoreTool::HandleCompleteTimerClick() {
    // Adapts the coroutine to a click handler that returns nothing; the outcome is not passed on
    // to the caller.
    Engine::Task<void> completing = CompleteTimerTrunkTimer();
    (void)completing;
}

Engine::Task<void> CanvasDebugStoreTool::CompleteTimerTrunkTimer() {
    // Copies: the panel may be gone when the load answers.
    std::shared_ptr<Brasswick::Services::CindervaleStoreService> store = mStoreService;
    std::shared_ptr<Ticwork::IDependencyContainer> container = mDependencyContainer;
    if (!store) {
        Engine::Log::Warning("Debug: the store panel has no store service");
        co_return;
    }
    const std::vector<std::shared_ptr<Ticwork::Cindervale::StoreProduct>> offers = store->GetFreeGachaOffers();
    // Only the first offer is considered. The order of the tests matters: front() may not be
    // called on an empty vector, and the offer must exist before its data is read.
    if (offers.empty() || !offers.front() || !offers.front()->storeProductData()) co_return;
    std::shared_ptr<Ticwork::ILoaderService> loader = ResolveOrNull<Ticwork::ILoaderService>(container);
    if (!loader) {
        Engine::Log::Warning("Debug: the store panel has no loader service");
        co_return;
    }
    // A free chest offer names its timed chest as its price currency.
    const std::string chestId = offers.front()->storeProductData()->priceCurrencyCode();
    auto load = loader->LoadEntity<Ticwork::ITimedReward, Ticwork::ITimedRewardData>(chestId);
    // The coroutine can be suspended here while the panel is destroyed. Everything after this line
    // uses locals only, and it must stay that way: reading a member such as mStoreService could
    // touch a destroyed object.
    std::shared_ptr<Ticwork::ITimedReward> chest = co_await load;
    // Gives null when the load returned nothing or a timed reward of another type; in both cases
    // no timer is changed.
    auto trunk = std::dynamic_pointer_cast<Ticwork::TimerTrunk>(chest);
    if (!trunk) co_return;
    if (std::shared_ptr<Ticwork::ITimerSubscription> timer = trunk->timerSubscription()) timer->SetDuration(1);
}

ENGINE_COMPONENT(CanvasDebugStoreTool);

} // namespace Cindervale
