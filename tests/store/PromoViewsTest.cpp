// The views of the promotional deals on their shipped templates: the deal dialog (time text,
// reward layouts, closing, buying), the gameplay screen's deal buttons and the store's banners.
#include "store/StoreWorld.h"

#include "collection/DragonAttractionEntityPair.h"
#include "collection/DragonCardView.h"
#include "engine/assets/Resources.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/content/CindervaleDatabaseService.h"
#include "kernel/ConfigService.h"
#include "kernel/MessageConstants.h"
#include "localization/ScriptLocalization.h"
#include "stage/DragonData.h"
#include "stage/DragonInstance.h"
#include "stage/HudGameplayView.h"
#include "store/StoreView.h"
#include "store/promotions/CindervalePromoService.h"
#include "store/promotions/PromoBannerView.h"
#include "store/promotions/PromoDeal.h"
#include "store/promotions/PromoDealListView.h"
#include "store/promotions/PromoDealOverlay.h"
#include "support/engine/LogLines.h"
#include "tests/support/engine/TestPaths.h"
#include "ui/core/UIService.h"
#include "ui/hud/RewardOverlay.h"

namespace StoreTest {
namespace {

using Ticwork::Cindervale::CindervalePromoService;
using Ticwork::Cindervale::PromoBannerViewItem;
using Ticwork::Cindervale::PromoDeal;
using Ticwork::Cindervale::PromoDealListViewItem;
using Ticwork::Cindervale::PromoDealOverlay;
using eAction = Cindervale::ActionEnum::eAction;
namespace UI = Brasswick::UI;

// The card is a currency and the dragon a character; the database below ties them through
// _associatedCurrencyIds. Rewards name the card while views are expected to show the dragon, so
// both ids must match the ones spelled out in the JSON text.
constexpr const char* kEmberCard = "mg01_card_character_ember";
constexpr const char* kEmber = "mg01_character_ember";

// The store database with an ember dragon and deals of one, three and five rewards, a dragon
// reward and a banner whose broker is the ember dragon.
std::string PromoDatabase() {
    // Works on a copy of the shared store database, so the additions exist for these tests only.
    std::string text = kStoreDatabase;
    // Inserts after the first occurrence of the anchor, which must match character for character.
    // A missing anchor records a failure and leaves the text as it was, so later failures in the
    // same test may only be its echo.
    auto insertAfter = [&text](const std::string& anchor, const std::string& added) {
        const size_t at = text.find(anchor);
        EXPECT_NE(at, std::string::npos) << anchor;
        if (at != std::string::npos) text.insert(at + anchor.size(), added);
    };
    // The anchor spans a line break and the indentation after it, so reformatting the shared
    // database breaks the match. The new arrays go in at the top level, right after an array has
    // closed.
    insertAfter(R"("_defaultAvailable": true}}
  ],)", R"(
  "_rarityData": [{"type": "RarityDataAsset", "_data": {"_id": "shrd_character_common"}}],
  "_upgradeableCurrencyData": [
    {"type": "ShowcaseUpgradeableCurrencyDataAsset", "_data": {"_id": "mg01_card_character_ember", "_rarityId": "shrd_character_common",
      "_defaultAvailable": true, "_upgradeLevelDatas": [{"_upgradeRequirements": [{"_requirementId": "mg01_card_character_ember", "_requiredAmount": 1}]}]}}
  ],
  "_characterData": [
    {"type": "CindervaleCharacterDataAsset", "_data": {"_id": "mg01_character_ember", "_associatedCurrencyIds": ["mg01_card_character_ember"]}}
  ],)");
    // Builds one reward object: line(kSoft, 100) gives type Currency, kSoft as the key and 100 as
    // the value. The key is pasted in unescaped, so it must hold no quotes.
    const auto line = [](const char* key, int value) {
        return std::string(R"({"_type": "Currency", "_key": ")") + key + R"(", "_value": )" + std::to_string(value) + "}";
    };
    // Shared by deal_three and deal_five. The layout test expects the rewards in exactly this
    // order, soft, game, hard.
    const std::string three = line(kSoft, 100) + ", " + line(kGame, 200) + ", " + line(kHard, 300);
    // The text starts with a comma because it continues an array after its last entry. All four
    // deals cost 5 of the hard currency and last 600 seconds, the number behind the times the
    // tests expect.
    insertAfter(R"("_goalId": "goal"}})", R"(,
    {"type": "PromoDealDataAsset", "_data": {"_id": "deal_three", "_productClass": "InAppPurchase", "_priceCurrencyCode": "shrd_currency_hard", "_priceValue": 5,
      "_displayName": "TXT_DEAL", "_buttonName": "TXT_DEALS", "_rewards": [)" + three + R"(], "_duration": 600}},
    {"type": "PromoDealDataAsset", "_data": {"_id": "deal_five", "_productClass": "InAppPurchase", "_priceCurrencyCode": "shrd_currency_hard", "_priceValue": 5,
      "_rewards": [)" + three + ", " + line(kSoft, 400) + ", " + line(kGame, 500) + R"(], "_duration": 600}},
    {"type": "PromoDealDataAsset", "_data": {"_id": "deal_dragon", "_productClass": "InAppPurchase", "_priceCurrencyCode": "shrd_currency_hard", "_priceValue": 5,
      "_rewards": [)" + line(kEmberCard, 1) + ", " + line(kSoft, 100) + R"(], "_duration": 600}},
    {"type": "StoreBannerPromoDealDataAsset", "_data": {"_id": "deal_banner_ember", "_productClass": "InAppPurchase", "_priceCurrencyCode": "shrd_currency_hard", "_priceValue": 5,
      "_rewards": [)" + line(kSoft, 100) + R"(], "_duration": 600, "_brokerDragonId": "mg01_character_ember"}})");
    return text;
}

// A UI service that names every screen after its object.
class PromoDialogs : public Engine::ComponentImpl<PromoDialogs, UI::UIService> {
protected:
    // Keying by object name is what lets the tests ask for "Store", "OverlayOk" and the like; two
    // views whose objects share a name would compete for one key.
    void AddToDictionary(UI::ViewBase* view) override { CheckAddView<UI::ViewBase>(view->gameObject()->name(), view); }
};
ENGINE_CLASS(PromoDialogs, UI::UIService);

// A live dragon that records what it was told to play.
class ActingDragon : public Engine::ComponentImpl<ActingDragon, Cindervale::DragonInstance> {
public:
    std::vector<eAction> played;
    // Records the action without calling the base class, so a bare game object with no model
    // behind it is enough.
    void PlayAnimationFromAction(eAction action, bool forceLoop = false) override {
        (void)forceLoop;
        played.push_back(action);
    }
    ENGINE_JSON_FIELDS(ActingDragon, Cindervale::DragonInstance)
};
ENGINE_CLASS(ActingDragon, Cindervale::DragonInstance);
ENGINE_COMPONENT(ActingDragon);

// The fixture binds its services in BindMore, but content and deals exist only after Load, which
// each test calls first. ShowDeal, Screen and Store then bring up the view under test, and Step or
// Frames move time on.
class PromoViewsTest : public StoreWorld {
protected:
    std::string Database() const override { return PromoDatabase(); }
    void BindMore() override {
        database = kernel->Bind<Cindervale::CindervaleDatabaseService>(false, true);
        // The gameplay tuning: how many deals the gameplay screen lists.
        kernel->Bind<Brasswick::Core::ConfigService>();
        // The templates come from the source tree's data folder. The cache is cleared after the
        // root changes, so nothing loaded under another root is handed out.
        Engine::Resources::SetRoot(TestSupport::SourceDir() / "data");
        Engine::Resources::ClearCache();
        // The template object is needed only while binding. The ui pointer is what
        // BindFromTemplate returned, and it is used long after the template is destroyed.
        auto* uiTemplate = Engine::GameObject::Create("UITemplate");
        ui = kernel->BindFromTemplate(uiTemplate->AddComponent<PromoDialogs>(), nullptr, false, false, true);
        Engine::Object::DestroyImmediate(uiTemplate);
        // Also under its interfaces: the gameplay screen reads its deals through one.
        auto* promoTemplate = Engine::GameObject::Create("PromoTemplate");
        promo = kernel->BindFromTemplate(promoTemplate->AddComponent<CindervalePromoService>(), nullptr, false, true);
        Engine::Object::DestroyImmediate(promoTemplate);
    }
    void TearDown() override {
        // Views go first, while the services they were set up with are still bound; then the
        // deals, then the caches. The base teardown comes last because the steps before it still
        // call ui and promo.
        if (ui) ui->DestroyAllOverlays();
        for (Engine::GameObject* screen : screens) Engine::Object::DestroyImmediate(screen);
        promo->ClearContent();
        Engine::Template::ClearCache();
        Engine::Resources::ClearCache();
        // Resets the root, which is global state, so that later tests do not read from this
        // folder.
        Engine::Resources::SetRoot({});
        StoreWorld::TearDown();
    }

