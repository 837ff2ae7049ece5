// The model previewer: its lists in table order, one dragon on show at a time with the camera on
// it, props on the dragon's bones, the fly target that follows taps on the world and not on the
// bar, flights by flight-kind name and the end of the hatch; then the developer scene
// "DragonEditor" on the shipped content, added to another scene and alone in a window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Awaiters.h"
#include "engine/core/SceneLoader.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"
#include "kernel/ObjectDatabase.h"
#include "kernel/PropData.h"
#include "kernel/SceneObjectUtility.h"
#include "tools/debug/DragonPreviewInstaller.h"
#include "stage/DragonSkeletonAnimator.h"
#include "tests/support/engine/Screenshot.h"
#include "tests/stage/DragonTestSupport.h"
#include "tests/support/engine/XvfbSupport.h"
#include "tests/support/game/ShippedGame.h"
#include "collection/NewDragonPresentationOverlay.h"
#include "tools/debug/DebugModelPreviewOverlay.h"
#include "tools/debug/DebugModelPreviewService.h"
#include "ui/core/UICanvas.h"

namespace {

using Cindervale::DebugModelPreviewOverlay;
using Cindervale::DebugModelPreviewService;
using Cindervale::DragonInstance;
using Engine::Vector3;
using eAction = Cindervale::ActionEnum::eAction;

// A null list gives an empty vector, so a selector missing from the bar fails the comparison with
// the expected texts instead of crashing the test.
std::vector<std::string> Texts(const Engine::Dropdown* list) {
    std::vector<std::string> texts;
    if (list != nullptr)
        for (const auto& option : list->options()) texts.push_back(option.text);
    return texts;
}

// The match is exact and the first one wins; -1 means the text is not offered. With the three
// hand-made dragons, "mg01_character02" gives 2, its place in the table and not in id order.
int IndexOf(const Engine::Dropdown& list, const std::string& text) {
    for (std::size_t i = 0; i < list.options().size(); ++i)
        if (list.options()[i].text == text) return static_cast<int>(i);
    return -1;
}

// ---- the service and its bar on a hand-made world ------------------------------------------

// In-memory archives that answer asset requests `delayFrames` frames late, as real archives may.
class SlowArchives : public Brasswick::Core::InMemoryAssetBundleService {
public:
    // Zero while the fixture sets itself up. A test raises it just before the request it wants to
    // hold back, and the value then stays for the later requests of that test.
    int delayFrames = 0;
    // The names are taken by value because this is a coroutine: they must live in its frame while
    // it waits, when the caller's strings may already be gone.
    Engine::Task<std::shared_ptr<void>> GetAssetOfType(std::string bundleName, std::string assetName,
                                                       Brasswick::Core::AssetType type, bool logError) override {
        if (delayFrames > 0) {
            auto wait = Engine::Frames(delayFrames);
            co_await wait;
        }
        // The wait comes before the lookup, so the answer reflects what the archives hold at the
        // end of the delay. The qualified name calls the base version directly; an unqualified
        // call would come back to this override and wait again.
        auto answer = InMemoryAssetBundleService::GetAssetOfType(std::move(bundleName), std::move(assetName), type,
                                                                 logError);
        co_return co_await answer;
    }
};
ENGINE_CLASS(SlowArchives, Brasswick::Core::InMemoryAssetBundleService);

// The dragons' test world (on archives that may answer late) with the UI canvas, the previewer's
// service from its template, three dragons and two props in the content tables (not in id
// order), and the crown's model.
class ModelPreviewer : public DragonTest::DragonStage {
protected:
    // `archives` and `bundles` point at the same object: the assets below are added through
    // `bundles`, and the tests set the delay through `archives`. Both are set before the base's
    // BindMore runs, so that it already finds this service.
    void BindMore() override {
        archives = container->Bind<SlowArchives>(true);
        bundles = archives;
        DragonStage::BindMore();
        canvasTemplate = Engine::Template::Load("Prefabs/UI/UICanvas");
        ASSERT_TRUE(canvasTemplate);
        canvas = container->BindFromTemplate(canvasTemplate->root()->GetComponent<Brasswick::UI::UICanvas>(), nullptr,
                                             false, true, false);
        previewTemplate = Engine::Template::Load("Prefabs/Services/ModelPreviewServiceTemplate");
        ASSERT_TRUE(previewTemplate);
        preview = container->BindFromTemplate(previewTemplate->root()->GetComponent<DebugModelPreviewService>(),
                                              nullptr, false, true, false);
        ASSERT_NE(preview, nullptr);

        // A fresh table replaces whatever was there, so the lists hold these three entries and no
        // others. The ids go in as 03, 01, 02 so that a list sorted by id could not pass for one
        // in table order.
        database->Dragons = std::make_shared<Brasswick::Core::ObjectDatabase<Cindervale::DragonData>>();
        for (const Options& o : {Options{.rig = "Dragon_002", .id = "mg01_character03", .dragonIndex = 2},
                                 Options{.rig = "Dragon_001", .id = "mg01_character01"},
                                 Options{.rig = "Dragon_002", .id = "mg01_character02", .dragonIndex = 2}})
            database->Dragons->AddObject(o.id, Data(o));
        database->Props = std::make_shared<Brasswick::Core::ObjectDatabase<Cindervale::PropData>>();
        // Both props use the same model and the same bone, so one asset serves them both. The
        // tests tell them apart by MetadataId.
        for (const char* id : {"mg01_prop_crown", "mg01_prop_bow"}) {
            auto prop = std::make_shared<Cindervale::PropData>();
            prop->MetadataId = id;
            prop->TemplateName = "Prop_Crown";
            prop->BoneName = "Head";
            database->Props->AddObject(id, prop);
        }
        const auto crown = TestSupport::SourceDir() / "data/Archives/prop_models/Prop_Crown.json";
        auto made = Engine::Template::FromJson(Engine::Json::Value::parse(DragonTest::ReadFile(crown)), "Prop_Crown");
        ASSERT_TRUE(made);
        // The asset name repeats the props' TemplateName. release() passes ownership from `made`
        // to the shared pointer, so the model has a single owner and is deleted once.
        bundles->AddAsset<Engine::GameObject>("prop_models", "Prop_Crown",
                                              std::shared_ptr<Engine::GameObject>(made.release()));
    }
    // The base goes first because `preview` is set in BindMore. PopulateMaps then fills the name
    // lists from the tables made there, so a table changed later needs another call.
    void SetUp() override {
        DragonStage::SetUp();
        RunGameplay();
        preview->PopulateMaps();
    }

