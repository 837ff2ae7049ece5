// The reference front-end's currency rows on real framework currencies: the
// plain row's text, the levelled row's texts, background and upgrade button
// through its states, the requirement ids it watches across an upgrade, the
// row order, the shared modifier panel, and the game's offer to buy missing
// resources with the hard currency.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "collection/CanvasMissingResourcesDialog.h"
#include "economy/ExchangeEvents.h"
#include "economy/ExchangeRate.h"
#include "economy/ExchangeRateData.h"
#include "engine/ui/Image.h"
#include "tests/tools/ReferenceRowsSupport.h"
#include "reference/CanvasCurrencyView.h"
#include "reference/CanvasModifierView.h"
#include "reference/CanvasUpgradeableCurrencyView.h"
#include "collection/ShowcaseUpgradeableCurrencyView.h"

namespace ReferenceCurrencyRowsTest {

using namespace Ticwork;
using namespace ReferenceRowsSupport;
using Ticwork::Cindervale::CanvasMissingResourcesDialog;
using Ticwork::Cindervale::ShowcaseUpgradeableCurrencyView;
using Ticwork::Tools::Common::CanvasCurrencyView;
using Ticwork::Tools::Common::CanvasModifierView;
using Ticwork::Tools::Common::CanvasUpgradeableCurrencyView;

// The game's row with a rate of its own: the test content is not the game's,
// which is where the row otherwise takes its rate from.
class RatedCardRow : public Engine::ComponentImpl<RatedCardRow, ShowcaseUpgradeableCurrencyView> {
public:
    void UseRate(std::shared_ptr<IExchangeRate> rate) { _missingResourcesExchangeRate = std::move(rate); }
    ENGINE_JSON_FIELDS(RatedCardRow, ShowcaseUpgradeableCurrencyView)
};
ENGINE_CLASS(RatedCardRow, ShowcaseUpgradeableCurrencyView);
ENGINE_COMPONENT(RatedCardRow);

// Exchange values: coins 1, cards 2, gems 10, so a missing coin costs 0.1 gem
// and a missing card 0.2. The s_* cards only serve the ordering: each needs
// 1000 relics but s_elm, which needs 10.
const char* kDatabase = R"({
  "_tagData": [{"type": "TagDataAsset", "_data": {"_id": "shrd_tag_currency_hard"}}],
  "_modifierCategoryData": [
    {"type": "GeneratorPayoutModifierCategoryDataAsset", "_data": {"_id": "payout_mul", "_operation": "*", "_priority": 1}},
    {"type": "GeneratorSpeedModifierCategoryDataAsset", "_data": {"_id": "speed_mul", "_operation": "*", "_priority": 0}}
  ],
  "_currencyData": [
    {"type": "CurrencyDataAsset", "_data": {"_id": "coins", "_defaultAvailable": true, "_customExchangeValue": 1}},
    {"type": "CurrencyDataAsset", "_data": {"_id": "cards", "_defaultAvailable": true, "_customExchangeValue": 2}},
    {"type": "CurrencyDataAsset", "_data": {"_id": "leaves", "_defaultAvailable": true, "_customExchangeValue": 1}},
    {"type": "CurrencyDataAsset", "_data": {"_id": "relic", "_defaultAvailable": true, "_customExchangeValue": 1}},
    {"type": "CurrencyDataAsset", "_data": {"_id": "gems", "_tagIds": ["shrd_tag_currency_hard"], "_defaultAvailable": true, "_customExchangeValue": 10}}
  ],
  "_upgradeableCurrencyData": [
    {"type": "ShowcaseUpgradeableCurrencyDataAsset", "_data": {"_id": "ember", "_defaultAvailable": true, "_customExchangeValue": 1,
      "_upgradeLevelDatas": [
        {"_upgradeRequirements": [{"_requirementId": "coins", "_requiredAmount": 100}]},
        {"_upgradeRequirements": [{"_requirementId": "coins", "_requiredAmount": 250}, {"_requirementId": "cards", "_requiredAmount": 2}]}],
      "_upgradeableCurrencyModifierDatas": [
        {"_affectAll": true, "_modifierCategoryId": "payout_mul", "_amounts": [1.5, 2, 4]},
        {"_affectAll": false, "_modifiableId": "nest", "_modifierCategoryId": "speed_mul", "_amounts": [3, 4.25, 5]}]}},
    {"type": "ShowcaseUpgradeableCurrencyDataAsset", "_data": {"_id": "frost", "_defaultAvailable": false, "_customExchangeValue": 1,
      "_availableStageId": "stage_two",
      "_upgradeLevelDatas": [{"_upgradeRequirements": [{"_requirementId": "coins", "_requiredAmount": 10}]}]}},
    {"type": "ShowcaseUpgradeableCurrencyDataAsset", "_data": {"_id": "ash", "_defaultAvailable": true, "_customExchangeValue": 1,
      "_upgradeLevelDatas": [
        {"_upgradeRequirements": [{"_requirementId": "leaves", "_requiredAmount": 5}]},
        {"_upgradeRequirements": [{"_requirementId": "coins", "_requiredAmount": 10}]}]}},
    {"type": "ShowcaseUpgradeableCurrencyDataAsset", "_data": {"_id": "kiln", "_defaultAvailable": true, "_customExchangeValue": 1,
      "_upgradeLevelDatas": [{"_upgradeRequirements": [{"_requirementId": "coins", "_requiredAmount": 95}, {"_requirementId": "cards", "_requiredAmount": 3}]}]}},
    {"type": "UpgradeableCurrencyDataAsset", "_data": {"_id": "s_ash", "_defaultAvailable": true,
      "_upgradeLevelDatas": [{"_upgradeRequirements": [{"_requirementId": "relic", "_requiredAmount": 1000}]}]}},
    {"type": "UpgradeableCurrencyDataAsset", "_data": {"_id": "s_birch", "_defaultAvailable": true,
      "_upgradeLevelDatas": [{"_upgradeRequirements": [{"_requirementId": "relic", "_requiredAmount": 1000}]}]}},
    {"type": "UpgradeableCurrencyDataAsset", "_data": {"_id": "s_cedar", "_defaultAvailable": true,
      "_upgradeLevelDatas": [{"_upgradeRequirements": [{"_requirementId": "relic", "_requiredAmount": 1000}]}]}},
    {"type": "UpgradeableCurrencyDataAsset", "_data": {"_id": "s_dune", "_defaultAvailable": false,
      "_upgradeLevelDatas": [{"_upgradeRequirements": [{"_requirementId": "relic", "_requiredAmount": 1000}]}]}},
    {"type": "UpgradeableCurrencyDataAsset", "_data": {"_id": "s_elm", "_defaultAvailable": false,
      "_upgradeLevelDatas": [{"_upgradeRequirements": [{"_requirementId": "relic", "_requiredAmount": 10}]}]}},
    {"type": "UpgradeableCurrencyDataAsset", "_data": {"_id": "s_fir", "_defaultAvailable": false,
      "_upgradeLevelDatas": [{"_upgradeRequirements": [{"_requirementId": "relic", "_requiredAmount": 1000}]}]}}
  ]
})";

