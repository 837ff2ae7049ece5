// Claiming a live event's end rewards through the backend's cloud function,
// run by the in-process backend: what a granted claim saves before anything
// is added, that an interrupted claim is not made twice, and that a failed
// one shows its dialog, tells the live-event service nothing and leaves the
// event claimable.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/backend/CindervaleBackendClientService.h"
#include "backend/CindervaleBackendCloudCodeService.h"
#include "backend/HalvixClientApiSimulator.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/io/Preferences.h"
#include "engine/text/Localization.h"
#include "engine/ui/Label.h"
#include "events/CindervaleLiveEventInfo.h"
#include "support/game/LiveEventInfos.h"
#include "events/ICindervaleLiveEventService.h"
#include "game/content/CindervaleEventSettings.h"
#include "kernel/DiContainer.h"
#include "kernel/KernelServicesTestSupport.h"
#include "kernel/Messenger.h"
#include "progression/ProgressionTestSupport.h"
#include "progression/rewards/CurrencyReward.h"
#include "tests/support/engine/TestPaths.h"
#include "ui/hud/CindervaleUIService.h"

namespace {

namespace fs = std::filesystem;
using namespace ProgressionTestSupport;
using namespace Ticwork;
using Brasswick::Core::Halvix::HalvixClientApiSimulator;
using Brasswick::Core::Halvix::SimulatedBackendData;
using Brasswick::Core::Halvix::SimulatedCloudOutcome;
using Ticwork::Cindervale::CindervaleEventSettings;
using Ticwork::Cindervale::CindervaleEventSettingsData;
using Ticwork::Cindervale::CindervaleEventSettingsSavedData;

constexpr int64_t MINUTE = 60 * 1000;
// In milliseconds, like the timer service's timestamps it is subtracted from: 2 * HOUR is
// 7,200,000.
constexpr int64_t HOUR = 60 * MINUTE;
// Answer registers its script under this name and the "no such function" case removes it, so both
// have to use the same constant.
constexpr const char* kClaimFunction = "calculateEventRewards";

// Holds just the two texts of the failure dialog. SetUp clears the localization before loading
// them, so the texts the third test expects come from here.
constexpr const char* kTerms = R"({
  "languages": [{"code": "en", "name": "English"}],
  "terms": {
    "TXT_EVENT_REWARDS_FAILED_TITLE": {"en": "Rewards not claimed"},
    "TXT_EVENT_REWARDS_FAILED_BODY": {"en": "Try again later."}
  }})";

// Writes each claim down as text, such as "halloween answered". A null argument turns into
// "(none)" or "unanswered", so a wrong call shows up in the comparison instead of crashing the
// test.
class ClaimRecorder : public ::Cindervale::ICindervaleLiveEventService {
public:
    Engine::Task<void> UpdateProgress(std::string, double, double, double, int64_t, double) override {
        // An already completed task, so a caller that awaits progress is not held up.
        return Engine::Task<void>::CompletedTask();
    }
    void ClaimEventRewards(const std::shared_ptr<CindervaleEventSettings>& settings,
                           const std::shared_ptr<Brasswick::Services::Models::CalculateEventRewardsResponse>& response) override {
        claims.push_back((settings ? settings->instanceId() : "(none)") + " " + (response ? "answered" : "unanswered"));
    }
    std::vector<std::string> claims;
};
ENGINE_CLASS(ClaimRecorder, ::Cindervale::ICindervaleLiveEventService);

class ClaimUIService : public Engine::ComponentImpl<ClaimUIService, Brasswick::UI::CindervaleUIService> {
protected:
    // Left empty, so the base's version of this step does not run for the views these tests open.
    void AddToDictionary(Brasswick::UI::ViewBase*) override {}
};
ENGINE_CLASS(ClaimUIService, Brasswick::UI::CindervaleUIService);

// A wallet that lets the test look at the claim at the moment a value is added.
class WatchedWallet : public FakeCurrencyManager {
public:
    void AddCurrencyAmount(const std::string& id, double amount) override {
        // The callback runs before the base records the amount. It therefore sees the state just
        // before the add, and if it throws, nothing is recorded as added. It is called for every
        // currency, so it has to filter by id.
        if (onAdd) onAdd(id, amount);
        FakeCurrencyManager::AddCurrencyAmount(id, amount);
    }
    std::function<void(const std::string&, double)> onAdd;
};
ENGINE_CLASS(WatchedWallet, FakeCurrencyManager);

