// Hatching an egg: the egg's dialog, the new-dragon presentation with its hatch graphic and
// take-off, and the hand-back to the stage, on the collection world with the game's own
// dialog templates and hatch graphic copied into the resource folder.
#include "collection/CollectionWorld.h"

#include <fstream>

#include "collection/DragonCardDetailView.h"
#include "collection/DragonCardView.h"
#include "collection/HatchDragonOverlay.h"
#include "collection/NewDragonPresentationOverlay.h"
#include "engine/animation/SkeletonGraphic.h"
#include "engine/assets/Resources.h"
#include "engine/ui/Button.h"
#include "kernel/KernelServicesTestSupport.h"
#include "kernel/MessageConstants.h"
#include "kernel/Messenger.h"
#include "stage/PedestalInstance.h"
#include "tests/support/engine/TestPaths.h"
#include "ui/hud/StrokedImage.h"

namespace CollectionTest {
namespace {

using Cindervale::DragonCardDetailView;
using Cindervale::DragonCardViewItem;
using Cindervale::HatchDragonOverlay;
using Cindervale::NewDragonPresentationOverlay;
using eAction = Cindervale::ActionEnum::eAction;

// A card's live dragon that records what it is asked to play.
class RecordingDragon : public Engine::ComponentImpl<RecordingDragon, Cindervale::DragonInstance> {
public:
    // Requests in the order they came, repeats included, so tests can check both sequence and
    // number.
    std::vector<eAction> played;
    // Records the request and does not call the base class, so no animation has to exist for the
    // dragon.
    void PlayAnimationFromAction(eAction action, bool forceLoop = false) override {
        (void)forceLoop;
        played.push_back(action);
    }
    size_t Count(eAction action) const { return static_cast<size_t>(std::count(played.begin(), played.end(), action)); }
    ENGINE_JSON_FIELDS(RecordingDragon, Cindervale::DragonInstance)
};
ENGINE_CLASS(RecordingDragon, Cindervale::DragonInstance);
ENGINE_COMPONENT(RecordingDragon);

// Adds working dialogs, the hatch assets and a count of hatch messages to the collection world. A
// test calls EggOf first, then makes the stage dragon if it needs one, opens a dialog and moves
// time on with Step.
class HatchTest : public CollectionWorld {
protected:
    void BindMore() override {
        CollectionWorld::BindMore();
        choreographer->slotFlightsOnly = false;
        const StoreTest::fs::path shipped = TestSupport::SourceDir() / "data" / "Resources";
        for (const char* file : {"Prefabs/UI/Overlays/OverlayHatchDragon.json",
                                 "Prefabs/UI/Overlays/OverlayNewDragonPresentation.json",
                                 "Prefabs/UI/Overlays/OverlayLegendaryDragonPresentation.json",
                                 "Prefabs/UI/Overlays/OverlayMissingResources.json",
                                 "Prefabs/UI/Overlays/OverlayOk.json",
                                 "Skeletons/UI/HatchEggSequence.json"}) {
            // Each file keeps its path below Resources, because the dialogs and the graphic are
            // looked up by that path. An earlier copy is overwritten.
            const StoreTest::fs::path target = folder / "assets" / "Resources" / file;
            StoreTest::fs::create_directories(target.parent_path());
            StoreTest::fs::copy_file(shipped / file, target, StoreTest::fs::copy_options::overwrite_existing);
        }
        // The card details a dragon with nowhere to fly is shown on.
        std::ofstream(folder / "assets" / "Resources" / "Prefabs/UI/Overlays/OverlayDragonCardDetails.json")
            << R"({"components": [{"type": "DragonCardDetailView", "fields": {"DetailsItem": {"ref": "Item#DragonCardViewItem"}}}],
                  "children": [{"name": "Item", "components": [{"type": "DragonCardViewItem"}]}]})";
        // The root is the folder that contains Resources, not Resources itself. It is set once the
        // files are in place, and the cache is cleared before the dialogs are bound so that
        // nothing loaded from another root is reused.
        Engine::Resources::SetRoot(folder / "assets");
        Engine::Resources::ClearCache();
        ui = BindDialogs();
        Brasswick::Core::Messenger::AddListener(
            Brasswick::Core::MessageConstants::Name(Brasswick::Core::MessageConstants::eMessageConstant::DragonHatchComplete),
            Engine::Delegate<void()>([this] { ++hatchMessages; }));
    }
    // The resource root and cache are static and outlive the fixture, so they are reset here
    // before the base class tears down its world. Otherwise the next test would start with this
    // one's folder and cached assets.
    void TearDown() override {
        Engine::Resources::ClearCache();
        Engine::Resources::SetRoot({});
        CollectionWorld::TearDown();
    }

