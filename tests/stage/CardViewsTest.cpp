// Card views on the three-nest test stage, with the game's own UI service colours (its shipped
// template), the shipped rewards dialog and the English texts: the dragon reward card's rarity,
// new tag and requirement bar, the nest reward card's card, the currency reward card's colours,
// the unowned portrait's colour, the details dialog's cost tint (also drawn in the shipped dialog)
// and the card store's level.
// The second dragon's card is legendary; a "potions" currency is tagged first with a tag that
// names no category and then as the soft currency.
#include <cstdlib>
#include <string>
#include <vector>

#include "collection/AttractionListViewItemUI.h"
#include "collection/DragonCardDetailView.h"
#include "collection/DragonCardView.h"
#include "collection/RequirementListView.h"
#include "collection/UpgradeableCurrencyListViewItem.h"
#include "economy/IProducerEntities.h"
#include "engine/animation/Timeline.h"
#include "engine/core/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/content/RewardData.h"
#include "store/CardStoreInfo.h"
#include "store/StoreListItems.h"
#include "tests/stage/StageWindowSupport.h"
#include "ui/hud/RewardListViewItem.h"
#include "ui/hud/RewardOverlay.h"
#include "ui/widgets/FillableBar.h"
#include "ui/widgets/TicworkNumbers.h"

namespace {

using namespace StageWorld;
using Brasswick::UI::RewardOverlay;

// This id must exist in the stage's content: CardDatabase gives the rarity only to a record that
// matches it and adds none of its own.
constexpr const char* kLegendaryCard = "mg01_card_character02";

// Extends the stage's content in memory and returns it as JSON text. It has to be installed before
// the stage is entered, which SetUp takes care of.
std::string CardDatabase() {
    auto db = ContentDatabase();
    // Appends a record with a type and an id and returns a pointer to it for further fields. The
    // pointer refers to an element inside the list, so it should be used before another record is
    // added to that same list.
    auto record = [&](const char* list, const std::string& type, const std::string& id) {
        auto entry = Engine::Json::Value::object();
        entry["type"] = type;
        entry["_data"]["_id"] = id;
        db[list].push_back(entry);
        return &db[list].back();
    };
    record("_rarityData", "RarityDataAsset", "shrd_character_legendary");
    // The potions record below names these two tags, so both need records of their own.
    for (const char* tag : {"shrd_tag_currency_global", "shrd_tag_currency_soft"}) record("_tagData", "TagDataAsset", tag);
    auto* potions = record("_currencyData", "CurrencyDataAsset", "potions");
    (*potions)["_data"]["_tagIds"] = Engine::Json::Value::array({"shrd_tag_currency_global", "shrd_tag_currency_soft"});
    (*potions)["_data"]["_defaultAvailable"] = true;
    // Iterates by reference so that the change lands in the database and not in a copy.
    for (auto& card : db["_upgradeableCurrencyData"])
        if (card["_data"]["_id"] == kLegendaryCard) card["_data"]["_rarityId"] = "shrd_character_legendary";
    return db.dump();
}

// The id serves as both the reward's id and its type string. The amount text is cut to whole
// units, so 5 reads "5" and a fraction would be lost.
std::shared_ptr<Cindervale::RewardData> Reward(const std::string& id, double amount) {
    auto reward = std::make_shared<Cindervale::RewardData>();
    reward->RewardID = id;
    reward->RewardTypeString = id;
    reward->RewardAmount = amount;
    reward->RewardAmountString = std::to_string(static_cast<int>(amount));
    return reward;
}

class CardViews : public World {
protected:
    void SetUp() override {
        // The base sets up the world first; the content is replaced and the colours are assigned
        // on top of it. Tests call EnterStage themselves, so they can still change the starting
        // conditions.
        World::SetUp();
        ReplaceContentDatabase(CardDatabase());
        // The colours of the game's UI service template.
        shippedUI = Engine::Template::Load("Prefabs/Services/UIServiceTemplate");
        ASSERT_NE(shippedUI, nullptr);
        auto* shipped = shippedUI->root()->GetComponent<Brasswick::UI::CindervaleUIService>();
        ASSERT_NE(shipped, nullptr);
        // Only the colour tables are taken over from the shipped service; the rest of the test's
        // UI service stays as the base made it.
        ui->DragonColorData = shipped->DragonColorData;
        ui->CurrencyColorData = shipped->CurrencyColorData;
        ASSERT_NE(ui->CurrencyColorData, nullptr) << "the template holds the currency card colours";

        UseEnglishTexts();
    }

