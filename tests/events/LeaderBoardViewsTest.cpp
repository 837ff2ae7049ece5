// The event leaderboard on its shipped templates and the stepped clock: rows carried on from
// their progress records and ranked again, positions with trophies and prize images, the
// name pool kept in the preferences, overlapping fetches, the prize-table dialog with its
// bands and rewards, and the dialog of the event's end.
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "backend/PlayerInfo.h"
#include "economy/CurrencyEvents.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/io/Preferences.h"
#include "engine/text/Localization.h"
#include "events/CindervaleLiveEventInfo.h"
#include "events/ICindervaleLiveEventService.h"
#include "events/leaderboard/LeaderBoardEntryItem.h"
#include "events/leaderboard/LeaderBoardEventRewardsOverlay.h"
#include "events/leaderboard/LeaderBoardRanksView.h"
#include "events/leaderboard/LeaderBoardRewardsOverlay.h"
#include "events/leaderboard/LeaderBoardService.h"
#include "events/leaderboard/LeaderBoardView.h"
#include "game/content/CindervaleEventSettings.h"
#include "game/content/GameRecords.h"
#include "game/main/CindervaleMain.h"
#include "game/main/TicworkService.h"
#include "kernel/CindervaleUserService.h"
#include "kernel/ConfigService.h"
#include "kernel/DiContainer.h"
#include "kernel/KernelServicesTestSupport.h"
#include "kernel/Messenger.h"
#include "kernel/RandomService.h"
#include "progression/ProgressionTestSupport.h"
#include "progression/events/EventContentEvents.h"
#include "progression/rewards/CurrencyReward.h"
#include "tests/support/framework/FrameworkEventPools.h"
#include "tests/support/framework/IdOnlyContent.h"
#include "support/game/LiveEventInfos.h"
#include "tests/support/engine/TestPaths.h"
#include "tests/events/EventViewDoubles.h"
#include "ui/core/UIService.h"

namespace {

using namespace ProgressionTestSupport;
using namespace Ticwork;
using ::Cindervale::LeaderBoardEntryItem;
using ::Cindervale::LeaderBoardView;
using Brasswick::Core::LeaderBoard::LiveEventLeaderBoardEntryInfo;
using Ticwork::Cindervale::CindervaleEventSettings;
using Ticwork::Cindervale::CindervaleEventSettingsData;
using Ticwork::Cindervale::LeaderBoardRewardsData;
using Ticwork::Cindervale::LeaderBoardRewardsRankData;
namespace UI = Brasswick::UI;
namespace Models = Brasswick::Core::Halvix::Client::Models;

// Times in these tests are in milliseconds: a minute is 60000 and an hour 3600000.
constexpr int64_t MINUTE = 60 * 1000;
constexpr int64_t HOUR = 60 * MINUTE;
constexpr const char* kMainContent = "mg01_content";
// Build gives this id to PlayerInfo. A board row with the same id counts as the player's own and
// shows the local progress instead of the server's value.
constexpr const char* kMe = "ME-1";
// Name picks are stored as indices into this list: 3 stands for "Drake", and with five names 99
// lies past the end.
const std::vector<std::string> kPool = {"Ash", "Birch", "Cinder", "Drake", "Ember"};

using Rows = Brasswick::Core::LeaderBoard::LiveEventLeaderBoardEntries;

// Builds the progress record a row carries as text. std::to_string writes a double with six
// decimals, so a rate of 0.5 becomes 0.500000, and a rate too small for six decimals would turn
// into zero.
std::string Record(double p, double r, int64_t e, double b) {
    return "{\"Progress\":" + std::to_string(p) + ",\"PayoutPerMillisecond\":" + std::to_string(r) +
           ",\"AdBonusEndTime\":" + std::to_string(e) + ",\"AdBonusValue\":" + std::to_string(b) + "}";
}

// With the defaults a row has no progress record, so its server value is what gets ranked. A row
// that should grow with time needs both a record and the time of its upload.
std::shared_ptr<LiveEventLeaderBoardEntryInfo> Row(std::string id, double value, std::string extra = {},
                                                   int64_t lastUpdate = 0, std::string displayName = {}) {
    auto row = std::make_shared<LiveEventLeaderBoardEntryInfo>();
    row->PlayerId = std::move(id);
    row->Value = value;
    row->ExtraData = std::move(extra);
    row->LastUpdate = lastUpdate;
    row->DisplayName = std::move(displayName);
    return row;
}

// Answers each board request with the next pending completion, or at once with `rows`.
class FakeLeaderBoardApi : public Brasswick::Core::LeaderBoard::ILeaderBoardApi {
public:
    using Entries = Brasswick::Core::LeaderBoard::LeaderBoardEntries;
    // The rest of the interface answers at once with empty, null or true results. Only
    // GetLiveEventLeaderBoard notes its requests and can hold them back.
    Engine::Task<Entries> GetLeaderBoard(std::string, int32_t, int32_t) override { return Engine::Task<Entries>::FromResult({}); }
    Engine::Task<Entries> GetLeaderBoardAroundPlayer(std::string, int32_t) override { return Engine::Task<Entries>::FromResult({}); }
    Engine::Task<Entries> GetFriendLeaderBoard(std::string, int32_t, int32_t) override { return Engine::Task<Entries>::FromResult({}); }
    Engine::Task<bool> UpdatePlayerStatistic(std::string, int32_t) override { return Engine::Task<bool>::FromResult(true); }
    Engine::Task<std::shared_ptr<Brasswick::Core::LeaderBoard::StatisticInfo>> GetPlayerStatistic(std::string) override {
        return Engine::Task<std::shared_ptr<Brasswick::Core::LeaderBoard::StatisticInfo>>::FromResult(nullptr);
    }
    Engine::Task<Brasswick::Core::LeaderBoard::StatisticInfos> GetPlayerStatistics(std::vector<std::string>) override {
        return Engine::Task<Brasswick::Core::LeaderBoard::StatisticInfos>::FromResult(nullptr);
    }
    // The id is noted before the choice between the two modes, so held requests are counted as
    // well.
    Engine::Task<Rows> GetLiveEventLeaderBoard(std::string liveEventId) override {
        requested.push_back(liveEventId);
        if (!holdAnswers) return Engine::Task<Rows>::FromResult(rows);
        // Held completions lie in the order of the requests, and a test picks one by index. That
        // lets it answer the second request before the first. An index stays good when the vector
        // grows, where a reference to an element might not.
        pending.emplace_back();
        return pending.back().Task();
    }
    Engine::Task<Rows> GetLiveEventLeaderBoardAroundPlayer(std::string, int32_t) override {
        return Engine::Task<Rows>::FromResult({});
    }
    Engine::Task<Rows> GetFriendLiveEventLeaderBoard(std::string, int32_t, int32_t) override {
        return Engine::Task<Rows>::FromResult({});
    }

