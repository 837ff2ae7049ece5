// The atlas baker: sheets of atlases with art get their pixels and name their texture; sheets of
// atlases without art pass through; faulty art is refused with the sheet and the sprite named.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "engine/assets/AtlasBaker.h"
#include "engine/io/Files.h"
#include "engine/io/JsonLimits.h"
#include "engine/render/SpriteRegistry.h"

namespace {

namespace fs = std::filesystem;

// A file that can't be read gives an empty string, so a missing output shows up in the caller as a
// failed comparison or parse.
std::string Read(const fs::path& path) { return Engine::Files::ReadAllText(path).value_or(""); }

// The ASSERT macros need a function that returns void. A failed write is recorded and leaves this
// helper, but the calling test carries on.
void Write(const fs::path& path, const std::string& text) {
    ASSERT_TRUE(Engine::Files::WriteAllTextAtomic(path, text, nullptr, false)) << path;
}

// The view box and the rectangle share one side length, so the colour reaches the edges of the art
// at each size and corner pixels can be compared exactly.
std::string Square(const std::string& colour, int side = 16) {
    const std::string s = std::to_string(side);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + s + "\" height=\"" + s + "\" viewBox=\"0 0 " + s +
           " " + s + "\"><rect width=\"" + s + "\" height=\"" + s + "\" fill=\"" + colour + "\"/></svg>";
}

// Two 16 by 16 regions that exactly fill the 32 by 16 sheet: columns 0 to 15 are left, 16 to 31
// are right. The "// sprites" key is there for the first test to see it dropped.
const char* kSheet = R"({"// sprites": "no pixels yet", "size": [32, 16], "sprites": [
  {"name": "left", "x": 0, "y": 0, "w": 16, "h": 16},
  {"name": "right", "x": 16, "y": 0, "w": 16, "h": 16}]})";

class AtlasBakerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Shared by the fixtures of this process. With the process id it gives each test a folder
        // of its own, also when several test processes run at once.
        static std::atomic<int> counter{0};
        _root = fs::temp_directory_path() /
                ("cindervale-bake-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(_root);
        Write(Archives() / "hd/atlases/archive.json", R"({"dependencies": []})");
        Write(Archives() / "hd/atlases/Pair.json", kSheet);
        // No test writes an art folder named Other, so this sheet takes the pass-through path.
        Write(Archives() / "hd/atlases/Other.json", R"({"size": [8, 8], "sprites": []})");
        fs::create_directories(Art());
    }
    void TearDown() override {
        // The registry outlives the fixture, so the "baked" sprite has to go before the next test
        // registers its own.
        Engine::SpriteRegistry::Clear();
        // With an error code, a failed cleanup is ignored instead of throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(_root, ec);
    }

    fs::path Archives() const { return _root / "archives"; }
    fs::path Art() const { return _root / "art"; }
    // SetUp doesn't create this folder, so a first bake starts without an output folder.
    fs::path Output() const { return _root / "out"; }

    std::optional<Engine::AtlasBakeReport> Bake(std::string* error) {
        return Engine::AtlasBaker::Bake(Archives(), Art(), Output(), error);
    }

    fs::path _root;
};

TEST_F(AtlasBakerTest, BakesTheArtIntoTheSheetsTextureAndLeavesAtlasesWithoutArtAsTheyAre) {
    Write(Art() / "Pair/left.svg", Square("#E8685A"));
    Write(Art() / "Pair/right.svg", Square("#4E9EC0", 64)); // larger art is scaled to its region
    std::string error;
    const auto report = Bake(&error);
    ASSERT_TRUE(report) << error;
    // The report names sheets by their path relative to the archives root, with the extension.
    EXPECT_EQ(report->baked, std::vector<std::string>{"hd/atlases/Pair.json"});
    EXPECT_EQ(report->withoutArt, std::vector<std::string>{"hd/atlases/Other.json"});
    EXPECT_EQ(Read(Output() / "hd/atlases/Other.json"), Read(Archives() / "hd/atlases/Other.json"));
    EXPECT_EQ(Read(Output() / "hd/atlases/archive.json"), Read(Archives() / "hd/atlases/archive.json"));

    auto sheet = Engine::Json::ParseLimited(Read(Output() / "hd/atlases/Pair.json"));
    ASSERT_TRUE(sheet) << sheet.error;
    EXPECT_EQ(sheet.value.value("texture", ""), "Pair.png");
    EXPECT_FALSE(sheet.value.contains("// sprites"));

    // The PNG is decoded through the registry instead of being compared as bytes, so the test
    // doesn't depend on how the encoder packs it.
    ASSERT_TRUE(Engine::SpriteRegistry::AddSpriteFromPng("baked", Read(Output() / "hd/atlases/Pair.png"), &error))
        << error;
    const auto texture = Engine::SpriteRegistry::Pixels("baked");
    ASSERT_TRUE(texture && texture->rgba);
    ASSERT_EQ(texture->width, 32);
    ASSERT_EQ(texture->height, 16);
    // Four bytes a pixel, rows from the top: (16, 0) starts at byte 64, and (31, 15) at (15 * 32 +
    // 31) * 4 = 2044, the last pixel of 2048 bytes.
    const auto pixel = [&](int x, int y) { return texture->rgba->substr(static_cast<size_t>(y * 32 + x) * 4, 4); };
    EXPECT_EQ(pixel(3, 5), std::string("\xE8\x68\x5A\xFF"));
    // (15, 15) and (16, 0) lie in the columns on either side of the seam. Exact colours there show
    // that neither picture bleeds into its neighbour, even with the right one scaled down from 64.
    EXPECT_EQ(pixel(15, 15), std::string("\xE8\x68\x5A\xFF"));
    EXPECT_EQ(pixel(16, 0), std::string("\x4E\x9E\xC0\xFF"));
    EXPECT_EQ(pixel(31, 15), std::string("\x4E\x9E\xC0\xFF"));
}

