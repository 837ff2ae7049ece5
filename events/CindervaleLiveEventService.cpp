#include "events/CindervaleLiveEventService.h"

#include <algorithm>

#include "backend/CloudFunctionModels.h"
#include "engine/animation/Timeline.h"
#include "engine/core/Awaiters.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/ui/Label.h"
#include "backend/LiveEventLeaderBoardExtraData.h"
#include "events/leaderboard/LeaderBoardEventRewardsOverlay.h"
#include "game/content/CindervaleContent.h"
#include "game/content/CindervaleEventContent.h"
#include "game/content/CindervaleEventSettings.h"
#include "game/content/GameRecords.h"
#include "game/main/CindervaleMain.h"
#include "game/main/CindervaleSavedDataManager.h"
#include "game/main/TicworkService.h"
#include "gameplay/GameplayTuning.h"
#include "idle/DependencyContainer.h"
#include "idle/EventManager.h"
#include "idle/IContent.h"
#include "idle/TimerService.h"
#include "idle/TimerSubscription.h"
#include "kernel/CindervaleUserService.h"
#include "kernel/DateTimeUtility.h"
#include "kernel/DragonUserData.h"
#include "kernel/IAssetBundleService.h"
#include "game/content/RewardData.h"
#include "localization/ScriptLocalization.h"
#include "progression/events/EventSettingsEvents.h"
#include "progression/rewards/IReward.h"
#include "stage/EventMap.h"
#include "store/promotions/CindervalePromoService.h"
#include "ui/core/UIPlayableDirector.h"
#include "ui/core/ViewBase.h"
#include "ui/hud/CindervaleUIService.h"
#include "ui/hud/RewardOverlay.h"
#include "game/content/CindervaleDatabaseService.h"

