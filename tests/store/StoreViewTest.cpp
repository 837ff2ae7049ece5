// The store screen on its shipped template and dialogs: which sections show, where it
// scrolls, which confirmation each kind of product asks for, what a refused, failed or
// successful purchase shows, the chest preview's card counts and the card dialog.
#include "store/StoreWorld.h"

#include <fstream>
#include <sstream>

#include "economy/IUpgradeableCurrency.h"
#include "engine/assets/Resources.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/content/CindervaleDatabaseService.h"
#include "game/content/GameRecords.h"
#include "localization/ScriptLocalization.h"
#include "stage/DragonData.h"
#include "progression/rewards/IReward.h"
#include "progression/rewards/ShowcaseTimerTrunk.h"
#include "store/StoreProductData.h"
#include "store/StorePurchaseOverlays.h"
#include "store/StoreView.h"
#include "tests/support/engine/TestPaths.h"
#include "ui/core/UIService.h"
#include "ui/hud/RewardOverlay.h"

namespace StoreTest {
namespace {

using Brasswick::Core::Localization::ScriptLocalization;
using Class = Ticwork::Cindervale::StoreProduct::ProductClasses;
namespace UI = Brasswick::UI;

// One id serves as the card's currency in the wallet, as the day's store card and as the name of
// its item in the list, so these have to agree.
constexpr const char* kEmber = "mg01_card_character_ember";

// The store database with a card of the day, an in-app product and two chests whose slots hold
// cards of known least counts and rarities.
std::string ViewDatabase() {
    // Works on a copy, so the database shared with the other store tests stays as it is.
    std::string text = kStoreDatabase;
    // Puts text in front of the first place where the anchor occurs and keeps the anchor. The
    // added text therefore brings its own trailing comma.
    auto insertBefore = [&text](const std::string& anchor, const std::string& added) {
        const size_t at = text.find(anchor);
        if (at != std::string::npos) text.insert(at, added);
    };
    const std::string stages = R"("_stageIds": ["mg01_stage_01", "mg01_stage_02"]})";
    // Links the chest to the stage content, which is what lets a test reach it through
    // timerTrunk().
    text.replace(text.find(stages), stages.size(), R"("_stageIds": ["mg01_stage_01", "mg01_stage_02"], "_timerTrunkId": "timer_chest"})");
    const std::string chest = R"({"type": "TimerTrunkDataAsset", "_data": {"_id": "timer_chest",)";
    // Turns the chest into the showcase kind with a stage to unlock it. Its id stays the same, so
    // records that refer to timer_chest still find it.
    text.replace(text.find(chest), chest.size(),
                 R"({"type": "ShowcaseTimerTrunkDataAsset", "_data": {"_id": "timer_chest", "_unlockStageId": "mg01_stage_01",)");
    // These lists become siblings of the reward list. The one card is of common rarity but carries
    // both the common and the epic tag, so it can fill slots of either kind. With an exchange
    // value of 10 and a multiplier of 5, its price is 10 at first and 15 after one purchase.
    insertBefore(R"(  "_rewardData": [)", R"(  "_rarityData": [
    {"type": "RarityDataAsset", "_data": {"_id": "shrd_character_common"}},
    {"type": "RarityDataAsset", "_data": {"_id": "shrd_character_epic"}}
  ],
  "_upgradeableCurrencyData": [
    {"type": "ShowcaseUpgradeableCurrencyDataAsset", "_data": {"_id": "mg01_card_character_ember", "_rarityId": "shrd_character_common",
      "_defaultAvailable": true, "_tagIds": ["shrd_character_common", "shrd_character_epic"],
      "_upgradeLevelDatas": [{"_upgradeRequirements": [{"_requirementId": "mg01_card_character_ember", "_requiredAmount": 1}]}]}}
  ],
  "_characterData": [
    {"type": "CindervaleCharacterDataAsset", "_data": {"_id": "mg01_character_ember", "_associatedCurrencyIds": ["mg01_card_character_ember"]}}
  ],
  "_storeCardRarityProgressionData": [
    {"type": "StoreCardRarityProgressionDataAsset", "_data": {"_id": "common_price", "_rarityId": "shrd_character_common",
      "_currencyId": "shrd_currency_hard", "_exchangeValue": 10, "_multiplier": 5}}
  ],
)");
    // Each card reward has equal least and greatest counts, so its size is fixed. In
    // cards_two_slots the first slot yields 3 or 5 and the second 2; in cards_lower_slot an epic
    // slot of 3 stands beside a common slot of 4.
    insertBefore(R"(    {"type": "GachaRewardDataAsset", "_data": {"_id": "chest_basic")", R"(
    {"type": "RandomTagsCurrencyRewardDataAsset", "_data": {"_id": "epic_3", "_min": 3, "_max": 3, "_allowUnobtained": true,
      "_tagConsumerData": {"_targetTagIds": ["shrd_character_epic"]}}},
    {"type": "RandomTagsCurrencyRewardDataAsset", "_data": {"_id": "epic_5", "_min": 5, "_max": 5, "_allowUnobtained": true,
      "_tagConsumerData": {"_targetTagIds": ["shrd_character_epic"]}}},
    {"type": "RandomTagsCurrencyRewardDataAsset", "_data": {"_id": "epic_2", "_min": 2, "_max": 2, "_allowUnobtained": true,
      "_tagConsumerData": {"_targetTagIds": ["shrd_character_epic"]}}},
    {"type": "RandomTagsCurrencyRewardDataAsset", "_data": {"_id": "common_4", "_min": 4, "_max": 4, "_allowUnobtained": true,
      "_tagConsumerData": {"_targetTagIds": ["shrd_character_common"]}}},
    {"type": "GachaRewardDataAsset", "_data": {"_id": "cards_two_slots", "_gachaSlots": [
      {"_gachaItems": [{"_rewardId": "epic_3", "_weight": 1}, {"_rewardId": "epic_5", "_weight": 1}]},
      {"_gachaItems": [{"_rewardId": "epic_2", "_weight": 1}]}]}},
    {"type": "GachaRewardDataAsset", "_data": {"_id": "cards_lower_slot", "_gachaSlots": [
      {"_gachaItems": [{"_rewardId": "epic_3", "_weight": 1}]},
      {"_gachaItems": [{"_rewardId": "common_4", "_weight": 1}]}]}},
)");
    // The two rarities are declared as tags as well, because the card's tag list and the rewards'
    // target tags refer to them by these ids.
    insertBefore(R"(    {"type": "TagDataAsset", "_data": {"_id": "shrd_tag_currency_hard"}},)", R"(    {"type": "TagDataAsset", "_data": {"_id": "shrd_character_common"}},
    {"type": "TagDataAsset", "_data": {"_id": "shrd_character_epic"}},
)");
    // The chests' reward lines carry 0 as value, so the counts in the preview have to come from
    // the slots of the gacha named by the key.
    insertBefore(R"(    {"type": "StoreProductDataAsset", "_data": {"_id": "soft_pack")", R"(    {"type": "StoreProductDataAsset", "_data": {"_id": "chest_two_slots", "_productClass": "Gacha", "_priceCurrencyCode": "shrd_currency_hard", "_priceValue": 40,
      "_customData": "cards", "_rewards": [{"_type": "Gacha", "_key": "cards_two_slots", "_value": 0}]}},
    {"type": "StoreProductDataAsset", "_data": {"_id": "chest_lower_slot", "_productClass": "Gacha", "_priceCurrencyCode": "shrd_currency_hard", "_priceValue": 40,
      "_customData": "cards", "_rewards": [{"_type": "Gacha", "_key": "cards_lower_slot", "_value": 0}]}},
    {"type": "StoreProductDataAsset", "_data": {"_id": "gems_offer", "_productClass": "InAppPurchase", "_priceCurrencyCode": "shrd_currency_hard", "_priceValue": 1,
      "_rewards": [{"_type": "Currency", "_key": "mg01_currency_soft", "_value": 10}]}},
)");
    return text;
}

