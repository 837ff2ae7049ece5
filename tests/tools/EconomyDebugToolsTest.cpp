// The economy's developer panels: granting currency (amount, suffix, power of
// ten, keystroke filter, all cards at once, as a reward), switching and
// extending boosts, granting rewards as if earned, rerolling the card store
// and finishing the free chest's wait. The boost and reward panels run on the
// plain framework's reference sample; the currency and store panels, which
// need the game's services, in the store tests' game world with the game's UI
// service and its rewards dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "economy/Boost.h"
#include "economy/IBoost.h"
#include "economy/IModifierManager.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "game/content/CindervaleContent.h"
#include "game/content/CindervaleDatabaseService.h"
#include "idle/EventManager.h"
#include "idle/Events.h"
#include "idle/NumberFormatter.h"
#include "idle/PriorityLogger.h"
#include "idle/TicworkLog.h"
#include "progression/rewards/IReward.h"
#include "progression/rewards/RewardEvents.h"
#include "progression/rewards/ShowcaseTimerTrunk.h"
#include "tests/store/StoreWorld.h"
#include "tests/support/engine/LogLines.h"
#include "tests/support/engine/TestPaths.h"
#include "tests/tools/DebugPanelTestSupport.h"
#include "tests/tools/ReferenceSampleSupport.h"
#include "tools/debug/CanvasDebugBoostTool.h"
#include "tools/debug/CanvasDebugCurrencyTool.h"
#include "tools/debug/CanvasDebugRewardTool.h"
#include "tools/debug/CanvasDebugStoreTool.h"
#include "ui/hud/CindervaleUIService.h"
#include "ui/hud/RewardListViewItem.h"
#include "ui/hud/RewardOverlay.h"

namespace {

namespace fs = std::filesystem;
using Ticwork::Tools::Common::NumberFormatter;
using Ticwork::Tools::Common::Debug::CanvasDebugBoostTool;
using Ticwork::Tools::Common::Debug::CanvasDebugCurrencyTool;
using Ticwork::Tools::Common::Debug::CanvasDebugRewardTool;
using Cindervale::CanvasDebugStoreTool;

// Drives four developer panels through their controls and checks the amounts, texts, log lines and
// open dialogs that result. Panels builds each panel with its controls wired, a test initialises
// it with its world's dependency container, and a button press or direct call then does the work.
// One fixture runs on the reference sample; the other edits the store database as text and adds a
// temporary resource folder and a UI service. Both destroy their panels before the world under
// them is torn down. The reward tests also listen on the event bus through GrantedRecorder.
constexpr const char* kAll = CanvasDebugCurrencyTool::ALL_UPGRADEABLE_OPTION;

// ---- panels and their controls ------------------------------------------------------

using DebugPanelTestSupport::Caption;
using DebugPanelTestSupport::Control;
using DebugPanelTestSupport::FrameworkLines;
using DebugPanelTestSupport::IndexOf;
using DebugPanelTestSupport::Selected;
using DebugPanelTestSupport::Texts;

// The economy panels, built as a scene holds them.
class Panels {
public:
    // Both fixtures call this ahead of their world's teardown, so a panel is destroyed while the
    // container it was initialised with still exists. PanelRoots clears itself again when
    // destroyed; by then its list is empty, so the second pass does nothing.
    void Clear() { _roots.Clear(); }

    // Control is used here in its form that takes a parent object, which creates the control on a
    // new child. The lambda runs while the root is inactive, so the members are filled before Make
    // activates the panel. A control assigned after Make returns would come too late for that
    // first activation.
    CanvasDebugCurrencyTool* Currency() {
        return _roots.Make<CanvasDebugCurrencyTool>("CurrencyPanel", [](auto& panel, Engine::GameObject* root) {
            panel._dropdown = Control<Engine::Dropdown>(root, "Currency");
            panel.ExponentDropdown = Control<Engine::Dropdown>(root, "Exponent");
            panel._inputField = Control<Engine::InputField>(root, "Amount");
            panel._button = Control<Engine::Button>(root, "Grant");
            panel.GrantAsRewards = Control<Engine::Toggle>(root, "AsRewards");
        });
    }
    // The button's caption sits on a hidden object: hidden labels count too.
    CanvasDebugBoostTool* Boost() {
        return _roots.Make<CanvasDebugBoostTool>("BoostPanel", [](auto& panel, Engine::GameObject* root) {
            panel._dropdown = Control<Engine::Dropdown>(root, "Boosts");
            auto* button = Control<Engine::Button>(root, "Switch");
            Control<Engine::Label>(button->gameObject(), "Caption")->gameObject()->SetActive(false);
            panel._button = button;
        });
    }
    CanvasDebugRewardTool* Reward() {
        return _roots.Make<CanvasDebugRewardTool>("RewardPanel", [](auto& panel, Engine::GameObject* root) {
            panel._dropdown = Control<Engine::Dropdown>(root, "Rewards");
            panel._button = Control<Engine::Button>(root, "Grant");
        });
    }
    CanvasDebugStoreTool* Store() {
        return _roots.Make<CanvasDebugStoreTool>("StorePanel", [](auto& panel, Engine::GameObject* root) {
            panel.RerollButton = Control<Engine::Button>(root, "Reroll");
            panel.CompleteTimerButton = Control<Engine::Button>(root, "CompleteTimer");
        });
    }

private:
    DebugPanelTestSupport::PanelRoots _roots;
};

// Every RewardGrantedEvent, and those dispatched with one reward as the instance.
class GrantedRecorder {
public:
    // Both handlers capture this, so the recorder has to stay where it was built for as long as it
    // is subscribed. With a null instance only the general subscription is made and forInstance
    // stays empty. The recorder must exist before the click under test, since it hears only later
    // events.
    GrantedRecorder(std::shared_ptr<Ticwork::IEventManager> bus, std::shared_ptr<Ticwork::IReward> instance)
        : _bus(std::move(bus)), _instance(std::move(instance)) {
        _all = Ticwork::EventHandler<Ticwork::RewardGrantedEvent>(
            [this](Ticwork::RewardGrantedEvent& event) { all.push_back(Describe(event)); });
        _one = Ticwork::EventHandler<Ticwork::RewardGrantedEvent>(
            [this](Ticwork::RewardGrantedEvent& event) { forInstance.push_back(Describe(event)); });
        _bus->Subscribe<Ticwork::RewardGrantedEvent>(_all);
        if (_instance) _bus->Subscribe<Ticwork::RewardGrantedEvent>(_one, _instance);
    }
    // Takes back the same handler objects that were subscribed; otherwise the bus would keep
    // handlers that point into a destroyed recorder. The shared pointer held here keeps the bus
    // alive until this has run. The instance check mirrors the one in the constructor.
    ~GrantedRecorder() {
        _bus->Unsubscribe<Ticwork::RewardGrantedEvent>(_all);
        if (_instance) _bus->Unsubscribe<Ticwork::RewardGrantedEvent>(_one, _instance);
    }
    std::vector<std::string> all;
    std::vector<std::string> forInstance;

private:
    // Flattens an event to one comparable line: the reward's id, then a space and
    // "currency:amount" for each currency. Fifty soft currency from soft_50 gives "soft_50
    // mg01_currency_soft:50". The cast drops fractions, so 2.9 would read as 2.
    static std::string Describe(Ticwork::RewardGrantedEvent& event) {
        std::shared_ptr<Ticwork::IReward> reward = event.reward();
        std::string text = reward && reward->rewardData() ? reward->rewardData()->id() : "<no reward>";
        for (const Ticwork::CurrencyAmount& amount : event.currencyRewarded())
            text += " " + amount.currencyId() + ":" + std::to_string(static_cast<long long>(amount.currencyAmount()));
        return text;
    }
    std::shared_ptr<Ticwork::IEventManager> _bus;
    std::shared_ptr<Ticwork::IReward> _instance;
    Ticwork::EventHandler<Ticwork::RewardGrantedEvent> _all;
    Ticwork::EventHandler<Ticwork::RewardGrantedEvent> _one;
};

// ---- the plain framework's sample -----------------------------------------------------

class EconomyPanelsOnTheSample : public ReferenceSampleSupport::ReferenceSampleWorld {
protected:
    // The panels go before the sample world, whose container they were initialised with.
    void TearDown() override {
        panels.Clear();
        ReferenceSampleWorld::TearDown();
    }
    std::shared_ptr<Ticwork::IDependencyContainer> Framework() { return main->dependencyContainer(); }