    // The content, its ember dragon and its deals; the ember card is owned.
    void Load() {
        BindContent();
        // The dragon has to be registered before the reference maps are built, and under the same
        // id as the character in the static data.
        auto dragon = std::make_shared<Cindervale::DragonData>();
        dragon->MetadataId = kEmber;
        database->Dragons->AddObject(dragon->MetadataId, dragon);
        // The task must be complete on return, as no frame runs here. A failing ASSERT leaves only
        // Load, not the test that called it.
        ASSERT_TRUE(database->BuildReferenceMaps().IsCompletedSuccessfully());
        database->SetTicworkService(bridge);
        Wallet()->AddCurrencyAmount(kEmberCard, 1);
        LoadStore();
        // Comes after the store and the wallet are filled; the tests look up deals only once this
        // step is done.
        ASSERT_TRUE(promo->InitializeContent(context->dependencyContainer()).IsCompletedSuccessfully());
    }
    // Returns the service's own object, so activating it here is visible to every view. An unknown
    // id records a failure and gives null, and many callers use the result directly, so pass only
    // ids from the database.
    std::shared_ptr<PromoDeal> Deal(const std::string& id) {
        for (const auto& deal : promo->AllDeals())
            if (deal->staticDataId() == id) return deal;
        ADD_FAILURE() << id;
        return nullptr;
    }
    // Takes the same route as the game, through the service, and then fetches the dialog by name.
    // It does not activate the deal. The result is null if no overlay of that name and type is up.
    PromoDealOverlay* ShowDeal(const std::string& id) {
        promo->ShowDeal(Deal(id));
        return dynamic_cast<PromoDealOverlay*>(ui->GetOverlay(CindervalePromoService::OverlayPromoDeal));
    }
    template <class View>
    View* Screen(const std::string& name) {
        // Loading and lookup use the same name, which works because PromoDialogs registers views
        // under their object's name.
        ui->PreLoadViews(std::vector<std::string>{name});
        auto* view = dynamic_cast<View*>(ui->GetView(name));
        EXPECT_NE(view, nullptr) << name;
        // Remembers the screen for TearDown, which destroys it; a test must not destroy it as
        // well.
        if (view != nullptr) screens.push_back(view->gameObject());
        return view;
    }
    // The store screen, set up for the stage: it presents purchase outcomes.
    Cindervale::StoreView* Store() {
        // This local hides the inherited member of the same name, the scripted cloud store that
        // the tests feed through Answer and Fail.
        auto* store = Screen<Cindervale::StoreView>("Store");
        if (store != nullptr) store->Initialize(nullptr, context->dependencyContainer());
        return store;
    }
    void Frames(int count) {
        // Takes many short steps rather than one long one, so work started in one frame can carry
        // on in the next. Frames(10) covers 330 ms.
        for (int i = 0; i < count; ++i) Step(33);
    }
    // A dialog that is on its way out still counts as an overlay but not as open. Where a test
    // compares GetOverlay with null instead, it demands that the overlay is gone altogether.
    bool Open(const std::string& name) const {
        UI::OverlayBase* dialog = ui->GetOverlay(name);
        return dialog != nullptr && !dialog->IsDismissing();
    }
    // Keeps a missing label apart from a blank one: a check against an empty string passes only if
    // the label exists.
    static std::string Text(const Engine::Ref<Engine::Label>& label) { return label ? label->text() : "<none>"; }
    // Uses the game's own formatter, so the tests check which time is shown and not how it is
    // written.
    static std::string TimeText(int64_t ms) {
        return Brasswick::Core::DateTimeUtility::GetTwoValueTime(Engine::TimeSpan::FromMilliseconds(ms), " ");
    }