namespace Cindervale {

namespace {

constexpr const char* kOverlayWaiting = "OverlayWaiting";
// Shown while switching when no event map was loaded.
constexpr const char* kDefaultLoadingOverlay = "OverlayLoading";

std::vector<GameplayLiveEvent> ForHud(const CindervaleLiveEventService::SettingsList& events) {
    std::vector<GameplayLiveEvent> listed;
    listed.reserve(events.size());
    for (const auto& settings : events)
        listed.push_back(GameplayLiveEvent{Brasswick::UI::ListObject::Of(settings), settings->instanceId(),
                                           settings->TimeRemaining()});
    return listed;
}

} // namespace

CindervaleLiveEventService::CindervaleLiveEventService()
    : _timerSubscription(std::make_shared<Ticwork::TimerSubscription>(SerializationInterval * 1000, true)) {}

CindervaleLiveEventService::~CindervaleLiveEventService() {
    _lifetime.Cancel();
    UnsubscribeBus();
}

void CindervaleLiveEventService::DeclareInjectedFields(
    Brasswick::Core::InjectedFields<CindervaleLiveEventService>& fields) {
    DeclareLiveEventFields(fields);
    const Engine::InjectOptions optional{.optional = true};
    fields.Inject("_uiService", &CindervaleLiveEventService::_uiService, optional);
    fields.Inject("_ticworkService", &CindervaleLiveEventService::_ticworkService, optional);
    fields.Inject("_userService", &CindervaleLiveEventService::_userService, optional);
    fields.Inject("_promoService", &CindervaleLiveEventService::_promoService, optional);
    fields.Inject("_assetBundleService", &CindervaleLiveEventService::_assetBundleService, optional);
    fields.Inject("_databaseService", &CindervaleLiveEventService::_databaseService, optional);
}

double CindervaleLiveEventService::StartOffset() const {
    const float seconds = static_cast<float>(Brasswick::Core::GameplayTuning::Config().EventComingSoonSeconds);
    return static_cast<double>(seconds / 86400.0f);
}

// ---- pairing ---------------------------------------------------------------------------

Engine::Task<void> CindervaleLiveEventService::LiveEventsReady() {
    if (!LiveEvents()) co_return;
    if (!_contentInitialized) {
        // Pairing needs the framework services of a loaded content; the login may come long before.
        Engine::Task<void> loaded = Engine::WaitUntil([this] { return _contentInitialized; }, _lifetime.Token());
        co_await loaded;
    }
    co_await InitializeEvent();
}

Engine::Task<void> CindervaleLiveEventService::InitializeEvent() { return Pair(true); }

Engine::Task<void> CindervaleLiveEventService::Pair(bool finishClaimed) {
    _events = {};
    std::vector<std::shared_ptr<CindervaleLiveEventInfo>> infos = LiveEventsInListOrder();
    std::vector<std::string> ids;
    for (const auto& info : infos)
        if (std::find(ids.begin(), ids.end(), info->EventSettingsId()) == ids.end())
            ids.push_back(info->EventSettingsId());
    if (!_eventContentService) co_return;
    std::vector<std::shared_ptr<Ticwork::IEventSettings>> entities = co_await _eventContentService->LoadEntities(ids);

    std::stable_sort(infos.begin(), infos.end(), [](const auto& a, const auto& b) {
        return a->EndTimeStamp() < b->EndTimeStamp();
    });
    SettingsList paired;
    for (const auto& info : infos) {
        auto found = std::find_if(entities.begin(), entities.end(), [&](const auto& entity) {
            return entity && entity->staticDataId() == info->EventSettingsId();
        });
        if (found == entities.end()) continue;
        auto settings = std::dynamic_pointer_cast<Settings>(*found);
        if (!settings) continue;
        entities.erase(found);
        // Not awaited: the settings set their timers once their prize table is loaded.
        settings->Initialize(info);
        paired.push_back(std::move(settings));
    }
    _events = std::move(paired);
    if (finishClaimed) co_await FinishClaimedEvents();
}

Engine::Task<void> CindervaleLiveEventService::FinishClaimedEvents() {
    // A claim whose finish the backend refused: the rewards were shown, the
    // claimed mark stays. The finish is tried again, then the claim is tidied up.
    SettingsList claimed;
    for (const auto& settings : _events) {
        const auto& saved = settings->cindervaleEventSettingsSavedData();
        if (saved && saved->areRewardsClaimed() && settings->HasEnded()) claimed.push_back(settings);
    }
    for (const auto& settings : claimed) {
        std::string serverId = settings->ServerId();
        if (co_await FinishEvent(std::move(serverId))) co_await TidyUpClaim(settings);
    }
}

Engine::Task<void> CindervaleLiveEventService::TidyUpClaim(std::shared_ptr<Settings> eventSettings) {
    const auto& data = eventSettings->cindervaleEventSettingsData();
    const std::string contentId = data ? data->eventContentId() : std::string();
    const std::string settingsId = eventSettings->staticDataId();
    eventSettings->Reset();
    co_await Pair(false);
    UpdateEventList();
    if (_savedDataManager) co_await _savedDataManager->ClearSavedData(contentId, settingsId);
}

Engine::Task<void> CindervaleLiveEventService::InitializeEventMap() {
    if (!_assetBundleService || !_assetBundleService->DoesAssetBundleExist(EventMap::kBundleName)) co_return;
    auto maps = co_await _assetBundleService->GetAllAssetsAsync<EventMap>(EventMap::kBundleName);
    if (maps && !maps->empty() && maps->front()) _eventMap = maps->front();
}

// ---- content ---------------------------------------------------------------------------

Engine::Task<void> CindervaleLiveEventService::InitializeContent(
    std::shared_ptr<Ticwork::IContent> content, std::shared_ptr<Ticwork::IDependencyContainer> dependencyContainer) {
    UnsubscribeBus();
    if (_timerService) _timerService->Unsubscribe(this);
    _content = std::move(content);
    _eventContentService = std::dynamic_pointer_cast<Ticwork::Cindervale::CindervaleEventContentService>(
        ::Ticwork::ResolveOrNull<Ticwork::IEventContentService>(dependencyContainer));
    _eventManager = ::Ticwork::ResolveOrNull<Ticwork::IEventManager>(dependencyContainer);
    if (TicworkService* bridge = _ticworkService.Get()) _cindervaleMain = bridge->cindervaleMainInstance();
    _timerService = ::Ticwork::ResolveOrNull<Ticwork::ITimerService>(dependencyContainer);
    _savedDataManager = std::dynamic_pointer_cast<Ticwork::Cindervale::CindervaleSavedDataManager>(
        ::Ticwork::ResolveOrNull<Ticwork::ISavedDataManager>(dependencyContainer));
    _rewardManager = ::Ticwork::ResolveOrNull<Ticwork::IRewardManager>(dependencyContainer);
    _currencyManager = ::Ticwork::ResolveOrNull<Ticwork::ICurrencyManager>(dependencyContainer);
    SubscribeBus();
    if (IsEventWorld() && _timerService) _timerService->Subscribe(shared_from_this());
    _contentInitialized = true;
    co_return;
}

void CindervaleLiveEventService::ClearContent() {
    UnsubscribeBus();
    _contentInitialized = false;
    if (_timerService) _timerService->Unsubscribe(this);
}

void CindervaleLiveEventService::SubscribeBus() {
    if (!_eventManager) return;
    _eventManager->Subscribe<Ticwork::EventStartedEvent>(
        Engine::MakeDelegate(this, &CindervaleLiveEventService::OnEventStarted));
    _eventManager->Subscribe<Ticwork::EventEndedEvent>(
        Engine::MakeDelegate(this, &CindervaleLiveEventService::OnEventEnded));
}

void CindervaleLiveEventService::UnsubscribeBus() {
    if (!_eventManager) return;
    _eventManager->Unsubscribe<Ticwork::EventStartedEvent>(
        Engine::MakeDelegate(this, &CindervaleLiveEventService::OnEventStarted));
    _eventManager->Unsubscribe<Ticwork::EventEndedEvent>(
        Engine::MakeDelegate(this, &CindervaleLiveEventService::OnEventEnded));
}

bool CindervaleLiveEventService::IsEventWorld() const {
    return std::dynamic_pointer_cast<Ticwork::Cindervale::CindervaleEventContent>(_content) != nullptr;
}

std::string CindervaleLiveEventService::CurrentContentId() const {
    return _content ? _content->staticDataId() : std::string();
}

void CindervaleLiveEventService::OnTimerEnded(int64_t) {
    auto world = std::dynamic_pointer_cast<Ticwork::Cindervale::CindervaleEventContent>(_content);
    if (!world) return;
    // Not awaited: the settings decide whether a report is due.
    if (std::shared_ptr<Settings> settings = world->cindervaleEventSettings()) settings->UpdateProgress(false);
}

void CindervaleLiveEventService::OnEventStarted(Ticwork::EventStartedEvent&) { UpdateEventList(); }

void CindervaleLiveEventService::OnEventEnded(Ticwork::EventEndedEvent& endedEvent) {
    const std::string endedId = endedEvent.eventContentId();
    if (std::shared_ptr<Settings> settings = FindPaired(endedId)) {
        const auto& data = settings->cindervaleEventSettingsData();
        const std::string worldId = data ? data->eventContentId() : std::string();
        if (std::shared_ptr<DragonUserData> user = _userService ? _userService->DragonUserData() : nullptr)
            std::erase(user->EventLoadFtueShown, worldId);
        if (Ticwork::Cindervale::CindervalePromoService* promos = _promoService.Get())
            promos->ClearPromosForContent(worldId);
    }
    UpdateEventList();
    CindervaleMain* main = _cindervaleMain.Get();
    const std::shared_ptr<Settings> playing = main ? main->EventSettings() : nullptr;
    if (playing && playing->instanceId() == endedId) {
        const auto& data = playing->cindervaleEventSettingsData();
        LoadContent(data ? data->claimInContentId() : std::string(), std::string());
    }
}

void CindervaleLiveEventService::UpdateEventList() const {
    Brasswick::UI::CindervaleUIService* ui = _uiService.Get();
    if (ui == nullptr) return;
    if (auto* gameplay =
            dynamic_cast<CindervaleGameplayView*>(ui->GetView(Brasswick::UI::UIService::eBaseViewTypes::Gameplay)))
        gameplay->UpdateEventList();
}

std::shared_ptr<CindervaleLiveEventService::Settings> CindervaleLiveEventService::FindPaired(
    const std::string& settingsId) const {
    for (const auto& settings : _events)
        if (settings->staticDataId() == settingsId) return settings;
    return nullptr;
}

// ---- switching worlds ------------------------------------------------------------------

void CindervaleLiveEventService::LoadContent(std::string contentId, std::string eventSettingsId) {
    LoadContentAsync(std::move(contentId), std::move(eventSettingsId));
}

Engine::Task<void> CindervaleLiveEventService::LoadContentAsync(std::string contentId, std::string eventSettingsId) {
    std::shared_ptr<Settings> settings;
    if (!eventSettingsId.empty()) {
        settings = FindPaired(eventSettingsId);
        if (!settings) {
            Engine::Log::Error("[CindervaleLiveEventService] No paired event " + eventSettingsId + " to enter");
            co_return;
        }
        // A refused join does not stop the switch: the next entry tries again.
        if (!settings->HasJoined()) {
            std::string serverId = settings->ServerId();
            co_await JoinEvent(std::move(serverId));
        }
    }
    std::string key = contentId;
    if (settings) key = settings->cindervaleEventSettingsData() ? settings->cindervaleEventSettingsData()->levelData() : "";
    const std::string overlayName = _eventMap ? _eventMap->GetLoadingOverlayName(key) : kDefaultLoadingOverlay;
    Brasswick::UI::CindervaleUIService* ui = _uiService.Get();
    Brasswick::UI::OverlayBase* overlay =
        ui ? ui->ShowOverlay(overlayName, "", "", {}, false, false, Brasswick::UI::UILayer::eUILayer::Overlay) : nullptr;
    // The switch starts once the overlay's opening timeline has run; an overlay
    // without one, or already open, lets it start at once.
    Brasswick::UI::UIPlayableDirector* opening = overlay ? overlay->activateDirector.Get() : nullptr;
    Engine::Ref<Engine::Timeline> timeline(opening ? opening->Director.Get() : nullptr);
    if (timeline && timeline->state() == Engine::TimelineState::Playing) {
        Engine::Task<void> opened = Engine::WaitUntil(
            [timeline] { return !timeline || timeline->state() != Engine::TimelineState::Playing; }, _lifetime.Token());
        co_await opened;
    }
    std::exception_ptr failure;
    try {
        if (TicworkService* bridge = _ticworkService.Get()) co_await bridge->LoadGamePlay(false, contentId, settings);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) SwitchFailed(failure, overlayName);
}

void CindervaleLiveEventService::SwitchFailed(const std::exception_ptr& failure, const std::string& loadingOverlay) {
    // Half in one world, half in the other: the game cannot go on, and says so instead of
    // leaving the loading screen up for good.
    Engine::Application::SetExitCode(1);
    Brasswick::UI::CindervaleUIService* ui = _uiService.Get();
    if (ui != nullptr) ui->DismissOverlay(loadingOverlay);
    auto quit = [](Brasswick::UI::OverlayBase&) { Engine::Application::Quit(); };
    auto show = [&](const std::exception& e) {
        Engine::Log::Exception(e);
        if (ui == nullptr || ui->ShowFailure(Brasswick::Core::Localization::ScriptLocalization::Get(
                                                 "TXT_ERROR_LOADING_GAMEPLAY_TITLE"),
                                             Brasswick::Core::Localization::ScriptLocalization::Get(
                                                 "TXT_ERROR_LOADING_GAMEPLAY_DESCRIPTION"),
                                             e, quit) == nullptr)
            Engine::Application::Quit();
    };
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        show(e);
    } catch (...) {
        show(std::runtime_error("[CindervaleLiveEventService] The switch of worlds failed"));
    }
}