    Panels panels;
};

// ---- the game's world ------------------------------------------------------------------

// The store database with four common cards drawn by the card store of the first
// day, the free chest locked until that day and an hour's first wait, and a
// chest reward whose only slot holds nothing (it can never be claimed).
std::string GameDatabase() {
    // The edits below match the store database's text exactly, spacing included, so reformatting
    // that text breaks them. The ASSERT in replace leaves only the lambda: the test is marked as
    // failed, but the remaining edits still run. Only the first occurrence of a text is replaced.
    std::string text = StoreTest::kStoreDatabase;
    auto replace = [&text](const std::string& from, const std::string& to) {
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    // Ties the chest to the stage by its id; the chest's own record is rewritten in the next edit.
    replace(R"("_stageIds": ["mg01_stage_01", "mg01_stage_02"]})",
            R"("_stageIds": ["mg01_stage_01", "mg01_stage_02"], "_timerTrunkId": "timer_chest"})");
    // The first wait goes from 0 to 3600 seconds, which gives the chest test a wait to finish, and
    // the unlock stage lets the same test begin with a locked chest.
    replace(R"({"type": "TimerTrunkDataAsset", "_data": {"_id": "timer_chest", "_rewardId": "soft_50", "_durationInSeconds": 3600, "_initialDurationInSeconds": 0}})",
            R"({"type": "ShowcaseTimerTrunkDataAsset", "_data": {"_id": "timer_chest", "_unlockStageId": "mg01_stage_01", "_rewardId": "soft_50", "_durationInSeconds": 3600, "_initialDurationInSeconds": 3600}})");
    // Each card's single upgrade requires one unit of the card itself, so a wallet holding one
    // copy can upgrade it. The separator is put before each card but the first, which keeps the
    // joined text valid JSON.
    std::string cards;
    for (const char* card : {"mg01_card_frost", "mg01_card_ember", "mg01_card_moss", "mg01_card_mist"}) {
        cards += std::string(cards.empty() ? "" : ",\n") +
                 R"(    {"type": "ShowcaseUpgradeableCurrencyDataAsset", "_data": {"_id": ")" + card +
                 R"(", "_rarityId": "shrd_character_common", "_defaultAvailable": true,
      "_upgradeLevelDatas": [{"_upgradeRequirements": [{"_requirementId": ")" +
                 card + R"(", "_requiredAmount": 1}]}]}})";
    }
    // Puts the new sections in front of the reward list by replacing the list's opening, then
    // writes that opening again with chest_empty as its first entry. The trailing comma joins
    // chest_empty to the rewards that already follow, so the original list must not be empty.
    replace(R"(  "_rewardData": [)", R"(  "_rarityData": [
    {"type": "RarityDataAsset", "_data": {"_id": "shrd_character_common"}}
  ],
  "_upgradeableCurrencyData": [
)" + cards + R"(
  ],
  "_storeCardRarityProgressionData": [
    {"type": "StoreCardRarityProgressionDataAsset", "_data": {"_id": "common_price", "_rarityId": "shrd_character_common",
      "_currencyId": "shrd_currency_hard", "_exchangeValue": 10, "_multiplier": 5}}
  ],
  "_storeCardData": [
    {"type": "StoreCardDataAsset", "_data": {"_id": "mg01_stage_01_cards", "_stageId": "mg01_stage_01",
      "_upgradeableCurrencyIds": ["mg01_card_frost", "mg01_card_ember", "mg01_card_moss", "mg01_card_mist"]}}
  ],
  "_rewardData": [
    {"type": "GachaRewardDataAsset", "_data": {"_id": "chest_empty", "_gachaSlots": [{"_gachaItems": []}]}},)");
    return text;
}

