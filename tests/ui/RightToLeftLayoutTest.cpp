/*
 * Checks that localised widgets follow the current language of the single shared
 * LocalizationManager in text, font, alignment, row order, image mirroring and font size. The
 * tests clear that manager, load the Terms JSON, pick a language and build their objects in code,
 * then clear it again so that no language state leaks into the next test. Most widgets react
 * through LanguageChanged, so a test can switch the language and read them at once, without
 * stepping a frame. The logo switcher instead chooses once, and the language picker works the
 * other way round: a tap on one of its buttons sets the language.
 */
#include "ui/widgets/LanguagePicker.h"
#include "ui/widgets/LocalizedText.h"

#include "ui/core/RichTextExtension.h"

#include "UiTestSupport.h"

#include "localization/ScriptLocalization.h"

#include "engine/core/GameObject.h"
#include "engine/text/Bidi.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Brasswick::UI;
using Brasswick::Core::Localization::ScriptLocalization;
using Engine::TextAnchor;

constexpr const char* Terms = R"({
  "languages": [
    {"code": "en", "name": "English"},
    {"code": "fr", "name": "French"},
    {"code": "ar", "name": "Arabic", "rightToLeft": true},
    {"code": "ja", "name": "Japanese"}
  ],
  "terms": {
    "TXT_SCORE": {"en": "Score <b>120</b> gems", "ar": "\u0646\u0642\u0627\u0637 <b>120</b> \u062c\u0648\u0627\u0647\u0631",
                  "fr": "Score <b>120</b> gemmes"},
    "TXT_TITLE": {"en": "Dragons", "ar": "\u062a\u0646\u0627\u0646\u064a\u0646", "fr": "Dragons"},
    "TXT_LANGUAGE_NAME": {"en": "English", "ar": "\u0627\u0644\u0639\u0631\u0628\u064a\u0629", "fr": "Fran\u00e7ais",
                          "ja": "\u65e5\u672c\u8a9e"},
    "FontsDictionary": {"en": "Latin-Rich", "ar": "Arabic-Rich", "ja": "Japanese-Rich"},
    "FontsDictionary_TTF": {"en": "Latin", "ar": "Arabic"}
  }
})";

// Holds one object for each kind of language-dependent widget, all built under English, so that a
// single language switch can be checked across all of them.
class RightToLeftScreen : public ::testing::Test {
protected:
    void SetUp() override {
        // The manager is a process-wide singleton, so anything an earlier test left in it has to
        // go before the terms are loaded.
        l10n().Clear();
        ASSERT_TRUE(l10n().LoadFromJsonText(Terms, "screen-terms.json"));
        ASSERT_TRUE(l10n().SetCurrentLanguage("en"));

        Engine::GameObject* richObject = Engine::GameObject::Create("Score");
        rich = richObject->AddComponent<Engine::Label>();
        rich->SetWordWrap(false);
        richObject->AddComponent<LocalizedText>()->SetTerm("TXT_SCORE");

        Engine::GameObject* plainObject = Engine::GameObject::Create("Title");
        plain = plainObject->AddComponent<Engine::Label>();
        // Rich text on or off decides which dictionary supplies the font. This label takes "Latin"
        // from FontsDictionary_TTF, while the rich one takes "Latin-Rich" from FontsDictionary.
        plain->SetRichText(false);
        plain->SetAlignment(TextAnchor::UpperLeft);
        plainText = plainObject->AddComponent<LocalizedText>();
        // Only a label with this flag set is expected to swap sides: UpperLeft here becomes
        // UpperRight under Arabic.
        plainText->AdjustAlignment = true;
        // Key is assigned directly, without the immediate update that SetTerm gives, so the text
        // is checked only after the step at the end of SetUp.
        plainText->Key = "TXT_TITLE";

        auto* rowObject = Engine::RectTransform::Create("Row")->gameObject();
        row = rowObject->AddComponent<Engine::HorizontalLayoutGroup>();
        rowObject->AddComponent<RTLHorizontalLayoutReverser>();

        image = Engine::GameObject::Create("Arrow");
        image->AddComponent<RTLImageReverser>();

        Engine::GameObject* sizedObject = Engine::GameObject::Create("Sized");
        sized = sizedObject->AddComponent<Engine::Label>();
        sized->SetFontSize(20);
        sized->SetAutoSize(false);
        auto* resizer = sizedObject->AddComponent<TextResizerByLanguage>();
        // The option is matched by the language's name, not its code. As the Arabic test shows,
        // the values are minimum size 12, maximum size 40, font size 28 and auto-size on. Under
        // other languages the label keeps the 20 and the fixed size set above.
        resizer->_textResizeOptions.push_back({"Arabic", 12, 40, 28, true});

        runtime.Step(16);  // Start hooks
    }
    void TearDown() override { l10n().Clear(); }
    static Engine::LocalizationManager& l10n() { return Engine::LocalizationManager::Instance(); }