// "halloween" (played in "ev_halloween", claimed in "mg01_content"), paired
// with the server event "srv_7" that ended a minute ago and was joined. The
// claim runs through the game's cloud-code service, the backend client and
// the in-process backend, whose "calculateEventRewards" the test scripts.
class EventRewardClaimTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The random suffix keeps test processes running at the same time out of each other's
        // folders.
        scratch = fs::temp_directory_path() / ("cindervale-claim-" + std::to_string(std::random_device{}()));
        const fs::path overlays = scratch / "Resources/Prefabs/UI/Overlays";
        fs::create_directories(overlays);
        // Once the root moves to the scratch folder, only what is copied there can be loaded. The
        // one overlay copied is the dialog a failed claim shows.
        fs::copy_file(TestSupport::SourceDir() / "data/Resources/Prefabs/UI/Overlays/OverlayOk.json",
                      overlays / "OverlayOk.json");
        // Read before the root is changed, because TearDown has to put it back for the tests that
        // follow.
        previousRoot = Engine::Resources::DataRoot();
        Engine::Resources::SetRoot(scratch);
        // Cleared after the switch, so nothing loaded under the previous root is handed out under
        // the new one.
        Engine::Resources::ClearCache();
        Engine::LocalizationManager::Instance().Clear();
        ASSERT_TRUE(Engine::LocalizationManager::Instance().LoadFromJsonText(kTerms, "claim-terms.json"));
        ASSERT_TRUE(Engine::LocalizationManager::Instance().SetCurrentLanguage("en"));

        prefs = std::make_unique<Engine::Preferences>(scratch / "prefs.json");
        backend = std::make_shared<HalvixClientApiSimulator>(*prefs, "claim", std::make_shared<SimulatedBackendData>());
        client = std::make_shared<Brasswick::Core::Backend::CindervaleBackendClientService>();
        client->SetClientApi(backend);

        installer = Engine::GameObject::Create("Installer");
        kernel = installer->AddComponent<Brasswick::Core::DiContainer>();
        liveEvents = kernel->Bind<ClaimRecorder>(true);
        cloud = kernel->Bind<Brasswick::Services::CindervaleBackendCloudCodeService>();
        // The two services are pointed at each other, since a claim passes through both on its way
        // to the in-process backend.
        cloud->SetBackendClientService(client);
        client->SetCloudCodeService(cloud);
        auto* uiTemplate = Engine::GameObject::Create("UITemplate");
        ui = kernel->BindFromTemplate(uiTemplate->AddComponent<ClaimUIService>(), nullptr, false, false, true);
        // The template is needed only for the binding. `ui` is the instance the binding returned,
        // which lives on after the template is destroyed.
        Engine::Object::DestroyImmediate(uiTemplate);
        ui->SetDependencies(nullptr, nullptr);

        // The wallet the settings add the soft value to.
        world.wallet = wallet;
        world.container->Bind<ICurrencyManager>(wallet);
        AddEventSettingsPools(world);
        ContentEventPools::AddEventsToPools(*world.pools, world.rewardManager, world.wallet, world.events);
        world.AddCurrencies({{"gold"}, {CindervaleEventSettings::kSoftCurrencyId}});
        // Only "r1" exists as a reward record here. Its currency is "gems", which SoftAdded does
        // not count.
        world.AddRecords<IRewardData>({std::make_shared<CurrencyRewardData>("r1", "gems", 5, 5)});
        auto data = std::make_shared<CindervaleEventSettingsData>("halloween", "ev_halloween", "mg01_content",
                                                                  std::vector<MilestoneRewardPair>{{"m1", "r1"}},
                                                                  3 * 3600, "m1", "TXT_TITLE", "TXT_BODY");
        data->SetGameCurrencyId("gold");
        world.AddRecords<IEventSettingsData>({data});
        world.SetContent("mg01_content");
        auto load = world.loader->LoadEntity<IEventSettings, IEventSettingsData>("halloween");
        // The load has to finish without a single runtime step, as its result is read on the next
        // line.
        ASSERT_TRUE(load.IsCompletedSuccessfully());
        settings = std::dynamic_pointer_cast<CindervaleEventSettings>(load.Result());
        ASSERT_NE(settings, nullptr);

        // With the world's own clock the event began two hours ago and ended one minute ago, and
        // the final argument marks it as joined. Together these make it claimable.
        auto paired = settings->Initialize(
            ::Cindervale::Testing::LiveEventInfo("srv_7", "halloween", Now() - 2 * HOUR, Now() - MINUTE, true));
        ASSERT_TRUE(paired.IsCompletedSuccessfully());
        // Checked as a precondition, so that when a test later finds the event not claimable, the
        // claim itself must be the cause.
        ASSERT_TRUE(settings->CanClaimRewards("mg01_content"));
    }
    void TearDown() override {
        // TearDown also runs after an assertion in SetUp has stopped it halfway, so `settings` and
        // `installer` may still be null.
        if (settings)
            settings->Cleanup(world.entityCache);
        if (installer)
            Engine::Object::DestroyImmediate(installer);
        Brasswick::Core::Messenger::Cleanup();
        Engine::LocalizationManager::Instance().Clear();
        Engine::Resources::SetRoot(previousRoot);
        Engine::Resources::ClearCache();
        // The preferences keep their file in the scratch folder, so they are released before the
        // folder is deleted. The error code overload keeps a failed deletion from throwing.
        prefs.reset();
        std::error_code ignored;
        fs::remove_all(scratch, ignored);
    }

    int64_t Now() const { return world.timerService->timestamp(); }
    const std::shared_ptr<CindervaleEventSettingsSavedData>& Saved() const {
        return settings->cindervaleEventSettingsSavedData();
    }
    // The backend's claim function answers with `outcome`, and says what it was asked.
    void Answer(std::function<SimulatedCloudOutcome()> outcome) {
        // Replaces any earlier script under the same name. The arguments are noted before the
        // outcome is produced, so calls that end in failure are counted in `asked` too.
        backend->CloudFunctions().Set(kClaimFunction, [this, outcome](const Engine::Json::Value& arguments) {
            asked.push_back(Engine::Json::Dump(arguments));
            return outcome();
        });
    }
    // Runs the claim to its end on the stepped runtime; false when it failed.
    bool Claim() {
        auto claim = settings->ClaimRewardsAsync();
        // At most 20 steps of 16 are run, 320 in all on the stepped clock. A claim still open
        // after that fails the test instead of hanging it.
        for (int i = 0; i < 20 && !claim.IsCompleted(); ++i)
            Engine::Runtime::Instance().Step(16);
        EXPECT_TRUE(claim.IsCompleted());
        // The exception is read and dropped; the caller learns of it through the false result.
        if (claim.IsFaulted())
            (void)claim.Exception();
        // True says only that the task ended without an exception. A claim the backend refused
        // also returns true, because the settings handle that failure themselves and show the
        // dialog.
        return claim.IsCompletedSuccessfully();
    }
    // The sum covers the whole test, not the latest claim, which is why an unchanged total proves
    // that a repeated claim added nothing.
    double SoftAdded() const {
        double sum = 0;
        for (const auto& call : wallet->added)
            if (call.id == CindervaleEventSettings::kSoftCurrencyId)
                sum += call.amount;
        return sum;
    }
    std::string StoredSettings() const {
        // This is what the last serialization stored, not the live state, so SerializeDirty has to
        // run first to see a recent change. Nothing stored gives an empty string, in which no flag
        // is found.
        auto found = world.serializer->stored.find("halloween");
        return found == world.serializer->stored.end() ? std::string() : found->second;
    }

    KernelServicesTest::LogRecorder log;
    World world;
    std::shared_ptr<WatchedWallet> wallet = std::make_shared<WatchedWallet>();
    fs::path scratch;
    fs::path previousRoot;
    std::unique_ptr<Engine::Preferences> prefs;
    std::shared_ptr<HalvixClientApiSimulator> backend;
    std::shared_ptr<Brasswick::Core::Backend::CindervaleBackendClientService> client;
    Engine::GameObject* installer = nullptr;
    Brasswick::Core::DiContainer* kernel = nullptr;
    std::shared_ptr<ClaimRecorder> liveEvents;
    std::shared_ptr<Brasswick::Services::CindervaleBackendCloudCodeService> cloud;
    ClaimUIService* ui = nullptr;
    std::shared_ptr<CindervaleEventSettings> settings;
    std::vector<std::string> asked;
};

