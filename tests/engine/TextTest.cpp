// Text on labels headless: fonts by name (and by language), right-to-left
// lines, letter-by-letter reveals and clipping under masks.
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/text/FontRegistry.h"
#include "engine/text/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// Draws labels on a canvas into a recording renderer and compares the text commands that come out;
// the registry tests look up font files in a temporary data folder and draw nothing. TextTest
// builds the canvas and gives MakeLabel and Texts, which force a fresh draw, so a test changes a
// label and then calls Texts to see the effect. RightToLeftTest reuses that fixture over a table
// of texts. The runtime, log, font registry, data root and localization are process-wide, so the
// fixtures and tests put them back when they finish.
class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Instance().UseSteppedClock();
        Runtime::Instance().SetPlatform(std::make_shared<HeadlessPlatform>());
        Log::SetStderrEnabled(false);
        // The listener captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed. Levels below Error are dropped.
        _logId = Log::AddListener([this](const std::string& text, const std::string&, LogLevel level) {
            if (level >= LogLevel::Error) errors.push_back(text);
        });
        canvas = RectTransform::Create("Canvas");
        canvas->gameObject()->AddComponent<Canvas>();
        // Texts() reads the recorded commands, so recording is on before a test draws.
        recorder.SetRecording(true);
    }
    // Shutdown comes while the listener is still attached, so an error logged during it lands in a
    // list that still exists.
    void TearDown() override {
        Runtime::Instance().Shutdown();
        Runtime::Instance().SetPlatform(nullptr);
        Log::RemoveListener(_logId);
        Log::SetStderrEnabled(true);
    }

    // A label whose rect has its bottom-left corner at a screen position.
    Label* MakeLabel(const std::string& text, const Rect& screen, Transform* parent = nullptr) {
        RectTransform* rect = RectTransform::Create("Label", parent != nullptr ? parent : canvas);
        // With anchors and pivot at zero, the size delta is the full size and the anchored
        // position is the offset from the parent's bottom-left corner. Rect(20, 100, 200, 60)
        // covers x 20 to 220 and y 100 to 160 on the canvas; under another parent the same numbers
        // count from that parent's corner.
        rect->SetAnchors(Vector2::zero(), Vector2::zero());
        rect->SetPivot(Vector2::zero());
        rect->SetSizeDelta(screen.size());
        rect->SetAnchoredPosition(screen.position());
        auto* label = rect->gameObject()->AddComponent<Label>();
        // The expected positions depend on this size: the reveal test measures a letter at 10 and
        // the mask test counts on lines of 12 units.
        label->SetFontSize(10);
        label->SetText(text);
        return label;
    }
    // Starts a new frame and draws the whole UI again, so the result holds one frame's text only.
    // The commands are copied, which lets a test keep an earlier result and compare it with a
    // later one.
    std::vector<DrawCommand> Texts() {
        recorder.BeginFrame();
        UiRenderer::DrawAll(recorder);
        std::vector<DrawCommand> out;
        for (const DrawCommand& cmd : recorder.Commands())
            if (cmd.kind == DrawCommand::Kind::Text) out.push_back(cmd);
        return out;
    }

    RectTransform* canvas = nullptr;
    HeadlessRenderer recorder;
    std::vector<std::string> errors;

private:
    int _logId = 0;
};

// ---- fonts ------------------------------------------------------------------

class FontRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip leaves SetUp here, with _root still empty. TearDown runs all the same and takes
        // the empty path as the sign that there is nothing to undo.
        if (!fs::is_regular_file(std::string(FontRegistry::SystemDefaultFile)))
            GTEST_SKIP() << "fonts-dejavu-core is not installed";
        // Has to be read before SetRoot below, or TearDown would restore the temporary folder.
        _oldRoot = Resources::DataRoot();
        _root = fs::path(::testing::TempDir()) / "cindervale-fonts";
        fs::create_directories(_root / "Resources" / "Fonts");
        // Custom has a bold file beside it and Plain has none, which gives the table below one
        // case of each kind.
        for (const char* file : {"Custom.ttf", "Custom-Bold.ttf", "Plain.ttf"})
            std::ofstream(_root / "Resources" / "Fonts" / file) << "not parsed by the registry";
        Resources::SetRoot(_root);
        // Cleared after the root changes, so no font found under the earlier root is carried into
        // the test.
        FontRegistry::Clear();
        Log::SetStderrEnabled(false);
        _logId = Log::AddListener([this](const std::string& text, const std::string&, LogLevel level) {
            if (level >= LogLevel::Error) errors.push_back(text);
        });
    }
    void TearDown() override {
        if (_root.empty()) return;
        Log::RemoveListener(_logId);
        Log::SetStderrEnabled(true);
        // The registry is cleared once the old root is back, so later tests do not get paths into
        // the folder that is deleted next.
        Resources::SetRoot(_oldRoot);
        FontRegistry::Clear();
        fs::remove_all(_root);
    }
    std::string InData(const char* file) const { return (_root / "Resources" / "Fonts" / file).string(); }

    std::vector<std::string> errors;

private:
    // Both paths are set only when the system font exists; _root doubles as the flag for that.
    fs::path _oldRoot;
    fs::path _root;
    int _logId = 0;
};

TEST_F(FontRegistryTest, NamesFindTheirFilesAndAMissingOneFallsBackToTheDefaultWithAnError) {
    const std::string system(FontRegistry::SystemDefaultFile);
    // The default's bold file is expected in the same folder as the regular one.
    const std::string systemBold = (fs::path(system).parent_path() / "DejaVuSans-Bold.ttf").string();
    struct Case {
        std::string name;
        std::string path;
        std::string boldPath;
        bool fellBack;
    };
    // The empty name and the default's own name reach the system file without an error. Plain
    // yields an empty bold path, not the default's bold. A name that climbs out of the data folder
    // is treated like a missing font.
    const std::vector<Case> cases = {
        {"", system, systemBold, false},
        {"Fonts/DejaVuSans", system, systemBold, false},
        {"Fonts/Custom", InData("Custom.ttf"), InData("Custom-Bold.ttf"), false},
        {"Fonts/Plain", InData("Plain.ttf"), "", false},
        {"Fonts/Missing", system, systemBold, true},
        {"../Outside", system, systemBold, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        const FontFile& font = FontRegistry::Resolve(c.name);
        EXPECT_EQ(font.path, c.path);
        EXPECT_EQ(font.boldPath, c.boldPath);
        EXPECT_EQ(font.fellBack, c.fellBack);
        if (c.fellBack) {
            // Stops the test on a wrong count, because errors[0] is read next.
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find(c.name), std::string::npos) << "the error names the font: " << errors[0];
            errors.clear();
            FontRegistry::Resolve(c.name);
            EXPECT_TRUE(errors.empty()) << "a missing font is reported once, not every frame";
        } else {
            // The message is built only when the check fails, so front() is not called on an empty
            // list.
            EXPECT_TRUE(errors.empty()) << errors.front();
        }
    }
    // Registering ties a new name to an existing file. Gone.ttf was never written, so that call
    // returns false and logs; the last table row left the list empty, so the error seen at the end
    // comes from here.
    EXPECT_TRUE(FontRegistry::Register("Fonts/Title", InData("Plain.ttf")));
    EXPECT_EQ(FontRegistry::Resolve("Fonts/Title").path, InData("Plain.ttf"));
    EXPECT_FALSE(FontRegistry::Register("Fonts/Gone", InData("Gone.ttf")));
    EXPECT_FALSE(errors.empty());
}