    DragonInstance* Template() const { return prototype; }
    // Loads the dragon and steps until the load is over; the dragon on show.
    DragonInstance* Load(const std::string& id, bool faceRight = true) {
        preview->AttemptLoad(id, Template(), faceRight);
        // Loading() is asked for after AttemptLoad, so that the task waited on is the one just
        // started.
        Engine::Task<void> loading = preview->Loading();
        Finish(loading);
        // This is whatever the service now has on show, which may be null. Callers therefore
        // assert on it and compare its MetadataId with the id they asked for.
        return preview->DragonInstance.Get();
    }
    // The extra Step after the load gives props destroyed along the way a frame to disappear, so
    // that callers can test their old references right after this returns.
    void LoadProp(const std::string& id, bool destroyPrevious) {
        preview->AttemtLoadProp(id, destroyPrevious);
        Engine::Task<void> loading = preview->LoadingProp();
        Finish(loading);
        Step();
    }
    // The cast gives null for any other camera type. The tests use the result directly, so the
    // test world must have this camera in place.
    Cindervale::CindervaleGameplayCamera* Camera() const {
        return dynamic_cast<Cindervale::CindervaleGameplayCamera*>(gameplay->Choreographer->GameplayCamera.Get());
    }
    DebugModelPreviewOverlay* ShowBar() {
        auto* bar = dynamic_cast<DebugModelPreviewOverlay*>(ui->ShowOverlay(
            Brasswick::UI::CindervaleUIService::eOverlayTypes::OverlayModelPreview));
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and cannot
        // be used in a function that returns one. Callers therefore assert on the pointer again.
        EXPECT_NE(bar, nullptr);
        Step();
        return bar;
    }
    // The side is read from the sign of the rig's x scale: at -1, asking for right gives false and
    // asking for left gives true. A dragon without an animator or rig gives false for both sides,
    // so a missing rig fails the check whichever way was expected.
    static bool Facing(DragonInstance& dragon, bool right) {
        auto* animator = dragon.SkeletonAnimator();
        Engine::SkeletonAnimation* rig = animator ? animator->SkeletonAnimationInstance.Get() : nullptr;
        return rig != nullptr && (rig->transform()->localScale().x > 0) == right;
    }

