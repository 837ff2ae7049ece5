// The settings dialog and the notices on their shipped templates, in the HUD world: the
// switches against the stored preferences and the mixer, the version line, the user id line
// through a language change, the developer buttons by build kind, the clipboard, the close
// button as the back key and the links that are opened; the news picture downloaded as PNG
// bytes, and the compensation granted only after the backend recorded its collection.
#include "tests/game/hud/HudWorld.h"

#include "ui/core/NavigationService.h"
#include "ui/hud/GameShellOverlays.h"
#include "ui/hud/NoticeOverlays.h"
#include "ui/hud/SettingsOverlay.h"

#include "game/backend/CindervaleBackendClientService.h"
#include "backend/CompensationInfo.h"
#include "backend/HalvixClientApiSimulator.h"
#include "backend/NewsInfo.h"
#include "backend/PlayerInfo.h"
#include "backend/SimulatedBackendData.h"
#include "backend/TitleInfo.h"
#include "economy/ICurrencyManager.h"
#include "kernel/DevelopmentBuild.h"
#include "kernel/DiContainer.h"
#include "kernel/DiscStorageService.h"
#include "tests/support/engine/TestPaths.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/Preferences.h"
#include "engine/net/Http.h"
#include "engine/platform/DebugConsole.h"
#include "engine/net/HttpTransport.h"
#include "engine/platform/Application.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/text/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace Brasswick::UI;
using Brasswick::Core::DiContainer;
using Brasswick::Core::DiscStorageService;
using Brasswick::Core::ePlayerPref;
namespace Backend = Brasswick::Core::Backend;
namespace Models = Brasswick::Core::Halvix::Client::Models;

// Checks dialogs by what they leave behind: stored preferences, mixer levels, the clipboard,
// opened addresses, HTTP requests and currency balances. SettingsWorld adds a known player, the
// title data and the disc storage to the HUD world, and CompensationWorld adds a simulated backend
// that offers a grant. A test usually prepares the stored state first, opens the overlay by its
// template name, acts on it and steps a few frames before it looks for the result. The build flag
// and the default HTTP client are shared by the whole process, so TearDown puts them back.
constexpr const char* kPlayerId = "player-4711";
constexpr const char* kSoft = "mg01_currency_soft";
// A card balance is read and raised through the same currency manager as the soft currency, so one
// helper serves both ids.
constexpr const char* kCard = "mg01_card_character01";

// Binary mode keeps the PNG bytes free of newline translation. A file that cannot be opened gives
// an empty string, not an error.
std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class SettingsWorld : public HudWorld::World {
protected:
    void SetUp() override {
        World::SetUp();
        // A fatal assertion inside a helper only returns from that helper; the wrapper makes SetUp
        // stop as well.
        ASSERT_NO_FATAL_FAILURE(UseShippedEnglish());
        playerInfo = container->Bind<Backend::PlayerInfo>(true);
        playerInfo->SetId(kPlayerId);
        titleInfo = container->Bind<Backend::TitleInfo>();
        storage = DiContainer::Resolve<DiscStorageService>(false);
    }
    // The flag and the transport are reset before the base world goes, so a fake transport or a
    // pretended build kind does not reach the next test.
    void TearDown() override {
        Brasswick::Core::DevelopmentBuild::Reset();
        Engine::HttpClient::Default().SetTransport(nullptr);
        World::TearDown();
    }

    // The qualified name calls UIService's own version directly, without virtual dispatch and past
    // any overload that the service's class may hide it with. The result is null if the overlay
    // did not open or is of another type.
    CindervaleSettingsOverlay* OpenSettings() {
        return dynamic_cast<CindervaleSettingsOverlay*>(ui->UIService::ShowOverlay("OverlaySettings"));
    }
    // Looks up the open dialog without opening one; null is how the tests see that it has closed.
    CindervaleSettingsOverlay* Settings() const {
        return dynamic_cast<CindervaleSettingsOverlay*>(ui->UIService::GetOverlay("OverlaySettings"));
    }
    // A missing label gives a marker text, so a comparison fails with a readable message instead
    // of going through an empty reference.
    static std::string Text(const Engine::Ref<Engine::Label>& label) { return label ? label->text() : "<no label>"; }
    // An unknown parameter fails the test and yields 0 dB, which is neither of the levels expected
    // below.
    static float Mixer(const char* parameter) {
        float decibels = 0;
        EXPECT_TRUE(Engine::AudioMixer::Main().GetFloat(parameter, decibels)) << parameter;
        return decibels;
    }
    // Requires the runtime to be on the headless platform, which records opened addresses instead
    // of handing them to a browser.
    Engine::HeadlessPlatform& Headless() const {
        return *dynamic_cast<Engine::HeadlessPlatform*>(Engine::Runtime::Instance().Platform());
    }

    std::shared_ptr<Backend::PlayerInfo> playerInfo;
    std::shared_ptr<Backend::TitleInfo> titleInfo;
    std::shared_ptr<DiscStorageService> storage;
};