    // The label's glyph runs as they sit on screen, left to right.
    static std::string Drawn(const Engine::Label& label) {
        std::string out;
        // Segments are joined in layout order rather than taken from text(), because for a
        // right-to-left label the stored string and the drawn one run in opposite directions.
        for (const auto& segment : label.Layout().segments) out += segment.text;
        return out;
    }

    // Runs both before Arabic is chosen and after the return to English, so it proves that each
    // widget restores its original state and not merely that it started out right.
    void ExpectLeftToRight() {
        EXPECT_EQ(rich->text(), ScriptLocalization::Get("TXT_SCORE", true));
        EXPECT_FALSE(rich->rightToLeft());
        EXPECT_EQ(rich->font(), "Latin-Rich");
        EXPECT_EQ(plain->text(), "Dragons");
        EXPECT_EQ(plain->font(), "Latin");
        EXPECT_EQ(plain->alignment(), TextAnchor::UpperLeft);
        EXPECT_FALSE(row->reverseArrangement());
        EXPECT_EQ(image->transform()->localScale(), Engine::Vector3(1, 1, 1));
        EXPECT_FLOAT_EQ(sized->fontSize(), 20);
        EXPECT_FALSE(sized->autoSize());
    }

    UiTests::SteppedRuntime runtime;
    Engine::Label* rich = nullptr;
    Engine::Label* plain = nullptr;
    LocalizedText* plainText = nullptr;
    Engine::HorizontalLayoutGroup* row = nullptr;
    Engine::GameObject* image = nullptr;
    Engine::Label* sized = nullptr;
};

TEST_F(RightToLeftScreen, EverythingMirrorsForArabicAndComesBack) {
    ExpectLeftToRight();

    ASSERT_TRUE(l10n().SetCurrentLanguage("ar"));
    // Get answers for the current language, so it must be called after the switch. The same string
    // then serves as the reference for both the stored and the drawn text.
    const std::string fixed = ScriptLocalization::Get("TXT_SCORE", true);
    // Two reversals cancel out: the label is handed the fixed text backwards by code point, and
    // its right-to-left layout turns it round again. Dropping either one alone would show the text
    // mirrored.
    EXPECT_EQ(rich->text(), RichTextExtension::ReverseCodePoints(fixed)) << "handed to the label reversed";
    EXPECT_TRUE(rich->rightToLeft());
    EXPECT_EQ(Drawn(*rich), fixed) << "drawn left to right, the label shows Get's text";
    EXPECT_NE(Drawn(*rich).find("<b>120</b>"), std::string::npos) << "the digit run and the tag keep their order";
    EXPECT_EQ(rich->font(), "Arabic-Rich");
    EXPECT_EQ(plain->text(), ScriptLocalization::Get("TXT_TITLE", true)) << "plain labels get the text as it is";
    EXPECT_FALSE(plain->rightToLeft());
    EXPECT_EQ(plain->font(), "Arabic");
    EXPECT_EQ(plain->alignment(), TextAnchor::UpperRight);
    EXPECT_TRUE(row->reverseArrangement());
    // Mirroring is a negative x scale, so the image object keeps its y and z scale.
    EXPECT_EQ(image->transform()->localScale(), Engine::Vector3(-1, 1, 1));
    EXPECT_FLOAT_EQ(sized->fontSize(), 28);
    EXPECT_TRUE(sized->autoSize());
    EXPECT_FLOAT_EQ(sized->minFontSize(), 12);
    EXPECT_FLOAT_EQ(sized->maxFontSize(), 40);

    ASSERT_TRUE(l10n().SetCurrentLanguage("en"));
    ExpectLeftToRight();
}

TEST_F(RightToLeftScreen, EnableCyclesKeepOneSubscriptionAndDestructionDropsIt) {
    // The baseline is taken after SetUp, when the widgets have already subscribed. A component
    // that subscribed on enable without unsubscribing on disable would add ten listeners in the
    // loop.
    const size_t listeners = l10n().LanguageChanged().Count();
    for (int i = 0; i < 10; ++i) {
        plainText->gameObject()->SetActive(false);
        plainText->gameObject()->SetActive(true);
    }
    EXPECT_EQ(l10n().LanguageChanged().Count(), listeners);
    // "Dragons" is the title in both English and French, so without this overwrite the next check
    // would pass even if the language change never reached the label.
    plain->SetText("stale");
    ASSERT_TRUE(l10n().SetCurrentLanguage("fr"));
    EXPECT_EQ(plain->text(), "Dragons");
    EXPECT_EQ(plain->font(), "") << "a missing font translation clears the font";

    Engine::Object::DestroyImmediate(plainText->gameObject());
    Engine::Object::DestroyImmediate(row->gameObject());
    Engine::Object::DestroyImmediate(image);
    Engine::Object::DestroyImmediate(sized->gameObject());
    // Four subscribed objects were destroyed: the title, the row, the arrow and the sized label.
    // The score label is still alive and keeps its listener, so the count drops by exactly four.
    EXPECT_EQ(l10n().LanguageChanged().Count(), listeners - 4);
}

