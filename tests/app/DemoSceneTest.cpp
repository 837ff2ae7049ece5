// The engine demo scene headless: it loads from the game's data folder and a
// tap on its button, through the injected input path, hatches the label.
#include "samples/DemoScene.h"
#include "tests/support/engine/TestPaths.h"

#include "engine/input/InputEvents.h"
#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiInput.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Engine;

namespace {

class DemoSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Paths::SetDataRoot(TestSupport::SourceDir() / "data");
        Runtime::Instance().UseSteppedClock();
        Runtime::Instance().SetPlatform(std::make_shared<HeadlessPlatform>());
        if (auto* headless = dynamic_cast<HeadlessRenderer*>(&RenderDevice::Current()))
            headless->SetOutputSize({540, 960});
        InputEvents::Clear();
        Log::SetStderrEnabled(false);
        _logId = Log::AddListener([this](const std::string& text, const std::string&, LogLevel level) {
            if (level >= LogLevel::Error) errors.push_back(text);
        });
    }
    void TearDown() override {
        Runtime::Instance().Shutdown();
        Runtime::Instance().SetPlatform(nullptr);
        Template::ClearCache();
        InputEvents::Clear();
        Log::RemoveListener(_logId);
        Log::SetStderrEnabled(true);
        Paths::SetDataRoot("");
    }

    std::vector<std::string> errors;

private:
    int _logId = 0;
};

TEST_F(DemoSceneTest, TappingTheButtonHatchesTheLabel) {
    ASSERT_TRUE(Samples::DemoScene::Load()) << (errors.empty() ? "" : errors.front());
    Runtime::Instance().Step(16);
    auto* label = Samples::DemoScene::FindLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Tap the egg");

    // A tap beside the button leaves the label alone.
    UiInput::Tap({20, 20});
    Runtime::Instance().Step(16);
    EXPECT_EQ(label->text(), "Tap the egg");
    EXPECT_EQ(Samples::DemoScene::FindButton()->clickCount(), 0);

    ASSERT_TRUE(UiInput::TapObject(Samples::DemoScene::ButtonPath));
    Runtime::Instance().Step(16);
    EXPECT_EQ(Samples::DemoScene::FindButton()->clickCount(), 1);
    EXPECT_EQ(label->text(), Samples::DemoScene::HatchedText);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(DemoSceneTest, AMissingSceneFileIsAnErrorNotACrash) {
    Paths::SetDataRoot(TestSupport::SourceDir() / "tests/engine/data");
    EXPECT_FALSE(Samples::DemoScene::Load());
    EXPECT_FALSE(errors.empty());
}

} // namespace
