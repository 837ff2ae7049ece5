// The game's own screens, levels, views and services as the graph tasks reach them: each is
// found through the type registry (the container's keys) and dynamic_cast under the interface
// the tasks ask for, and answers it as the tasks expect.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cutscenes/tasks/CutsceneCollaborators.h"
#include "device/RateAppService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "kernel/ConfigService.h"
#include "kernel/DiContainer.h"
#include "tests/kernel/KernelServicesTestSupport.h"
#include "kernel/Messenger.h"
#include "stage/AscensionInstance.h"
#include "stage/AscensionInstanceParams.h"
#include "stage/AscensionService.h"
#include "stage/AscensionViews.h"
#include "stage/CindervaleChoreographer.h"
#include "stage/DragonActorView.h"
#include "stage/DragonInstance.h"
#include "stage/PedestalInstance.h"
#include "stage/GachaLevelInstance.h"
#include "stage/GachaService.h"
#include "stage/HudGoalService.h"
#include "stage/StageInstance.h"
#include "store/promotions/CindervalePromoService.h"
#include "ui/hud/GameShellOverlays.h"
#include "ui/hud/GoalDialogs.h"

namespace {

using Brasswick::Core::DiContainer;

// The registry's cast (what the container keys by) and dynamic_cast land on one subobject.
template <class Class, class Interface>
Interface* Answer(Class* object) {
    // Both casts end up as raw addresses because, with several bases, the interface can sit at an
    // offset inside the object. The two agree only if the registry applies the same offset as the
    // compiler; a registry that handed back the object's own address would fail here even though
    // the type is right.
    void* viaRegistry = Engine::Types::Cast(object, Engine::Types::Of<Class>(), Engine::Types::Of<Interface>());
    auto* viaRtti = dynamic_cast<Interface*>(object);
    // Non-fatal on purpose: the ASSERT_ macros only compile in functions that return void, and
    // this one returns the interface. After a failed cast the caller receives null.
    EXPECT_NE(viaRtti, nullptr);
    EXPECT_EQ(viaRegistry, static_cast<void*>(viaRtti)) << "the registry knows the interface as a base";
    return viaRtti;
}

// Gives each test a container on its own installer object and destroys whatever the test
// registered in objects. The members are public because the checks are lambdas that receive the
// fixture by reference rather than being members of it.
class RealCollaborators : public ::testing::Test {
public:
    void SetUp() override {
        // The container is a component, so it needs a game object to live on. It is set up before
        // the test body runs because the tests bind through it and resolve through static calls on
        // DiContainer.
        installer = Engine::GameObject::Create("Installer");
        container = installer->AddComponent<DiContainer>();
    }
    void TearDown() override {
        // The order matters: the test's objects go first, while the container still exists, and
        // then the installer that carries it. The messenger and the template cache are cleared
        // through static calls, so they belong to no object here, and what they hold would
        // otherwise carry over into the next test.
        for (Engine::GameObject* object : objects) Engine::Object::DestroyImmediate(object);
        Engine::Object::DestroyImmediate(installer);
        Brasswick::Core::Messenger::Cleanup();
        Engine::Template::ClearCache();
    }
    // Puts the component on a new object of its own and records that object for clean-up. The
    // object owns the component, so the returned pointer is good only until the object is
    // destroyed, which for a table row means the end of that row.
    template <class T>
    T* Make(const std::string& name) {
        Engine::GameObject* object = Engine::GameObject::Create(name);
        objects.push_back(object);
        return object->AddComponent<T>();
    }
    // The child is not recorded in objects; it is left to its parent, so the parent has to be an
    // object that gets cleaned up.
    Engine::GameObject* Child(Engine::GameObject* parent, const std::string& name, bool rect) {
        Engine::GameObject* child = Engine::GameObject::Create(name);
        // The RectTransform is added before transform() is read, so that the parenting below works
        // on the transform the child ends up with.
        if (rect) child->AddComponent<Engine::RectTransform>();
        child->transform()->SetParent(parent->transform(), false);
        return child;
    }