    Rows rows;
    // Read at the moment of a request, so switching it does not touch requests already made.
    bool holdAnswers = false;
    std::vector<Engine::TaskCompletionSource<Rows>> pending;
    std::vector<std::string> requested;
};
ENGINE_CLASS(FakeLeaderBoardApi, Brasswick::Core::LeaderBoard::ILeaderBoardApi);


// Holds every entity load until the test lets it through, each on its own.
class GatedLoader : public LoaderService {
public:
    using LoaderService::LoaderService;
    // Adds one gate for each call, so the size of the list also tells how many loads have been
    // asked for.
    Engine::Task<Entity> LoadEntityOfType(EntityLoadTypes types, std::string dataId) override {
        gates.emplace_back();
        return Gated(this, gates.back().Task(), types, std::move(dataId));
    }
    std::vector<Engine::TaskCompletionSource<bool>> gates;

private:
    // The arguments are taken by value because the coroutine is suspended at the gate after its
    // caller has returned, and references to the caller's variables would dangle by then. The
    // loader itself is a plain pointer and has to outlive the loads that still wait. The gate's
    // value is ignored: completing it is what lets the load go on.
    static Engine::Task<Entity> Gated(GatedLoader* self, Engine::Task<bool> gate, EntityLoadTypes types, std::string dataId) {
        co_await gate;
        // The qualified name calls the base loader directly. A plain virtual call would come back
        // to the override above and wait at yet another gate.
        co_return co_await self->LoaderService::LoadEntityOfType(types, std::move(dataId));
    }
};
ENGINE_CLASS(GatedLoader, ILoaderService);

// Reaches the settings' handler of event-currency gains, which is how the local progress grows.
struct SettingsProgress : CindervaleEventSettings {
    using CindervaleEventSettings::OnCurrencyChanged;
};

// The sample event "halloween" as a leaderboard event of group 7 ending in an hour, with a
// prize table of nine bands (1, 2-3, 4-10, then one place each) paying gems.
class LeaderBoardViewsTest : public ::testing::Test {
protected:
    // The standard fixture has a prize table and an event that ends an hour from now.
    void SetUp() override { Build(true); }