// Sorted by id, unlike the order in which GameDatabase writes the cards. The currency panel lists
// them in this sorted order.
const std::vector<std::string> kCards = {"mg01_card_ember", "mg01_card_frost", "mg01_card_mist", "mg01_card_moss"};

class EconomyPanelsInTheGame : public StoreTest::StoreWorld {
protected:
    void SetUp() override {
        // The shipped rewards dialogs; plain dialogs stand in for the debug and settings overlays.
        resources = fs::temp_directory_path() / ("cindervale-economy-panels-" + std::to_string(::getpid()));
        // The process id in the name keeps test processes running side by side apart. A folder
        // left by an earlier process with the same id has to go first, because copy_file without
        // options fails when its target exists.
        fs::remove_all(resources);
        const fs::path overlays = resources / "Resources/Prefabs/UI/Overlays";
        fs::create_directories(overlays);
        const fs::path shipped = TestSupport::SourceDir() / "data/Resources/Prefabs/UI/Overlays";
        for (const char* name : {"OverlayRewards.json", "OverlayRewardsSummary.json"})
            fs::copy_file(shipped / name, overlays / name);
        for (const char* name : {"OverlayDebug.json", "OverlaySettings.json"})
            fs::copy_file(shipped / "OverlayDisableUIInput.json", overlays / name);
        // The root and the emptied cache must be in place before StoreWorld::SetUp, so that the
        // world loads its overlays from the temporary folder and not from something cached under
        // another root.
        Engine::Resources::SetRoot(resources);
        Engine::Resources::ClearCache();
        StoreWorld::SetUp();
        // A failed ASSERT in the base set-up returns only from that function. Without this check
        // the code below would go on with a world that is only partly built.
        if (HasFatalFailure()) return;
        ASSERT_NE(ui, nullptr);
        ui->SetDependencies(nullptr, nullptr);
        // The logger is kept as a member so that tests can count framework lines after a click. It
        // is registered once the world is up, so messages from the world's own set-up are not in
        // it.
        frameworkLines = std::make_shared<FrameworkLines>();
        Ticwork::TicworkLog::RegisterLogger(frameworkLines);
    }
    void TearDown() override {
        // Panels first, then the world, and only then the caches and the folder they were loaded
        // from. Resetting the root keeps the next test from looking in a folder that no longer
        // exists.
        panels.Clear();
        StoreWorld::TearDown();
        Engine::Template::ClearCache();
        Engine::Resources::ClearCache();
        Engine::Resources::SetRoot({});
        // The overload with an error code does not throw, so a file that cannot be deleted does
        // not turn a passing test into a failing one.
        std::error_code ignored;
        fs::remove_all(resources, ignored);
    }
    std::string Database() const override { return GameDatabase(); }
    void BindMore() override {
        database = kernel->Bind<Cindervale::CindervaleDatabaseService>(false, true);
        Engine::GameObject* uiTemplate = Engine::GameObject::Create("UITemplate");
        // The pointer is taken from what the bind returns, not from the component on uiTemplate,
        // because that object is destroyed right after. SetUp checks ui once the world is built.
        ui = kernel->BindFromTemplate(uiTemplate->AddComponent<Brasswick::UI::CindervaleUIService>(), nullptr, false,
                                      false, true);
        Engine::Object::DestroyImmediate(uiTemplate);
    }

    std::shared_ptr<Ticwork::IDependencyContainer> Framework() { return context->dependencyContainer(); }
    void Frames(int count) {
        // Dialogs are checked after two of these steps, since closing them is not expected to be
        // finished when the click returns.
        for (int i = 0; i < count; ++i) Engine::Runtime::Instance().Step(16);
    }
    // The debug overlay and the settings under it, as a developer has them open.
    void OpenDebugDialogs() {
        // An ASSERT here leaves only this helper; the calling test carries on with the failure
        // recorded.
        ASSERT_NE(ui->ShowOverlay("OverlaySettings"), nullptr);
        ASSERT_NE(ui->ShowOverlay("OverlayDebug"), nullptr);
    }
    bool IsOpen(const std::string& overlay) { return ui->CheckOverlay(overlay); }
    // A currency panel initialised shown, its amount typed over.
    CanvasDebugCurrencyTool* CurrencyPanel() {
        CanvasDebugCurrencyTool* panel = panels.Currency();
        panel->Initialize(Framework(), true);
        return panel;
    }
    static void Type(CanvasDebugCurrencyTool* panel, const std::string& typed) {
        // The field is emptied first because the filter judges each character against the text
        // already there. AppendText then sends the text through that filter: typing "1.2.3" leaves
        // "1.23".
        panel->_inputField->SetText("");
        panel->_inputField->AppendText(typed);
    }
    std::vector<double> Amounts(const std::vector<std::string>& ids) {
        std::vector<double> amounts;
        for (const std::string& id : ids) amounts.push_back(Amount(id));
        return amounts;
    }
    // The content's store cards as "id x purchases".
    std::vector<std::string> StoreCards() {
        // Content without saved cards gives an empty list, so callers check the size before they
        // index. An entry reads like "mg01_card_frost x0", and the tests split it at its first
        // space, which works because the ids contain none.
        std::vector<std::string> cards;
        if (auto saved = content->storeCardSavedDatas())
            for (const auto& card : *saved) cards.push_back(card.id() + " x" + std::to_string(card.purchaseCount()));
        return cards;
    }

    fs::path resources;
    std::shared_ptr<Cindervale::CindervaleDatabaseService> database;
    Brasswick::UI::CindervaleUIService* ui = nullptr;
    std::shared_ptr<FrameworkLines> frameworkLines;
    Panels panels;
};