// ---- settings ---------------------------------------------------------------------

struct SwitchCase {
    const char* name;
    ePlayerPref mutePref;
    ePlayerPref volumePref;
    const char* mixerParameter;
    // Pointers to members let one loop body run over both switches; they are applied to a freshly
    // opened dialog in each round.
    Engine::Ref<Engine::Toggle> CindervaleSettingsOverlay::*toggle;
    Engine::Ref<Engine::GameObject> CindervaleSettingsOverlay::*visual;
};

TEST_F(SettingsWorld, AMutedGroupShowsItsSwitchOnAndSwitchingItOffStoresTheChoiceAndRestoresTheVolume) {
    const SwitchCase cases[] = {
        {"music", ePlayerPref::MuteMusic, ePlayerPref::MusicVolume, "MusicVolume",
         &CindervaleSettingsOverlay::DisableMusicToggle, &CindervaleSettingsOverlay::MusicToggleVisualObject},
        {"sound effects", ePlayerPref::MuteSFX, ePlayerPref::SFXVolume, "SFXVolume",
         &CindervaleSettingsOverlay::DisableSFXToggle, &CindervaleSettingsOverlay::AudioToggleVisualObject},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both values are stored before the dialog opens, because the switch must already show the
        // muted state when it appears. The switch is inverted: on, with preference 1, means muted.
        storage->SetValue(c.mutePref, 1);
        storage->SetValue(c.volumePref, -12.0f);
        CindervaleSettingsOverlay* settings = OpenSettings();
        ASSERT_NE(settings, nullptr);
        Engine::Toggle* toggle = (settings->*c.toggle).Get();
        ASSERT_NE(toggle, nullptr);
        EXPECT_TRUE(toggle->isOn());
        EXPECT_TRUE((settings->*c.visual)->activeSelf());

        // Switching off writes 0 and brings the group back to the stored -12 dB. Switching on
        // again writes 1 and takes the mixer down to -80 dB.
        toggle->SetIsOn(false);
        EXPECT_EQ(storage->GetIntValue(c.mutePref), 0);
        EXPECT_FLOAT_EQ(Mixer(c.mixerParameter), -12.0f) << "the stored volume, not full volume";
        EXPECT_FALSE((settings->*c.visual)->activeSelf());

        toggle->SetIsOn(true);
        EXPECT_EQ(storage->GetIntValue(c.mutePref), 1);
        EXPECT_FLOAT_EQ(Mixer(c.mixerParameter), -80.0f);
        settings->DismissSelected();
        // The frames let the dismissed dialog go, so the next case opens a new one that reads its
        // own preferences.
        Frames(2);
    }
}

TEST_F(SettingsWorld, TheArchiveVersionIsCutOnlyWhenLongerThanTenUnlikeTheBootLine) {
    struct Case {
        std::string version;
        std::string settingsLine;
        std::string bootLine;
    };
    const std::string forty(40, 'a');
    // Forty characters are cut to seven on both lines. Exactly ten stay whole in the settings but
    // become 0123456 on the boot line, and so do eight. An empty version reads Local in the
    // settings and leaves the boot text without a separator.
    const Case cases[] = {
        {forty, "Bundle : aaaaaaa", "v | aaaaaaa"},
        {"0123456789", "Bundle : 0123456789", "v | 0123456"},
        {"01234567", "Bundle : 01234567", "v | 0123456"},
        {"", "Bundle : Local", "v"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CindervaleSettingsOverlay::AssetVersionLine(c.version), c.settingsLine) << c.version;
        EXPECT_EQ(BootViewBase::WithAssetVersion("v", c.version), c.bootLine) << c.version;
    }
}

