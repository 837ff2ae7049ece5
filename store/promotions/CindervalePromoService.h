#pragma once
// The promotion service: it loads the content's deals and its promotion
// activation containers, tracks the triggers of the current stage (the
// stage's container and the global ones) with live trigger conditions, and
// once all conditions of a trigger reported, switches its deal on or off from
// its per-frame tick (one trigger a frame, only on the Gameplay screen with no
// dialog open). In the main world a deal triggered on a stage is recorded in
// the user record under "<stage id>_<deal id>" and never triggers there again;
// in a live event's world it may trigger on every visit. An activated deal
// waits in a queue for its dialog and hands its promotion graph to the
// cut-scene service.
//
// At content set-up the deals still running from an earlier run get their
// timer back and those whose time ran out meanwhile are switched off.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/graph/StateMachineGraph.h"
#include "kernel/BaseBehaviour.h"
#include "kernel/LifecycleInterfaces.h"
#include "store/promotions/PromoActivationDataContainerData.h"
#include "cutscenes/tasks/CutsceneCollaborators.h"
#include "stage/HudGameplayView.h"

namespace Brasswick::Core {
class IAssetBundleService;
class UserService;
namespace Store {
class IStoreAPI;
}
} // namespace Brasswick::Core
namespace Brasswick::UI {
class UIService;
}
namespace Cindervale {
class NISService;
class TicworkService;
} // namespace Cindervale
namespace Ticwork {
class IContent;
class IDependencyContainer;
class IEventManager;
class IStage;
namespace PlotPoint {
class IPlotPointActivationCondition;
}
} // namespace Ticwork

