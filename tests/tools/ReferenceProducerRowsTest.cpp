// The reference front-end's producer rows on real generators and collectors:
// the buttons and texts through the producer states, the unit batch, the
// automated slider and its stripes, the requirement rows, and the welcome-back
// summary of what the automated generators made during a catch-up.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "economy/ProducerEntityTestSupport.h"
#include "economy/CurrencyEvents.h"
#include "economy/IUpgradeableCurrency.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "idle/NumberFormatter.h"
#include "idle/TicworkLog.h"
#include "engine/text/TextFormat.h"
#include "reference/CanvasCollectorView.h"
#include "reference/CanvasGeneratorView.h"
#include "reference/CanvasUpgradeableCurrencyRequirementView.h"
#include "reference/CanvasWelcomeBackDialog.h"
#include "economy/GeneratorStates.h"
#include "idle/OfflineEvents.h"

namespace ReferenceProducerRowsTest {

using namespace Ticwork;
using namespace ProducerEntityTestSupport;
using Ticwork::Tools::Common::CanvasCollectorView;
using Ticwork::Tools::Common::CanvasGeneratorView;
using Ticwork::Tools::Common::CanvasUpgradeableCurrencyRequirementView;
namespace fs = std::filesystem;

// A requirement row that counts the currency changes it hears.
class CountingRequirementView
    : public Engine::ComponentImpl<CountingRequirementView, CanvasUpgradeableCurrencyRequirementView> {
public:
    // Public so a test can set it back to zero just before the change it measures; the changes
    // heard while a row is being set up would otherwise count too.
    int currencyChanges = 0;
    ENGINE_JSON_FIELDS(CountingRequirementView, CanvasUpgradeableCurrencyRequirementView)

protected:
    // Counts first, then hands the event to the base view, so a counting row still refreshes its
    // text and colour like an ordinary one.
    void OnCurrencyChanged(CurrencyChangedEvent& e) override {
        ++currencyChanges;
        CanvasUpgradeableCurrencyRequirementView::OnCurrencyChanged(e);
    }
};
// The layout from RowJson names this type by its string, so it has to be registered under that
// name for the template to build a requirement row.
ENGINE_CLASS(CountingRequirementView, CanvasUpgradeableCurrencyRequirementView);
ENGINE_COMPONENT(CountingRequirementView);

// Pastes the children text unchanged between the brackets, so it must be empty or a
// comma-separated list of complete JSON objects. Names and types are not escaped either, which
// limits them to plain words.
std::string Widget(const std::string& name, const std::string& type, const std::string& children = "") {
    return R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform"}, {"type": ")" + type +
           R"("}], "children": [)" + children + "]}";
}
// Puts a "Text" label first among the children, which is where ButtonText and paths such as
// "Progress/Text" look. The further children follow it directly, so a non-empty argument has to
// start with a comma, as the stripes of the automated slider do.
std::string Labelled(const std::string& name, const std::string& type, const std::string& more = "") {
    return Widget(name, type, Widget("Text", "Label") + more);
}
// The path starts below the row's root. With "#Type" it means that component of the object, as in
// "Buy#Button"; without it, as in "Requirements", it means the object itself.
std::string Ref(const std::string& path) { return R"({"ref": ")" + path + R"("})"; }