TEST_F(RightToLeftScreen, TermsWithoutTextShowTheKeyCapitalisedWhenAsked) {
    auto* text = rich->gameObject()->GetComponent<LocalizedText>();
    // Set before SetTerm, because it is the SetTerm call that writes the text: "Dragons" becomes
    // "DRAGONS". A term that is not found shows its key instead of an empty label.
    text->IsCapitalized = true;
    text->SetTerm("TXT_TITLE");
    EXPECT_EQ(rich->text(), "DRAGONS");
    text->SetTerm("TXT_NOT_THERE");
    EXPECT_EQ(rich->text(), "TXT_NOT_THERE");
    rich->SetText("kept");
    text->SetTerm("");
    EXPECT_EQ(rich->text(), "kept") << "an empty key changes only the font";
}

TEST_F(RightToLeftScreen, AScreenShownDuringAFrameShowsItsTermsInThatFrame) {
    // A template's label carries no text of its own; its screen is shown by a tap, mid-frame.
    Engine::GameObject* screen = Engine::GameObject::Create("Screen");
    // The screen is inactive while its child is built, so the caption's component first becomes
    // active with its Key already in place.
    screen->SetActive(false);
    Engine::GameObject* caption = Engine::GameObject::Create("Caption");
    caption->transform()->SetParent(screen->transform(), false);
    auto* label = caption->AddComponent<Engine::Label>();
    label->SetRichText(false);
    caption->AddComponent<LocalizedText>()->Key = "TXT_TITLE";
    screen->SetActive(true);
    // No step lies between SetActive and this check, so the term has to be applied during
    // activation itself. Waiting for the next frame would show one frame without text.
    EXPECT_EQ(label->text(), "Dragons") << "the frame that shows the screen draws the term";
    EXPECT_EQ(label->font(), "Latin");

    // Later texts of its own survive hiding and showing it again.
    runtime.Step(16);
    // The step above lets the first-frame hooks finish. From then on the text belongs to the
    // caller, and enabling the caption again must not write the term over it.
    label->SetText("Dragons: 3");
    screen->SetActive(false);
    screen->SetActive(true);
    EXPECT_EQ(label->text(), "Dragons: 3");
}

// Pairs a language code with the name of the logo object that must be active. Logo objects are
// named after languages, not codes.
struct LogoCase {
    const char* language;
    const char* shown;
};

class LogoSwitching : public ::testing::TestWithParam<LogoCase> {};

TEST_P(LogoSwitching, ShowsTheLogoOfTheLanguageCurrentAtCreation) {
    UiTests::SteppedRuntime runtime;
    auto& l10n = Engine::LocalizationManager::Instance();
    l10n.Clear();
    ASSERT_TRUE(l10n.LoadFromJsonText(Terms, "screen-terms.json"));
    ASSERT_TRUE(l10n.SetCurrentLanguage(GetParam().language));
    auto* holder = Engine::GameObject::Create("Logos");
    // The switcher chooses when it becomes active, so the holder stays inactive until the logo
    // list is filled.
    holder->SetActive(false);
    auto* switcher = holder->AddComponent<LogoSwitcher>();
    for (const char* name : {"English", "Japanese", "French"})
        switcher->logos.emplace_back(Engine::GameObject::Create(name, holder->transform()));
    holder->SetActive(true);
    for (const auto& logo : switcher->logos)
        EXPECT_EQ(logo->activeSelf(), logo->name() == GetParam().shown) << logo->name();
    // The Japanese case is the telling one here: its logo has to stay although English is now
    // current. In the other cases the English logo was already showing.
    ASSERT_TRUE(l10n.SetCurrentLanguage("en"));
    for (const auto& logo : switcher->logos)
        EXPECT_EQ(logo->activeSelf(), logo->name() == GetParam().shown) << "later changes do not switch it";
    l10n.Clear();
}

// French and Arabic both expect the English logo, French even though a logo object of that name
// exists. Only Japanese has a logo of its own among these cases.
INSTANTIATE_TEST_SUITE_P(Languages, LogoSwitching,
                         ::testing::Values(LogoCase{"fr", "English"}, LogoCase{"ja", "Japanese"},
                                           LogoCase{"ar", "English"}));

