// The nest collection screen on the stage world (tests/stage) built from the game's own
// screen and dialog templates with the English texts. The content gets a second day with a
// fourth nest (two dragons, its card obtained) and a fifth nest that no day has yet.
#include <algorithm>
#include <string>
#include <vector>

#include "collection/AttractionCardDetailView.h"
#include "collection/AttractionCollectionView.h"
#include "collection/AttractionListViewItemUI.h"
#include "ui/hud/BreadCrumbs.h"
#include "economy/IProducerEntities.h"
#include "engine/render/Camera.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/text/Localization.h"
#include "engine/ui/Image.h"
#include "idle/DependencyContainer.h"
#include "idle/IStage.h"
#include "store/CindervaleStoreService.h"
#include "tests/stage/StageWorldSupport.h"

namespace {

using namespace StageWorld;
using Cindervale::AttractionCollectionView;
using Cindervale::AttractionListView;
using Cindervale::AttractionListViewItemUI;

// The stage world's database with a 2.5 s middle nest, a second day holding nest 4, and nest 5.
std::string ExtendedDatabase() {
    // ContentDatabase hands back parsed JSON, so every edit below works on that tree, and the text
    // is produced only once at the end by dump.
    auto db = ContentDatabase();
    db["_contentData"]["_data"]["_stageIds"].push_back("day2");
    // The day is cloned from the first stage, so it inherits every field of that record; only the
    // id and the nest list are replaced. Its id was appended to _stageIds, and that position is
    // what makes it day 2 on the cards.
    auto day2 = db["_stageData"][0];
    day2["_data"]["_id"] = "day2";
    day2["_data"]["_generatorEntityIds"] = Engine::Json::Value::array({"nest_4"});
    db["_stageData"].push_back(day2);
    // A duration with a fraction is chosen so that the card text can be checked for its decimal:
    // 2.5 must read "2.5s". The other balances keep their values.
    for (auto& balance : db["_generatorBalanceData"])
        if (balance["_data"]["_id"] == "nest_balance_2") balance["_data"]["_baseDurationInSeconds"] = 2.5;
    // One nest needs linked records in several tables, and the ids must agree. For n = 4 the
    // generator is mg01_generator04, its card mg01_card_generator04 and its entity nest_4, which
    // points back through _generatorDataId. The literal zero in the id means n should have one
    // digit.
    auto addNest = [&](int n, const std::vector<std::string>& dragons, bool available, const std::string& availableStage) {
        const std::string id = "mg01_generator0" + std::to_string(n);
        // auto takes a value here, not a reference, so the push_back into the same array cannot
        // leave this variable dangling.
        auto card = db["_upgradeableCurrencyData"][0];
        card["type"] = "ShowcaseUpgradeableCurrencyDataAsset";
        card["_data"]["_id"] = "mg01_card_generator0" + std::to_string(n);
        card["_data"]["_defaultAvailable"] = available;
        card["_data"]["_availableStageId"] = availableStage;
        db["_upgradeableCurrencyData"].push_back(card);
        auto generator = db["_generatorData"][0];
        generator["_data"]["_id"] = id;
        generator["_data"]["_associatedCharacterIds"] = dragons;
        generator["_data"]["_associatedCurrencyIds"] = Engine::Json::Value::array({card["_data"]["_id"]});
        db["_generatorData"].push_back(generator);
        auto entity = db["_generatorEntityData"][0];
        entity["_data"]["_id"] = "nest_" + std::to_string(n);
        entity["_data"]["_generatorDataId"] = id;
        db["_generatorEntityData"].push_back(entity);
        for (const std::string& dragon : dragons) {
            // Appending never shifts the front of the array, so index 1 stays the same dragon card
            // template however many records were added before.
            auto dragonCard = db["_upgradeableCurrencyData"][1];
            // The prefix is cut off and put back with "card_" after it: mg01_character04 becomes
            // mg01_card_character04.
            dragonCard["_data"]["_id"] = "mg01_card_" + dragon.substr(std::string("mg01_").size());
            db["_upgradeableCurrencyData"].push_back(dragonCard);
            auto character = db["_characterData"][0];
            character["_data"]["_id"] = dragon;
            character["_data"]["_associatedCurrencyIds"] = Engine::Json::Value::array({dragonCard["_data"]["_id"]});
            db["_characterData"].push_back(character);
        }
    };
    addNest(4, {"mg01_character04", "mg01_character05"}, true, "day2");
    // TXT_DAY_SEVEN is not an id in _stageIds. The card has no day number to show for it, and the
    // test expects the raw text instead.
    addNest(5, {"mg01_character06"}, false, "TXT_DAY_SEVEN");
    return db.dump();
}

// Each test starts with Open, which fills the screen pointer that CardOf and the test bodies read.
// The nests exist twice, as database records and as bundle assets, joined by their metadata ids.
class AttractionCollection : public World {
protected:
    void SetUp() override {
        World::SetUp();
        // The base set-up comes first because it creates the world whose database is replaced
        // here. The replacement must be in place before Open enters the stage.
        ReplaceContentDatabase(ExtendedDatabase());
        // These numbers and dragon ids repeat the two addNest calls in ExtendedDatabase. A nest or
        // dragon added in one place needs its counterpart in the other.
        const std::vector<std::pair<int, std::vector<std::string>>> extra = {
            {4, {"mg01_character04", "mg01_character05"}}, {5, {"mg01_character06"}}};
        for (const auto& [n, dragons] : extra) {
            // MetadataId has to equal the generator id from the database, as the asset name is
            // built from it too: Attraction_mg01_generator04 for n = 4.
            auto nest = std::make_shared<Cindervale::AttractionData>();
            nest->MetadataId = "mg01_generator0" + std::to_string(n);
            nest->AssociatedDragons = dragons;
            nest->ModelData = std::make_shared<Cindervale::AttractionModelData>();
            nest->ModelData->TemplateName = "NestModel_01";
            nest->ModelData->NameLocId = "Nest " + std::to_string(n);
            bundles->AddAsset("mg01_content", "Attraction_" + nest->MetadataId, nest);
            for (const std::string& id : dragons) {
                auto dragon = std::make_shared<Cindervale::DragonData>();
                dragon->MetadataId = id;
                dragon->ModelData = std::make_shared<Cindervale::DragonModelData>();
                dragon->ModelData->TemplateName = "rig_test";
                bundles->AddAsset("mg01_content", "Dragon_" + id, dragon);
            }
        }
        // The tests compare whole English phrases such as "Returning on day 2", so the texts are
        // set before any card is filled.
        UseEnglishTexts();
    }