// The rows' layout: buttons and sliders with a label each, the stripes over the
// automated slider, and one requirement row in the container as the template.
std::string RowJson(const std::string& rowType) {
    // The two row types share the basic fields and objects. Units, automation and the requirement
    // title are added for the generator row alone, once to the fields and once to the children,
    // and both additions have to stay in step.
    const bool generator = rowType == "CanvasGeneratorView";
    std::string fields = R"("_idText": )" + Ref("Id#Label") + R"(, "_buyButton": )" + Ref("Buy#Button") +
                         R"(, "_collectButton": )" + Ref("Collect#Button") + R"(, "_progressSlider": )" +
                         Ref("Progress#Slider") + R"(, "_requirementContainer": )" + Ref("Requirements");
    if (generator)
        fields += R"(, "_generatorUnits": )" + Ref("Units#Label") + R"(, "_buyUnitButton": )" +
                  Ref("BuyUnit#Button") + R"(, "_buyMaxUnitsButton": )" + Ref("BuyMax#Button") +
                  R"(, "_automateButton": )" + Ref("Automate#Button") + R"(, "_autoProgressSlider": )" +
                  Ref("AutoProgress#Slider") + R"(, "_autoProgressSliderLines": )" +
                  Ref("AutoProgress/Lines#RawImage") + R"(, "_requirementTitle": )" + Ref("RequirementTitle#Label");
    // The template row is a CountingRequirementView, so the rows the view makes from it count as
    // well; the subscription test casts them back to that type. Green for met and red for unmet
    // are the colours that test compares with. The references spell out the full path from the
    // row, not from the requirement.
    const std::string requirement =
        R"({"name": "Requirement", "components": [{"type": "RectTransform"}, {"type": "Image"},
            {"type": "CountingRequirementView", "fields": {"_text": )" +
        Ref("Requirements/Requirement/Text#Label") + R"(, "_background": )" + Ref("Requirements/Requirement#Image") +
        R"(, "_metColor": [0, 1, 0, 1], "_unmetColor": [1, 0, 0, 1]}}], "children": [)" + Widget("Text", "Label") +
        "]}";
    // Each object name here has to match the path used in the fields above, since the references
    // are resolved by name within this tree.
    std::string children = Widget("Id", "Label") + "," + Labelled("Buy", "Button") + "," +
                           Labelled("Collect", "Button") + "," + Labelled("Progress", "Slider") + "," +
                           R"({"name": "Requirements", "components": [{"type": "RectTransform"}], "children": [)" +
                           requirement + "]}";
    if (generator)
        children += "," + Widget("Units", "Label") + "," + Labelled("BuyUnit", "Button") + "," +
                    Labelled("BuyMax", "Button") + "," + Labelled("Automate", "Button") + "," +
                    Labelled("AutoProgress", "Slider", "," + Widget("Lines", "RawImage")) + "," +
                    Widget("RequirementTitle", "Label");
    return R"({"name": "Row", "components": [{"type": "RectTransform"}, {"type": ")" + rowType +
           R"(", "fields": {)" + fields + "}}], \"children\": [" + children + "]}";
}