// A levelled row named `name` of component `type`, wired by field name.
std::string RowJson(const std::string& name, const std::string& type, const std::string& extraFields = "") {
    const std::string at = name + "/";
    return R"({"name": ")" + name + R"(", "components": [{"type": ")" + type + R"(", "fields": {
        "_currencyText": {"ref": ")" + at + R"(Name#Label"},
        "_requirementsText": {"ref": ")" + at + R"(Requirements#Label"},
        "_infoButton": {"ref": ")" + at + R"(Info#Button"},
        "_upgradeButton": {"ref": ")" + at + R"(Upgrade#Button"},
        "_upgradeText": {"ref": ")" + at + R"(Upgrade/Text#Label"},
        "_background": {"ref": ")" + name + R"(#Image"},
        "_unlockedColor": [0, 1, 0, 1], "_lockedColor": [1, 0, 0, 1], "_maxLevelColor": [0, 0, 1, 1],
        "_upgradeColor": [0.1, 0.2, 0.3, 1], "_upgradePressedColor": [0.1, 0.1, 0.1, 1], "_upgradeHighlightedColor": [0.2, 0.2, 0.2, 1],
        "_exchangeColor": [0.9, 0.8, 0.1, 1], "_exchangePressedColor": [0.5, 0.5, 0.1, 1], "_exchangeHighlightedColor": [0.7, 0.7, 0.1, 1],
        "_modifierView": {"ref": "Panel#CanvasModifierView"})" + extraFields + R"(}}, {"type": "Image"}],
      "children": [
        {"name": "Name", "components": [{"type": "Label"}]},
        {"name": "Requirements", "components": [{"type": "Label"}]},
        {"name": "Info", "components": [{"type": "Button"}]},
        {"name": "Upgrade", "components": [{"type": "Button"}], "children": [{"name": "Text", "components": [{"type": "Label"}]}]}]})";
}