    // The day's cards and slots, coins to hatch with and the owned egg.
    void EggOf(const std::string& letter, double coins = 5) {
        BuildDragons();
        SetStage();
        // The default of 5 coins is enough for the upgrade from level 0; tests of an egg that
        // cannot hatch pass 0.
        SetAmount("mg01_currency_game", coins);
        // Owned only after the stage has loaded. The load also places level-0 cards, so in the
        // other order the egg would already hold a slot and the tests could not tell that hatching
        // gave it one.
        Own(letter, 0);
    }
    // The stage's dragon of the egg, on a pedestal (hidden or not).
    Cindervale::DragonInstance* StageDragon(const std::string& letter, bool hiddenPedestal = false) {
        Cindervale::DragonInstance* dragon = Spawn(letter);
        auto params = std::make_shared<Cindervale::DragonInstanceParams>();
        params->UnitData = database->DragonDataFromId(Dragon(letter));
        params->CharacterData = Resolve<Ticwork::IStaticDataManager>()->GetData<Ticwork::ICharacterData>(Dragon(letter));
        // The stage dragon refers to the same card that Own has set, so the dialog's upgrade and
        // the checks on the egg concern one level.
        params->UpgradeableCurrency = CardOf(letter);
        dragon->UnitSpawnParams = params;
        auto* pedestal = Engine::GameObject::Create("pedestal_" + letter)->AddComponent<Cindervale::PedestalInstance>();
        // Decides how a hatch ends: on a visible pedestal the dragon flies there, on a hidden one
        // it is shown on its card instead.
        pedestal->HiddenPedestal = hiddenPedestal;
        dragon->PedestalParent = Engine::Ref<Cindervale::PedestalInstance>(pedestal);
        return dragon;
    }
    // The egg's dialog as a tapped stage egg opens it.
    HatchDragonOverlay* OpenHatch(const std::string& letter, Cindervale::DragonInstance* stageDragon) {
        auto* overlay = dynamic_cast<HatchDragonOverlay*>(ui->ShowOverlay("OverlayHatchDragon"));
        // GoogleTest's ASSERT macros work only in functions returning void, so this helper records
        // the failure and returns null for the caller to check.
        EXPECT_NE(overlay, nullptr);
        if (overlay == nullptr) return nullptr;
        // The dragon and its data are handed over before InitializeTicwork sets the dialog up. The
        // stage dragon may be null, for an egg hatched off the stage.
        overlay->SetDragonInstance(stageDragon);
        overlay->SetDetails(database->DragonDataFromId(Dragon(letter)),
                            Resolve<Ticwork::IStaticDataManager>()->GetData<Ticwork::ICharacterData>(Dragon(letter)));
        overlay->InitializeTicwork();
        return overlay;
    }
    NewDragonPresentationOverlay* Presentation(const char* name = "OverlayNewDragonPresentation") const {
        // Null when the dialog is not open or is of another type, so callers check the result
        // before using it.
        return dynamic_cast<NewDragonPresentationOverlay*>(ui->GetOverlay(name));
    }
    // Gives the presentation's card a live dragon.
    RecordingDragon* LiveDragon(NewDragonPresentationOverlay& presentation) {
        auto* live = Engine::GameObject::Create("live")->AddComponent<RecordingDragon>();
        // Replaces the card's model with the recorder, so that what the presentation asks its
        // dragon to play can be read back.
        presentation.DetailsItem->DragonModelInstance = Engine::Ref<Cindervale::DragonInstance>(live);
        return live;
    }
    // Hatches the egg of "a" through its dialog and takes off: no flight follows, the card's
    // details open and their dragon, once spawned, plays its entrance.
    void HatchToTheCard(Cindervale::DragonInstance* stage) {
        // The stage dragon may be null. An ASSERT that fails in here leaves only this helper, and
        // the calling test goes on with its own checks.
        HatchDragonOverlay* hatch = OpenHatch("a", stage);
        ASSERT_NE(hatch, nullptr);
        ASSERT_TRUE(hatch->HatchButton->Press());
        Step(1000);
        NewDragonPresentationOverlay* presentation = Presentation();
        ASSERT_NE(presentation, nullptr);
        ASSERT_NE(TakeOffButton(*presentation), nullptr);
        ASSERT_TRUE(TakeOffButton(*presentation)->Press());
        // Long enough for the countdown after the take-off, at whose end the presentation closes
        // and the card's details open.
        Step(1700);
        EXPECT_EQ(OpenDialogs(*ui), "OverlayDragonCardDetails");
        // Only a request that warps the camera counts as the presentation's own flight. Other
        // requests are tolerated, and an empty list passes too.
        for (const auto& request : choreographer->requests)
            EXPECT_FALSE(request.WarpCamera) << "no flight of the presentation's own";
        auto* details = dynamic_cast<DragonCardDetailView*>(ui->GetOverlay("OverlayDragonCardDetails"));
        ASSERT_NE(details, nullptr);
        DragonCardViewItem* card = details->DetailsItem.Get();
        ASSERT_NE(card, nullptr);
        ASSERT_TRUE(card->OnModelSpawned) << "the entrance waits for the card's dragon";
        auto* spawned = Engine::GameObject::Create("spawned")->AddComponent<RecordingDragon>();
        // The model must be in place before the callback runs, because the entrance is played on
        // the card's current model.
        card->DragonModelInstance = Engine::Ref<Cindervale::DragonInstance>(spawned);
        card->OnModelSpawned(*card);
        EXPECT_EQ(spawned->played, std::vector<eAction>{eAction::Entrance});
    }
    // The presentation of the stage egg of "a" as a nest purchase starts it, with the purchase's
    // completion, upgrading or not; then the take-off once the dragon shows. Nothing may come of
    // it for an egg whose card stays at level 0: no completion, no slot, no flight, no dialog left.
    void ExpectAnEggThatStaysAnEggIsHandedToNoOne(bool performUpgrade) {
        Cindervale::DragonInstance* stage = StageDragon("a");
        auto* presentation = dynamic_cast<NewDragonPresentationOverlay*>(ui->ShowOverlay("OverlayNewDragonPresentation"));
        ASSERT_NE(presentation, nullptr);
        int completed = 0;
        presentation->SetDragonInstance(stage);
        presentation->SetDetails(database->DragonDataFromId(Dragon("a")),
                                 Resolve<Ticwork::IStaticDataManager>()->GetData<Ticwork::ICharacterData>(Dragon("a")));
        presentation->InitializeTicwork();
        // Set before HatchEgg, so a completion reported at any point of the presentation would be
        // counted.
        presentation->OnHatchComplete = [&completed] { ++completed; };
        presentation->HatchEgg(performUpgrade);
        Step(1000);
        // The dialog is looked up again because it may have closed during the step. With the
        // upgrade asked for, the hatch is refused and there is nothing to take off; without it the
        // presentation plays and the take-off is performed.
        if (Presentation() != nullptr && Presentation()->allowTapDragon()) Presentation()->PerformTakeoff();
        Step(1700);
        EXPECT_EQ(CardOf("a")->level(), 0);
        EXPECT_TRUE(stage->IsEgg());
        EXPECT_EQ(completed, 0) << "the caller is not told of a hatch";
        EXPECT_EQ(OpenDialogs(*ui), "");
        EXPECT_EQ(GreenPlaced(), (std::vector<std::string>{"", "", ""})) << "no slot for an egg";
        EXPECT_TRUE(choreographer->requests.empty()) << "no flight";
    }
    // An unassigned reference counts as inactive. activeInHierarchy also takes the parents into
    // account, so an object under a hidden parent is inactive even if its own flag is set.
    static bool Active(const Engine::Ref<Engine::GameObject>& object) { return object && object->activeInHierarchy(); }
    static Engine::Button* TakeOffButton(NewDragonPresentationOverlay& presentation) {
        return presentation.PerformTakeoffButton ? presentation.PerformTakeoffButton->GetComponent<Engine::Button>() : nullptr;
    }