// Each test gets a fresh world on a stepped clock, builds its row from the JSON layout and then
// compares the displayed text with the state of the entities. The helpers that read the display
// work on the row added last.
class ReferenceProducerRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Time then moves by explicit steps from T0, so the progress values and state changes
        // below come out the same on each run. The clock is set before the world that reads it is
        // built.
        Engine::Runtime::Instance().UseSteppedClock(T0);
        Engine::Log::SetStderrEnabled(false);
        TicworkLog::RegisterLogger(log);
        world = std::make_unique<ProducerEntityWorld>(folder);
        // Loading returns its complaints as lines, so an empty list is the pass condition. A
        // broken database stops the setup here instead of showing up later as wrong button texts.
        ASSERT_EQ(world->base->LoadDatabase(TestSupport::SourceDir() /
                                            "tests/tools/data/Resources/Databases/ReferenceProducerDatabase.json"),
                  Lines{});
        world->base->SetContent("main");
        world->base->timer->BeginUpdates();
    }
    void TearDown() override {
        // Rows go first, while the world is still there: they were initialised with its container
        // and entities. The runtime is shut down after both.
        for (Engine::GameObject* row : rows)
            Engine::Object::DestroyImmediate(row);
        rows.clear();
        world.reset();
        TicworkLog::Cleanup();
        // With an error code, remove_all reports a failed deletion through it instead of throwing
        // out of the teardown.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        Engine::Runtime::Instance().Shutdown();
        Engine::Log::SetStderrEnabled(true);
    }

    template <class T>
    T* MakeRow(const std::string& rowType) {
        // The prototype is stored before it is checked, so a layout that fails to build leaves a
        // null entry and the method returns null. The fixture owns the prototypes, while the
        // instantiated copies are plain pointers that TearDown destroys.
        prototypes.push_back(Engine::Template::FromJson(Engine::Json::Value::parse(RowJson(rowType)), "Row.json"));
        if (!prototypes.back())
            return nullptr;
        Engine::GameObject* row = Engine::GameObject::Instantiate(*prototypes.back());
        rows.push_back(row);
        return row->GetComponent<T>();
    }
    // A generator row on a generator loaded and initialised with the given coins and gems.
    CanvasGeneratorView* GeneratorRow(const std::string& id, double coins, double gems = 0) {
        // Amounts are set before the generator and the row are initialised, so the first display
        // already reflects them. The generator is kept in the fixture's member and replaced by the
        // next call; a null result means that the generator or the row could not be made.
        world->SetAmount("coins", coins);
        world->SetAmount("gems", gems);
        generator = world->Generator(id);
        if (!generator)
            return nullptr;
        generator->Initialize();
        CanvasGeneratorView* row = MakeRow<CanvasGeneratorView>("CanvasGeneratorView");
        if (row != nullptr)
            row->Initialize(generator, world->base->container);
        return row;
    }

    // Looks below the row added last, so a test that makes several rows reads the current one. A
    // path that does not exist gives null.
    Engine::GameObject* Child(const std::string& path) const {
        Engine::Transform* found = rows.back()->transform()->Find(path);
        return found != nullptr ? found->gameObject() : nullptr;
    }
    // "hidden", or the button's label with "(off)" when it cannot be pressed.
    std::string ButtonText(const std::string& name) const {
        // An object that is absent reads as "hidden" just like an inactive one. Otherwise the
        // suffix tells the two button states apart: with 5 of 10 coins the result is "Buy
        // Generator (10 coins) (off)", with 10 it is the same text without "(off)".
        Engine::GameObject* object = Child(name);
        if (object == nullptr || !object->activeSelf())
            return "hidden";
        const auto* button = object->GetComponent<Engine::Button>();
        const auto* label = object->GetComponentInChildren<Engine::Label>(true);
        return (label ? label->text() : std::string("?")) + (button->interactable() ? "" : " (off)");
    }
    std::string Text(const std::string& path) const {
        // A wrong path or an object without a label gives "?", which fails the comparison with a
        // readable message rather than crashing the test.
        Engine::GameObject* object = Child(path);
        const auto* label = object ? object->GetComponent<Engine::Label>() : nullptr;
        return label ? label->text() : "?";
    }
    bool Shown(const std::string& path) const {
        Engine::GameObject* object = Child(path);
        return object != nullptr && object->activeSelf();
    }
    // Unlike the text helpers this one does not check for null, so the path must name an existing
    // object with a slider.
    float SliderValue(const std::string& path) const { return Child(path)->GetComponent<Engine::Slider>()->value(); }
    // The texts of the shown requirement rows.
    std::vector<std::string> Requirements(const CanvasGeneratorView& row) const {
        std::vector<std::string> texts;
        // Inactive views are skipped because the row can still hold them after hiding them, as the
        // end of the requirement test shows. The texts keep the order of the views.
        for (auto* requirement : row.requirementViews())
            if (requirement->gameObject()->activeSelf())
                texts.push_back(requirement->GetComponentInChildren<Engine::Label>(true)->text());
        return texts;
    }
    // Advances in separate frames rather than one jump: Step(30, 20) is 30 frames of 20 ms, 600 ms
    // in all.
    static void Step(int frames, int64_t ms = 16) {
        for (int i = 0; i < frames; ++i)
            ProducerEntityWorld::Step(ms);
    }

    // The process id in the name keeps test processes that run at the same time out of each
    // other's saves.
    const fs::path folder = fs::temp_directory_path() / ("reference_producer_rows_" + std::to_string(::getpid()));
    std::shared_ptr<EconomyTestSupport::LogRecorder> log = std::make_shared<EconomyTestSupport::LogRecorder>();
    std::unique_ptr<ProducerEntityWorld> world;
    std::shared_ptr<GeneratorEntity> generator;
    std::vector<std::unique_ptr<Engine::GameObject>> prototypes;
    std::vector<Engine::GameObject*> rows;
};

