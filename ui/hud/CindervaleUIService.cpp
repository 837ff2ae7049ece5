/*
 * Runs the game's side of the UI service: screens registered by name, permanent overlays, the mask
 * of HUD objects that may show, and reward icons that fly to their targets. Launch recipients and
 * object enablers announce themselves over the message bus and are kept in one list per type,
 * where the reward flights and other callers look them up. Stage set-up takes two calls, the
 * container first and the stage second; the first starts an asynchronous read of tracker sets, and
 * the later of the read and the stage applies them. After that a goal that matches a tracker
 * replaces the mask and broadcasts it. The goal subscription is swapped with the container, while
 * the bus listeners stay until teardown.
 */
#include "ui/hud/CindervaleUIService.h"

#include "ui/core/NavigationService.h"
#include "ui/hud/GameShellOverlays.h"
#include "ui/hud/IRewardLaunchItem.h"
#include "ui/hud/NavigationBars.h"

#include "collection/AttractionCollectionView.h"
#include "collection/DragonCollectionView.h"
#include "events/leaderboard/LeaderBoardView.h"
#include "game/content/CindervaleDatabaseService.h"
#include "game/main/CindervaleMain.h"
#include "game/main/TicworkService.h"
#include "gameplay/LevelSelectViewBase.h"
#include "idle/DependencyContainer.h"
#include "idle/EventManager.h"
#include "idle/IContent.h"
#include "idle/IStage.h"
#include "idle/StaticDataManager.h"
#include "kernel/CameraService.h"
#include "kernel/DevelopmentBuild.h"
#include "kernel/Exceptions.h"
#include "kernel/IAssetBundleService.h"
#include "kernel/MessageConstants.h"
#include "kernel/Messenger.h"
#include "kernel/ObjectPoolService.h"
#include "game/content/RewardData.h"
#include "progression/IGoal.h"
#include "progression/goals/GoalEvents.h"
#include "stage/AscensionViews.h"
#include "stage/CindervaleLaunchAtTargetUIRecipient.h"
#include "stage/HudGameplayView.h"
#include "stage/CindervaleLevelData.h"
#include "stage/LaunchAtTargetUIInstance.h"
#include "store/StoreView.h"
#include "events/spellbook/SeasonSpellbookView.h"

#include "engine/core/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/text/TextFormat.h"

#include <algorithm>