class Picker : public ::testing::Test {
protected:
    void SetUp() override {
        auto& l10n = Engine::LocalizationManager::Instance();
        l10n.Clear();
        ASSERT_TRUE(l10n.LoadFromJsonText(Terms, "screen-terms.json"));
        ASSERT_TRUE(l10n.SetCurrentLanguage("fr"));
        // The prototype is detached from the scene and owned by the fixture. It is declared after
        // the runtime, so it is destroyed first, while the runtime still exists.
        prototype = Engine::GameObject::CreateDetached("LanguageButton");
        auto* button = prototype->AddComponent<LanguageSelectionButton>();
        button->button = prototype->AddComponent<Engine::Button>();
        button->languageName = Engine::GameObject::Create("Name", prototype->transform())->AddComponent<Engine::Label>();
        button->checkmark = Engine::GameObject::Create("Check", prototype->transform());
        button->background = Engine::GameObject::Create("Back", prototype->transform())->AddComponent<Engine::Image>();
        button->selectedBackground = "on";
        button->unselectedBackground = "off";

        Engine::GameObject* panelObject = Engine::GameObject::Create("Languages");
        // The panel fills its container when activated, so the prototype, container and close
        // button must all be assigned before it is switched on.
        panelObject->SetActive(false);
        panel = panelObject->AddComponent<LanguagesContainer>();
        panel->languageButton = button;
        panel->container = Engine::GameObject::Create("Buttons", panelObject->transform())->transform();
        panel->closeButton = Engine::GameObject::Create("Close", panelObject->transform())->AddComponent<Engine::Button>();
        panelObject->SetActive(true);
    }
    void TearDown() override { Engine::LocalizationManager::Instance().Clear(); }

    // Looks the button up afresh on each call, because choosing a language replaces the buttons
    // and a pointer kept from before would be stale. The result is null when no button carries the
    // code.
    LanguageSelectionButton* ButtonFor(const std::string& code) const {
        for (int i = 0; i < panel->container->childCount(); ++i) {
            auto* b = panel->container->GetChild(i)->gameObject()->GetComponent<LanguageSelectionButton>();
            if (b->LanguageCode() == code) return b;
        }
        return nullptr;
    }
    void ExpectMarked(const std::string& code) const {
        // One button per language in Terms. The check also catches old buttons left beside the new
        // ones after a choice.
        ASSERT_EQ(panel->container->childCount(), 4);
        for (int i = 0; i < panel->container->childCount(); ++i) {
            auto* b = panel->container->GetChild(i)->gameObject()->GetComponent<LanguageSelectionButton>();
            const bool current = b->LanguageCode() == code;
            EXPECT_EQ(b->checkmark->activeSelf(), current) << b->LanguageCode();
            // Each button is checked both ways, so a mark left behind on the previous language
            // fails just as a missing one does.
            EXPECT_EQ(b->background->sprite(), current ? "on" : "off") << b->LanguageCode();
        }
    }

    UiTests::SteppedRuntime runtime;
    std::unique_ptr<Engine::GameObject> prototype;
    LanguagesContainer* panel = nullptr;
};

TEST_F(Picker, EachNameShowsInItsOwnScriptAndTheMarkFollowsTheChoice) {
    ExpectMarked("fr");
    // French is current, yet each name comes from TXT_LANGUAGE_NAME in the button's own language
    // and is drawn in that language's rich font.
    EXPECT_EQ(ButtonFor("fr")->languageName->text(), "Fran\u00e7ais");
    EXPECT_EQ(ButtonFor("ja")->languageName->font(), "Japanese-Rich");
    const std::string arabic = "\u0627\u0644\u0639\u0631\u0628\u064a\u0629";
    EXPECT_EQ(ButtonFor("ar")->languageName->text(), Engine::Bidi::FixRightToLeft(arabic, true))
        << "a right-to-left name is fixed whatever its place in the list";
    EXPECT_EQ(ButtonFor("ar")->languageName->font(), "Arabic-Rich");

    ButtonFor("ja")->button->onClick.Invoke();
    EXPECT_EQ(Engine::LocalizationManager::Instance().CurrentLanguage(), "ja");
    // Checked before any frame runs, so the marks must move within the tap itself. The count is
    // checked again after a step, once pending removals have had a frame.
    ExpectMarked("ja");
    runtime.Step(16);
    EXPECT_EQ(panel->container->childCount(), 4) << "the old buttons are gone";

    panel->closeButton->onClick.Invoke();
    EXPECT_FALSE(panel->gameObject()->activeSelf());
}

} // namespace