    std::shared_ptr<Cindervale::CindervaleDatabaseService> database;
    UI::UIService* ui = nullptr;
    CindervalePromoService* promo = nullptr;
    // Screens made by Screen, kept so that TearDown can destroy them even when a test stops early.
    std::vector<Engine::GameObject*> screens;
    TestSupport::LogLines log;
};

TEST_F(PromoViewsTest, TheGameplayButtonsListActiveDealsWithTheirTimeAndOpenTheirDialog) {
    Load();
    auto* gameplay = Screen<Cindervale::CindervaleGameplayView>("Gameplay");
    ASSERT_NE(gameplay, nullptr);
    gameplay->Initialize(context->dependencyContainer());
    // The screen is active before any deal is, so its list has to pick up deals that start later,
    // and without a frame in between.
    gameplay->Activate();
    Deal("deal_three")->Activate();
    Deal("deal_once")->Activate();
    Deal("deal_banner")->Activate();
    auto* list = dynamic_cast<Ticwork::Cindervale::PromoDealListView*>(gameplay->_promoDealList.Get());
    ASSERT_NE(list, nullptr) << "the screen's template lists its deals";
    ASSERT_EQ(list->Count(), 2) << "active deals, banners left out";
    PromoDealListViewItem* timed = nullptr;
    PromoDealListViewItem* once = nullptr;
    // Sorts the two items by kind, so the test does not depend on list order. If both were of one
    // kind, the other pointer would stay null and the next line would catch it.
    for (const auto& item : list->ListItems) (item->Deal()->oneTime() ? once : timed) = item.Get();
    ASSERT_TRUE(timed && once);
    EXPECT_EQ(Text(timed->Text), Brasswick::Core::Localization::ScriptLocalization::Get("TXT_DEALS"));
    EXPECT_EQ(Text(timed->TimeText), TimeText(600000));
    EXPECT_EQ(Text(once->TimeText), "") << "a one-time deal shows no time";

    // The framework clock refreshes the time every half second.
    Step(30000);
    // 600000 ms at the start less the 30000 ms just stepped leaves 570000.
    EXPECT_EQ(Text(timed->TimeText), TimeText(570000));
    EXPECT_EQ(Text(once->TimeText), "");

    ASSERT_TRUE(once->Button->Press());
    auto* dialog = dynamic_cast<PromoDealOverlay*>(ui->GetOverlay(CindervalePromoService::OverlayPromoDeal));
    ASSERT_NE(dialog, nullptr) << "a main content's deal opens OverlayPromoDeal";
    // Compares the deal objects themselves, not just their ids.
    EXPECT_EQ(dialog->deal(), Deal("deal_once"));
    EXPECT_EQ(Text(dialog->TimeText), "") << "nor does its dialog";
}

TEST_F(PromoViewsTest, TheDialogShowsTheDealAndCountsItsTimeDown) {
    Load();
    auto deal = Deal("deal_three");
    deal->Activate();
    PromoDealOverlay* dialog = ShowDeal("deal_three");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Text(dialog->PackNameText), Brasswick::Core::Localization::ScriptLocalization::Get("TXT_DEAL"));
    EXPECT_EQ(Text(dialog->PriceText), "5");
    EXPECT_EQ(Text(dialog->PerceivedValueText), "5");
    EXPECT_EQ(Text(dialog->TimeText), TimeText(600000));
    Step(60000);
    // One minute of the ten has gone: 600000 - 60000 = 540000.
    EXPECT_EQ(Text(dialog->TimeText), TimeText(540000));
    // Once the dialog is gone, nothing of it stays on the clock.
    Engine::Object::DestroyImmediate(dialog->gameObject());
    Step(1000);
    // Only 61 of the 600 seconds have passed, so the deal is still running; losing its dialog must
    // not end it.
    EXPECT_TRUE(deal->isActive());
}

TEST_F(PromoViewsTest, TheRewardCountPicksItsLayoutAndFillsItsSlotsInOrder) {
    Load();
    struct Case {
        const char* deal;
        std::vector<std::string> rewards;  // empty: more rewards than layouts
    };
    // Layout n + 1 holds n + 1 rewards and there are four layouts, so the five rewards of
    // deal_five fit none and the list must stay empty.
    const Case cases[] = {
        {"deal_minute", {kSoft}},
        {"deal_three", {kSoft, kGame, kHard}},
        {"deal_five", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deal);
        PromoDealOverlay* dialog = ShowDeal(c.deal);
        ASSERT_NE(dialog, nullptr);
        auto* rewards = dialog->RewardListView.Get();
        ASSERT_NE(rewards, nullptr);
        ASSERT_EQ(rewards->ListParents.size(), 4u);
        EXPECT_EQ(rewards->Count(), static_cast<int>(c.rewards.size()));
        for (size_t n = 0; n < rewards->ListParents.size(); ++n) {
            Engine::Transform* layout = rewards->ListParents[n].Get();
            // With three rewards only index 2 is chosen. With an empty expectation no layout is,
            // and all four must be inactive.
            const bool chosen = !c.rewards.empty() && n + 1 == c.rewards.size();
            EXPECT_EQ(layout->gameObject()->activeSelf(), chosen) << "layout " << n + 1;
            for (int slot = 0; slot < layout->childCount(); ++slot) {
                Engine::Transform* holder = layout->GetChild(slot);
                // Slots must be empty in every layout that was not chosen, and also past the last
                // reward in the one that was.
                if (!chosen || static_cast<size_t>(slot) >= c.rewards.size()) {
                    EXPECT_EQ(holder->childCount(), 0) << "layout " << n + 1 << " slot " << slot;
                    continue;
                }
                ASSERT_EQ(holder->childCount(), 1) << "slot " << slot;
                auto* item = holder->GetChild(0)->gameObject()->GetComponent<UI::RewardListViewItem>();
                ASSERT_NE(item, nullptr);
                ASSERT_NE(item->RewardBaseData(), nullptr);
                EXPECT_EQ(item->RewardBaseData()->RewardID, c.rewards[static_cast<size_t>(slot)]) << "slot " << slot;
            }
        }
        // Clears the dialog before the next case, so that ShowDeal cannot find the previous one
        // under the same name.
        ui->DestroyAllOverlays();
    }
    // Exactly one line, from deal_five; the other two cases find their layout and must not log it.
    EXPECT_EQ(log.Count("List parent not found for 5 objects."), 1u);
}

TEST_F(PromoViewsTest, ADragonRewardRendersWithTheDialogCameraAndEntersOnceItsDragonIsThere) {
    Load();
    PromoDealOverlay* dialog = ShowDeal("deal_dragon");
    ASSERT_NE(dialog, nullptr);
    auto* rewards = dialog->RewardListView.Get();
    ASSERT_EQ(rewards->Count(), 2);
    // The card is the deal's first reward, so it is item 0; the soft currency follows it.
    auto* reward = dynamic_cast<UI::DragonRewardListViewItem*>(rewards->ListItems[0].Get());
    ASSERT_NE(reward, nullptr) << "the card reward gets the dragon card";
    Cindervale::DragonCardViewItem* card = reward->DragonCardView.Get();
    ASSERT_NE(card, nullptr);
    ASSERT_NE(rewards->AnimatedDragonCamera.Get(), nullptr);
    EXPECT_EQ(card->DragonInstanceCamera.Get(), rewards->AnimatedDragonCamera.Get());
    EXPECT_TRUE(card->ShowDragonImageIfEgg);
    ASSERT_NE(card->CharacterData(), nullptr);
    // The reward names the card, yet the view must arrive at the dragon that lists this card among
    // its currencies.
    EXPECT_EQ(card->CharacterData()->id(), kEmber);
    ASSERT_TRUE(card->OnModelSpawned) << "the entrance waits for the live dragon";
    auto* spawned = Engine::GameObject::Create("spawned")->AddComponent<ActingDragon>();
    // The test plays the part of the model loader: it sets the instance first and then fires the
    // callback, which is expected to find the dragon through the card.
    card->DragonModelInstance = Engine::Ref<Cindervale::DragonInstance>(spawned);
    card->OnModelSpawned(*card);
    EXPECT_EQ(spawned->played, std::vector<eAction>{eAction::Entrance});
    // Lets go of the dragon before it is destroyed, so the card does not keep a reference to it.
    card->DragonModelInstance = nullptr;
    Engine::Object::DestroyImmediate(spawned->gameObject());
}

TEST_F(PromoViewsTest, ClosingTheDialogEndsAOneTimeDealOnly) {
    Load();
    struct Case {
        const char* deal;
        bool activeAfter;
    };
    for (const Case& c : {Case{"deal_once", false}, Case{"deal_three", true}}) {
        SCOPED_TRACE(c.deal);
        Deal(c.deal)->Activate();
        PromoDealOverlay* dialog = ShowDeal(c.deal);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->IgnoreButton->Press());
        EXPECT_FALSE(Open(CindervalePromoService::OverlayPromoDeal));
        EXPECT_EQ(Deal(c.deal)->isActive(), c.activeAfter);
        // Runs a few frames so the second dialog does not open in the same frame in which the
        // first was dismissed.
        Frames(3);
    }
}