namespace Ticwork::Cindervale {

class PromoDeal;
class TogglePromoDealPlayerEvent;

// The deal dialog: it shows the deal it is given.
class IPromoDealOverlay {
public:
    virtual ~IPromoDealOverlay() = default;
    virtual void SetDeal(std::shared_ptr<PromoDeal> deal) = 0;
};
ENGINE_INTERFACE(IPromoDealOverlay);

class CindervalePromoService : public Engine::ComponentImpl<CindervalePromoService, Brasswick::Core::BaseBehaviour>,
                               public Brasswick::Core::ITickable,
                               public Brasswick::Core::IDisposable,
                               public ::Cindervale::IActivatedDealPresenter,
                               public ::Cindervale::IGameplayPromoDeals {
public:
    using Trigger = PromoActivationDataContainerData::ActivationDataTrigger;
    using Container = PromoActivationDataContainerData;
    using Condition = Ticwork::PlotPoint::IPlotPointActivationCondition;

    static constexpr const char* OverlayPromoDeal = "OverlayPromoDeal";

    // A trigger of the current stage whose conditions are still pending.
    struct TrackedTrigger {
        std::shared_ptr<const Trigger> Activator;
        std::vector<std::shared_ptr<Condition>> Conditions;
        std::vector<std::shared_ptr<Brasswick::Core::ITickable>> UpdatableConditions;
        void Cleanup();
    };

    // The default promotion graph.
    Engine::AssetRef<Engine::StateMachineGraph> PromoFSM;
    ENGINE_JSON_BASE(CindervalePromoService, PromoFSM)

    CindervalePromoService() = default;
    CindervalePromoService(const CindervalePromoService& other);

    static void DeclareInjectedFields(Engine::InjectedFields<CindervalePromoService>& fields);

    // When a content is loaded (see the header comment).
    Engine::Task<void> InitializeContent(std::shared_ptr<IDependencyContainer> container);
    // When a stage's gameplay is loaded: the stage's triggers replace the last stage's.
    void SetStage(std::shared_ptr<IStage> stage);
    void ClearContent();
    void Dispose() override { ClearContent(); }
    // Forgets the triggered deals of that content: every key that starts with
    // the content id followed by "_".
    void ClearPromosForContent(const std::string& contentId);
    void Tick() override;

    // Opens the dialog of the oldest activated deal; nothing when none waits.
    void ShowActivatedDeal() override;
    // Opens OverlayPromoDeal with the deal.
    void ShowDeal(const std::shared_ptr<PromoDeal>& deal);
    // After the deal dialog's purchase: the trigger's purchase graph, if any, is queued.
    void OnPromoPurchased(const std::shared_ptr<PromoDeal>& deal);

    // "<current stage id, or the content id without a stage>_<deal id>".
    std::string GetPromoSaveId(const std::string& dealId) const;

    const std::vector<std::shared_ptr<PromoDeal>>& AllDeals() const { return _allDeals; }
    // The deals as the gameplay screen lists them (each a PromoDeal list object), in AllDeals order.
    std::vector<::Cindervale::GameplayPromoDeal> GameplayPromoDeals() const override;
    const std::map<std::string, std::shared_ptr<const Container>>& stageActivators() const { return _stageActivators; }
    const std::vector<std::shared_ptr<const Container>>& globalActivators() const { return _globalActivators; }
    const std::vector<std::shared_ptr<TrackedTrigger>>& trackedTriggers() const { return _trackedTriggers; }
    const std::vector<std::shared_ptr<TrackedTrigger>>& completedTriggers() const { return _completedTriggers; }
    const std::deque<std::shared_ptr<const Trigger>>& triggeredQueue() const { return _triggeredQueue; }
    const std::deque<std::shared_ptr<PromoDeal>>& activatedDeals() const { return _activatedDeals; }
    const std::shared_ptr<const Trigger>& activeTrigger() const { return _activeTrigger; }

    void OnTeardown() override;

protected:
    virtual void OnTogglePromoDeal(TogglePromoDealPlayerEvent& event);

private:
    Engine::Task<void> BuildContainers(std::shared_ptr<IDependencyContainer> container);
    void ClearStage();
    void ProcessActivationContainer(const std::shared_ptr<const Container>& container);
    void CheckAllConditionsComplete(TrackedTrigger* tracked, Condition* condition);
    void BeginTrigger(const std::shared_ptr<const Trigger>& trigger);
    void ActivatePromo(const std::string& dealId, const std::shared_ptr<const Trigger>& trigger);
    void DeactivatePromo(const std::string& dealId, const std::shared_ptr<const Trigger>& trigger);
    std::shared_ptr<PromoDeal> FindDeal(const std::string& dealId) const;
    bool IsEventContent() const;
    bool IsTriggered(const std::string& saveKey) const;
    void SubscribeToggle();
    void UnsubscribeToggle();
    void RefreshDealList();

protected:
    Engine::Ref<Brasswick::UI::UIService> _uiService;
    std::shared_ptr<Brasswick::Core::IAssetBundleService> _assetBundleService;
    std::shared_ptr<Brasswick::Core::UserService> _userService;
    Engine::Ref<::Cindervale::TicworkService> _ticworkService;
    Engine::Ref<::Cindervale::NISService> _nisService;
    std::shared_ptr<Brasswick::Core::Store::IStoreAPI> _storeApi;

private:

    std::shared_ptr<IEventManager> _eventManager;
    std::shared_ptr<IContent> _content;
    std::shared_ptr<IStage> _stage;
    std::vector<std::shared_ptr<PromoDeal>> _allDeals;
    std::map<std::string, std::shared_ptr<const Container>> _stageActivators;
    std::vector<std::shared_ptr<const Container>> _globalActivators;
    std::vector<std::shared_ptr<TrackedTrigger>> _trackedTriggers;
    std::vector<std::shared_ptr<TrackedTrigger>> _completedTriggers;
    std::deque<std::shared_ptr<const Trigger>> _triggeredQueue;
    std::deque<std::shared_ptr<PromoDeal>> _activatedDeals;
    std::shared_ptr<const Trigger> _activeTrigger;
    bool _subscribed = false;
};
ENGINE_CLASS(CindervalePromoService, Brasswick::Core::BaseBehaviour, Brasswick::Core::ITickable,
             Brasswick::Core::IDisposable, ::Cindervale::IActivatedDealPresenter, ::Cindervale::IGameplayPromoDeals);

} // namespace Ticwork::Cindervale