TEST_F(SettingsWorld, TheUserIdLineFollowsALanguageChangeWhileOpenAndAClosedDialogHearsNoMore) {
    auto& texts = Engine::LocalizationManager::Instance();
    // The shipped texts are dropped so that the one term below, present in both languages, is all
    // the dialog can find. Its {0} is where the user id goes.
    texts.Clear();
    ASSERT_TRUE(texts.LoadFromJsonText(R"({"languages": [{"code": "en", "name": "English"}, {"code": "fr", "name": "Francais"}],
      "terms": {"TXT_USER_ID": {"en": "User ID: {0}", "fr": "Identifiant : {0}"}}})",
                                       "ids.json"));
    ASSERT_TRUE(texts.SetCurrentLanguage("en"));
    CindervaleSettingsOverlay* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(Text(settings->UserIdText), "User ID: player-4711");
    ASSERT_TRUE(texts.SetCurrentLanguage("fr"));
    EXPECT_EQ(Text(settings->UserIdText), "Identifiant : player-4711");

    settings->DismissSelected();
    Frames(2);
    ASSERT_EQ(Settings(), nullptr);
    // Changing the language once more would run a listener left behind on a dialog that no longer
    // exists, so the change itself is the check.
    ASSERT_TRUE(texts.SetCurrentLanguage("en")) << "no listener of the destroyed dialog is left to run";
}

TEST_F(SettingsWorld, DeveloperMenusFollowTheBuildItselfAndTheShowcaseTogglesOnlyInDevelopmentRuns) {
    // The developer menus are there exactly when the build was made as a development build,
    // whatever the run-time flag says; the showcase follows the run-time flag.
    for (const bool development : {false, true}) {
        SCOPED_TRACE(development ? "development run" : "release run");
        // Set before the dialog opens, so that opening it and the showcase switch both run under
        // this flag.
        Brasswick::Core::DevelopmentBuild::Set(development);
        CindervaleSettingsOverlay* settings = OpenSettings();
        ASSERT_NE(settings, nullptr);
        // Compared with the constant of the build and not with the loop's flag, so the expectation
        // holds in either kind of build and in both rounds.
        EXPECT_EQ(settings->DebugMenuContainer->activeSelf(), Brasswick::Core::DevelopmentBuild::BuiltIn);
        EXPECT_EQ(settings->DebugConsoleMenuContainer->activeSelf(), Brasswick::Core::DevelopmentBuild::BuiltIn);
        EXPECT_FALSE(settings->ShowcaseView->activeSelf());
        EXPECT_FALSE(settings->PlatformIdText->gameObject()->activeSelf());
        // The showcase starts hidden in both rounds. The same call shows it when the flag is true
        // and leaves it hidden when it is false.
        settings->ToggleShowcase();
        EXPECT_EQ(settings->ShowcaseView->activeSelf(), development);
        // No game runs here: the developer overlay has no framework to work on and stays shut.
        settings->ShowDebugMenu();
        EXPECT_EQ(ui->UIService::GetOverlay("OverlayDebug"), nullptr);
        // The second developer button opens the in-game debug console over the game.
        ASSERT_NE(settings->DebugConsoleButton.Get(), nullptr);
        settings->DebugConsoleButton->Press();
        EXPECT_EQ(Engine::DebugConsole::Active().IsOpen(), Brasswick::Core::DevelopmentBuild::BuiltIn);
        // The console is shared and would outlive the dialog; left open, it would spoil the next
        // round's check.
        Engine::DebugConsole::Active().Close();
        settings->DismissSelected();
        Frames(2);
    }
}

TEST_F(SettingsWorld, CopyingTheUserIdPutsItOnTheClipboardAndSaysSoWithTheId) {
    CindervaleSettingsOverlay* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(settings->CopyUserIdButton.Get(), nullptr);
    // A known earlier text proves that the id found afterwards was put there by the button.
    Engine::Application::SetClipboardText("before");
    ASSERT_TRUE(settings->CopyUserIdButton->Press());
    EXPECT_EQ(Engine::Application::ClipboardText(), kPlayerId);
    OverlayBase* copied = ui->UIService::GetOverlay("OverlayOk");
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(Text(copied->TitleRichText), "Copied");
    // The id is only searched for, since the message around it is localised text.
    EXPECT_NE(Text(copied->DescriptionRichText).find(kPlayerId), std::string::npos) << Text(copied->DescriptionRichText);
}

TEST_F(SettingsWorld, TheCloseButtonIsTheBackKey) {
    CindervaleSettingsOverlay* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    // While the back key is switched off the close button does nothing either.
    nav.AllowBackButton = false;
    // The press itself is accepted, hence the true result, even though the dialog must stay open
    // while the back key is off.
    ASSERT_TRUE(settings->BackButton->Press());
    Frames(2);
    ASSERT_NE(Settings(), nullptr);
    nav.AllowBackButton = true;
    ASSERT_TRUE(settings->BackButton->Press());
    Frames(2);
    EXPECT_EQ(Settings(), nullptr);
}

