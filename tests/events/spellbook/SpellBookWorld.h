#pragma once
// The world of the spell-book tests: the framework services of the reward tests (bus, store,
// entity cache, loader, framework clock on the stepped runtime, in-memory serializer, a wallet
// answering from a table) with the spell-book service bound in the framework container, the
// spell-book currency, the pools of the spell-book, content, stage, goal and currency events,
// the tuning asset in the kernel container and a game content whose day, kind and completed
// goals a test sets. The stepped clock starts at 2026-01-01 00:00:00 UTC.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cutscenes/ICindervaleContent.h"
#include "economy/CurrencyEvents.h"
#include "engine/core/GameObject.h"
#include "events/spellbook/SeasonSpellBook.h"
#include "events/spellbook/SeasonSpellBookService.h"
#include "events/spellbook/SpellBookEvents.h"
#include "events/spellbook/SpellBookRecords.h"
#include "idle/ContentInitializedEvent.h"
#include "idle/IContent.h"
#include "idle/IStage.h"
#include "idle/StageData.h"
#include "idle/StageEvents.h"
#include "kernel/ConfigService.h"
#include "kernel/DiContainer.h"
#include "kernel/GameplayConfig.h"
#include "progression/goals/GoalEvents.h"
#include "tests/progression/ProgressionTestSupport.h"
#include "tests/support/framework/FrameworkEventPools.h"
#include "tests/support/framework/GoalSlotsSavedData.h"
#include "tests/support/framework/IdOnlyContent.h"

namespace SpellBookTest {

using namespace Ticwork;
using namespace Ticwork::Cindervale;
using ProgressionTestSupport::T0;

inline constexpr const char* kSpellCurrency = "shrd_currency_spell_book";
inline constexpr int64_t kDay = 24LL * 60 * 60 * 1000;

class StageStandIn : public IStage {
public:
    std::string staticDataId() const override { return "stage"; }
    std::string instanceId() const override { return "stage"; }
    void Cleanup(const std::shared_ptr<IEntityCache>&) override {}
    std::shared_ptr<IModifiableData> modifiableData() const override { return nullptr; }
    std::shared_ptr<IStageSavedData> stageSavedData() const override { return saved; }

    std::shared_ptr<GoalSlotsSavedData> saved = std::make_shared<GoalSlotsSavedData>();
};

// A content of the game: its day, whether it is a live event's or on an end-game stage, and
// the goals completed on its stage are the test's to set.
class GameContent : public IdOnlyContent, public ICindervaleContent {
public:
    explicit GameContent(std::string id, int32_t day = 12, bool event = false)
        : IdOnlyContent(id), id(std::move(id)), day(day), event(event) {}
    std::string contentId() const override { return id; }
    bool hasCurrentStage() const override { return true; }
    int32_t absoluteStageIndex() const override { return day; }
    bool isEventContent() const override { return event; }
    std::string eventSettingsId() const override { return {}; }
    bool onEndGameStage() const override { return endGame; }
    std::shared_ptr<IStage> currentStage() const override { return stage; }

    void SetCompletedGoals(int32_t goals) { stage->saved->indices = {goals}; }

    std::string id;
    int32_t day;
    bool event;
    bool endGame = false;
    std::shared_ptr<StageStandIn> stage = std::make_shared<StageStandIn>();
};

// Five prizes of the spell-book tests: 10 hard currency per step of 100 points unless given.
inline std::vector<SpellBookPrizeData> Prizes(const std::vector<double>& targets, const std::string& currency = "gold") {
    std::vector<SpellBookPrizeData> prizes;
    for (size_t i = 0; i < targets.size(); ++i)
        prizes.emplace_back(currency, 10.0 * static_cast<double>(i + 1), "", targets[i]);
    return prizes;
}

inline std::shared_ptr<SeasonSpellBookData> Season(std::string id, std::string start, std::string end,
                                                   std::vector<SpellBookPrizeData> prizes, int32_t mainPrizeIndex = 0) {
    auto season = std::make_shared<SeasonSpellBookData>(std::move(id), std::move(start), std::move(end),
                                                        std::move(prizes), mainPrizeIndex);
    season->SetValues(10, 20, 30);
    return season;
}

class World : public ProgressionTestSupport::World {
public:
    explicit World(int32_t minDay = 12, int64_t startMs = T0) : ProgressionTestSupport::World(startMs) {
        kernel = Engine::GameObject::Create("Installer")->AddComponent<Brasswick::Core::DiContainer>();
        auto tuning = std::make_shared<Brasswick::Core::GameplayConfig>();
        tuning->MinDayForSpellbooks = minDay;
        kernel->Bind<Brasswick::Core::ConfigService>()->GameplayConfig = tuning;

        AddCurrencies({{kSpellCurrency, {}}, {"gold", {}}});
        pools->AddEventToPool<CurrencyChangedEvent>();
        pools->AddEventToPool<ContentInitializedEvent>();
        pools->AddEventToPool<StageInitializedEvent>();
        GoalEventPools::AddEventsToPools(*pools, rewardManager, wallet, events);
        pools->AddEventToPool<SpellBookInitializeEvent>();
        pools->AddEventToPool<SpellBookProgressUpdateEvent>();
        pools->AddEventToPool<SpellBookCompletePriceEvent>();
        pools->AddEventToPool<SeasonSpellBookCompleteEvent>();
        pools->AddEventToPool<SpellBookMainPrizeCompleteEvent>();
        pools->AddEventToPool<SeasonSpellBookStartEvent>();
        pools->AddEventToPool<SeasonSpellBookEndEvent>();
        pools->AddEventToPool<SeasonSpellBookResetEvent>();
        std::weak_ptr<IRewardManager> rewards = rewardManager;
        std::weak_ptr<ICurrencyManager> money = wallet;
        std::weak_ptr<IEventManager> bus = events;
        pools->AddEventToPool<SpellBookPrizeCollectRewardEvent>([rewards, money, bus] {
            return std::make_shared<SpellBookPrizeCollectRewardEvent>(rewards.lock(), money.lock(), bus.lock());
        });
        pools->AddEventToPool<SeasonSpellBookFinishEvent>([rewards, money, bus] {
            return std::make_shared<SeasonSpellBookFinishEvent>(rewards.lock(), money.lock(), bus.lock());
        });

        service = std::make_shared<SeasonSpellBookService>("season_spell_book", container, serializer, timerService,
                                                           events, loader);
        container->Bind<SeasonSpellBookService>(service);
        service->Load({});
    }
    ~World() { service->Cleanup(); }