    // The stage entered with nest 4's card obtained, and the screen set up and shown.
    AttractionCollectionView* Open() {
        // The list is emptied before EnterStage, and the one card amount that Open sets itself is
        // nest 4's, just below.
        obtainedAtStart.clear();
        EnterStage();
        // The amount is set before the screen is initialized and shown, so nest 4 already counts
        // as obtained when the nests are sorted into their lists.
        SetAmount("mg01_card_generator04", 1);
        ui->PreLoadViews(std::vector<std::string>{"AttractionCollection"});
        screen = ui->GetView<AttractionCollectionView>();
        // The fatal ASSERT macros need a function that returns void, so this method records a
        // failure and returns null by hand. The callers turn that null into a stop with ASSERT_NE.
        EXPECT_NE(screen, nullptr);
        if (screen == nullptr) return nullptr;
        // The screen gets its stage and its dependency container before it is activated; the steps
        // after that let it settle before a test reads it.
        screen->Initialize(Stage(), bridge->TicworkDependencyContainer());
        ui->ActivateView("AttractionCollection");
        Step(5);
        return screen;
    }
    // The order of the list is kept. Null items and items without generator data are skipped, so a
    // card that was never filled shows up as a missing id in the comparison.
    static std::vector<std::string> Ids(const AttractionListView& list) {
        std::vector<std::string> ids;
        for (const auto& item : list.ListItems)
            if (item && item->GeneratorData()) ids.push_back(item->GeneratorData()->id());
        return ids;
    }
    // Searches the active, unlocked and locked lists alike and takes the first match. A missing
    // card is recorded as a failure but does not stop the test, so callers still have to check for
    // null before using the result. An item of another type also gives null, through the cast.
    AttractionListViewItemUI* CardOf(const std::string& generatorId) const {
        for (const auto& list : screen->attractionLists())
            for (const auto& item : list->ListItems)
                if (item && item->GeneratorData() && item->GeneratorData()->id() == generatorId)
                    return dynamic_cast<AttractionListViewItemUI*>(item.Get());
        ADD_FAILURE() << "no card for " << generatorId;
        return nullptr;
    }
    static std::string Text(const Engine::Ref<Engine::Label>& label) { return label ? label->text() : "<none>"; }