// The store screen whose card purchases the test may hold open.
class HeldStoreView : public Engine::ComponentImpl<HeldStoreView, Cindervale::StoreView> {
public:
    bool hold = false;
    // Counts each call, held or not, so a tap that the dialog swallows shows up as a missing
    // count.
    int cardPurchases = 0;
    // Passes the purchase on to the real screen unless it is held. When held it buys nothing and
    // returns a task that stays open until the test completes it through pending.
    Engine::Task<std::optional<PurchaseResponse>> PurchaseCard(Engine::Ref<Cindervale::CardStoreViewItem> item) override {
        ++cardPurchases;
        if (!hold) return StoreView::PurchaseCard(std::move(item));
        // A fresh source for each held call; a second held call would replace the first.
        pending = std::make_shared<Engine::TaskCompletionSource<std::optional<PurchaseResponse>>>();
        return pending->Task();
    }
    std::shared_ptr<Engine::TaskCompletionSource<std::optional<PurchaseResponse>>> pending;
    ENGINE_JSON_FIELDS(HeldStoreView, Cindervale::StoreView)
};
// The rewritten Store.json names its component by this class name, so a rename here has to be made
// in BindMore too.
ENGINE_CLASS(HeldStoreView, Cindervale::StoreView);
ENGINE_COMPONENT(HeldStoreView);