    std::shared_ptr<const Engine::Template> canvasTemplate;
    std::shared_ptr<const Engine::Template> previewTemplate;
    std::shared_ptr<SlowArchives> archives;
    // Plain pointers to objects made by the container; the fixture does not delete them.
    Brasswick::UI::UICanvas* canvas = nullptr;
    DebugModelPreviewService* preview = nullptr;
};

TEST_F(ModelPreviewer, TheListsFollowTheTablesOrderAndARebuildDoesNotRepeatThem) {
    const std::vector<std::string> dragons{"mg01_character03", "mg01_character01", "mg01_character02"};
    const std::vector<std::string> props{"mg01_prop_crown", "mg01_prop_bow"};
    EXPECT_EQ(preview->DragonNames(), dragons);
    EXPECT_EQ(preview->PropNames(), props);
    // SetUp has already filled the lists once, so a rebuild that appended without clearing would
    // give six dragons and four props here.
    preview->PopulateMaps();
    EXPECT_EQ(preview->DragonNames(), dragons);
    EXPECT_EQ(preview->PropNames(), props);

    // The bar offers them, the actions and the flight kinds in declaration order, each on its first entry.
    DebugModelPreviewOverlay* bar = ShowBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(Texts(bar->DragonSelector.Get()), dragons);
    EXPECT_EQ(Texts(bar->PropSelector.Get()), props);
    const std::vector<std::string> actions = Texts(bar->DragonAnimSelector.Get());
    ASSERT_EQ(actions.size(), 17u);
    EXPECT_EQ(actions.front(), "None");
    EXPECT_EQ(actions[1], "ReadyToCollect");
    EXPECT_EQ(actions.back(), "Sleeping");
    EXPECT_EQ(Texts(bar->FlightTypeSelector.Get()),
              (std::vector<std::string>{"None", "Relaxed", "EggDrop", "AscensionBetweenPiles", "Takeoff",
                                        "AscensionMinigameComplete"}));
    for (Engine::Dropdown* list : {bar->DragonSelector.Get(), bar->PropSelector.Get(), bar->DragonAnimSelector.Get(),
                                   bar->FlightTypeSelector.Get()}) {
        EXPECT_EQ(list->value(), 0);
        // The caption is compared as well as the index, because a list can stand on entry 0 while
        // its label still shows an older text.
        EXPECT_EQ(list->captionText()->text(), list->options().front().text);
    }
}

TEST_F(ModelPreviewer, ADragonLoadsAtTheOriginWithTheCameraOnItAndTheNextOneReplacesIt) {
    // An id that is not in the table is logged once and leaves both the dragon and the camera
    // target null, so a failed load shows nothing half made.
    preview->AttemptLoad("mg01_character99", Template(), true);
    Step(3);
    EXPECT_EQ(log.Count("Failed to load dragon mg01_character99"), 1u);
    EXPECT_EQ(preview->DragonInstance.Get(), nullptr);
    EXPECT_EQ(preview->CameraTarget(), nullptr);

    DragonInstance* first = Load("mg01_character01", true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->DragonData()->MetadataId, "mg01_character01");
    EXPECT_EQ(first->transform()->position(), Vector3::zero());
    EXPECT_TRUE(Facing(*first, true));
    // Held as a Ref and not as a plain pointer, because the second load replaces this target. A
    // new object could be given the old address, and comparing plain pointers would then mislead.
    const Engine::Ref<Engine::Transform> firstTarget(preview->CameraTarget());
    ASSERT_TRUE(firstTarget);
    EXPECT_EQ(Camera()->DefaultTargetObject.Get(), firstTarget.Get());
    EXPECT_EQ(Camera()->MoveTargetObject.Get(), firstTarget.Get());
    EXPECT_EQ(Camera()->TargetObjectOffset, Vector3(0, 2.5f, 0));
    // The orthographic size is half the height of the view, so 3 shows three units above and three
    // below the camera's centre.
    EXPECT_FLOAT_EQ(Camera()->Camera->orthographicSize(), 3.0f);

    // The Ref turns false once the dragon is destroyed, which a plain pointer could not show. The
    // Step after the second load gives that destruction a frame to take effect.
    const Engine::Ref<DragonInstance> firstRef(first);
    DragonInstance* second = Load("mg01_character02", false);
    Step();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(firstRef) << "the first dragon is gone";
    EXPECT_EQ(second->DragonData()->MetadataId, "mg01_character02");
    EXPECT_TRUE(Facing(*second, false));
    EXPECT_EQ(Engine::GameObject::FindObjectsOfType<DragonInstance>().size(), 1u);
    // Checked before the comparison below: a null target would also differ from the first one and
    // let that check pass for the wrong reason.
    ASSERT_NE(preview->CameraTarget(), nullptr);
    EXPECT_NE(preview->CameraTarget(), firstTarget.Get());
    EXPECT_EQ(Camera()->DefaultTargetObject.Get(), preview->CameraTarget());
    EXPECT_EQ(Camera()->TargetObjectOffset, Vector3(0, 2.5f, 0));
    // The zoom holds every frame, whatever set the camera meanwhile.
    Camera()->Camera->SetOrthographicSize(8);
    Step();
    EXPECT_FLOAT_EQ(Camera()->Camera->orthographicSize(), 3.0f);
}

TEST_F(ModelPreviewer, ALoadOvertakenByANewerOneLeavesOnlyTheNewerDragon) {
    // With the delay on, both requests are still waiting when the second AttemptLoad is made, as
    // no frame passes between the two calls. That makes the first load the overtaken one.
    archives->delayFrames = 2;
    preview->AttemptLoad("mg01_character01", Template(), true);
    preview->AttemptLoad("mg01_character03", Template(), true);
    Engine::Task<void> loading = preview->Loading();
    Finish(loading);
    // Five more frames outlast the two-frame delay, so the overtaken load has had time to get its
    // answer. If it still spawned its dragon, the count below would be two.
    Step(5);
    const auto dragons = Engine::GameObject::FindObjectsOfType<DragonInstance>();
    ASSERT_EQ(dragons.size(), 1u);
    EXPECT_EQ(dragons[0], preview->DragonInstance.Get());
    EXPECT_EQ(dragons[0]->DragonData()->MetadataId, "mg01_character03");
}

TEST_F(ModelPreviewer, PropsHangOnTheDragonAndOnlyTheNewOneStaysWhenEarlierOnesAreDestroyed) {
    preview->AttemtLoadProp("mg01_prop_crown", false);
    EXPECT_EQ(log.Count("Load a dragon first before loading props"), 1u);

    DragonInstance* dragon = Load("mg01_character01");
    ASSERT_NE(dragon, nullptr);
    preview->AttemtLoadProp("mg01_prop_cape", false);
    // The unknown prop is reported within the call itself, as no frame is stepped before the log
    // is read.
    EXPECT_EQ(log.Count("Failed to load prop mg01_prop_cape"), 1u);
    EXPECT_TRUE(dragon->Props.empty());

    LoadProp("mg01_prop_crown", false);
    LoadProp("mg01_prop_bow", false);
    ASSERT_EQ(dragon->Props.size(), 2u);
    // A copy of the references, since the dragon's own list changes with the next load. The copies
    // go on telling whether the first two props are still alive.
    std::vector<Engine::Ref<Brasswick::Core::Objects::PropInstanceBase>> earlier = dragon->Props;
    for (const auto& prop : earlier) {
        ASSERT_TRUE(prop);
        EXPECT_TRUE(prop->transform()->IsChildOf(dragon->transform())) << "hung on the dragon";
    }
    EXPECT_NE(earlier[0].Get(), earlier[1].Get());

    // The bow is already on the dragon, and asking for it again still makes a new one. The id
    // alone could not tell the new bow from the old; the two dead references show that both
    // earlier props went.
    LoadProp("mg01_prop_bow", true);
    ASSERT_EQ(dragon->Props.size(), 1u);
    EXPECT_FALSE(earlier[0]);
    EXPECT_FALSE(earlier[1]);
    ASSERT_TRUE(dragon->Props[0]);
    EXPECT_EQ(dragon->Props[0]->PropData()->MetadataId, "mg01_prop_bow");
    EXPECT_TRUE(dragon->Props[0]->transform()->IsChildOf(dragon->transform()));

    // A prop still on its way when its dragon is replaced goes nowhere.
    archives->delayFrames = 2;
    // The prop is requested first and the dragon replaced while the answer is still delayed. The
    // five frames after the load let the late answer arrive, and the new dragon must not receive a
    // prop meant for the old one.
    preview->AttemtLoadProp("mg01_prop_crown", false);
    DragonInstance* next = Load("mg01_character02");
    ASSERT_NE(next, nullptr);
    Step(5);
    EXPECT_TRUE(next->Props.empty());
}

TEST_F(ModelPreviewer, AnActionNamePlaysItsActionAndAnyOtherNameNothing) {
    DragonInstance* dragon = Load("mg01_character01");
    ASSERT_NE(dragon, nullptr);
    Step(2);
    // Idle is the starting point, so that Sleeping in the first case must come from the call and
    // not from the load.
    EXPECT_EQ(dragon->LastPlayedAction(), eAction::Idle);
    struct Case {
        const char* name;
        eAction played;
    };
    // The order matters, because LastPlayedAction keeps its value when nothing is played:
    // "Sideways" and "sleeping" expect the Sleeping left by the first case. "sleeping" also shows
    // that the names are case-sensitive, and "Fly" that a valid name still works after the refused
    // ones.
    for (const Case& c : {Case{"Sleeping", eAction::Sleeping}, Case{"Sideways", eAction::Sleeping},
                          Case{"sleeping", eAction::Sleeping}, Case{"Fly", eAction::Fly}}) {
        preview->PlayDragonAnim(c.name);
        Step(2);
        EXPECT_EQ(dragon->LastPlayedAction(), c.played) << c.name;
    }
}

// The fly target is made by the first flight, one unit off its template's place on each axis,
// even without a dragon; a tap moves it when released over the world, not over the bar.
TEST_F(ModelPreviewer, TheFlyTargetFollowsTapsOnTheWorldOnly) {
    EXPECT_EQ(preview->FlyTarget(), nullptr);
    preview->FlyDragonToTargetObject("Relaxed");
    EXPECT_EQ(log.Count("Load a dragon before telling it to fly"), 1u);
    ASSERT_NE(preview->FlyTarget(), nullptr);
    EXPECT_EQ(preview->FlyTarget()->transform()->position(), Vector3(1, 1, 1));

    ASSERT_NE(Load("mg01_character01"), nullptr);
    DebugModelPreviewOverlay* bar = ShowBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->transform()->parent()->gameObject()->name(), "Overlay") << "on the overlay layer";
    // Brings the camera onto the dragon at once; while it was still moving, the pixel positions
    // worked out below would not match the world.
    Camera()->JumpToMoveTarget(false);
    Step();