    // Sets the stage in order of dependence: clean global stores, the kernel with its services,
    // the content records, the settings loaded from them and paired with a live event, and last
    // the framework object and the bridge. A failed assertion returns from here at once. The test
    // body is then not run, but TearDown is and meets a half-built fixture.
    void Build(bool withPrizeTable, int64_t endIn = HOUR) {
        Engine::Resources::SetRoot(TestSupport::SourceDir() / "data");
        Engine::Resources::ClearCache();
        // Stored name picks live in the preferences, and one left by an earlier test would decide
        // the names in this one.
        Engine::Preferences::Default().DeleteAll();
        // "Me" is in mixed case on purpose: the rows show "ME", which proves that the view changes
        // the case. "Rank {0}" takes a single place or a range such as 2-3.
        ASSERT_TRUE(Engine::LocalizationManager::Instance().LoadFromJsonText(
            R"({"languages": [{"code": "en"}], "terms": {"TXT_LEADERBOARD_ME": {"en": "Me"}, "TXT_RANK": {"en": "Rank {0}"}}})",
            "leaderboard-terms.json"));
        installer = Engine::GameObject::Create("Installer");
        kernel = installer->AddComponent<Brasswick::Core::DiContainer>();
        kernel->Bind<EventViewDoubles::QuietLiveEvents>(true);
        kernel->Bind<::Cindervale::CindervaleUserService>(false, true)->CreateDataObject();
        api = kernel->Bind<FakeLeaderBoardApi>(true);
        kernel->Bind<Brasswick::Services::CindervaleLeaderBoardService>();
        kernel->Bind<Brasswick::Core::Backend::PlayerInfo>(true)->SetId(kMe);
        kernel->Bind<Brasswick::Core::RandomService>();
        auto config = std::make_shared<Brasswick::Core::GameplayConfig>();
        config->LeaderBoardNamesPool = kPool;
        // The fixture keeps its own pointer, so this config stays alive when a test puts another
        // one into the service.
        gameplayConfig = config;
        kernel->Bind<Brasswick::Core::ConfigService>()->GameplayConfig = config;
        ui = EventViewDoubles::BindEventDialogs(*kernel, uiTemplate);
        bridge = kernel->BindFromNewObject<::Cindervale::TicworkService>();
        // Comes after the last kernel binding, so that a service may depend on one bound later
        // than itself.
        kernel->ResolveDependencies(false);

        EventViewDoubles::AddEventViewPools(world);
        // r_range pays between 2 and 5, while r_same has equal bounds and so one fixed amount. The
        // id r_missing, named by a band below, is deliberately not among these records.
        world.AddRecords<IRewardData>({std::make_shared<CurrencyRewardData>("r_gems", "gems", 50, 50),
                                       std::make_shared<CurrencyRewardData>("r_range", "gems", 2, 5),
                                       std::make_shared<CurrencyRewardData>("r_same", "gems", 3, 3),
                                       std::make_shared<ScriptedRewardData>("r_scripted")});
        auto data = std::make_shared<CindervaleEventSettingsData>("halloween", "ev_halloween", kMainContent,
                                                                  std::vector<MilestoneRewardPair>{}, 3 * 3600, "",
                                                                  "TXT_TITLE", "TXT_BODY");
        // Gains of this currency count as event progress. GainProgress has to report the same one.
        data->SetGameCurrencyId("gold");
        world.AddRecords<IEventSettingsData>({data});
        if (withPrizeTable) {
            // The second band names the unknown reward between two good ones, which shows what a
            // single bad id does to the prizes around it.
            std::vector<LeaderBoardRewardsRankData> bands = {{"b1", 1, 1, {"r_gems", "r_range"}},
                                                             {"b2", 2, 3, {"r_gems", "r_missing", "r_same"}},
                                                             {"b3", 4, 10, {"r_same"}}};
            // Six bands of one place each, 11 to 16, bring the table to nine. That is enough to
            // run past the last of the generic present images.
            for (int place = 11; place <= 16; ++place)
                bands.push_back({"b" + std::to_string(place), place, place, {"r_same"}});
            world.AddRecords<LeaderBoardRewardsData>({std::make_shared<LeaderBoardRewardsData>("halloween", bands)});
        }
        // Loaded only now, because the settings are built from the records added above.
        settings = EventViewDoubles::LoadEventSettings(world, "halloween", kMainContent);
        ASSERT_NE(settings, nullptr);

        // The event began a minute ago. "srv_lb" is the server's id, which board requests carry,
        // and "halloween" is the id that leads to the static data.
        auto model = ::Cindervale::Testing::LiveEventModel("srv_lb", "halloween", Now() - MINUTE, Now() + endIn, true);
        model->Type = Models::EventType::LeaderBoard;
        model->Group = 7;
        auto info = std::make_shared<::Cindervale::CindervaleLiveEventInfo>();
        info->Initialize(model);
        // The task is kept in a local so that it lives while the frames below carry the pairing
        // on.
        auto paired = settings->Initialize(info);
        Run(100);
        // A missing table shows as a null pointer in the settings, and the views take their cue
        // from that.
        ASSERT_EQ(settings->leaderBoardRewards() != nullptr, withPrizeTable);

        framework = Engine::GameObject::Create("Ticwork");
        main = framework->AddComponent<::Cindervale::CindervaleMain>();
        main->SetEventSettings(settings);
        // The empty first pointer makes this an alias that owns nothing. The component belongs to
        // the framework object, and an owning pointer would delete it a second time.
        world.container->Bind<Ticwork::Main>(std::shared_ptr<Ticwork::Main>(std::shared_ptr<Ticwork::Main>(), main));
        // Goes last, when the world's container already holds the settings' records and the main
        // component.
        bridge->InitializeContent(world.container);
    }
    // Runs even when Build stopped half-way, hence the null checks. Dialogs and screens go first,
    // then the settings and the framework they used, then the kernel. The global stores are
    // emptied at the end so that nothing carries over to the next test.
    void TearDown() override {
        // The recorded warnings and errors are printed only for a failed test, where they help to
        // explain it.
        if (HasFailure())
            for (const auto& line : log.Lines())
                if (line.level >= Engine::LogLevel::Warning) std::cerr << line.text << "\n";
        if (ui) ui->DestroyAllOverlays();
        // The list must hold live objects only. A test that destroys its screen itself has to
        // empty the list first.
        for (Engine::GameObject* object : objects) Engine::Object::DestroyImmediate(object);
        if (settings) settings->Cleanup(world.entityCache);
        if (framework) Engine::Object::DestroyImmediate(framework);
        if (installer) Engine::Object::DestroyImmediate(installer);
        Engine::Preferences::Default().DeleteAll();
        Engine::LocalizationManager::Instance().Clear();
        Engine::Template::ClearCache();
        Engine::Resources::ClearCache();
        Engine::Resources::SetRoot({});
        Brasswick::Core::Messenger::Cleanup();
    }

    // The event's start and end are set by this clock, while the uploads of rows are stamped with
    // TrustedNow below.
    int64_t Now() const { return world.timerService->timestamp(); }
    // The clock the rows are carried on to.
    static int64_t TrustedNow() { return Brasswick::Core::LiveEvents::LiveEventInfo::TrustedNow(); }
    // Moves the stepped clock instead of waiting: with the default step, Run(100) is one step of
    // 100 ms.
    static void Run(int64_t ms, int64_t step = 100) { Engine::Runtime::Instance().RunFor(ms, step); }
    // The marker tells a label that is not set from one whose text is empty.
    static std::string Text(const Engine::Ref<Engine::Label>& label) { return label ? label->text() : "<none>"; }
    // A missing component counts as not shown, so a failed lookup fails an EXPECT_TRUE but passes
    // an EXPECT_FALSE.
    static bool Shown(const Engine::Component* component) {
        return component != nullptr && component->gameObject()->activeSelf();
    }
    static bool Shown(const Engine::GameObject* object) { return object != nullptr && object->activeSelf(); }
    // The picture sits in the inner Main image, which may itself be unset, so both are checked
    // before the name is read.
    static std::string Sprite(const Engine::Ref<Brasswick::Core::StrokedImage>& image) {
        return image && image->Main ? image->Main->sprite() : "<none>";
    }

    // Grows the local event progress as a gain of the event currency does.
    void GainProgress(double amount) {
        auto changed = world.events->Get<CurrencyChangedEvent>();
        // In the call below, the member pointer named through SettingsProgress still has the type
        // of the base class, since a using-declaration adds no new function. That is why it can be
        // applied to settings, which is not a SettingsProgress object.
        changed->Initialize(world.wallet->GetCurrency("gold"), 0, amount, amount);
        (settings.get()->*(&SettingsProgress::OnCurrencyChanged))(*changed);
    }