    // Null until Open has run; CardOf dereferences it without a check.
    AttractionCollectionView* screen = nullptr;
};

TEST_F(AttractionCollection, StageNestsAreListedOnceAsActiveAndTheOthersByTheirCards) {
    ASSERT_NE(Open(), nullptr);
    // The extra parentheses keep the commas of the three-element list from being read as
    // separators between macro arguments; the one-element lists below do not need them.
    EXPECT_EQ(Ids(*screen->ActiveAttractions),
              (std::vector<std::string>{"mg01_generator01", "mg01_generator02", "mg01_generator03"}));
    EXPECT_EQ(Ids(*screen->UnLockedAttractions), std::vector<std::string>{"mg01_generator04"});
    EXPECT_EQ(Ids(*screen->LockedAttractions), std::vector<std::string>{"mg01_generator05"});
    for (int i = 1; i <= 3; ++i) {
        AttractionListViewItemUI* card = CardOf("mg01_generator0" + std::to_string(i));
        ASSERT_NE(card, nullptr);
        // Cards of nests on the stage are named after the entity id, not the generator id, so nest
        // 1 gives AttractionCardItem_nest_1. This shows that each card was matched to its own
        // stage entity.
        EXPECT_EQ(card->gameObject()->name(), "AttractionCardItem_nest_" + std::to_string(i));
    }
    EXPECT_TRUE(screen->ActiveHeader->activeSelf());
    EXPECT_TRUE(screen->UnLockedHeader->activeSelf());
    // The message would appear in the log if a listed nest had no view to go with it.
    EXPECT_EQ(log.Count("Unable to find attraction view"), 0);
}

TEST_F(AttractionCollection, CardsShowIncomeDragonsAndTheDayTheyComeBack) {
    ASSERT_NE(Open(), nullptr);
    AttractionListViewItemUI* middle = CardOf("mg01_generator02");
    ASSERT_NE(middle, nullptr);
    // The text comes from the 2.5 seconds that ExtendedDatabase gives to nest_balance_2.
    EXPECT_EQ(Text(middle->CollectionDurationText), "2.5s");
    EXPECT_EQ(Text(middle->AutomatedCollectionPerSec), "N/A");
    EXPECT_FALSE(middle->NotAvailableTodayObject->activeSelf());

    // Off stage, obtained, on the second day: "Returning on day 2"; two dragons show the mark.
    AttractionListViewItemUI* returning = CardOf("mg01_generator04");
    ASSERT_NE(returning, nullptr);
    // The nest is not on the current stage, so its card has generator data but no live attraction
    // behind it.
    EXPECT_FALSE(returning->Attraction);
    EXPECT_TRUE(returning->NotAvailableTodayObject->activeSelf());
    // The number is the place of day2 in _stageIds, counted from one. Only the last text of the
    // list is checked.
    EXPECT_EQ(Text(returning->AvailableOnDayTextList.back()), "Returning on day 2");
    EXPECT_EQ(returning->DragonList->Count(), 2);
    // Nest 4 has two dragons and shows the mark, the middle nest has one and does not, so the
    // switch lies between one and two.
    EXPECT_TRUE(returning->ThreeStarPlaceholder->activeSelf());
    EXPECT_FALSE(middle->ThreeStarPlaceholder->activeSelf()) << "one dragon";

    // No later day has nest 5: the card's available-stage text stands in.
    AttractionListViewItemUI* later = CardOf("mg01_generator05");
    ASSERT_NE(later, nullptr);
    // Two things differ from nest 4: the card is not obtained, so the phrase starts with
    // "Available" rather than "Returning", and the stage text takes the place of a number.
    EXPECT_EQ(Text(later->AvailableOnDayTextList.back()), "Available on day TXT_DAY_SEVEN");
}

TEST_F(AttractionCollection, OnlyOffStagePreviewsRegisterListenersAndTheCameraFollowsTheCard) {
    ASSERT_NE(Open(), nullptr);
    // The previews are not there as soon as the screen is; these steps give them time to spawn
    // before the loop asserts that they exist.
    Step(30);
    for (const auto& [id, onStage] : std::vector<std::pair<std::string, bool>>{{"mg01_generator01", true},
                                                                              {"mg01_generator04", false}}) {
        SCOPED_TRACE(id);
        AttractionListViewItemUI* card = CardOf(id);
        ASSERT_NE(card, nullptr);
        ASSERT_TRUE(card->AttractionModelInstance) << "the preview spawned";
        ASSERT_NE(card->AttractionModelInstance->AttractionParams(), nullptr);
        // The flag is the opposite of being on stage: false for generator01 and true for
        // generator04.
        EXPECT_EQ(card->AttractionModelInstance->AttractionParams()->RegisterListeners, !onStage);
    }
    // The preview camera's viewport is its area's screen rectangle (the top card's, on screen),
    // and its drawing is cut to it.
    AttractionListViewItemUI* card = CardOf("mg01_generator01");
    // The parent is held as a plain transform, and the cast is needed to reach GetScreenRect.
    auto* area = dynamic_cast<Engine::RectTransform*>(card->AttractionInstanceParent.Get());
    ASSERT_NE(area, nullptr);
    Engine::Camera* camera = card->ModelCamera.Get();
    ASSERT_NE(camera, nullptr);
    const Engine::Rect screenRect = area->GetScreenRect();
    const Engine::Rect pixels = camera->pixelRect();
    // Without this check two empty rectangles would agree with each other and the comparisons
    // below would prove nothing.
    ASSERT_GT(screenRect.height, 0.0f);
    EXPECT_NEAR(pixels.x, screenRect.x, 1.0f);
    EXPECT_NEAR(pixels.y, screenRect.y, 1.0f);
    EXPECT_NEAR(pixels.width, screenRect.width, 1.0f);
    EXPECT_NEAR(pixels.height, screenRect.height, 1.0f);
    Engine::HeadlessRenderer device;
    // Recording has to be on before Render, or there would be no commands to inspect.
    device.SetRecording(true);
    // A cleared background shows the cut even where no sprite is loaded.
    camera->SetClearFlags(Engine::CameraClearFlags::SolidColor);
    camera->Render(device);
    ASSERT_FALSE(device.Commands().empty()) << "the camera draws";
    const Engine::Vector2 screenSize = Engine::Camera::ScreenSize();
    // The camera counts y upward from the bottom and the clip counts it downward from the top, so
    // the top edge is the screen height minus yMax. On a screen 1000 high, a viewport with y 600
    // and height 300 has yMax 900 and its clip starts at 100.
    const Engine::ScreenRect expected{pixels.x, screenSize.y - pixels.yMax(), pixels.width, pixels.height};
    // The list was asserted to be non-empty above, so this loop checks at least one command.
    for (const Engine::DrawCommand& command : device.Commands()) {
        EXPECT_TRUE(command.clipped);
        EXPECT_EQ(command.clip, expected);
    }
    // A clip left on the device would also cut whatever is drawn after this camera.
    EXPECT_EQ(device.CurrentClip(), std::nullopt) << "the clip ends with the camera";
}

TEST_F(AttractionCollection, AStageWithoutNestsLeavesTheScreenAsItWas) {
    ASSERT_NE(Open(), nullptr);
    // Open has already filled the lists as 3, 1 and 1. The same counts afterwards show that a null
    // stage neither empties them nor adds the nests again.
    screen->SetStage(nullptr);
    EXPECT_EQ(screen->ActiveAttractions->Count(), 3);
    EXPECT_EQ(screen->UnLockedAttractions->Count(), 1);
    EXPECT_EQ(screen->LockedAttractions->Count(), 1);
}

} // namespace