// A UI service that names every screen after its object.
class StoreDialogs : public Engine::ComponentImpl<StoreDialogs, UI::UIService> {
protected:
    // The name is the key for GetView, so the screen loaded from Store.json is found as "Store".
    void AddToDictionary(UI::ViewBase* view) override { CheckAddView<UI::ViewBase>(view->gameObject()->name(), view); }
};
ENGINE_CLASS(StoreDialogs, UI::UIService);

// Runs the real screen and dialogs in a private asset folder. BindMore builds the folder and the
// UI service, OpenStore fills the content and shows the screen, and Frame drives both from then
// on. A test must call OpenStore before it uses view.
class StoreViewTest : public StoreWorld {
protected:
    std::string Database() const override { return ViewDatabase(); }
    // The asset files are written first, then the resource root is moved to them, and only then is
    // the UI service bound, so that it loads its templates from this folder.
    void BindMore() override {
        database = kernel->Bind<Cindervale::CindervaleDatabaseService>(false, true);
        const fs::path shipped = TestSupport::SourceDir() / "data" / "Resources";
        const fs::path root = folder / "assets" / "Resources";
        // The shipped dialogs are copied unchanged, so a change to their layout is noticed by the
        // checks on object paths below.
        for (const char* file : {"OverlayOk", "OverlayYesNo", "OverlayRewards", "OverlayPurchaseTrunk",
                                 "OverlayPurchaseCard"}) {
            const fs::path target = root / "Prefabs/UI/Overlays" / (std::string(file) + ".json");
            fs::create_directories(target.parent_path());
            fs::copy_file(shipped / "Prefabs/UI/Overlays" / (std::string(file) + ".json"), target,
                          fs::copy_options::overwrite_existing);
        }
        // A plain waiting dialog: its spinner is not what these tests look at.
        std::ofstream(root / "Prefabs/UI/Overlays/OverlayWaiting.json") << R"({"components": [{"type": "OverlayBase"}]})";
        // The shipped screen, with the card purchases the test can hold.
        std::ifstream in(shipped / "Prefabs/UI/Views/Store.json");
        std::stringstream text;
        text << in.rdbuf();
        std::string screen = text.str();
        // The quotes belong to the searched text, so longer type names that merely contain
        // StoreView, such as the items', are not hit.
        const std::string type = R"("type": "StoreView")";
        screen.replace(screen.find(type), type.size(), R"("type": "HeldStoreView")");
        // The loop above created only the overlays' folder, so the views' folder has to be made
        // before the file is written.
        fs::create_directories(root / "Prefabs/UI/Views");
        std::ofstream(root / "Prefabs/UI/Views/Store.json") << screen;
        Engine::Resources::SetRoot(folder / "assets");
        // Without this, templates cached under an earlier root could be used instead of the files
        // just written.
        Engine::Resources::ClearCache();
        auto* uiTemplate = Engine::GameObject::Create("UITemplate");
        // ui points to the service that was bound, not to the template's component: the template
        // object is destroyed right after and the service must outlive it.
        ui = kernel->BindFromTemplate(uiTemplate->AddComponent<StoreDialogs>(), nullptr, false, false, true);
        Engine::Object::DestroyImmediate(uiTemplate);
    }
    void TearDown() override {
        // The dialogs still open and the screen go before the world does.
        if (ui) ui->DestroyAllOverlays();
        if (view) Engine::Object::DestroyImmediate(view->gameObject());
        // Cleared because the object is gone; Frame checks this pointer before it updates the
        // screen.
        view = nullptr;
        // The caches hold templates from this test's folder, which must not reach the next test.
        Engine::Template::ClearCache();
        Engine::Resources::ClearCache();
        Engine::Resources::SetRoot({});
        StoreWorld::TearDown();
    }