// ---- lists -----------------------------------------------------------------------------

CindervaleLiveEventService::SettingsList CindervaleLiveEventService::GetActiveEvents() const {
    SettingsList kept;
    const std::string here = CurrentContentId();
    for (const auto& settings : _events)
        if (settings->isActive() && settings->TimeUntilStart() < 0 && !settings->CanClaimRewards(here))
            kept.push_back(settings);
    return kept;
}

CindervaleLiveEventService::SettingsList CindervaleLiveEventService::GetComingSoonEvents() const {
    SettingsList kept;
    for (const auto& settings : _events)
        if (settings->HasServerData() && settings->IsComingSoon()) kept.push_back(settings);
    return kept;
}

CindervaleLiveEventService::SettingsList CindervaleLiveEventService::GetCompletedEvents() const {
    SettingsList kept;
    const std::string here = CurrentContentId();
    for (const auto& settings : _events)
        if (settings->CanClaimRewards(here)) kept.push_back(settings);
    return kept;
}

CindervaleLiveEventService::SettingsList CindervaleLiveEventService::GetRelevantEvents() const {
    SettingsList kept;
    if (!_content) return kept;
    const std::string here = CurrentContentId();
    for (const auto& settings : _events)
        if ((settings->HasServerData() && settings->IsComingSoon()) || settings->isActive() ||
            settings->CanClaimRewards(here))
            kept.push_back(settings);
    return kept;
}