// Positions matter: tests use entry 1 for the game currency, entry 2 for the soft one and
// everything from entry 3 on as cards. A new plain currency placed before the cards shifts those
// indexes.
const std::vector<std::string> kAllCurrencies = {StoreTest::kHard, StoreTest::kGame, StoreTest::kSoft,
                                                 "mg01_card_ember", "mg01_card_frost", "mg01_card_mist",
                                                 "mg01_card_moss"};

} // namespace

// ---- currency panel --------------------------------------------------------------------

TEST(EconomyPanelNumbers, GrantedAmountsReadAsWholeNumbersWithThousandsSeparators) {
    struct Case {
        double value;
        const char* text;
    };
    // The fractions show rounding to the nearest whole number: 1234.4 gives 1,234 and 1234.6 gives
    // 1,235. -0.2 rounds to zero and must lose its minus sign. 1e21 lies beyond a 64-bit integer,
    // whose limit is about 9.2e18, so formatting through an integer cast would fail this case.
    for (const Case& c : {Case{0, "0"}, Case{1, "1"}, Case{999, "999"}, Case{1000, "1,000"},
                          Case{2500000, "2,500,000"}, Case{1234.4, "1,234"}, Case{1234.6, "1,235"},
                          Case{-1234567, "-1,234,567"}, Case{-0.2, "0"}, Case{1e21, "1,000,000,000,000,000,000,000"}})
        EXPECT_EQ(CanvasDebugCurrencyTool::FormatWholeNumber(c.value), c.text) << c.value;
}

TEST_F(EconomyPanelsInTheGame, AfterInitializeTheGameCurrencyOneAndExponentZeroAreSetAndAGrantAddsExactlyOne) {
    CanvasDebugCurrencyTool* panel = CurrencyPanel();
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    // Plain currencies in the manager's order, the entry for all cards, the cards by id.
    EXPECT_EQ(Texts(panel->_dropdown.Get()),
              (std::vector<std::string>{StoreTest::kHard, StoreTest::kGame, StoreTest::kSoft, kAll, "mg01_card_ember",
                                        "mg01_card_frost", "mg01_card_mist", "mg01_card_moss"}));
    // The game currency is chosen by what it is, not by its place: it is the second entry, after
    // the hard currency.
    EXPECT_EQ(Selected(panel->_dropdown.Get()), StoreTest::kGame);
    EXPECT_EQ(panel->_inputField->text(), "1");
    ASSERT_EQ(panel->ExponentDropdown->options().size(), 100u);
    EXPECT_EQ(panel->ExponentDropdown->options().front().text, "0");
    EXPECT_EQ(panel->ExponentDropdown->options().back().text, "99");
    EXPECT_EQ(Selected(panel->ExponentDropdown.Get()), "0");

    OpenDebugDialogs();
    const std::vector<double> before = Amounts(kAllCurrencies);
    TestSupport::LogLines log(true);
    ASSERT_TRUE(panel->_button->Press());
    std::vector<double> expected = before;
    // Entry 1 is the game currency. Comparing the whole list also proves that no other balance
    // moved.
    expected[1] += 1;
    EXPECT_EQ(Amounts(kAllCurrencies), expected);
    EXPECT_EQ(log.Count("Debug: Granting Currency mg01_currency_game x1"), 1u);
    Frames(2);
    EXPECT_FALSE(IsOpen("OverlayDebug")) << "the grant returns to the game";
    EXPECT_FALSE(IsOpen("OverlaySettings"));
    EXPECT_FALSE(IsOpen(Brasswick::UI::RewardOverlay::kOverlayRewards));

    // A second initialisation (the overlay opened again) fills the lists anew, once.
    panel->Cleanup();
    EXPECT_EQ(panel->currencyManager(), nullptr);
    // Moves the selection off the game currency, so finding it selected again below shows that
    // Initialize chose it and did not merely leave it as it was.
    panel->_dropdown->SetValue(0);
    panel->Initialize(Framework(), true);
    // Three plain currencies, the entry for all cards and four cards make 8. Lists that were
    // appended to instead of refilled would hold 16 and 200 entries.
    EXPECT_EQ(panel->_dropdown->options().size(), 8u);
    EXPECT_EQ(panel->ExponentDropdown->options().size(), 100u);
    EXPECT_EQ(Selected(panel->_dropdown.Get()), StoreTest::kGame);
}

TEST_F(EconomyPanelsInTheGame, AmountsAreReadWithTheirSuffixAndTimesTheChosenPowerOfTen) {
    struct Case {
        const char* typed;
        int exponent;
        double granted;
        const char* logged;
    };
    // The suffix is applied first and the power of ten after it: "2.5K" with exponent 3 is 2.5 x
    // 1,000 x 1,000 = 2,500,000, and "3M" with exponent 1 is 3,000,000 x 10. The logged text
    // carries the final amount, not what was typed.
    const Case cases[] = {
        {"2.5K", 3, 2500000, "Debug: Granting Currency mg01_currency_game x2,500,000"},
        {"12", 0, 12, "Debug: Granting Currency mg01_currency_game x12"},
        {"1.25K", 0, 1250, "Debug: Granting Currency mg01_currency_game x1,250"},
        {"7", 2, 700, "Debug: Granting Currency mg01_currency_game x700"},
        {"3M", 1, 30000000, "Debug: Granting Currency mg01_currency_game x30,000,000"},
    };
    CanvasDebugCurrencyTool* panel = CurrencyPanel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Type(panel, c.typed);
        ASSERT_EQ(panel->_inputField->text(), c.typed) << "every keystroke is taken";
        panel->ExponentDropdown->SetValue(c.exponent);
        // Read again for each case, because the grants add up in one wallet and only the
        // difference belongs to this click.
        const double before = Amount(StoreTest::kGame);
        TestSupport::LogLines log(true);
        ASSERT_TRUE(panel->_button->Press());
        EXPECT_EQ(Amount(StoreTest::kGame) - before, c.granted);
        EXPECT_EQ(log.Count(c.logged), 1u);
    }
}