    // The shipped rewards dialog with one reward, revealed at once; the previous one closed.
    template <class Item>
    Item* RevealAlone(const std::string& id, double amount) {
        // An open rewards dialog is dismissed first, and two steps pass before the next one is
        // shown, so each call starts with a dialog holding one reward only.
        if (ui->CheckOverlay(RewardOverlay::kOverlayRewards)) ui->DismissOverlay(RewardOverlay::kOverlayRewards);
        Step(2);
        auto* dialog = dynamic_cast<RewardOverlay*>(ui->ShowOverlay(RewardOverlay::kOverlayRewards));
        EXPECT_NE(dialog, nullptr);
        // A function that returns a value cannot use the ASSERT macros, so the null case is left
        // by hand after the expectation has recorded it.
        if (dialog == nullptr) return nullptr;
        dialog->PopulateRewards({Reward(id, amount)});
        EXPECT_EQ(dialog->RewardListView->ListItems.size(), 1u);
        // front() on an empty list is undefined, hence the check, even though the expectation
        // above has already reported the wrong size.
        Item* item = dialog->RewardListView->ListItems.empty()
                         ? nullptr
                         : dynamic_cast<Item*>(dialog->RewardListView->ListItems.front().Get());
        // The cast also fails when the list chose another kind of row, so this checks that the
        // reward's id led to the expected card type.
        EXPECT_NE(item, nullptr) << id;
        return item;
    }
    // Walks from the level item through its requirement list and card slot to the progress bar. A
    // gap at any step gives null, so callers need just one check.
    static Brasswick::UI::FillableBar* CardBar(Cindervale::UpgradeableCurrencyListViewItem* level) {
        auto* list = level ? level->RequirementsListView.Get() : nullptr;
        auto* slot = list ? list->CardRequirement.Get() : nullptr;
        return slot ? slot->ProgressBar.Get() : nullptr;
    }
    // Reads the fill of the image, which moves during the animation, and not the bar's value. A
    // bar without a foreground gives -1, which no expected fraction can match.
    static float Drawn(Brasswick::UI::FillableBar* bar) { return bar->Foreground ? bar->Foreground->fillAmount() : -1.0f; }