    // Creates the screen from its shipped template and gives it the world's container. Activate
    // stays with the test, which fills in the board's answer beforehand.
    LeaderBoardView* Screen() {
        Engine::GameObject* object = Engine::Template::Instantiate("Prefabs/UI/Views/LeaderBoard");
        EXPECT_NE(object, nullptr);
        if (object == nullptr) return nullptr;
        // Recorded before the component is looked up, so TearDown destroys the object even if the
        // lookup finds nothing.
        objects.push_back(object);
        auto* view = object->GetComponent<LeaderBoardView>();
        if (view != nullptr) view->Initialize(world.container);
        return view;
    }
    // Returns the rows in list order. The pointers suit one fill of the list only: a later fetch
    // may recycle the items, so tests ask again after it.
    std::vector<LeaderBoardEntryItem*> Items(LeaderBoardView* view) const {
        std::vector<LeaderBoardEntryItem*> items;
        for (const auto& item : view->LeaderBoardEntriesView->ListItems) items.push_back(item.Get());
        return items;
    }
    static std::string NameOf(const LeaderBoardEntryItem* item) { return Text(item->Name); }

    // Declared first and therefore destroyed last, so the recorder is still there while the
    // members below go away.
    KernelServicesTest::LogRecorder log;
    World world;
    Engine::GameObject* installer = nullptr;
    Engine::GameObject* framework = nullptr;
    Brasswick::Core::DiContainer* kernel = nullptr;
    std::shared_ptr<FakeLeaderBoardApi> api;
    std::shared_ptr<const Brasswick::Core::GameplayConfig> gameplayConfig;
    std::unique_ptr<Engine::GameObject> uiTemplate;
    UI::UIService* ui = nullptr;
    ::Cindervale::TicworkService* bridge = nullptr;
    ::Cindervale::CindervaleMain* main = nullptr;
    std::shared_ptr<CindervaleEventSettings> settings;
    // Screens and loose objects made by a test, destroyed by TearDown before the framework and the
    // kernel.
    std::vector<Engine::GameObject*> objects;
};

// The same stage without a prize table, so the settings have no board rewards to place the rows
// by.
class LeaderBoardViewsWithoutPrizes : public LeaderBoardViewsTest {
protected:
    void SetUp() override { Build(false); }
};

// Checks the arithmetic alone, without a board. Progress is the record's value plus its rate times
// the milliseconds since the upload, up to now or the event's end, whichever is earlier.
TEST(LeaderBoardRowProgress, ARowIsCarriedOnFromItsProgressRecordToNow) {
    constexpr int64_t now = T0;
    constexpr int64_t end = now + HOUR;
    struct Case {
        const char* name;
        std::string extra;
        int64_t lastUpdate;
        bool isYou;
        int64_t endMs;
        double expected;
    };
    // The stored rate already includes a running boost. In the third case 30 s have passed at rate
    // 2 with factor 2: the first 10 s bring 20000, and the other 20 s at the plain rate of 1 bring
    // 20000 more. With the boost still running, all 30 s count at rate 2 and give 60000. In the
    // last case the event ended 30 s after the upload, so 30000 ms at 0.5 add 15000 to 1000.
    const std::vector<Case> cases = {
        {"no boost, a minute ago", Record(1000, 0.5, 0, 0), now - MINUTE, false, end, 31000},
        {"no rate: the record's progress, not the server value", Record(1000, 0, 0, 0), now - MINUTE, false, end, 1000},
        {"boost ended 10 s after the upload and 20 s ago", Record(1000, 2, now - 20000, 2), now - 30000, false, end,
         1000 + 40000},
        {"boost still running counts in full", Record(1000, 2, now + 5000, 2), now - 30000, false, end, 1000 + 60000},
        {"upload in the future", Record(1000, 0.5, 0, 0), now + 5000, false, end, 1000},
        {"the player's own row keeps its local value", Record(1000, 0.5, 0, 0), now - MINUTE, true, end, 7},
        {"no record", "", now - MINUTE, false, end, 7},
        // Other players' records are outside input.
        {"unreadable record", "{\"Progress\":", now - MINUTE, false, end, 7},
        {"negative rate", Record(1000, -0.5, 0, 0), now - MINUTE, false, end, 7},
        {"negative progress", Record(-1000, 0.5, 0, 0), now - MINUTE, false, end, 7},
        {"boost factor 0 counts as no boost", Record(1000, 2, now - 20000, 0), now - 30000, false, end, 1000 + 60000},
        {"boost that ended before the upload", Record(1000, 2, now - 40000, 2), now - 30000, false, end, 1000 + 60000},
        {"capped at the event's end", Record(1000, 0.5, 0, 0), now - MINUTE, false, now - 30000, 16000},
    };
    for (const Case& c : cases) {
        // The server value 7 differs from the record's 1000, so a result of 7 shows that the
        // record was passed over.
        auto row = Row("P", 7, c.extra, c.lastUpdate);
        EXPECT_DOUBLE_EQ(LeaderBoardEntryItem::ProgressOf(*row, c.isYou, now, c.endMs), c.expected) << c.name;
    }
}

TEST_F(LeaderBoardViewsTest, TheBoardRanksByCarriedOnProgressTiesKeepServerOrderAndTheLocalRowOvertakes) {
    // Comes before the fetch. The player's row then stands at 4000, although the server's answer
    // says 9999.
    GainProgress(4000);
    // B and C are level to test the tie. D is last by server value, but a minute at 0.5 per
    // millisecond adds 30000 and takes it to the top with 31000. Its upload is stamped with
    // TrustedNow because rows are carried on to that clock.
    api->rows = {Row("A", 5000), Row("B", 3000), Row("C", 3000), Row(kMe, 9999),
                 Row("D", 1000, Record(1000, 0.5, 0, 0), TrustedNow() - MINUTE)};
    LeaderBoardView* view = Screen();
    ASSERT_NE(view, nullptr);
    view->Activate();
    // One fetch, asked for by the server's event id and not by the static one.
    ASSERT_EQ(api->requested, std::vector<std::string>{"srv_lb"});

    struct Expected {
        const char* id;
        double progress;
        const char* positionText;
        bool positionShown;
        const char* trophy;
        const char* prize;
    };
    // Trophy and present follow different rules. Trophies go by place, one kind for each of the
    // first three, while presents go by band. The player in third place thus has a bronze trophy
    // but the silver present of band 2-3. The position text is written for the first three as
    // well, only hidden behind the trophy.
    const std::vector<Expected> expected = {
        {"D", 31000, "1", false, "ui_icon_trophy_gold", "ui_icon_present_gold"},
        {"A", 5000, "2", false, "ui_icon_trophy_silver", "ui_icon_present_silver"},
        {kMe, 4000, "3", false, "ui_icon_trophy_bronze", "ui_icon_present_silver"},
        {"B", 3000, "4", true, nullptr, "ui_icon_present_bronze"},
        {"C", 3000, "5", true, nullptr, "ui_icon_present_bronze"},
    };
    const std::vector<LeaderBoardEntryItem*> items = Items(view);
    // Stops here on a wrong count, since the loop indexes the items by the expected rows.
    ASSERT_EQ(items.size(), expected.size());
    Engine::Transform* parent = view->LeaderBoardEntriesView->ListParent.Get();
    for (size_t i = 0; i < expected.size(); ++i) {
        const Expected& e = expected[i];
        LeaderBoardEntryItem* item = items[i];
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->EntryInfo()->PlayerId, e.id) << i;
        EXPECT_DOUBLE_EQ(item->Progress, e.progress) << e.id;
        EXPECT_EQ(item->PositionNumber, static_cast<int>(i) + 1) << e.id;
        EXPECT_EQ(Text(item->Position), e.positionText) << e.id;
        EXPECT_EQ(Shown(item->Position.Get()), e.positionShown) << e.id;
        EXPECT_EQ(Shown(item->TrophyImage.Get()), e.trophy != nullptr) << e.id;
        // The null has to be kept out of the comparison, because comparing a std::string with a
        // null character pointer is undefined.
        if (e.trophy) {
            EXPECT_EQ(Sprite(item->TrophyImage), e.trophy) << e.id;
        }
        EXPECT_TRUE(Shown(item->PrizeImage.Get())) << e.id;
        EXPECT_EQ(Sprite(item->PrizeImage), e.prize) << e.id;
        // Drawing order is checked apart from list order: the caption is child 0, so the first row
        // is child 1.
        EXPECT_EQ(parent->GetChild(static_cast<int>(i) + 1), item->transform()) << "after the caption row: " << e.id;
    }
    EXPECT_TRUE(items[2]->IsYou);
    EXPECT_EQ(NameOf(items[2]), "ME") << "the term in upper case";