    // The camera looks at (0, 2.5) with 3 units above and below: 160 pixels a unit.
    struct Case {
        const char* where;
        Engine::Transform* over;
        Engine::Vector2 point;
        Vector3 expected;
    };
    const Engine::Transform* root = bar->transform();
    auto find = [&](const char* name) {
        return Brasswick::Core::SceneObjectUtility::FindDeepChild(const_cast<Engine::Transform*>(root), name);
    };
    // The bar cases expect the target to stay at (1, 1, 1), where the flight above made it. For
    // the world cases, pixel (270, 480) is the centre of the 540 by 960 view and y counts upwards:
    // (405, 240) gives x = 135 / 160 = 0.84375 and y = 2.5 - 240 / 160 = 1, and (270, 560) gives x
    // = 0 and y = 2.5 + 80 / 160 = 3. A tap on the world also puts the target at z 0.
    const std::vector<Case> cases{
        {"the dragon list", find("Dragon"), {}, Vector3(1, 1, 1)},
        {"the play button", find("Play"), {}, Vector3(1, 1, 1)},
        {"the bar's title", find("Title"), {}, Vector3(1, 1, 1)},
        {"the world", nullptr, {405, 240}, Vector3(0.84375f, 1.0f, 0)},
        {"the world again", nullptr, {270, 560}, Vector3(0, 3.0f, 0)},
    };
    for (const Case& c : cases) {
        Engine::Vector2 point = c.point;
        if (c.over != nullptr) {
            const auto* rect = dynamic_cast<const Engine::RectTransform*>(c.over);
            ASSERT_TRUE(Engine::UiInput::ScreenCenterOf(rect, point)) << c.where;
        }
        Engine::UiInput::Tap(point);
        Step(3);
        const Vector3 at = preview->FlyTarget()->transform()->position();
        EXPECT_NEAR(at.x, c.expected.x, 1e-3) << c.where;
        EXPECT_NEAR(at.y, c.expected.y, 1e-3) << c.where;
        EXPECT_EQ(at.z, c.expected.z) << c.where;
        // A tap on the dragon list can leave it open, and its entries could then catch the taps of
        // the following cases.
        bar->DragonSelector->Hide();
        Step();
    }
}

