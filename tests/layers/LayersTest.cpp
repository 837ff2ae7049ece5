// The product code keeps to the layers of docs/architecture.md: no source includes a header of a
// layer above its own, and every source is in a layer. The same check on a small fixture house
// shows what it reports.
#include "tests/layers/LayerCheck.h"
#include "tests/support/engine/TestPaths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Listed(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

TEST(Layers, NoProductSourceIncludesAHeaderOfAHigherLayer) {
    std::string error;
    const std::vector<LayerCheck::Layer> layers =
        LayerCheck::ReadTable(TestSupport::SourceDir() / "docs" / "architecture.md", &error);
    ASSERT_FALSE(layers.empty()) << error;
    EXPECT_EQ(layers.front().name, "engine");
    const std::vector<std::string> faults = LayerCheck::Check(TestSupport::SourceDir(), layers);
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << Listed(faults);
}

// Each test folder links only the layer it tests (tests/CMakeLists.txt): its sources include
// nothing above that layer, neither product headers nor another test folder's.
TEST(Layers, NoTestIncludesAHeaderAboveTheLayerItsFolderTests) {
    std::string error;
    const std::vector<LayerCheck::Layer> layers =
        LayerCheck::ReadTable(TestSupport::SourceDir() / "docs" / "architecture.md", &error);
    ASSERT_FALSE(layers.empty()) << error;
    const std::vector<std::string> faults = LayerCheck::CheckTests(TestSupport::SourceDir(), layers);
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << Listed(faults);
}

TEST(Layers, AnUpwardIncludeAndASourceOutsideEveryLayerAreNamed) {
    const auto fixture = TestSupport::SourceDir() / "tests" / "layers" / "fixture";
    std::string error;
    const std::vector<LayerCheck::Layer> layers = LayerCheck::ReadTable(fixture / "architecture.md", &error);
    ASSERT_EQ(layers.size(), 2u) << error << "the table ends at the next heading";
    EXPECT_EQ(layers[1].folders, (std::vector<std::string>{"app/", "ui/core/Composition."}));
    // A file named in a higher layer than its folder's belongs to that layer; an include of a
    // folder outside the table is not the product's.
    EXPECT_EQ(LayerCheck::Check(fixture, layers),
              (std::vector<std::string>{
                  "ui/core/Widget.h:2: includes \"app/App.h\" of layer top above its own layer base",
                  "ui/other/Stray.h: belongs to no layer of the table"}));

    // The fixture's tests/ui tests the base layer (ui/core/), tests/app the top one.
    EXPECT_EQ(LayerCheck::TestedLayer(layers, "ui"), 0u);
    EXPECT_EQ(LayerCheck::TestedLayer(layers, "app"), 1u);
    EXPECT_EQ(LayerCheck::TestedLayer(layers, "nowhere"), std::nullopt);
    EXPECT_EQ(LayerCheck::CheckTests(fixture, layers),
              (std::vector<std::string>{
                  "tests/ui/WidgetTest.h:3: includes \"app/App.h\" (layer top), above base that tests/ui tests",
                  "tests/ui/WidgetTest.h:4: includes \"tests/app/AppWorld.h\" of tests/app (layer top), above base "
                  "that tests/ui tests"}));

    EXPECT_TRUE(LayerCheck::ReadTable(fixture / "missing.md", &error).empty());
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}

} // namespace