std::string LayoutJson(const std::string& rows) {
    return R"({"name": "Canvas", "children": [
      {"name": "Coins", "components": [{"type": "CanvasCurrencyView", "fields": {"_currencyText": {"ref": "Coins/Text#Label"}}}],
       "children": [{"name": "Text", "components": [{"type": "Label"}]}]},
      {"name": "Panel", "active": false, "components": [{"type": "CanvasModifierView", "fields": {"_titleText": {"ref": "Panel/Title#Label"}}}],
       "children": [
         {"name": "Title", "components": [{"type": "Label"}]},
         {"name": "Line", "components": [{"type": "CanvasModifierDataView", "fields": {"_modifierText": {"ref": "Panel/Line#Label"}}}, {"type": "Label"}]}]},
      {"name": "Dialog", "active": false, "components": [{"type": "CanvasMissingResourcesDialog", "fields": {
          "_bodyText": {"ref": "Dialog/Body#Label"}, "_acceptButton": {"ref": "Dialog/Accept#Button"}, "_rejectButton": {"ref": "Dialog/Reject#Button"}}}],
       "children": [
         {"name": "Body", "components": [{"type": "Label"}]},
         {"name": "Accept", "components": [{"type": "Button"}]},
         {"name": "Reject", "components": [{"type": "Button"}]}]},
      )" + rows + "]}";
}

const Engine::Color kUnlocked{0, 1, 0, 1};
const Engine::Color kLocked{1, 0, 0, 1};
const Engine::Color kMaxLevel{0, 0, 1, 1};
const Engine::Color kUpgrade{0.1f, 0.2f, 0.3f, 1};
const Engine::Color kExchange{0.9f, 0.8f, 0.1f, 1};

class ReferenceCurrencyRows : public EconomyFixture {
protected:
    std::string Database() const override { return kDatabase; }