TEST_F(TextTest, LabelsDrawInTheirFontAndAFontTermFollowsTheLanguage) {
    Label* label = MakeLabel("Hi", Rect(0, 0, 200, 40));
    auto texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].font, "");
    label->SetFont("Fonts/Custom");
    texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].font, "Fonts/Custom");
    EXPECT_EQ(recorder.textFont(), "") << "the label leaves the device's font as it found it";

    // The manager is a singleton shared with other tests, so its terms are cleared before loading
    // and again at the end.
    LocalizationManager& words = LocalizationManager::Instance();
    words.Clear();
    ASSERT_TRUE(words.LoadFromJsonText(R"({"languages": [{"code": "en"}, {"code": "ar"}, {"code": "de"}],
        "terms": {"FontsDictionary_TTF": {"en": "Fonts/DejaVuSans", "ar": "Fonts/NotoArabic"}}})",
                                       "fonts.json"));
    // From here the term decides the font and the name given to SetFont becomes the fallback. "de"
    // is a listed language without an entry for the term, which is how the fallback is reached
    // below.
    label->SetFontTerm("FontsDictionary_TTF");
    // at(0) throws if nothing was drawn, so an empty frame fails the test instead of reading past
    // the end.
    EXPECT_EQ(Texts().at(0).font, "Fonts/DejaVuSans");
    ASSERT_TRUE(words.SetCurrentLanguage("ar"));
    EXPECT_EQ(Texts().at(0).font, "Fonts/NotoArabic");
    ASSERT_TRUE(words.SetCurrentLanguage("de"));
    EXPECT_EQ(Texts().at(0).font, "Fonts/Custom") << "no translation: the label's own font";
    words.Clear();
}

// ---- right to left ------------------------------------------------------------

struct RtlCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    std::string text;
    // What is drawn, left to right and line by line, and which pieces are bold.
    std::vector<std::string> drawn;
    // Runs parallel to drawn: the test reads both with the same index, so they need equal lengths.
    std::vector<bool> bold;
    int lines;
};

class RightToLeftTest : public TextTest, public ::testing::WithParamInterface<RtlCase> {};

TEST_P(RightToLeftTest, EachLineShowsItsCodePointsReversedFromTheRightEdge) {
    const RtlCase& c = GetParam();
    Label* label = MakeLabel(c.text, Rect(20, 100, 200, 60));
    label->SetRightToLeft(true);
    const auto texts = Texts();
    // Must stop on a mismatch, since the loop indexes the expected pieces by the drawn ones.
    ASSERT_EQ(texts.size(), c.drawn.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(texts[i].text, c.drawn[i]);
        EXPECT_EQ(texts[i].bold, c.bold[i]);
        // An equal y means the same line. In the TwoLines case the pieces sit on different lines,
        // so their x values are not compared.
        if (i > 0 && texts[i].rect.y == texts[i - 1].rect.y) {
            EXPECT_GT(texts[i].rect.x, texts[i - 1].rect.x) << "pieces of a line go left to right";
        }
    }
    const TextLayout& layout = label->Layout();
    EXPECT_EQ(layout.lineCount, c.lines);
    // Finds the furthest right end on each line. Layout positions count from the label's own left
    // edge, so a line flush right ends at the width, 200, and not at screen x 220.
    std::vector<float> rightEnds(static_cast<size_t>(layout.lineCount), 0.0f);
    for (const auto& s : layout.segments)
        rightEnds[static_cast<size_t>(s.line)] = std::max(rightEnds[static_cast<size_t>(s.line)], s.x + s.width);
    for (float end : rightEnds) EXPECT_NEAR(end, 200, 1e-3) << "upper left alignment becomes upper right";

    label->SetRightToLeft(false);
    EXPECT_EQ(label->displayedText(), RichText::StripTags(c.text)) << "the text itself is never changed";
    EXPECT_FLOAT_EQ(Texts().front().rect.x, 20) << "left to right again: from the left edge";
}