TEST_F(AtlasBakerTest, GradientsSpanTheirShapes) {
    // Red at the top to blue at the bottom, in the bounding-box units SVG takes by default (a
    // linear and a radial gradient), and the same linear one in user space.
    const auto art = [](const std::string& gradient, const std::string& units) {
        // The gradient argument is an opening tag. Its final ">" is cut off so the units attribute
        // can be added, and the closing tag takes the name between "<" and the first space, such
        // as linearGradient.
        return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" viewBox=\"0 0 16 16\"><defs>" +
               gradient.substr(0, gradient.size() - 1) + units + "><stop offset=\"0\" stop-color=\"#FF0000\"/>" +
               "<stop offset=\"1\" stop-color=\"#0000FF\"/></" + gradient.substr(1, gradient.find(' ') - 1) +
               "></defs><rect width=\"16\" height=\"16\" fill=\"url(#g)\"/></svg>";
    };
    Write(Art() / "Pair/left.svg", art(R"(<linearGradient id="g" x1="0" y1="0" x2="0" y2="1">)", ""));
    Write(Art() / "Pair/right.svg", art(R"(<radialGradient id="g" cx=".5" cy="0" r="1">)", ""));
    std::string error;
    ASSERT_TRUE(Bake(&error)) << error;
    ASSERT_TRUE(Engine::SpriteRegistry::AddSpriteFromPng("baked", Read(Output() / "hd/atlases/Pair.png"), &error))
        << error;
    const auto texture = Engine::SpriteRegistry::Pixels("baked");
    ASSERT_TRUE(texture && texture->rgba);
    // The cast matters where char is signed: a red of 231 would otherwise read as negative and
    // fail the checks.
    const auto red = [&](int x, int y) { return static_cast<unsigned char>((*texture->rgba)[static_cast<size_t>(y * 32 + x) * 4]); };
    // Column 4 is in the linear picture. Column 24 is the middle of the radial one, straight below
    // its centre, so red fades down both alike: about 231 in row 1 and 120 in row 8.
    for (int x : {4, 24}) {
        EXPECT_GT(red(x, 1), 200) << "top of the " << (x < 16 ? "linear" : "radial") << " gradient";
        EXPECT_GT(red(x, 8), 60) << "middle of the " << (x < 16 ? "linear" : "radial") << " gradient";
        EXPECT_LT(red(x, 8), 200) << "middle of the " << (x < 16 ? "linear" : "radial") << " gradient";
    }
    EXPECT_LT(red(4, 15), 40) << "bottom of the linear gradient";

    Write(Art() / "Pair/left.svg",
          art(R"(<linearGradient id="g" x1="0" y1="0" x2="0" y2="16">)", R"( gradientUnits="userSpaceOnUse")"));
    // This bake finds the output of the first one in place and has to replace it.
    ASSERT_TRUE(Bake(&error)) << error;
    // Emptied first, so that the pixels read below can come from the second bake alone.
    Engine::SpriteRegistry::Clear();
    ASSERT_TRUE(Engine::SpriteRegistry::AddSpriteFromPng("baked", Read(Output() / "hd/atlases/Pair.png"), &error))
        << error;
    const auto again = Engine::SpriteRegistry::Pixels("baked");
    ASSERT_TRUE(again && again->rgba);
    const auto redAgain = static_cast<unsigned char>((*again->rgba)[static_cast<size_t>(8 * 32 + 4) * 4]);
    EXPECT_GT(redAgain, 60) << "user-space coordinates are kept";
    // Taken as a fraction of the box, y2 = 16 would stretch the ramp to sixteen times the height
    // and leave row 8 at about 246, so the upper bound catches that mix-up.
    EXPECT_LT(redAgain, 200) << "user-space coordinates are kept";
}

TEST_F(AtlasBakerTest, RefusesFaultyArtNamingTheSheetAndTheSprite) {
    struct Case {
        const char* what;
        std::string rightArt; // empty: no SVG at all
        // A piece of the message that tells this fault from the others.
        const char* says;
    };
    const Case cases[] = {
        {"a sprite without its SVG", "", "has no SVG for right"},
        {"an SVG that is not one", "not an image", "\"right\""},
        {"art that draws nothing", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\"></svg>",
         "draws nothing"},
        {"pure cyan", Square("#00FFFF"), "cyan or magenta"},
        {"pure magenta", Square("#FF00FF"), "cyan or magenta"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each row from an empty folder, so the row that writes no right.svg can't find one
        // left by another row, whatever their order.
        fs::remove_all(Art() / "Pair");
        Write(Art() / "Pair/left.svg", Square("#E8685A"));
        if (!c.rightArt.empty()) Write(Art() / "Pair/right.svg", c.rightArt);
        std::string error;
        EXPECT_FALSE(Bake(&error));
        EXPECT_NE(error.find("hd/atlases/Pair.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST_F(AtlasBakerTest, NeverReplacesAFolderThatHoldsOrIsASource) {
    // In turn: the archives folder itself, a folder inside it, the parent of both sources, and the
    // art folder.
    for (const fs::path& output : {Archives(), Archives() / "hd", _root, Art()}) {
        SCOPED_TRACE(output.string());
        std::string error;
        EXPECT_FALSE(Engine::AtlasBaker::Bake(Archives(), Art(), output, &error));
        EXPECT_NE(error.find("overlaps"), std::string::npos) << error;
        // The source sheet must still exist afterwards, so the refusal has to come before anything
        // is deleted. The later rows need it too.
        EXPECT_TRUE(fs::exists(Archives() / "hd/atlases/Pair.json"));
    }
}

} // namespace
