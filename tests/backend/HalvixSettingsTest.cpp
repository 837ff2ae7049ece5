// Choosing the settings of the environment in use from the "HalvixEnv" resource.
#include "BackendTestSupport.h"

#include "backend/api/HalvixSettings.h"
#include "engine/Resources.h"
#include "kernel/Exceptions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using Brasswick::Core::Halvix::HalvixSettings;

const char* const kFailure =
    "[BackendSettings] Error in the backend settings. You need to configure the backend settings first.Use the menu "
    "'Brasswick/Backend Settings' in order to configure the backend connection settings.";

class HalvixSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        _previousRoot = Engine::Resources::DataRoot();
        _root = fs::temp_directory_path() /
                ("halvix-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(_root / "Resources" / "Halvix");
        Engine::Resources::SetRoot(_root);
        Engine::Resources::ClearCache();
        Write("Halvix/Dev", R"({"httpUrl":"dev.test","titleId":"DEV"})");
        Write("Halvix/Stage", R"({"httpUrl":"stage.test","titleId":"STAGE","requestRetries":1})");
    }
    void TearDown() override {
        Engine::Resources::SetRoot(_previousRoot);
        Engine::Resources::ClearCache();
        std::error_code ignored;
        fs::remove_all(_root, ignored);
    }
    void Write(const std::string& resource, const std::string& json) {
        std::ofstream(_root / "Resources" / (resource + ".json")) << json;
        Engine::Resources::ClearCache();
    }
    void WriteEnvironment(const std::string& json) { Write("HalvixEnv", json); }

    fs::path _root;
    fs::path _previousRoot;
};

TEST_F(HalvixSettingsTest, ConfigPicksItsEnvironmentsAsset) {
    struct Case {
        const char* environment;
        const char* url;
    } cases[] = {
        {R"({"Config":0,"developmentEnvironment":"Halvix/Dev","stageEnvironment":"Halvix/Stage"})", "dev.test"},
        {R"({"Config":1,"developmentEnvironment":"Halvix/Dev","stageEnvironment":"Halvix/Stage"})", "stage.test"},
        {R"({"Config":2,"productionEnvironment":{"httpUrl":"prod.test","titleId":"PROD"}})", "prod.test"},
        {R"({"developmentEnvironment":"Halvix/Dev"})", "dev.test"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.environment);
        WriteEnvironment(c.environment);
        auto settings = HalvixSettings::Load();
        ASSERT_TRUE(settings);
        EXPECT_EQ(settings->httpUrl, c.url);
    }
}

TEST_F(HalvixSettingsTest, AMissingEnvironmentFailsWithTheSettingsMessage) {
    const char* environments[] = {
        R"({"Config":1,"developmentEnvironment":"Halvix/Dev","productionEnvironment":"Halvix/Dev"})",
        R"({"Config":1,"stageEnvironment":null})",
        R"({"Config":1,"stageEnvironment":"Halvix/Missing"})",
        R"({"Config":3,"developmentEnvironment":"Halvix/Dev","stageEnvironment":"Halvix/Stage"})",
        R"({"Config":-1,"developmentEnvironment":"Halvix/Dev"})",
        R"({"Config":0,"developmentEnvironment":{"requestTimeOut":"ten"}})",
        R"([1])",
    };
    for (const char* environment : environments) {
        SCOPED_TRACE(environment);
        WriteEnvironment(environment);
        try {
            HalvixSettings::Load();
            ADD_FAILURE() << "Load did not fail";
        } catch (const Brasswick::Core::Exception& e) {
            EXPECT_STREQ(e.what(), kFailure);
        }
    }
    fs::remove(_root / "Resources" / "HalvixEnv.json");
    Engine::Resources::ClearCache();
    EXPECT_THROW(HalvixSettings::Load(), Brasswick::Core::Exception) << "no resource at all";
}

TEST_F(HalvixSettingsTest, FieldsTakeTheAssetsValuesOrTheirDefaults) {
    WriteEnvironment(R"({"Config":1,"stageEnvironment":"Halvix/Stage"})");
    auto stage = HalvixSettings::Load();
    EXPECT_EQ(stage->requestTimeOut, 10);
    EXPECT_EQ(stage->requestRetries, 1);
    EXPECT_FALSE(stage->showLogs);
    EXPECT_FALSE(stage->useSpecificRevision);
    EXPECT_EQ(stage->revisionVersion, 0);
    EXPECT_EQ(stage->titleId, "STAGE");
    EXPECT_EQ(HalvixSettings::Load(), stage) << "the same asset while the resource is unchanged";
}

TEST_F(HalvixSettingsTest, ASecretKeyInAnAssetIsIgnoredAndNeverLogged) {
    BackendTesting::LogRecorder log;
    WriteEnvironment(R"({"Config":0,"developmentEnvironment":{"httpUrl":"dev.test","secretKey":"TOPSECRET"}})");
    auto settings = HalvixSettings::Load();
    EXPECT_EQ(settings->secretKey, "");
    EXPECT_TRUE(log.AnyContains("carries a secretKey"));
    EXPECT_FALSE(log.AnyContains("TOPSECRET"));
}

TEST_F(HalvixSettingsTest, TheAdminKeyComesFromTheEnvironmentOrAFileItNames) {
    const fs::path keyFile = _root / "admin.key";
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
        if (c.key) ::setenv(HalvixSettings::kSecretKeyVariable, c.key, 1);
        else ::unsetenv(HalvixSettings::kSecretKeyVariable);
        if (c.file) ::setenv(HalvixSettings::kSecretKeyFileVariable, c.file, 1);
        else ::unsetenv(HalvixSettings::kSecretKeyFileVariable);
        EXPECT_EQ(HalvixSettings::ReadAdminSecretKey(), c.expected);
    }
    ::unsetenv(HalvixSettings::kSecretKeyVariable);
    ::unsetenv(HalvixSettings::kSecretKeyFileVariable);
}

TEST(ShippedHalvixSettingsTest, EveryEnvironmentLoadsAndNoneCarriesASecret) {
    const fs::path previous = Engine::Resources::DataRoot();
    const fs::path data = fs::path(CINDERVALE_SOURCE_DIR) / "data";
    Engine::Resources::SetRoot(data);
    Engine::Resources::ClearCache();
    auto environment = Engine::Resources::LoadJson(HalvixSettings::kEnvironmentResource);
    ASSERT_TRUE(environment);
    for (const char* key : {"developmentEnvironment", "stageEnvironment", "productionEnvironment"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE((*environment)[key].is_string());
        auto asset = Engine::Resources::LoadJson((*environment)[key].get<std::string>());
        ASSERT_TRUE(asset);
        EXPECT_FALSE(asset->contains("secretKey"));
        EXPECT_TRUE((*asset)["httpUrl"].is_string());
        EXPECT_TRUE((*asset)["titleId"].is_string());
    }
    auto settings = HalvixSettings::Load();
    EXPECT_FALSE(settings->httpUrl.empty());
    EXPECT_FALSE(settings->titleId.empty());
    Engine::Resources::SetRoot(previous);
    Engine::Resources::ClearCache();
}

} // namespace