    // Declared first, so it is constructed before the repository data and the log recorder and
    // destroyed after them.
    KernelServicesTest::SteppedRuntime runtime;
    KernelServicesTest::RepositoryData data;
    KernelServicesTest::LogRecorder log;
    Engine::GameObject* installer = nullptr;
    DiContainer* container = nullptr;
    // Raw pointers to what Make created or a row pushed by hand. Whoever destroys the entries
    // before TearDown must also clear the list, or they would be destroyed twice.
    std::vector<Engine::GameObject*> objects;
};

// One table row. The name goes into the failure trace, and the check receives the running fixture,
// so the lambdas need no captures.
struct Case {
    const char* name;
    std::function<void(RealCollaborators&)> check;
};

// Each row: the real class, reached by the interface, doing what the task relies on.
class EachRealClass : public RealCollaborators {
public:
    static std::vector<Case> Cases();
};

// The rows run in this order on one fixture. Their objects are destroyed between rows, but
// container bindings and recorded log lines stay: the config service bound in the flight tuning
// row, for instance, is still bound for the rows below it. A new row that counts log lines or
// binds a service has to allow for that.
std::vector<Case> EachRealClass::Cases() {
    return {
        {"the shipped scrim dialog lifts, remembers and hides its call-out parts",
         [](RealCollaborators& t) {
             // Uses the shipped prefab rather than a bare component, so this row also fails if the
             // prefab loses one of the references asserted below.
             auto scrimTemplate = Engine::Template::Load("Prefabs/UI/Overlays/OverlayScrim");
             ASSERT_TRUE(scrimTemplate);
             Engine::GameObject* object = scrimTemplate->Instantiate(nullptr);
             // Registered before the first assertion on the instance, since a failing ASSERT
             // leaves the lambda at once and the object must still be cleaned up.
             t.objects.push_back(object);
             auto* scrim = object->GetComponent<Brasswick::UI::ScrimOverlay>();
             ASSERT_NE(scrim, nullptr);
             // These three are dereferenced further down, so the row stops here if one is unset.
             ASSERT_TRUE(scrim->MessageContainer && scrim->CallOutArrow && scrim->CanvasGroup);
             Cindervale::IScrimOverlay* overlay = Answer<Brasswick::UI::ScrimOverlay, Cindervale::IScrimOverlay>(scrim);
             overlay->ShowMessageContainer(false);
             overlay->ShowCallOutArrow(false);
             EXPECT_FALSE(scrim->MessageContainer->gameObject()->activeSelf());
             EXPECT_FALSE(scrim->CallOutArrow->gameObject()->activeSelf());
             overlay->ShowMessageContainer(true);
             EXPECT_TRUE(scrim->MessageContainer->gameObject()->activeSelf());
             ASSERT_NE(overlay->ObjectParentRect(), nullptr) << "lifted objects go under a rect";
             // ObjectParent is held as a plain Transform while the interface answers with a
             // RectTransform, so the answer is converted to the base before the two are compared.
             EXPECT_EQ(static_cast<Engine::Transform*>(overlay->ObjectParentRect()), scrim->ObjectParent.Get());
             Engine::GameObject* panel = t.Child(object, "Panel", true);
             overlay->SetSelectableParent(panel->transform());
             EXPECT_EQ(overlay->SelectableParentTransform(), panel->transform());
             EXPECT_EQ(overlay->CanvasGroupTransform(), scrim->CanvasGroup->transform());
             // Moves the arrow and the message container together, first under the panel and then
             // back under the canvas group. The parents are read from the concrete scrim, so the
             // result does not rest on what the interface reports about itself.
             overlay->ReparentChildren(panel->transform(), false);
             EXPECT_EQ(scrim->CallOutArrow->parent(), panel->transform());
             EXPECT_EQ(scrim->MessageContainer->parent(), panel->transform());
             overlay->ReparentChildren(overlay->CanvasGroupTransform(), true);
             EXPECT_EQ(scrim->MessageContainer->parent(), scrim->CanvasGroup->transform()) << "back home";
             // The background is optional here: without an image the alpha check is skipped and
             // the row still passes.
             if (Engine::Image* background = scrim->BackGroundImage.Get()) {
                 overlay->SetBGAlpha(0.25f);
                 EXPECT_FLOAT_EQ(background->color().a, 0.25f);
             }
         }},
        {"a scrim without its parts answers null and hides nothing",
         [](RealCollaborators& t) {
             // Nothing is assigned on this scrim, so both hide calls have to cope with unset
             // parts, and the two getters have to answer null rather than follow an empty
             // reference.
             auto* scrim = t.Make<Brasswick::UI::ScrimOverlay>("BareScrim");
             Cindervale::IScrimOverlay* overlay = Answer<Brasswick::UI::ScrimOverlay, Cindervale::IScrimOverlay>(scrim);
             overlay->ShowMessageContainer(false);
             overlay->ShowCallOutArrow(false);
             EXPECT_EQ(overlay->ObjectParentRect(), nullptr);
             EXPECT_EQ(overlay->CanvasGroupTransform(), nullptr);
             // A plain transform is no place for a lifted control.
             scrim->ObjectParent = Engine::Ref<Engine::Transform>(t.Child(scrim->gameObject(), "Plain", false)->transform());
             // ObjectParent is set by now, but the child was made with rect false. The answer
             // therefore depends on the kind of transform, not merely on whether one is assigned.
             EXPECT_EQ(overlay->ObjectParentRect(), nullptr);
         }},
        {"the new-goal dialog hides its picture for an empty name",
         [](RealCollaborators& t) {
             auto* dialog = t.Make<Brasswick::UI::NewGoalOverlay>("NewGoal");
             auto* image = t.Child(dialog->gameObject(), "Image", true)->AddComponent<Engine::Image>();
             dialog->GoalImage = Engine::Ref<Engine::Image>(image);
             // The dialog has a picture assigned, so the empty name alone is what hides it. The
             // check reads the image component's own enabled flag, not the active state of its
             // game object.
             Answer<Brasswick::UI::NewGoalOverlay, Cindervale::INewGoalOverlay>(dialog)->SetGoalImage("");
             EXPECT_FALSE(image->enabled());
         }},
        {"the ascension screen takes the graph's state",
         [](RealCollaborators& t) {
             auto* view = t.Make<Cindervale::AscensionView>("AscensionView");
             // Set through the interface and read back from the concrete view's field, which shows
             // that both sides share one state.
             Answer<Cindervale::AscensionView, Cindervale::IAscensionView>(view)->SetState(
                 Cindervale::IAscensionView::eViewState::AllowTap);
             EXPECT_EQ(view->ActiveState, Cindervale::IAscensionView::eViewState::AllowTap);
         }},
        {"the reward screen shows its next button on the graph's word",
         [](RealCollaborators& t) {
             auto* view = t.Make<Cindervale::AscensionRewardView>("AscensionRewardView");
             // No expectation follows the call: the row checks the two casts in Answer and that
             // the call returns on a view where the test has assigned nothing.
             Answer<Cindervale::AscensionRewardView, Cindervale::IAscensionRewardView>(view)->ShowNextButton();
         }},
        {"the dragon's view raises its selection and shows a fresh scrim after a dismissal",
         [](RealCollaborators& t) {
             auto* view = t.Make<Cindervale::DragonActorView>("DragonView");
             // Held by the row itself and not listed in objects, so the template is destroyed when
             // the lambda returns, before the loop destroys the view. Nothing may show a scrim
             // from this view after that.
             std::unique_ptr<Engine::GameObject> scrimTemplate = Engine::GameObject::CreateDetached("TapScrim");
             view->FTUEScrimTemplate = Engine::Ref<Engine::GameObject>(scrimTemplate.get());
             Cindervale::IDragonActorView* dragonView = Answer<Cindervale::DragonActorView, Cindervale::IDragonActorView>(view);
             // The counter is shared and captured by value because the listener stays on the view
             // after the lambda has returned; a reference to a local would dangle by then.
             auto selected = std::make_shared<int>(0);
             dragonView->DragonSelectedEvent().AddListener(Engine::Delegate<void()>([selected] { ++*selected; }));
             view->DragonSelected();
             EXPECT_EQ(*selected, 1) << "a tap on the dragon reaches the task";
             dragonView->ShowScrim("", "", false);
             EXPECT_EQ(view->transform()->childCount(), 1);
             // Dismissed twice in a row: the second call finds the scrim already dismissed and has
             // to be harmless. The child count is read only after the runtime has been stepped, so
             // the removal need not happen inside the call.
             dragonView->DismissScrim();
             dragonView->DismissScrim();
             t.runtime.Step(16);
             EXPECT_EQ(view->transform()->childCount(), 0) << "dismissed once, gone";
             // A dismissal must not be remembered as final: showing again has to add a new child,
             // taking the count from 0 back to 1.
             dragonView->ShowScrim("", "", false);
             EXPECT_EQ(view->transform()->childCount(), 1) << "the next puke shows it again";
         }},
        {"the stage has no door, realm or visitors yet",
         [](RealCollaborators& t) {
             auto* stage = t.Make<Cindervale::StageInstance>("Stage");
             Cindervale::ICutsceneStage* answer = Answer<Cindervale::StageInstance, Cindervale::ICutsceneStage>(stage);
             // All four getters answer null on this stage, so a task that asks for one of them has
             // to be ready for that.
             EXPECT_EQ(answer->DoorOfDoom(), nullptr);
             EXPECT_EQ(answer->Valhalla(), nullptr);
             EXPECT_EQ(answer->TradeVisitor(), nullptr);
             EXPECT_EQ(answer->AdRewardVisitor(), nullptr);
         }},
        {"the gacha level names its active dragon and counts nothing for a dragon without rewards",
         [](RealCollaborators& t) {
             auto* level = t.Make<Cindervale::GachaLevelInstance>("Gacha");
             Cindervale::ICutsceneGachaLevel* gacha = Answer<Cindervale::GachaLevelInstance, Cindervale::ICutsceneGachaLevel>(level);
             EXPECT_EQ(gacha->ActiveDragonInstance(), nullptr);
             // A null dragon counts as zero rewards, so a caller can pass on the null it has just
             // got from ActiveDragonInstance.
             EXPECT_EQ(gacha->RemainingRewardCount(nullptr), 0);
             // With no dragon in the level there is nothing to choose, and the active dragon stays
             // null instead of the call failing.
             gacha->AssignActiveDragon();
             EXPECT_EQ(gacha->ActiveDragonInstance(), nullptr) << "no dragon holds rewards";
         }},
        {"the minigame level hands out its riches' transform and refuses a flight to nothing",
         [](RealCollaborators& t) {
             auto* level = t.Make<Cindervale::AscensionInstance>("Minigame");
             Cindervale::ICutsceneAscensionLevel* minigame =
                 Answer<Cindervale::AscensionInstance, Cindervale::ICutsceneAscensionLevel>(level);
             // Before any riches or dragon is set, both getters answer null; the transform getter
             // must not reach through the unset riches.
             EXPECT_EQ(minigame->ActiveRichesTransform(), nullptr);
             EXPECT_EQ(minigame->ActiveDragonInstance(), nullptr);
             auto* riches = t.Make<Cindervale::RichesInstance>("Riches");
             level->SetActiveRiches(riches);
             EXPECT_EQ(minigame->ActiveRichesTransform(), riches->transform());
             bool arrived = false;
             // The target is valid and only the dragon is null, so it is the dragon that causes
             // the refusal. The arrival callback is not run and exactly one error is logged, so a
             // caller cannot count on the callback as a sign that the call was accepted.
             minigame->FlyDragonToRiches(nullptr, riches->transform(), 0.1f, true, [&arrived] { arrived = true; });
             EXPECT_FALSE(arrived);
             EXPECT_EQ(t.log.Count(Engine::LogLevel::Error, "No dragon or riches"), 1);
         }},
        {"the minigame level tells its graph whether it may begin, its nests and the piles left",
         [](RealCollaborators& t) {
             auto* level = t.Make<Cindervale::AscensionInstance>("Minigame");
             Cindervale::ICutsceneAscensionLevel* minigame =
                 Answer<Cindervale::AscensionInstance, Cindervale::ICutsceneAscensionLevel>(level);
             // The answer follows the level's flag at the time of the call: false at first, true
             // as soon as the field is set.
             EXPECT_FALSE(minigame->BeginStateMachineAllowed());
             level->AllowBeginStateMachine = true;
             EXPECT_TRUE(minigame->BeginStateMachineAllowed());
             EXPECT_EQ(minigame->CommanderCount(), 0);
             level->Commanders.emplace_back(t.Make<Brasswick::Core::Objects::CommanderInstanceBase>("Nest"));
             // An empty reference stays in the list but is not counted, so two entries give a
             // count of 1. Code that needs the number of nests should ask CommanderCount and not
             // take the size of Commanders.
             level->Commanders.emplace_back(); // a nest already destroyed
             EXPECT_EQ(minigame->CommanderCount(), 1);
             EXPECT_EQ(minigame->ActiveRichesPilesRemaining(), 0) << "no active riches";
             EXPECT_EQ(minigame->PilesRemaining(), 0);
             auto* eaten = t.Make<Cindervale::RichesInstance>("Eaten");
             auto* standing = t.Make<Cindervale::RichesInstance>("Standing");
             // Only the standing riches get piles, so the two counts below can differ: with the
             // eaten riches active, the active count is 0 while the level's total is 0 + 3 = 3.
             for (int i = 0; i < 3; ++i)
                 standing->Piles.emplace_back(t.Make<Cindervale::RichesPileInstance>("Pile" + std::to_string(i)));
             level->RichesInstances = {Engine::Ref<Cindervale::RichesInstance>(eaten),
                                       Engine::Ref<Cindervale::RichesInstance>(standing)};
             // Changing the active riches affects only the active count. PilesRemaining adds up
             // the riches in RichesInstances, whichever of them is active.
             level->SetActiveRiches(eaten);
             EXPECT_EQ(minigame->ActiveRichesPilesRemaining(), 0);
             EXPECT_EQ(minigame->PilesRemaining(), 3);
             level->SetActiveRiches(standing);
             EXPECT_EQ(minigame->ActiveRichesPilesRemaining(), 3);
         }},
        {"the choreographer hands out the tuning asset's flight tuning by kind",
         [](RealCollaborators& t) {
             auto* choreographer = t.Make<Cindervale::CindervaleChoreographer>("Choreographer");
             Cindervale::ICutsceneChoreography* choreography =
                 Answer<Cindervale::CindervaleChoreographer, Cindervale::ICutsceneChoreography>(choreographer);
             using Flight = Cindervale::LaunchTuningParams::eFlightType;
             auto config = t.container->Bind<Brasswick::Core::ConfigService>();
             // Starts with a config that lists no flights: the lookup has to answer null for it
             // rather than fail.
             config->GameplayConfig = std::make_shared<Brasswick::Core::GameplayConfig>();
             EXPECT_EQ(choreography->FlightParams(Flight::Relaxed), nullptr) << "an asset without flights";
             auto egg = std::make_shared<Cindervale::LaunchTuningParams>();
             egg->FlightType = Flight::EggDrop;
             auto relaxed = std::make_shared<Cindervale::LaunchTuningParams>();
             relaxed->FlightType = Flight::Relaxed;
             // A second config object replaces the first while the choreographer stays the same,
             // so the lookup has to go through the service on each call. A choreographer that kept
             // the first config would still answer null below.
             auto tuning = std::make_shared<Brasswick::Core::GameplayConfig>();
             // The egg drop comes first, so getting the relaxed entry for Relaxed shows that
             // entries are matched by FlightType and not by position. Takeoff is in neither entry
             // and gives null.
             tuning->FlightTuningParams = {egg, relaxed};
             config->GameplayConfig = tuning;
             EXPECT_EQ(choreography->FlightParams(Flight::Relaxed), relaxed);
             EXPECT_EQ(choreography->FlightParams(Flight::EggDrop), egg);
             EXPECT_EQ(choreography->FlightParams(Flight::Takeoff), nullptr);
         }},
        {"a dragon warps onto its pedestal, idle, when a cut-scene asks",
         [](RealCollaborators& t) {
             auto* dragon = t.Make<Cindervale::DragonInstance>("Zurov");
             auto* pedestal = t.Make<Cindervale::PedestalInstance>("Pedestal");
             // A position away from the origin, with different x and y, so that a warp that did
             // nothing or mixed up the axes would show.
             pedestal->transform()->SetPosition({2, 7, 0});
             dragon->PedestalParent = Engine::Ref<Cindervale::PedestalInstance>(pedestal);
             ICutsceneDragon* unit = Answer<Cindervale::DragonInstance, ICutsceneDragon>(dragon);
             unit->WarpToPedestal();
             EXPECT_EQ(dragon->transform()->position().x, 2);
             EXPECT_EQ(dragon->transform()->position().y, 7);
         }},
        {"the choreographer counts the ascension's granted rewards",
         [](RealCollaborators& t) {
             auto* choreographer = t.Make<Cindervale::CindervaleChoreographer>("Choreographer");
             Cindervale::ICutsceneChoreography* choreography =
                 Answer<Cindervale::CindervaleChoreographer, Cindervale::ICutsceneChoreography>(choreographer);
             // Three stages are told apart: no params at all, params whose Rewards has not been
             // filled in, and two granted rewards. The first two both count as 0, so a count of 0
             // does not tell a caller which of them it met.
             EXPECT_EQ(choreography->AscensionRewardCount(), 0) << "no record";
             auto params = std::make_shared<Cindervale::AscensionInstanceParams>();
             choreographer->AscensionInitParams = params;
             EXPECT_EQ(choreography->AscensionRewardCount(), 0) << "not granted yet";
             params->Rewards = std::vector<std::shared_ptr<Cindervale::RewardData>>{
                 std::make_shared<Cindervale::RewardData>(), std::make_shared<Cindervale::RewardData>()};
             EXPECT_EQ(choreography->AscensionRewardCount(), 2);
             // A null dragon and a stage without a door: both calls only have to return, and
             // nothing is checked after them.
             choreography->HighlightDragon(nullptr, true);
             choreography->HighlightDoorOfDoom(true);
         }},
        {"the goal service suppresses the next claim's reward of that goal",
         [](RealCollaborators&) {
             // This service is a plain shared object and not a component, so it needs no game
             // object and is released when the row ends.
             auto goals = std::make_shared<Cindervale::GoalService>();
             Answer<Cindervale::GoalService, Cindervale::IGoalRewardPresentation>(goals.get())->SuppressRewardsForGoal("coins_a");
             EXPECT_EQ(goals->goalToSuppress, "coins_a");
         }},
        {"the promotion service with no activated deal opens nothing",
         [](RealCollaborators& t) {
             auto* promos = t.Make<Ticwork::Cindervale::CindervalePromoService>("Promos");
             // The promo component was made with no deals, so the call has nothing to present, and
             // it must not add a deal of its own either.
             Answer<Ticwork::Cindervale::CindervalePromoService, Cindervale::IActivatedDealPresenter>(promos)->ShowActivatedDeal();
             EXPECT_TRUE(promos->activatedDeals().empty());
         }},
    };
}

// Runs the whole table in one test, on one fixture. A failing ASSERT inside a check returns from
// that lambda only, so the clean-up below still runs and the remaining rows are still tried.
TEST_F(EachRealClass, AnswersItsInterfaceAsTheTasksExpect) {
    for (const Case& row : Cases()) {
        SCOPED_TRACE(row.name);
        row.check(*this);
        // Each row's objects go before the next row starts, so a row does not meet components left
        // by an earlier one; two rows, for example, each make a level named Minigame. The list is
        // then cleared so that TearDown does not destroy the same objects again.
        for (Engine::GameObject* object : objects) Engine::Object::DestroyImmediate(object);
        objects.clear();
    }
}

// The services the tasks inject by interface: bound as the installer binds them, each is
// the container's answer for its interface.
TEST_F(RealCollaborators, TheContainerAnswersTheFlowInterfacesWithTheGamesServices) {
    // The three services are bound by their concrete class, and the interfaces are never named in
    // a binding. The lookups below work only if the container also answers for the interfaces each
    // class implements.
    auto ascension = container->Bind<Cindervale::AscensionService>(true);
    auto goals = container->Bind<Cindervale::GoalService>(true);
    auto rating = container->Bind<Brasswick::Core::RateAppService>(true);
    std::unique_ptr<Engine::GameObject> gachaTemplate = Engine::GameObject::CreateDetached("GachaService");
    // The gacha service is a component, so it is bound from a template object instead. The
    // comparison below uses the pointer this call returns, not the component added to the
    // template.
    Cindervale::GachaService* gacha = container->BindFromTemplate(gachaTemplate->AddComponent<Cindervale::GachaService>(),
                                                                  nullptr, false, true, false);
    ASSERT_NE(gacha, nullptr);
    // Each service pointer is converted to the interface first, so that both sides point at the
    // same subobject and a match means the very same service instance.
    EXPECT_EQ(DiContainer::Resolve<Cindervale::IAscensionFlow>(false).get(), static_cast<Cindervale::IAscensionFlow*>(ascension.get()));
    EXPECT_EQ(DiContainer::Resolve<Cindervale::IGoalRewardPresentation>(false).get(),
              static_cast<Cindervale::IGoalRewardPresentation*>(goals.get()));
    EXPECT_EQ(DiContainer::Resolve<Cindervale::IRateAppPrompt>(false).get(), static_cast<Cindervale::IRateAppPrompt*>(rating.get()));
    EXPECT_EQ(DiContainer::Resolve<Cindervale::IGachaFlow>(false).get(), static_cast<Cindervale::IGachaFlow*>(gacha));
    // The rating prompt with no dialogs to show: nothing happens, nothing fails.
    DiContainer::Resolve<Cindervale::IRateAppPrompt>(false)->Show();
}

} // namespace