TEST_F(ReferenceProducerRowsTest, GeneratorButtonsFollowTheStates) {
    // 5 coins are half the price of 10, so the generator starts visible but not affordable; the
    // 100 gems cover the automation later on.
    CanvasGeneratorView* row = GeneratorRow("nest_1", 5, 100);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(Text("Id"), "GeneratorEntity ID: nest_1");
    EXPECT_EQ(ButtonText("Buy"), "Buy Generator (10 coins) (off)");
    for (const char* hidden : {"Collect", "BuyUnit", "BuyMax", "Automate"})
        EXPECT_EQ(ButtonText(hidden), "hidden") << hidden;
    EXPECT_FALSE(Shown("AutoProgress"));
    EXPECT_EQ(Text("RequirementTitle"), "Buy Requirements:");
    EXPECT_FALSE(Shown("Requirements")) << "no buy requirements";

    // Enough coins arrive: the buy button follows the currency.
    world->SetAmount("coins", 10);
    // Read straight after the amount changes, without a call to the row in between, so the text
    // can be right only if the row heard the change by itself.
    EXPECT_EQ(ButtonText("Buy"), "Buy Generator (10 coins)");
    row->HandleBuyButtonClick();
    EXPECT_EQ(ButtonText("Buy"), "hidden");
    EXPECT_EQ(ButtonText("Collect"), "Producing (off)");
    // Automation costs 50 gems and 100 are held, so the button has no "(off)" although the coins
    // have been spent.
    EXPECT_EQ(ButtonText("Automate"), "Automate (50 gems)");
    EXPECT_EQ(Text("RequirementTitle"), "Automation Requirements:");
    EXPECT_EQ(Text("Progress/Text"), "2 coins");
    EXPECT_EQ(Text("Units"), "Units: 1 (Target 0)");
    // Short of money for a unit: neither unit button can be pressed and neither shows a price.
    EXPECT_EQ(ButtonText("BuyUnit"), "Buy Unit (off)");
    EXPECT_EQ(ButtonText("BuyMax"), "Buy Max Units (off)");

    // After 600 ms the cycle must be more than half done; the 25 frames that follow bring the
    // total to 1100 ms, by which time it has to be waiting for collection.
    Step(30, 20);
    EXPECT_GT(SliderValue("Progress"), 0.5f);
    Step(25, 20);
    EXPECT_EQ(ButtonText("Collect"), "Collect");
    // Collecting starts the next cycle at once, so the button falls back to "Producing (off)"
    // instead of staying on "Collect".
    row->HandleCollectClick();
    EXPECT_EQ(ButtonText("Collect"), "Producing (off)");

    row->HandleAutomateClick();
    EXPECT_EQ(ButtonText("Collect"), "hidden");
    EXPECT_EQ(ButtonText("Automate"), "hidden");
    EXPECT_TRUE(Shown("AutoProgress"));
    EXPECT_EQ(Text("AutoProgress/Text"), "2 coins");
}

TEST_F(ReferenceProducerRowsTest, TheBatchBuysToTheNextTargetThenTheUncappedMaximum) {
    CanvasGeneratorView* row = GeneratorRow("nest_1", 10);
    ASSERT_NE(row, nullptr);
    row->HandleBuyButtonClick();
    world->SetAmount("coins", 100000);
    // Expected prices are asked from the economy and formatted as numbers, so the test checks
    // which batch the button offers and does not repeat the price growth in the database.
    const auto cost = [&](int32_t units) {
        return Ticwork::Tools::Common::NumberFormatter::FormatDouble(world->economy->GetIncrementGeneratorUnitCost(units, *generator, true),
                                             false);
    };
    EXPECT_EQ(ButtonText("BuyUnit"), "Buy Unit (" + cost(1) + " coins)");
    // One unit bought with the generator: nine more reach the target of 10.
    EXPECT_EQ(ButtonText("BuyMax"), "Buy 9 Units (" + cost(9) + " coins)");
    row->HandleBuyMaxUnitsClick();
    EXPECT_EQ(Text("Units"), "Units: 10 (Target 1)");
    // With 10 units owned the batch is 10 more, which reaches the next target at 20; the first
    // batch was 9 because the purchase itself had given one unit.
    EXPECT_EQ(ButtonText("BuyMax"), "Buy 10 Units (" + cost(10) + " coins)");

    // Past the last target (50) the batch is every unit the coins cover.
    generator->IncrementGeneratorUnit(40);
    ASSERT_EQ(generator->generatorEntitySavedData()->generatorUnitTargetHit(), 3);
    world->SetAmount("coins", 1e9);
    // Taken before the click, because buying spends the coins this number is based on. Requiring
    // more than 50 keeps the batch from being mistaken for a step between two targets.
    const int32_t most = world->economy->GetMaxAffordableUnits(*generator, true, -1);
    ASSERT_GT(most, 50);
    EXPECT_EQ(ButtonText("BuyMax"), "Buy " + std::to_string(most) + " Units (" + cost(most) + " coins)");
    row->HandleBuyMaxUnitsClick();
    EXPECT_EQ(generator->generatorEntitySavedData()->generatorUnit(), 50 + most);
}

