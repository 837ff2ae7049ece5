/*
 * Connects the kernel's services to the idle framework: it passes loading and stage changes on to
 * the main object, grants rewards and sums up what generators collected by themselves while the
 * player was away. InitializeContent has to come first for a content, since the currencies, the
 * rewards and the offline subscriptions work on the managers it resolves. An offline catch-up runs
 * through three events: its start picks the generators, their collects add to a sum, its end
 * stores the duration. After a pause, Tick then opens the welcome-back dialog. A non-empty
 * _targetGenerators marks a catch-up that is still running.
 */
#include "game/main/TicworkService.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "economy/ICurrency.h"
#include "economy/GeneratorStates.h"
#include "economy/ICurrencyManager.h"
#include "economy/IProducerData.h"
#include "economy/IProducerEntities.h"
#include "economy/ProducerPlayerEvents.h"
#include "engine/core/Awaiters.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "game/content/CindervaleContent.h"
#include "game/content/CindervaleEventSettings.h"
#include "game/main/CindervaleMain.h"
#include "game/main/CindervaleUI.h"
#include "game/main/IWelcomeBackOverlay.h"
#include "idle/EventManager.h"
#include "idle/IContent.h"
#include "idle/IStage.h"
#include "idle/IStageData.h"
#include "idle/StaticDataManager.h"
#include "idle/OfflineEvents.h"
#include "idle/TicworkLog.h"
#include "kernel/CindervaleUserService.h"
#include "kernel/ConfigService.h"
#include "kernel/DragonUserData.h"
#include "device/AnalyticsService.h"
#include "kernel/Messenger.h"
#include "progression/rewards/GrantRewardPlayerEvent.h"
#include "progression/rewards/IReward.h"
#include "progression/rewards/RewardEvents.h"
#include "progression/rewards/RewardExceptions.h"