    DialogUI* ui = nullptr;
    // Raised by the listener added in BindMore. The message belongs to the take-off, not to the
    // upgrade or the hand-back.
    int hatchMessages = 0;
    KernelServicesTest::LogRecorder log;
};

TEST_F(HatchTest, AStageEggHatchesRevealsItsDragonTakesOffOnceAndFliesToItsPedestal) {
    EggOf("a");
    Cindervale::DragonInstance* stage = StageDragon("a");
    // Makes sure the slots start empty, so the dragon found in slot 1 at the end can only have
    // come from the hatch.
    ASSERT_EQ(GreenPlaced(), (std::vector<std::string>{"", "", ""})) << "the egg was not there when the slots filled";
    HatchDragonOverlay* hatch = OpenHatch("a", stage);
    ASSERT_NE(hatch, nullptr);
    EXPECT_TRUE(hatch->canHatch());
    EXPECT_TRUE(hatch->HatchButton->interactable());
    EXPECT_FALSE(Active(hatch->NotEnoughCurrencyObject));
    EXPECT_FALSE(hatch->OpenAttractionButton->gameObject()->activeSelf()) << "no nest off the stage";

    ASSERT_TRUE(hatch->HatchButton->Press());
    Step(100);
    EXPECT_EQ(OpenDialogs(*ui), "OverlayNewDragonPresentation") << "the egg's dialog made way";
    EXPECT_EQ(CardOf("a")->level(), 1) << "hatching is the upgrade from level 0";
    NewDragonPresentationOverlay* presentation = Presentation();
    ASSERT_NE(presentation, nullptr);
    EXPECT_EQ(presentation->DragonInstance.Get(), stage);
    EXPECT_FALSE(presentation->isLegendary());
    EXPECT_TRUE(Active(presentation->NewDragonPresentationObject));
    EXPECT_TRUE(Active(presentation->RainbowBackground));
    EXPECT_FALSE(Active(presentation->CloudBackground));
    ASSERT_TRUE(presentation->HatchEggSequence);
    EXPECT_TRUE(presentation->HatchEggSequence->gameObject()->activeSelf());
    auto entry = presentation->HatchEggSequence->state().GetCurrent(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->AnimationName(), "Green") << "a green dragon's egg";
    // Attached while the egg is still closed, so the recorder sees the dragon's actions from the
    // first one on.
    RecordingDragon* live = LiveDragon(*presentation);

    // Before the dragon appears, taps and the take-off do nothing.
    presentation->OnDragonTapped();
    presentation->PerformTakeoff();
    EXPECT_TRUE(live->played.empty());
    EXPECT_EQ(hatchMessages, 0);
    EXPECT_FALSE(presentation->allowTapDragon());

    // Together with the 100 stepped above, this carries the graphic past the moment the dragon
    // appears, which is what opens the dialog to taps.
    Step(1000);
    EXPECT_TRUE(presentation->allowTapDragon()) << "the graphic's DragonAppear has passed";
    EXPECT_EQ(live->Count(eAction::HatchFromEgg), 1u);
    presentation->OnDragonTapped();
    // The hatch action and the random one make two. The take-off brings the total to 3, where it
    // must stay.
    EXPECT_EQ(live->played.size(), 2u) << "a tap plays a random action";
    Step(400);
    EXPECT_TRUE(Active(presentation->HatchUIElements)) << "the reveal's timeline shows the take-off";
    EXPECT_FALSE(Active(presentation->RainbowBackground)) << "FadeOut swaps the backgrounds";
    EXPECT_TRUE(Active(presentation->CloudBackground));

    Engine::Button* takeOff = TakeOffButton(*presentation);
    ASSERT_NE(takeOff, nullptr);
    // The press sends the message and plays the take-off at once, while the slot and the flight
    // follow only after the countdown.
    ASSERT_TRUE(takeOff->Press());
    EXPECT_EQ(hatchMessages, 1);
    EXPECT_EQ(live->Count(eAction::TakeOff), 1u);
    EXPECT_FALSE(Active(presentation->PerformTakeoffButton));
    presentation->PerformTakeoff();
    presentation->OnDragonTapped();
    EXPECT_EQ(hatchMessages, 1) << "a second take-off does nothing";
    EXPECT_EQ(live->Count(eAction::TakeOff), 1u);
    EXPECT_EQ(live->played.size(), 3u) << "nor does a tap after the take-off";
    EXPECT_TRUE(choreographer->requests.empty()) << "the hand-back waits for the countdown";

    Step(1700);
    EXPECT_EQ(OpenDialogs(*ui), "");
    EXPECT_EQ(GreenPlaced(), (std::vector<std::string>{Dragon("a"), "", ""})) << "the new dragon took its slot";
    ASSERT_FALSE(choreographer->requests.empty());
    // The last request is the one under test, since the slot change may have added requests before
    // it.
    const Cindervale::PendingDragonChoreography& flight = choreographer->requests.back();
    EXPECT_EQ(flight.DragonInstance.Get(), stage);
    EXPECT_TRUE(flight.WarpCamera);
    // The hand-back does not send the message a second time.
    EXPECT_EQ(hatchMessages, 1);
}