TEST_F(EconomyPanelsInTheGame, TheAmountFieldTakesOnlyKeystrokesThatKeepTheNumberPattern) {
    CanvasDebugCurrencyTool* panel = CurrencyPanel();
    struct Case {
        const char* typed;
        const char* kept;
    };
    // A refused character is dropped and typing goes on, so "1.2.3" loses its second point and
    // becomes "1.23". A suffix needs a number before it ("K1" leaves "1") and takes no digit after
    // it ("2K5" leaves "2K"). "12x" is kept although it cannot be parsed, since the filter checks
    // only the shape. The last case types an accented letter of two bytes, which is dropped whole.
    for (const Case& c : {Case{"1.2.3", "1.23"}, Case{"12x", "12x"}, Case{"1,5", "1,5"}, Case{"-5", "5"},
                          Case{"K1", "1"}, Case{"2K5", "2K"}, Case{"3kB", "3kB"}, Case{"4 5", "45"},
                          Case{"6..", "6."}, Case{"9\xC3\xA9", "9"}}) {
        Type(panel, c.typed);
        EXPECT_EQ(panel->_inputField->text(), c.kept) << c.typed;
    }
    // The filter on its own: the character itself, or 0; the caret position plays no part.
    EXPECT_EQ(panel->ValidateInput("1.2", 3, U'.'), U'\0');
    EXPECT_EQ(panel->ValidateInput("1.2", 0, U'3'), U'3');
    EXPECT_EQ(panel->ValidateInput("", 0, U'.'), U'\0');
    EXPECT_EQ(panel->ValidateInput("12", 2, U'T'), U'T');
    EXPECT_EQ(panel->ValidateInput("12", 2, U'Q'), U'\0');
}

TEST_F(EconomyPanelsInTheGame, TextsTheParserCannotReadAreInvalidValuesAndGrantNothing) {
    double huge = 0;
    // Guards the last case below: if "1cn" did not parse to a finite number by itself, it would be
    // refused for that reason and the overflow would go untested.
    ASSERT_TRUE(NumberFormatter::TryParse("1cn", huge));
    ASSERT_TRUE(std::isfinite(huge)) << "only the power of ten takes it past the double range";
    struct Case {
        const char* amount;
        int exponent;
    };
    CanvasDebugCurrencyTool* panel = CurrencyPanel();
    // With the reward option on, a click that got past the number check would try to open the
    // rewards dialog, so its absence below shows that the refusal comes first.
    panel->GrantAsRewards->SetIsOn(true);
    OpenDebugDialogs();
    // Three ways to fail: "12x" fits the filter's pattern but has no suffix the parser knows, the
    // empty text has nothing to parse, and "1cn" is a number that leaves the double range once
    // multiplied by 10^99.
    for (const Case& c : {Case{"12x", 0}, Case{"", 0}, Case{"1cn", 99}}) {
        SCOPED_TRACE(c.amount);
        Type(panel, c.amount);
        ASSERT_EQ(panel->_inputField->text(), c.amount) << "the keystroke filter lets it through";
        panel->ExponentDropdown->SetValue(c.exponent);
        const std::vector<double> before = Amounts(kAllCurrencies);
        TestSupport::LogLines log(true);
        ASSERT_TRUE(panel->_button->Press());
        EXPECT_EQ(log.Count(std::string("Debug: ") + c.amount + " is an invalid value"), 1u);
        EXPECT_EQ(log.Count("Granting"), 0u);
        EXPECT_EQ(Amounts(kAllCurrencies), before);
        // The same two steps that are enough for a successful grant to close the debug dialog. It
        // is still open after them, so a refused amount leaves the developer where they were.
        Frames(2);
        EXPECT_TRUE(IsOpen("OverlayDebug"));
        EXPECT_FALSE(IsOpen(Brasswick::UI::RewardOverlay::kOverlayRewards));
    }
}

TEST_F(EconomyPanelsInTheGame, AllUpgradeableCurrenciesAddsToEachCardAloneAndLeavesTheDialogsOpen) {
    CanvasDebugCurrencyTool* panel = CurrencyPanel();
    panel->_dropdown->SetValue(IndexOf(panel->_dropdown.Get(), kAll));
    // Set on purpose: the entry for all cards pays directly even when the reward option is on.
    panel->GrantAsRewards->SetIsOn(true);
    Type(panel, "1.5K");
    panel->ExponentDropdown->SetValue(1);
    OpenDebugDialogs();
    const std::vector<double> before = Amounts(kAllCurrencies);
    TestSupport::LogLines log(true);
    ASSERT_TRUE(panel->_button->Press());
    std::vector<double> expected = before;
    // Each card gets the full 1.5 x 1,000 x 10 = 15,000; the amount is not divided among the four.
    // The plain currencies at entries 0 to 2 keep their balances.
    for (size_t i = 3; i < expected.size(); ++i) expected[i] += 15000;
    EXPECT_EQ(Amounts(kAllCurrencies), expected) << "the cards only, each once";
    EXPECT_EQ(log.Count("Debug: Granting All Upgradeable Currencies x15,000"), 1u);
    Frames(2);
    EXPECT_TRUE(IsOpen("OverlayDebug"));
    EXPECT_TRUE(IsOpen("OverlaySettings"));
    EXPECT_FALSE(IsOpen(Brasswick::UI::RewardOverlay::kOverlayRewards)) << "no rewards dialog for all cards";
}