    // The pinned row is an item of its own beside the list. It must agree with the player's row
    // there in id, place and trophy.
    LeaderBoardEntryItem* pinned = view->YouLeaderBoardEntry.Get();
    ASSERT_TRUE(Shown(pinned)) << "the player's row is pinned";
    EXPECT_EQ(pinned->EntryInfo()->PlayerId, kMe);
    EXPECT_EQ(pinned->PositionNumber, 3);
    EXPECT_EQ(Sprite(pinned->TrophyImage), "ui_icon_trophy_bronze");
    EXPECT_FALSE(Shown(view->Loading.Get()));
    EXPECT_TRUE(Shown(view->RewardsButton.Get()));
    EXPECT_EQ(Text(view->LeaderBoardGroupText), "7");

    // Leaving returns the rows to the pool and hides the pinned row.
    view->DeActivate();
    EXPECT_EQ(view->LeaderBoardEntriesView->Count(), 0);
    EXPECT_FALSE(Shown(view->YouLeaderBoardEntry.Get()));
}

TEST_F(LeaderBoardViewsWithoutPrizes, WithoutAPrizeTableRowsKeepTheirPositionsAndShowNoImages) {
    // The server puts the player second. With no local progress the row counts as 0, not 10, and
    // falls behind B.
    api->rows = {Row("A", 5000), Row(kMe, 10), Row("B", 3000)};
    LeaderBoardView* view = Screen();
    ASSERT_NE(view, nullptr);
    view->Activate();
    const std::vector<LeaderBoardEntryItem*> items = Items(view);
    ASSERT_EQ(items.size(), 3u);
    for (LeaderBoardEntryItem* item : items) {
        // Places are handed out through the prize table. Without one the number stays 0, though
        // the rows are still sorted.
        EXPECT_EQ(item->PositionNumber, 0) << item->EntryInfo()->PlayerId;
        EXPECT_EQ(Text(item->Position), "") << "the template's text stays";
        EXPECT_FALSE(Shown(item->TrophyImage.Get()));
        EXPECT_FALSE(Shown(item->PrizeImage.Get()));
    }
    EXPECT_EQ(items[0]->EntryInfo()->PlayerId, "A") << "still ranked by progress";
    EXPECT_EQ(items[2]->EntryInfo()->PlayerId, kMe);
    EXPECT_FALSE(Shown(view->RewardsButton.Get()));
}