TEST_F(ModelPreviewer, AFlightKindNameFliesTheDragonToTheTargetAndAnyOtherNameNowhere) {
    DragonInstance* dragon = Load("mg01_character01");
    ASSERT_NE(dragon, nullptr);
    struct Case {
        const char* name;
        bool flies;
    };
    for (const Case& c : {Case{"Relaxed", true}, Case{"Sideways", false}, Case{"relaxed", false}}) {
        // The first case leaves the dragon at the target, so it goes back to the origin each time;
        // the refused names are then checked against a known place.
        dragon->transform()->SetPosition(Vector3::zero());
        preview->FlyDragonToTargetObject(c.name);
        ASSERT_NE(preview->FlyTarget(), nullptr);
        // The fly target becomes the pedestal parent even when the name is unknown. What an
        // unknown name prevents is the launch.
        EXPECT_EQ(dragon->PedestalParent.Get(), preview->FlyTarget()) << c.name;
        EXPECT_EQ(dragon->Launcher()->LaunchActive, c.flies) << c.name;
        if (c.flies) {
            EXPECT_EQ(dragon->Launcher()->TargetTransform.Get(), preview->FlyTarget()->transform());
            // Ends as soon as the dragon lands. The limit of 300 frames makes a flight that never
            // ends fail the distance check instead of hanging, and a finished launch is needed for
            // the next case to find LaunchActive false.
            for (int i = 0; i < 300 && dragon->Launcher()->LaunchActive; ++i) Step();
            EXPECT_NEAR(Vector3::Distance(dragon->transform()->position(), Vector3(1, 1, 1)), 0.0f, 0.05f);
        } else {
            Step(5);
            EXPECT_EQ(dragon->transform()->position(), Vector3::zero()) << c.name;
        }
    }
}