    void SetUp() override {
        EconomyFixture::SetUp();
        if (HasFatalFailure())
            return;
        layout = BuildLayout(LayoutJson(RowJson("Row", "CanvasUpgradeableCurrencyView") + "," +
                                        RowJson("Other", "CanvasUpgradeableCurrencyView") + "," +
                                        RowJson("Card", "RatedCardRow", R"(, "_missingResourcesDialog": {"ref": "Dialog#CanvasMissingResourcesDialog"}, "_hardCurrencyId": "gems")")));
        ASSERT_NE(layout, nullptr);
        row = Find<CanvasUpgradeableCurrencyView>(layout, "Row");
        other = Find<CanvasUpgradeableCurrencyView>(layout, "Other");
        card = Find<RatedCardRow>(layout, "Card");
        panel = Find<CanvasModifierView>(layout, "Panel");
        ASSERT_TRUE(row && other && card && panel);
    }

    // What a levelled row shows.
    struct Shown {
        std::string name;
        std::string requirements;
        std::string upgrade;
        bool interactable;
        Engine::Color background;
        bool operator==(const Shown&) const = default;
    };
    Shown Show(const std::string& rowName) {
        Engine::Button* upgradeButton = Find<Engine::Button>(layout, rowName + "/Upgrade");
        return {Text(layout, rowName + "/Name"), Text(layout, rowName + "/Requirements"),
                Text(layout, rowName + "/Upgrade/Text"), upgradeButton->interactable(),
                Find<Engine::Image>(layout, rowName)->color()};
    }
    void Press(const std::string& path) { ReferenceRowsSupport::Press(layout, path); }
    std::vector<std::string> PanelLines() { return ReferenceRowsSupport::PanelLines(*panel); }

    CanvasUpgradeableCurrencyView* row = nullptr;
    CanvasUpgradeableCurrencyView* other = nullptr;
    RatedCardRow* card = nullptr;
    CanvasModifierView* panel = nullptr;
};

TEST_F(ReferenceCurrencyRows, APlainRowShowsTheIdAndTheAmountRoundedDownAndStopsAtCleanup) {
    auto* coins = Find<CanvasCurrencyView>(layout, "Coins");
    coins->Initialize(world->currencies->GetCurrency("coins"), world->container);
    EXPECT_EQ(Text(layout, "Coins/Text"), "coins: 0");
    struct Case {
        double amount;
        const char* text;
    };
    for (const Case& c : {Case{5, "coins: 5"}, Case{1239, "coins: 1.23K"}, Case{2500000, "coins: 2.5M"},
                          Case{999.999, "coins: 1000"}}) {
        Give("coins", c.amount);
        EXPECT_EQ(Text(layout, "Coins/Text"), c.text) << c.amount;
    }
    coins->Cleanup();
    EXPECT_FALSE(coins->gameObject()->activeSelf());
    Give("coins", 7);
    EXPECT_EQ(Text(layout, "Coins/Text"), "coins: 1000") << "no longer followed";
}

TEST_F(ReferenceCurrencyRows, ALevelledRowFollowsItsCurrencyThroughEveryState) {
    row->Initialize(Upgradeable("ember"), world->container);
    struct Step {
        const char* what;
        std::function<void()> act;
        Shown shown;
    };
    const std::vector<Step> steps = {
        {"unobtained: the id alone", [] {}, {"ember", "Available\nNot Obtained.", "Upgrade", false, kUnlocked}},
        {"obtained, short of coins",
         [&] {
             Give("ember", 1);
             Give("coins", 40);
         },
         {"ember: (Level 0/2 - Amount 1)", "Available\nRequirements:\ncoins: 40 / 100 ✗", "Upgrade", false, kUnlocked}},
        {"enough coins, shown rounded down", [&] { Give("coins", 100.9); },
         {"ember: (Level 0/2 - Amount 1)", "Available\nRequirements:\ncoins: 100 / 100 ✔", "Upgrade", true, kUnlocked}},
        {"upgraded by the button", [&] { Press("Row/Upgrade"); },
         {"ember: (Level 1/2 - Amount 1)", "Available\nRequirements:\ncoins: 0 / 250 ✗\ncards: 0 / 2 ✗", "Upgrade",
          false, kUnlocked}},
        {"upgraded to the maximum",
         [&] {
             Give("coins", 250);
             Give("cards", 2);
             Press("Row/Upgrade");
         },
         {"ember: (Level 2/2 - Amount 1)", "Available\nMax Level", "Max Level", false, kMaxLevel}},
        {"locked at the maximum level", [&] { SetAvailable("ember", false); },
         {"ember: (Level 2/2 - Amount 1)", "Not Available.\nMax Level", "Max Level", false, kLocked}},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(Show("Row"), step.shown) << step.what << ": " << Show("Row").name << " | "
                                           << Show("Row").requirements << " | " << Show("Row").upgrade;
    }
    EXPECT_EQ(Upgradeable("ember")->level(), 2);
}

TEST_F(ReferenceCurrencyRows, TheUpgradeButtonTakesTheUpgradeColoursOnlyWhileAnUpgradeIsPossible) {
    Engine::Button* button = Find<Engine::Button>(layout, "Row/Upgrade");
    const Engine::ColorBlock laidOut = button->colors();
    row->Initialize(Upgradeable("ember"), world->container);
    EXPECT_EQ(button->colors().normalColor, laidOut.normalColor) << "unchanged while no upgrade is possible";
    Give("coins", 100);
    EXPECT_EQ(button->colors().normalColor, kUpgrade);
    EXPECT_EQ(button->colors().disabledColor, laidOut.disabledColor) << "the rest of the block stays";
    EXPECT_EQ(button->colors().fadeDuration, laidOut.fadeDuration);
}

TEST_F(ReferenceCurrencyRows, ALockedCardShowsTheLockedBackgroundUntilItBecomesAvailable) {
    row->Initialize(Upgradeable("frost"), world->container);
    EXPECT_EQ(Show("Row"), (Shown{"frost", "Not Available.\nNot Obtained.", "Upgrade", false, kLocked}));
    SetAvailable("frost", true);
    EXPECT_EQ(Show("Row"), (Shown{"frost", "Available\nNot Obtained.", "Upgrade", false, kUnlocked}));
    SetAvailable("ember", false);
    EXPECT_EQ(Show("Row").background, kUnlocked) << "another currency's toggle changes nothing";
}

TEST_F(ReferenceCurrencyRows, AnUpgradeSwitchesTheRequirementIdsTheRowWatches) {
    Give("ash", 1);
    row->Initialize(Upgradeable("ash"), world->container);
    EXPECT_EQ(row->upgradeCurrencyIds(), std::vector<std::string>{"leaves"});
    auto* requirements = Find<Engine::Label>(layout, "Row/Requirements");

    requirements->SetText("stale");
    Give("coins", 3);
    EXPECT_EQ(requirements->text(), "stale") << "coins are not asked for at level 0";
    Give("leaves", 5);
    EXPECT_EQ(requirements->text(), "Available\nRequirements:\nleaves: 5 / 5 ✔");

    Press("Row/Upgrade");
    EXPECT_EQ(row->upgradeCurrencyIds(), std::vector<std::string>{"coins"});
    requirements->SetText("stale");
    Give("leaves", 9);
    EXPECT_EQ(requirements->text(), "stale") << "leaves were only asked for at the previous level";
    Give("coins", 10);
    EXPECT_EQ(requirements->text(), "Available\nRequirements:\ncoins: 10 / 10 ✔");

    row->Cleanup();
    EXPECT_TRUE(row->upgradeCurrencyIds().empty());
    requirements->SetText("stale");
    Give("coins", 11);
    EXPECT_EQ(requirements->text(), "stale") << "nothing followed after Cleanup";
    EXPECT_TRUE(row->gameObject()->activeSelf()) << "Cleanup does not hide the row";
}

TEST_F(ReferenceCurrencyRows, RowsSortByCanUpgradeThenAvailableThenObtainedThenId) {
    // id, obtained; availability comes from the records, s_elm alone can upgrade.
    struct State {
        const char* id;
        bool obtained;
    };
    const std::vector<State> states = {{"s_fir", false}, {"s_dune", true},   {"s_birch", false},
                                       {"s_ash", false}, {"s_cedar", true},  {"s_elm", false}};
    Give("relic", 100);
    Engine::GameObject* rowObject = row->gameObject();
    std::vector<CanvasUpgradeableCurrencyView*> rows;
    for (const State& state : states) {
        if (state.obtained)
            Give(state.id, 1);
        Engine::GameObject* copy = Engine::GameObject::Instantiate(*rowObject, rowObject->transform()->parent());
        rows.push_back(copy->GetComponent<CanvasUpgradeableCurrencyView>());
        rows.back()->Initialize(Upgradeable(state.id), world->container);
    }
    std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->CompareTo(*b) < 0; });
    std::vector<std::string> order;
    for (auto* sorted : rows)
        order.push_back(sorted->upgradeableCurrency()->staticDataId());
    EXPECT_EQ(order, (std::vector<std::string>{"s_elm", "s_cedar", "s_ash", "s_birch", "s_dune", "s_fir"}));

    auto rowOf = [&](const std::string& id) {
        return *std::find_if(rows.begin(), rows.end(),
                             [&](auto* r) { return r->upgradeableCurrency()->staticDataId() == id; });
    };
    struct Pair {
        const char* a;
        const char* b;
        int expected;
        const char* rule;
    };
    for (const Pair& p : {Pair{"s_elm", "s_cedar", -1, "can upgrade beats available"},
                          Pair{"s_cedar", "s_elm", 1, "can upgrade beats available"},
                          Pair{"s_ash", "s_dune", -1, "available beats obtained"},
                          Pair{"s_cedar", "s_ash", -1, "obtained"},
                          Pair{"s_fir", "s_dune", 1, "obtained"},
                          Pair{"s_birch", "s_ash", 1, "by id"},
                          Pair{"s_ash", "s_ash", 0, "equal"}})
        EXPECT_EQ(rowOf(p.a)->CompareTo(*rowOf(p.b)), p.expected) << p.a << " vs " << p.b << ": " << p.rule;
}

TEST_F(ReferenceCurrencyRows, TheInfoButtonOpensClosesAndSwitchesTheSharedModifierPanel) {
    row->Initialize(Upgradeable("ember"), world->container);
    other->Initialize(Upgradeable("ash"), world->container);
    const std::vector<std::string> emberLevel0 = {"Modifies: all | Category: payout_mul | Amount: 1.5",
                                                  "Modifies: nest | Category: speed_mul | Amount: 3"};

    Press("Row/Info");
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_EQ(Text(layout, "Panel/Title"), "Modifier Details: ember");
    EXPECT_EQ(PanelLines(), emberLevel0);
    Press("Row/Info");
    EXPECT_FALSE(panel->gameObject()->activeSelf()) << "a second press closes it";

    Press("Row/Info");
    Press("Other/Info");
    EXPECT_TRUE(panel->gameObject()->activeSelf()) << "another row's press switches it";
    EXPECT_EQ(Text(layout, "Panel/Title"), "Modifier Details: ash");
    EXPECT_TRUE(PanelLines().empty()) << "ash has no modifier records";

    Press("Row/Info");
    Give("coins", 100);
    Press("Row/Upgrade");
    EXPECT_EQ(PanelLines(), (std::vector<std::string>{"Modifies: all | Category: payout_mul | Amount: 2",
                                                      "Modifies: nest | Category: speed_mul | Amount: 4.25"}))
        << "the amounts follow the level";
}

class ReferenceCardRow : public ReferenceCurrencyRows {
protected:
    void SetUp() override {
        ReferenceCurrencyRows::SetUp();
        if (HasFatalFailure())
            return;
        std::weak_ptr<ICurrencyManager> currencies = world->currencies;
        world->pools->AddEventToPool<MakeExchangePlayerEvent>(
            [currencies] { return std::make_shared<MakeExchangePlayerEvent>(currencies.lock()); });
        rate = std::make_shared<ExchangeRate>("missing_rate", std::make_shared<ExchangeRateData>("missing_rate", 1));
        dialog = Find<CanvasMissingResourcesDialog>(layout, "Dialog");
        ASSERT_NE(dialog, nullptr);
    }
    // The set-up a game content gives the row: the rate and the loaded dialog.
    void StartCard(const std::string& id) {
        card->Initialize(Upgradeable(id), world->container);
        card->UseRate(rate);
        dialog->Load(world->events, nullptr);
    }