std::vector<GameplayLiveEvent> CindervaleLiveEventService::CompletedEvents() const { return ForHud(GetCompletedEvents()); }
std::vector<GameplayLiveEvent> CindervaleLiveEventService::ComingSoonEvents() const {
    return ForHud(GetComingSoonEvents());
}
std::vector<GameplayLiveEvent> CindervaleLiveEventService::ActiveEvents() const { return ForHud(GetActiveEvents()); }

std::shared_ptr<CindervaleLiveEventInfo> CindervaleLiveEventService::LiveEventFor(const std::string& eventId) const {
    auto found = LiveEvents()->find(eventId);
    return found != LiveEvents()->end() ? found->second : nullptr;
}

std::shared_ptr<CindervaleLiveEventInfo> CindervaleLiveEventService::GetLiveEventInfo(
    const std::string& eventSettingsId) const {
    for (const auto& info : LiveEventsInListOrder())
        if (info->EventSettingsId() == eventSettingsId) return info;
    return nullptr;
}

void CindervaleLiveEventService::UpdateTimeText(Engine::Label* label, const std::shared_ptr<Settings>& ev) {
    if (label == nullptr || !ev) return;
    label->SetText(std::string());
    if (!ev->HasServerData()) return;
    int64_t milliseconds = 0;
    if (ev->TimeUntilStart() >= 1)
        milliseconds = ev->TimeUntilStart();
    else if (ev->TimeRemaining() >= 1)
        milliseconds = ev->TimeRemaining();
    else
        return;
    label->SetText(
        Brasswick::Core::DateTimeUtility::GetTwoValueTime(Engine::TimeSpan::FromMilliseconds(milliseconds), " "));
    label->gameObject()->SetActive(true);
}