TEST_F(EconomyPanelsInTheGame, AGrantAsARewardOpensTheRewardsDialogWithoutItsIntroAndClosesTheDebugDialogs) {
    CanvasDebugCurrencyTool* panel = CurrencyPanel();
    panel->_dropdown->SetValue(IndexOf(panel->_dropdown.Get(), StoreTest::kSoft));
    panel->GrantAsRewards->SetIsOn(true);
    Type(panel, "5");
    OpenDebugDialogs();
    TestSupport::LogLines log(true);
    ASSERT_TRUE(panel->_button->Press());
    // Looked up before a frame has run, so the dialog has to be opened by the click itself. The
    // cast gives null both when no overlay is there and when it is of another type, and the ASSERT
    // covers both.
    auto* dialog = dynamic_cast<Brasswick::UI::RewardOverlay*>(ui->GetOverlay(Brasswick::UI::RewardOverlay::kOverlayRewards));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->SkipIntro);
    ASSERT_EQ(dialog->RewardListView->ListItems.size(), 1u);
    const auto* shown = dialog->RewardListView->ListItems[0]->RewardBaseData();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->RewardID, StoreTest::kSoft);
    EXPECT_EQ(shown->RewardAmount, 5);
    // The wallet holds the currency while the dialog is still showing it; the payment does not
    // wait for the dialog to be closed.
    EXPECT_EQ(Amount(StoreTest::kSoft), 5);
    EXPECT_EQ(log.Count("Debug: Granting Currency mg01_currency_soft x5"), 1u);
    Frames(2);
    EXPECT_FALSE(IsOpen("OverlayDebug"));
    EXPECT_FALSE(IsOpen("OverlaySettings"));
}

TEST_F(EconomyPanelsOnTheSample, ShowingTheCurrencyPanelProposesTheLargestCurrencyGoalOfTheStage) {
    Start();
    CanvasDebugCurrencyTool* panel = panels.Currency();
    // The plain framework has no game container: the panel says so and grants without the rewards dialog.
    panel->Initialize(Framework(), false);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    std::vector<std::string> entries = Texts(panel->_dropdown.Get());
    const auto all = std::find(entries.begin(), entries.end(), kAll);
    ASSERT_NE(all, entries.end());
    // The plain currencies are compared as a set, so their order in the sample does not matter.
    // The cards after the separating entry are compared as a list, because their order by id is
    // part of the check.
    EXPECT_EQ(std::set<std::string>(entries.begin(), all), (std::set<std::string>{"coins", "gems"}));
    EXPECT_EQ(std::vector<std::string>(all + 1, entries.end()), (std::vector<std::string>{"power_card", "speed_card"}));
    EXPECT_EQ(panel->_dropdown->value(), 0) << "the sample has no game currency";

    // The stage's currency goal: 20 coins (the other slot's goal counts units).
    panel->_dropdown->SetValue(IndexOf(panel->_dropdown.Get(), "speed_card"));
    // Neither the chosen card nor this exponent matches what the panel would propose. After
    // Toggle(true) the currency and amount have changed while the exponent has not, which shows
    // how far a proposal reaches.
    panel->ExponentDropdown->SetValue(4);
    panel->Toggle(true);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_EQ(Selected(panel->_dropdown.Get()), "coins");
    EXPECT_EQ(panel->_inputField->text(), "20");
    EXPECT_EQ(Selected(panel->ExponentDropdown.Get()), "4") << "the exponent is kept";

    // Hidden, or after the cleanup, nothing is proposed.
    panel->_inputField->SetText("3");
    panel->Toggle(false);
    EXPECT_EQ(panel->_inputField->text(), "3");
    panel->Cleanup();
    panel->Toggle(true);
    EXPECT_EQ(panel->_inputField->text(), "3");

    // As a reward without the game's dialogs: nothing is granted and nothing logged.
    panel->Initialize(Framework(), true);
    panel->_dropdown->SetValue(IndexOf(panel->_dropdown.Get(), "gems"));
    panel->GrantAsRewards->SetIsOn(true);
    const double gems = Amount("gems");
    TestSupport::LogLines log(true);
    ASSERT_TRUE(panel->_button->Press());
    EXPECT_EQ(Amount("gems"), gems);
    EXPECT_EQ(log.Count("Debug: Granting"), 0u);
    // The same panel, currency and amount now pay, so only the reward option had held the grant
    // back.
    panel->GrantAsRewards->SetIsOn(false);
    ASSERT_TRUE(panel->_button->Press());
    // One gem, although the field held 3 and the exponent 4 before the last Initialize. Left as
    // they were, those would have granted 3 x 10^4 = 30,000, so this also shows that initialising
    // resets both.
    EXPECT_EQ(Amount("gems"), gems + 1);
    EXPECT_EQ(log.Count("Debug: Granting Currency gems x1"), 1u);
}

// ---- boost panel -----------------------------------------------------------------------

TEST_F(EconomyPanelsOnTheSample, TheBoostButtonNamesTheKindAndSwitchesOrExtendsTheSelectedBoost) {
    Start();
    CanvasDebugBoostTool* panel = panels.Boost();
    panel->Initialize(Framework(), true);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_EQ(Texts(panel->_dropdown.Get()), (std::vector<std::string>{"coin_rush", "lucky_charm"}));
    EXPECT_EQ(Caption(panel->_button.Get()), "Increment") << "the first boost is timed";
    // Choosing another entry is enough to renew the caption: lucky_charm is not timed, so the
    // button now offers to switch it.
    panel->_dropdown->SetValue(1);
    EXPECT_EQ(Caption(panel->_button.Get()), "Toggle");

    // An ordinary boost: two clicks return it to where it was.
    auto charm = Resolve<Ticwork::IModifierManager>()->GetModifier<Ticwork::IBoost>("lucky_charm");
    ASSERT_NE(charm, nullptr);
    // The first click has to find the boost off; starting from on, the two clicks would act in the
    // opposite order.
    ASSERT_FALSE(charm->isActive());
    {
        TestSupport::LogLines log(true);
        ASSERT_TRUE(panel->_button->Press());
        EXPECT_TRUE(charm->isActive());
        ASSERT_TRUE(panel->_button->Press());
        EXPECT_FALSE(charm->isActive());
        EXPECT_EQ(log.Count("Debug: Activating Boost lucky_charm"), 1u);
        EXPECT_EQ(log.Count("Debug: Deactivating Boost lucky_charm"), 1u);
    }

    // A timed boost: each click adds a minute, up to its five.
    panel->_dropdown->SetValue(0);
    EXPECT_EQ(Caption(panel->_button.Get()), "Increment");
    auto rush = Resolve<Ticwork::IModifierManager>()->GetModifier<Ticwork::TimedBoost>("coin_rush");
    ASSERT_NE(rush, nullptr);
    TestSupport::LogLines log(true);
    // Time remaining is in milliseconds, so each click adds 60,000. The fifth reaches 300,000 and
    // the sixth stays there, yet it still counts as a click, hence six log lines below. No frame
    // is run between clicks, so no time drains and the readings are exact.
    for (int64_t expected : {60000, 120000, 180000, 240000, 300000, 300000}) {
        ASSERT_TRUE(panel->_button->Press());
        EXPECT_TRUE(rush->isActive());
        EXPECT_EQ(rush->timeRemaining(), expected);
    }
    EXPECT_EQ(log.Count("Debug: Incrementing Timed Boost coin_rush"), 6u);
    EXPECT_FALSE(charm->isActive()) << "only the selected boost changes";

    // Cleaned up, the panel has nothing to switch.
    panel->Cleanup();
    EXPECT_TRUE(panel->boostData().empty());
    // The press itself still succeeds because the button is active. With the boost list emptied by
    // Cleanup it has no effect, and the timed boost keeps its 300,000.
    ASSERT_TRUE(panel->_button->Press());
    EXPECT_EQ(rush->timeRemaining(), 300000);
}