TEST_F(LeaderBoardViewsTest, OtherPlayersKeepTheNameFirstDrawnForThemAcrossFetches) {
    Engine::Preferences& preferences = Engine::Preferences::Default();
    const std::string key = LeaderBoardEntryItem::NamePreferenceKey("A");
    EXPECT_EQ(key, "leaderboard_player_A_name_index");
    // B has a valid stored pick and C one past the end of the pool, while A has none. All three
    // ways to a name are then seen in one fetch.
    preferences.SetInt(LeaderBoardEntryItem::NamePreferenceKey("B"), 3);
    preferences.SetInt(LeaderBoardEntryItem::NamePreferenceKey("C"), 99);
    api->rows = {Row("A", 30), Row("B", 20), Row("C", 10)};
    LeaderBoardView* view = Screen();
    ASSERT_NE(view, nullptr);
    view->Activate();

    ASSERT_TRUE(preferences.HasKey(key)) << "a new id draws and stores at once";
    // The draw is random, so the test reads back what was stored and expects the name that belongs
    // to it.
    const int drawn = preferences.GetInt(key);
    ASSERT_GE(drawn, 0);
    ASSERT_LT(drawn, static_cast<int>(kPool.size()));
    std::vector<LeaderBoardEntryItem*> items = Items(view);
    ASSERT_EQ(items.size(), 3u);
    // A name is the pool entry, a line break and the player id, which keeps two players with the
    // same pick apart.
    EXPECT_EQ(NameOf(items[0]), kPool[static_cast<size_t>(drawn)] + "\nA");
    EXPECT_EQ(NameOf(items[1]), "Drake\nB") << "a stored index is used as it is";
    const int redrawn = preferences.GetInt(LeaderBoardEntryItem::NamePreferenceKey("C"));
    EXPECT_LT(redrawn, static_cast<int>(kPool.size())) << "an index past the pool is drawn again and stored";
    EXPECT_EQ(NameOf(items[2]), kPool[static_cast<size_t>(redrawn)] + "\nC");

    // Later fetches read the stored picks, whatever the generator would draw now.
    for (int seed : {1, 2, 3}) {
        // With a new seed a fresh draw could give another name, so a steady name over three seeds
        // points to the stored index.
        kernel->Resolve<Brasswick::Core::RandomService>()->SetSeed(seed);
        // A change of language makes the view fetch the board again, which serves here as a simple
        // way to refresh it.
        view->OnLocalization();
        items = Items(view);
        ASSERT_EQ(items.size(), 3u);
        EXPECT_EQ(NameOf(items[0]), kPool[static_cast<size_t>(drawn)] + "\nA") << seed;
        EXPECT_EQ(preferences.GetInt(key), drawn);
    }
}

TEST_F(LeaderBoardViewsTest, AnEmptyNamePoolShowsTheRowsOwnNameOrPlayer) {
    auto config = std::make_shared<Brasswick::Core::GameplayConfig>();
    // Put in place before the screen exists, so its rows never see the full pool.
    kernel->Resolve<Brasswick::Core::ConfigService>()->GameplayConfig = config;
    api->rows = {Row("A", 30, {}, 0, "Ada"), Row("B", 20)};
    LeaderBoardView* view = Screen();
    ASSERT_NE(view, nullptr);
    view->Activate();
    const std::vector<LeaderBoardEntryItem*> items = Items(view);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(NameOf(items[0]), "Ada\nA");
    // B has no display name either and gets the fixed word "Player".
    EXPECT_EQ(NameOf(items[1]), "Player\nB");
    // With no pool there is nothing to draw, and no index may be stored that a later, filled pool
    // would then use.
    EXPECT_FALSE(Engine::Preferences::Default().HasKey(LeaderBoardEntryItem::NamePreferenceKey("A")));
}

TEST_F(LeaderBoardViewsTest, OfTwoOverlappingFetchesTheLaterCompletionFillsTheList) {
    // Holds the answers so that two fetches can be under way at the same time.
    api->holdAnswers = true;
    LeaderBoardView* view = Screen();
    ASSERT_NE(view, nullptr);
    view->Activate();
    // Starts the second fetch while the first is still open.
    view->OnLocalization();
    ASSERT_EQ(api->pending.size(), 2u);
    EXPECT_TRUE(Shown(view->Loading.Get()));

    // The newer request is answered first. Its single row fills the list for the time being.
    api->pending[1].SetResult({Row("second", 10)});
    Run(100);
    ASSERT_EQ(Items(view).size(), 1u);
    EXPECT_EQ(Items(view)[0]->EntryInfo()->PlayerId, "second");
    // The older request now answers with two rows. A count of 2, not 3, shows that the rows were
    // replaced and not added to, and the pinned row appears because only this answer includes the
    // player.
    api->pending[0].SetResult({Row("first", 10), Row(kMe, 0)});
    Run(100);
    const std::vector<LeaderBoardEntryItem*> items = Items(view);
    ASSERT_EQ(items.size(), 2u) << "the later completion wins";
    EXPECT_EQ(items[0]->EntryInfo()->PlayerId, "first");
    EXPECT_TRUE(Shown(view->YouLeaderBoardEntry.Get()));
    EXPECT_FALSE(Shown(view->Loading.Get()));

    // A failed fetch keeps the rows and the loading mark; the failure is logged.
    view->OnLocalization();
    ASSERT_EQ(api->pending.size(), 3u);
    api->pending[2].SetException(std::make_exception_ptr(std::runtime_error("board down")));
    Run(100);
    EXPECT_EQ(Items(view).size(), 2u);
    EXPECT_TRUE(Shown(view->Loading.Get()));

    // A screen destroyed while its fetch is under way is left alone by the answer.
    view->OnLocalization();
    ASSERT_EQ(api->pending.size(), 4u);
    Engine::Object::DestroyImmediate(view->gameObject());
    // The screen is already gone, and a pointer left in the list would make TearDown destroy it
    // again.
    objects.clear();
    // No expectation follows: the check is that the answer arrives and the frames run on without
    // use of the destroyed view.
    api->pending[3].SetResult({Row("late", 1)});
    Run(100);
}