TEST_F(EventRewardClaimTest, AGrantedClaimIsSavedAsClaimedBeforeTheSoftValueIsAdded) {
    Answer([] {
        return SimulatedCloudOutcome::Result(Engine::Json::Value{{"rewards", {"r1", "r2"}}, {"softCurrencyValue", 250}});
    });
    std::vector<std::string> atTheAdd;
    // The wallet's callback is the one moment at which the order of saving and adding can be seen;
    // after the claim both have happened.
    wallet->onAdd = [&](const std::string& id, double) {
        if (id != CindervaleEventSettings::kSoftCurrencyId)
            return;
        // What a flush at this moment would keep, were the app to stop here.
        world.serializer->SerializeDirty();
        atTheAdd.push_back(StoredSettings().find("\"_areRewardsClaimed\":true") != std::string::npos ? "saved claimed"
                                                                                                     : "not saved");
        atTheAdd.push_back(settings->CanClaimRewards("mg01_content") ? "claimable" : "not claimable");
    };
    ASSERT_TRUE(Claim());
    // Each soft add appends two entries, so this also proves there was exactly one; a second add
    // would make four.
    EXPECT_EQ(atTheAdd, (std::vector<std::string>{"saved claimed", "not claimable"}));
    // The content sent is "ev_halloween", where the event was played, not "mg01_content", where it
    // is claimed. The text is compared whole, so an extra or renamed argument fails too.
    EXPECT_EQ(asked, std::vector<std::string>{R"({"ContentId":"ev_halloween","EventSettingId":"halloween","LiveEventId":"srv_7"})"});
    EXPECT_EQ(SoftAdded(), 250);
    // The list is the backend's: "r2" appears in its answer alone, while the settings were built
    // with "r1".
    EXPECT_EQ(settings->GetRewardIds(), (std::vector<std::string>{"r1", "r2"}));
    EXPECT_EQ(liveEvents->claims, std::vector<std::string>{"halloween answered"});
    EXPECT_TRUE(Saved()->areRewardsClaimed());
    EXPECT_FALSE(ui->CheckOverlay("OverlayOk"));

    // Claimed once: a second claim asks the backend nothing and adds nothing.
    ASSERT_TRUE(Claim());
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(SoftAdded(), 250);
    EXPECT_EQ(liveEvents->claims.size(), 1u);
}

