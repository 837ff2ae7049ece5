#pragma once
// A stage-world fixture drawn in a real 540x960 window: the test starts its own executable again
// under Xvfb, limited to itself, with `innerRun` set in the environment; only that inner run opens
// the window (software renderer, the game's data folder) and takes screenshots. With
// CINDERVALE_KEEP_SHOTS set, each screenshot is also kept as /tmp/<shotPrefix>-<name>.png.
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/platform/SdlPlatform.h"
#include "engine/render/SdlRenderer.h"
#include "tests/stage/StageWorldSupport.h"
#include "tests/support/engine/ProcessSupport.h"
#include "tests/support/engine/Screenshot.h"

namespace StageWorld {

template <class Base>
class InWindow : public Base {
protected:
    InWindow(const char* innerRunVariable, std::string shotPrefix)
        : innerRun(innerRunVariable), shotPrefix(std::move(shotPrefix)) {}

    bool IsInnerRun() const { return std::getenv(innerRun) != nullptr; }
    void UsePlatform() override {
        if (!IsInnerRun()) {
            Base::UsePlatform();
            return;
        }
        Engine::WindowOptions options;
        options.dataDirectory = (TestSupport::SourceDir() / "data").string();
        options.softwareRenderer = true;
        std::string error;
        platform = Engine::SdlPlatform::Create(options, &error);
        ASSERT_TRUE(platform) << error;
        Engine::Runtime::Instance().SetPlatform(platform);
    }
    void TearDown() override {
        Base::TearDown();
        Engine::Runtime::Instance().SetPlatform(nullptr);
        platform.reset();
    }
    AppTests::Screenshot Shot(const std::string& name) {
        const fs::path file = this->folder.parent_path() / (this->folder.filename().string() + "-" + name + ".png");
        EXPECT_TRUE(platform->GetRenderer()->Screenshot(file.string()));
        AppTests::Screenshot shot = AppTests::Screenshot::Load(file);
        if (std::getenv("CINDERVALE_KEEP_SHOTS") != nullptr)
            fs::copy_file(file, "/tmp/" + shotPrefix + "-" + name + ".png", fs::copy_options::overwrite_existing);
        fs::remove(file);
        return shot;
    }
    // The outer run: the inner run of `test` under Xvfb passed (skipped without Xvfb).
    void RunInnerUnderXvfb(const std::string& test) {
        if (!TestSupport::XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
        std::string output;
        EXPECT_EQ(TestSupport::RunSelfUnderXvfb(innerRun, test, output), 0) << output;
        EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    }

    const char* innerRun;
    std::string shotPrefix;
    std::shared_ptr<Engine::SdlPlatform> platform;
};

} // namespace StageWorld
