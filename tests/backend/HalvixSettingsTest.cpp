// Choosing the settings of the environment in use from the "HalvixEnv" resource.
#include "tests/support/backend/BackendTestSupport.h"
#include "tests/support/engine/TestPaths.h"

#include "backend/api/HalvixSettings.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/Resources.h"
#include "kernel/Exceptions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using Brasswick::Core::Halvix::HalvixSettings;

// The tests compare this whole text with what(), so a changed space or quote in either place fails
// them. The two literals are joined into one string, and the space after "menu" belongs to the
// first.
const char* const kFailure =
    "[BackendSettings] Error in the backend settings. You need to configure the backend settings first.Use the menu "
    "'Brasswick/Backend Settings' in order to configure the backend connection settings.";

// Gives a test its own data root in the temp folder and points the process-wide Resources at it.
// Tests write small JSON resources there, choose one through the environment resource and then
// load the settings by the same path as the program.
class HalvixSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Read before SetRoot replaces it, because the root outlives the test and TearDown has to
        // put it back.
        _previousRoot = Engine::Resources::DataRoot();
        _root = fs::temp_directory_path() /
                ("halvix-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An ofstream creates a file but not its folders, so these must exist before the first
        // Write.
        fs::create_directories(_root / "Resources" / "Halvix");
        Engine::Resources::SetRoot(_root);
        ClearCaches();
        WriteSettings("Halvix/Dev", R"({"httpUrl":"dev.test","titleId":"DEV"})");
        WriteSettings("Halvix/Stage", R"({"httpUrl":"stage.test","titleId":"STAGE","requestRetries":1})");
    }
    void TearDown() override {
        Engine::Resources::SetRoot(_previousRoot);
        ClearCaches();
        std::error_code ignored;
        // The error_code overload keeps a failed delete from throwing out of TearDown.
        fs::remove_all(_root, ignored);
    }
    // Both layers hold loaded content, so both are emptied; otherwise a test that rewrites a
    // resource could get the earlier one back.
    static void ClearCaches() {
        Engine::DataAsset::ClearCache();
        Engine::Resources::ClearCache();
    }
    void Write(const std::string& resource, const std::string& json) {
        // "Halvix/Dev" becomes Resources/Halvix/Dev.json under the root. The stream is a
        // temporary, so the file is flushed and closed at the end of this statement, before
        // anything loads it.
        std::ofstream(_root / "Resources" / (resource + ".json")) << json;
        ClearCaches();
    }
    void WriteSettings(const std::string& resource, const std::string& fields) {
        Write(resource, R"({"type":"HalvixSettings","fields":)" + fields + "}");
    }
    // The text goes in unchecked, which lets a test pass something other than an object, such as
    // [1].
    void WriteEnvironment(const std::string& fields) {
        Write("HalvixEnv", R"({"type":"HalvixEnvironmentConfig","fields":)" + fields + "}");
    }

    fs::path _root;
    fs::path _previousRoot;
};

// Config 0 selects development, 1 stage and 2 production. The last case leaves Config out and
// still gets development, so 0 is the default.
TEST_F(HalvixSettingsTest, ConfigPicksItsEnvironmentsAsset) {
    struct Case {
        const char* environment;
        const char* url;
    } cases[] = {
        {R"({"Config":0,"developmentEnvironment":{"asset":"Halvix/Dev"},"stageEnvironment":{"asset":"Halvix/Stage"}})", "dev.test"},
        {R"({"Config":1,"developmentEnvironment":{"asset":"Halvix/Dev"},"stageEnvironment":{"asset":"Halvix/Stage"}})", "stage.test"},
        {R"({"Config":2,"productionEnvironment":{"asset":"Halvix/Prod"}})", "prod.test"},
        {R"({"developmentEnvironment":{"asset":"Halvix/Dev"}})", "dev.test"},
    };
    WriteSettings("Halvix/Prod", R"({"httpUrl":"prod.test","titleId":"PROD"})");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.environment);
        WriteEnvironment(c.environment);
        auto settings = HalvixSettings::Load();
        ASSERT_TRUE(settings);
        EXPECT_EQ(settings->httpUrl, c.url);
    }
}

