/*
 * Checks how ConfigService fills its config fields from resource files when it is constructed, and
 * how LoadBundledOverrides later swaps two of them for objects found in an asset bundle. The
 * fixtures put the data and a log recorder in place first, because the constructor already reads
 * files and reports missing ones to the log. Tests then compare either pointers, to tell which
 * object a field holds, or JSON dumps, to tell what it contains. The last fixture runs the service
 * inside a DiContainer, where the static Instance() accessors follow its fields.
 */
#include "backend/BackendConfig.h"
#include "kernel/ConfigService.h"
#include "kernel/LaunchTuningParams.h"
#include "kernel/DiContainer.h"
#include "tests/support/kernel/InMemoryAssetBundleService.h"
#include "kernel/ResourceService.h"

#include "engine/core/GameObject.h"
#include "engine/io/JsonRecord.h"
#include "engine/assets/Resources.h"

#include "tests/kernel/KernelServicesTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <memory>
#include <stdexcept>
#include <string>

namespace KernelServicesTest {
namespace {

using namespace Brasswick::Core;
using Engine::LogLevel;

// An archive service whose every load fails.
class FailingBundleService : public IAssetBundleService {
public:
    // The failure travels inside the returned task instead of being thrown at the call, so a
    // caller meets it only when it looks at the task. LoadBundles fails the same way with the same
    // exception type, so the test using this class need not know which of the two is reached
    // first.
    Engine::Task<std::shared_ptr<void>> GetAssetOfType(std::string, std::string, AssetType, bool) override {
        return Engine::Task<std::shared_ptr<void>>::FromException(
            std::make_exception_ptr(std::runtime_error("archive read failed")));
    }
    Engine::Task<std::optional<std::vector<std::shared_ptr<void>>>> GetAllAssetsOfType(std::string, AssetType) override {
        return Engine::Task<std::optional<std::vector<std::shared_ptr<void>>>>::FromResult(std::nullopt);
    }
    Engine::Task<std::optional<std::vector<std::shared_ptr<void>>>> GetAssetWithSubAssetsOfType(std::string, std::string,
                                                                                                 AssetType) override {
        return Engine::Task<std::optional<std::vector<std::shared_ptr<void>>>>::FromResult(std::nullopt);
    }
    Engine::Task<std::vector<std::string>> GetAssetNames(std::string) override {
        return Engine::Task<std::vector<std::string>>::FromResult({});
    }
    bool DoesAssetBundleExist(const std::string&) const override { return false; }
    Engine::Task<std::vector<std::string>> GetAssetBundleNames() override {
        return Engine::Task<std::vector<std::string>>::FromResult({});
    }
    Engine::Task<void> LoadBundles(std::vector<std::string>) override {
        return Engine::Task<void>::FromException(std::make_exception_ptr(std::runtime_error("archive read failed")));
    }
    Engine::Task<std::shared_ptr<Engine::AsyncOperation>> LoadLevelAsync(std::string, std::string, bool, bool) override {
        return Engine::Task<std::shared_ptr<Engine::AsyncOperation>>::FromResult(nullptr);
    }
    void UnloadBundle(const std::string&, bool) override {}
};
ENGINE_CLASS(FailingBundleService, IAssetBundleService);

class ConfigServiceTest : public ::testing::Test {
protected:
    // Members are built in declaration order before the test body runs, so the data is in place
    // and the recorder is listening before a test constructs its ConfigService.
    RepositoryData data;
    LogRecorder log;
};

TEST_F(ConfigServiceTest, LoadsTheFiveShippedAssetsWithTheirDefaults) {
    ConfigService service;

    // These are assertions rather than expectations because the checks below dereference the
    // pointers; a null one must end the test here instead of crashing it.
    ASSERT_TRUE(service.NetworkConfig);
    ASSERT_TRUE(service.AssetBundleConfig);
    ASSERT_TRUE(service.GameplayConfig);
    ASSERT_TRUE(service.GameplayConfigBase);
    ASSERT_TRUE(service.BackendConfig);
    EXPECT_TRUE(service.NetworkConfig->AttemptToConnect);
    EXPECT_EQ(service.GameplayConfigBase->MinTargetFrameRate, 5);
    EXPECT_EQ(service.GameplayConfigBase->MaxTargetFrameRate, 60);
    EXPECT_EQ(service.GameplayConfigBase->DefaultTargetFrameRate, 30);
    EXPECT_EQ(service.GameplayConfig->StageToBeginDownloadingAssetBundles, 5);
    EXPECT_EQ(service.AssetBundleConfig->TimeOut, 10);
    EXPECT_EQ(service.AssetBundleConfig->RetryMaxAttempts, 3);
    EXPECT_EQ(service.AssetBundleConfig->MaxConcurrentLoad, 4);
    EXPECT_EQ(service.BackendConfig->ticksForUpdate, 1800);
    // A missing resource does not throw but is logged as an error and leaves its field null, so a
    // clean start also means a count of zero here.
    EXPECT_EQ(log.Total(LogLevel::Error), 0);
}

TEST_F(ConfigServiceTest, ShippedGameplayAssetsHoldExactlyTheClassDefaults) {
    ConfigService service;
    ASSERT_TRUE(service.GameplayConfig && service.GameplayConfigBase);

    // The files are the defaults written down, except the two authored curves (a new asset has
    // none) and two values tuned to the sample stage, which is 16 units high on 960 pixels: the
    // egg's drop height (from the class's 400 an egg fell for half a minute) and the swipe's
    // units a pixel (with the class's 0.001 a swipe across the screen scrolled half a unit, so
    // the lowest nest stayed under the bottom bar; now the stage follows the finger), and the
    // leaderboard's pool of names (the class has none), the first spell-book day (the
    // class's day 12 lies beyond the sample's days), and the days of the live events, the
    // advertising visitor and the merchant (the class's days 6 and 8 come after the sample's six
    // regular days and after the day its live event runs, from five minutes after the first
    // login); any other drift from the class is a data fault.
    Engine::Json::Value config = Engine::Json::ToJson(*service.GameplayConfig);
    Engine::Json::Value configBase = Engine::Json::ToJson(*service.GameplayConfigBase);
    // The authored curve is blanked on the loaded side, which takes it out of the comparison; its
    // behaviour is sampled separately further down.
    config["CameraDecelerationCurve"] = Engine::Json::ToJson(Engine::AnimationCurve());
    configBase["AspectRatioToOrthoSizeCurve"] = Engine::Json::ToJson(Engine::AnimationCurve());
    // Expected values start from a freshly constructed object, so a changed class default must be
    // matched in the shipped asset, or be listed as an exception below.
    Engine::Json::Value expected = Engine::Json::ToJson(GameplayConfig());
    expected["HeightOffPedestalForHatchSpawn"] = 10.0;
    // Widening 0.0167f gives the value of the nearest float, which is not the double 0.0167.
    // Writing the plain double literal would make the exact comparison fail against a number that
    // was stored as a float.
    expected["InputCameraDamping"] = static_cast<double>(0.0167f);
    const std::vector<std::string> names = service.GameplayConfig->LeaderBoardNamesPool;
    EXPECT_EQ(names.size(), 20u);
    // A set drops duplicates, so one repeated name among 20 would give 19 against 20.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "names repeat";
    EXPECT_EQ(std::count(names.begin(), names.end(), std::string()), 0);
    // Having passed the checks on count, repeats and blanks, the pool is copied to the expected
    // side, so the names themselves may be changed freely.
    expected["LeaderBoardNamesPool"] = config["LeaderBoardNamesPool"];
    expected["MinDayForSpellbooks"] = 1;
    expected["MinDayIndexForEvents"] = 0;
    expected["MinDayIndexForAdRewards"] = 3;
    expected["MinDayIndexForTrades"] = 4;
    // The flights are authored (a new asset has none): one of each kind, the egg's drop among them.
    for (int kind = 0; kind <= 4; ++kind) {
        // The loop casts 0 to 4 to the enum, so a kind with a higher number is not covered until
        // the bound is raised.
        const auto flight = service.GameplayConfig->GetFlightParams(static_cast<Cindervale::LaunchFlightType>(kind));
        ASSERT_NE(flight, nullptr) << kind;
        EXPECT_GT(flight->BaseSpeed, 0.0f) << kind;
    }
    // Flights are neutralised in the opposite direction to the pool: the class's value replaces
    // the loaded one, since only their presence and a positive speed are required.
    config["FlightTuningParams"] = expected["FlightTuningParams"];
    EXPECT_EQ(config, expected);
    EXPECT_EQ(configBase, Engine::Json::ToJson(GameplayConfigBase()));
    // A portrait phone (9:16) sees about 8 units up and down; the camera never stops short of its target.
    EXPECT_NEAR(service.GameplayConfigBase->AspectRatioToOrthoSizeCurve.Evaluate(0.5625f), 8.0f, 0.05f);
    // The sampled distances include 0, where a curve that eases out to nothing would fail.
    for (float distance : {0.0f, 0.01f, 2.5f, 5.0f, 50.0f})
        EXPECT_GT(service.GameplayConfig->CameraDecelerationCurve.Evaluate(distance), 0.0f) << distance;
    // No exceptions are prepared for this asset, so any value tuned in the file alone breaks the
    // test.
    EXPECT_EQ(Engine::Json::ToJson(*service.AssetBundleConfig), Engine::Json::ToJson(AssetBundleConfig()));
}

TEST_F(ConfigServiceTest, ServiceFieldsShareTheResourceAssets) {
    ConfigService first;
    ConfigService second;

    // Comparing shared pointers tests identity, so two equal copies would fail. Both services hold
    // the very object that ResourceService hands out, and a change made to it through one holder
    // is visible to the others.
    EXPECT_EQ(first.NetworkConfig, second.NetworkConfig);
    EXPECT_EQ(first.GameplayConfig, ResourceService::LoadResource<GameplayConfig>("Config/", "GameplayConfig", false, true));
}

TEST(ConfigAssetTest, AFreshNetworkConfigAttemptsToConnect) {
    EXPECT_TRUE(NetworkConfig().AttemptToConnect);
}

TEST(ConfigAssetTest, FromJsonReadsKnownKeysAndRejectsBrokenText) {
    // An unknown key is skipped, and a key absent from the text keeps its class default, as
    // AttemptToConnect shows.
    auto config = BaseConfig::FromJSON<NetworkConfig>(R"({"DNSHost": "db.example", "Unknown": 1})");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->DNSHost, "db.example");
    EXPECT_TRUE(config->AttemptToConnect);