    // The content, the day's card, the offers and the screen set up for the stage; then shown.
    void OpenStore(Class target = Class::None) {
        // Content comes first: the steps below write into its saved data and its database.
        BindContent();
        // The dragon's metadata id leads to the character record, whose associated currency is the
        // ember card. This ties the card on sale to a dragon.
        auto dragon = std::make_shared<Cindervale::DragonData>();
        dragon->MetadataId = "mg01_character_ember";
        database->Dragons->AddObject(dragon->MetadataId, dragon);
        // Builds the maps from the objects present at the time, so the dragon has to be added
        // before this call.
        ASSERT_TRUE(database->BuildReferenceMaps().IsCompletedSuccessfully());
        database->SetTicworkService(bridge);
        Wallet()->AddCurrencyAmount(kEmber, 0);
        content->cindervaleContentSavedData()->SetStoreCards({kEmber});
        // With this step done, the gacha offers are the ordinary chests and no longer the
        // tutorial's single one.
        users->UserData->CompletedFTUESteps.push_back(Cindervale::FTUEType::eType::NIS_02_ftue_day4_acquire_cards);
        LoadStore();
        ui->PreLoadViews(std::vector<std::string>{"Store"});
        view = dynamic_cast<HeldStoreView*>(ui->GetView("Store"));
        // This form of check can only be used in a function that returns nothing, which is why the
        // screen is kept in a member.
        ASSERT_NE(view, nullptr);
        view->Initialize(nullptr, context->dependencyContainer());
        // The target has to be set before Activate, because the screen picks its scroll position
        // when it is shown.
        view->ScrollTargetProductClass = target;
        view->Activate();
        Frame();
    }
    // One frame of the game: the runtime moves 33 milliseconds on, then the screen is updated by
    // hand.
    void Frame() {
        Step(33);
        if (view) view->UpdateView();
    }
    // The scroll's section: the list or title object named so under the content column.
    Engine::GameObject* Section(const std::string& name) const {
        // Hidden sections are found as well, so tests can check activeSelf on them; an empty
        // result means the object does not exist.
        Engine::Transform* found = view->transform()->Find("Scroll/Viewport/Content/" + name);
        return found ? found->gameObject() : nullptr;
    }
    // Items are named after their product or card id. A missing section or item gives null instead
    // of a crash, so callers check the result first.
    Engine::GameObject* Item(const std::string& section, const std::string& name) const {
        Engine::GameObject* list = Section(section);
        Engine::Transform* found = list ? list->transform()->Find(name) : nullptr;
        return found ? found->gameObject() : nullptr;
    }
    // Taps the object's own button.
    static void Tap(Engine::GameObject* object) {
        ASSERT_NE(object, nullptr);
        auto* button = object->GetComponent<Engine::Button>();
        ASSERT_NE(button, nullptr) << object->name();
        // Press reports whether the button took the tap, so a button that cannot be pressed fails
        // the test instead of passing unnoticed.
        ASSERT_TRUE(button->Press()) << object->name();
    }
    static std::string Text(Engine::GameObject* root, const std::string& path) {
        Engine::Transform* found = root ? root->transform()->Find(path) : nullptr;
        auto* label = found ? found->GetComponent<Engine::Label>() : nullptr;
        return label ? label->text() : "<none>";
    }
    // Joins the names of the open dialogs with spaces. Comparing the whole string with one name
    // also proves that no second dialog is open, and an empty string means there is none.
    std::string OpenDialogs() const {
        std::string names;
        for (const auto& dialog : ui->ActiveDialogs)
            if (dialog) names += (names.empty() ? "" : " ") + dialog->gameObject()->name();
        return names;
    }
    UI::OverlayBase* Dialog(const std::string& name) const { return ui->GetOverlay(name); }

    std::shared_ptr<Cindervale::CindervaleDatabaseService> database;
    UI::UIService* ui = nullptr;
    HeldStoreView* view = nullptr;
};