TEST_F(ReferenceProducerRowsTest, ShortAutomatedCyclesShowStripesLongerOnesTheirProgress) {
    struct Case {
        const char* id;
        bool stripes;
    };
    // The two generators lie on either side of the cycle length at which the display changes. Both
    // run through the same steps, so the differences checked below come from the generator alone.
    for (const Case& c : {Case{"quick_nest_1", true}, Case{"edge_nest_1", false}}) {
        SCOPED_TRACE(c.id);
        CanvasGeneratorView* row = GeneratorRow(c.id, 100, 100);
        ASSERT_NE(row, nullptr);
        row->HandleBuyButtonClick();
        row->HandleAutomateClick();
        ASSERT_EQ(generator->generatorStateType(), GeneratorStateType::AutoCollect);
        auto* lines = Child("AutoProgress/Lines")->GetComponent<Engine::RawImage>();
        // One frame runs before the baseline is read, so the automated display has been updated at
        // least once. The three frames after it are what is measured.
        Step(1, 10);
        const float x = lines->uvRect().x;
        Step(3, 10);
        EXPECT_EQ(lines->enabled(), c.stripes);
        if (c.stripes) {
            // Three frames of 10 ms move the stripes by 0.03 to the left, that is 0.001 per
            // millisecond. Comparing with the baseline makes the starting offset irrelevant.
            EXPECT_NEAR(lines->uvRect().x, x - 0.03f, 1e-5f);
            EXPECT_EQ(lines->uvRect().width, 1.0f);
            // While stripes are shown the slider stays full, since the movement of the texture
            // stands in for progress.
            EXPECT_EQ(SliderValue("AutoProgress"), 1.0f);
        } else {
            EXPECT_EQ(lines->uvRect().x, x) << "the stripes stand still";
            EXPECT_FLOAT_EQ(SliderValue("AutoProgress"), generator->generatorState()->progress());
            EXPECT_LT(SliderValue("AutoProgress"), 1.0f);
        }
        // The next pass changes the currencies of the same world, so this row is detached first;
        // its object lives on until TearDown.
        row->Cleanup();
    }
}

TEST_F(ReferenceProducerRowsTest, RequirementRowsShowLevelsAndKeepOneSubscriptionEach) {
    CanvasGeneratorView* row = GeneratorRow("locked_nest_1", 100, 100);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(Shown("Requirements"));
    // Ember has not been obtained yet, so the row says "Locked" instead of giving a level.
    EXPECT_EQ(Requirements(*row), (std::vector<std::string>{"ember: Locked ✗"}));
    // This pointer is read again after the amount changes, so the check also shows that the
    // existing row is recoloured in place.
    const auto* background = row->requirementViews().front()->gameObject()->GetComponent<Engine::Image>();
    EXPECT_EQ(background->color(), Engine::Color(1, 0, 0, 1));
    // Obtained at level 0: the buy requirement of level 0 is met.
    world->SetAmount("ember", 1);
    EXPECT_EQ(Requirements(*row), (std::vector<std::string>{"ember: 0/0 ✔"}));
    EXPECT_EQ(background->color(), Engine::Color(0, 1, 0, 1));

    row->HandleBuyButtonClick();
    EXPECT_EQ(Text("RequirementTitle"), "Automation Requirements:");
    // The same container now lists the automation requirements: ember is at level 0 of the 2 it
    // needs, and ash has not been obtained.
    EXPECT_EQ(Requirements(*row), (std::vector<std::string>{"ember: 0/2 ✗", "ash: Locked ✗"}));

    // Each round trip makes the row react to two state changes. If one of them subscribed a
    // requirement again without dropping the earlier subscription, the single change below would
    // be counted more than once.
    for (int i = 0; i < 10; ++i) {
        generator->ChangeState(GeneratorStateType::WaitToCollect);
        generator->ChangeState(GeneratorStateType::Produce);
    }
    // The number of views must match the two requirements even after the repeated state changes,
    // so rows are reused and do not pile up.
    ASSERT_EQ(row->requirementViews().size(), 2u);
    std::vector<CountingRequirementView*> counting;
    for (auto* requirement : row->requirementViews()) {
        counting.push_back(dynamic_cast<CountingRequirementView*>(requirement));
        ASSERT_NE(counting.back(), nullptr);
        counting.back()->currencyChanges = 0;
    }
    world->SetAmount("ember", 5);
    EXPECT_EQ(counting[0]->currencyChanges, 1);
    EXPECT_EQ(counting[1]->currencyChanges, 0) << "the ash row hears only ash";

    // Two levels reached: the automation requirement is met.
    auto ember = world->base->currencies->GetCurrency<IUpgradeableCurrency>("ember");
    ember->upgradeableSavedData()->Upgrade();
    ember->upgradeableSavedData()->Upgrade();
    // The levels were raised directly in the saved data. Changing the amount from 5 to 6 sends the
    // ember row a currency event, on which it must show the new level.
    world->SetAmount("ember", 6);
    EXPECT_EQ(Requirements(*row).front(), "ember: 2/2 ✔");

    row->Cleanup();
    EXPECT_FALSE(Shown("Requirements"));
    EXPECT_FALSE(counting[0]->gameObject()->activeSelf());
    // Reset after the cleanup, so that whatever the cleanup itself caused is left out and the
    // count covers just the change to 7.
    counting[0]->currencyChanges = 0;
    world->SetAmount("ember", 7);
    EXPECT_EQ(counting[0]->currencyChanges, 0) << "a cleaned row hears nothing";
}