TEST_F(EconomyPanelsInTheGame, TheBoostPanelWithoutBoostsStaysHiddenAndLeavesItsListAlone) {
    CanvasDebugBoostTool* panel = panels.Boost();
    // A marker entry: if the panel cleared or refilled its list without having boosts, this text
    // would be gone or joined by others.
    panel->_dropdown->AddOptions(std::vector<std::string>{"from the scene"});
    panel->Initialize(Framework(), true);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    // Asking for the panel explicitly does not show it either; without boosts it stays hidden
    // whatever is passed.
    panel->Toggle(true);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_EQ(Texts(panel->_dropdown.Get()), (std::vector<std::string>{"from the scene"}));
    // Its button cannot be reached while it is hidden; called anyway, it only says so.
    EXPECT_FALSE(panel->_button->Press());
    TestSupport::LogLines log;
    // Called past the button, which refuses a press while its object is inactive. This reaches the
    // handler with nothing selected and shows that it copes.
    panel->HandleButtonClick();
    EXPECT_EQ(log.Count("Debug: no boost is selected"), 1u);
}

// ---- reward panel ----------------------------------------------------------------------

TEST_F(EconomyPanelsOnTheSample, TheRewardPanelGrantsTheSelectedRewardAsIfEarned) {
    Start();
    // The sample fixture keeps no framework logger of its own, so the test registers one before
    // the panel is used.
    auto lines = std::make_shared<FrameworkLines>();
    Ticwork::TicworkLog::RegisterLogger(lines);
    CanvasDebugRewardTool* panel = panels.Reward();
    panel->Initialize(Framework(), true);
    const std::vector<std::string> rewards = Texts(panel->_dropdown.Get());
    for (const char* id : {"reference_reward_power_card", "reference_reward_gems_2", "reference_reward_gems_10"})
        EXPECT_NE(std::find(rewards.begin(), rewards.end(), id), rewards.end()) << id;
    // Each reward the panel holds has its own entry in the list, which lets an entry's index stand
    // for the reward at that index.
    EXPECT_EQ(rewards.size(), panel->rewardDatas().size());

    panel->_dropdown->SetValue(IndexOf(panel->_dropdown.Get(), "reference_reward_gems_2"));
    // Given the very reward object the manager hands out, so the second subscription hears only
    // events dispatched for it. Equal lists below mean that the one event reached both kinds of
    // listener.
    GrantedRecorder granted(Resolve<Ticwork::IEventManager>(),
                            Resolve<Ticwork::IRewardManager>()->GetReward("reference_reward_gems_2"));
    const double gems = Amount("gems");
    ASSERT_TRUE(panel->_button->Press());
    EXPECT_EQ(Amount("gems"), gems + 2);
    EXPECT_EQ(granted.all, (std::vector<std::string>{"reference_reward_gems_2 gems:2"}));
    EXPECT_EQ(granted.forInstance, granted.all) << "dispatched with the reward as the instance";
    // FrameworkLines counts whole lines, not parts of them, so the line breaks and the closing
    // newline have to match too.
    EXPECT_EQ(lines->Count("Debug: Granting Gacha reference_reward_gems_2\n\nRewards:\ngems: 2\n"), 1u);
}

TEST_F(EconomyPanelsInTheGame, ARewardThatCannotBeClaimedGrantsNothingAndSendsNothing) {
    CanvasDebugRewardTool* panel = panels.Reward();
    panel->Initialize(Framework(), true);
    panel->_dropdown->SetValue(IndexOf(panel->_dropdown.Get(), "chest_empty"));
    auto reward = Resolve<Ticwork::IRewardManager>()->GetReward("chest_empty");
    ASSERT_NE(reward, nullptr);
    // Confirms the reason for the refusal beforehand: the reward exists, but its only slot has no
    // items.
    ASSERT_FALSE(reward->CanClaim());
    // With no instance to filter by, the recorder hears a grant of any reward, which makes its
    // empty list the stronger proof.
    GrantedRecorder granted(Resolve<Ticwork::IEventManager>(), nullptr);
    const std::vector<double> before = Amounts(kAllCurrencies);
    ASSERT_TRUE(panel->_button->Press());
    EXPECT_EQ(Amounts(kAllCurrencies), before);
    EXPECT_TRUE(granted.all.empty());
    EXPECT_EQ(frameworkLines->Count("Could not grant Gacha chest_empty because CanClaim() returned false."), 1u);

    // A claimable one of the same world does pay, through the same click.
    panel->_dropdown->SetValue(IndexOf(panel->_dropdown.Get(), "soft_50"));
    ASSERT_TRUE(panel->_button->Press());
    // Entry 2 of kAllCurrencies is the soft currency. This second click shows that the panel and
    // the recorder both work, so the silence after the first was a refusal.
    EXPECT_EQ(Amount(StoreTest::kSoft), before[2] + 50);
    EXPECT_EQ(granted.all, (std::vector<std::string>{"soft_50 mg01_currency_soft:50"}));
}