TEST_F(ModelPreviewer, TheHatchNeedsADragonAndItsEndSetsTheDragonOnTheTarget) {
    DebugModelPreviewOverlay* bar = ShowBar();
    ASSERT_NE(bar, nullptr);
    // The bar's button method refuses by itself and opens no presentation, whereas HatchDragon
    // below, called directly on the service, logs the flight's message and still makes the target.
    bar->Hatch();
    EXPECT_EQ(log.Count("Must load dragon before attempting hatch"), 1u);
    EXPECT_EQ(ui->GetOverlay(Brasswick::UI::CindervaleUIService::eOverlayTypes::OverlayNewDragonPresentation),
              nullptr);
    preview->HatchDragon();
    EXPECT_EQ(log.Count("Load a dragon before telling it to fly"), 1u);
    ASSERT_NE(preview->FlyTarget(), nullptr);
    // Unlike a flight, which makes its target at (1, 1, 1), the hatch adds no offset when it has
    // to make one.
    EXPECT_EQ(preview->FlyTarget()->transform()->position(), Vector3::zero()) << "made where the template stands";

    DragonInstance* dragon = Load("mg01_character01");
    ASSERT_NE(dragon, nullptr);
    // The target is moved away from the origin, where the dragon loads, so that the position check
    // below can tell a dragon that was set down from one that never moved. No frame passes between
    // the call and that check.
    preview->MoveTargetObject({2, 1, 0});
    preview->HatchDragon();
    EXPECT_EQ(dragon->PedestalParent.Get(), preview->FlyTarget());
    EXPECT_EQ(dragon->transform()->position(), Vector3(2, 1, 0)) << "a hatched dragon is set down at once";
    EXPECT_EQ(Played(*dragon, 1), (std::vector<eAction>{eAction::Entrance}));
}

// The bar's buttons hand the chosen entries and switches over; a button whose list is empty does nothing.
TEST_F(ModelPreviewer, TheBarsButtonsLoadTheChosenDragonAndProp) {
    DebugModelPreviewOverlay* bar = ShowBar();
    ASSERT_NE(bar, nullptr);
    // Sets the choice without firing the list's change event, so whatever follows comes from the
    // button press alone.
    bar->DragonSelector->SetValueWithoutNotify(IndexOf(*bar->DragonSelector, "mg01_character02"));
    bar->FaceRight->SetIsOn(false);
    ASSERT_TRUE(bar->LoadModelsButton->Press());
    Engine::Task<void> loading = preview->Loading();
    Finish(loading);
    DragonInstance* dragon = preview->DragonInstance.Get();
    ASSERT_NE(dragon, nullptr);
    EXPECT_EQ(dragon->DragonData()->MetadataId, "mg01_character02");
    EXPECT_TRUE(Facing(*dragon, false));

    bar->PropSelector->SetValueWithoutNotify(IndexOf(*bar->PropSelector, "mg01_prop_bow"));
    ASSERT_TRUE(bar->LoadPropButton->Press());
    Engine::Task<void> prop = preview->LoadingProp();
    Finish(prop);
    ASSERT_EQ(dragon->Props.size(), 1u);
    EXPECT_EQ(dragon->Props[0]->PropData()->MetadataId, "mg01_prop_bow");

    bar->PropSelector->ClearOptions();
    // The press itself still succeeds with the list empty. The prop count stays at one and no
    // failure is logged, so the service was not asked to load a prop with no name.
    ASSERT_TRUE(bar->LoadPropButton->Press());
    Step(3);
    EXPECT_EQ(dragon->Props.size(), 1u);
    EXPECT_EQ(log.Count("Failed to load prop"), 0u);
}