TEST_F(ReferenceProducerRowsTest, CollectorRowBuysProducesAndCollects) {
    // 20 coins are short of the price of 50, so the buy button first shows its disabled form.
    world->SetAmount("coins", 20);
    auto collector = world->Collector("tree_1");
    ASSERT_NE(collector, nullptr);
    collector->Initialize();
    CanvasCollectorView* row = MakeRow<CanvasCollectorView>("CanvasCollectorView");
    ASSERT_NE(row, nullptr);
    row->Initialize(collector, world->base->container);
    EXPECT_EQ(Text("Id"), "CollectorEntity ID: tree_1");
    EXPECT_EQ(ButtonText("Buy"), "Buy Collector (50 coins) (off)");
    EXPECT_EQ(ButtonText("Collect"), "hidden");
    EXPECT_FALSE(Shown("Requirements"));
    world->SetAmount("coins", 50);
    EXPECT_EQ(ButtonText("Buy"), "Buy Collector (50 coins)");

    row->HandleBuyButtonClick();
    EXPECT_EQ(ButtonText("Buy"), "hidden");
    EXPECT_EQ(ButtonText("Collect"), "Producing (off)");
    EXPECT_TRUE(Shown("Progress"));
    EXPECT_EQ(Text("Progress/Text"), "7 gems");
    // 50 frames of 20 ms make 1000 ms, when the slider must be past 0.4; 60 more bring the total
    // to 2200 ms, by which time the cycle must have ended.
    Step(50, 20);
    EXPECT_GT(SliderValue("Progress"), 0.4f);
    Step(60, 20);
    EXPECT_EQ(ButtonText("Collect"), "Collect");
    row->HandleCollectClick();
    // The 7 gems are those announced on the progress slider. No gems were given in this test, so
    // the whole amount comes from this one collection.
    EXPECT_EQ(world->Amount("gems"), 7);
    EXPECT_EQ(ButtonText("Collect"), "Producing (off)");

    // Automated collectors keep the buttons they showed.
    collector->ChangeState(GeneratorStateType::AutoCollect);
    EXPECT_EQ(ButtonText("Collect"), "Producing (off)");
    EXPECT_EQ(ButtonText("Buy"), "hidden");
    row->Cleanup();
}