TEST_F(PromoViewsTest, AFailedPurchaseKeepsTheDealAndTheDialogAndTakesTheWaitingDialogAway) {
    Load();
    ASSERT_NE(Store(), nullptr);
    auto deal = Deal("deal_three");
    // Activated once for all cases: each failure has to leave the deal running for the next.
    deal->Activate();
    struct Case {
        const char* name;
        double gems;
        std::function<void()> script;
        const char* errorDialog;
    };
    // In the first case the cloud has a good answer ready and the price is 5, so only the missing
    // gem can stop the purchase. The second fails by a reported error, the third by an exception.
    const Case cases[] = {
        {"not enough gems", 4, [this] { store->Answer({{"Currency", kSoft, 100}}); }, "OverlayOk"},
        {"the cloud refuses", 5, [this] { store->Fail("down"); }, "OverlayOk"},
        {"the cloud call throws", 5, [this] { store->fault = "the line is cut"; }, "OverlayOk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetAmount(kHard, c.gems);
        c.script();
        PromoDealOverlay* dialog = ShowDeal("deal_three");
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->BuyButton->Press());
        Frames(10);
        EXPECT_TRUE(deal->isActive());
        EXPECT_TRUE(Open(CindervalePromoService::OverlayPromoDeal));
        EXPECT_EQ(ui->GetOverlay("OverlayWaiting"), nullptr);
        EXPECT_EQ(ui->GetOverlay("OverlayRewards"), nullptr);
        EXPECT_EQ(ui->GetOverlay("OverlayOk") != nullptr, std::string(c.errorDialog) == "OverlayOk");
        EXPECT_EQ(Amount(kHard), c.gems) << "nothing is spent";
        EXPECT_EQ(Amount(kSoft), 0);
        ui->DestroyAllOverlays();
        // Removes the fault explicitly, so a case added after the throwing one starts without it.
        store->fault.reset();
        Frames(2);
    }
    // Only the thrown error is logged this way, with the exception's text at the end; the other
    // two failures must not add such a line.
    EXPECT_EQ(log.Count("[PromoDealOverlay][BuyPromoAsync] Error: the line is cut"), 1u);
}