TEST_F(EventRewardClaimTest, AClaimInterruptedAfterTheBackendGrantedItIsNotMadeAgain) {
    Answer([] { return SimulatedCloudOutcome::Result(Engine::Json::Value{{"rewards", {"r1"}}, {"softCurrencyValue", 40}}); });
    // Thrown before the wallet records anything, which imitates a stop between saving the claim
    // and adding its value.
    wallet->onAdd = [](const std::string&, double) { throw std::runtime_error("the app stopped here"); };
    EXPECT_FALSE(Claim()) << "the claim stopped while adding the soft value";
    world.serializer->SerializeDirty();
    EXPECT_NE(StoredSettings().find("\"_areRewardsClaimed\":true"), std::string::npos) << StoredSettings();
    EXPECT_FALSE(settings->CanClaimRewards("mg01_content"));

    wallet->onAdd = nullptr;
    // Returns true because the event already counts as claimed and there is nothing left to do,
    // not because a new claim went through.
    ASSERT_TRUE(Claim());
    EXPECT_EQ(asked.size(), 1u) << "the backend is not asked twice";
    // The 40 is not made up for on the second call: an interrupted claim may lose its soft value,
    // but it cannot pay out twice.
    EXPECT_EQ(SoftAdded(), 0);
}

TEST_F(EventRewardClaimTest, AFailedClaimShowsItsDialogTellsTheServiceNothingAndStaysClaimable) {
    struct Case {
        const char* what;
        std::function<SimulatedCloudOutcome()> outcome;  // none: the backend has no such function
    };
    // The cases run in order on one event, so each depends on the one before leaving it claimable.
    // In the second, "rewards" is a number instead of a list and the soft value is missing.
    const std::vector<Case> cases = {
        {"script error", [] { return SimulatedCloudOutcome::Failure("CloudScriptError", "event not over"); }},
        {"result of another shape", [] { return SimulatedCloudOutcome::Result(Engine::Json::Value{{"rewards", 5}}); }},
        {"no such function", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.outcome)
            Answer(c.outcome);
        else
            backend->CloudFunctions().Remove(kClaimFunction);
        // A refused claim still ends normally, so the failure has to be read from the dialog and
        // the state checked below.
        ASSERT_TRUE(Claim());
        auto* dialog = ui->GetOverlay("OverlayOk");
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->TitleRichText);
        EXPECT_EQ(dialog->TitleRichText->text(), "Rewards not claimed");
        EXPECT_EQ(dialog->DescriptionRichText->text(), "Try again later.");
        // Dismissed and stepped a few frames, so that the next case cannot mistake this dialog for
        // its own.
        dialog->DismissSelected();
        for (int i = 0; i < 3; ++i)
            Engine::Runtime::Instance().Step(16);

        EXPECT_TRUE(liveEvents->claims.empty()) << "the event is not finished";
        EXPECT_FALSE(Saved()->areRewardsClaimed());
        EXPECT_TRUE(settings->CanClaimRewards("mg01_content"));
        EXPECT_EQ(SoftAdded(), 0);
        EXPECT_TRUE(settings->GetRewardIds().empty());
        // The end was recorded on the first try.
        EXPECT_GT(Saved()->timeCompletedInMilliseconds(), 0);
    }
    // Only the first two cases reach a scripted function; the third finds none, so 2 calls are
    // noted for 3 claims.
    EXPECT_EQ(asked.size(), 2u);

    // Once the backend answers, the same event is claimed.
    Answer([] { return SimulatedCloudOutcome::Result(Engine::Json::Value{{"rewards", {"r1"}}, {"softCurrencyValue", 10}}); });
    ASSERT_TRUE(Claim());
    EXPECT_EQ(liveEvents->claims, std::vector<std::string>{"halloween answered"});
    // The total is just this claim's 10, so none of the three failures added anything before it.
    EXPECT_EQ(SoftAdded(), 10);
    EXPECT_FALSE(settings->CanClaimRewards("mg01_content"));
}

} // namespace
