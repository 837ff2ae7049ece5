// Badges in the HUD world on the sample content: the dragon-collection badge of the shipped
// navigation bar choosing its egg card, the collection badge's currency filter, the arrows'
// distance rule, and the subscription hygiene every badge keeps (one subscription however
// often it is initialised, none once it is destroyed).
#include "tests/game/hud/HudWorld.h"

#include "ui/hud/BreadCrumbs.h"

#include "collection/DragonAttractionEntityPair.h"
#include "collection/DragonCardView.h"
#include "economy/ICharacter.h"
#include "economy/ICurrencyManager.h"
#include "economy/IUpgradeableCurrency.h"
#include "game/content/CindervaleDatabaseService.h"
#include "game/main/CindervaleMain.h"
#include "game/main/TicworkService.h"
#include "idle/StaticDataManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Brasswick::UI;
using Ticwork::Cindervale::DragonAttractionEntityPair;

// Drives the HUD's badges by changing currency amounts and then reads which dragon a badge chose
// and which mark it shows. A test calls Start first, adds dragons to the database map, gives them
// cards and, where no currency event does it, asks the badge to check again. The behaviour cases
// sit in one table and each runs in its own fixture; the two tests after it cover registration and
// subscriptions. The database map, the currencies and the bar's single dragon badge are the state
// that these steps share.
constexpr const char* kCommonA = "mg01_character01";
constexpr const char* kCommonB = "mg01_character05";
constexpr const char* kLegendary = "mg01_character04";

// Its members are public because the table's lambdas receive the fixture from outside the class;
// the two using-declarations open up inherited helpers for the same reason.
class BadgeWorld : public HudWorld::World {
public:
    using HudWorld::World::AddCurrency;
    using HudWorld::World::Currencies;

    // Called by each test instead of running in SetUp. It uses fatal assertions, so callers wrap
    // it to stop when it fails.
    void Start() {
        ASSERT_TRUE(Boot());
        ASSERT_NO_FATAL_FAILURE(SetUpStage());
        ASSERT_NE(BottomBar()->DragonsButton.Get(), nullptr);
        dragons = BottomBar()->DragonsButton->GetComponent<UIBreadCrumbDragonCollection>();
        ASSERT_NE(dragons, nullptr) << "the shipped Dragons button carries the badge";
    }
    std::shared_ptr<Ticwork::IUpgradeableCurrency> Card(const std::string& id) const {
        return Currencies()->GetCurrency<Ticwork::IUpgradeableCurrency>(id);
    }
    static std::string CardOf(const std::string& characterId) {
        // Keeps the last two characters: "mg01_character05" gives "mg01_card_character05". The id
        // has to be at least two characters long.
        return "mg01_card_character" + characterId.substr(characterId.size() - 2);
    }
    // The dragon as the database pairs it, without a nest in the stage.
    void AddDragon(const std::string& characterId) {
        auto pair = std::make_shared<DragonAttractionEntityPair>();
        pair->Dragon = bridge->ResolveFromTicwork<Ticwork::IStaticDataManager>()->GetData<Ticwork::ICharacterData>(characterId);
        pair->Currency = Card(CardOf(characterId));
        // Both halves have to be found, or a pair with a null dragon or card would enter the map
        // the badge walks.
        ASSERT_TRUE(pair->Dragon && pair->Currency) << characterId;
        database->DragonIdToDragonAttractionEntityMap[characterId] = pair;
    }
    // Enough of its own cards for the next level.
    void MakeHatchable(const std::string& characterId, double cards = 2) {
        // Sets the amount and does not add to it. The default of 2 serves the common dragons'
        // first level, while the legendary case passes 1.
        Currencies()->SetCurrencyAmount(CardOf(characterId), cards);
    }
    // The one of the two that the dragon map lists first.
    std::string FirstInMapOrder(const std::string& a, const std::string& b) const {
        // Walks the same map as the database holds, so a test does not have to assume the
        // container's order. The result is empty when neither id is listed.
        for (const auto& [id, pair] : database->DragonIdToDragonAttractionEntityMap)
            if (id == a || id == b) return id;
        return {};
    }
    std::string Chosen() const {
        const auto& pair = dragons->ActiveNotifierPair();
        return pair && pair->Dragon ? pair->Dragon->id() : std::string("<none>");
    }
    std::string ShownMark() const {
        Engine::GameObject* mark = dragons->NotificationInstance();
        // The day-one bar keeps the Dragons button hidden: the mark's own state counts.
        return mark != nullptr && mark->activeSelf() ? mark->name() : std::string("<none>");
    }
    // Makes the badge check again by calling its own reward handler; these tests need no actual
    // reward for that.
    void Refresh() { dragons->RewardLaunchReceived(nullptr); }

