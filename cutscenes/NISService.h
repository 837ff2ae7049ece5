#pragma once
// The cut-scene service: it turns the triggers of the current stage's
// activation container and of the global containers into tracked triggers
// with live conditions, queues a trigger once all of them reported, and starts
// queued triggers one at a time from its per-frame tick (before graphs the
// promotion service queued), with the tutorial-step bookkeeping of the user
// record. It runs one state-machine graph at a time and keeps the named actors,
// the scene and the created objects of the running cut-scene, which it destroys
// when the cut-scene ends (ActivateNIS(false), called by the graph's last task;
// a graph that ends without it is logged and ended here).
//
// NISServiceBase holds the cut-scene objects and the activation; NISService,
// the game's, adds triggers, queues and tutorial steps.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cutscenes/NISActivationDataContainerData.h"
#include "cutscenes/NISActorInstanceBase.h"
#include "cutscenes/NISSceneInstance.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/graph/StateMachineOwner.h"
#include "kernel/BaseBehaviour.h"
#include "kernel/LifecycleInterfaces.h"

class ICutsceneGameplay;
namespace Ticwork {
class IDependencyContainer;
class IEventManager;
class IStage;
namespace Cindervale {
class ICindervaleContent;
}
} // namespace Ticwork
namespace Brasswick::Core {
class IAssetBundleService;
class UserService;
class ITutorialAnalytics;
} // namespace Brasswick::Core
namespace Brasswick::UI {
class UIService;
}

namespace Brasswick::Core::NIS {

class INISService {
public:
    virtual ~INISService() = default;
    virtual Engine::Task<void> BuildNISDb(std::shared_ptr<::Ticwork::IDependencyContainer> container) = 0;
};
ENGINE_INTERFACE(INISService);

class NISServiceBase : public Engine::ComponentImpl<NISServiceBase, BaseBehaviour>,
                       public IInitializable,
                       public INISService,
                       public ITickable {
public:
    // The archive of the cut-scene activation containers.
    static constexpr const char* ActivationBundle = "nis_activation";

    // Runs the cut-scene graphs; set in the service template.
    Engine::Ref<Engine::StateMachineOwner> StateMachineOwner;
    // Layers cut-scene dragons move to (the highest one).
    int32_t NISLayerMask = 0;
    ENGINE_JSON_BASE(NISServiceBase, StateMachineOwner, NISLayerMask)

    NISServiceBase() = default;
    NISServiceBase(const NISServiceBase& other);

    static void DeclareInjectedFields(Engine::InjectedFields<NISServiceBase>& fields);

    // After a cut-scene ended and its objects are destroyed.
    std::function<void()> OnNisComplete;

    virtual bool IsActive() const { return isActive; }
    Engine::Task<void> Initialize() override;
    void Tick() override {}
    virtual void ShutdownNIS();
    Engine::Task<void> BuildNISDb(std::shared_ptr<::Ticwork::IDependencyContainer> container) override;
    virtual void ActivateNIS(bool flag);
    // A copy of `templateObject` under `parent`.
    virtual Engine::GameObject* CreateNISObject(const Engine::GameObject& templateObject, Engine::Transform* parent,
                                                bool worldPositionStays);
    // Initialises the actor and registers it under its object name (the first of a name wins).
    virtual void CheckAddActor(Objects::NISActorInstanceBase* actor);
    // Shows or hides the actor.
    virtual void ActivateActor(Objects::NISActorInstanceBase* actor, bool show);

    // The scene's actors (object and active descendants) are added and hidden,
    // and it becomes the active scene; false for none.
    bool CheckAddScene(NISSceneInstance* scene);
    Objects::NISActorInstanceBase* GetNamedActor(const std::string& name) const;
    // An object the running cut-scene created, destroyed when it ends (once each).
    void RegisterInstantiated(Engine::GameObject* object);

    NISSceneInstance* ActiveNISScene() const { return _activeNISScene.Get(); }
    const std::map<std::string, Engine::Ref<Objects::NISActorInstanceBase>>& Actors() const { return _actors; }
    std::size_t instantiatedCount() const { return _instantiatedObjects.size(); }

protected:
    bool isActive = false;
    std::shared_ptr<IAssetBundleService> _assetBundleService;
    Engine::Ref<ICutsceneGameplay> _gameplayService;
    Engine::Ref<UI::UIService> _uiService;

private:
    std::map<std::string, Engine::Ref<Objects::NISActorInstanceBase>> _actors;
    std::vector<Engine::Ref<Engine::GameObject>> _instantiatedObjects;
    Engine::Ref<NISSceneInstance> _activeNISScene;
};
ENGINE_CLASS(NISServiceBase, BaseBehaviour, IInitializable, INISService, ITickable);

} // namespace Brasswick::Core::NIS

namespace Cindervale {

class NISService : public Engine::ComponentImpl<NISService, Brasswick::Core::NIS::NISServiceBase> {
public:
    using Trigger = NISActivationDataContainerData::ActivationDataTrigger;
    using Container = NISActivationDataContainerData;

    // A trigger of the current stage whose conditions are still pending.
    struct TrackedActivator {
        std::shared_ptr<const Trigger> Activator;
        std::vector<std::shared_ptr<::Ticwork::PlotPoint::IPlotPointActivationCondition>> Conditions;
        std::vector<std::shared_ptr<Brasswick::Core::ITickable>> UpdatableConditions;
        void Cleanup();
    };