TEST_F(SettingsWorld, OnlyHttpsAddressesAreOpened) {
    struct Case {
        std::string address;
        bool opened;
    };
    const Case cases[] = {{"https://cindervale.example/terms", true},
                          {"http://cindervale.example/terms", false},
                          {"file:///etc/passwd", false},
                          {"https://cindervale.example/a b", false},
                          {"-https://cindervale.example", false},
                          {"", false}};
    CindervaleSettingsOverlay* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    for (const Case& c : cases) {
        // The platform collects addresses, so the list is emptied for each case; otherwise the
        // first, accepted address would still be there when the refused ones are compared.
        Headless().ClearOpenedUrls();
        titleInfo->TermsOfServiceUrl = c.address;
        settings->ShowTermsOfService();
        const std::vector<std::string> expected = c.opened ? std::vector<std::string>{c.address} : std::vector<std::string>{};
        EXPECT_EQ(Headless().OpenedUrls(), expected) << c.address;
    }
    Headless().ClearOpenedUrls();
    settings->HelpButtonAction();
    ASSERT_EQ(Headless().OpenedUrls().size(), 1u) << "the template's help link is an https one";
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(Headless().OpenedUrls()[0].rfind("https://", 0), 0u);
}

TEST_F(SettingsWorld, EscapedAddressesCarryBlanksAsPercentTwenty) {
    // A blank becomes %20 and not a plus sign, and a real plus becomes %2B, so the two stay apart.
    // The slash is escaped as well, so this suits a single part of an address and not a whole one.
    EXPECT_EQ(CindervaleSettingsOverlay::EscapeURL("a b+c/d"), "a%20b%2Bc%2Fd");
    EXPECT_EQ(CindervaleSettingsOverlay::EscapeURL("Ab-_.~9"), "Ab-_.~9");
}

TEST_F(SettingsWorld, TheRatePromptsLaterAndNeverOnlyClose) {
    // Both choices run through the same steps: the prompt must be gone after two frames and no
    // address may have been opened.
    for (void (RateAppOverlay::*choice)() : {&RateAppOverlay::RateLater, &RateAppOverlay::NeverRate}) {
        auto* prompt = dynamic_cast<RateAppOverlay*>(ui->UIService::ShowOverlay("OverlayRateApp"));
        ASSERT_NE(prompt, nullptr);
        (prompt->*choice)();
        Frames(2);
        EXPECT_FALSE(IsOpen("OverlayRateApp"));
        EXPECT_TRUE(Headless().OpenedUrls().empty());
    }
}

// ---- news ---------------------------------------------------------------------------

TEST_F(SettingsWorld, TheNewsItemIsSeenAtOnceAndTheSpinnerStopsWithThePictureOrItsFailure) {
    struct Case {
        const char* name;
        std::string address;
        int status;
        bool pictureShown;
        int requests;
    };
    const std::string png = ReadBytes(TestSupport::SourceDir() / "data/Resources/Atlases/Showcase.png");
    ASSERT_FALSE(png.empty());
    // The last case would be answered with 200 and a valid picture, so its refusal can only come
    // from the address; no request is made at all.
    const Case cases[] = {{"picture", "https://news.example/a.png", 200, true, 1},
                          {"missing", "https://news.example/b.png", 404, false, 1},
                          {"not https", "http://news.example/c.png", 200, false, 0}};
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto transport = std::make_shared<Engine::FakeHttpTransport>();
        transport->Enqueue(Engine::FakeHttpTransport::Respond(c.status, png));
        // A new transport for each case starts the request count at zero and drops an answer that
        // the previous case did not use.
        Engine::HttpClient::Default().SetTransport(transport);
        auto news = std::make_shared<Backend::NewsInfo>();
        // A separate id for each case also gives a separate sprite name: the first picture is
        // stored as news_n1.
        news->Id = "n" + std::to_string(++index);
        news->Body = "Dragons have hatched";
        news->ImageUrl = c.address;
        ASSERT_FALSE(news->HaveSeen());

        auto* dialog = dynamic_cast<NewsOverlay*>(ui->UIService::ShowOverlay("OverlayNews"));
        ASSERT_NE(dialog, nullptr);
        // Kept to show that a failed or refused download leaves the template's own picture in
        // place.
        const std::string before = dialog->NewsImage->sprite();
        dialog->Initialize(news);
        // The item counts as seen as soon as the dialog is initialized, before any frame has run
        // and whether or not the picture arrives.
        EXPECT_TRUE(news->HaveSeen());
        EXPECT_EQ(Text(dialog->BodyText), "Dragons have hatched");
        // The spinner is checked only where a request goes out; an address that is refused leaves
        // nothing to wait for.
        if (c.requests > 0) {
            EXPECT_TRUE(dialog->SpinnerShown()) << "waiting for the picture";
        }
        Frames(5);
        EXPECT_FALSE(dialog->SpinnerShown());
        EXPECT_EQ(transport->Requests().size(), static_cast<size_t>(c.requests));
        EXPECT_EQ(dialog->NewsImage->sprite(), c.pictureShown ? "news_" + news->Id : before);
        EXPECT_EQ(news->ImageSprite.has_value(), c.pictureShown);
        dialog->DismissSelected();
        Frames(2);
    }
    // The log covers all three cases, so this asks only that at least one failure was reported.
    bool failureLogged = false;
    for (const auto& line : log.Lines())
        failureLogged = failureLogged || line.text.find("Error in getting the remote image") != std::string::npos;
    EXPECT_TRUE(failureLogged);
}

