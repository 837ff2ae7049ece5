/*
 * Turns the promo deals of a content on and off when the conditions configured for a stage are
 * met. InitializeContent loads the deals and the trigger containers, and SetStage then starts the
 * conditions of the matching container and of the global ones. A met condition reports to
 * CheckAllConditionsComplete, which queues a trigger once its last condition is gone; Tick takes
 * one queued trigger per frame and activates or deactivates its deal. The toggle event that comes
 * back records the deal in the user's save and queues it for its dialog. ClearStage drops the
 * stage's progress, while ClearContent also removes the deals and containers.
 */
#include "store/promotions/CindervalePromoService.h"

#include <algorithm>

#include "cutscenes/ICindervaleContent.h"
#include "cutscenes/NISService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/content/CindervaleContent.h"
#include "game/main/TicworkService.h"
#include "idle/DependencyContainer.h"
#include "idle/EventManager.h"
#include "idle/IContent.h"
#include "idle/IStage.h"
#include "idle/IStageData.h"
#include "idle/LoaderService.h"
#include "idle/StaticDataManager.h"
#include "kernel/DiContainer.h"
#include "kernel/DragonUserData.h"
#include "kernel/IAssetBundleService.h"
#include "kernel/UserService.h"
#include "store/IStoreProduct.h"
#include "store/promotions/PromoDeal.h"
#include "store/promotions/PromoDealEvents.h"
#include "ui/core/UIService.h"
#include "ui/core/ViewBase.h"