    std::shared_ptr<ExchangeRate> rate;
    CanvasMissingResourcesDialog* dialog = nullptr;
};

TEST_F(ReferenceCardRow, TheButtonOffersToBuyWhatTheHardCurrencyCovers) {
    Give("kiln", 1);
    StartCard("kiln");
    // kiln needs 95 coins (0.1 gem each) and 3 cards (0.2 gem each); each cost is rounded up.
    struct Case {
        double coins, cards, gems;
        const char* text;
        bool interactable;
        const char* why;
    };
    for (const Case& c : {Case{0, 0, 11, "Buy Missing Resources", true, "ceil(9.5) + ceil(0.6) = 11"},
                          Case{0, 0, 10, "Upgrade", false, "one gem short of the summed ceilings"},
                          Case{5, 1, 10, "Buy Missing Resources", true, "9 + ceil(0.4)"},
                          Case{95, 0, 1, "Buy Missing Resources", true, "only the cards are missing"},
                          Case{95, 3, 0, "Upgrade", true, "nothing missing: the upgrade itself"}}) {
        Give("coins", c.coins);
        Give("cards", c.cards);
        Give("gems", c.gems);
        EXPECT_EQ(Show("Card").upgrade, c.text) << c.why;
        EXPECT_EQ(Show("Card").interactable, c.interactable) << c.why;
    }
}

TEST_F(ReferenceCardRow, BuyingMissingResourcesShowsTheExchangesAndAcceptingLeavesTheUpgradeToThePlayer) {
    Give("kiln", 1);
    StartCard("kiln");
    Give("coins", 0);
    Give("gems", 12);
    EXPECT_EQ(Find<Engine::Button>(layout, "Card/Upgrade")->colors().normalColor, kExchange);

    Press("Card/Upgrade");
    EXPECT_TRUE(dialog->gameObject()->activeSelf());
    EXPECT_EQ(Text(layout, "Dialog/Body"), "\n95 of coins for 10 of gems\n3 of cards for 1 of gems");
    EXPECT_EQ(Upgradeable("kiln")->level(), 0);

    Press("Dialog/Accept");
    EXPECT_EQ(world->currencies->GetCurrencyAmount("coins"), 95);
    EXPECT_EQ(world->currencies->GetCurrencyAmount("cards"), 3);
    EXPECT_EQ(world->currencies->GetCurrencyAmount("gems"), 1);
    EXPECT_EQ(Upgradeable("kiln")->level(), 0) << "the upgrade waits for the next press";
    EXPECT_EQ(Show("Card").upgrade, "Upgrade");
    EXPECT_EQ(Find<Engine::Button>(layout, "Card/Upgrade")->colors().normalColor, kUpgrade);
    Press("Card/Upgrade");
    EXPECT_EQ(Upgradeable("kiln")->level(), 1);
}

TEST_F(ReferenceCardRow, ALockedCardNamesTheStageThatUnlocksIt) {
    StartCard("frost");
    EXPECT_EQ(Show("Card").requirements, "Not Available.\nAvailable at stage_two\nNot Obtained.");
    row->Initialize(Upgradeable("frost"), world->container);
    EXPECT_EQ(Show("Row").requirements, "Not Available.\nNot Obtained.") << "the reference row keeps the plain text";
}

TEST_F(ReferenceCardRow, WithoutTheGameContentNoExchangeIsOffered) {
    Give("kiln", 1);
    Give("gems", 100);
    card->Initialize(Upgradeable("kiln"), world->container);
    Give("coins", 1);
    EXPECT_EQ(Show("Card").upgrade, "Upgrade");
    EXPECT_FALSE(Show("Card").interactable);
}

} // namespace ReferenceCurrencyRowsTest