// Covers a chosen environment that is not named, is null, names an asset with no file, or names
// one that does not load. It also covers Config values outside 0 to 2 and fields that are not an
// object. Load gives the same message for them all.
TEST_F(HalvixSettingsTest, AMissingEnvironmentFailsWithTheSettingsMessage) {
    const char* environments[] = {
        R"({"Config":1,"developmentEnvironment":{"asset":"Halvix/Dev"},"productionEnvironment":{"asset":"Halvix/Dev"}})",
        R"({"Config":1,"stageEnvironment":null})",
        R"({"Config":1,"stageEnvironment":{"asset":"Halvix/Missing"}})",
        R"({"Config":3,"developmentEnvironment":{"asset":"Halvix/Dev"},"stageEnvironment":{"asset":"Halvix/Stage"}})",
        R"({"Config":-1,"developmentEnvironment":{"asset":"Halvix/Dev"}})",
        R"({"Config":0,"developmentEnvironment":{"asset":"Halvix/Broken"}})",
        R"([1])",
    };
    // requestTimeOut is a number, so text in its place makes the whole asset fail to load.
    WriteSettings("Halvix/Broken", R"({"requestTimeOut":"ten"})");
    for (const char* environment : environments) {
        SCOPED_TRACE(environment);
        WriteEnvironment(environment);
        try {
            HalvixSettings::Load();
            // Records the failure without throwing, so the loop goes on to the TryLoad checks.
            ADD_FAILURE() << "Load did not fail";
        } catch (const Brasswick::Core::Exception& e) {
            EXPECT_STREQ(e.what(), kFailure);
        }
        // Without throwing, the same failure says what is missing.
        std::string problem;
        EXPECT_EQ(HalvixSettings::TryLoad(&problem), nullptr);
        EXPECT_NE(problem.find("\"HalvixEnv\""), std::string::npos) << problem;
    }
    WriteEnvironment(R"({"Config":2,"developmentEnvironment":{"asset":"Halvix/Dev"}})");
    std::string problem;
    EXPECT_EQ(HalvixSettings::TryLoad(&problem), nullptr);
    EXPECT_EQ(problem, "\"HalvixEnv\" chooses the Production environment, which names no settings asset");
    fs::remove(_root / "Resources" / "HalvixEnv.json");
    // Removing the file bypasses Write, so the caches have to be emptied by hand or the deleted
    // resource could still answer.
    ClearCaches();
    EXPECT_THROW(HalvixSettings::Load(), Brasswick::Core::Exception) << "no resource at all";
    EXPECT_EQ(HalvixSettings::TryLoad(&problem), nullptr);
    // The string still held the Production message from above, so this also shows that TryLoad
    // replaces it.
    EXPECT_EQ(problem, "the resource \"HalvixEnv\" (Resources/HalvixEnv.json) is missing or does not load");
}

// The Stage asset sets requestRetries to 1 but leaves out the timeout, the flags and the revision,
// so 10, false and 0 here are defaults.
TEST_F(HalvixSettingsTest, FieldsTakeTheAssetsValuesOrTheirDefaults) {
    WriteEnvironment(R"({"Config":1,"stageEnvironment":{"asset":"Halvix/Stage"}})");
    auto stage = HalvixSettings::Load();
    EXPECT_EQ(stage->requestTimeOut, 10);
    EXPECT_EQ(stage->requestRetries, 1);
    EXPECT_FALSE(stage->showLogs);
    EXPECT_FALSE(stage->useSpecificRevision);
    EXPECT_EQ(stage->revisionVersion, 0);
    EXPECT_EQ(stage->titleId, "STAGE");
    EXPECT_EQ(HalvixSettings::Load(), stage) << "the same asset while the resource is unchanged";
}