TEST_F(SettingsWorld, ANewsPictureIsDownloadedOnce) {
    const std::string png = ReadBytes(TestSupport::SourceDir() / "data/Resources/Atlases/Showcase.png");
    auto transport = std::make_shared<Engine::FakeHttpTransport>();
    // The handler answers any number of requests. A second download would therefore succeed too,
    // and only the request count at the end can give it away.
    transport->SetHandler([&](const Engine::HttpRequest&) { return Engine::FakeHttpTransport::Respond(200, png); });
    Engine::HttpClient::Default().SetTransport(transport);
    auto news = std::make_shared<Backend::NewsInfo>();
    news->Id = "once";
    news->ImageUrl = "https://news.example/once.png";
    for (int i = 0; i < 2; ++i) {
        // Each round asks for the picture anew. The second must complete with the same sprite,
        // news_once, although the transport sees just one request.
        Engine::Task<std::optional<Engine::Sprite>> picture = news->GetImageSprite();
        Engine::Runtime::Instance().RunUntil([&] { return picture.IsCompleted(); }, 20);
        ASSERT_TRUE(picture.IsCompletedSuccessfully());
        ASSERT_TRUE(picture.Result().has_value());
        EXPECT_EQ(picture.Result()->name, "news_once");
    }
    EXPECT_EQ(transport->Requests().size(), 1u);
}

// ---- compensation ---------------------------------------------------------------------

class CompensationWorld : public SettingsWorld {
protected:
    // The amount is taken as it is, so a test can also offer a negative one.
    static std::shared_ptr<Models::PlayerCompensationItemModel> Item(const std::string& key, int32_t amount) {
        auto item = std::make_shared<Models::PlayerCompensationItemModel>();
        item->Key = key;
        item->Amount = amount;
        return item;
    }
    // The backend offers `offered` to collect.
    void StartBackend(const std::vector<std::shared_ptr<Models::PlayerCompensationItemModel>>& offered) {
        auto data = std::make_shared<Brasswick::Core::Halvix::SimulatedBackendData>();
        Models::PlayerCompensationModel model;
        model.Id = "sorry-1";
        model.Description = "Sorry for the outage";
        model.Items = offered;
        data->compensations.push_back(model);
        prefs = std::make_unique<Engine::Preferences>(root / "backend-prefs.json");
        backend = container->Bind<Backend::CindervaleBackendClientService>(false, true);
        ASSERT_TRUE(Boot());
        backend->SetClientApi(std::make_shared<Brasswick::Core::Halvix::HalvixClientApiSimulator>(*prefs, "test", data));
        grant = Backend::CompensationInfo::FromModel(model);
        playerInfo->SetCompensations({grant});
    }
    // The dialog is shown first and then given its grant; null means that it did not open, and
    // nothing is initialized in that case.
    CompensationOverlay* Open(std::shared_ptr<Backend::CompensationInfo> compensation) {
        auto* dialog = dynamic_cast<CompensationOverlay*>(ui->UIService::ShowOverlay("OverlayCompensation"));
        if (dialog != nullptr) dialog->Initialize(Framework(), std::move(compensation));
        return dialog;
    }
    double Amount(const std::string& id) const { return Currencies()->GetCurrencyAmount(id); }