TEST_F(HatchTest, ACallersCompletionReplacesTheHandBack) {
    EggOf("a");
    Cindervale::DragonInstance* stage = StageDragon("a");
    auto* presentation = dynamic_cast<NewDragonPresentationOverlay*>(ui->ShowOverlay("OverlayNewDragonPresentation"));
    ASSERT_NE(presentation, nullptr);
    int completed = 0;
    // A cast to a reference throws std::bad_cast when the dialog lacks the interface, so no null
    // check is needed. PresentHatch takes the stage dragon and the completion in one call, and the
    // card is at level 1 as soon as it returns.
    dynamic_cast<Cindervale::IHatchDragonDialog&>(*presentation).PresentHatch(*stage, [&completed] { ++completed; });
    EXPECT_EQ(CardOf("a")->level(), 1);
    Step(1000);
    ASSERT_TRUE(presentation->allowTapDragon());
    presentation->PerformTakeoff();
    EXPECT_EQ(hatchMessages, 1);
    // The completion runs at the end of the countdown, once. It takes the place of the default
    // hand-back, so neither a slot nor a flight is touched.
    Step(1700);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(OpenDialogs(*ui), "");
    EXPECT_EQ(GreenPlaced(), (std::vector<std::string>{"", "", ""})) << "the slots are the caller's business";
    EXPECT_TRUE(choreographer->requests.empty()) << "so is the flight";
}