// Shows that a section needs more than offers: the time skips stay hidden with their title
// although products exist for them.
TEST_F(StoreViewTest, SectionsFollowTheOffersAndTimeSkipsNeedAnAutomatedNest) {
    OpenStore();
    // The stage has time-skip offers but no automated nest.
    EXPECT_FALSE(Section("TimeSkipsTitle")->activeSelf());
    EXPECT_FALSE(Section("TimeSkips")->activeSelf());
    EXPECT_FALSE(Section("Banners")->activeSelf()) << "no banner deal";
    EXPECT_TRUE(Section("Packs")->activeSelf());
    EXPECT_TRUE(Section("Chests")->activeSelf());
    EXPECT_TRUE(Section("Cards")->activeSelf());
    EXPECT_NE(Item("Cards", kEmber), nullptr) << "the day's card, named after it";
    EXPECT_NE(Text(view->gameObject(), "Scroll/Viewport/Content/CardsTitle/Refresh"), "<none>");
    // Soft-currency packs: the real-money one is not offered on this build, the gem one is.
    Engine::GameObject* packs = Section("Packs");
    // Stopping here on a wrong count keeps GetChild(0) below from reaching into an empty list.
    ASSERT_EQ(packs->transform()->childCount(), 1);
    EXPECT_EQ(packs->transform()->GetChild(0)->gameObject()->name(), "soft_pack");
    EXPECT_TRUE(view->active());
    view->DeActivate();
    // No frame passes between DeActivate and this check, so the items have to leave the list at
    // once.
    EXPECT_EQ(packs->transform()->childCount(), 0) << "the lists are emptied when the screen goes";
}

TEST_F(StoreViewTest, ProductItemsShowPriceAndCountByKind) {
    OpenStore();
    struct Case {
        const char* product;
        const char* price;
        const char* count;
    };
    const Case cases[] = {
        {"soft_pack", "20", "x500"},
        {"gems_real_money", "", "x100"},  // real money: no price on this build
        {"skip_hour", "10", ""},          // a time skip has no count
    };
    // Products of any kind are put through the packs' list, because the item's texts depend on the
    // product and not on the section it usually stands in.
    auto* list = view->_softCurrencyView.Get();
    ASSERT_NE(list, nullptr);
    for (const Case& c : cases) {
        list->FillList(std::vector<std::shared_ptr<Ticwork::Cindervale::StoreProduct>>{Product(c.product)}, true, true);
        Engine::GameObject* item = Item("Packs", c.product);
        ASSERT_NE(item, nullptr) << c.product;
        EXPECT_EQ(Text(item, "Price/Amount"), c.price) << c.product;
        EXPECT_EQ(Text(item, "Count"), c.count) << c.product;
    }
}

TEST_F(StoreViewTest, TheScrollTargetPicksTheSectionAndOnlyTheSoftCurrencyTargetIsCleared) {
    struct Case {
        Class target;
        const char* centred;
        Class after;
    };
    // Without a target the screen centres the banners, just as it does for InAppPurchase. Only the
    // packs' target is used up by the visit.
    const Case cases[] = {
        {Class::HardCurrency, "Packs", Class::None},
        {Class::InAppPurchase, "Banners", Class::InAppPurchase},
        {Class::None, "Banners", Class::None},
    };
    OpenStore();
    for (const Case& c : cases) {
        // The target counts when the screen is shown, so each row closes the screen, sets the
        // target and opens it again.
        view->DeActivate();
        view->ScrollTargetProductClass = c.target;
        view->Activate();
        Frame();
        ASSERT_NE(view->lastScrollTarget(), nullptr);
        EXPECT_EQ(view->lastScrollTarget()->gameObject(), Section(c.centred)) << static_cast<int>(c.target);
        EXPECT_EQ(view->ScrollTargetProductClass, c.after) << static_cast<int>(c.target);
    }
}

TEST_F(StoreViewTest, AClaimableFreeChestIsCentredWhateverTheTarget) {
    OpenStore();
    ASSERT_NE(content->timerTrunk(), nullptr);
    // Unlocking starts the chest's wait; the 100 milliseconds after it are enough to make the
    // chest claimable.
    ASSERT_TRUE(content->timerTrunk()->Unlock());
    Step(100);
    ASSERT_TRUE(content->timerTrunk()->CanClaim());
    view->DeActivate();
    // This is the one target that is cleared once its section has been centred. That it is still
    // set at the end shows the chest came first and the packs were not handled.
    view->ScrollTargetProductClass = Class::HardCurrency;
    view->Activate();
    Frame();
    Engine::GameObject* free = Item("FreeChest", "chest_free");
    ASSERT_NE(free, nullptr);
    ASSERT_NE(view->lastScrollTarget(), nullptr);
    EXPECT_EQ(view->lastScrollTarget()->gameObject(), free);
    EXPECT_EQ(view->ScrollTargetProductClass, Class::HardCurrency) << "the target waits for a later visit";
    // The item has two faces: a claimable chest shows its claim label and badge and hides the
    // timer.
    EXPECT_TRUE(free->transform()->Find("Claim")->gameObject()->activeSelf());
    EXPECT_FALSE(free->transform()->Find("Timer")->gameObject()->activeSelf());
    EXPECT_TRUE(free->transform()->Find("Badge")->gameObject()->activeSelf());
}