    // Kept as a member so that the template stays loaded for as long as the test uses the colour
    // data taken from it.
    std::shared_ptr<const Engine::Template> shippedUI;
};

TEST_F(CardViews, ADragonRewardShowsRarityForEpicAndUpNewForAnEggAndFillsItsCardBarFromBeforeTheReward) {
    EnterStage();
    // One upgrade makes this dragon a levelled one, so its reward must come without the new tag.
    // The legendary card is left without an upgrade and counts as an egg.
    Card("mg01_card_character01")->upgradeableSavedData()->Upgrade();
    struct Case {
        std::string card;
        std::string rarity;  // shown, "" for hidden
        bool isNew;
    };
    for (const Case& c : std::vector<Case>{{kLegendaryCard, "Legendary", true}, {"mg01_card_character01", "", false}}) {
        SCOPED_TRACE(c.card);
        // The amount already includes the reward of 1 shown below, so the bar has to start from 2
        // - 1 = 1.
        SetAmount(c.card, 2);  // one card before the reward, two now
        auto* item = RevealAlone<Brasswick::UI::DragonRewardListViewItem>(c.card, 1);
        ASSERT_NE(item, nullptr);
        ASSERT_EQ(item->RarityTextObjects.size(), 1u) << "the shipped card has its rarity label";
        Engine::Label* rarity = item->RarityTextObjects.front().Get();
        ASSERT_NE(rarity, nullptr);
        EXPECT_EQ(rarity->gameObject()->activeSelf(), !c.rarity.empty());
        if (!c.rarity.empty()) {
            // The text is compared only when the label is meant to be visible; for a hidden label
            // its content does not matter.
            EXPECT_EQ(rarity->text(), c.rarity);
        }
        ASSERT_NE(item->NewTag.Get(), nullptr);
        EXPECT_EQ(item->NewTag->activeSelf(), c.isNew);

        Cindervale::DragonCardViewItem* card = item->DragonCardView.Get();
        ASSERT_NE(card, nullptr);
        EXPECT_FALSE(card->SubscribeToEvents);
        // The card view holds its level item under a more general type, and only the cast gives
        // access to the requirement list.
        auto* level = dynamic_cast<Cindervale::UpgradeableCurrencyListViewItem*>(card->UpgradeableItem.Get());
        Brasswick::UI::FillableBar* bar = CardBar(level);
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(bar->gameObject()->activeInHierarchy());
        const double required = bar->MaxValueDouble();
        // With more than two cards required, neither amount fills the bar. With 4 required, for
        // example, it would go from 0.25 to 0.5.
        ASSERT_GT(required, 2.0);
        // Read before any further step, since the animation would already have moved the fill.
        EXPECT_NEAR(Drawn(bar), 1.0 / required, 1e-4) << "drawn where it stood before the reward";
        // The extra 0.2 s lets the animation end for certain before the final fill is read.
        StepSeconds(bar->FillDuration + 0.2f);
        EXPECT_NEAR(Drawn(bar), 2.0 / required, 1e-4) << "filled to the cards held now";
        EXPECT_DOUBLE_EQ(bar->CurrentValueDouble(), 2.0);
    }
}

TEST_F(CardViews, EveryShippedRewardsDialogWiresItsCardsLabelsTagBarAndColours) {
    for (const char* dialog : {"OverlayRewards", "OverlayRewardsSummary", "OverlayAscensionRewards"}) {
        SCOPED_TRACE(dialog);
        // The templates are inspected as loaded, with no stage and no dialog opened, so a missing
        // reference is reported against the dialog that lacks it.
        auto shipped = Engine::Template::Load(std::string("Prefabs/UI/Overlays/") + dialog);
        ASSERT_NE(shipped, nullptr);
        auto* list = shipped->root()->GetComponentInChildren<Brasswick::UI::CindervaleRewardListView>(true);
        ASSERT_NE(list, nullptr);
        auto* dragon = dynamic_cast<Brasswick::UI::DragonRewardListViewItem*>(list->DragonRewardTemplate.Get());
        auto* nest = dynamic_cast<Brasswick::UI::AttractionRewardListViewItem*>(list->AttractionRewardTemplate.Get());
        auto* currency = dynamic_cast<Brasswick::UI::CurrencyRewardListViewItem*>(list->CurrencyRewardTemplate.Get());
        // A template that is missing and one of the wrong type both come out of the casts as null,
        // and either one stops this test before the pointers are used.
        ASSERT_TRUE(dragon && nest && currency);
        ASSERT_NE(dragon->DragonCardView.Get(), nullptr);
        EXPECT_NE(CardBar(dynamic_cast<Cindervale::UpgradeableCurrencyListViewItem*>(dragon->DragonCardView->UpgradeableItem.Get())),
                  nullptr);
        ASSERT_EQ(dragon->RarityTextObjects.size(), 1u);
        EXPECT_NE(dragon->RarityTextObjects.front().Get(), nullptr);
        EXPECT_NE(dragon->NewTag.Get(), nullptr);
        EXPECT_NE(nest->AttractionCardView.Get(), nullptr);
        // The currency test reads the first entry as the card's background, so each dialog has to
        // provide exactly one.
        ASSERT_EQ(currency->ImagesToColor.size(), 1u);
        EXPECT_NE(currency->ImagesToColor.front().Image.Get(), nullptr);
    }
}

TEST_F(CardViews, ANestRewardShowsItsNestOnTheCardAndAnUnknownNestOnlyLogs) {
    EnterStage();
    // The reward carries the id of the nest's card, while the view must show the nest itself:
    // mg01_card_generator02 leads to mg01_generator02.
    auto* item = RevealAlone<Brasswick::UI::AttractionRewardListViewItem>("mg01_card_generator02", 1);
    ASSERT_NE(item, nullptr);
    Cindervale::AttractionListViewItemUI* card = item->AttractionCardView.Get();
    ASSERT_NE(card, nullptr) << "the shipped nest card has its card view";
    ASSERT_NE(card->GeneratorData(), nullptr);
    EXPECT_EQ(card->GeneratorData()->id(), "mg01_generator02");
    ASSERT_NE(card->AttractionData, nullptr);
    EXPECT_EQ(card->AttractionData->MetadataId, "mg01_generator02");
    EXPECT_FALSE(card->SubscribeToEvents);

    // A card whose id maps to no nest keeps the card as it was and says so.
    log.lines.clear();
    // Leaves are a plain currency and not a card. The same item is given the new reward and shown
    // by hand, so the nest from before is still there to be kept or lost.
    item->SetListObject(Brasswick::UI::ListObject::Of<Cindervale::RewardData>(Reward("leaves", 1)));
    item->ShowReward();
    ASSERT_NE(card->GeneratorData(), nullptr);
    // The nest of the first reward must still be shown; the failed lookup may not blank the card.
    EXPECT_EQ(card->GeneratorData()->id(), "mg01_generator02");
    EXPECT_EQ(log.Count("Attempt to display dragon reward but leaves is not a dragon currency"), 1u);
}

TEST_F(CardViews, ACurrencyRewardTakesTheColoursOfItsFirstTagThatNamesAColouredKind) {
    EnterStage();
    const auto& colours = ui->CurrencyColorData->CurrencyCardColors;
    using eTag = Cindervale::CategoryEnums::eTagCategory;
    // Checked before the lookups below, because at() throws when the key is missing.
    ASSERT_TRUE(colours.count(eTag::shrd_tag_currency_soft) && colours.count(eTag::shrd_tag_currency_game));
    // The first colour of a kind is the one for the background. The hex text is copied here,
    // before the table is taken away from the service further down.
    const std::string soft = colours.at(eTag::shrd_tag_currency_soft).front().ToHex();
    const std::string game = colours.at(eTag::shrd_tag_currency_game).front().ToHex();
    struct Case {
        std::string currency;
        std::string background;  // "" for the template's own
    };
    const std::string templateColour = "2E6F9EFF";  // the shipped card's own background
    // Potions carry a tag without a category first, which must be skipped in favour of the soft
    // currency tag behind it. Leaves match no coloured kind and keep the template's colour.
    for (const Case& c : std::vector<Case>{{"potions", soft}, {"coins", game}, {"leaves", ""}}) {
        SCOPED_TRACE(c.currency);
        auto* item = RevealAlone<Brasswick::UI::CurrencyRewardListViewItem>(c.currency, 5);
        ASSERT_NE(item, nullptr);
        ASSERT_FALSE(item->ImagesToColor.empty()) << "the shipped card colours its background";
        Engine::Image* background = item->ImagesToColor.front().Image.Get();
        ASSERT_NE(background, nullptr);
        // Ties the image to the background entry, so the comparison with the first colour of the
        // table is a fair one.
        EXPECT_EQ(item->ImagesToColor.front().ColourIndex,
                  static_cast<int32_t>(Brasswick::UI::CurrencyCardColorData::eCardColorIndex::Background));
        EXPECT_EQ(background->color().ToHex(), c.background.empty() ? templateColour : c.background);
    }

    // Without the colour table the card keeps its template colours and the fault is logged.
    ui->CurrencyColorData = nullptr;
    // Cleared so that the count below covers only the reveal without a table.
    log.lines.clear();
    auto* item = RevealAlone<Brasswick::UI::CurrencyRewardListViewItem>("potions", 5);
    ASSERT_NE(item, nullptr);
    // The potions took the soft colour in the loop above, so the template's colour here shows that
    // nothing was carried over from that card.
    EXPECT_EQ(item->ImagesToColor.front().Image->color().ToHex(), templateColour);
    EXPECT_EQ(log.Count("The currency card colour map is missing from the UI service"), 1u);
}

TEST_F(CardViews, AnUnownedDragonsOutlineTakesTheTablesColourAndAnOwnedOneIsWhite) {
    // Has to be set before the stage is entered, since it decides which dragons are owned at the
    // start.
    obtainedAtStart = {kDragons[0]};
    EnterStage();
    const Engine::Color unowned = ui->DragonColorData->AvailableUnownedColor;
    // If the table's colour were white as well, the two cases below could not be told apart.
    ASSERT_NE(unowned, Engine::Color::white()) << "the template sets a colour of its own";
    struct Case {
        const char* dragon;
        Engine::Color colour;
    };
    for (const Case& c : std::vector<Case>{{kDragons[2], unowned}, {kDragons[0], Engine::Color::white()}}) {
        SCOPED_TRACE(c.dragon);
        // Builds the smallest card that can show a portrait. The image is attached before the
        // dragon is assigned and Initialize runs, so it is there when the colour is applied.
        auto* item = Engine::GameObject::Create(std::string("card_") + c.dragon)->AddComponent<Cindervale::DragonCardViewItem>();
        auto* portrait = Engine::GameObject::Create("Portrait", item->transform())->AddComponent<Engine::Image>();
        item->DragonImage = Engine::Ref<Engine::Image>(portrait);
        item->SetListObject(Brasswick::UI::ListObject::Of<Ticwork::ICharacterData>(
            bridge->ResolveFromTicwork<Ticwork::IStaticDataManager>()->GetData<Ticwork::ICharacterData>(c.dragon)));
        item->Initialize();
        ASSERT_NE(item->upgradeableCurrency(), nullptr);
        EXPECT_EQ(portrait->color().ToHex(), c.colour.ToHex());
    }
}

TEST_F(CardViews, TheDetailsCostBarIsTintedByWhetherTheGameCurrencyCoversTheAutomationCost) {
    EnterStage();
    // The dialog is put together by hand with only the parts the tint needs. Those references and
    // the nest are all set before InitializeTicwork is called.
    auto* dialog = Engine::GameObject::Create("OverlayAutomationRequirements")->AddComponent<Cindervale::DragonCardDetailView>();
    auto* item = Engine::GameObject::Create("DetailsItem", dialog->transform())->AddComponent<Cindervale::DragonCardViewItem>();
    item->SetListObject(Brasswick::UI::ListObject::Of<Ticwork::ICharacterData>(
        bridge->ResolveFromTicwork<Ticwork::IStaticDataManager>()->GetData<Ticwork::ICharacterData>(kDragons[0])));
    auto* bar = Engine::GameObject::Create("Bar", dialog->transform())->AddComponent<Brasswick::UI::TicworkFillableBar>();
    auto* fill = Engine::GameObject::Create("Fill", bar->transform())->AddComponent<Engine::Image>();
    dialog->DetailsItem = Engine::Ref<Cindervale::DragonCardViewItem>(item);
    dialog->CostRequirementFillableBar = Engine::Ref<Brasswick::UI::TicworkFillableBar>(bar);
    dialog->UpgradeableImage.Image = Engine::Ref<Engine::Graphic>(fill);
    dialog->UpgradeableImage.UpgradeableColor = Engine::Color::green();
    dialog->UpgradeableImage.NotUpgradeableColor = Engine::Color::red();
    dialog->Attraction = Generator(0);
    dialog->InitializeTicwork();
    const double cost = Generator(0)->costToAutomate();
    // Keeps cost - 1 above zero, so the short case still has some coins.
    ASSERT_GT(cost, 1.0);
    struct Case {
        double coins;
        Engine::Color tint;
    };
    // Having exactly the cost counts as covered. The third case goes back to one coin short, so a
    // tint that only ever turned green would be caught.
    for (const Case& c : std::vector<Case>{{cost - 1, Engine::Color::red()}, {cost, Engine::Color::green()},
                                           {cost - 1, Engine::Color::red()}}) {
        SCOPED_TRACE(c.coins);
        SetAmount("coins", c.coins);
        dialog->UpdateView();
        EXPECT_EQ(fill->color().ToHex(), c.tint.ToHex());
        // The bar's maximum stays at the cost whatever the coins are; only the tint and the fill
        // may follow the amount.
        EXPECT_DOUBLE_EQ(bar->MaxValueDouble(), cost);
    }
}

TEST_F(CardViews, ACardStoreItemShowsTheCardsLevelWithTheOffersOffsetUntilCleared) {
    EnterStage();
    // Raises the card to level 1, the number shown when the offer has no offset.
    Card(kLegendaryCard)->upgradeableSavedData()->Upgrade();
    auto* item = Engine::GameObject::Create("Offer")->AddComponent<Cindervale::CardStoreViewDragonItem>();
    auto* level = Engine::GameObject::Create("Level", item->transform())->AddComponent<Cindervale::UpgradeableCurrencyListViewItem>();
    auto* badge = Engine::GameObject::Create("Badge", level->transform());
    auto* text = Engine::GameObject::Create("Value", badge->transform())->AddComponent<Engine::Label>();
    // The label and its container are wired by hand, since this item does not come from the
    // shipped store template.
    level->_levelTextContainer = Engine::Ref<Engine::GameObject>(badge);
    level->_levelText = Engine::Ref<Engine::Label>(text);
    item->_upgradeableItem = Engine::Ref<Cindervale::UpgradeableCurrencyListViewItem>(level);
    struct Case {
        int32_t offset;
        std::string shown;
    };
    // The shown level is the card's level plus the offer's offset: 1 + 0 gives "1" and 1 + 1 gives
    // "2". The same item takes both offers in turn, as a reused one would.
    for (const Case& c : std::vector<Case>{{0, "1"}, {1, "2"}}) {
        SCOPED_TRACE(c.offset);
        auto info = std::make_shared<Brasswick::Store::CardStoreInfo>();
        info->Cost = 30;
        info->UpgradeableCurrency = Card(kLegendaryCard);
        info->LevelDisplayOffset = c.offset;
        item->SetListObject(Brasswick::UI::ListObject::Of<Brasswick::Store::CardStoreInfo>(info));
        item->Initialize();
        EXPECT_EQ(level->UpgradeableCurrency(), Card(kLegendaryCard));
        EXPECT_TRUE(badge->activeSelf());
        EXPECT_EQ(text->text(), c.shown);
    }
    item->ClearItem();
    EXPECT_EQ(level->UpgradeableCurrency(), nullptr) << "a pooled offer lets go of its card";

    // Both shipped card templates of the store carry the level item.
    auto store = Engine::Template::Load("Prefabs/UI/Views/Store");
    ASSERT_NE(store, nullptr);
    for (const char* name : {"Templates/CardDragonItem", "Templates/CardAttractionItem"}) {
        Engine::Transform* offer = store->root()->transform()->Find(name);
        ASSERT_NE(offer, nullptr) << name;
        // Looks for the base type of the store's card items, so that one check serves both the
        // dragon and the nest template.
        auto* shipped = offer->gameObject()->GetComponent<Cindervale::CardStoreViewItem>();
        ASSERT_NE(shipped, nullptr) << name;
        EXPECT_NE(shipped->_upgradeableItem.Get(), nullptr) << name;
    }
}

// Card views drawn in a real 540x960 window: this executable runs again under Xvfb,
// limited to one test, and reads screenshots of what it shows. Skipped where Xvfb is missing.
class CardViewsWindow : public InWindow<CardViews> {
protected:
    CardViewsWindow() : InWindow("CINDERVALE_CARD_WINDOW_INNER", "card-views") {}

