/*
 * Carries a cut-scene from its activation data to its clean-up. BuildNISDb sorts the loaded
 * containers into global ones and one per stage, and SetStage makes tracked triggers of their
 * eligible entries. Condition reports move a trigger into the queue, from which Tick starts it
 * through BeginStateMachine. ActivateNIS(false) tears the cut-scene down again by way of the
 * virtual ShutdownNIS. The flag isActive is shared by all of this: while it is set, Tick still
 * updates conditions but starts nothing. InitializeTicwork has to come before SetStage, because
 * conditions are started with the event manager it stores.
 */
#include "cutscenes/NISService.h"

#include <algorithm>
#include <cctype>

#include "cutscenes/ActivationConditions.h"
#include "cutscenes/CindervaleNISSceneInstance.h"
#include "cutscenes/ICindervaleContent.h"
#include "cutscenes/ICutsceneDragon.h"
#include "cutscenes/ITutorialAnalytics.h"
#include "engine/core/Log.h"
#include "gameplay/ICutsceneGameplay.h"
#include "idle/DependencyContainer.h"
#include "idle/EventManager.h"
#include "idle/IContent.h"
#include "idle/IStage.h"
#include "idle/IStageData.h"
#include "idle/StaticDataManager.h"
#include "kernel/IAssetBundleService.h"
#include "kernel/InjectAttribute.h"
#include "kernel/UserService.h"
#include "ui/core/UIService.h"

namespace Brasswick::Core::NIS {

// Takes over the serialised settings alone. Actors, created objects and the active scene belong to
// the cut-scene of the original, so a copy starts without them.
NISServiceBase::NISServiceBase(const NISServiceBase& other)
    : ComponentImpl(other), StateMachineOwner(other.StateMachineOwner), NISLayerMask(other.NISLayerMask) {}

void NISServiceBase::DeclareInjectedFields(Engine::InjectedFields<NISServiceBase>& fields) {
    // A missing service leaves its field null instead of stopping the injection, which is why each
    // use below tests the pointer first.
    const Engine::InjectOptions optional{.optional = true};
    fields.Inject("_assetBundleService", &NISServiceBase::_assetBundleService, optional);
    fields.Inject("_gameplayService", &NISServiceBase::_gameplayService, optional);
    fields.Inject("_uiService", &NISServiceBase::_uiService, optional);
}

Engine::Task<void> NISServiceBase::Initialize() { co_return; }

Engine::Task<void> NISServiceBase::BuildNISDb(std::shared_ptr<::Ticwork::IDependencyContainer>) { co_return; }

void NISServiceBase::ActivateNIS(bool flag) {
    isActive = flag;
    if (ICutsceneGameplay* gameplay = _gameplayService.Get()) gameplay->SetNISGameplayState(flag);
    // isActive is already false when the clean-up and the callback run. ShutdownNIS is virtual, so
    // a derived class's clean-up is also finished before OnNisComplete is called.
    if (!flag) {
        ShutdownNIS();
        if (OnNisComplete) OnNisComplete();
    }
}

void NISServiceBase::ShutdownNIS() {
    // Each list is moved out and emptied before its objects are destroyed, so a call back into the
    // service during destruction finds empty lists and cannot disturb the one being walked.
    // References whose object is already gone give null and are skipped.
    std::vector<Engine::Ref<Engine::GameObject>> created = std::move(_instantiatedObjects);
    _instantiatedObjects.clear();
    for (const auto& object : created)
        if (Engine::GameObject* alive = object.Get()) Engine::Object::Destroy(alive);
    if (NISSceneInstance* scene = _activeNISScene.Get()) Engine::Object::Destroy(scene->gameObject());
    _activeNISScene = nullptr;
    auto actors = std::move(_actors);
    _actors.clear();
    for (auto& [name, actor] : actors) {
        if (Objects::NISActorInstanceBase* alive = actor.Get()) {
            alive->Shutdown();
            Engine::Object::Destroy(alive->gameObject());
        }
    }
    if (ICutsceneGameplay* gameplay = _gameplayService.Get()) gameplay->ResetCameraMoveSpeed();
}

Engine::GameObject* NISServiceBase::CreateNISObject(const Engine::GameObject& templateObject, Engine::Transform* parent,
                                                    bool worldPositionStays) {
    return Engine::GameObject::Instantiate(templateObject, parent, worldPositionStays);
}

void NISServiceBase::CheckAddActor(Objects::NISActorInstanceBase* actor) {
    if (actor == nullptr) return;
    actor->Initialize();
    // An actor whose name is taken has still been initialised, but it stays out of the map and
    // GetNamedActor goes on returning the first.
    _actors.try_emplace(actor->gameObject()->name(), Engine::Ref<Objects::NISActorInstanceBase>(actor));
}

void NISServiceBase::ActivateActor(Objects::NISActorInstanceBase* actor, bool show) {
    if (actor != nullptr) actor->gameObject()->SetActive(show);
}

bool NISServiceBase::CheckAddScene(NISSceneInstance* scene) {
    if (scene == nullptr) return false;
    for (Objects::NISActorInstanceBase* actor : scene->GetComponentsInChildren<Objects::NISActorInstanceBase>(false)) {
        CheckAddActor(actor);
        // Hidden after it was added, so Initialize runs before the object is switched off. An
        // actor on the service's own object is left active, since hiding it would switch off the
        // service's object too.
        if (actor->gameObject() != gameObject()) actor->gameObject()->SetActive(false);
    }
    _activeNISScene = Engine::Ref<NISSceneInstance>(scene);
    scene->Initialize();
    return true;
}

// Null for an empty or unknown name, and also for an actor whose object was destroyed while its
// entry remained in the map.
Objects::NISActorInstanceBase* NISServiceBase::GetNamedActor(const std::string& name) const {
    if (name.empty()) return nullptr;
    auto it = _actors.find(name);
    return it == _actors.end() ? nullptr : it->second.Get();
}

void NISServiceBase::RegisterInstantiated(Engine::GameObject* object) {
    if (object == nullptr) return;
    for (const auto& known : _instantiatedObjects)
        if (known.Get() == object) return;
    _instantiatedObjects.emplace_back(object);
}

} // namespace Brasswick::Core::NIS