    // Null until Start has found the badge on the shipped button.
    UIBreadCrumbDragonCollection* dragons = nullptr;
};

// ---- the table --------------------------------------------------------------------

struct BadgeCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::function<void(BadgeWorld&)> run;
};

class Badges : public BadgeWorld, public ::testing::WithParamInterface<BadgeCase> {};

TEST_P(Badges, Behave) {
    ASSERT_NO_FATAL_FAILURE(Start());
    // The fixture passes itself to the case, so a row can use the helpers as if it were a test
    // body.
    GetParam().run(*this);
}

std::string CaseName(const ::testing::TestParamInfo<BadgeCase>& info) { return info.param.name; }

const BadgeCase kBadgeCases[] = {
    {"EqualTopRarityPicksTheFirstInMapOrderAndKeepsItWhileTheTopRarityStays",
     [](BadgeWorld& w) {
         w.AddDragon(kCommonA);
         w.AddDragon(kCommonB);
         const std::string first = w.FirstInMapOrder(kCommonA, kCommonB);
         const std::string second = first == kCommonA ? kCommonB : kCommonA;
         // Both become hatchable while the badge is not listening, the later one first.
         w.dragons->Shutdown();
         // The later dragon gets its cards first, so a badge that chose by order of arrival
         // instead of map order would pick the wrong one.
         w.MakeHatchable(second);
         w.MakeHatchable(first);
         // Initialising also makes the badge check, so the choice is there without a refresh.
         w.dragons->Initialize();
         EXPECT_EQ(w.Chosen(), first);
         w.Refresh();
         EXPECT_EQ(w.Chosen(), first);
         // Chosen while it was the only one, the later one keeps the choice when the first comes.
         w.dragons->Shutdown();
         // With no cards the first dragon is no longer hatchable, which leaves the second as the
         // only candidate.
         w.Currencies()->SetCurrencyAmount(w.CardOf(first), 0);
         w.dragons->Initialize();
         EXPECT_EQ(w.Chosen(), second);
         w.MakeHatchable(first);
         w.Refresh();
         EXPECT_EQ(w.Chosen(), second) << "an equal rarity does not take the choice away";
     }},
    {"ALegendaryDragonShowsTheLegendaryEggAnyOtherTheRegularOne",
     [](BadgeWorld& w) {
         w.AddDragon(kCommonA);
         w.MakeHatchable(kCommonA);
         w.Refresh();
         EXPECT_EQ(w.Chosen(), kCommonA);
         ASSERT_NE(w.dragons->ActiveNotificationDragon(), nullptr);
         EXPECT_NE(w.ShownMark().find("RegularEgg"), std::string::npos) << w.ShownMark();
         w.AddDragon(kLegendary);
         // The legendary dragon joins while a common one is already chosen, so this also shows
         // that a higher rarity does replace the current choice.
         w.MakeHatchable(kLegendary, 1);
         w.Refresh();
         EXPECT_EQ(w.Chosen(), kLegendary) << "the rarest goes first";
         EXPECT_NE(w.ShownMark().find("LegendaryEgg"), std::string::npos) << w.ShownMark();
         ASSERT_NE(w.dragons->ActiveNotificationDragon(), nullptr);
         EXPECT_EQ(w.dragons->ActiveNotificationDragon()->CharacterData()->id(), kLegendary);
     }},
    {"UpgradingTheShownEggsCardClearsTheChoiceAndTheNextCheckPicksAgain",
     [](BadgeWorld& w) {
         w.AddDragon(kCommonA);
         w.AddDragon(kCommonB);
         w.MakeHatchable(kCommonA);
         w.MakeHatchable(kCommonB);
         w.Refresh();
         const std::string shown = w.Chosen();
         const std::string other = shown == kCommonA ? kCommonB : kCommonA;
         ASSERT_TRUE(w.Card(w.CardOf(shown))->CanUpgrade());
         // There is no refresh after the upgrade: the upgrade itself has to lead to the new
         // choice. The dragon is now at level 1 and no longer counts as an egg.
         w.Card(w.CardOf(shown))->Upgrade();
         EXPECT_EQ(w.Card(w.CardOf(shown))->level(), 1);
         EXPECT_EQ(w.Chosen(), other);
     }},
    {"NoDragonAtLevelZeroButAnUpgradeableCardShowsThePlainMark",
     [](BadgeWorld& w) {
         w.AddDragon(kCommonA);
         w.MakeHatchable(kCommonA);
         w.Card(w.CardOf(kCommonA))->Upgrade();
         // The dragon already has level 1, so its 4 cards allow an upgrade but no hatching, and
         // the badge falls back to the plain mark.
         w.MakeHatchable(kCommonA, 4);
         ASSERT_TRUE(w.Card(w.CardOf(kCommonA))->CanUpgrade());
         w.Refresh();
         EXPECT_EQ(w.dragons->ActiveNotificationDragon(), nullptr);
         EXPECT_EQ(w.Chosen(), "<none>");
         EXPECT_NE(w.ShownMark().find("Dot"), std::string::npos) << w.ShownMark();
         // The currency change alone has to remove the mark; no refresh follows.
         w.Currencies()->SetCurrencyAmount(w.CardOf(kCommonA), 0);
         EXPECT_EQ(w.ShownMark(), "<none>") << "nothing to upgrade: no mark";
     }},
    {"AGameCurrencyChangeNeverRechecksACollectionBadgeAnotherCurrencyDoes",
     [](BadgeWorld& w) {
         Engine::GameObject* object = Engine::GameObject::Create("NestCardsBadge");
         Engine::GameObject* mark = Engine::GameObject::Create("Mark", object->transform());
         mark->SetActive(false);
         auto* badge = object->AddComponent<UIBreadCrumbCollectionBase>();
         badge->NotificationTemplate = mark;
         badge->upgradeableCurrencies = {w.Card("mg01_card_generator01")};
         // The nest card wants 10 coins: none at first.
         w.Currencies()->SetCurrencyAmount("mg01_currency_game", 0);
         w.Currencies()->SetCurrencyAmount("mg01_card_generator01", 1);
         EXPECT_FALSE(badge->IsShown());
         w.Currencies()->SetCurrencyAmount("mg01_currency_game", 50);
         // Proves that the upgrade is possible by now, so the hidden badge can only mean that no
         // new check took place.
         ASSERT_TRUE(w.Card("mg01_card_generator01")->CanUpgrade());
         EXPECT_FALSE(badge->IsShown()) << "coins do not re-check";
         // The potion has nothing to do with the nest card; it merely causes the check that finds
         // the card upgradeable.
         w.AddCurrency("mg01_currency_potion", 1);
         EXPECT_TRUE(badge->IsShown()) << "any other currency does";
         // The badge was made by hand outside the navigation bar, so the case removes it itself.
         Engine::Object::DestroyImmediate(object);
     }},
    {"AnObjectExactlyAtTheArrowDistanceGetsNoArrowOneJustBeyondDoes",
     [](BadgeWorld&) {
         const float camera = 0.0f, threshold = 2.0f;
         // The next float above 2, the smallest step past the threshold. With the camera at 0 the
         // additions below are exact, so the boundary is not blurred by rounding.
         const float beyond = std::nextafter(threshold, std::numeric_limits<float>::max());
         using Winners = UIBreadCrumbGameplayAction::Winners;
         auto pick = [&](std::vector<float> heights) { return UIBreadCrumbGameplayAction::PickWinners(heights, camera, threshold); };
         Winners exact = pick({camera + threshold, camera - threshold});
         // -1 stands for no winner; otherwise the result is an index into the list of heights.
         EXPECT_EQ(exact.above, -1);
         EXPECT_EQ(exact.below, -1);
         Winners just = pick({camera + beyond, camera - beyond});
         EXPECT_EQ(just.above, 0);
         EXPECT_EQ(just.below, 1);
         // Above the camera the distances are 9, 3 and 3, so index 1 wins the tie with index 2.
         // Index 3 is at camera height and gets no arrow, and index 4 is the only one below.
         Winners nearest = pick({camera + 9, camera + 3, camera + 3, camera, camera - 5});
         EXPECT_EQ(nearest.above, 1) << "the nearest wins, the first on a tie";
         EXPECT_EQ(nearest.below, 4);
     }},
};