// ---- progress --------------------------------------------------------------------------

Engine::Task<void> CindervaleLiveEventService::UpdateProgress(std::string eventId, double finalValue,
                                                              double currentValue, double payoutPerMillisecond,
                                                              int64_t adBonusEndTime, double adBonusValue) {
    // A join the backend refused at the world's entry is asked again before each report.
    if (std::shared_ptr<CindervaleLiveEventInfo> info = LiveEvents() ? LiveEventFor(eventId) : nullptr;
        info && !info->Joined())
        co_await JoinEvent(eventId);
    Brasswick::UI::LeaderBoard::LiveEventLeaderBoardExtraData record;
    record.Progress = currentValue;
    record.PayoutPerMillisecond = payoutPerMillisecond;
    record.AdBonusEndTime = adBonusEndTime;
    record.AdBonusValue = adBonusValue;
    Engine::Json::Value extraData = Engine::Json::ToJson(record);
    co_await UpdateEventProgress(std::move(eventId), finalValue, std::move(extraData));
    // Saved whatever the answer: the next report tries again.
    if (_userService) _userService->SaveUser();
}

// ---- claim -----------------------------------------------------------------------------

void CindervaleLiveEventService::ClaimEventRewards(
    const std::shared_ptr<Settings>& eventSettings,
    const std::shared_ptr<Brasswick::Services::Models::CalculateEventRewardsResponse>& response) {
    ClaimEventRewardsAsync(eventSettings, response);
}

Engine::Task<void> CindervaleLiveEventService::ClaimEventRewardsAsync(
    std::shared_ptr<Settings> eventSettings,
    std::shared_ptr<Brasswick::Services::Models::CalculateEventRewardsResponse> response) {
    if (!eventSettings) co_return;
    Brasswick::UI::CindervaleUIService* ui = _uiService.Get();
    if (!response) {
        // Nothing was computed: the event stays on the server and in the lists.
        if (ui) ui->DismissOverlay(kOverlayWaiting);
        co_return;
    }
    if (_claiming) {
        Engine::Log::Warning("[CindervaleLiveEventService] A claim is already under way");
        co_return;
    }
    _claiming = true;
    // The claim may outlive its caller's frame (a rewards dialog left open at the app's end):
    // the service stays while the claim's frame, and the mark it clears, exist.
    const std::shared_ptr<CindervaleLiveEventService> self = shared_from_this();
    struct ClaimDone {
        bool& claiming;
        ~ClaimDone() { claiming = false; }
    } done{_claiming};

    // Granted before the finish call, in the same step as the settings saved the claimed mark:
    // whatever flush keeps the mark keeps the grant, so a game ended while the finish call
    // waits loses nothing, and the mark keeps the event from being claimed again.
    GrantedEventRewards granted = GrantEventRewards(*eventSettings, *response);
    if (ui) ui->ShowOverlay(kOverlayWaiting, "", "", {}, false, false, Brasswick::UI::UILayer::eUILayer::Overlay);
    std::string serverId = eventSettings->ServerId();
    const bool finished = co_await FinishEvent(std::move(serverId));
    if ((ui = _uiService.Get())) ui->DismissOverlay(kOverlayWaiting);
    co_await ShowEventRewards(eventSettings, response, std::move(granted));
    // A refused finish keeps the claimed mark; the next pairing finishes and tidies up.
    if (finished) co_await TidyUpClaim(eventSettings);
}