TEST_F(PromoViewsTest, ABoughtDealEndsClosesItsDialogAndShowsItsRewards) {
    Load();
    ASSERT_NE(Store(), nullptr);
    // Counts the success message; exactly 1 is expected, so a purchase announced twice fails as
    // well.
    int announced = 0;
    Brasswick::Core::Messenger::AddListener<>(
        Brasswick::Core::MessageConstants::Name(Brasswick::Core::MessageConstants::eMessageConstant::PromoPurchaseSuccessful),
        [&announced]() { ++announced; });
    // A deal of a class that asks for confirmation first.
    auto deal = Deal("deal_minute");
    deal->Activate();
    // Just enough for the deal: the balance must end at 0. The 900 soft currency checked below is
    // the amount in the cloud's answer.
    SetAmount(kHard, 15);
    store->Answer({{"Currency", kSoft, 900}});
    PromoDealOverlay* dialog = ShowDeal("deal_minute");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->BuyButton->Press());
    auto* confirm = dynamic_cast<UI::YesNoOverlay*>(ui->GetOverlay("OverlayYesNo"));
    ASSERT_NE(confirm, nullptr) << "a gem pack deal is confirmed first";
    // The purchase goes on only from here, so the results are checked after this press and the
    // frames that follow.
    ASSERT_TRUE(confirm->YesButton->Press());
    Frames(10);
    EXPECT_FALSE(deal->isActive());
    EXPECT_FALSE(Open(CindervalePromoService::OverlayPromoDeal));
    EXPECT_TRUE(Open("OverlayRewards"));
    EXPECT_EQ(ui->GetOverlay("OverlayWaiting"), nullptr);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(Amount(kHard), 0);
    EXPECT_EQ(Amount(kSoft), 900);
}