TEST_F(ReferenceProducerRowsTest, TheWelcomeBackSummaryAddsUpTheAutomatedGeneratorsPerCurrency) {
    // Card and backdrop start inactive, so finding the card active later proves that the dialog
    // opened it.
    const char* layout = R"({"name": "WelcomeBack", "components": [{"type": "RectTransform"},
        {"type": "CanvasWelcomeBackDialog", "fields": {"_dialog": {"ref": "Card"}, "_bg": {"ref": "Backdrop"},
         "_bodyText": {"ref": "Card/Body#Label"}, "_button": {"ref": "Card/Button#Button"}, "bodyPrefix": "Welcome back!"}}],
      "children": [{"name": "Backdrop", "active": false, "components": [{"type": "RectTransform"}]},
                   {"name": "Card", "active": false, "components": [{"type": "RectTransform"}], "children": [
                     {"name": "Body", "components": [{"type": "RectTransform"}, {"type": "Label"}]},
                     {"name": "Button", "components": [{"type": "RectTransform"}, {"type": "Button"}]}]}]})";
    prototypes.push_back(Engine::Template::FromJson(Engine::Json::Value::parse(layout), "WelcomeBack.json"));
    ASSERT_NE(prototypes.back(), nullptr);
    // Adding the dialog to the fixture's rows lets TearDown destroy it before the world, just like
    // a producer row.
    rows.push_back(Engine::GameObject::Instantiate(*prototypes.back()));
    auto* summary = rows.back()->GetComponent<Ticwork::Tools::Common::CanvasWelcomeBackDialog>();
    int closes = 0;
    summary->Initialize(world->base->container, [&] { ++closes; });

    // Two automated generators paying coins, and one generator producing by hand.
    world->SetAmount("coins", 1000);
    world->SetAmount("gems", 1000);
    std::vector<std::shared_ptr<ITimerListener>> listeners;
    for (const char* id : {"quick_nest_1", "edge_nest_1"}) {
        auto automated = world->Generator(id);
        automated->Initialize();
        automated->Buy();
        automated->Automate();
        ASSERT_EQ(automated->generatorStateType(), GeneratorStateType::AutoCollect) << id;
        // The listener is the generator's current state object, so it is fetched after Automate,
        // once the assertion has confirmed the AutoCollect state.
        listeners.push_back(std::dynamic_pointer_cast<ITimerListener>(automated->generatorState()));
    }
    auto byHand = world->Generator("nest_1");
    byHand->Initialize();
    byHand->Buy();
    // The generator worked by hand is part of the list given to the events, but it gets no timer
    // call below and so adds nothing to the coins.
    listeners.push_back(std::dynamic_pointer_cast<ITimerListener>(byHand->generatorState()));
    for (const auto& listener : listeners)
        ASSERT_NE(listener, nullptr);

    // The catch-up of 25 h 3 min 4 s: the replay collects 3 and 2 periods.
    const int64_t away = ((25 * 60 + 3) * 60 + 4) * 1000;
    auto begin = std::make_shared<OfflineProgressEvent>();
    begin->Initialize(listeners, away);
    // The begin event has to come before the timer calls, because the summary counts the
    // collections made between it and the end event.
    world->base->events->Dispatch(begin);
    // Read after the purchases, so the difference further down holds nothing but the income of the
    // five replayed periods.
    const double coinsBefore = world->base->currencies->GetCurrencyAmount("coins");
    listeners[0]->OnTimerEnded(3);
    listeners[1]->OnTimerEnded(2);
    const double gained = world->base->currencies->GetCurrencyAmount("coins") - coinsBefore;
    ASSERT_GT(gained, 0);
    EXPECT_TRUE(rows.back()->transform()->Find("Card")->gameObject()->activeSelf()) << "shown from the first collection";
    auto end = std::make_shared<OfflineProgressEndEvent>();
    end->Initialize(listeners, away, false);
    world->base->events->Dispatch(end);

    auto* body = rows.back()->transform()->Find("Card/Body")->gameObject()->GetComponent<Engine::Label>();
    // Both automated generators pay coins, so their income appears as one summed line. The
    // expected amount comes from the measured balance and does not depend on the yields in the
    // database.
    EXPECT_EQ(body->text(), "Welcome back!\n Away Time: 25:03:04\ncoins: " + Engine::TextFormat::Number(gained));

    // A collection after the catch-up is not counted; the button hides the summary.
    listeners[0]->OnTimerEnded(1);
    // Pressing the real button, not calling a handler, also checks that the dialog connected
    // itself to the button its layout refers to.
    rows.back()->transform()->Find("Card/Button")->gameObject()->GetComponent<Engine::Button>()->Press();
    EXPECT_FALSE(rows.back()->transform()->Find("Card")->gameObject()->activeSelf());
    EXPECT_FALSE(rows.back()->transform()->Find("Backdrop")->gameObject()->activeSelf());
    EXPECT_EQ(body->text(), "");
    EXPECT_EQ(closes, 1);
    // Detaches the dialog while the world is still alive; TearDown destroys the object afterwards.
    summary->CleanUp();
}

} // namespace ReferenceProducerRowsTest