CindervaleLiveEventService::GrantedEventRewards CindervaleLiveEventService::GrantEventRewards(
    const Settings& eventSettings, const Brasswick::Services::Models::CalculateEventRewardsResponse& response) {
    GrantedEventRewards granted;
    TicworkService* bridge = _ticworkService.Get();
    if (bridge == nullptr) return granted;
    granted.rewards = bridge->GrantRewards(response.rewards);
    // A leaderboard event's prizes, for the settings that have a prize table.
    if (response.leaderBoardResults && eventSettings.leaderBoardRewards())
        granted.prizes = bridge->GrantRewards(response.leaderBoardResults->prizes);
    return granted;
}

Engine::Task<void> CindervaleLiveEventService::ShowEventRewards(
    std::shared_ptr<Settings> eventSettings,
    std::shared_ptr<Brasswick::Services::Models::CalculateEventRewardsResponse> response,
    GrantedEventRewards granted) {
    if (!response || !eventSettings) co_return;
    using Brasswick::Core::Localization::ScriptLocalization;
    // Arguments are locals: a temporary inside a co_await expression must not outlive a destroyed frame.
    const auto& data = eventSettings->cindervaleEventSettingsData();
    const std::string title = ScriptLocalization::Get(data ? data->title() : std::string(), true);
    co_await ShowGranted(std::move(granted.rewards), title);

    const std::shared_ptr<Brasswick::Services::Models::LeaderBoardEventResponse>& results =
        response->leaderBoardResults;
    const std::shared_ptr<Ticwork::Cindervale::LeaderBoardRewards>& table = eventSettings->leaderBoardRewards();
    std::vector<Ticwork::CurrencyAmount> prizes = std::move(granted.prizes);
    if (!results || !table || prizes.empty()) co_return;
    const Ticwork::Cindervale::LeaderBoardRewardsRankData* rank = FindRank(*table, results->rankId);
    co_await ShowLeaderBoardRank(results->position, rank);
    const std::string prizesTitle = ScriptLocalization::Get("TXT_LEADERBOARD_REWARDS", true);
    co_await ShowGranted(std::move(prizes), prizesTitle);
}

Engine::Task<void> CindervaleLiveEventService::ShowGranted(std::vector<Ticwork::CurrencyAmount> amounts,
                                                           std::string title) {
    Brasswick::UI::CindervaleUIService* ui = _uiService.Get();
    if (amounts.empty() || ui == nullptr) co_return;
    auto* rewards = dynamic_cast<Brasswick::UI::RewardOverlay*>(ui->ShowOverlay(
        Brasswick::UI::RewardOverlay::kOverlayRewards, title, "", {}, false, false,
        Brasswick::UI::UILayer::eUILayer::Overlay));
    if (rewards == nullptr) co_return;
    rewards->PopulateRewards(RewardData::FromTicworkRewardList(amounts, _currencyManager, _databaseService));
    rewards->SetTitle(title);  // filling the dialog puts the generic title back
    co_await rewards->WaitUntilClose();
}

const Ticwork::Cindervale::LeaderBoardRewardsRankData* CindervaleLiveEventService::FindRank(
    const Ticwork::Cindervale::LeaderBoardRewards& table, const std::string& rankId) {
    if (!table.data()) return nullptr;
    for (const auto& rank : table.data()->ranks())
        if (rank.id() == rankId) return &rank;
    return nullptr;
}

Engine::Task<void> CindervaleLiveEventService::ShowLeaderBoardRank(
    int position, const Ticwork::Cindervale::LeaderBoardRewardsRankData* rank) {
    Brasswick::UI::CindervaleUIService* ui = _uiService.Get();
    if (ui == nullptr) co_return;
    auto* overlay = dynamic_cast<LeaderBoardEventRewardsOverlay*>(ui->ShowOverlay(
        kOverlayLeaderBoardEventRewards, "", "", {}, false, false, Brasswick::UI::UILayer::eUILayer::Overlay));
    if (overlay == nullptr) co_return;
    overlay->Initialize(position, rank);
    co_await overlay->WaitUntilClose();
}

} // namespace Cindervale