namespace {

// The shipped nest card carries its card's badge: a dot while the card is obtained and the coins
// pay its next level, re-checked at every currency change; a card not obtained never shows it.
TEST_F(AttractionCollection, ANestCardShowsItsBadgeWhileItsObtainedCardCanBeUpgraded) {
    ASSERT_NE(Open(), nullptr);
    // Gives null when the card is missing, when it has no upgradeable item or when that item has
    // no badge component; the ASSERT in the loop catches all three.
    auto badgeOf = [&](const std::string& generatorId) -> Brasswick::UI::UIBreadCrumbUpgradeableCurrency* {
        AttractionListViewItemUI* card = CardOf(generatorId);
        if (card == nullptr || !card->UpgradeableItem) return nullptr;
        return card->UpgradeableItem->GetComponent<Brasswick::UI::UIBreadCrumbUpgradeableCurrency>();
    };
    // The rows share one world and run in order. Nest 4 goes from 0 coins to 50 and back to 49, so
    // the exact price, one coin less and the disappearance of a shown badge are all covered. Nest
    // 5 stays without a badge even at a million coins.
    struct Case {
        const char* generator;
        double coins;
        bool shown;
    };
    // Nest 4's card is obtained at level 0, its next level costs 50 coins; nest 5's card is not obtained.
    for (const Case& c : {Case{"mg01_generator04", 0, false}, Case{"mg01_generator04", 50, true},
                          Case{"mg01_generator04", 49, false}, Case{"mg01_generator05", 1e6, false}}) {
        SCOPED_TRACE(std::string(c.generator) + " with " + std::to_string(c.coins) + " coins");
        SetAmount("coins", c.coins);
        // The badge is read only after two steps, which leaves it time to react to the new amount.
        Step(2);
        Brasswick::UI::UIBreadCrumbUpgradeableCurrency* badge = badgeOf(c.generator);
        ASSERT_NE(badge, nullptr) << "the shipped card has its badge";
        EXPECT_EQ(badge->IsShown(), c.shown);
        // The dot is inspected only in the row that shows it; a hidden badge is not required to
        // have an instance.
        if (c.shown) {
            ASSERT_NE(badge->NotificationInstance(), nullptr);
            EXPECT_EQ(badge->NotificationInstance()->transform()->parent(), badge->NotificationParent.Get());
            EXPECT_TRUE(badge->NotificationInstance()->GetComponent<Engine::Image>()->enabled()) << "the dot is drawn";
        }
    }
}

// Adds a store service to the collection fixture for the tests that open dialogs from the screen.
class AttractionDetails : public AttractionCollection {
protected:
    void SetUp() override {
        AttractionCollection::SetUp();
        // The service is bound and its dependencies resolved during set-up, before a test calls
        // Open or presses a card.
        store = container->Bind<Brasswick::Services::CindervaleStoreService>(false, true);
        Brasswick::Core::DiContainer::ResolveDependencies(store.get(), false);
    }
    // Matches by part of the object name, so an instance whose name carries something extra still
    // counts. Null entries in the dialog list are skipped.
    int OpenCount(const std::string& name) const {
        int count = 0;
        for (const auto& dialog : ui->ActiveDialogs)
            if (dialog && dialog->gameObject()->name().find(name) != std::string::npos) ++count;
        return count;
    }
    std::shared_ptr<Brasswick::Services::CindervaleStoreService> store;
};

TEST_F(AttractionDetails, ATapOpensTheDetailsOnceAndOnlyForAnAvailableCard) {
    ASSERT_NE(Open(), nullptr);
    AttractionListViewItemUI* locked = CardOf("mg01_generator05");
    ASSERT_NE(locked, nullptr);
    ASSERT_TRUE(locked->SelectionButton);
    // The press itself has to succeed. The card refuses later, when it decides whether to open the
    // details, so the zero below is not owed to a dead button.
    ASSERT_TRUE(locked->SelectionButton->Press());
    Step();
    EXPECT_EQ(OpenCount("OverlayAttractionCardDetails"), 0) << "the card is not available";

    AttractionListViewItemUI* card = CardOf("mg01_generator01");
    // Both presses happen without a step between them, like a double tap before the dialog has
    // appeared. The count of one shows that the second press does not open another.
    ASSERT_TRUE(card->SelectionButton->Press());
    ASSERT_TRUE(card->SelectionButton->Press());
    Step(3);
    EXPECT_EQ(OpenCount("OverlayAttractionCardDetails"), 1);
    auto* dialog = dynamic_cast<Cindervale::AttractionCardDetailView*>(ui->GetOverlay("OverlayAttractionCardDetails"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->AttractionItem);
    ASSERT_NE(dialog->AttractionItem->GeneratorData(), nullptr);
    EXPECT_EQ(dialog->AttractionItem->GeneratorData()->id(), "mg01_generator01");
    // The dialog fills its own item, so its name text is compared with that of the card in the
    // list.
    EXPECT_EQ(Text(dialog->AttractionItem->GeneratorName), Text(card->GeneratorName));
}

TEST_F(AttractionDetails, AnUpgradeShortOfResourcesKeepsThePreviewDarkUntilItsDialogEnds) {
    ASSERT_NE(Open(), nullptr);
    AttractionListViewItemUI* card = CardOf("mg01_generator01");
    ASSERT_TRUE(card->SelectionButton->Press());
    Step(3);
    auto* dialog = dynamic_cast<Cindervale::AttractionCardDetailView*>(ui->GetOverlay("OverlayAttractionCardDetails"));
    ASSERT_NE(dialog, nullptr);
    Engine::Camera* camera = dialog->AttractionItem->ModelCamera.Get();
    ASSERT_NE(camera, nullptr);
    auto nestCard = Card("mg01_card_generator01");
    ASSERT_NE(nestCard, nullptr);
    // This is the precondition of the whole test: if the card could be upgraded, the
    // missing-resources dialog would have no reason to open.
    ASSERT_FALSE(nestCard->CanUpgrade()) << "no cards to spend";
    // The handler is called directly, without going through a button of the dialog.
    dialog->OnUpgradeSelected(nestCard);
    Step(3);
    Brasswick::UI::OverlayBase* missing = ui->GetOverlay("OverlayMissingResources");
    ASSERT_NE(missing, nullptr) << "the missing-resources dialog";
    EXPECT_FALSE(camera->enabled());
    // More steps pass with the question unanswered, which shows that the camera waits for the
    // answer and does not come back after a delay.
    Step(10);
    EXPECT_FALSE(camera->enabled()) << "still waiting";
    auto* question = dynamic_cast<Brasswick::UI::YesNoOverlay*>(missing);
    ASSERT_NE(question, nullptr);
    // Declining ends the question without obtaining anything, and the camera must be enabled again
    // a few steps later.
    question->NoSelected();
    Step(3);
    EXPECT_TRUE(camera->enabled());
}

} // namespace