    static constexpr const char* OverlayDisableUIInput = "OverlayDisableUIInput";
    static constexpr const char* OverlayScrim = "OverlayScrim";

    ENGINE_JSON_FIELDS(NISService, Brasswick::Core::NIS::NISServiceBase)

    NISService() = default;
    NISService(const NISService& other);

    static void DeclareInjectedFields(Engine::InjectedFields<NISService>& fields);

    // Set by the debug overlay, read by a condition task; cleared by ClearStage and ShutdownNIS.
    bool SkipActiveNIS = false;
    // When false, Tick starts nothing.
    bool AllowTriggerNIS = true;

    // Keeps the framework container of the content (until the next call) and builds the content's triggers.
    Engine::Task<void> InitializeTicwork(std::shared_ptr<::Ticwork::IDependencyContainer> container);
    // The idle framework of the loaded content, as InitializeTicwork handed it over: the cut-scene
    // pieces find the content, its currencies and its goals there. Null before the first content.
    const std::shared_ptr<::Ticwork::IDependencyContainer>& FrameworkContainer() const { return _frameworkContainer; }
    Engine::Task<void> BuildNISDb(std::shared_ptr<::Ticwork::IDependencyContainer> container) override;
    void SetStage(std::shared_ptr<::Ticwork::IStage> stage);
    void ForceTriggerFromFTUEStep(FTUEType::eType step);
    void Tick() override;
    // Dismisses the input blocker, remembers the trigger, activates and switches to the graph
    // (a running graph is replaced).
    void BeginStateMachine(std::shared_ptr<const Engine::StateMachineGraph> graph, std::shared_ptr<const Trigger> trigger);
    // A promotion graph, started in a tick that starts no trigger.
    void ActivatePromoNIS(std::shared_ptr<const Engine::StateMachineGraph> graph);
    // A cut-scene runs or a trigger waits.
    bool IsActive() const override { return isActive || !_triggerQueue.empty(); }
    void ActivateNIS(bool flag) override;
    void ShutdownNIS() override;
    void DiscardAllGoalNISTriggers();
    void ClearStage();
    void Terminate() { ClearStage(); }
    void ClearContent();
    void CheckAddActor(Brasswick::Core::Objects::NISActorInstanceBase* actor) override;
    // The darkened background of the scene, when it carries the actor's name, fades instead.
    void ActivateActor(Brasswick::Core::Objects::NISActorInstanceBase* actor, bool show) override;

    const std::vector<std::shared_ptr<const Container>>& globalActivators() const { return _globalActivators; }
    const std::map<std::string, std::shared_ptr<const Container>>& stageActivators() const { return _stageActivators; }
    const std::vector<std::shared_ptr<TrackedActivator>>& trackedActivators() const { return _trackedActivators; }
    const std::deque<std::shared_ptr<const Trigger>>& triggerQueue() const { return _triggerQueue; }
    std::size_t promoQueueSize() const { return _promoTriggerQueue.size(); }
    const std::shared_ptr<const Trigger>& activeActivator() const { return _activeActivator; }
    std::size_t spawnedDragonCount() const { return _spawnedDragons.size(); }

    void OnTeardown() override;

private:
    void ProcessActivationContainer(const std::shared_ptr<const Container>& container);
    bool ActivatorSetContainsOverride(const std::vector<std::shared_ptr<const Container>>& containers,
                                      const Trigger& trigger) const;
    void CheckAllConditionsComplete(TrackedActivator* tracked, ::Ticwork::PlotPoint::IPlotPointActivationCondition* condition);
    void BeginStateMachineFromActivator(const std::shared_ptr<const Trigger>& trigger);
    void CheckSendAnalytics(bool isBegin);
    void OnGraphEnded();
    void WatchGraphOwner();
    void DestroySpawnedDragons();
    // The game's current content, when there is one.
    std::shared_ptr<::Ticwork::Cindervale::ICindervaleContent> CurrentContent() const;

    std::shared_ptr<Brasswick::Core::UserService> _userService;
    std::shared_ptr<Brasswick::Core::ITutorialAnalytics> _analyticsService;
    std::shared_ptr<::Ticwork::IDependencyContainer> _frameworkContainer;
    std::shared_ptr<::Ticwork::IEventManager> _eventManager;
    std::shared_ptr<::Ticwork::IStage> _stage;

    std::vector<std::shared_ptr<const Container>> _globalActivators;
    std::map<std::string, std::shared_ptr<const Container>> _stageActivators;
    std::vector<std::shared_ptr<TrackedActivator>> _trackedActivators;
    std::deque<std::shared_ptr<const Trigger>> _triggerQueue;
    std::deque<std::shared_ptr<const Engine::StateMachineGraph>> _promoTriggerQueue;
    std::shared_ptr<const Trigger> _activeActivator;
    // Dragons created as actors of the running cut-scene: updated every tick, destroyed with it.
    std::vector<Engine::Ref<Engine::Component>> _spawnedDragons;
    Engine::StateMachineOwner* _watchedOwner = nullptr;
};
ENGINE_CLASS(NISService, Brasswick::Core::NIS::NISServiceBase);

} // namespace Cindervale