TEST_F(HalvixSettingsTest, AnAssetCarryingASecretKeyDoesNotLoadAndTheKeyIsNeverLogged) {
    // Created before the load so that it catches what the load logs. The field's name has to
    // appear there and its value must not.
    BackendTesting::LogRecorder log;
    WriteSettings("Halvix/Dev", R"({"httpUrl":"dev.test","secretKey":"TOPSECRET"})");
    WriteEnvironment(R"({"Config":0,"developmentEnvironment":{"asset":"Halvix/Dev"}})");
    EXPECT_THROW(HalvixSettings::Load(), Brasswick::Core::Exception);
    EXPECT_TRUE(log.AnyContains("secretKey"));
    EXPECT_FALSE(log.AnyContains("TOPSECRET"));
}

TEST_F(HalvixSettingsTest, TheAdminKeyComesFromTheEnvironmentOrAFileItNames) {
    const fs::path keyFile = _root / "admin.key";
    // The expected "file-key" shows that only the first line counts and that its trailing blanks
    // are cut.
    std::ofstream(keyFile) << "file-key  \nsecond line\n";
    struct Case {
        const char* name;
        const char* key;
        const char* file;
        std::string expected;
    } cases[] = {
        {"neither", nullptr, nullptr, ""},
        {"variable", "env-key", nullptr, "env-key"},
        {"file", nullptr, keyFile.c_str(), "file-key"},
        {"variable wins", "env-key", keyFile.c_str(), "env-key"},
        {"unreadable file", nullptr, "/nonexistent/halvix.key", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both variables are set or unset in each round, so no row inherits from the one before:
        // "file" would otherwise still see the "env-key" of "variable".
        if (c.key) ::setenv(HalvixSettings::kSecretKeyVariable, c.key, 1);
        else ::unsetenv(HalvixSettings::kSecretKeyVariable);
        if (c.file) ::setenv(HalvixSettings::kSecretKeyFileVariable, c.file, 1);
        else ::unsetenv(HalvixSettings::kSecretKeyFileVariable);
        EXPECT_EQ(HalvixSettings::ReadAdminSecretKey(), c.expected);
    }
    ::unsetenv(HalvixSettings::kSecretKeyVariable);
    ::unsetenv(HalvixSettings::kSecretKeyFileVariable);
}

// Runs on the data folder of the source tree instead of the fixture's, so it switches the root and
// empties the caches itself.
TEST(ShippedHalvixSettingsTest, EveryEnvironmentLoadsAndNoneCarriesASecret) {
    const fs::path previous = Engine::Resources::DataRoot();
    Engine::Resources::SetRoot(TestSupport::SourceDir() / "data");
    Engine::DataAsset::ClearCache();
    Engine::Resources::ClearCache();
    // Load would return only the chosen environment's settings; going through the config asset
    // reaches all three.
    auto environment = Engine::DataAsset::Load<Brasswick::Core::Halvix::HalvixEnvironmentConfig>(
        HalvixSettings::kEnvironmentResource);
    ASSERT_TRUE(environment);
    for (const auto* asset : {&environment->developmentEnvironment, &environment->stageEnvironment,
                              &environment->productionEnvironment}) {
        SCOPED_TRACE(asset->path());
        ASSERT_TRUE(*asset);
        EXPECT_FALSE((*asset)->httpUrl.empty());
        EXPECT_FALSE((*asset)->titleId.empty());
        EXPECT_EQ((*asset)->secretKey, "");
        auto raw = Engine::Resources::LoadText(asset->path());
        ASSERT_TRUE(raw);
        // Searches the file's text as well, since an empty secretKey written out in it would pass
        // the check on the field.
        EXPECT_EQ(raw->find("secret"), std::string::npos);
    }
    // Pins the shipped choice to development, by comparing the loaded asset itself and not its
    // fields.
    EXPECT_EQ(HalvixSettings::Load(), environment->developmentEnvironment.shared());
    Engine::Resources::SetRoot(previous);
    Engine::DataAsset::ClearCache();
    Engine::Resources::ClearCache();
}

} // namespace