TEST_F(HatchTest, OffTheStageTheNewDragonIsShownOnItsCardPlayingItsEntrance) {
    EggOf("a");
    // With no stage dragon there is no pedestal to fly to, so the hatch ends on the card and
    // leaves the slots alone.
    HatchToTheCard(nullptr);
    EXPECT_EQ(GreenPlaced(), (std::vector<std::string>{"", "", ""})) << "no stage dragon, no slot change";
}

TEST_F(HatchTest, AStageDragonOnAHiddenPedestalTakesItsSlotAndIsShownOnItsCard) {
    EggOf("a");
    // The hidden pedestal rules out the flight but not the slot: the saved place changes just as
    // it does for a visible one.
    HatchToTheCard(StageDragon("a", true));
    EXPECT_EQ(GreenPlaced(), (std::vector<std::string>{Dragon("a"), "", ""}));
}

TEST_F(HatchTest, AnEggThatCannotUpgradeKeepsItsHatchButtonAsleep) {
    EggOf("a", 0);
    HatchDragonOverlay* hatch = OpenHatch("a", StageDragon("a"));
    ASSERT_NE(hatch, nullptr);
    EXPECT_FALSE(hatch->canHatch());
    EXPECT_FALSE(hatch->HatchButton->interactable());
    EXPECT_TRUE(Active(hatch->NotEnoughCurrencyObject));
    // A button that is not interactable refuses the press and returns false, so the dialog stays
    // open and the card keeps its level.
    EXPECT_FALSE(hatch->HatchButton->Press());
    Step(100);
    EXPECT_EQ(OpenDialogs(*ui), "OverlayHatchDragon");
    EXPECT_EQ(CardOf("a")->level(), 0);
}