// ---- store panel -----------------------------------------------------------------------

TEST_F(EconomyPanelsInTheGame, RerollingDrawsTheStoreCardsAgainWhateverWasDrawnBefore) {
    BindContent();
    for (const std::string& card : kCards) {
        // One copy meets the required amount of 1 that GameDatabase gives each card, so the
        // upgrade below takes the card to level 1.
        Wallet()->AddCurrencyAmount(card, 1);
        auto currency = Wallet()->GetCurrency<Ticwork::IUpgradeableCurrency>(card);
        ASSERT_NE(currency, nullptr) << card;
        ASSERT_TRUE(currency->CanUpgrade()) << card;
        currency->Upgrade();
        ASSERT_EQ(currency->level(), 1) << card;
    }
    // A full selection saved earlier, one of whose cards is gone from the game.
    content->cindervaleContentSavedData()->SetStoreCards({"mg01_card_gone", kCards[0], kCards[1]});
    CanvasDebugStoreTool* panel = panels.Store();
    panel->Initialize(Framework(), true);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    ASSERT_NE(panel->storeService(), nullptr);

    // Splits an entry such as "mg01_card_moss x0" at its space and checks the id and the count
    // separately. Ids go into a set, so a card drawn twice leaves fewer than three and fails the
    // size check.
    auto drawnFromTheDay = [&](const std::vector<std::string>& cards) {
        std::set<std::string> ids;
        for (const std::string& entry : cards) {
            const std::string id = entry.substr(0, entry.find(' '));
            EXPECT_NE(std::find(kCards.begin(), kCards.end(), id), kCards.end()) << entry;
            EXPECT_EQ(entry.substr(entry.find(' ')), " x0") << "a new draw starts unbought";
            ids.insert(id);
        }
        EXPECT_EQ(ids.size(), 3u) << "three different cards";
    };
    ASSERT_TRUE(panel->RerollButton->Press());
    // The draw is not expected to be complete when the press returns, so the world runs on before
    // the cards are read.
    Step(100);
    std::vector<std::string> first = StoreCards();
    ASSERT_EQ(first.size(), 3u);
    drawnFromTheDay(first);

    // Bought from, then rerolled: another draw, again unbought.
    content->PurchaseStoreCard(first[0].substr(0, first[0].find(' ')));
    // The count is what tells the draws apart. Three cards out of four allow only four selections,
    // so the next draw may well pick the same ids, but a count back at 0 shows that the cards were
    // drawn again.
    ASSERT_EQ(StoreCards()[0].substr(StoreCards()[0].find(' ')), " x1");
    panel->RerollStoreCards();
    Step(100);
    std::vector<std::string> second = StoreCards();
    ASSERT_EQ(second.size(), 3u);
    drawnFromTheDay(second);
}

TEST_F(EconomyPanelsInTheGame, FinishingTheFreeChestsWaitMakesItClaimableAtTheNextCheck) {
    BindContent();
    LoadStore();
    CanvasDebugStoreTool* panel = panels.Store();
    panel->Initialize(Framework(), false);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    std::shared_ptr<Ticwork::ShowcaseTimerTrunk> chest = content->timerTrunk();
    ASSERT_NE(chest, nullptr);

    // Locked: no free chest is offered, and nothing changes.
    ASSERT_TRUE(store->GetFreeGachaOffers().empty());
    // Remembered so that the check after the call can prove the locked chest's timer was left
    // alone.
    const int64_t lockedDuration = chest->timerSubscription()->duration();
    // Called directly because the panel is hidden. On a locked chest the task comes back already
    // completed, so there is nothing to run the clock for.
    Engine::Task<void> nothing = panel->CompleteTimerTrunkTimer();
    ASSERT_TRUE(nothing.IsCompletedSuccessfully());
    EXPECT_EQ(chest->timerSubscription()->duration(), lockedDuration);

    // Unlocked with an hour to wait: one click ends the wait.
    ASSERT_TRUE(chest->Unlock());
    Step(100);
    // The chest is now offered but not yet claimable. Without this check a chest that was ready by
    // itself would pass the rest of the test.
    ASSERT_FALSE(chest->CanClaim());
    ASSERT_EQ(store->GetFreeGachaOffers().size(), 1u);
    // The panel was initialised hidden, and a button on an inactive object refuses its press.
    panel->Toggle(true);
    ASSERT_TRUE(panel->CompleteTimerButton->Press());
    // The click starts work that finishes later, so the runtime is run until the duration has
    // dropped to 1. The limit ends the wait if that never happens, which is why the value is
    // checked again afterwards.
    Engine::Runtime::Instance().RunUntil([&] { return chest->timerSubscription()->duration() == 1; }, 1000);
    EXPECT_EQ(chest->timerSubscription()->duration(), 1);
    // Lets the shortened timer run out; the chest becomes claimable through its own check and not
    // by the click itself.
    Step(100);
    EXPECT_TRUE(chest->CanClaim());
}

TEST_F(EconomyPanelsInTheGame, WithoutAGameContentRerollingOnlySaysSo) {
    // BindContent is not called here, unlike in the other reroll test. The panel still
    // initialises, and the reroll ends with a message instead of failing.
    CanvasDebugStoreTool* panel = panels.Store();
    panel->Initialize(Framework(), true);
    TestSupport::LogLines log;
    panel->RerollStoreCards();
    EXPECT_EQ(log.Count("Debug: no game content to reroll the store cards of"), 1u);
}