// Tags are taken out before the order is reversed, and style borders then cut the line: "ab cd ef"
// turns into "fe dc ba", drawn as "fe ", bold "dc" and " ba", with the spaces staying in the plain
// pieces. Digits are reversed like letters, and each line is reversed on its own.
INSTANTIATE_TEST_SUITE_P(
    Texts, RightToLeftTest,
    ::testing::Values(RtlCase{"Plain", "abc", {"cba"}, {false}, 1},
                      RtlCase{"Tags", "ab <b>cd</b> ef", {"fe ", "dc", " ba"}, {false, true, false}, 1},
                      RtlCase{"Digits", "Level 12", {"21 leveL"}, {false}, 1},
                      RtlCase{"Multibyte", "h\u00E9 \u0633\u0644\u0627\u0645",
                              {"\u0645\u0627\u0644\u0633 \u00E9h"}, {false}, 1},
                      RtlCase{"TwoLines", "one\n<b>two</b>", {"eno", "owt"}, {false, true}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- reveals --------------------------------------------------------------------

TEST_F(TextTest, VisibleCharactersRevealTheTextLetterByLetterWithoutTags) {
    Label* label = MakeLabel("<b>ab</b>cd", Rect(0, 0, 200, 40));
    // The tags do not count: only a, b, c and d do.
    EXPECT_EQ(label->characterCount(), 4);
    struct Case {
        int visible;
        std::vector<std::string> drawn;
    };
    // 0 draws nothing, and 3 shows bold "ab" and cuts the plain piece after "c". Both -1 and a
    // number beyond the length show the whole text.
    const std::vector<Case> cases = {{0, {}}, {3, {"ab", "c"}}, {4, {"ab", "cd"}}, {-1, {"ab", "cd"}}, {99, {"ab", "cd"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.visible);
        label->SetMaxVisibleCharacters(c.visible);
        std::vector<std::string> drawn;
        for (const auto& cmd : Texts()) drawn.push_back(cmd.text);
        EXPECT_EQ(drawn, c.drawn);
    }
    // Right to left the first letters are at the right: "dc" shows its "c" where it stands in the whole line.
    label->SetRightToLeft(true);
    label->SetMaxVisibleCharacters(4);
    const auto whole = Texts();
    ASSERT_EQ(whole.size(), 2u);
    EXPECT_EQ(whole[0].text, "dc");
    // The line reads "dcba" on screen, so the fourth letter, the hidden "d", is the leftmost one.
    label->SetMaxVisibleCharacters(3);
    const auto part = Texts();
    ASSERT_EQ(part.size(), 2u);
    EXPECT_EQ(part[0].text, "c");
    // The "c" starts one "d" width to the right of where "dc" began: the hidden letter keeps its
    // room, so letters do not shift while the text is revealed.
    EXPECT_FLOAT_EQ(part[0].rect.x, whole[0].rect.x + HeadlessRenderer::EstimateText("d", 10).x);
    EXPECT_EQ(part[1].text, "ba");
    EXPECT_FLOAT_EQ(part[1].rect.x, whole[1].rect.x);
}

// ---- clipping -------------------------------------------------------------------

TEST_F(TextTest, TextUnderAMaskIsRecordedWithTheMaskAsItsClip) {
    // The mask covers the bottom-left 100 by 12 units of the screen. The label is its child, 36
    // high from y -24, so its top edge meets the mask's at 12 and the second line falls below 0.
    RectTransform* window = RectTransform::Create("Window", canvas);
    window->SetAnchors(Vector2::zero(), Vector2::zero());
    window->SetPivot(Vector2::zero());
    window->SetSizeDelta({100, 12});
    window->SetAnchoredPosition({0, 0});
    window->gameObject()->AddComponent<RectMask2D>();
    // Lines of 12 units: the first fills the mask (the device cuts it at the mask's right edge),
    // the second lies wholly below it and is not drawn at all.
    Label* label = MakeLabel("a long first line of text\nsecond", Rect(0, -24, 300, 36), window);
    // Keeps the long first line in one piece, so the newline makes the only break.
    label->SetWordWrap(false);
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "a long first line of text");
    EXPECT_TRUE(texts[0].clipped);
    const float screenHeight = recorder.OutputSize().y;
    // Clip rects count y down from the top of the screen, so a mask standing on the bottom edge,
    // 12 high, starts at screenHeight - 12.
    EXPECT_EQ(texts[0].clip, (ScreenRect{0, screenHeight - 12, 100, 12}));
}

} // namespace