namespace Ticwork::Cindervale {

namespace {

// False for a null deal as well. Banners are treated apart in two places: they get no default
// state graph on activation, and their activation is not recorded in the user's save.
bool IsBanner(const std::shared_ptr<PromoDeal>& deal) {
    return std::dynamic_pointer_cast<StoreBannerPromoDeal>(deal) != nullptr;
}

} // namespace

void CindervalePromoService::TrackedTrigger::Cleanup() {
    // Taken out first: a condition's clean-up must not see the lists half emptied.
    auto conditions = std::move(Conditions);
    // A moved-from vector is valid but its contents are unspecified, so it is emptied explicitly.
    Conditions.clear();
    UpdatableConditions.clear();
    for (const auto& condition : conditions) condition->Cleanup();
}

// A copy takes over only the state graph. Tracked conditions hold delegates to the original object
// and the event subscription belongs to it, so neither may be carried across.
CindervalePromoService::CindervalePromoService(const CindervalePromoService& other)
    : ComponentImpl(other), PromoFSM(other.PromoFSM) {}

void CindervalePromoService::DeclareInjectedFields(Engine::InjectedFields<CindervalePromoService>& fields) {
    // Optional injection means that a service can be null at run time, so code that uses one has
    // to test it first.
    const Engine::InjectOptions optional{.optional = true};
    fields.Inject("_uiService", &CindervalePromoService::_uiService, optional);
    fields.Inject("_assetBundleService", &CindervalePromoService::_assetBundleService, optional);
    fields.Inject("_userService", &CindervalePromoService::_userService, optional);
    fields.Inject("_ticworkService", &CindervalePromoService::_ticworkService, optional);
    fields.Inject("_nisService", &CindervalePromoService::_nisService, optional);
    fields.Inject("_storeApi", &CindervalePromoService::_storeApi, optional);
}

// ---- content --------------------------------------------------------------------

Engine::Task<void> CindervalePromoService::InitializeContent(std::shared_ptr<IDependencyContainer> container) {
    Brasswick::Core::DiContainer::ResolveDependencies(this, false);
    // The old subscription has to end before _eventManager is replaced, because UnsubscribeToggle
    // goes through the manager held at that moment. Swapped round, the previous manager would keep
    // a delegate to this object.
    UnsubscribeToggle();
    _eventManager = ::Ticwork::ResolveOrNull<IEventManager>(container);
    SubscribeToggle();
    if (::Cindervale::TicworkService* bridge = _ticworkService.Get()) _content = bridge->ResolveFromTicwork<IContent>();
    // The container is asked only while _content is still empty, so content supplied by the bridge
    // takes precedence.
    if (!_content && container && container->IsBound<IContent>()) _content = container->Resolve<IContent>();

    // Emptied before the load is awaited: a lookup made during the wait finds no deal instead of
    // one from the previous content.
    _allDeals.clear();
    if (container && container->IsBound<ILoaderService>()) {
        std::vector<std::shared_ptr<PromoDeal>> deals =
            co_await container->Resolve<ILoaderService>()->LoadAllEntitiesOfType<PromoDeal, IPromoDealData>();
        // Null entries are dropped here because the loops over _allDeals, FindDeal among them,
        // dereference without a test.
        for (auto& deal : deals)
            if (deal) _allDeals.push_back(std::move(deal));
    }
    // This adds to the activator lists without emptying them. ClearContent does the emptying, so
    // it has to run between two contents or global containers would be listed twice.
    co_await BuildContainers(container);

    if (_storeApi) {
        // The store receives the same deal objects, not copies, which lets ClearContent hand them
        // back for removal.
        std::vector<std::shared_ptr<Brasswick::Core::Store::IStoreProduct>> products(_allDeals.begin(), _allDeals.end());
        _storeApi->AddProducts(products, false);
    }

    // A deal still on from an earlier run runs its timer again; one whose time ran out while the
    // game was closed is switched off now.
    const auto deals = _allDeals;
    // A copy is walked, so a call that ends up changing _allDeals cannot invalidate the loop. An
    // inactive deal without saved data, or with an end time of 0, is left as it is.
    for (const auto& deal : deals) {
        const auto& saved = deal->promoDealSavedData();
        if (deal->isActive())
            deal->Initialize();
        else if (saved && saved->endTime() != 0)
            deal->Deactivate();
    }
}

// Sorts the containers loaded under the content's id into one list for all stages and one map by
// stage id. Without a bundle service, a content id or a load result, both stay as they were.
Engine::Task<void> CindervalePromoService::BuildContainers(std::shared_ptr<IDependencyContainer> container) {
    std::shared_ptr<IStaticDataManager> staticData = ::Ticwork::ResolveOrNull<IStaticDataManager>(container);
    const std::string contentId = _content ? _content->staticDataId() : std::string();
    std::optional<std::vector<std::shared_ptr<Container>>> assets;
    if (_assetBundleService && !contentId.empty())
        assets = co_await _assetBundleService->GetAllAssetsAsync<Container>(contentId);
    if (!assets) co_return;
    std::string eventId;
    if (auto content = std::dynamic_pointer_cast<ICindervaleContent>(_content)) eventId = content->eventSettingsId();
    std::optional<std::string> content = contentId;
    for (const std::shared_ptr<Container>& entry : *assets) {
        if (!entry || !entry->IsCorrectVariant("") || !entry->IsCorrectContent(content, eventId)) continue;
        // Global containers must leave the loop here, since StageId is dereferenced below without
        // a test.
        if (entry->IsGlobal()) {
            _globalActivators.push_back(entry);
            continue;
        }
        const std::string& stageId = *entry->StageId;
        // try_emplace leaves an existing entry untouched, so the first container in load order
        // wins.
        if (!_stageActivators.try_emplace(stageId, entry).second) {
            // One container per stage: a second one is left out, the others still load.
            Engine::Log::Error("PromoActivationDataContainerData [" + entry->path() + "] is a second container for stage [" +
                               stageId + "] and is skipped");
            continue;
        }
        // An unknown stage is only reported; the container stays in the map. The test is skipped
        // when there is no static data manager.
        if (staticData && !staticData->HasData<IStageData>(stageId))
            Engine::Log::Error("PromoActivationDataContainerData [" + entry->path() +
                               "] references non-existent stage [" + stageId + "]!");
    }
}

void CindervalePromoService::ClearContent() {
    // Unsubscribing comes first, so that a toggle raised while the deals are cleaned up no longer
    // reaches this object.
    UnsubscribeToggle();
    const auto deals = std::move(_allDeals);
    _allDeals.clear();
    if (_storeApi) {
        // Built from the local list, because _allDeals has already been emptied.
        std::vector<std::shared_ptr<Brasswick::Core::Store::IStoreProduct>> products(deals.begin(), deals.end());
        _storeApi->RemoveProducts(products);
    }
    // The deals leave the clock: the next content set-up gives the running ones their timer back.
    for (const auto& deal : deals) deal->Cleanup(nullptr);
    _stageActivators.clear();
    _globalActivators.clear();
    // The conditions were started with this event manager and stage, so they are cleaned up before
    // both references are released below.
    ClearStage();
    _activeTrigger.reset();
    _content.reset();
    _stage.reset();
    _eventManager.reset();
}

// Forgets the recorded activations of a content, so its triggers can fire again. The match is on
// the id plus an underscore: "moon" removes "moon_1_gems" but keeps "moonlight_gems".
void CindervalePromoService::ClearPromosForContent(const std::string& contentId) {
    auto user = _userService ? std::dynamic_pointer_cast<::Cindervale::DragonUserData>(_userService->UserData) : nullptr;
    if (!user || contentId.empty()) return;
    const std::string prefix = contentId + "_";
    auto& keys = user->ActivatedPromoConditions;
    const auto before = keys.size();
    keys.erase(std::remove_if(keys.begin(), keys.end(),
                              [&](const std::string& key) { return key.compare(0, prefix.size(), prefix) == 0; }),
               keys.end());
    // The user is saved only when a key was really removed.
    if (keys.size() != before) _userService->SaveUser();
}

void CindervalePromoService::OnTeardown() {
    // Runs before the base teardown, while the injected services are still there to unsubscribe
    // and remove products through.
    ClearContent();
    BaseBehaviour::OnTeardown();
}

// ---- stage ----------------------------------------------------------------------

void CindervalePromoService::ClearStage() {
    // The list is taken out before the clean-up, so a condition that reports during its own
    // Cleanup finds no tracked trigger and is ignored. The local list keeps the triggers alive
    // until the loop ends.
    const auto tracked = std::move(_trackedTriggers);
    _trackedTriggers.clear();
    for (const auto& trigger : tracked) trigger->Cleanup();
    _completedTriggers.clear();
    // Triggers that were complete but not yet begun are lost with the stage, as are deals still
    // waiting for their dialog.
    _triggeredQueue.clear();
    _activatedDeals.clear();
}

// Starts the triggers for a new stage and discards the progress of the previous one. A null stage
// is accepted: no stage data is read then, and the global containers are still processed.
void CindervalePromoService::SetStage(std::shared_ptr<IStage> stage) {
    ClearStage();
    // Set before the containers are processed, because the conditions are started with _stage.
    _stage = std::move(stage);
    std::shared_ptr<IStageData> data = _stage ? _stage->stageData() : nullptr;
    // The id in the stage data is preferred; the stage's own static id is used only when it has no
    // data.
    const std::string stageId = data ? data->id() : (_stage ? _stage->staticDataId() : std::string());
    if (auto it = _stageActivators.find(stageId); it != _stageActivators.end())
        ProcessActivationContainer(it->second);
    else
        Engine::Log::Info("No Promo Activator data found for stage " + stageId +
                          ", consider adding via Assets->Create->GameData->PromoActivationContainer");
    const auto globals = _globalActivators;
    for (const auto& container : globals) ProcessActivationContainer(container);
}

void CindervalePromoService::ProcessActivationContainer(const std::shared_ptr<const Container>& container) {
    for (const Trigger& trigger : container->Activators) {
        auto tracked = std::make_shared<TrackedTrigger>();
        // The pointer addresses one trigger but shares ownership of the whole container. The
        // trigger therefore stays valid in the queue and in the completed list even after the
        // activator lists are cleared.
        tracked->Activator = std::shared_ptr<const Trigger>(container, &trigger);
        for (const auto& asset : trigger.ConditionAssets) {
            const Ticwork::PlotPoint::BasePlotPointActivationConditionData* data = asset ? asset->data() : nullptr;
            if (data == nullptr) continue;
            std::shared_ptr<Condition> condition = data->CreateCondition();
            if (!condition) continue;
            condition->Start(_eventManager, _stage);
            Condition* raw = condition.get();
            // The delegate captures raw pointers, since shared ones would form a cycle from the
            // condition through its delegate and trigger back to itself. They serve only for
            // comparing addresses and are not dereferenced.
            TrackedTrigger* owner = tracked.get();
            condition->AddOnConditionMet(
                Engine::Delegate<void()>([this, owner, raw] { CheckAllConditionsComplete(owner, raw); }));
            tracked->Conditions.push_back(condition);
            // A condition that needs polling is in both lists as the same object, so it has to be
            // removed from both when it is met.
            if (auto tickable = std::dynamic_pointer_cast<Brasswick::Core::ITickable>(condition))
                tracked->UpdatableConditions.push_back(std::move(tickable));
        }
        // Added once all its conditions are in place. Reports for a trigger outside this list are
        // ignored, so a half-filled one cannot be queued early. Only a report queues a trigger, so
        // one without usable conditions never fires.
        _trackedTriggers.push_back(std::move(tracked));
    }
}

// Strikes one met condition off its trigger. With three conditions, the first two reports leave
// two and one behind and return; the third leaves none, and the trigger moves to the queue and the
// completed list.
void CindervalePromoService::CheckAllConditionsComplete(TrackedTrigger* tracked, Condition* condition) {
    auto it = std::find_if(_trackedTriggers.begin(), _trackedTriggers.end(),
                           [&](const auto& entry) { return entry.get() == tracked; });
    // The trigger has already completed or its stage was cleared.
    if (it == _trackedTriggers.end()) return;
    // Kept until this report has been handled.
    std::shared_ptr<TrackedTrigger> keep = *it;
    auto& conditions = keep->Conditions;
    auto found = std::find_if(conditions.begin(), conditions.end(),
                              [&](const auto& entry) { return entry.get() == condition; });
    if (found == conditions.end()) return;
    // Holds the condition through the erase below, which could otherwise destroy it while its own
    // delegate is still running.
    std::shared_ptr<Condition> removed = *found;
    removed->Cleanup();
    // Searched again instead of reusing the earlier iterator, which would dangle if Cleanup had
    // changed the vector.
    conditions.erase(std::find(conditions.begin(), conditions.end(), removed));
    auto& tickables = keep->UpdatableConditions;
    // These entries are ITickable pointers, and with several base classes the address may differ
    // from that of the Condition. The cast makes the two comparable.
    tickables.erase(std::remove_if(tickables.begin(), tickables.end(),
                                   [&](const auto& entry) { return dynamic_cast<Condition*>(entry.get()) == condition; }),
                    tickables.end());
    if (!conditions.empty()) return;
    // Only queued here, because a report can arrive while an overlay is open; Tick begins the
    // trigger when gameplay is in front.
    _triggeredQueue.push_back(keep->Activator);
    _trackedTriggers.erase(std::find(_trackedTriggers.begin(), _trackedTriggers.end(), keep));
    // Kept so that OnPromoPurchased can still find the trigger's purchase graph.
    _completedTriggers.push_back(keep);
}

// ---- per frame ------------------------------------------------------------------

void CindervalePromoService::Tick() {
    // Polling and the queue both pause outside the gameplay view or under an overlay. Conditions
    // that report by themselves can still complete a trigger meanwhile, and it then waits in the
    // queue.
    Brasswick::UI::UIService* ui = _uiService.Get();
    if (ui == nullptr || !ui->IsViewActive(Brasswick::UI::UIService::eBaseViewTypes::Gameplay) ||
        ui->AnyActiveOverlays())
        return;
    // Reports may remove entries while the lists are walked: each step re-checks its index.
    for (std::size_t i = _trackedTriggers.size(); i-- > 0;) {
        // Walking backwards keeps the remaining indices valid: if trigger 2 of 0 to 2 completes
        // and is erased, 1 and 0 stay where they are. The test covers a report that removes more
        // than the current entry.
        if (i >= _trackedTriggers.size()) continue;
        // Held by a shared pointer, since the Tick below may complete this trigger and erase it
        // from the list.
        std::shared_ptr<TrackedTrigger> tracked = _trackedTriggers[i];
        for (std::size_t j = tracked->UpdatableConditions.size(); j-- > 0;) {
            if (j >= tracked->UpdatableConditions.size()) continue;
            std::shared_ptr<Brasswick::Core::ITickable> condition = tracked->UpdatableConditions[j];
            condition->Tick();
        }
    }
    if (_triggeredQueue.empty()) return;
    std::shared_ptr<const Trigger> trigger = _triggeredQueue.front();
    // One trigger is taken per frame, so an overlay opened by the first holds back the next. It is
    // used up even if it is skipped below.
    _triggeredQueue.pop_front();
    // Outside event content, a deal already recorded under this key is skipped, whether the
    // trigger would switch it on or off. Event content makes no such check, so its triggers can
    // repeat.
    if (!IsEventContent() && IsTriggered(GetPromoSaveId(trigger->MetadataId))) return;
    BeginTrigger(trigger);
}

void CindervalePromoService::BeginTrigger(const std::shared_ptr<const Trigger>& trigger) {
    if (trigger->MetadataId.empty()) {
        Engine::Log::Error("Promo activation object " + trigger->Name + " has empty promo id string");
        return;
    }
    std::string conditions = "Successful conditions: ";
    for (const auto& asset : trigger->ConditionAssets) conditions += "condition: " + (asset ? asset->name() : std::string());
    Engine::Log::Info(conditions);
    if (trigger->ActivateDeal)
        ActivatePromo(trigger->MetadataId, trigger);
    else
        DeactivatePromo(trigger->MetadataId, trigger);
}

// Returns null after logging when no loaded deal has the id; callers stop there.
std::shared_ptr<PromoDeal> CindervalePromoService::FindDeal(const std::string& dealId) const {
    for (const auto& deal : _allDeals)
        if (deal->staticDataId() == dealId) return deal;
    Engine::Log::Error("Unable to find promo deal with id " + dealId);
    return nullptr;
}

void CindervalePromoService::ActivatePromo(const std::string& dealId, const std::shared_ptr<const Trigger>& trigger) {
    std::shared_ptr<PromoDeal> deal = FindDeal(dealId);
    if (!deal) return;
    Engine::Log::Info("Beginning promo " + dealId);
    _activeTrigger = trigger;
    deal->Activate();
    // The trigger's own graph comes first, then the shared PromoFSM, which banners do not get. A
    // banner without its own graph is therefore activated with no scene.
    std::shared_ptr<const Engine::StateMachineGraph> graph;
    if (trigger && trigger->ActivationFSM)
        graph = trigger->ActivationFSM.shared();
    else if (!IsBanner(deal))
        graph = PromoFSM.shared();
    if (!graph) return;
    if (::Cindervale::NISService* nis = _nisService.Get()) nis->ActivatePromoNIS(std::move(graph));
}

void CindervalePromoService::DeactivatePromo(const std::string& dealId, const std::shared_ptr<const Trigger>& trigger) {
    std::shared_ptr<PromoDeal> deal = FindDeal(dealId);
    if (!deal) return;
    _activeTrigger = trigger;
    deal->Deactivate();
}

// ---- keys -----------------------------------------------------------------------

std::string CindervalePromoService::GetPromoSaveId(const std::string& dealId) const {
    // The key begins with the current stage's id, or with the content's id when no stage runs.
    // Deal "gems" in stage "moon_1" gives "moon_1_gems", so the same deal is recorded separately
    // for each stage.
    std::string owner;
    if (_content) {
        std::shared_ptr<IStage> stage = _content->currentStage();
        owner = stage ? stage->staticDataId() : _content->staticDataId();
    }
    return owner + "_" + dealId;
}

// The loaded content decides when it has one of the two known types; the bridge is asked only if
// it has neither or is missing.
bool CindervalePromoService::IsEventContent() const {
    if (auto content = std::dynamic_pointer_cast<CindervaleContent>(_content)) return content->IsEvent();
    if (auto content = std::dynamic_pointer_cast<ICindervaleContent>(_content)) return content->isEventContent();
    ::Cindervale::TicworkService* bridge = _ticworkService.Get();
    return bridge != nullptr && bridge->IsEventContent();
}

bool CindervalePromoService::IsTriggered(const std::string& saveKey) const {
    auto user = _userService ? std::dynamic_pointer_cast<::Cindervale::DragonUserData>(_userService->UserData) : nullptr;
    // Without user data nothing counts as triggered, so the trigger goes ahead.
    if (!user) return false;
    const auto& keys = user->ActivatedPromoConditions;
    return std::find(keys.begin(), keys.end(), saveKey) != keys.end();
}

// ---- toggles ----------------------------------------------------------------------

void CindervalePromoService::SubscribeToggle() {
    // Prevents a double subscription. With no event manager the flag stays false, so a later
    // InitializeContent can still subscribe.
    if (_subscribed || !_eventManager) return;
    _eventManager->Subscribe<TogglePromoDealPlayerEvent>(
        Engine::MakeDelegate(this, &CindervalePromoService::OnTogglePromoDeal));
    _subscribed = true;
}

void CindervalePromoService::UnsubscribeToggle() {
    if (!_subscribed) return;
    // Cleared even if the manager is gone, otherwise the next SubscribeToggle would return early.
    _subscribed = false;
    if (_eventManager)
        _eventManager->Unsubscribe<TogglePromoDealPlayerEvent>(
            Engine::MakeDelegate(this, &CindervalePromoService::OnTogglePromoDeal));
}

// Handles a deal that was switched on or off, whatever caused it: records it, queues or closes the
// dialog, then refreshes the gameplay list.
void CindervalePromoService::OnTogglePromoDeal(TogglePromoDealPlayerEvent& event) {
    const std::shared_ptr<PromoDeal>& deal = event.promoDeal();
    if (!deal) return;
    const bool active = deal->isActive();
    // This record is what makes Tick skip the deal later. Banners and event content are left out,
    // so they can be triggered again.
    if (active && !IsBanner(deal) && !IsEventContent()) {
        const std::string key = GetPromoSaveId(deal->staticDataId());
        auto user = _userService ? std::dynamic_pointer_cast<::Cindervale::DragonUserData>(_userService->UserData)
                                 : nullptr;
        // The key is added once, and the user is saved only in that case.
        if (user && !IsTriggered(key)) {
            user->ActivatedPromoConditions.push_back(key);
            _userService->SaveUser();
        }
    }
    Brasswick::UI::UIService* ui = _uiService.Get();
    Brasswick::UI::OverlayBase* dialog = ui ? ui->GetOverlay(OverlayPromoDeal) : nullptr;
    if (dialog == nullptr) {
        // A deal activated while the dialog is already open is not queued. The branch below can
        // use ui without a test, because a dialog was found through it.
        if (active) _activatedDeals.push_back(deal);
    } else if (!active) {
        ui->DismissOverlay(OverlayPromoDeal);
    }
    RefreshDealList();
}

void CindervalePromoService::RefreshDealList() {
    Brasswick::UI::UIService* ui = _uiService.Get();
    // A missing UI, a missing view and a view of another type all end up as null here, and the
    // refresh is skipped.
    auto* gameplay = dynamic_cast<::Cindervale::CindervaleGameplayView*>(
        ui ? ui->GetView(Brasswick::UI::UIService::eBaseViewTypes::Gameplay) : nullptr);
    if (gameplay != nullptr) gameplay->UpdatePromoDealList();
}

// Lists the loaded deals whether they are on or off, with their state beside them, so choosing
// which to show is left to the caller.
std::vector<::Cindervale::GameplayPromoDeal> CindervalePromoService::GameplayPromoDeals() const {
    std::vector<::Cindervale::GameplayPromoDeal> deals;
    deals.reserve(_allDeals.size());
    for (const auto& deal : _allDeals)
        deals.push_back({Brasswick::UI::ListObject::Of<PromoDeal>(deal), deal->isActive(), IsBanner(deal),
                         deal->timeCreated()});
    return deals;
}

// ---- dialogs --------------------------------------------------------------------

void CindervalePromoService::ShowActivatedDeal() {
    if (_activatedDeals.empty()) {
        Engine::Log::Info("[CindervalePromoService][ShowActivatedDeal] No activated deal waits for its dialog");
        return;
    }
    // The oldest activation is shown first, one per call. It leaves the queue before the dialog
    // opens, so it is not offered again if the overlay cannot be shown.
    std::shared_ptr<PromoDeal> deal = _activatedDeals.front();
    _activatedDeals.pop_front();
    ShowDeal(deal);
}

void CindervalePromoService::ShowDeal(const std::shared_ptr<PromoDeal>& deal) {
    Brasswick::UI::UIService* ui = _uiService.Get();
    if (ui == nullptr || !deal) return;
    Brasswick::UI::OverlayBase* overlay = ui->ShowOverlay(OverlayPromoDeal, "", "", {}, false, false,
                                                          Brasswick::UI::UILayer::eUILayer::Overlay);
    if (overlay == nullptr) return;
    // The dialog is reached through its interface on the overlay's object, so this service does
    // not depend on the concrete dialog class.
    if (auto* dialog = overlay->gameObject()->GetComponent<IPromoDealOverlay>())
        dialog->SetDeal(deal);
    else
        Engine::Log::Error("[CindervalePromoService][ShowDeal] " + std::string(OverlayPromoDeal) +
                           " cannot show a deal");
}

void CindervalePromoService::OnPromoPurchased(const std::shared_ptr<PromoDeal>& deal) {
    if (!deal) return;
    for (const auto& completed : _completedTriggers) {
        // The earliest completed trigger with the deal's id decides, and the search ends there
        // even if it has no purchase graph. ClearStage empties this list, so a purchase made after
        // a stage change plays nothing for a trigger of the previous stage.
        if (completed->Activator->MetadataId != deal->staticDataId()) continue;
        if (completed->Activator->SuccessfulPurchaseFSM)
            if (::Cindervale::NISService* nis = _nisService.Get())
                nis->ActivatePromoNIS(completed->Activator->SuccessfulPurchaseFSM.shared());
        return;
    }
}

ENGINE_COMPONENT(CindervalePromoService);

} // namespace Ticwork::Cindervale