// ---- the developer scene on the shipped content --------------------------------------------

class DragonEditorScene : public TestSupport::ShippedGameTest {
protected:
    DragonEditorScene() : ShippedGameTest("dragon-editor") {}

    // Steps until the scene's installer has finished starting; the previewer's bar.
    DebugModelPreviewOverlay* WaitForBar() {
        Cindervale::DragonPreviewInstaller* installer = nullptr;
        const bool started = FramesUntil([&] {
            if (installer == nullptr)
                installer = Engine::GameObject::FindObjectOfType<Cindervale::DragonPreviewInstaller>();
            return installer != nullptr && installer->Startup().IsCompleted();
        }, 600);
        EXPECT_TRUE(started) << "the installer finished starting";
        if (!started) return nullptr;
        // Having finished is not the same as having succeeded, so a start that ended in an error
        // is checked for separately.
        EXPECT_FALSE(installer->Startup().IsFaulted());
        auto ui = Brasswick::Core::DiContainer::Resolve<Brasswick::UI::CindervaleUIService>(false);
        return ui ? dynamic_cast<DebugModelPreviewOverlay*>(ui->GetOverlay(
                        Brasswick::UI::CindervaleUIService::eOverlayTypes::OverlayModelPreview))
                  : nullptr;
    }
    // CINDERVALE_KEEP_SHOTS keeps a copy in /tmp to look at.
    static AppTests::Screenshot Shot(const TestSupport::TestWindow& window, const std::string& name) {
        const std::filesystem::path file = window.Screenshot(name);
        // Nothing is copied when no picture was written. Overwriting is asked for because
        // copy_file otherwise fails when a copy from an earlier run is still there.
        if (std::getenv("CINDERVALE_KEEP_SHOTS") != nullptr && !file.empty())
            std::filesystem::copy_file(file, "/tmp/dragon-editor-" + name + ".png",
                                       std::filesystem::copy_options::overwrite_existing);
        return AppTests::Screenshot::Load(file);
    }
    // The bar shows the content's 28 dragons (three green ones, the royal one and one for each of the
    // 24 nests) and its prop, and the Load button spawns the chosen one.
    void CheckBarAndLoad(DebugModelPreviewOverlay& bar) {
        const std::vector<std::string> dragons = Texts(bar.DragonSelector.Get());
        ASSERT_EQ(dragons.size(), 28u);
        EXPECT_EQ(dragons.front(), "mg01_character01");
        EXPECT_EQ(dragons.back(), "mg01_character28");
        EXPECT_EQ(Texts(bar.PropSelector.Get()), std::vector<std::string>{"mg01_prop_crown"});
        EXPECT_EQ(Texts(bar.DragonAnimSelector.Get()).size(), 17u);
        EXPECT_EQ(Texts(bar.FlightTypeSelector.Get()).size(), 6u);
        ASSERT_NE(bar.PreviewService(), nullptr);
        // Nothing is chosen beforehand, so the press loads the entry the list starts on, the first
        // one: mg01_character01.
        ASSERT_TRUE(bar.LoadModelsButton->Press());
        EXPECT_TRUE(FramesUntil([&] { return bar.PreviewService()->Loading().IsCompleted(); }, 300));
        DragonInstance* dragon = bar.PreviewService()->DragonInstance.Get();
        ASSERT_NE(dragon, nullptr);
        EXPECT_EQ(dragon->DragonData()->MetadataId, "mg01_character01");
    }
};