    // The pixels of the object's screen box that `match` accepts.
    template <class Match>
    static int Count(const AppTests::Screenshot& shot, const Engine::GameObject* object, Match match, int* area = nullptr) {
        // The screen box counts y upwards and the screenshot counts rows downwards, so the loop
        // flips it. In a 960 px high shot, a box from y 860 to 900 covers rows 60 to 99.
        const Engine::Rect r = object->GetComponent<Engine::RectTransform>()->GetScreenRect();
        int n = 0, all = 0;
        for (int y = shot.h - static_cast<int>(r.yMax()); y < shot.h - static_cast<int>(r.yMin()); ++y)
            for (int x = static_cast<int>(r.xMin()); x < static_cast<int>(r.xMax()); ++x, ++all)
                if (x >= 0 && y >= 0 && x < shot.w && y < shot.h && match(shot.At(x, y))) ++n;
        // The area is the whole box, including pixels that fall outside the screenshot. Those can
        // never match, so a box partly off the screen lowers the share that callers work out.
        if (area) *area = all;
        return n;
    }

    // Runs in the inner process only, where a real window is open. It repeats the setup of the
    // reward test and then judges the result by its pixels.
    void DrawTheLegendaryEgg() {
        ASSERT_EQ(platform->WindowSize(), (Engine::ScreenPoint{540, 960}));
        EnterStage();
        SetAmount(kLegendaryCard, 2);
        auto* item = RevealAlone<Brasswick::UI::DragonRewardListViewItem>(kLegendaryCard, 1);
        ASSERT_NE(item, nullptr);
        // Gives the bar time to finish filling, because the shot is compared with the final
        // amount.
        StepSeconds(2.0f);
        const AppTests::Screenshot shot = Shot("legendary-egg");
        ASSERT_GT(shot.w, 0);
        // Accepts a strong red with little green; blue is not looked at.
        auto red = [](uint32_t rgb) { return ((rgb >> 16) & 0xFF) > 180 && ((rgb >> 8) & 0xFF) < 110; };
        int area = 0;
        // More than half of the tag's box has to be red, which leaves room for its lettering and
        // edges.
        EXPECT_GT(Count(shot, item->NewTag.Get(), red, &area), area / 2) << "the new tag is drawn";
        constexpr uint32_t card = 0x7A3E9E;  // the shipped dragon card's background
        Engine::GameObject* rarity = item->RarityTextObjects.front()->gameObject();
        // Letters cover only a small part of the label's box, so this counts pixels that differ
        // from the card's background and asks for just over 40 of them.
        EXPECT_GT(Count(shot, rarity, [card](uint32_t rgb) { return rgb != card; }), 40) << "the rarity is written";
        auto* level = dynamic_cast<Cindervale::UpgradeableCurrencyListViewItem*>(item->DragonCardView->UpgradeableItem.Get());
        Brasswick::UI::FillableBar* bar = CardBar(level);
        ASSERT_NE(bar, nullptr);
        auto green = [](uint32_t rgb) { return ((rgb >> 8) & 0xFF) > 180 && ((rgb >> 16) & 0xFF) < 140; };
        const int filled = Count(shot, bar->gameObject(), green, &area);
        // The green share of the bar's box should equal cards held over cards required. The
        // tolerance of 0.1 allows for the frame and soft edges.
        EXPECT_NEAR(static_cast<double>(filled) / area, 2.0 / bar->MaxValueDouble(), 0.1) << "the bar shows the cards held";
    }
};

TEST_F(CardViewsWindow, ALegendaryEggsRewardCardIsDrawnWithItsTagRarityAndBar) {
    // The outer run only starts the inner one. The name given to it has to match this test's own
    // suite and name, so both change together when the test is renamed.
    if (IsInnerRun())
        DrawTheLegendaryEgg();
    else
        RunInnerUnderXvfb("CardViewsWindow.ALegendaryEggsRewardCardIsDrawnWithItsTagRarityAndBar");
}

// The shipped details dialog of a levelled dragon, opened from its card as the collection does:
// the cost bar sits between the card's icon and its requirements, and its fill is drawn in
// the dialog's affordable colour exactly when the coins cover the nest's automation cost.
TEST_F(CardViewsWindow, TheDetailsDialogDrawsItsCostBarInTheColourOfWhetherTheCoinsCoverTheAutomationCost) {
    // Returns early in the outer run, so everything below can rely on a real window.
    if (!IsInnerRun()) {
        RunInnerUnderXvfb(
            "CardViewsWindow.TheDetailsDialogDrawsItsCostBarInTheColourOfWhetherTheCoinsCoverTheAutomationCost");
        return;
    }
    EnterStage();
    // Levels the dragon once, so the dialog is opened for a levelled dragon and not for an egg.
    Card("mg01_card_character01")->upgradeableSavedData()->Upgrade();
    auto* card = Engine::GameObject::Create("card")->AddComponent<Cindervale::DragonCardViewItem>();
    card->SetListObject(Brasswick::UI::ListObject::Of<Ticwork::ICharacterData>(
        bridge->ResolveFromTicwork<Ticwork::IStaticDataManager>()->GetData<Ticwork::ICharacterData>(kDragons[0])));
    card->Initialize();
    auto* dialog = dynamic_cast<Cindervale::DragonCardDetailView*>(card->ShowDetails());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(ui->CheckOverlay("OverlayDragonCardDetails"));
    Brasswick::UI::TicworkFillableBar* bar = dialog->CostRequirementFillableBar.Get();
    ASSERT_NE(bar, nullptr) << "the shipped dialog has the cost bar";
    ASSERT_NE(bar->Foreground.Get(), nullptr);
    // Were the tint set on another image, the colour counts below, which read the bar's
    // foreground, would say nothing about it.
    EXPECT_EQ(dialog->UpgradeableImage.Image.Get(), bar->Foreground.Get()) << "the bar's fill is the tinted image";

    // The bar lies inside the dialog's card and clear of the card's portrait, icon and requirements.
    auto box = [](const Engine::GameObject* object) {
        return object->GetComponent<Engine::RectTransform>()->GetScreenRect();
    };
    auto* details = dialog->DetailsItem.Get();
    ASSERT_NE(details, nullptr);
    auto* level = dynamic_cast<Cindervale::UpgradeableCurrencyListViewItem*>(details->UpgradeableItem.Get());
    ASSERT_NE(level, nullptr);
    // Measures the bar's parent, so whatever surrounds the bar within it has to fit as well.
    const Engine::Rect barBox = box(bar->transform()->parent()->gameObject());
    const Engine::Rect cardBox = box(details->transform()->parent()->gameObject());
    EXPECT_TRUE(barBox.xMin() >= cardBox.xMin() && barBox.xMax() <= cardBox.xMax() && barBox.yMin() >= cardBox.yMin() &&
                barBox.yMax() <= cardBox.yMax());
    for (const char* neighbour : {"DragonImage", "DragonName", "Upgradeable/Icon", "Upgradeable/Portrait",
                                  "Upgradeable/Level", "Upgradeable/Requirements", "Upgradeable/Modifiers"}) {
        // The names are paths below the details item. A renamed child stops the test here and is
        // not passed over in silence.
        Engine::Transform* other = details->transform()->Find(neighbour);
        ASSERT_NE(other, nullptr) << neighbour;
        const Engine::Rect r = box(other->gameObject());
        // Two boxes are clear of each other when one lies wholly to the left, right, below or
        // above the other; touching edges are allowed.
        EXPECT_TRUE(r.xMax() <= barBox.xMin() || r.xMin() >= barBox.xMax() || r.yMax() <= barBox.yMin() ||
                    r.yMin() >= barBox.yMax())
            << neighbour << " overlaps the cost bar";
    }

    const double cost = Generator(0)->costToAutomate();
    ASSERT_GT(cost, 1.0);
    const Engine::Color affordable = dialog->UpgradeableImage.UpgradeableColor;
    const Engine::Color lacking = dialog->UpgradeableImage.NotUpgradeableColor;
    // With equal colours, the check that no pixel has the other state's colour could never hold.
    ASSERT_NE(affordable.ToHex(), lacking.ToHex()) << "the template gives the two states colours of their own";
    auto near = [](const Engine::Color& c) {
        // The colour is captured by value, because the returned function is used after this call's
        // parameter is gone.
        return [c](uint32_t rgb) {
            // Channels run from 0 to 1 and are scaled to 0 to 255 with the fraction cut off. Each
            // may differ by up to 12: a channel of 0.5 becomes 127 and accepts 115 to 139.
            const float channels[] = {c.r, c.g, c.b};
            for (int i = 0; i < 3; ++i)
                if (std::abs(static_cast<int>((rgb >> (16 - 8 * i)) & 0xFF) - static_cast<int>(channels[i] * 255.0f)) > 12)
                    return false;
            return true;
        };
    };
    struct Case {
        double coins;
        bool covered;
    };
    // One coin short, exactly enough, then short again, so the colour has to change in both
    // directions within the same open dialog.
    for (const Case& c : std::vector<Case>{{cost - 1, false}, {cost, true}, {cost - 1, false}}) {
        SCOPED_TRACE(c.coins);
        SetAmount("coins", c.coins);
        // Nothing calls UpdateView here, unlike with the dialog built by hand: the open dialog
        // must follow the change of coins by itself, and the second lets the bar settle before the
        // shot.
        StepSeconds(1.0f);
        EXPECT_DOUBLE_EQ(bar->MaxValueDouble(), cost);
        const AppTests::Screenshot shot = Shot(c.covered ? "details-covered" : "details-short");
        ASSERT_GT(shot.w, 0);
        int area = 0;
        const int tinted = Count(shot, bar->Foreground->gameObject(), near(c.covered ? affordable : lacking), &area);
        const int other = Count(shot, bar->Foreground->gameObject(), near(c.covered ? lacking : affordable));
        // The share of the fill is coins over cost. With a cost of 100, 99 coins would give 0.99
        // and 100 coins 1.0, so the bar is nearly full in every case and the colour is what tells
        // them apart.
        EXPECT_NEAR(static_cast<double>(tinted) / area, c.coins / cost, 0.1) << "the fill is drawn in the state's colour";
        // Counted over the same box, so a fill that was only partly recoloured fails even when its
        // tinted share is within the tolerance.
        EXPECT_EQ(other, 0) << "no pixel keeps the other state's colour";
    }
}

} // namespace