TEST_F(PromoViewsTest, ABannerShowsItsBrokerDragonOnlyWhenTheContentHasIt) {
    Load();
    // Enters the dragon by hand in the map from dragon ids to entities, before the store screen
    // opens. The pair joins the static character data with the player's dragon data registered in
    // Load.
    auto pair = std::make_shared<Ticwork::Cindervale::DragonAttractionEntityPair>();
    pair->Dragon = Resolve<Ticwork::IStaticDataManager>()->GetData<Ticwork::ICharacterData>(kEmber);
    pair->DragonData = database->DragonDataFromId(kEmber);
    ASSERT_NE(pair->Dragon, nullptr);
    database->DragonIdToDragonAttractionEntityMap[kEmber] = pair;
    Deal("deal_banner")->Activate();  // its broker is not in the content
    Deal("deal_banner_ember")->Activate();
    Cindervale::StoreView* view = Store();
    ASSERT_NE(view, nullptr);
    view->Activate();
    Frames(1);
    auto* banners = view->_promoBannerView.Get();
    ASSERT_NE(banners, nullptr);
    EXPECT_TRUE(banners->gameObject()->activeSelf());
    ASSERT_EQ(banners->Count(), 2);
    for (const auto& banner : banners->ListItems) {
        // Derives the expectation from each banner's deal, so the order of the banners does not
        // matter.
        const bool ember = banner->PromoDeal()->staticDataId() == "deal_banner_ember";
        SCOPED_TRACE(banner->PromoDeal()->staticDataId());
        EXPECT_EQ(banner->gameObject()->name(), banner->PromoDeal()->staticDataId()) << "named as products are";
        EXPECT_EQ(Text(banner->_priceRichText), "5");
        EXPECT_EQ(banner->hasBrokerDragon(), ember);
        // The dragon card is part of both banners; without a broker it has to be present but
        // inactive.
        EXPECT_EQ(banner->DealBrokerDragon->gameObject()->activeSelf(), ember);
        if (ember) {
            ASSERT_NE(banner->DealBrokerDragon->CharacterData(), nullptr);
            EXPECT_EQ(banner->DealBrokerDragon->CharacterData()->id(), kEmber);
            EXPECT_FALSE(banner->DealBrokerDragon->ShowDragonActorView);
        }
    }
    // Closes the store while its services are still bound, before TearDown takes the screen away.
    view->DeActivate();
}