TEST_F(LeaderBoardViewsTest, ThePrizeTableListsEveryBandWithItsTitleImageAndPrizes) {
    // The server has the player at 0, but the local 100 lies between A's 500 and B's 50. That is
    // where place 2 in the dialog comes from.
    GainProgress(100);
    api->rows = {Row("A", 500), Row(kMe, 0), Row("B", 50)};
    LeaderBoardView* view = Screen();
    ASSERT_NE(view, nullptr);
    view->Activate();
    view->RewardsButtonPress();
    auto* dialog = dynamic_cast<::Cindervale::LeaderBoardRewardsOverlay*>(ui->GetOverlay("OverlayLeaderBoardRewards"));
    ASSERT_NE(dialog, nullptr) << "the button opens the prize table";
    // The prizes are loaded asynchronously, so the rows are read only after a step of the clock.
    Run(100);

    ::Cindervale::LeaderBoardRanksView* ranks = dialog->leaderBoardRanksView.Get();
    ASSERT_NE(ranks, nullptr);
    struct Band {
        std::string title;
        const char* image;
        size_t rewards;
    };
    // The first three bands take gold, silver and bronze, and the generic images count on from the
    // fourth. They end at 5, so places 15 and 16 share an image. Band 2-3 lists three prizes but
    // shows none, because one of its ids is unknown.
    const std::vector<Band> bands = {
        {"Rank 1", "ui_icon_present_gold", 2},         {"Rank 2-3", "ui_icon_present_silver", 0},
        {"Rank 4-10", "ui_icon_present_bronze", 1},    {"Rank 11", "ui_icon_present_generic_1", 1},
        {"Rank 12", "ui_icon_present_generic_2", 1},   {"Rank 13", "ui_icon_present_generic_3", 1},
        {"Rank 14", "ui_icon_present_generic_4", 1},   {"Rank 15", "ui_icon_present_generic_5", 1},
        {"Rank 16", "ui_icon_present_generic_5", 1},
    };
    ASSERT_EQ(ranks->Count(), static_cast<int>(bands.size()));
    for (size_t i = 0; i < bands.size(); ++i) {
        ::Cindervale::LeaderBoardRankItem* band = ranks->ListItems[i].Get();
        ASSERT_NE(band, nullptr);
        EXPECT_EQ(Text(band->title), bands[i].title) << i;
        EXPECT_EQ(Sprite(band->PrizeImage), bands[i].image) << bands[i].title;
        EXPECT_EQ(band->LeaderBoardRankRewardsView->Count(), static_cast<int>(bands[i].rewards)) << bands[i].title;
    }
    // The second band's second prize names no reward: no prizes, one error.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Unable to find reward r_missing from leaderBoard rank"), 1);
    ::Cindervale::LeaderBoardRankItem* first = ranks->ListItems[0].Get();
    // Prizes keep the order of the band's ids, so r_gems with its fixed 50 comes before r_range.
    const auto* gems = first->LeaderBoardRankRewardsView->ListItems[0]->RewardBaseData();
    ASSERT_NE(gems, nullptr);
    EXPECT_EQ(gems->RewardID, "gems");
    EXPECT_DOUBLE_EQ(gems->RewardAmount, 50);

    LeaderBoardEntryItem* you = dialog->YouLeaderBoardEntry.Get();
    ASSERT_NE(you, nullptr);
    EXPECT_EQ(you->EntryInfo()->PlayerId, kMe);
    EXPECT_EQ(you->PositionNumber, 2);
    EXPECT_EQ(NameOf(you), "ME");

    // Opened again, the bands come from the pool and load their prizes anew.
    dialog->Initialize(you->EntryInfo(), 2, settings->leaderBoardRewards());
    Run(100);
    EXPECT_EQ(ranks->Count(), static_cast<int>(bands.size()));
    // Two again and not four: a recycled band drops its old prizes before it loads them anew. The
    // unknown reward is looked up again too, which makes the second error.
    EXPECT_EQ(ranks->ListItems[0]->LeaderBoardRankRewardsView->Count(), 2);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Unable to find reward r_missing from leaderBoard rank"), 2);
}

TEST_F(LeaderBoardViewsTest, ABandRecycledWhileItsPrizesLoadShowsOnlyItsNewBand) {
    auto loader = std::make_shared<GatedLoader>(world.container);
    loader->Load({});
    // The swap has to come before the dialog is filled, so that its bands ask the gated loader.
    world.container->UnBind<ILoaderService>();
    world.container->Bind<ILoaderService>(loader);
    auto* dialog = dynamic_cast<::Cindervale::LeaderBoardRewardsOverlay*>(ui->ShowOverlay("OverlayLeaderBoardRewards"));
    ASSERT_NE(dialog, nullptr);
    dialog->Initialize(Row(kMe, 0), 1, settings->leaderBoardRewards());
    // A band loads its prizes one after another and waits for the first before it asks for the
    // next. Nine bands therefore give nine gates, although the first band alone has two prizes.
    const size_t firstLoads = loader->gates.size();
    ASSERT_EQ(firstLoads, 9u) << "each band waits for its first prize";

    // Refilled with another table before any prize came: the first item now shows "r_same" alone.
    auto other = std::make_shared<Ticwork::Cindervale::LeaderBoardRewards>(Ticwork::Cindervale::LeaderBoardRewardsParameters{
        std::make_shared<LeaderBoardRewardsData>("other", std::vector<LeaderBoardRewardsRankData>{{"x", 1, 1, {"r_same"}}})});
    // The nine loads of the first fill are still waiting when the first item is given its new
    // band.
    dialog->Initialize(Row(kMe, 0), 1, other);
    ::Cindervale::LeaderBoardRanksView* ranks = dialog->leaderBoardRanksView.Get();
    ASSERT_EQ(ranks->Count(), 1);
    ASSERT_EQ(loader->gates.size(), firstLoads + 1);
    // Opens only the newest gate. The new band must fill up while the old loads are still held.
    loader->gates.back().SetResult(true);
    Run(100);
    ::Cindervale::LeaderBoardRankItem* band = ranks->ListItems[0].Get();
    ASSERT_EQ(band->LeaderBoardRankRewardsView->Count(), 1);

    // The first fill's loads answer last, each one as it asks.
    for (size_t i = 0; i < loader->gates.size(); ++i) {
        // The newest gate is already complete, and TrySetResult lets that pass without an error.
        loader->gates[i].TrySetResult(true);
        Run(100);
    }
    EXPECT_EQ(loader->gates.size(), firstLoads + 1) << "a stale load asks for no further prize";
    EXPECT_EQ(band->LeaderBoardRankRewardsView->Count(), 1);
    EXPECT_EQ(Text(band->title), "Rank 1");
    // Had the old second band gone on past its first prize, it would have come to r_missing and
    // logged the error.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "from leaderBoard rank"), 0) << "a stale load logs nothing";
}