    // A value of the wrong type and text that breaks off midway raise the same exception type, so
    // a caller can handle both with one catch.
    EXPECT_THROW(BaseConfig::FromJSON<NetworkConfig>(R"({"DNSHost": 5})"), ArgumentException);
    EXPECT_THROW(BaseConfig::FromJSON<NetworkConfig>("{\"DNSHost\": "), ArgumentException);
}

TEST(ConfigAssetTest, StaticAccessorsAreNullOutsideARunningGame) {
    // The test depends on no container being alive; one left over from another test stops it here,
    // before the accessors are blamed.
    ASSERT_EQ(DiContainer::Instance(), nullptr);
    EXPECT_EQ(NetworkConfig::Instance(), nullptr);
    EXPECT_EQ(GameplayConfig::Instance(), nullptr);
    EXPECT_EQ(GameplayConfigBase::Instance(), nullptr);
}

TEST(ConfigServiceMissingDataTest, AMissingResourceIsLoggedAndLeftEmpty) {
    TemporaryData data;
    // This has to be written before the service is constructed, since loading happens in the
    // constructor. Unlike the flat text given to FromJSON, a resource file wraps its values in
    // "fields" beside a "type".
    data.Write("Config/NetworkConfig.json", R"({"type": "NetworkConfig", "fields": {"DNSHost": "db"}})");
    LogRecorder log;

    ConfigService service;

    ASSERT_TRUE(service.NetworkConfig);
    EXPECT_EQ(service.NetworkConfig->DNSHost, "db");
    // One missing asset neither throws nor stops the rest from loading, so code using these fields
    // has to allow for null.
    EXPECT_FALSE(service.GameplayConfig);
    EXPECT_FALSE(service.GameplayConfigBase);
    EXPECT_FALSE(service.AssetBundleConfig);
    EXPECT_FALSE(service.BackendConfig);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Unable to load resource Config/GameplayConfig"));
    EXPECT_TRUE(log.Has(LogLevel::Error, "Unable to load resource Config/BackendConfig"));
}

// ---- overrides from the configuration archive -------------------------------

struct OverrideCase {
    // Becomes the last part of the generated test name, so it must be unique among the cases and
    // use only characters googletest accepts there.
    const char* name;
    // Separates a bundle that exists but is empty from one that is absent. "Neither" and
    // "NoArchive" both give two warnings, but only the latter also logs the error.
    bool archiveExists;
    bool hasGameplay;
    bool hasGameplayBase;
};

class ConfigOverrideTest : public ::testing::TestWithParam<OverrideCase> {
protected:
    RepositoryData data;
    LogRecorder log;
};

TEST_P(ConfigOverrideTest, ReplacesWhatTheArchiveHasAndKeepsTheRest) {
    const OverrideCase& c = GetParam();
    auto archive = std::make_shared<InMemoryAssetBundleService>();
    auto bundledGameplay = std::make_shared<GameplayConfig>();
    bundledGameplay->MaxNumVisiblePromos = 7;
    auto bundledBase = std::make_shared<GameplayConfigBase>();
    bundledBase->DefaultTargetFrameRate = 24;
    if (c.archiveExists)
        archive->AddBundle(AssetBundleNames::config_files);
    if (c.hasGameplay)
        archive->AddAsset(AssetBundleNames::config_files, "GameplayConfig", bundledGameplay);
    if (c.hasGameplayBase)
        archive->AddAsset(AssetBundleNames::config_files, "GameplayConfigBase", bundledBase);

    ConfigService service;
    // Must come before the load: with no archive service set, LoadBundledOverrides completes
    // without replacing anything.
    service.SetAssetBundleService(archive);
    // The pointers are copied before the load because it may reassign the fields; afterwards the
    // built-in objects could no longer be told from the bundled ones.
    const std::shared_ptr<const GameplayConfig> builtInGameplay = service.GameplayConfig;
    const std::shared_ptr<const GameplayConfigBase> builtInBase = service.GameplayConfigBase;

    Engine::Task<void> task = service.LoadBundledOverrides();
    ASSERT_TRUE(task.IsCompletedSuccessfully());

    const std::shared_ptr<const GameplayConfig> expectedGameplay =
        c.hasGameplay ? std::shared_ptr<const GameplayConfig>(bundledGameplay) : builtInGameplay;
    const std::shared_ptr<const GameplayConfigBase> expectedBase =
        c.hasGameplayBase ? std::shared_ptr<const GameplayConfigBase>(bundledBase) : builtInBase;
    EXPECT_EQ(service.GameplayConfig, expectedGameplay);
    EXPECT_EQ(service.GameplayConfigBase, expectedBase);
    // The equalities above would also hold between two nulls, so this rules out fields that were
    // empty from the start.
    EXPECT_TRUE(service.GameplayConfig && service.GameplayConfigBase);
    // The semicolon ends the name in the searched text; without it, a message about
    // GameplayConfigBase would match as well. For "OnlyGameplay" this line expects no warning and
    // the next one expects it.
    EXPECT_EQ(log.Has(LogLevel::Warning, "has no GameplayConfig;"), !c.hasGameplay);
    EXPECT_EQ(log.Has(LogLevel::Warning, "has no GameplayConfigBase;"), !c.hasGameplayBase);
    EXPECT_EQ(log.Has(LogLevel::Error, "failed, bundle doesn't exist"), !c.archiveExists);
}

INSTANTIATE_TEST_SUITE_P(Archives, ConfigOverrideTest,
                         ::testing::Values(OverrideCase{"Both", true, true, true},
                                           OverrideCase{"OnlyGameplay", true, true, false},
                                           OverrideCase{"OnlyBase", true, false, true},
                                           OverrideCase{"Neither", true, false, false},
                                           OverrideCase{"NoArchive", false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigServiceTest, AFailingArchiveLoadFaultsTheOverrideTask) {
    ConfigService service;
    service.SetAssetBundleService(std::make_shared<FailingBundleService>());

    Engine::Task<void> task = service.LoadBundledOverrides();

    ASSERT_TRUE(task.IsFaulted());
    // Result() rethrows the stored exception with its original type, so the archive's own error
    // reaches whoever reads the task.
    EXPECT_THROW(task.Result(), std::runtime_error);
    EXPECT_TRUE(service.GameplayConfig);
}

TEST_F(ConfigServiceTest, WithoutAnArchiveServiceTheBuiltInAssetsStay) {
    ConfigService service;
    const auto builtIn = service.GameplayConfig;

    // A missing service counts as a completed load with a logged error, whereas a service that
    // fails faults the task.
    EXPECT_TRUE(service.LoadBundledOverrides().IsCompletedSuccessfully());

    EXPECT_EQ(service.GameplayConfig, builtIn);
    EXPECT_TRUE(log.Has(LogLevel::Error, "No asset bundle service"));
}

TEST_F(ConfigServiceTest, RemoteOverwritesChangeNothing) {
    ConfigService service;
    // Contents are captured as JSON because an overwrite could edit the object in place, which
    // comparing pointers would not reveal.
    const Engine::Json::Value gameplay = Engine::Json::ToJson(*service.GameplayConfig);
    const Engine::Json::Value gameplayBase = Engine::Json::ToJson(*service.GameplayConfigBase);

    service.RemoteConfigOverwrites();

    EXPECT_EQ(Engine::Json::ToJson(*service.GameplayConfig), gameplay);
    EXPECT_EQ(Engine::Json::ToJson(*service.GameplayConfigBase), gameplayBase);
}

// ---- in a running container -------------------------------------------------

class RunningConfigTest : public ::testing::Test {
protected:
    // Runs after the members below are constructed, so the data is there when the service is
    // bound. Initialize() is left to the test, which first looks at the state before injection.
    void SetUp() override {
        Engine::GameObject* installer = Engine::GameObject::Create("Installer");
        container = installer->AddComponent<DiContainer>();
        archive = container->Bind<InMemoryAssetBundleService>(true);
        service = container->Bind<ConfigService>();
    }

    RepositoryData data;
    SteppedRuntime runtime;
    LogRecorder log;
    // Not owned by the fixture: the component belongs to the GameObject that SetUp creates.
    DiContainer* container = nullptr;
    std::shared_ptr<InMemoryAssetBundleService> archive;
    std::shared_ptr<ConfigService> service;
};

TEST_F(RunningConfigTest, InstancesFollowTheServiceFromResourceToArchive) {
    auto bundled = std::make_shared<GameplayConfig>();
    archive->AddAsset(AssetBundleNames::config_files, "GameplayConfig", bundled);
    // The accessor already works once the service is bound, before the container is initialised,
    // and returns the built-in asset.
    const std::shared_ptr<const GameplayConfig> builtIn = GameplayConfig::Instance();
    ASSERT_TRUE(builtIn);
    EXPECT_NE(builtIn.get(), bundled.get());
    EXPECT_EQ(NetworkConfig::Instance(), service->NetworkConfig);

    // Initialisation injects the archive service the overrides come through.
    ASSERT_TRUE(container->Initialize().IsCompletedSuccessfully());
    ASSERT_TRUE(service->LoadBundledOverrides().IsCompletedSuccessfully());

    // The same accessor now yields the bundled object, so it reads the service's current field; a
    // pointer kept from an earlier call, such as builtIn, still refers to the old config.
    EXPECT_EQ(GameplayConfig::Instance().get(), bundled.get());
    // No GameplayConfigBase in the archive: the built-in one is still there.
    EXPECT_EQ(GameplayConfigBase::Instance(), service->GameplayConfigBase);
    EXPECT_TRUE(GameplayConfigBase::Instance());
}

} // namespace
} // namespace KernelServicesTest