TEST_F(PromoViewsTest, ABoughtBannerWaitsForItsRewardsThenTakesOffAndGoes) {
    Load();
    auto pair = std::make_shared<Ticwork::Cindervale::DragonAttractionEntityPair>();
    pair->Dragon = Resolve<Ticwork::IStaticDataManager>()->GetData<Ticwork::ICharacterData>(kEmber);
    pair->DragonData = database->DragonDataFromId(kEmber);
    database->DragonIdToDragonAttractionEntityMap[kEmber] = pair;
    auto deal = Deal("deal_banner_ember");
    deal->Activate();
    Cindervale::StoreView* view = Store();
    ASSERT_NE(view, nullptr);
    view->Activate();
    Frames(1);
    auto* banners = view->_promoBannerView.Get();
    ASSERT_EQ(banners->Count(), 1);
    PromoBannerViewItem* banner = banners->ListItems[0].Get();
    auto* broker = Engine::GameObject::Create("broker")->AddComponent<ActingDragon>();
    // This reference and kept below turn false once their objects are destroyed. The raw broker
    // and banner pointers do not, so they must not be used after the banner has gone.
    Engine::Ref<ActingDragon> brokerAlive(broker);
    banner->DealBrokerDragon->DragonModelInstance = Engine::Ref<Cindervale::DragonInstance>(broker);
    Engine::Ref<PromoBannerViewItem> kept(banner);

    Step(600);  // a periodic flush stores the running deal's record
    const std::string savedId = deal->promoDealSavedData()->savedId();
    // Proves that the record exists before the purchase; without this, the later check that it is
    // empty could pass for a record that was never stored.
    ASSERT_NE(backend->GetUserData(savedId, false), "");
    SetAmount(kHard, 5);
    store->Answer({{"Currency", kSoft, 100}});
    ASSERT_TRUE(banner->SelectionButton->Press());
    Frames(10);
    EXPECT_TRUE(Open("OverlayRewards"));
    EXPECT_EQ(Amount(kSoft), 100);
    // Off at once, its record gone: a restart while the rewards show does not sell it again.
    EXPECT_FALSE(deal->isActive());
    EXPECT_EQ(backend->GetUserData(savedId, false), "");
    EXPECT_TRUE(broker->played.empty()) << "the banner waits while its rewards show";

    // Dismissing the rewards is what releases the banner: the broker had played nothing until now.
    ui->GetOverlay("OverlayRewards")->DismissSelected();
    Frames(3);
    EXPECT_FALSE(deal->isActive());
    ASSERT_TRUE(kept) << "the banner plays its purchase first";
    // The banner is still visible while its dragon takes off, so its button must no longer accept
    // a press.
    EXPECT_FALSE(banner->SelectionButton->interactable());
    EXPECT_EQ(broker->played, std::vector<eAction>{eAction::TakeOff});
    // Long enough for the take-off wait to run out, after which the banner destroys itself
    // together with the dragon it holds.
    Step(1000);
    EXPECT_FALSE(kept) << "and then goes";
    EXPECT_FALSE(brokerAlive) << "with its dragon";
    EXPECT_EQ(banners->Count(), 0);
    // This was the only banner, so the whole banner view has to hide along with it.
    EXPECT_FALSE(banners->gameObject()->activeSelf());
    view->DeActivate();
}

} // namespace
} // namespace StoreTest