// Bounds of 2 and 5 give "x2-5", while equal bounds of 3 and 3 shorten to "x3".
TEST_F(LeaderBoardViewsTest, ARankRewardItemShowsTheAmountOrItsRange) {
    struct Case {
        const char* rewardId;
        const char* amount;
    };
    for (const Case& c : std::vector<Case>{{"r_range", "x2-5"}, {"r_same", "x3"}}) {
        Engine::GameObject* object = Engine::GameObject::Create("RewardItem");
        objects.push_back(object);
        auto* item = object->AddComponent<::Cindervale::LeaderBoardRankRewardItem>();
        // The item is built by hand with nothing but its amount label, so it also has to cope with
        // its other fields unset.
        auto* amount = Engine::GameObject::Create("Amount", object->transform())->AddComponent<Engine::Label>();
        item->AmountText = Engine::Ref<Engine::Label>(amount);
        // The reward id is handed over before Initialize, which looks the reward up by it.
        item->SetListObject(UI::ListObject::Box(std::string(c.rewardId)));
        item->Initialize();
        EXPECT_EQ(amount->text(), c.amount) << c.rewardId;
    }
}

TEST_F(LeaderBoardViewsTest, TheEndDialogShowsTheFinalPlaceAndThePresentOfThatPlace) {
    // The same places as the third band of the table, and place 5 lies inside it.
    const LeaderBoardRewardsRankData band("b3", 4, 10, {"r_same"});
    auto* dialog = dynamic_cast<::Cindervale::LeaderBoardEventRewardsOverlay*>(
        ui->ShowOverlay("OverlayLeaderBoardEventRewards"));
    ASSERT_NE(dialog, nullptr);
    // The band goes in as a pointer, so that null can say that no band fits the place.
    dialog->Initialize(5, &band);
    Run(100);
    EXPECT_EQ(Text(dialog->PositionText), "#5");
    ::Cindervale::LeaderBoardRankItem* rank = dialog->RankItem.Get();
    ASSERT_TRUE(Shown(rank));
    EXPECT_EQ(Text(rank->title), "Rank 4-10");
    // The order of presents is gold, silver, bronze, then the generic ones, so fifth place gets
    // the second generic image. The prize table shows bronze for the same band, as it goes by the
    // band.
    EXPECT_EQ(Sprite(rank->PrizeImage), "ui_icon_present_generic_2") << "the place's present, not the band's";
    EXPECT_EQ(rank->LeaderBoardRankRewardsView->Count(), 1);

    // No band matched the server's rank: the place shows alone.
    dialog->Initialize(42, nullptr);
    // The dialog is used again on purpose: the band shown a moment ago has to be hidden, not left
    // over.
    EXPECT_EQ(Text(dialog->PositionText), "#42");
    EXPECT_FALSE(Shown(rank));
}

TEST_F(LeaderBoardViewsTest, TheThreeTemplatesLoadWithTheirFieldsSet) {
    // Clears what Build logged, so the count at the end covers only the templates loaded here.
    log.Clear();
    Engine::GameObject* screen = Engine::Template::Instantiate("Prefabs/UI/Views/LeaderBoard");
    ASSERT_NE(screen, nullptr);
    objects.push_back(screen);
    auto* view = screen->GetComponent<LeaderBoardView>();
    ASSERT_NE(view, nullptr);
    // An unset reference reads as false. The expectations report missing fields, and the
    // assertions after them stop the test before such a field is followed.
    EXPECT_TRUE(view->LeaderBoardEntriesView && view->Loading && view->YouLeaderBoardEntry && view->LeaderBoardGroupText &&
                view->TimeLeftText && view->YouLeaderBoardEntryButton && view->RewardsButton);
    ASSERT_TRUE(view->LeaderBoardEntriesView);
    EXPECT_TRUE(view->LeaderBoardEntriesView->ScrollRectEnsureVisible && view->LeaderBoardEntriesView->ListItemTemplate &&
                view->LeaderBoardEntriesView->ListParent);
    // The pinned row and the list's template are separate copies in the screen, so a field set in
    // one may be missing in the other.
    for (LeaderBoardEntryItem* row : {view->YouLeaderBoardEntry.Get(), view->LeaderBoardEntriesView->ListItemTemplate.Get()}) {
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(row->Position && row->Name && row->Value && row->PrizeImage && row->TrophyImage);
    }

    auto* rewards = dynamic_cast<::Cindervale::LeaderBoardRewardsOverlay*>(ui->ShowOverlay("OverlayLeaderBoardRewards"));
    ASSERT_NE(rewards, nullptr);
    EXPECT_TRUE(rewards->leaderBoardRanksView && rewards->YouLeaderBoardEntry && rewards->CloseButton);
    ASSERT_TRUE(rewards->leaderBoardRanksView && rewards->leaderBoardRanksView->ListItemTemplate);
    // The template of a band is inspected instead of a filled one, so no prize table has to be
    // loaded.
    const ::Cindervale::LeaderBoardRankItem* band = rewards->leaderBoardRanksView->ListItemTemplate.Get();
    EXPECT_TRUE(band->title && band->LeaderBoardRankRewardsView && band->PrizeImage);
    ASSERT_TRUE(band->LeaderBoardRankRewardsView);
    EXPECT_TRUE(band->LeaderBoardRankRewardsView->CurrencyRewardTemplate);

    auto* end = dynamic_cast<::Cindervale::LeaderBoardEventRewardsOverlay*>(ui->ShowOverlay("OverlayLeaderBoardEventRewards"));
    ASSERT_NE(end, nullptr);
    EXPECT_TRUE(end->PositionText && end->RankItem && end->CloseButton);
    // Matches by part of the line: errors that name a .json file count here, and other errors do
    // not.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, ".json"), 0) << "the templates load without errors";
}

} // namespace