    // A book built as the loader builds it, outside the service's list.
    std::shared_ptr<SeasonSpellBook> Book(const std::shared_ptr<SeasonSpellBookData>& data) {
        SpellBookParameters parameters;
        parameters.data = data;
        parameters.timerService = timerService;
        parameters.loaderService = loader;
        parameters.staticDataManager = store;
        parameters.eventManager = events;
        parameters.rewardManager = rewardManager;
        parameters.currencyManager = wallet;
        parameters.savedData = service->savedData();
        return std::make_shared<SeasonSpellBook>(std::move(parameters));
    }

    // The content becomes the framework's current one and is announced initialised.
    void InitializeContent(const std::shared_ptr<GameContent>& content) {
        container->Bind<IContent>(content);
        auto initialized = events->Get<ContentInitializedEvent>();
        initialized->SetContent(content);
        events->Dispatch(initialized);
        Engine::Runtime::Instance().Step(0);
    }
    void BeginStage() { events->Dispatch(events->Get<StageInitializedEvent>()); }
    // A goal claim as the bus delivers it (the claim itself pays nothing here).
    void ClaimGoal(const std::shared_ptr<GameContent>& content) {
        content->SetCompletedGoals(content->stage->saved->indices.at(0) + 1);
        events->Dispatch(events->Get<ClaimGoalPlayerEvent>());
    }
    // The currency changed by `difference` as the currency manager announces it.
    void GainSpellCurrency(double difference) {
        const double before = wallet->GetCurrencyAmount(kSpellCurrency);
        wallet->amounts[kSpellCurrency] = before + difference;
        auto changed = events->Get<CurrencyChangedEvent>();
        changed->Initialize(wallet->GetCurrency(kSpellCurrency), before, before + difference, difference);
        events->Dispatch(changed, wallet->GetCurrency(kSpellCurrency));
    }
    double SpellCurrency() const { return wallet->GetCurrencyAmount(kSpellCurrency); }

    Brasswick::Core::DiContainer* kernel = nullptr;
    std::shared_ptr<SeasonSpellBookService> service;
};

// The names of the five progress notices, in dispatch order.
class ProgressNotices {
public:
    explicit ProgressNotices(IEventManager& events) : _events(events) {
        _events.Subscribe<SpellBookProgressUpdateEvent>(Engine::MakeDelegate(this, &ProgressNotices::OnProgress));
        _events.Subscribe<SpellBookCompletePriceEvent>(Engine::MakeDelegate(this, &ProgressNotices::OnPrice));
        _events.Subscribe<SeasonSpellBookCompleteEvent>(Engine::MakeDelegate(this, &ProgressNotices::OnComplete));
        _events.Subscribe<SpellBookMainPrizeCompleteEvent>(Engine::MakeDelegate(this, &ProgressNotices::OnMain));
    }
    ~ProgressNotices() {
        _events.Unsubscribe<SpellBookProgressUpdateEvent>(Engine::MakeDelegate(this, &ProgressNotices::OnProgress));
        _events.Unsubscribe<SpellBookCompletePriceEvent>(Engine::MakeDelegate(this, &ProgressNotices::OnPrice));
        _events.Unsubscribe<SeasonSpellBookCompleteEvent>(Engine::MakeDelegate(this, &ProgressNotices::OnComplete));
        _events.Unsubscribe<SpellBookMainPrizeCompleteEvent>(Engine::MakeDelegate(this, &ProgressNotices::OnMain));
    }
    ProgressNotices(const ProgressNotices&) = delete;
    ProgressNotices& operator=(const ProgressNotices&) = delete;

    std::vector<std::string> names;

private:
    void OnProgress(SpellBookProgressUpdateEvent&) { names.push_back("ProgressUpdate"); }
    void OnPrice(SpellBookCompletePriceEvent&) { names.push_back("CompletePrice"); }
    void OnComplete(SeasonSpellBookCompleteEvent&) { names.push_back("SeasonComplete"); }
    void OnMain(SpellBookMainPrizeCompleteEvent&) { names.push_back("MainPrizeComplete"); }

    IEventManager& _events;
};

} // namespace SpellBookTest