    // The simulator is constructed with these preferences by reference, so they are kept in the
    // fixture and not in StartBackend, where they would end with the function.
    std::unique_ptr<Engine::Preferences> prefs;
    std::shared_ptr<Backend::CindervaleBackendClientService> backend;
    std::shared_ptr<Backend::CompensationInfo> grant;
};

TEST_F(CompensationWorld, BothItemsAreAddedOnceTheBackendRecordedTheCollectionAndTheDialogCloses) {
    ASSERT_NO_FATAL_FAILURE(StartBackend({Item(kSoft, 100), Item(kCard, 5)}));
    const double soft = Amount(kSoft), cards = Amount(kCard);
    CompensationOverlay* dialog = Open(grant);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Text(dialog->DescriptionRichText), "Sorry for the outage");
    ASSERT_EQ(dialog->rewardListView->Count(), 2);
    EXPECT_EQ(Text(dialog->rewardListView->ListItems[0]->AmountText), "x100");
    EXPECT_EQ(Text(dialog->rewardListView->ListItems[1]->AmountText), "x5");

    ASSERT_TRUE(dialog->CollectButton->Press());
    // Called again before any frame has run, while the first collection is still open. If both
    // counted, the soft currency would rise by 200 instead of 100.
    dialog->Collect();
    Frames(3);
    EXPECT_DOUBLE_EQ(Amount(kSoft), soft + 100);
    EXPECT_DOUBLE_EQ(Amount(kCard), cards + 5) << "a second tap while collecting grants nothing more";
    EXPECT_FALSE(IsOpen("OverlayCompensation"));
    // The list held this single grant, so it has to be empty once the collection is recorded.
    EXPECT_TRUE(playerInfo->Compensations().empty()) << "the grant is no longer pending";
}

TEST_F(CompensationWorld, ARefusedCollectionAddsNothingShowsTheErrorAndKeepsTheDialog) {
    ASSERT_NO_FATAL_FAILURE(StartBackend({Item(kSoft, 100)}));
    const double soft = Amount(kSoft);
    // A grant the backend does not hold (or no longer holds) is refused.
    auto unknown = std::make_shared<Backend::CompensationInfo>(*grant);
    // The id is changed on a copy, which leaves the pending grant from StartBackend as it was. The
    // backend knows sorry-1 only and so refuses this one.
    unknown->Id = "sorry-unknown";
    CompensationOverlay* dialog = Open(unknown);
    ASSERT_NE(dialog, nullptr);
    dialog->Collect();
    Frames(3);
    EXPECT_DOUBLE_EQ(Amount(kSoft), soft);
    EXPECT_TRUE(IsOpen("OverlayCompensation"));
    // The collecting state has to be cleared after a refusal too, or the next tap would be ignored
    // like the second one in the test above.
    EXPECT_FALSE(dialog->Collecting()) << "the player may try again";
    OverlayBase* error = ui->UIService::GetOverlay("OverlayOk");
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(Text(error->TitleRichText), "Server error. Please try again later.");
}

TEST_F(CompensationWorld, ItemsWithANegativeAmountOrAnUnknownCurrencyAreSkippedAndLogged) {
    // Two bad items stand before a good one, which shows that skipping goes on to the next item
    // and does not end the grant. Applied as it stands, -40 would take currency away from the
    // player.
    ASSERT_NO_FATAL_FAILURE(StartBackend({Item(kSoft, -40), Item("no_such_currency", 3), Item(kCard, 2)}));
    const double soft = Amount(kSoft), cards = Amount(kCard);
    CompensationOverlay* dialog = Open(grant);
    ASSERT_NE(dialog, nullptr);
    dialog->Collect();
    Frames(3);
    EXPECT_DOUBLE_EQ(Amount(kSoft), soft);
    EXPECT_DOUBLE_EQ(Amount(kCard), cards + 2);
    // Skipped items do not count as a refusal: the cards rise by 2 and the dialog closes as it
    // does after a full grant.
    EXPECT_FALSE(IsOpen("OverlayCompensation"));
    int skipped = 0;
    // One line is expected for each skipped item, the negative amount and the unknown currency,
    // and none for the cards.
    for (const auto& line : log.Lines()) skipped += line.text.find("Skipped the compensation") != std::string::npos ? 1 : 0;
    EXPECT_EQ(skipped, 2);
}

} // namespace