namespace Brasswick::UI {

using Core::MessageConstants;
using Core::Messenger;

namespace {

// The strings follow the order of the macro's list, and Name(eOverlayTypes) indexes them by
// numeric value, so the enum has to count from 0 in that same order.
constexpr const char* kOverlayNames[] = {
#define CINDERVALE_OVERLAY_NAME(name) #name,
    CINDERVALE_OVERLAY_TYPES(CINDERVALE_OVERLAY_NAME)
#undef CINDERVALE_OVERLAY_NAME
};

// The bus is keyed by strings; senders and listeners here both build the key from the constant, so
// the two cannot drift apart.
std::string Message(MessageConstants::eMessageConstant constant) { return MessageConstants::Name(constant); }

} // namespace

void CindervaleUIService::DeclareInjectedFields(Core::InjectedFields<CindervaleUIService>& fields) {
        INJECT_PRIVATE_FIELD(fields, CindervaleUIService, _canvas);
        INJECT_PRIVATE_FIELD(fields, CindervaleUIService, _navigation);
        // The five services below may be absent, so each use of them has to test for null first;
        // the canvas and the navigation above are not marked optional.
        const Engine::InjectOptions optional{.optional = true};
        fields.Inject("databaseService", &CindervaleUIService::databaseService, optional);
        fields.Inject("assetBundleService", &CindervaleUIService::assetBundleService, optional);
        fields.Inject("ticworkService", &CindervaleUIService::ticworkService, optional);
        fields.Inject("objectPoolService", &CindervaleUIService::objectPoolService, optional);
        fields.Inject("cameraService", &CindervaleUIService::cameraService, optional);
}

// These strings are the keys under which AddToDictionary registers the views and which
// IsViewActive compares, so a new view type needs a case here as well as a registration there.
std::string CindervaleUIService::Name(eViewTypes view) {
    switch (view) {
    case eViewTypes::AttractionCollection: return "AttractionCollection";
    case eViewTypes::DragonCollection: return "DragonCollection";
    case eViewTypes::AscensionView: return "AscensionView";
    case eViewTypes::AscensionRewardView: return "AscensionRewardView";
    case eViewTypes::SeasonSpellbookView: return "SeasonSpellbookView";
    case eViewTypes::None:
    case eViewTypes::NumViewTypes: break;
    }
    return "None";
}

std::string CindervaleUIService::Name(eOverlayTypes overlay) {
    const int index = static_cast<int>(overlay);
    if (index < 0 || index >= static_cast<int>(std::size(kOverlayNames))) return "None";
    return kOverlayNames[index];
}

// Works backwards from the active view's name to its type. A base view such as the store matches
// none of this enum's names and gives false, as does having no active view.
bool CindervaleUIService::IsViewActive(eViewTypes viewType) const {
    const std::optional<std::string> active = GetActiveViewName();
    if (!active) return false;
    for (int i = 0; i < static_cast<int>(eViewTypes::NumViewTypes); ++i)
        if (*active == Name(static_cast<eViewTypes>(i))) return static_cast<eViewTypes>(i) == viewType;
    return false;
}

void CindervaleUIService::AddToDictionary(ViewBase* newView) {
    // Each kind registers under its name; the game's other screens join here as they are made.
    CheckAddView<BootViewBase>(UIService::Name(eBaseViewTypes::Boot), newView);
    CheckAddView<::Cindervale::GameplayViewBase>(UIService::Name(eBaseViewTypes::Gameplay), newView);
    CheckAddView<::Cindervale::AscensionView>(Name(eViewTypes::AscensionView), newView);
    CheckAddView<::Cindervale::AscensionRewardView>(Name(eViewTypes::AscensionRewardView), newView);
    CheckAddView<::Cindervale::AttractionCollectionView>(Name(eViewTypes::AttractionCollection), newView);
    CheckAddView<::Cindervale::DragonCollectionView>(Name(eViewTypes::DragonCollection), newView);
    CheckAddView<::Cindervale::StoreView>(UIService::Name(eBaseViewTypes::Store), newView);
    CheckAddView<::Cindervale::LeaderBoardView>(UIService::Name(eBaseViewTypes::LeaderBoard), newView);
    CheckAddView<Brasswick::Core::Gameplay::LevelSelectViewBase>(UIService::Name(eBaseViewTypes::Levels), newView);
    CheckAddView<::Cindervale::SeasonSpellbookView>(Name(eViewTypes::SeasonSpellbookView), newView);
}

Engine::Task<void> CindervaleUIService::Initialize() {
    // The injected canvas and navigation are handed over before the base initialises. With neither
    // injected the call is skipped, so it does not overwrite with nulls what was set by other
    // means.
    if (_canvas || _navigation) SetDependencies(_canvas.Get(), _navigation.get());
    co_await UIService::Initialize();
    RegisterListeners();
}

// Removes before it adds, because both Initialize and every container SetStage come through here;
// without that a marker would be handled once per earlier call.
void CindervaleUIService::RegisterListeners() {
    RemoveBusListeners();
    ListenToMarkers(true);
}

void CindervaleUIService::RemoveBusListeners() { ListenToMarkers(false); }

// Adding and removing share this one list of message and handler pairs, so a listener added here
// is also covered by the removal.
void CindervaleUIService::ListenToMarkers(bool listen) {
    Messenger::SetListener<LaunchRecipient*>(
        Message(MessageConstants::eMessageConstant::LaunchAtTargetRecipientAwake),
        Engine::MakeDelegate(this, &CindervaleUIService::RegisterLaunchTargetRecipient), listen);
    Messenger::SetListener<LaunchRecipient*>(
        Message(MessageConstants::eMessageConstant::LaunchAtTargetRecipientDestroyed),
        Engine::MakeDelegate(this, &CindervaleUIService::UnRegisterLaunchTargetRecipient), listen);
    Messenger::SetListener<UIObjectEnabler*>(Message(MessageConstants::eMessageConstant::UIObjectEnablerAwake),
                                             Engine::MakeDelegate(this, &CindervaleUIService::RegisterUIObjectEnabler),
                                             listen);
    Messenger::SetListener<UIObjectEnabler*>(Message(MessageConstants::eMessageConstant::UIObjectEnablerDestroyed),
                                             Engine::MakeDelegate(this, &CindervaleUIService::UnRegisterUIObjectEnabler),
                                             listen);
}

// Only the goal subscription is dropped here. The bus listeners stay, so recipients and enablers
// that come or go between stages still keep the lists current.
void CindervaleUIService::Cleanup() {
    UIService::Cleanup();
    RemoveListeners();
}

void CindervaleUIService::RemoveListeners() {
    if (_eventManager)
        _eventManager->Unsubscribe<Ticwork::CreateGoalPlayerEvent>(
            Engine::MakeDelegate(this, &CindervaleUIService::OnCreateGoal));
}

void CindervaleUIService::Reset() {
    Cleanup();
    UIService::Reset();
}

void CindervaleUIService::OnTeardown() {
    UIService::OnTeardown();
    // The delegates are bound to this object, so both kinds have to go before it does.
    // RemoveListeners needs the event manager, which is why the pointer is reset last.
    RemoveBusListeners();
    RemoveListeners();
    _eventManager.reset();
}

OverlayBase* CindervaleUIService::ShowFailure(const std::string& title, const std::string& text,
                                             const std::exception& failure, DismissCallback onDismissed) {
    // A development build shows the exception's own text, a player build the caller's text. The
    // name of the failed data item is appended only in the second case.
    std::string body = Core::DevelopmentBuild::IsEnabled() ? std::string(failure.what()) : text;
    // Designer data that did not load is named to the player too.
    if (const auto* data = dynamic_cast<const Core::DataLoadException*>(&failure);
        data && !Core::DevelopmentBuild::IsEnabled())
        body += "\n" + data->Item();
    // This is often the last way to tell the player that something failed, so a failure to open
    // the overlay itself must not escape: it is logged and the caller gets null. The dismiss
    // callback is not called from here in that case.
    try {
        // The Boot layer is the top one: drawn over every screen there is, and tapped first.
        return ShowOverlay("OverlayOk", title, body, std::move(onDismissed), false, false, UILayer::eUILayer::Boot);
    } catch (const std::exception& missing) {
        Engine::Log::Exception(missing);
        return nullptr;
    }
}

void CindervaleUIService::LoadPermanentOverlays() {
    UIService::ShowOverlay("OverlaySafeArea", {}, {}, {}, true, false, UILayer::eUILayer::SafeArea);
    UIService::ShowOverlay("OverlayFreemiumBar", {}, {}, {}, true, false, UILayer::eUILayer::PermanentOverlay);
    UIService::ShowOverlay("OverlayNavigation", {}, {}, {}, true, false, UILayer::eUILayer::PermanentOverlay);
    UIService::LoadPermanentOverlays();
}

// The bar receives just the request's name; while no navigation bar is open the rejection is
// dropped.
void CindervaleUIService::NavigationRequestRejected(NavigationRequest& navigationRequest) {
    if (CindervaleNavigationBar* bar = UIService::GetOverlay<CindervaleNavigationBar>())
        bar->OnNavigationRejected(navigationRequest.RequestName);
}

void CindervaleUIService::OverlayDismissed(OverlayBase& overlay) {
    // Every dismissal switches the camera on again, whichever overlay closed and whether or not
    // another one is still open.
    EnableDragonCamera(true);
    UIService::OverlayDismissed(overlay);
}

void CindervaleUIService::EnableDragonCamera(bool enable) {
    if (Engine::GameObject* object = Engine::GameObject::Find("AnimatedDragonCamera"))
        if (Engine::Camera* camera = object->GetComponent<Engine::Camera>()) camera->SetEnabled(enable);
}

void CindervaleUIService::CheckEnableUIObjects(int32_t objectFlags) {
    // Stored before the broadcast, so a handler that asks CanEnableObject already gets the answer
    // for the new mask. The flags replace the old mask and are not added to it.
    ActivelyEnabledObjects = objectFlags;
    Messenger::Broadcast<int32_t>(Message(MessageConstants::eMessageConstant::UIEnabledObjectsChanged),
                                  ActivelyEnabledObjects);
}

bool CindervaleUIService::CanEnableObject(int32_t objectType) const {
    // One shared bit is enough, and a mask equal to None means no restriction at all. With a mask
    // of 6 (binary 110), type 2 gives 2 and passes, while type 1 gives 0 and is refused.
    return (objectType & ActivelyEnabledObjects) != 0 || ActivelyEnabledObjects == UIObjectType::None;
}

void CindervaleUIService::RegisterUIObjectEnabler(UIObjectEnabler* enabler) {
    // An enabler that wakes before its type is known is passed over here; SetType sends the same
    // message again and brings it in.
    if (enabler == nullptr || enabler->ObjectType == UIObjectType::None) return;
    auto& list = _uiObjectEnablers[enabler->ObjectType];
    // The same enabler can be announced more than once, by Awake and then by SetType, and must
    // stand in its list only once.
    if (std::none_of(list.begin(), list.end(), [&](const auto& entry) { return entry.Get() == enabler; }))
        list.emplace_back(enabler);
}

void CindervaleUIService::UnRegisterUIObjectEnabler(UIObjectEnabler* enabler) {
    if (enabler == nullptr) return;
    auto it = _uiObjectEnablers.find(enabler->ObjectType);
    if (it == _uiObjectEnablers.end()) return;
    // Entries whose object has died are swept out along with the one that leaves. An emptied list
    // is erased, so GetUIObject answers null for that type and not an empty list.
    std::erase_if(it->second, [&](const auto& entry) { return entry.Get() == enabler || !entry; });
    if (it->second.empty()) _uiObjectEnablers.erase(it);
}

// The result points into the map: use it at once and do not keep it, since unregistering the last
// enabler of the type erases the list. Entries are weak enough to read null, so test each one.
const std::vector<Engine::Ref<UIObjectEnabler>>* CindervaleUIService::GetUIObject(UIObjectType::eType objectType) const {
    auto it = _uiObjectEnablers.find(objectType);
    return it == _uiObjectEnablers.end() ? nullptr : &it->second;
}

// ---- Stage set-up and goal-driven unlocks -----------------------------------------

void CindervaleUIService::SetStage(std::shared_ptr<Ticwork::IDependencyContainer> dependencyContainer) {
    // Has to run before _eventManager is replaced below: it unsubscribes from the manager held at
    // that moment, and the old one could not be reached afterwards.
    RemoveListeners();
    _dependencyContainer = dependencyContainer;
    _eventManager = ::Ticwork::ResolveOrNull<Ticwork::IEventManager>(dependencyContainer);
    if (_eventManager)
        _eventManager->Subscribe<Ticwork::CreateGoalPlayerEvent>(
            Engine::MakeDelegate(this, &CindervaleUIService::OnCreateGoal));
    RegisterListeners();
    InitializeBreadcrumbs();
    // A new stage load: whatever an earlier build still delivers belongs to the old one.
    const int generation = ++_buildGeneration;
    // All per-stage state is reset before the build starts, so nothing the build sets can be
    // overwritten by these lines.
    _buildComplete = false;
    _pendingStageId.reset();
    _goalCheckPending = false;
    _trackedEnablers.clear();
    // The task is not awaited, so set-up goes on while the archive is read. The service reference
    // and the container are passed by value and so live in the coroutine for as long as it needs
    // them.
    BuildEnablersDb(Engine::Ref<CindervaleUIService>(this), std::move(dependencyContainer), generation);
}

Engine::Task<void> CindervaleUIService::BuildEnablersDb(Engine::Ref<CindervaleUIService> self,
                                                        std::shared_ptr<Ticwork::IDependencyContainer> container,
                                                        int generation) {
    // A copy of the pointer keeps the archive service alive across the suspension, even if this UI
    // service is destroyed meanwhile.
    std::shared_ptr<Core::IAssetBundleService> archives = self->assetBundleService;
    std::shared_ptr<Ticwork::IStaticDataManager> staticData;
    std::shared_ptr<Ticwork::IContent> content;
    if (container) {
        if (container->IsBound<Ticwork::IStaticDataManager>())
            staticData = container->Resolve<Ticwork::IStaticDataManager>();
        if (container->IsBound<Ticwork::IContent>()) content = container->Resolve<Ticwork::IContent>();
    }
    std::optional<std::vector<std::shared_ptr<UIObjectEnablerTrackerSetData>>> sets;
    const std::string archive = UIObjectEnablerTrackerSetData::BundleName();
    // Without the service or the archive, sets stays empty and the code carries on: the build must
    // still be marked complete, or a waiting stage would never be handled.
    if (archives && archives->DoesAssetBundleExist(archive)) {
        Engine::Task<std::optional<std::vector<std::shared_ptr<UIObjectEnablerTrackerSetData>>>> reading =
            archives->GetAllAssetsAsync<UIObjectEnablerTrackerSetData>(archive);
        sets = co_await reading;
    }
    // The service went, or a later stage load started its own build meanwhile.
    if (!self || self->_buildGeneration != generation) co_return;
    // Read after the suspension, so it is the stage current now and not the one from when the read
    // began.
    const std::string currentStageId = content ? content->currentStageId() : std::string();
    if (sets && content) {
        for (const std::shared_ptr<UIObjectEnablerTrackerSetData>& set : *sets) {
            if (!set || set->StageId != currentStageId) continue;
            // A set for a stage the static data does not know is reported and skipped; so is every
            // matching set when there is no static data to check against.
            if (!staticData || !staticData->GetData<Ticwork::IStageData>(set->StageId)) {
                Engine::Log::Error("Attempted to add UIObjectEnablerTrackerSetData for stage [" + set->StageId +
                                   "] that doesn't exist.");
                continue;
            }
            // try_emplace keeps the first set stored for a stage. A second set with the same stage
            // id, or one read again by a later build, changes nothing until ClearContent empties
            // the map.
            self->_stageTrackers.try_emplace(set->StageId, set);
        }
    }
    self->_buildComplete = true;
    // The stage arrived before the trackers did. They are applied first and the goals checked
    // second, because the check searches _trackedEnablers and would find nothing in the other
    // order.
    if (self->_pendingStageId) {
        self->ApplyStageTrackers();
        if (self->_goalCheckPending) {
            self->_goalCheckPending = false;
            self->CheckGoalUIActivators();
        }
    }
}

void CindervaleUIService::SetStage(std::shared_ptr<Ticwork::IStage> stage) {
    _trackedEnablers.clear();
    // The id is parked first and then applied, at once if the build is done or else by
    // BuildEnablersDb. A null stage is parked as an empty id, which differs from having no stage
    // pending.
    _pendingStageId = stage ? stage->staticDataId() : std::string();
    if (_buildComplete) ApplyStageTrackers();
    // The tint does not depend on the trackers, so it is set without waiting for them. With no
    // safe-area overlay, or no tint to be had, the present colour stays.
    if (SafeAreaOverlay* safeArea = UIService::GetOverlay<SafeAreaOverlay>())
        if (std::optional<Engine::Color> tint =
                LevelTint(static_cast<int>(::Cindervale::CindervaleLevelData::eTintableType::BackgroundColor)))
            safeArea->ApplyTint(*tint);
}

void CindervaleUIService::ApplyStageTrackers() {
    if (!_pendingStageId) return;
    // Copied out before the reset, which would destroy the string. Clearing the pending id makes a
    // second call do nothing, so trackers already used up are not restored.
    const std::string stageId = *_pendingStageId;
    _pendingStageId.reset();
    _trackedEnablers.clear();
    auto found = _stageTrackers.find(stageId);
    if (found != _stageTrackers.end() && found->second) {
        // This is a copy: CheckActivatorFromGoal erases entries as goals match, and the loaded set
        // has to stay whole for the next time the same stage starts.
        _trackedEnablers = found->second->EnabledObjects;
        return;
    }
    Engine::Log::Info("No NIS Activator data found for stage " + stageId +
                      ", consider adding via Assets->Create->GameData->NISActivationContainer");
}

std::optional<Engine::Color> CindervaleUIService::LevelTint(int tintableType) const {
    ::Cindervale::TicworkService* ticwork = ticworkService.Get();
    ::Cindervale::CindervaleMain* main = ticwork ? ticwork->cindervaleMainInstance() : nullptr;
    // Each missing link, from the main instance through the level table to a level of the expected
    // kind, gives no value, so the caller can tell that apart from a real colour.
    if (main == nullptr || !databaseService || !databaseService->Levels) return std::nullopt;
    auto level = std::dynamic_pointer_cast<::Cindervale::CindervaleLevelData>(
        databaseService->Levels->FetchObject(main->CurrentLevelData()));
    if (!level) return std::nullopt;
    return level->GetTintFromType(static_cast<::Cindervale::CindervaleLevelData::eTintableType>(tintableType));
}

void CindervaleUIService::ClearContent() {
    CleanupBreadcrumbs();
    // Frees the sets so that the next build stores fresh ones. The trackers of the running stage
    // are a separate copy and last until the next SetStage.
    _stageTrackers.clear();
}

void CindervaleUIService::CheckTimerTrunk() {
    if (CindervaleNavigationBar* bar = UIService::GetOverlay<CindervaleNavigationBar>()) bar->CheckTimerTrunk();
}

void CindervaleUIService::CheckGoalUIActivators() {
    // Trackers still on their way: the check is repeated when they arrive.
    if (!_buildComplete) _goalCheckPending = true;
    std::shared_ptr<Ticwork::IContent> content = ::Ticwork::ResolveOrNull<Ticwork::IContent>(_dependencyContainer);
    std::shared_ptr<Ticwork::IStage> stage = content ? content->currentStage() : nullptr;
    if (!stage) return;
    // Goals are taken in the stage's order and each match replaces the mask. If the first matches
    // a tracker with flags 3 and the next one with flags 4, the mask ends at 4, not 7.
    for (const std::shared_ptr<Ticwork::IGoal>& goal : stage->activeGoals()) CheckActivatorFromGoal(goal);
}

void CindervaleUIService::OnCreateGoal(Ticwork::CreateGoalPlayerEvent& createGoalPlayerEvent) {
    CheckActivatorFromGoal(createGoalPlayerEvent.goal());
}

void CindervaleUIService::CheckActivatorFromGoal(const std::shared_ptr<Ticwork::IGoal>& goal) {
    if (!goal) return;
    const std::string goalId = goal->staticDataId();
    auto found = std::find_if(_trackedEnablers.begin(), _trackedEnablers.end(),
                              [&](const UIObjectEnablerTrackerSetData::TrackerData& tracker) {
                                  return tracker.GoalId == goalId;
                              });
    if (found == _trackedEnablers.end()) return;
    // The flags are read before the erase, which invalidates the iterator. The erase comes before
    // the broadcast, so a tracker fires once even if a handler leads back here with the same goal.
    const int32_t flags = found->EnabledObjects;
    _trackedEnablers.erase(found);
    CheckEnableUIObjects(flags);
}

// ---- Reward flights ---------------------------------------------------------------

void CindervaleUIService::RegisterLaunchTargetRecipient(LaunchRecipient* recipient) {
    // The list order matters, since GetLaunchRecipient prefers the latest entry. A recipient
    // announced again keeps its old place and does not move to the end.
    if (recipient == nullptr || recipient->TargetType == LaunchRecipient::eTargetType::None) return;
    auto& list = _launchRecipientMap[static_cast<int32_t>(recipient->TargetType)];
    if (std::none_of(list.begin(), list.end(), [&](const auto& entry) { return entry.Get() == recipient; }))
        list.emplace_back(recipient);
}

void CindervaleUIService::UnRegisterLaunchTargetRecipient(LaunchRecipient* recipient) {
    if (recipient == nullptr) return;
    auto it = _launchRecipientMap.find(static_cast<int32_t>(recipient->TargetType));
    if (it == _launchRecipientMap.end()) return;
    std::erase_if(it->second, [&](const auto& entry) { return entry.Get() == recipient || !entry; });
    if (it->second.empty()) _launchRecipientMap.erase(it);
}

// With several targets of one type, say a counter on the HUD and another on a screen opened later,
// the one registered last wins while it lives. A type with no list is logged; a list of dead
// entries gives null without a log line.
CindervaleUIService::LaunchRecipient* CindervaleUIService::GetLaunchRecipient(
    LaunchRecipient::eTargetType targetType) const {
    auto it = _launchRecipientMap.find(static_cast<int32_t>(targetType));
    if (it == _launchRecipientMap.end()) {
        Engine::Log::Error(
            Engine::TextFormat::Format("Unable to find recipient for type {0}", {LaunchRecipient::Name(targetType)}));
        return nullptr;
    }
    // The latest live one: a destroyed target reads null and is passed over.
    for (auto entry = it->second.rbegin(); entry != it->second.rend(); ++entry)
        if (LaunchRecipient* recipient = entry->Get()) return recipient;
    return nullptr;
}

CindervaleUIService::LaunchRecipient* CindervaleUIService::GetLaunchRecipientFromReward(
    const ::Cindervale::RewardData& rewardData) const {
    if (!databaseService) return nullptr;
    // The database answers with the target type as a number, which has to agree with the values of
    // eTargetType. A type without a recipient is logged by GetLaunchRecipient.
    return GetLaunchRecipient(static_cast<LaunchRecipient::eTargetType>(databaseService->GetTargetTypeFromReward(rewardData)));
}

::Cindervale::LaunchAtTargetUIInstance* CindervaleUIService::SpawnLaunchAtTargetUI(
    LaunchRecipient* recipient, const Engine::Vector3& startLocation, const std::string& amountString,
    const std::string& sprite, ::Cindervale::LaunchAtTargetUIInstance* instanceTemplate, bool instantiate,
    bool destroyOnArrival, bool fromUI) {
    ::Cindervale::LaunchAtTargetUIInstance* instance = instanceTemplate;
    // Without instantiate the object passed in flies itself and keeps the arrival handlers it
    // already has.
    if (instantiate) {
        // Cleared first, so that a copy that cannot be made ends in the error below and the
        // template itself is never sent flying.
        instance = nullptr;
        if (instanceTemplate != nullptr) {
            // The injected pool comes first, then the shared instance; only when there is neither
            // is a plain copy made.
            Core::ObjectPoolService* pools =
                objectPoolService ? objectPoolService.Get() : Core::ObjectPoolService::instance();
            Engine::GameObject* copy = pools != nullptr ? pools->Instantiate(instanceTemplate->gameObject())
                                                        : Engine::GameObject::Instantiate(*instanceTemplate->gameObject());
            instance = copy != nullptr ? copy->GetComponent<::Cindervale::LaunchAtTargetUIInstance>() : nullptr;
            // A pooled icon comes back with the arrival handlers of its last flight; each flight
            // adds its own, so the old ones go (else a reused icon notifies its old counter and
            // returns to the pool once per past flight).
            if (instance != nullptr && instance->Launcher) instance->Launcher->OnTargetReached.Clear();
        }
    }
    if (instance == nullptr) {
        Engine::Log::Error("[CindervaleUIService][SpawnLaunchAtTargetUI] No launch instance to fly");
        return nullptr;
    }
    Launch(*instance, recipient, startLocation, amountString, sprite, destroyOnArrival, fromUI);
    return instance;
}

void CindervaleUIService::Launch(::Cindervale::LaunchAtTargetUIInstance& instance, LaunchRecipient* recipient,
                                 const Engine::Vector3& startLocation, const std::string& amountString,
                                 const std::string& sprite, bool destroyOnArrival, bool fromUI) {
    if (recipient == nullptr) {
        // Nowhere to fly: the flight counts as arrived.
        if (instance.Launcher) instance.Launcher->OnTargetReached(instance.gameObject());
        return;
    }
    Engine::RectTransform* canvasRect = _uiCanvas ? _uiCanvas->RectTransform() : nullptr;
    if (canvasRect != nullptr) instance.transform()->SetParent(canvasRect, false);
    if (instance.Launcher)
        instance.Launcher->OnTargetReached.Add(Engine::MakeDelegate(recipient, &LaunchRecipient::NotifyLaunchReceived));
    using Cameras = Core::CameraService::eCameraType;
    // The start point is a world position, and it has to be projected by the camera that draws it:
    // the UI camera for a start on a screen, the gameplay camera for one on the stage.
    Engine::Camera* startCamera = cameraService ? cameraService->GetCamera(fromUI ? Cameras::UI : Cameras::Gameplay)
                                                : nullptr;
    // The point goes from world to screen and then into the canvas's own plane, with z set to 0.
    // If a camera or canvas is missing, or the screen point cannot be converted, the icon keeps
    // the position it has.
    if (startCamera != nullptr && canvasRect != nullptr) {
        const Engine::Vector3 screen = startCamera->WorldToScreenPoint(startLocation);
        Engine::Vector2 local;
        if (canvasRect->ScreenPointToLocalPoint(Engine::Vector2(screen.x, screen.y), local))
            instance.transform()->SetLocalPosition(Engine::Vector3(local.x, local.y, 0));
    }
    // Comes last, when the parent, the arrival handler and the start position are set. The camera
    // passed on may be null.
    instance.Initialize(amountString, sprite, startCamera, recipient->TargetTransform(), destroyOnArrival);
}

void CindervaleUIService::LaunchRewardToRecipient(Engine::Transform* fromTransform,
                                                  const std::shared_ptr<Core::RewardBaseData>& reward, bool fromUI,
                                                  bool useBasicTimeline) {
    auto rewardData = std::dynamic_pointer_cast<::Cindervale::RewardData>(reward);
    if (!rewardData) return;
    // Rewards of another class were dropped silently above, but a reward with no recipient, or
    // with one of a different class, is logged because the player would see no flight.
    auto* recipient = dynamic_cast<::Cindervale::CindervaleLaunchAtTargetUIRecipient*>(
        GetLaunchRecipientFromReward(*rewardData));
    if (recipient == nullptr) {
        Engine::Log::Error("Unable to find launch recipient for reward of type " + rewardData->RewardID);
        return;
    }
    const bool isAttraction = databaseService && databaseService->AttractionDataFromCurrency(rewardData->RewardID);
    const bool isDragon = databaseService && databaseService->DragonDataFromCurrency(rewardData->RewardID);
    // Neither kind takes the currency template and a dragon alone takes the dragon one. An
    // attraction takes the attraction template, also when the id counts as both. An unset template
    // passes on as null and ends in SpawnLaunchAtTargetUI's error.
    Engine::GameObject* launchTemplate = !isAttraction && !isDragon ? CurrencyRewardLaunchTemplate.Get()
                                         : isDragon && !isAttraction ? DragonRewardLaunchTemplate.Get()
                                                                     : AttractionRewardLaunchTemplate.Get();
    auto* instanceTemplate =
        launchTemplate != nullptr ? launchTemplate->GetComponent<::Cindervale::LaunchAtTargetUIInstance>() : nullptr;
    // Without a source transform the flight starts from a default vector.
    const Engine::Vector3 start = fromTransform != nullptr ? fromTransform->position() : Engine::Vector3();
    ::Cindervale::LaunchAtTargetUIInstance* instance = SpawnLaunchAtTargetUI(
        recipient, start, rewardData->RewardAmountString, {}, instanceTemplate, true, false, fromUI);
    if (instance == nullptr) return;
    // The spawn was told not to destroy on arrival because this handler gives the icon back. The
    // recipient is known to exist here, so Launch cannot have reported the arrival before the
    // handler was added.
    if (instance->Launcher)
        instance->Launcher->OnTargetReached.Add(
            Engine::MakeDelegate(instance, &::Cindervale::LaunchAtTargetUIInstance::ReturnToPool));
    Engine::GameObject* launched = instance->gameObject();
    // IRewardLaunchItem is an interface, so the components are tried one by one with a cast. The
    // first that implements it shows the reward and the rest are left alone.
    for (int i = 0, n = launched->componentCount(); i < n; ++i) {
        if (auto* item = dynamic_cast<IRewardLaunchItem*>(launched->GetComponentAt(i))) {
            item->ShowLaunchedReward(rewardData, useBasicTimeline);
            break;
        }
    }
}

// ---- UIObjectEnabler ----------------------------------------------------------

void UIObjectEnabler::Awake() {
    Core::BaseBehaviour::Awake();
    Messenger::Broadcast<UIObjectEnabler*>(Message(MessageConstants::eMessageConstant::UIObjectEnablerAwake), this);
}

// Sends the awake message a second time, since registration ignores an enabler without a type.
// This suits objects that learn their type only after they wake.
void UIObjectEnabler::SetType(UIObjectType::eType aTargetType) {
    ObjectType = aTargetType;
    Messenger::Broadcast<UIObjectEnabler*>(Message(MessageConstants::eMessageConstant::UIObjectEnablerAwake), this);
}

void UIObjectEnabler::OnTeardown() {
    Core::BaseBehaviour::OnTeardown();
    // The service looks the enabler up by its current ObjectType, so the type must still be set
    // when this goes out.
    Messenger::Broadcast<UIObjectEnabler*>(Message(MessageConstants::eMessageConstant::UIObjectEnablerDestroyed),
                                           this);
}

// A case-sensitive search for a part of the id, where the first hit wins. An id such as
// "minigame_soft" holds both words and gives GameCurrency, so the order of the tests matters. An
// id with none of the three gives None, which registration ignores.
UIObjectType::eType UIObjectEnabler::GetObjectTypeFromCurrency(const std::string& currencyId) {
    if (currencyId.find("game") != std::string::npos) return UIObjectType::GameCurrency;
    if (currencyId.find("soft") != std::string::npos) return UIObjectType::SoftCurrency;
    if (currencyId.find("hard") != std::string::npos) return UIObjectType::HardCurrency;
    return UIObjectType::None;
}

ENGINE_COMPONENT(CindervaleUIService);

} // namespace Brasswick::UI