namespace Cindervale {

using Cindervale::CategoryEnums;
using Tag = CategoryEnums::eTagCategory;

// Beyond the base, just the reference to the main object is carried over. The managers, currencies
// and offline subscriptions belong to the source's content, so a copy needs its own
// InitializeContent.
TicworkService::TicworkService(const TicworkService& other)
    : ComponentImpl(other), _cindervaleMainInstance(other._cindervaleMainInstance) {}

// The UI, config and analytics services are optional, so code that uses them has to check for null
// first, as the methods below do.
void TicworkService::DeclareInjectedFields(Brasswick::Core::InjectedFields<TicworkService>& fields) {
    INJECT_PRIVATE_FIELD(fields, TicworkService, _userService);
    fields.Inject("_uiService", &TicworkService::_uiService, Engine::InjectOptions{.isPrivate = true, .optional = true});
    fields.Inject("_configService", &TicworkService::_configService,
                  Engine::InjectOptions{.isPrivate = true, .optional = true});
    fields.Inject("_analyticsService", &TicworkService::_analyticsService,
                  Engine::InjectOptions{.isPrivate = true, .optional = true});
}

// The copy constructor takes the main reference as it stands; here the clone map gets the chance
// to redirect it to the main object's own clone.
void TicworkService::RemapReferences(const Engine::CloneMap& map) { map.Remap(_cindervaleMainInstance); }

void TicworkService::SetCindervaleMainInstance(CindervaleMain* main) {
    _cindervaleMainInstance = Engine::Ref<CindervaleMain>(main);
}

Engine::Task<void> TicworkService::InitializeTicwork(std::string benchKey) {
    CindervaleMain* main = _cindervaleMainInstance.Get();
    if (!main)
        throw std::logic_error("[TicworkService][InitializeTicwork] The service holds no main object.");
    // The benchmark key and the front-end are handed over before the content initialisation is
    // awaited, so both are in place when it starts.
    main->SetBenchmarkKey(std::move(benchKey));
    // The game's front-end sits on the Gameplay view, when the UI has one.
    if (Brasswick::UI::UIService* ui = _uiService.Get()) {
        Brasswick::UI::ViewBase* gameplay = ui->GetView(Brasswick::UI::UIService::eBaseViewTypes::Gameplay);
        Ticwork::Cindervale::CindervaleUI* frontEnd =
            gameplay ? gameplay->GetComponent<Ticwork::Cindervale::CindervaleUI>() : nullptr;
        // Without a UI service, a Gameplay view or this component on it, no front-end is set and
        // the content is initialised all the same.
        if (frontEnd) {
            _cindervaleUIInstance = Engine::Ref<Ticwork::Cindervale::CindervaleUI>(frontEnd);
            main->SetCanvasUI(frontEnd);
        }
    }
    co_await main->InitializeContent();
}

Engine::Task<void> TicworkService::LoadGamePlay(
    bool fromBoot, std::string contentId, std::shared_ptr<Ticwork::Cindervale::CindervaleEventSettings> eventSettings) {
    return LoadGamePlayAsync(fromBoot, std::move(contentId), std::move(eventSettings));
}

Engine::Task<void> TicworkService::LoadGamePlayAsync(
    bool fromBoot, std::string contentId, std::shared_ptr<Ticwork::Cindervale::CindervaleEventSettings> eventSettings) {
    CindervaleMain* main = _cindervaleMainInstance.Get();
    if (!main)
        throw std::logic_error("[TicworkService][LoadGamePlay] The service holds no main object.");
    // At boot just the stage gameplay is loaded, and contentId and eventSettings have no effect.
    // Otherwise the order is settings, entities, game start, then stage gameplay, each step
    // awaited before the next.
    if (!fromBoot) {
        main->SetEventSettings(std::move(eventSettings));
        // Replaced before both calls below, so that the entities and the game start get the same
        // id.
        if (contentId.empty())
            contentId = main->DefaultContentId();
        co_await main->LoadEntities(contentId);
        co_await main->StartGame(contentId);
    }
    // A pending advance was carried out by the stage load, which left the new day's gameplay to here.
    co_await main->LoadStageGameplay(fromBoot);
}

void TicworkService::InitializeContent(std::shared_ptr<Ticwork::IDependencyContainer> container) {
    _ticworkDependencyContainer = std::move(container);
    _rewardManager = ResolveFromTicwork<Ticwork::IRewardManager>();
    _currencyManager = ResolveFromTicwork<Ticwork::ICurrencyManager>();
    // Must be resolved before SubscribeOffline, which subscribes on this manager.
    _eventManager = ResolveFromTicwork<Ticwork::IEventManager>();
    SubscribeOffline();
}

void TicworkService::SubscribeOffline() {
    // Removed first: each handler is subscribed once however often a content is set up.
    UnsubscribeOffline();
    // Without an event manager the old subscriptions are still gone and _offlineSubscribedTo stays
    // null, which makes the offline handlers and their clean-up do nothing.
    if (!_eventManager)
        return;
    _eventManager->Subscribe<Ticwork::OfflineProgressEvent>(Engine::MakeDelegate(this, &TicworkService::OnOfflineProgress));
    _eventManager->Subscribe<Ticwork::OfflineProgressEndEvent>(
        Engine::MakeDelegate(this, &TicworkService::OnOfflineProgressEnd));
    _offlineSubscribedTo = _eventManager;
}

// Works on the manager remembered at subscription, not on _eventManager: when a new content is set
// up, _eventManager already points to the new one, and the handlers would stay behind on the old.
void TicworkService::UnsubscribeOffline() {
    if (!_offlineSubscribedTo)
        return;
    _offlineSubscribedTo->Unsubscribe<Ticwork::OfflineProgressEvent>(
        Engine::MakeDelegate(this, &TicworkService::OnOfflineProgress));
    _offlineSubscribedTo->Unsubscribe<Ticwork::OfflineProgressEndEvent>(
        Engine::MakeDelegate(this, &TicworkService::OnOfflineProgressEnd));
    _offlineSubscribedTo = nullptr;
}

// Caches the first currency the manager lists for each of the three tags; with several under one
// tag, the list's order decides. A missing manager or an unused tag leaves null, replacing any
// earlier value.
void TicworkService::InitializeCurrencies() {
    auto first = [this](Tag tag) -> std::shared_ptr<Ticwork::ICurrency> {
        if (!_currencyManager)
            return nullptr;
        auto currencies = _currencyManager->GetCurrenciesWithTag(CategoryEnums::Name(tag));
        return currencies.empty() ? nullptr : currencies.front();
    };
    _gameCurrency = first(Tag::shrd_tag_currency_game);
    _softCurrency = first(Tag::shrd_tag_currency_soft);
    _hardCurrency = first(Tag::shrd_tag_currency_hard);
}

// Dropping the flag keeps Tick from opening a summary that was still waiting. The managers and the
// offline subscriptions stay in place.
void TicworkService::ClearContent() {
    _gameCurrency.reset();
    _softCurrency.reset();
    _hardCurrency.reset();
    _offlineProgressDataAvailable = false;
}

void TicworkService::Cleanup() {
    ClearTargetGenerators();
    if (CindervaleMain* main = _cindervaleMainInstance.Get())
        main->Cleanup();
    Brasswick::Core::Messenger::Cleanup();
}

// Null for any other tag, and also for these three when InitializeCurrencies found no currency, so
// callers have to check.
std::shared_ptr<Ticwork::ICurrency> TicworkService::GetCurrencyFromTag(Tag tag) const {
    switch (tag) {
    case Tag::shrd_tag_currency_hard:
        return _hardCurrency;
    case Tag::shrd_tag_currency_game:
        return _gameCurrency;
    case Tag::shrd_tag_currency_soft:
        return _softCurrency;
    default:
        return nullptr;
    }
}

// The reverse lookup, by static data id. Currencies that were not found are skipped, and if one id
// is cached under two tags the order game, soft, hard decides.
Tag TicworkService::GetTagFromCurrencyId(const std::string& currencyId) const {
    auto is = [&](const std::shared_ptr<Ticwork::ICurrency>& currency) {
        return currency && currency->staticDataId() == currencyId;
    };
    if (is(_gameCurrency))
        return Tag::shrd_tag_currency_game;
    if (is(_softCurrency))
        return Tag::shrd_tag_currency_soft;
    if (is(_hardCurrency))
        return Tag::shrd_tag_currency_hard;
    return Tag::None;
}

std::shared_ptr<Ticwork::IContent> TicworkService::LoadedContent() const {
    CindervaleMain* main = _cindervaleMainInstance.Get();
    return main ? main->content() : nullptr;
}

void TicworkService::AdvanceStage() {
    CindervaleMain* main = _cindervaleMainInstance.Get();
    std::shared_ptr<Ticwork::IContent> content = LoadedContent();
    if (!main || !content) {
        Engine::Log::Error("[TicworkService][AdvanceStage] No content is loaded to advance.");
        return;
    }
    // Collects of the ending stage's generators must not be counted any further; the sum gathered
    // so far is kept.
    ClearTargetGenerators();
    // Set before the stage ends and advances, so the flag already holds whenever the main object
    // reacts to the change.
    main->SetAutoLoadStage(true);
    content->EndStage();
    content->AdvanceStage();
}

void TicworkService::CompleteAscension(double ascensionScore) {
    std::shared_ptr<Ticwork::IContent> content = LoadedContent();
    if (!content) {
        Engine::Log::Error("[TicworkService][CompleteAscension] No content is loaded to complete the ascension of.");
        return;
    }
    content->EndAscension(ascensionScore);
}

// Takes one draw from `random` for a claimable reward and none otherwise. A null reward gives an
// empty list silently; one that cannot be claimed gives an empty list and a log entry.
std::vector<Ticwork::CurrencyAmount> TicworkService::CalculateReward(const std::shared_ptr<Ticwork::IReward>& reward,
                                                                     Engine::Random& random) const {
    if (!reward)
        return {};
    if (reward->CanClaim())
        return reward->CalculateRewards(random.Next());
    // Built to be logged with its reward attached, not thrown, so one unclaimable reward does not
    // stop the others in GrantRewards.
    Ticwork::InvalidRewardClaimException failure("Cannot claim Reward: <b>" + Ticwork::RewardIdOf(*reward) +
                                                 "</b>. Is the Reward Currency available?");
    failure.reward = reward;
    Ticwork::TicworkLog::LogException(failure);
    return {};
}

// Handles the ids in order and returns the amounts actually added, not merged per currency. Empty
// ids and rewards without amounts are skipped, and a repeated id is calculated and granted again.
std::vector<Ticwork::CurrencyAmount> TicworkService::GrantRewards(const std::vector<std::string>& rewardIds) {
    std::vector<Ticwork::CurrencyAmount> granted;
    if (!_rewardManager || !_currencyManager) {
        if (!rewardIds.empty())
            Engine::Log::Error("[TicworkService][GrantRewards] No content is set up; no reward was granted.");
        return granted;
    }
    // One clock-seeded draw seeds the generator of every reward of the call.
    Engine::Random seeder;
    Engine::Random random(seeder.Next());
    for (const std::string& id : rewardIds) {
        if (id.empty())
            continue;
        std::shared_ptr<Ticwork::IReward> reward = _rewardManager->GetReward(id);
        std::vector<Ticwork::CurrencyAmount> amounts = CalculateReward(reward, random);
        if (amounts.empty())
            continue;
        // The amounts are added before the event goes out, so its handlers run after the grant;
        // without an event manager the grant still stands.
        for (const Ticwork::CurrencyAmount& amount : amounts)
            _currencyManager->AddCurrencyAmount(amount.currencyId(), amount.currencyAmount());
        // Has to copy before `amounts` is moved into the event below, after which its contents can
        // no longer be relied on.
        granted.insert(granted.end(), amounts.begin(), amounts.end());
        if (_eventManager) {
            if (auto event = _eventManager->Get<Ticwork::RewardGrantedEvent>()) {
                event->SetReward(reward);
                event->SetCurrencyRewarded(std::move(amounts));
                _eventManager->Dispatch(event, reward);
            }
        }
    }
    return granted;
}

// Gives 0 without a matching content or a current stage, which a caller cannot tell apart from a
// stage whose index is 0.
int TicworkService::CurrentDayIndex() const {
    auto content = std::dynamic_pointer_cast<Ticwork::Cindervale::CindervaleContent>(ResolveFromTicwork<Ticwork::IContent>());
    return content && content->currentStage() ? content->absoluteStageIndex() : 0;
}

bool TicworkService::IsEventContent() const {
    CindervaleMain* main = _cindervaleMainInstance.Get();
    std::shared_ptr<Ticwork::Cindervale::CindervaleContent> content = main ? main->CindervaleContent() : nullptr;
    return content && content->IsEvent();
}

// Finds the first later stage that has a generator with this data id; the current stage does not
// count. Null when none follows or no content is loaded.
std::shared_ptr<Ticwork::IStageData> TicworkService::GetNextAttractionAppearanceStageData(
    const std::string& attractionMetadataId) const {
    auto content = std::dynamic_pointer_cast<Ticwork::Cindervale::CindervaleContent>(LoadedContent());
    std::shared_ptr<Ticwork::IStaticDataManager> staticData = ResolveFromTicwork<Ticwork::IStaticDataManager>();
    if (!content || !staticData)
        return nullptr;
    std::vector<std::shared_ptr<Ticwork::IStageData>> stages = staticData->GetAllData<Ticwork::IStageData>();
    // The absolute stage index is used as a position in this list, so both must follow the same
    // order. At index 4 the search starts at 5. The lower bound of 0 keeps a negative index from
    // turning into a huge unsigned one.
    for (size_t i = static_cast<size_t>(std::max(content->absoluteStageIndex() + 1, 0)); i < stages.size(); ++i) {
        if (!stages[i])
            continue;
        for (const auto& generator :
             staticData->GetDataForIds<Ticwork::IGeneratorEntityData>(stages[i]->generatorEntityIds()))
            if (generator && generator->generatorDataId() == attractionMetadataId)
                return stages[i];
    }
    return nullptr;
}

// Cuts the id at the first occurrence of kContentString, dropping the marker and what follows. An
// id without it comes back whole, one that starts with it comes back empty.
std::string TicworkService::GetContentIdSubstring(const std::string& contentId) {
    const std::size_t at = contentId.find(kContentString);
    return at == std::string::npos ? contentId : contentId.substr(0, at);
}

// ---- offline summary ----

void TicworkService::ClearTargetGenerators() {
    // These subscriptions were made per generator, so each must be removed with the same generator
    // instance, and while _offlineSubscribedTo still holds the manager.
    if (_offlineSubscribedTo)
        for (const std::shared_ptr<Ticwork::IGeneratorEntity>& generator : _targetGenerators)
            _offlineSubscribedTo->Unsubscribe<Ticwork::CollectFromGeneratorPlayerEvent>(
                Engine::MakeDelegate(this, &TicworkService::OnOfflineCollect), Ticwork::EventInstance(generator));
    _targetGenerators.clear();
}

void TicworkService::OnOfflineProgress(Ticwork::OfflineProgressEvent& offlineProgressEvent) {
    // A new catch-up starts from nothing: targets and sum of an earlier one are discarded, even if
    // no dialog ever showed them.
    ClearTargetGenerators();
    _autoCollectGeneratorAmount = 0;
    if (!_offlineSubscribedTo)
        return;
    for (const std::shared_ptr<Ticwork::ITimerListener>& listener : offlineProgressEvent.timerListeners()) {
        auto autoCollect = std::dynamic_pointer_cast<Ticwork::AutoCollectState>(listener);
        std::shared_ptr<Ticwork::IGeneratorEntity> generator = autoCollect ? autoCollect->generatorEntity() : nullptr;
        // Several listeners can lead to the same generator. It is taken once, as a second
        // subscription could count its collects twice.
        if (!generator || std::find(_targetGenerators.begin(), _targetGenerators.end(), generator) != _targetGenerators.end())
            continue;
        _targetGenerators.push_back(generator);
        _offlineSubscribedTo->Subscribe<Ticwork::CollectFromGeneratorPlayerEvent>(
            Engine::MakeDelegate(this, &TicworkService::OnOfflineCollect), Ticwork::EventInstance(generator));
    }
}

void TicworkService::OnOfflineCollect(Ticwork::CollectFromGeneratorPlayerEvent& collectEvent) {
    std::shared_ptr<Ticwork::IGeneratorEntity> generator = collectEvent.generatorEntity();
    // One event can stand for several collects: a payout of 25 with a count of 4 adds 100.
    if (generator)
        _autoCollectGeneratorAmount += generator->payout() * static_cast<double>(collectEvent.count());
}

void TicworkService::OnOfflineProgressEnd(Ticwork::OfflineProgressEndEvent& offlineProgressEndEvent) {
    // Ends the counting and, by emptying the list, tells OpenWelcomeBack that the sum is complete.
    ClearTargetGenerators();
    _lengthOfTimeOffline = offlineProgressEndEvent.timeOffline();
    // At start-up the day's start shows the summary itself.
    _offlineProgressDataAvailable = offlineProgressEndEvent.fromPause();
}

double TicworkService::MinMinutesOfflineForWelcomeBack() const {
    if (_configService && _configService->GameplayConfig)
        return _configService->GameplayConfig->MinMinutesOfflineForWelcomeBack;
    // Without a loaded config the default member value of GameplayConfig applies.
    return Brasswick::Core::GameplayConfig{}.MinMinutesOfflineForWelcomeBack;
}

void TicworkService::ShowWelcomeBack() {
    // Dropped at once: the wait for the dialog is a per-frame condition.
    ShowWelcomeBackAsync(Engine::Ref<TicworkService>(this));
}

// Returns the open dialog, or null when there is nothing to show or opening it failed.
Brasswick::UI::OverlayBase* TicworkService::OpenWelcomeBack() {
    const double amount = _autoCollectGeneratorAmount;
    // Minutes become milliseconds, the unit the offline time is compared in: 5 minutes give
    // 300000, and an absence of exactly that length still shows nothing.
    const double minimumMs = MinMinutesOfflineForWelcomeBack() * 60.0 * 1000.0;
    Brasswick::UI::UIService* ui = _uiService.Get();
    // A catch-up still running has not finished its sum.
    if (!ui || !_targetGenerators.empty() || amount <= 0 || static_cast<double>(_lengthOfTimeOffline) <= minimumMs)
        return nullptr;
    Brasswick::UI::OverlayBase* overlay = nullptr;
    try {
        // A dialog that is already there is reused and gets the new amount, instead of a second
        // one being opened.
        overlay = ui->GetOverlay(kWelcomeBackOverlay);
        if (!overlay)
            overlay = ui->ShowOverlay(kWelcomeBackOverlay, "", "", {}, false, false,
                                      Brasswick::UI::UILayer::eUILayer::Overlay);
    } catch (const std::exception& failure) {
        Engine::Log::Error(std::string("[TicworkService][ShowWelcomeBack] ") + failure.what());
        return nullptr;
    }
    if (auto* summary = dynamic_cast<IWelcomeBackOverlay*>(overlay))
        summary->InitializeContent(amount);
    // Reset after the dialog was requested, so a second call does not show the same earnings
    // again. The early returns above keep the sum.
    _autoCollectGeneratorAmount = 0;
    return overlay;
}

Engine::Task<void> TicworkService::ShowWelcomeBackAsync(Engine::Ref<TicworkService> self) {
    TicworkService* bridge = self.Get();
    if (!bridge)
        co_return;
    // Stays true while the dialog is open; when none opens, it is cleared again without a wait.
    bridge->_pendingWelcomeBackComplete = true;
    // Held as a Ref because it turns null once the overlay is destroyed, which ends the wait
    // below; a raw pointer would keep its old value.
    const Engine::Ref<Brasswick::UI::OverlayBase> shown(bridge->OpenWelcomeBack());
    if (shown.Get()) {
        // Made before the suspension: the predicate is no temporary of the co_await.
        Engine::Task<void> closed = Engine::WaitWhile([shown] { return shown.Get() != nullptr; });
        co_await closed;
    }
    // The bridge may have gone while the dialog was open.
    bridge = self.Get();
    if (bridge)
        bridge->_pendingWelcomeBackComplete = false;
}

void TicworkService::Tick() {
    if (!_offlineProgressDataAvailable)
        return;
    Brasswick::UI::UIService* ui = _uiService.Get();
    // The flag stays set on these early returns, so the summary waits until the Gameplay view is
    // active and no other overlay is in the way.
    if (!ui || !ui->IsViewActive(Brasswick::UI::UIService::eBaseViewTypes::Gameplay))
        return;
    // An open welcome-back dialog does not block: it is filled again with the new amount.
    if (ui->AnyActiveOverlays() && ui->GetOverlay(kWelcomeBackOverlay) == nullptr)
        return;
    // Cleared first, so each return from a pause gets one attempt, even if OpenWelcomeBack finds
    // the absence too short.
    _offlineProgressDataAvailable = false;
    ShowWelcomeBack();
}

void TicworkService::Pause(bool pause) {
    if (pause && _analyticsService) _analyticsService->LogSessionEnd();
}

void TicworkService::OnDestroy() {
    // Must come before UnsubscribeOffline, which sets to null the manager that the generators'
    // subscriptions are removed from.
    ClearTargetGenerators();
    UnsubscribeOffline();
    BaseBehaviour::OnDestroy();
}

// Created from its template.
ENGINE_COMPONENT(TicworkService);

} // namespace Cindervale