INSTANTIATE_TEST_SUITE_P(Table, Badges, ::testing::ValuesIn(kBadgeCases), CaseName);

// ---- subscription hygiene -------------------------------------------------------------

class CountingCardBadge : public Engine::ComponentImpl<CountingCardBadge, UIBreadCrumbUpgradeableCurrency> {
public:
    int checks = 0;
    // Counts and then runs the base check, so the badge behaves as usual while the test sees how
    // often it was asked.
    void CheckNotify() override {
        ++checks;
        UIBreadCrumbUpgradeableCurrency::CheckNotify();
    }
    ENGINE_JSON_FIELDS(CountingCardBadge, UIBreadCrumbUpgradeableCurrency)
};
ENGINE_COMPONENT(CountingCardBadge);
ENGINE_CLASS(CountingCardBadge, UIBreadCrumbUpgradeableCurrency);

TEST_F(BadgeWorld, ARepeatedInitialisationKeepsOneSubscriptionAndADestroyedBadgeHearsNothing) {
    ASSERT_NO_FATAL_FAILURE(Start());
    Engine::GameObject* object = Engine::GameObject::Create("CardBadge");
    auto* badge = object->AddComponent<CountingCardBadge>();
    const auto card = Card(CardOf(kCommonA));
    badge->Initialize(card);
    badge->Initialize(card);
    // Checks made while initialising are dropped, so the count covers just the currency change
    // that follows.
    badge->checks = 0;
    AddCurrency(CardOf(kCommonA), 1);
    // With two subscriptions left by the two calls to Initialize this would be 2.
    EXPECT_EQ(badge->checks, 1);
    EXPECT_EQ(ui->GetBreadcrumbsOfType<CountingCardBadge>().size(), 1u) << "registered once";

    // Destroyed at once and not at the end of a frame, so the registry can be read on the next
    // line.
    Engine::Object::DestroyImmediate(object);
    EXPECT_TRUE(ui->GetBreadcrumbsOfType<CountingCardBadge>().empty());
    // A handler left behind would run on the destroyed badge here.
    AddCurrency(CardOf(kCommonA), 1);
}

TEST_F(BadgeWorld, ClearingTheContentShutsEveryBadgeDownAndTheNextStageStartsThemAgain) {
    ASSERT_NO_FATAL_FAILURE(Start());
    AddDragon(kCommonA);
    MakeHatchable(kCommonA);
    Refresh();
    ASSERT_NE(ShownMark(), "<none>");
    // Makes sure that the badge was registered and showing, or the empty results after clearing
    // would prove nothing.
    ASSERT_FALSE(ui->GetBreadcrumbsOfType<UIBreadCrumbDragonCollection>().empty());
    ui->ClearContent();
    EXPECT_TRUE(ui->GetBreadcrumbsOfType<UIBreadCrumbDragonCollection>().empty());
    EXPECT_EQ(ShownMark(), "<none>");
    EXPECT_EQ(Chosen(), "<none>");
    // The navigation bar's next set-up registers and checks the button's badge again.
    BottomBar()->Initialize(main->content(), Framework());
    EXPECT_EQ(ui->GetBreadcrumbsOfType<UIBreadCrumbDragonCollection>().size(), 1u);
    EXPECT_EQ(Chosen(), kCommonA);
}

} // namespace
