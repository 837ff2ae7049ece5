// The rate prompt's store link: the configured store page is opened when it can be, and the
// analytics event "rateGame" is recorded in every case, also when the link is refused or there
// is no network service to give it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "device/AnalyticsService.h"
#include "device/RateAppService.h"
#include "engine/core/Runtime.h"
#include "engine/io/Paths.h"
#include "engine/platform/AnalyticsSdk.h"
#include "engine/platform/HeadlessPlatform.h"
#include "kernel/ConfigService.h"
#include "kernel/NetworkConfig.h"
#include "kernel/NetworkService.h"
#include "tests/support/engine/LogLines.h"

namespace {

namespace fs = std::filesystem;
using namespace Brasswick::Core;

class RateAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("cindervale-rate-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        Engine::Paths::SetPersistentDataPath(folder);
        Engine::Runtime::Instance().UseSteppedClock();
        platform = std::make_shared<Engine::HeadlessPlatform>();
        Engine::Runtime::Instance().SetPlatform(platform);
        Engine::AnalyticsSdk::Active().StartSession({}, "player");
    }
    void TearDown() override {
        Engine::AnalyticsSdk::Active().Reset();
        Engine::Runtime::Instance().Shutdown();
        Engine::Paths::SetPersistentDataPath({});
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    // A network service whose configuration names `storeUrl` as the store page.
    static std::shared_ptr<NetworkService> NetworkWithStore(const std::string& storeUrl) {
        auto config = std::make_shared<ConfigService>();
        auto network = std::make_shared<NetworkConfig>();
        network->GooglePlayUrl = storeUrl;
        config->NetworkConfig = network;
        auto service = std::make_shared<NetworkService>();
        service->SetConfigService(config);
        return service;
    }
    static size_t RateEvents() {
        size_t count = 0;
        for (const auto& event : Engine::AnalyticsSdk::Active().Recorded()) count += event.event == "rateGame";
        return count;
    }

    fs::path folder;
    std::shared_ptr<Engine::HeadlessPlatform> platform;
};

TEST_F(RateAppTest, TheStorePageOpensWhenItCanAndTheRatingIsRecordedEitherWay) {
    struct Case {
        const char* name;
        bool withNetwork;
        std::string storeUrl;
        bool opened;
    };
    const std::vector<Case> cases = {
        {"store page", true, "https://play.google.com/store/apps/details?id=com.cindervale", true},
        {"refused link", true, "market://details?id=com.cindervale", false},
        {"no link", true, "", false},
        {"no network service", false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::LogLines log;
        platform->ClearOpenedUrls();
        const size_t before = RateEvents();
        RateAppService rate;
        rate.SetDependencies({}, std::make_shared<CindervaleAnalyticsService>(),
                             c.withNetwork ? NetworkWithStore(c.storeUrl) : nullptr);
        rate.ShowRateInStore();
        EXPECT_EQ(platform->OpenedUrls(), c.opened ? std::vector<std::string>{c.storeUrl} : std::vector<std::string>{});
        EXPECT_EQ(RateEvents(), before + 1);
        // A link that cannot be opened is said once, by whoever refused it.
        EXPECT_EQ(log.Count("OpenUrl refused") + log.Count("[RateAppService]"), c.opened ? 0u : 1u);
    }
}

} // namespace