// Asks for the confirmation directly, without a tap on an item, and watches two things: which
// dialog opens and whether the purchase callback has run.
TEST_F(StoreViewTest, EachProductClassAsksForItsOwnConfirmation) {
    OpenStore();
    struct Case {
        const char* product;
        const char* dialog;  // "" : none, the purchase starts at once
        // Tells the two rows without a dialog apart from the third: for those the purchase must
        // start, for the real-money product nothing may happen.
        bool offered = true;  // false: neither a dialog nor a purchase
    };
    const Case cases[] = {
        {"chest_big", "OverlayPurchaseTrunk"},
        {"skip_hour", "OverlayYesNo"},
        {"soft_pack", "OverlayYesNo"},
        {"chest_free", ""},
        {"gems_offer", ""},  // the class of the banner deals
        {"gems_real_money", "", false},  // real money: not on this build
    };
    for (const Case& c : cases) {
        int ran = 0;
        UI::OverlayBase* given = nullptr;
        // The callback stands for the purchase. It is given the dialog that was confirmed, or null
        // when no question was asked.
        Cindervale::StoreView::ShowProductPurchaseConfirmationPopup(
            Product(c.product), store.get(), ui, [&](UI::OverlayBase* dialog) {
                ++ran;
                given = dialog;
            },
            nullptr);
        EXPECT_EQ(OpenDialogs(), c.dialog) << c.product;
        if (!c.offered) {
            EXPECT_EQ(ran, 0) << c.product;
        } else if (std::string(c.dialog).empty()) {
            // The callback has to run within the call itself, as no frame passes before this
            // check.
            EXPECT_EQ(ran, 1) << c.product;
            EXPECT_EQ(given, nullptr) << c.product;
        } else {
            EXPECT_EQ(ran, 0) << c.product << ": not before yes";
        }
        // Dialogs left open would show up in the next row's list of names.
        ui->DestroyAllOverlays();
        Frame();
    }
}

TEST_F(StoreViewTest, NotEnoughGemsShowsThePurchaseErrorAndSwitchesTheDragonCameraOff) {
    // The camera is in the scene before the store opens, and nothing here hands it to the screen.
    auto* cameraObject = Engine::GameObject::Create("AnimatedDragonCamera");
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    OpenStore();
    // 5 is well below the pack's price of 20.
    SetAmount(kHard, 5);
    // As the yes of its confirmation does.
    view->PurchaseOffer(Product("soft_pack"));
    // A few frames let the waiting dialog come and go before the error dialog is looked for.
    for (int frame = 0; frame < 4; ++frame) Frame();
    UI::OverlayBase* error = Dialog("OverlayOk");
    ASSERT_NE(error, nullptr) << OpenDialogs();
    EXPECT_EQ(Text(error->gameObject(), "Card/Title"), ScriptLocalization::Get("TXT_PURCHASE_ERROR"));
    // The text may sit in the rich label or in the plain one, depending on the dialog's layout;
    // the rich one is taken when it exists.
    EXPECT_EQ(error->DescriptionRichText ? error->DescriptionRichText->text() : error->Description->text(),
              ScriptLocalization::Get("TXT_NOT_ENOUGH_CURRENCY"));
    EXPECT_FALSE(camera->enabled());
    EXPECT_EQ(Dialog("OverlayWaiting"), nullptr) << "the waiting dialog went";
    EXPECT_EQ(Amount(kHard), 5);
    Engine::Object::DestroyImmediate(cameraObject);
}

