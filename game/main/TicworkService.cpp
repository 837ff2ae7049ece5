#include "game/main/TicworkService.h"

#include <algorithm>
#include <utility>

#include "economy/ICurrency.h"
#include "economy/ICurrencyManager.h"
#include "economy/IProducerData.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "game/content/CindervaleContent.h"
#include "game/content/CindervaleEventSettings.h"
#include "game/main/CindervaleMain.h"
#include "idle/EventManager.h"
#include "idle/IContent.h"
#include "idle/IStage.h"
#include "idle/IStageData.h"
#include "idle/StaticDataManager.h"
#include "idle/TicworkLog.h"
#include "kernel/CindervaleUserService.h"
#include "kernel/DragonUserData.h"
#include "kernel/Messenger.h"
#include "progression/rewards/GrantRewardPlayerEvent.h"
#include "progression/rewards/IReward.h"
#include "progression/rewards/RewardEvents.h"
#include "progression/rewards/RewardExceptions.h"

namespace Cindervale {

using Cindervale::CategoryEnums;
using Tag = CategoryEnums::eTagCategory;

TicworkService::TicworkService(const TicworkService& other)
    : ComponentImpl(other), _cindervaleMainInstance(other._cindervaleMainInstance) {}

void TicworkService::DeclareInjectedFields(Brasswick::Core::InjectedFields<TicworkService>& fields) {
    INJECT_PRIVATE_FIELD(fields, TicworkService, _userService);
}

void TicworkService::RemapReferences(const Engine::CloneMap& map) { map.Remap(_cindervaleMainInstance); }

void TicworkService::SetCindervaleMainInstance(CindervaleMain* main) {
    _cindervaleMainInstance = Engine::Ref<CindervaleMain>(main);
}

Engine::Task<void> TicworkService::InitializeTicwork(std::string benchKey) {
    CindervaleMain* main = _cindervaleMainInstance.Get();
    if (!main)
        throw std::logic_error("[TicworkService][InitializeTicwork] The service holds no main object.");
    main->SetBenchmarkKey(std::move(benchKey));
    co_await main->InitializeContent();
}

bool TicworkService::AdvanceDayPending() const {
    std::shared_ptr<DragonUserData> user = _userService ? _userService->DragonUserData() : nullptr;
    return user && user->AdvanceDayPending;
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
    // Read before the stage load clears it.
    const bool advancePending = AdvanceDayPending();
    if (!fromBoot) {
        main->SetEventSettings(std::move(eventSettings));
        if (contentId.empty())
            contentId = main->DefaultContentId();
        co_await main->LoadEntities(contentId);
        co_await main->StartGame(contentId);
    }
    // A pending advance loaded the new day and its gameplay already.
    if (advancePending)
        co_return;
    co_await main->LoadStageGameplay(fromBoot);
}

void TicworkService::InitializeContent(std::shared_ptr<Ticwork::IDependencyContainer> container) {
    _ticworkDependencyContainer = std::move(container);
    _rewardManager = ResolveFromTicwork<Ticwork::IRewardManager>();
    _currencyManager = ResolveFromTicwork<Ticwork::ICurrencyManager>();
    _eventManager = ResolveFromTicwork<Ticwork::IEventManager>();
}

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

void TicworkService::ClearContent() {
    _gameCurrency.reset();
    _softCurrency.reset();
    _hardCurrency.reset();
}

void TicworkService::Cleanup() {
    if (CindervaleMain* main = _cindervaleMainInstance.Get())
        main->Cleanup();
    Brasswick::Core::Messenger::Cleanup();
}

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

std::vector<Ticwork::CurrencyAmount> TicworkService::CalculateReward(const std::shared_ptr<Ticwork::IReward>& reward,
                                                                     Engine::Random& random) const {
    if (!reward)
        return {};
    if (reward->CanClaim())
        return reward->CalculateRewards(random.Next());
    Ticwork::InvalidRewardClaimException failure("Cannot claim Reward: <b>" + Ticwork::RewardIdOf(*reward) +
                                                 "</b>. Is the Reward Currency available?");
    failure.reward = reward;
    Ticwork::TicworkLog::LogException(failure);
    return {};
}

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
        for (const Ticwork::CurrencyAmount& amount : amounts)
            _currencyManager->AddCurrencyAmount(amount.currencyId(), amount.currencyAmount());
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

int TicworkService::CurrentDayIndex() const {
    auto content = std::dynamic_pointer_cast<Ticwork::Cindervale::CindervaleContent>(ResolveFromTicwork<Ticwork::IContent>());
    return content && content->currentStage() ? content->absoluteStageIndex() : 0;
}

bool TicworkService::IsEventContent() const {
    CindervaleMain* main = _cindervaleMainInstance.Get();
    std::shared_ptr<Ticwork::Cindervale::CindervaleContent> content = main ? main->CindervaleContent() : nullptr;
    return content && content->IsEvent();
}

std::shared_ptr<Ticwork::IStageData> TicworkService::GetNextAttractionAppearanceStageData(
    const std::string& attractionMetadataId) const {
    auto content = std::dynamic_pointer_cast<Ticwork::Cindervale::CindervaleContent>(LoadedContent());
    std::shared_ptr<Ticwork::IStaticDataManager> staticData = ResolveFromTicwork<Ticwork::IStaticDataManager>();
    if (!content || !staticData)
        return nullptr;
    std::vector<std::shared_ptr<Ticwork::IStageData>> stages = staticData->GetAllData<Ticwork::IStageData>();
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

std::string TicworkService::GetContentIdSubstring(const std::string& contentId) {
    const std::size_t at = contentId.find(kContentString);
    return at == std::string::npos ? contentId : contentId.substr(0, at);
}

void TicworkService::Tick() {}

void TicworkService::Pause(bool) {}

// Created from its template.
ENGINE_COMPONENT(TicworkService);

} // namespace Cindervale
