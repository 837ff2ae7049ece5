// The arcade level-select screen ("Levels") built from its shipped template on
// the shipped sample levels: the cards in display order, price or best score,
// unlocking for points, starting a level, and a headless bot that drags and
// taps its way through it.
#include "tests/game/gameplay/LevelSelectWorld.h"

#include "engine/ui/UiInput.h"
#include "store/StoreService.h"
#include "tests/support/engine/XvfbSupport.h"

namespace GameplayTest {
namespace {

using Gameplay::LevelSelectViewBase;

// Exercises the level-select screen from its data up to player input: which levels the store
// sells, how cards are ordered, what a selection shows, and how buying and playing end. Most tests
// fill the level table, ownership and points first and then call Open, because the screen builds
// its cards when it is activated. They act through LevelSelected, PurchaseSelected and
// GoToGameplay, while the bot test uses drags and taps alone. Results are read from the view, the
// user record, the saved points and the log. Indices passed to the view are positions in the
// sorted row, not in the level table.
class LevelSelectTest : public LevelSelectWorld {};

// The store service with nothing to do after a purchase.
class PlainStore : public Brasswick::Core::Store::StoreService {
public:
    Engine::Task<Brasswick::Core::Store::PostPurchaseResponse> PostPurchase(
        std::shared_ptr<Brasswick::Core::Store::IStoreProduct>) override {
        co_return Brasswick::Core::Store::PostPurchaseResponse{};
    }
};

TEST(LevelProducts, TheStoreSellsEachSampleLevelUnderTheLevelsOwnGuid) {
    // Kept as a named local so that it lives for the whole test, while the assets are loaded from
    // the data folder. This test runs without the level world.
    TestSupport::DataRoot data;
    PlainStore store;
    for (const auto& product : Engine::DataAsset::LoadAll<::Cindervale::LevelProductDataBase>("ArcadeLevels/Products"))
        store.Levels.push_back(std::make_shared<::Cindervale::LevelProductDataBase>(*product));
    // A product that names no level sells nothing.
    store.Levels.push_back(std::make_shared<::Cindervale::LevelProductDataBase>());
    // Guid and price are compared as an ordered list, so the order of the products counts too. The
    // level with price 0 is still listed, while the product without a level adds no entry.
    std::vector<std::pair<std::string, int>> sold;
    for (const auto& product : store.LevelProducts()) sold.emplace_back(product.dataGUID, product.collectablePrice);
    EXPECT_EQ(sold, (std::vector<std::pair<std::string, int>>{{"a1c0e000-0000-4000-8000-000000000001", 0},
                                                              {"a1c0e000-0000-4000-8000-000000000002", 200},
                                                              {"a1c0e000-0000-4000-8000-000000000003", 500}}));
}

TEST_F(LevelSelectTest, CardsFollowTheDisplayIndexTiesKeepTableOrderAndShowNameAndPicture) {
    // Builds a level whose guid and scene name derive from its name, so each one gets a table key
    // and a scene of its own.
    auto level = [](const char* name, int index, const char* image) {
        auto data = std::make_shared<LevelBaseData>();
        data->GUID = std::string("guid-") + name;
        data->Name = name;
        data->SceneName = std::string("Level_") + name;
        data->DisplayIndex = index;
        data->LevelImage = image;
        return data;
    };
    // Added out of display order on purpose: indices 2, 0, 1, 1 must come out as A, B1, B2, C. B1
    // precedes B2 because it was added first.
    AddLevel(level("C", 2, "StormSpire"));
    AddLevel(level("A", 0, "EmberRun"));
    AddLevel(level("B1", 1, "FrostGate"));
    AddLevel(level("B2", 1, "Missing"));
    LevelSelectViewBase* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(CardNames(*view), (std::vector<std::string>{"A", "B1", "B2", "C"}));
    EXPECT_EQ(view->LevelList->ListItems[0]->LevelImage->sprite(), "Sprites/LevelImages/EmberRun");
    // A missing picture is logged once and costs the level nothing else: B2 still has its card
    // above.
    EXPECT_EQ(log.Count("No level image Sprites/LevelImages/Missing"), 1u);

    // Opening again rebuilds the row from the table, not on top of the old one.
    view->DeActivate();
    view->Activate();
    Step(2);
    // Four cards again; rows added on top of the old ones would make eight.
    EXPECT_EQ(view->LevelList->Count(), 4);
}

TEST_F(LevelSelectTest, ALockedLevelShowsItsPriceAnOpenOneItsBestScore) {
    AddSampleLevels();
    // Ownership, best score and points are all set before Open, so the screen finds them when it
    // is first shown.
    Own(kEmber);
    auto record = std::make_shared<LevelCompletionRecord>();
    record->LevelGUID = kEmber;
    record->Score = 960;
    users->UserData->LevelCompletionData.push_back(record);
    SetPoints(42);
    LevelSelectViewBase* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(CardNames(*view), (std::vector<std::string>{"Ember Run", "Frost Gate", "Storm Spire"}));
    EXPECT_FLOAT_EQ(view->CoinCount->Value(), 42.0f);
    struct Case {
        int index;
        bool locked;
        std::string price;
        float best;
    };
    for (const Case& c : {Case{0, false, "", 960.0f}, Case{1, true, "200", 0.0f}, Case{2, true, "500", 0.0f}}) {
        SCOPED_TRACE(c.index);
        // One selection switches everything checked below: lock state, price or stats panel, best
        // score and the list's starting page.
        view->LevelSelected(c.index);
        EXPECT_EQ(view->SelectedLevelIsLocked(), c.locked);
        EXPECT_EQ(Shown(view->PurchaseUI), c.locked);
        EXPECT_EQ(Shown(view->LevelStatsUI), !c.locked);
        // The price text is compared for locked levels alone, since an open level hides that
        // panel.
        if (c.locked) {
            EXPECT_EQ(view->PurchaseCost->text(), c.price);
        }
        EXPECT_FLOAT_EQ(view->PreviousBestScore->Value(), c.best);
        EXPECT_EQ(view->ScrollingList->StartingScreen, c.index);
    }
    // Outside the list there is no selection, and it counts as locked.
    view->LevelSelected(7);
    EXPECT_EQ(view->SelectedLevel(), nullptr);
    EXPECT_TRUE(view->SelectedLevelIsLocked());

    // The user's last level is selected when the screen opens.
    users->UserData->SelectedLevel = std::make_shared<DataReference>();
    // The stored choice is a guid, which the screen turns into a card position on activation:
    // Storm Spire is third, hence index and page 2.
    users->UserData->SelectedLevel->ReferenceGUID = kStorm;
    view->DeActivate();
    view->Activate();
    Step(2);
    EXPECT_EQ(view->SelectedIndex(), 2);
    EXPECT_EQ(view->ScrollingList->CurrentPage(), 2);
}

TEST_F(LevelSelectTest, BuyingTakesThePriceOnlyWhenThePointsReachIt) {
    AddSampleLevels();
    struct Case {
        int points;
        bool bought;
    };
    // The boundary of the price of 200: exactly enough buys and leaves 0, one point less is
    // refused and leaves 199.
    for (const Case& c : {Case{200, true}, Case{199, false}}) {
        SCOPED_TRACE(c.points);
        // Both cases share one user, so the level bought in the first must be locked again for the
        // second.
        users->UserData->AvailableLevels.clear();
        // Earned and saved before, as a finished level's points are.
        SetPoints(c.points);
        ASSERT_TRUE(storage->Save());
        // Taken after the setup and compared as a difference, because the store keeps its writes
        // across both cases.
        const size_t writes = userStore->Writes().size();
        LevelSelectViewBase* view = Open();
        ASSERT_NE(view, nullptr);
        view->LevelSelected(1);
        view->PurchaseSelected(false);
        Step();
        if (c.bought) {
            EXPECT_EQ(Points(), 0);
            EXPECT_EQ(PointsOnDisc(), 0) << "spent and saved with the unlocked level";
            ASSERT_EQ(users->UserData->AvailableLevels.size(), 1u);
            EXPECT_EQ(users->UserData->AvailableLevels[0]->ReferenceGUID, kFrost);
            // One purchase is one write of the user record; the points are saved separately, in
            // the preference file.
            EXPECT_EQ(userStore->Writes().size(), writes + 1);
            EXPECT_FALSE(view->SelectedLevelIsLocked());
            EXPECT_TRUE(Shown(view->LevelStatsUI));
            EXPECT_FLOAT_EQ(view->CoinCount->Value(), 0.0f);
            EXPECT_EQ(CountChildrenNamed(view->transform(), "Unlock_VFX"), 1);
            EXPECT_EQ(OpenDialogs(), "");
        } else {
            EXPECT_EQ(Points(), 199);
            EXPECT_EQ(PointsOnDisc(), 199);
            EXPECT_TRUE(users->UserData->AvailableLevels.empty());
            EXPECT_EQ(userStore->Writes().size(), writes);
            // Counted over the whole test, so it also shows that the successful purchase logged no
            // refusal.
            EXPECT_EQ(log.Count("Not enough currency for Purchase"), 1u);
            ASSERT_EQ(OpenDialogs(), "OverlayOk");
            Brasswick::UI::OverlayBase* dialog = ui->GetOverlay("OverlayOk");
            EXPECT_EQ(dialog->TitleRichText->text(), "NOT ENOUGH POINTS");
            EXPECT_EQ(dialog->DescriptionRichText->text(), "Earn more points by playing more.");
            EXPECT_TRUE(Shown(view->PurchaseUI));
        }
    }
}

TEST_F(LevelSelectTest, RefusedPurchasesChangeNothing) {
    AddSampleLevels();
    // A level without a product. Its display index of 9 places it behind the three sample levels,
    // at position 3.
    auto orphan = std::make_shared<LevelBaseData>();
    orphan->GUID = "guid-orphan";
    orphan->Name = "Orphan";
    orphan->DisplayIndex = 9;
    AddLevel(orphan);
    Own(kEmber);
    // More than any sample price, so a refusal below can't come from a lack of points.
    SetPoints(1000);
    LevelSelectViewBase* view = Open();
    ASSERT_NE(view, nullptr);
    struct Case {
        int index;
        const char* message;
    };
    const size_t writes = userStore->Writes().size();
    // Position -1 selects nothing, 3 is the orphan that no product sells, and 0 is Ember Run,
    // owned already. Each is refused with its own message.
    for (const Case& c : {Case{-1, "No level selected"}, Case{3, "No product found"}, Case{0, "Product already owned"}}) {
        SCOPED_TRACE(c.message);
        view->LevelSelected(c.index);
        view->PurchaseSelected(false);
        EXPECT_EQ(log.Count(c.message), 1u);
        EXPECT_EQ(Points(), 1000);
        EXPECT_EQ(users->UserData->AvailableLevels.size(), 1u);
        EXPECT_EQ(userStore->Writes().size(), writes);
    }
    EXPECT_EQ(CountChildrenNamed(view->transform(), "Unlock_VFX"), 0);
}

TEST_F(LevelSelectTest, OnlyADevelopmentBuildUnlocksWithoutPaying) {
    AddSampleLevels();
    SetPoints(0);
    LevelSelectViewBase* view = Open();
    ASSERT_NE(view, nullptr);
    view->LevelSelected(2);
    // With the flag off, the forced request goes through the normal price check and fails with 0
    // points against 500. The fixture's TearDown resets this global setting.
    Brasswick::Core::DevelopmentBuild::Set(false);
    view->PurchaseSelected(true);
    EXPECT_TRUE(users->UserData->AvailableLevels.empty());
    EXPECT_EQ(log.Count("Not enough currency for Purchase"), 1u);
    Brasswick::Core::DevelopmentBuild::Set(true);
    // Enough to pay the 500, so that an unwanted charge would show as 100 points left instead of
    // 600.
    SetPoints(600);
    view->PurchaseSelected(true);
    ASSERT_EQ(users->UserData->AvailableLevels.size(), 1u);
    EXPECT_EQ(users->UserData->AvailableLevels[0]->ReferenceGUID, kStorm);
    // Forced: the points stay.
    EXPECT_EQ(Points(), 600);
}

TEST_F(LevelSelectTest, PlayEntersAnOpenLevelAndOnlyPulsesTheBuyPanelOfALockedOne) {
    AddSampleLevels();
    Own(kEmber);
    LevelSelectViewBase* view = Open();
    ASSERT_NE(view, nullptr);
    view->LevelSelected(1);
    Engine::Task<void> locked = view->GoToGameplay();
    // The refusal completes the task at once and without an error, so a caller can't tell it from
    // success by the task; the log and the gameplay state show the difference.
    EXPECT_TRUE(locked.IsCompletedSuccessfully());
    EXPECT_EQ(log.Count("Level selected is locked, can't enter gameplay"), 1u);
    EXPECT_EQ(gameplay->GameplayState(), GameplayService::eGameplayState::None);
    Step(5);
    // The pulse enlarges the buy panel for a moment and must bring it back to normal size.
    EXPECT_GT(view->PurchaseUI->transform()->localScale().x, 1.0f);
    Step(30);
    EXPECT_NEAR(view->PurchaseUI->transform()->localScale().x, 1.0f, 1e-3f);

    // No selection also counts as locked, yet it is reported with a message of its own.
    view->LevelSelected(7);
    EXPECT_TRUE(view->GoToGameplay().IsCompletedSuccessfully());
    EXPECT_EQ(log.Count("Unable to select level"), 1u);

    view->LevelSelected(0);
    Engine::Task<void> entry = view->GoToGameplay();
    // Entering a level takes several frames, so the task is driven by stepping, with a limit that
    // turns a hang into a failed assertion.
    for (int i = 0; i < 200 && !entry.IsCompleted(); ++i) Step();
    ASSERT_TRUE(entry.IsCompletedSuccessfully());
    ASSERT_NE(Level(), nullptr);
    EXPECT_EQ(gameplay->ActiveInitParams->LevelData->GUID, kEmber);
    EXPECT_EQ(Level()->LevelData->GUID, kEmber);
    EXPECT_EQ(gameplay->GameplayState(), GameplayService::eGameplayState::Active);
}

// A bot's run: it drags the row one card on, reads the price, buys the level
// with points it has and sees its stats, all by input alone.
TEST_F(LevelSelectTest, ABotDragsToTheNextCardAndBuysIt) {
    AddSampleLevels();
    Own(kEmber);
    SetPoints(250);
    LevelSelectViewBase* view = Open();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->SelectedIndex(), 0);
    Engine::Vector2 centre;
    ASSERT_TRUE(Engine::UiInput::ScreenCenterOf(view->ScrollingList->Page(0), centre));
    // Dragging to the left brings in the card on the right. The frames after it give the row time
    // to settle on that card.
    Engine::UiInput::Drag(centre, centre + Engine::Vector2(-300, 0), 8);
    Step(40);
    EXPECT_EQ(view->ScrollingList->CurrentPage(), 1);
    EXPECT_EQ(view->SelectedIndex(), 1);
    Engine::Vector2 cardCentre;
    ASSERT_TRUE(Engine::UiInput::ScreenCenterOf(view->ScrollingList->Page(1), cardCentre));
    // The headless output is 540 wide, so the middle is at 270.
    EXPECT_NEAR(cardCentre.x, 270.0f, 2.0f) << "the card is snapped to the middle";
    EXPECT_TRUE(Shown(view->PurchaseUI));
    EXPECT_EQ(view->PurchaseCost->text(), "200");

    ASSERT_TRUE(Engine::UiInput::TapObject("PurchaseUI/Buy"));
    Step(3);
    // 250 points less the price of 200; an unlock without payment would have left 250.
    EXPECT_EQ(Points(), 50);
    EXPECT_TRUE(Shown(view->LevelStatsUI));
    EXPECT_FALSE(Shown(view->PurchaseUI));
    EXPECT_FLOAT_EQ(view->PreviousBestScore->Value(), 0.0f);

    ASSERT_TRUE(Engine::UiInput::TapObject("Play"));
    // A tap returns no task to wait for, so the loop watches for the level itself, again with a
    // limit.
    for (int i = 0; i < 200 && !Level(); ++i) Step();
    ASSERT_NE(Level(), nullptr);
    EXPECT_EQ(Level()->LevelData->GUID, kFrost);
}

} // namespace
} // namespace GameplayTest