TEST_F(StoreViewTest, AFailingPurchaseStepShowsTheFailureDialogInsteadOfOnlyALogLine) {
    OpenStore();
    // Exactly the price, so the purchase gets past the balance check and fails at the later step.
    SetAmount(kHard, 20);
    store->fault = "the cloud is down";
    // As the yes of its confirmation does.
    view->PurchaseOffer(Product("soft_pack"));
    for (int frame = 0; frame < 4; ++frame) Frame();
    UI::OverlayBase* error = Dialog("OverlayOk");
    ASSERT_NE(error, nullptr) << OpenDialogs();
    // The player sees the general failure text, not the message that was set as the fault.
    EXPECT_EQ(error->DescriptionRichText ? error->DescriptionRichText->text() : error->Description->text(),
              ScriptLocalization::Get("TXT_POST_PURCHASE_FAILURE"));
    EXPECT_EQ(Dialog("OverlayWaiting"), nullptr);
    EXPECT_EQ(Dialog("OverlayRewards"), nullptr);
    EXPECT_EQ(Amount(kHard), 20) << "nothing is spent";
}

TEST_F(StoreViewTest, APriceThatIsNoAmountIsRefusedWithThePurchaseError) {
    OpenStore();
    // Each value defeats a plain comparison in its own way. A negative price passes any balance
    // and would pay the player, and comparisons with NaN are false, so "balance below price" would
    // not catch it. Infinity would be caught, but as a lack of gems instead of a bad product.
    for (const float price : {-5.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        // Built in code and not in the database text, because JSON has no way to write NaN or
        // infinity.
        auto record = std::make_shared<Ticwork::Cindervale::StoreProductData>(
            "odd_pack", "HardCurrency", kHard, price,
            std::vector<Brasswick::Core::Store::StoreProductReward>{{"Currency", kSoft, 500}});
        auto created = record->CreateEntity(context->dependencyContainer());
        // Such a record still makes a product; the refusal belongs to the purchase, not to the
        // loading.
        ASSERT_TRUE(created.IsCompletedSuccessfully()) << price;
        auto product = std::dynamic_pointer_cast<Ticwork::Cindervale::StoreProduct>(created.Result());
        ASSERT_NE(product, nullptr);
        SetAmount(kHard, 20);
        // An answer lies ready, so a price that got through would be seen as 500 soft in the
        // wallet.
        store->Answer({{"Currency", kSoft, 500}});
        view->PurchaseOffer(product);
        Frame();
        // The error dialog is the only one open after a single frame, so no waiting dialog is left
        // behind it.
        EXPECT_EQ(OpenDialogs(), "OverlayOk") << price;
        // Asked of the store directly, it refuses too, and nothing changes hands.
        auto purchase = store->PurchaseOffer(product);
        ASSERT_TRUE(purchase.IsCompletedSuccessfully());
        EXPECT_EQ(purchase.Result().Error, Error::InconsistentProductId) << price;
        EXPECT_EQ(Amount(kHard), 20) << price;
        EXPECT_EQ(Amount(kSoft), 0) << price;
        // Covers both attempts, the one through the screen and the one on the store: neither
        // reached the cloud.
        EXPECT_TRUE(store->calls.empty()) << price;
        ui->DestroyAllOverlays();
    }
}

TEST_F(StoreViewTest, ABoughtPackShowsItsRewardsWithoutIntro) {
    OpenStore();
    SetAmount(kHard, 20);
    store->Answer({{"Currency", kSoft, 500}});
    // As the yes of its confirmation does.
    view->PurchaseOffer(Product("soft_pack"));
    for (int frame = 0; frame < 4; ++frame) Frame();
    auto* rewards = dynamic_cast<UI::RewardOverlay*>(Dialog("OverlayRewards"));
    ASSERT_NE(rewards, nullptr) << OpenDialogs();
    // The rewards dialog is told how to present itself: a pack skips the intro and is not treated
    // as a gacha, unlike a chest's draw.
    EXPECT_TRUE(rewards->SkipIntro);
    EXPECT_FALSE(rewards->IsGacha);
    EXPECT_EQ(Amount(kSoft), 500);
    EXPECT_EQ(Amount(kHard), 0);
    EXPECT_EQ(Dialog("OverlayWaiting"), nullptr);
}

// The preview promises a minimum. For each slot it takes the smallest count among the possible
// rewards and adds these up, once over all slots and once over those of the best rarity.
TEST_F(StoreViewTest, ChestPreviewCountsTheLeastCardsPerSlotAndTheBestRarity) {
    OpenStore();
    struct Case {
        const char* product;
        int total;
        int rarityTotal;
    };
    // First chest: the lesser of 3 and 5, plus 2, gives 5, and both slots are epic. Second chest:
    // 3 epic plus 4 common gives 7, of which 3 are of the best rarity.
    const Case cases[] = {
        {"chest_two_slots", 5, 5},   // 3 and 5 in one slot (3), 2 in the other
        {"chest_lower_slot", 7, 3},  // the common slot counts for the total only
    };
    for (const Case& c : cases) {
        // Neither a store nor a callback is given: the preview is worked out from the product
        // alone.
        Cindervale::StoreView::ShowProductPurchaseConfirmationPopup(Product(c.product), nullptr, ui, {}, nullptr);
        auto* trunk = dynamic_cast<Cindervale::PurchaseTrunkOverlay*>(Dialog("OverlayPurchaseTrunk"));
        ASSERT_NE(trunk, nullptr) << c.product;
        EXPECT_EQ(trunk->cardTotal(), c.total) << c.product;
        EXPECT_EQ(trunk->rarityCardTotal(), c.rarityTotal) << c.product;
        // The card's own rarity is common, so epic has to come from the tags the slots ask for.
        EXPECT_EQ(trunk->bestRarity(), Cindervale::CategoryEnums::eCharacterRarityCategory::shrd_character_epic);
        EXPECT_EQ(trunk->CardCountText->text(), std::to_string(c.total) + "+ " + ScriptLocalization::Get("TXT_CARDS"));
        ui->DestroyAllOverlays();
    }
}

TEST_F(StoreViewTest, ABoughtCardRefreshesTheListWithoutRewardsAndASecondTapWaits) {
    OpenStore();
    // Enough for one card at 10 and no more.
    SetAmount(kHard, 10);
    Engine::GameObject* card = Item("Cards", kEmber);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(Text(card, "Price/Amount"), "10");
    Tap(card);
    auto* dialog = dynamic_cast<Cindervale::StoreCardPurchaseOverlay*>(Dialog("OverlayPurchaseCard"));
    ASSERT_NE(dialog, nullptr) << OpenDialogs();
    // Read before buying, so the check below holds whatever number of copies the player starts
    // with.
    const double copies = Amount(kEmber);

    // Held: further taps on buy do nothing until the purchase is over.
    view->hold = true;
    ASSERT_TRUE(dialog->PurchaseButton->Press());
    // The result of this tap is not checked; what matters is that no second purchase starts, which
    // the count shows.
    dialog->PurchaseButton->Press();
    EXPECT_EQ(view->cardPurchases, 1);
    // Released before the pending purchase is completed, so that the next tap goes through to the
    // real one.
    view->hold = false;
    auto pending = view->pending;
    // Ends the held purchase without a response: nothing was bought, and the dialog accepts taps
    // again.
    pending->SetResult(std::nullopt);
    Frame();

    dialog->PurchaseButton->Press();
    Frame();
    // One held call and one real one; the tap in between never got this far.
    EXPECT_EQ(view->cardPurchases, 2);
    EXPECT_EQ(Amount(kHard), 0);
    EXPECT_EQ(Amount(kEmber), copies + 1);
    EXPECT_EQ(Dialog("OverlayRewards"), nullptr) << "a card shows no rewards dialog";
    // One copy has been bought since the list was filled, so the price has moved from 10 to 10
    // plus 5. Both the list behind the dialog and the dialog itself must be redrawn.
    EXPECT_EQ(Text(Item("Cards", kEmber), "Price/Amount"), "15") << "the list shows the next price";
    EXPECT_EQ(Text(dialog->gameObject(), "Card/Buy/Price/Amount"), "15") << "and so does the dialog";
}

TEST_F(StoreViewTest, TheRefreshCountdownChangesAtMostOncePerSecond) {
    OpenStore();
    Engine::GameObject* root = view->gameObject();
    // Starts with the text on show, so the list always has a last entry to compare with.
    std::vector<std::string> seen{Text(root, "Scroll/Viewport/Content/CardsTitle/Refresh")};
    // 40 steps of 100 milliseconds update the screen ten times a second, so a text that changed
    // with each update would fill the list quickly.
    for (int step = 0; step < 40; ++step) {
        Step(100);
        view->UpdateView();
        const std::string text = Text(root, "Scroll/Viewport/Content/CardsTitle/Refresh");
        // Only changes are noted. The first text plus one change in each of the four seconds makes
        // five entries at most.
        if (text != seen.back()) seen.push_back(text);
    }
    // Four seconds of frames: the text changed at most once a second.
    EXPECT_LE(seen.size(), 5u);
}

} // namespace
} // namespace StoreTest