// A nest purchase (or a forced hatch) over an egg short of the upgrade's coins: the presentation
// does not start, and no missing-resources dialog opens over it.
TEST_F(HatchTest, AnEggThatCannotUpgradeIsNotPresented) {
    EggOf("a", 0);
    // The upgrade is asked for but there are no coins, so the hatch is refused before anything
    // plays. That is why no message is sent and the only trace is one warning.
    ExpectAnEggThatStaysAnEggIsHandedToNoOne(true);
    EXPECT_EQ(hatchMessages, 0);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "cannot be upgraded yet: the egg is not hatched"), 1);
}

// A presentation played without the upgrade (as the cut-scene preview plays it) over a stage egg:
// the take-off hands the egg to no one.
TEST_F(HatchTest, AnEggStillAtLevelZeroAtTheTakeOffIsNotHandedBack) {
    // The coins would suffice here. The card stays at level 0 because the presentation is told not
    // to upgrade, so it runs through to the take-off and the egg is caught only at the hand-back.
    EggOf("a");
    ExpectAnEggThatStaysAnEggIsHandedToNoOne(false);
    EXPECT_EQ(hatchMessages, 1) << "the take-off was played";
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "is still an egg: it is not handed back as hatched"), 1);
}

TEST_F(HatchTest, ALegendaryEggShowsItsStoneBeforeTheHatchGraphic) {
    // The egg of b is the legendary one, so pressing Hatch opens another dialog than the egg of a
    // does, and it has to be looked up by its own name.
    EggOf("b");
    HatchDragonOverlay* hatch = OpenHatch("b", StageDragon("b"));
    ASSERT_NE(hatch, nullptr);
    ASSERT_TRUE(hatch->HatchButton->Press());
    Step(100);
    EXPECT_EQ(OpenDialogs(*ui), "OverlayLegendaryDragonPresentation");
    NewDragonPresentationOverlay* presentation = Presentation("OverlayLegendaryDragonPresentation");
    ASSERT_NE(presentation, nullptr);
    EXPECT_TRUE(presentation->isLegendary());
    EXPECT_FLOAT_EQ(presentation->StoneDragonAnimationLength, 2.0f);
    Brasswick::Core::StrokedImage* stone = presentation->DetailsItem->DragonStone.Get();
    ASSERT_NE(stone, nullptr);
    EXPECT_TRUE(stone->gameObject()->activeSelf());
    EXPECT_FALSE(presentation->HatchEggSequence->gameObject()->activeSelf());
    // The stone stands for 2.0 seconds. The steps so far add up to 100 + 1700 = 1800, just short
    // of that; the next 400 make 2200, by which time the stone has given way to the graphic.
    Step(1700);
    EXPECT_TRUE(stone->gameObject()->activeSelf()) << "still the stone";
    EXPECT_FALSE(presentation->HatchEggSequence->gameObject()->activeSelf());
    Step(400);
    EXPECT_FALSE(stone->gameObject()->activeSelf());
    ASSERT_TRUE(presentation->HatchEggSequence->gameObject()->activeSelf());
    auto entry = presentation->HatchEggSequence->state().GetCurrent(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->AnimationName(), "Legendary") << "the graphic's own animation";
    // The graphic started only after the stone, so its dragon appears correspondingly later and
    // taps open only now.
    Step(1500);
    EXPECT_TRUE(presentation->allowTapDragon());
}

} // namespace
} // namespace CollectionTest