namespace Cindervale {

using ::Ticwork::PlotPoint::IPlotPointActivationCondition;

namespace {

template <class T>
bool Contains(const std::vector<T>& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

void NISService::TrackedActivator::Cleanup() {
    // Taken out first: a condition's clean-up must not see the lists half emptied.
    auto conditions = std::move(Conditions);
    Conditions.clear();
    // These are further references to objects held in Conditions, so the single pass below cleans
    // up the tickable ones as well.
    UpdatableConditions.clear();
    for (const auto& condition : conditions) condition->Cleanup();
}

// Copies the two switches alone. Tracked triggers stay with the original because their conditions
// report to its address, and the copy's _watchedOwner starts null so that it subscribes to the
// graph owner for itself.
NISService::NISService(const NISService& other)
    : ComponentImpl(other), SkipActiveNIS(other.SkipActiveNIS), AllowTriggerNIS(other.AllowTriggerNIS) {}

void NISService::DeclareInjectedFields(Engine::InjectedFields<NISService>& fields) {
    const Engine::InjectOptions optional{.isPrivate = true, .optional = true};
    fields.Inject("_userService", &NISService::_userService, optional);
    fields.Inject("_analyticsService", &NISService::_analyticsService, optional);
}

Engine::Task<void> NISService::InitializeTicwork(std::shared_ptr<::Ticwork::IDependencyContainer> container) {
    // Stored before the build starts: CurrentContent reads this field and not the argument, so
    // BuildNISDb would otherwise filter the containers by the previous content.
    _frameworkContainer = container;
    _eventManager = ::Ticwork::ResolveOrNull<::Ticwork::IEventManager>(container);
    co_await BuildNISDb(std::move(container));
}

// Null also when the framework has a content of another type. BuildNISDb then falls back to the
// plain IContent for the id.
std::shared_ptr<::Ticwork::Cindervale::ICindervaleContent> NISService::CurrentContent() const {
    return std::dynamic_pointer_cast<::Ticwork::Cindervale::ICindervaleContent>(
        ::Ticwork::ResolveOrNull<::Ticwork::IContent>(_frameworkContainer));
}

// Adds to the container lists without emptying them. ClearContent has to run before another build,
// or the same globals are listed twice and each stage container is reported as a second one.
Engine::Task<void> NISService::BuildNISDb(std::shared_ptr<::Ticwork::IDependencyContainer> container) {
    co_await NISServiceBase::BuildNISDb(container);
    std::shared_ptr<::Ticwork::IStaticDataManager> staticData =
        ::Ticwork::ResolveOrNull<::Ticwork::IStaticDataManager>(container);
    std::optional<std::vector<std::shared_ptr<NISActivationDataContainerData>>> assets;
    if (_assetBundleService)
        assets = co_await _assetBundleService->GetAllAssetsAsync<NISActivationDataContainerData>(ActivationBundle);
    // Without the bundle service, or when it gives no result, the lists stay as they are and no
    // trigger is added.
    if (!assets) co_return;
    const std::shared_ptr<::Ticwork::Cindervale::ICindervaleContent> content = CurrentContent();
    std::optional<std::string> contentId;
    std::string eventId;
    if (content) {
        contentId = content->contentId();
        eventId = content->eventSettingsId();
    } else if (auto framework = ::Ticwork::ResolveOrNull<::Ticwork::IContent>(_frameworkContainer)) {
        // A content of the framework's own kind (the sample's) is no live event: its id alone.
        contentId = framework->staticDataId();
    }
    for (const std::shared_ptr<NISActivationDataContainerData>& container : *assets) {
        if (!container || !container->IsCorrectVariant("") || !container->IsCorrectContent(contentId, eventId)) continue;
        if (container->IsGlobal()) {
            _globalActivators.push_back(container);
            continue;
        }
        // Relies on IsGlobal having caught the containers that have no stage id.
        const std::string& stageId = *container->StageId;
        if (!_stageActivators.try_emplace(stageId, container).second) {
            // One container per stage: a second one is left out, the rest still load.
            Engine::Log::Error("NISActivationDataContainerData [" + container->path() + " (" + container->typeName() +
                               ")] is a second container for stage [" + stageId + "] and is skipped");
            continue;
        }
        // Reports only: the container is already in the table and stays there. Without static data
        // the check is left out.
        if (staticData && !staticData->HasData<::Ticwork::IStageData>(stageId))
            Engine::Log::Error("NISActivationDataContainerData [" + container->path() + " (" + container->typeName() +
                               ")] references non-existent stage [" + stageId + "]!");
    }
}

void NISService::SetStage(std::shared_ptr<::Ticwork::IStage> stage) {
    // The old stage's conditions are cleaned up and both queues emptied before _stage changes. The
    // new stage must be set before the containers are processed, since each condition is started
    // with it.
    ClearStage();
    _stage = std::move(stage);
    std::shared_ptr<::Ticwork::IStageData> data = _stage ? _stage->stageData() : nullptr;
    // A null stage, or one without data, gives an empty id. When no container is found for the id,
    // the global ones are still processed.
    const std::string stageId = data ? data->id() : std::string();
    if (auto it = _stageActivators.find(stageId); it != _stageActivators.end())
        ProcessActivationContainer(it->second);
    else
        Engine::Log::Warning("No NIS Activator data found for stage " + stageId +
                             ", consider adding via Assets->Create->GameData->NISActivationContainer");
    // A copy: a condition may not change the list, but processing must not depend on it.
    const auto globals = _globalActivators;
    for (const auto& container : globals) ProcessActivationContainer(container);
}

// True when a trigger in the containers names this one as the trigger it replaces. If trigger B
// has the NamedOverride A, the call for A returns true and A is left out, while B is kept unless
// another trigger names it.
bool NISService::ActivatorSetContainsOverride(const std::vector<std::shared_ptr<const Container>>& containers,
                                              const Trigger& trigger) const {
    for (const auto& container : containers)
        for (const Trigger& other : container->Activators)
            if (other.NamedOverride && *other.NamedOverride == trigger.Name) return true;
    return false;
}

void NISService::ProcessActivationContainer(const std::shared_ptr<const Container>& container) {
    std::shared_ptr<Brasswick::Core::UserBaseData> user = _userService ? _userService->UserData : nullptr;
    std::vector<std::shared_ptr<const Container>> allStages;
    // Collects the containers of all stages, not just the current one, so an override listed under
    // one stage also suppresses the named trigger on another.
    for (const auto& [id, stageContainer] : _stageActivators) allStages.push_back(stageContainer);
    for (const Trigger& trigger : container->Activators) {
        if (ActivatorSetContainsOverride(_globalActivators, trigger) || ActivatorSetContainsOverride(allStages, trigger))
            continue;
        // Triggers with the step None are exempt and are tracked again with each SetStage. The
        // step is tested once more at the start, because it may be completed while the trigger
        // waits.
        if (user && trigger.FTUEStep != FTUEType::eType::None && Contains(user->CompletedFTUESteps, trigger.FTUEStep))
            continue;
        auto tracked = std::make_shared<TrackedActivator>();
        // Points at the trigger but shares ownership of its container. The trigger therefore stays
        // valid in the tracked list, the queue or _activeActivator even after ClearContent has
        // dropped the container.
        tracked->Activator = std::shared_ptr<const Trigger>(container, &trigger);
        for (const auto& asset : trigger.ConditionAssets) {
            const ::Ticwork::PlotPoint::BasePlotPointActivationConditionData* data = asset ? asset->data() : nullptr;
            if (data == nullptr) continue;
            std::shared_ptr<IPlotPointActivationCondition> condition = data->CreateCondition();
            if (!condition) continue;
            condition->Start(_eventManager, _stage);
            IPlotPointActivationCondition* raw = condition.get();
            // Plain pointers, because a shared pointer to the condition inside its own delegate
            // would form a cycle and keep it alive. The owner's address serves to find the entry
            // again.
            TrackedActivator* owner = tracked.get();
            condition->AddOnConditionMet(
                Engine::Delegate<void()>([this, owner, raw] { CheckAllConditionsComplete(owner, raw); }));
            tracked->Conditions.push_back(condition);
            if (auto tickable = std::dynamic_pointer_cast<Brasswick::Core::ITickable>(condition))
                tracked->UpdatableConditions.push_back(std::move(tickable));
        }
        // A trigger that ended up without conditions is tracked too. Nothing will report for it,
        // so it waits for ForceTriggerFromFTUEStep.
        _trackedActivators.push_back(std::move(tracked));
    }
}

void NISService::CheckAllConditionsComplete(TrackedActivator* tracked, IPlotPointActivationCondition* condition) {
    auto it = std::find_if(_trackedActivators.begin(), _trackedActivators.end(),
                           [&](const auto& entry) { return entry.get() == tracked; });
    // The pointer has only been compared up to here, not followed. A report for a trigger that was
    // already queued, forced or cleared finds no entry and is ignored.
    if (it == _trackedActivators.end()) return;
    // Kept until this report has been handled.
    std::shared_ptr<TrackedActivator> keep = *it;
    condition->Cleanup();
    auto& conditions = keep->Conditions;
    auto found = std::find_if(conditions.begin(), conditions.end(),
                              [&](const auto& entry) { return entry.get() == condition; });
    if (found == conditions.end()) return;
    // Holds the condition until the function returns. The report comes from the condition's own
    // callback, and erasing the last reference would destroy it in the middle of that call.
    std::shared_ptr<IPlotPointActivationCondition> removed = *found;
    conditions.erase(found);
    auto& tickables = keep->UpdatableConditions;
    // The two lists hold different interfaces of one object, whose addresses may differ, so the
    // tickable is cast to the condition interface before the comparison.
    tickables.erase(std::remove_if(tickables.begin(), tickables.end(),
                                   [&](const auto& entry) {
                                       return dynamic_cast<IPlotPointActivationCondition*>(entry.get()) == condition;
                                   }),
                    tickables.end());
    // With three conditions, the first two reports leave 2 and then 1 pending and return here; the
    // third leaves 0 and the trigger is queued. The order of the reports does not matter.
    if (!conditions.empty()) return;
    _triggerQueue.push_back(keep->Activator);
    _trackedActivators.erase(std::find(_trackedActivators.begin(), _trackedActivators.end(), keep));
}

// Queues the first tracked trigger of the step without waiting for its conditions; no match
// changes nothing. Tick still decides when it starts, and a step already completed is still
// refused there.
void NISService::ForceTriggerFromFTUEStep(FTUEType::eType step) {
    for (auto it = _trackedActivators.begin(); it != _trackedActivators.end(); ++it) {
        if ((*it)->Activator->FTUEStep != step) continue;
        std::shared_ptr<TrackedActivator> tracked = *it;
        // Taken off the list before the clean-up, so a report raised by it finds no entry and
        // cannot queue the trigger a second time. The iterator is invalid from here on, hence the
        // return.
        _trackedActivators.erase(it);
        tracked->Cleanup();
        _triggerQueue.push_back(tracked->Activator);
        return;
    }
}

void NISService::Tick() {
    NISServiceBase::Tick();
    // A copy, because an updated dragon may cause dragons to be added or destroyed, which would
    // invalidate a walk over the member itself.
    const auto dragons = _spawnedDragons;
    for (const auto& dragon : dragons)
        if (auto* unit = dynamic_cast<ICutsceneDragon*>(dragon.Get())) unit->UpdateUnit();
    // Reports may remove entries while the lists are walked: each step re-checks its index.
    for (std::size_t i = _trackedActivators.size(); i-- > 0;) {
        // With three entries the walk begins at 2. If that step removes two of them, one is left:
        // index 1 is now out of range and skipped, and index 0 is still visited.
        if (i >= _trackedActivators.size()) continue;
        std::shared_ptr<TrackedActivator> tracked = _trackedActivators[i];
        for (std::size_t j = tracked->UpdatableConditions.size(); j-- > 0;) {
            if (j >= tracked->UpdatableConditions.size()) continue;
            std::shared_ptr<Brasswick::Core::ITickable> condition = tracked->UpdatableConditions[j];
            condition->Tick();
        }
    }
    // Comes after the conditions were ticked, so triggers completed during a cut-scene are queued
    // and start once it has ended.
    if (isActive) return;
    if (!_triggerQueue.empty() && AllowTriggerNIS) {
        std::shared_ptr<const Trigger> first = _triggerQueue.front();
        BeginStateMachineFromActivator(first);
        // The trigger stays at the front while it starts, which keeps IsActive true throughout.
        // The start may itself have emptied the queue, for example through ClearStage, so the
        // front is compared before it is removed.
        if (!_triggerQueue.empty() && _triggerQueue.front() == first) _triggerQueue.pop_front();
        // A trigger that was refused or had no graph leaves isActive false. It has been removed
        // from the queue, and a promotion graph may start in this same tick.
        if (isActive) return;
    }
    if (!_promoTriggerQueue.empty() && AllowTriggerNIS) {
        std::shared_ptr<const Engine::StateMachineGraph> graph = _promoTriggerQueue.front();
        _promoTriggerQueue.pop_front();
        // No trigger goes with a promotion graph, so it touches no tutorial step and sends no
        // analytics.
        BeginStateMachine(std::move(graph), nullptr);
    }
}

void NISService::BeginStateMachineFromActivator(const std::shared_ptr<const Trigger>& trigger) {
    if (_userService) {
        std::shared_ptr<Brasswick::Core::UserBaseData> user = _userService->UserData;
        if (trigger->FTUEStep != FTUEType::eType::None && user) {
            if (trigger->FTUEStep == FTUEType::eType::tag_096) {
                // Once per live event; outside events the event id is empty, so once in all.
                const std::shared_ptr<::Ticwork::Cindervale::ICindervaleContent> content = CurrentContent();
                const std::string eventId = content ? content->eventSettingsId() : std::string();
                if (Contains(user->EventFTUEsShown, eventId)) return;
                // Recorded when the cut-scene starts, not when it ends, so one that is broken off
                // does not count as unseen for this event.
                user->EventFTUEsShown.push_back(eventId);
            } else if (Contains(user->CompletedFTUESteps, trigger->FTUEStep)) {
                return;
            }
            user->ActiveFTUEStep = trigger->FTUEStep;
        }
        // Also reached by triggers without a step. The shown event and the active step are handed
        // over for saving before the graph begins to run.
        _userService->SaveUser();
    }
    std::shared_ptr<const Engine::StateMachineGraph> graph = trigger->StateMachine();
    if (!graph) {
        Engine::Log::Error("NIS activation object " + trigger->Name + " has no NIS state machine");
        return;
    }
    std::string conditions;
    for (const auto& asset : trigger->ConditionAssets) conditions += "condition: " + (asset ? asset->name() : std::string());
    Engine::Log::Info("Successful conditions: " + conditions);
    BeginStateMachine(graph, trigger);
    // Has to follow BeginStateMachine, which sets the _activeActivator that the hook is read from.
    CheckSendAnalytics(true);
}

void NISService::WatchGraphOwner() {
    Engine::StateMachineOwner* owner = StateMachineOwner.Get();
    // Subscribes once per owner. Without this comparison each cut-scene would add another handler,
    // and one graph end would be reported several times.
    if (owner == _watchedOwner) return;
    if (owner != nullptr) owner->onGraphEnded += Engine::MakeWeakDelegate(this, &NISService::OnGraphEnded);
    _watchedOwner = owner;
}

void NISService::BeginStateMachine(std::shared_ptr<const Engine::StateMachineGraph> graph,
                                   std::shared_ptr<const Trigger> trigger) {
    if (Brasswick::UI::UIService* ui = _uiService.Get()) ui->DismissOverlay(OverlayDisableUIInput);
    Engine::Log::Info("Beginning state machine " + (graph ? graph->DisplayName() : std::string()));
    _activeActivator = std::move(trigger);
    // Activation and the subscription come before the switch, because a graph may run tasks, or
    // even end, while it is being switched to. Setting the flag afterwards would mark a finished
    // cut-scene as running.
    ActivateNIS(true);
    WatchGraphOwner();
    if (Engine::StateMachineOwner* owner = StateMachineOwner.Get()) {
        owner->SwitchGraph(std::move(graph));
    } else {
        Engine::Log::Error("[NISService][BeginStateMachine] No state machine owner to run " +
                           (graph ? graph->DisplayName() : std::string()));
    }
}

void NISService::OnGraphEnded() {
    // A graph that ended its cut-scene itself has already cleared the flag, so the usual case
    // stops here.
    if (!isActive) return;
    // Every graph must end its cut-scene; one that did not would leave the game in NIS with input blocked.
    Engine::Log::Error("[NISService] State machine " +
                       (StateMachineOwner && StateMachineOwner->graph() ? StateMachineOwner->graph()->DisplayName()
                                                                        : std::string("(ended)")) +
                       " ended without ending its cut-scene; ending it now");
    ActivateNIS(false);
}

void NISService::ActivatePromoNIS(std::shared_ptr<const Engine::StateMachineGraph> graph) {
    // Null graphs are dropped here, so a queued entry is a real graph when Tick takes it.
    if (graph) _promoTriggerQueue.push_back(std::move(graph));
}

void NISService::ActivateNIS(bool flag) {
    // When ending, this call already runs the whole of ShutdownNIS below and then OnNisComplete.
    // The callback therefore still sees the finished trigger in _activeActivator, and the end
    // analytics follow it.
    NISServiceBase::ActivateNIS(flag);
    ICutsceneGameplay* gameplay = _gameplayService.Get();
    if (gameplay != nullptr) gameplay->SetAllowScroll(!flag);
    if (flag) {
        if (gameplay != nullptr) gameplay->BeginCinematicCamera();
        return;
    }
    CheckSendAnalytics(false);
    // Cleared after the analytics call, which needs the trigger for its end hook.
    _activeActivator.reset();
    if (Brasswick::UI::UIService* ui = _uiService.Get()) ui->DismissOverlay(OverlayDisableUIInput);
}

void NISService::DestroySpawnedDragons() {
    auto dragons = std::move(_spawnedDragons);
    _spawnedDragons.clear();
    for (const auto& dragon : dragons)
        if (Engine::Component* alive = dragon.Get()) Engine::Object::Destroy(alive->gameObject());
}

void NISService::ShutdownNIS() {
    NISServiceBase::ShutdownNIS();
    DestroySpawnedDragons();
    // A skip request applies to one cut-scene; left set, it would carry over to the next.
    SkipActiveNIS = false;
    if (ICutsceneGameplay* gameplay = _gameplayService.Get()) {
        // The counterpart of BeginCinematicCamera in ActivateNIS(true). The commanders are
        // switched on whether or not the cut-scene had hidden them.
        gameplay->EndCinematicCamera();
        gameplay->SetCommandersActive(true);
    }
    if (Brasswick::UI::UIService* ui = _uiService.Get()) ui->DismissOverlay(OverlayScrim);
}

void NISService::CheckSendAnalytics(bool isBegin) {
    if (!_activeActivator || !_analyticsService) return;
    const std::optional<std::string>& hook =
        isBegin ? _activeActivator->StartAnalyticsHookId : _activeActivator->EndAnalyticsHookId;
    if (!hook || hook->empty()) return;
    std::shared_ptr<::Ticwork::IContent> framework = ::Ticwork::ResolveOrNull<::Ticwork::IContent>(_frameworkContainer);
    // The stage index is -1 when the framework has no content.
    _analyticsService->LogTutorialStep(framework ? framework->currentStageIndex() : -1, *hook);
}

// One pending goal condition is enough to drop the whole trigger. A goal condition that has
// already reported is no longer in the list and does not count, and triggers already queued are
// left alone.
void NISService::DiscardAllGoalNISTriggers() {
    for (std::size_t i = _trackedActivators.size(); i-- > 0;) {
        std::shared_ptr<TrackedActivator> tracked = _trackedActivators[i];
        const bool goalBound = std::any_of(tracked->Conditions.begin(), tracked->Conditions.end(), [](const auto& c) {
            return dynamic_cast<::Ticwork::PlotPoint::GoalClaimedActivationCondition*>(c.get()) != nullptr ||
                   dynamic_cast<::Ticwork::PlotPoint::GoalClaimedRewardConsumedActivationCondition*>(c.get()) != nullptr ||
                   dynamic_cast<::Ticwork::PlotPoint::GoalReadyToClaimActivationCondition*>(c.get()) != nullptr;
        });
        if (!goalBound) continue;
        tracked->Cleanup();
        // Walking backwards keeps the remaining indices valid: of entries 0 to 3, erasing 2 moves
        // 3 into its place, which was already checked, and the walk goes on with 1.
        _trackedActivators.erase(_trackedActivators.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Drops pending and queued triggers but does not end a running cut-scene: isActive and
// _activeActivator keep their values.
void NISService::ClearStage() {
    auto tracked = std::move(_trackedActivators);
    // Emptied before the clean-up, so reports raised during it find no entry and queue nothing.
    _trackedActivators.clear();
    for (const auto& entry : tracked) entry->Cleanup();
    _triggerQueue.clear();
    _promoTriggerQueue.clear();
    DestroySpawnedDragons();
    SkipActiveNIS = false;
}

// Tracked and queued triggers survive this, as they share ownership of their containers;
// ClearStage is what removes them.
void NISService::ClearContent() {
    _stageActivators.clear();
    _globalActivators.clear();
    _activeActivator.reset();
}

void NISService::CheckAddActor(Brasswick::Core::Objects::NISActorInstanceBase* actor) {
    NISServiceBase::CheckAddActor(actor);
    if (actor == nullptr) return;
    for (Engine::Component* component : actor->GetComponents<Engine::Component>()) {
        if (dynamic_cast<ICutsceneDragon*>(component) != nullptr) {
            _spawnedDragons.emplace_back(component);
            // One entry per actor, so a dragon with several matching components is updated once
            // per tick. Returning here also leaves out the skeleton set-up for dragons.
            return;
        }
    }
    if (ISkeletonAnimator* skeleton = actor->SkeletonAnimator()) skeleton->Initialize();
}

void NISService::ActivateActor(Brasswick::Core::Objects::NISActorInstanceBase* actor, bool show) {
    auto* scene = dynamic_cast<CindervaleNISSceneInstance*>(ActiveNISScene());
    // Matched by object name, so the actor's own active state is left untouched and FadeBackground
    // handles showing and hiding. A null actor or a scene of another type goes on to the base
    // method.
    if (actor != nullptr && scene != nullptr && scene->DarkenedBackground != nullptr &&
        scene->DarkenedBackground->name() == actor->gameObject()->name()) {
        scene->FadeBackground(show);
        return;
    }
    NISServiceBase::ActivateActor(actor, show);
}

void NISService::OnTeardown() {
    NISServiceBase::OnTeardown();
    // The conditions' delegates hold a plain pointer to this service, so they are cleaned up here,
    // before it goes away.
    ClearStage();
}

ENGINE_COMPONENT(NISService);

} // namespace Cindervale