TEST_F(DragonEditorScene, AddedToAnotherSceneItShowsTheBarOnTheMainContentAndHatchesTheDragon) {
    Engine::Scene launcher = Engine::SceneManager::CreateScene("Launcher");
    ASSERT_TRUE(Engine::SceneManager::SetActiveScene(launcher));
    // An object that belongs to the other scene; finding it after the load shows that the additive
    // load did not clear that scene.
    Engine::GameObject::Create("LauncherPanel");
    auto loading = Engine::SceneManager::LoadSceneAsync("DragonEditor", Engine::LoadSceneMode::Additive);
    DebugModelPreviewOverlay* bar = WaitForBar();
    ASSERT_NE(bar, nullptr) << "the bar is open";
    EXPECT_TRUE(loading->isDone());
    EXPECT_TRUE(Engine::SceneManager::GetSceneByName("Launcher").isLoaded());
    EXPECT_NE(Engine::GameObject::Find("LauncherPanel"), nullptr) << "the other scene stays";
    CheckBarAndLoad(*bar);

    // The hatch presents the dragon on show; at its end the dragon is set on the fly target.
    DebugModelPreviewService* preview = bar->PreviewService();
    ASSERT_TRUE(bar->HatchButton->Press());
    Frames(2);
    auto ui = Brasswick::Core::DiContainer::Resolve<Brasswick::UI::CindervaleUIService>(false);
    auto* presentation = dynamic_cast<Cindervale::NewDragonPresentationOverlay*>(
        ui->GetOverlay(Brasswick::UI::CindervaleUIService::eOverlayTypes::OverlayNewDragonPresentation));
    ASSERT_NE(presentation, nullptr);
    // The same instance and not a second dragon of the same kind, so what happens at the end of
    // the hatch applies to the dragon on show.
    EXPECT_EQ(presentation->DragonInstance.Get(), preview->DragonInstance.Get());
    ASSERT_TRUE(presentation->OnHatchComplete);
    // Calling the callback directly ends the hatch without playing the presentation through. It is
    // checked first because calling an empty one would throw or crash.
    presentation->OnHatchComplete();
    ASSERT_NE(preview->FlyTarget(), nullptr);
    EXPECT_EQ(preview->DragonInstance->PedestalParent.Get(), preview->FlyTarget());
}

TEST_F(DragonEditorScene, InAWindowTheBarIsDrawnAboveTheWorldAndTheLoadedDragonBelowIt) {
    TestSupport::RunUnderXvfb([&] {
        TestSupport::TestWindow window;
        ASSERT_TRUE(window.ok()) << window.error();
        Engine::SceneManager::LoadScene("DragonEditor");
        DebugModelPreviewOverlay* bar = WaitForBar();
        ASSERT_NE(bar, nullptr) << "the bar is open";
        Frames(10);
        const AppTests::Screenshot empty = Shot(window, "empty");
        ASSERT_EQ(empty.w, 540);
        ASSERT_EQ(empty.h, 960);
        // The bar covers the top with its own colours; the world below is the camera's clear colour.
        const uint32_t world = empty.At(270, 900);
        const AppTests::PixelBox barBox{0, 960 - 340, 540, 340};
        // The world's box ends at row 580 and the bar's begins at 620. The 40 rows between belong
        // to neither, so the exact lower edge of the bar does not affect the counts.
        const AppTests::PixelBox worldBox{0, 0, 540, 960 - 380};
        // Nine tenths of 540 x 340 is 165240 pixels, which leaves room for parts of the bar that
        // happen to match the world's colour. The world's box may have up to a fiftieth of 540 x
        // 580, or 6264 pixels, that differ.
        EXPECT_GT(empty.CountDiffering(barBox, world), barBox.w * barBox.h * 9 / 10) << "the bar is drawn";
        EXPECT_LT(empty.CountDiffering(worldBox, world), worldBox.w * worldBox.h / 50) << "an empty world";

        CheckBarAndLoad(*bar);
        Frames(60);
        const AppTests::Screenshot shown = Shot(window, "dragon");
        // From here the comparison is with the earlier picture and not with one colour, so what
        // counts is what changed since the bar stood alone. The bar itself may change by less than
        // a twentieth of its box, 9180 pixels.
        EXPECT_GT(shown.CountDiffering(worldBox, 0, &empty), 2000) << "the dragon is drawn below the bar";
        EXPECT_LT(shown.CountDiffering(barBox, 0, &empty), barBox.w * barBox.h / 20) << "the bar stays as it was";
    });
}

} // namespace
