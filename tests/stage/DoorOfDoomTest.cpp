// The stage's door of doom and the resting realm's reveal, in the stage world: the shipped door
// and reveal templates are put on the test level's stage, the rigs come from the shipped
// archive "rigs".
#include "tests/stage/StageWorldSupport.h"

#include "assets/RigsService.h"
#include "engine/animation/AnimationState.h"
#include "engine/core/Scene.h"
#include "kernel/MessageConstants.h"
#include "stage/DoorOfDoomInstance.h"
#include "stage/ValhallaInstance.h"
#include "ui/hud/UIObjectType.h"

namespace {

using Cindervale::DoorOfDoomInstance;
using Cindervale::IDoorOfDoom;
using Cindervale::IValhalla;
using Cindervale::ValhallaInstance;
using LockState = IDoorOfDoom::LockState;
using StateType = IDoorOfDoom::StateType;

// Setup order carries this fixture. The rigs and the scene listener go in first, a test then calls
// EnterStage, and the level that is built there finds both templates on its stage.
class DoorWorld : public StageWorld::World {
protected:
    void SetUp() override {
        World::SetUp();
        rigs = container->Bind<Brasswick::Core::RigsService>(true);
        rigs->SetAssetBundleService(bundles);
        // Each rig is registered under its own name in the archive "rigs". The door tests need
        // both, one for the skeleton and one for the hand point.
        for (const char* rig : {"DoorOfDoom", "HandPoint"}) {
            const auto json = Engine::Json::Value::parse(
                StageWorld::ReadText(TestSupport::SourceDir() / "data/Archives/rigs" / (std::string(rig) + ".json")));
            std::unique_ptr<Engine::GameObject> tree = Engine::Template::FromJson(json, rig, rig);
            // Ownership moves from the unique pointer to the shared one, so the tree has a single
            // owner and is deleted once.
            bundles->AddAsset("rigs", rig, std::shared_ptr<Engine::GameObject>(tree.release()));
        }
        // The flag is read here and nowhere else, so a derived fixture has to set it before this
        // SetUp runs. The listener has to be in place before the stage scene loads, because that
        // load is what triggers the placing.
        if (withDoor) listener = Engine::SceneManager::AddSceneLoadedListener([](Engine::Scene, Engine::LoadSceneMode) {
            PlaceDoorTemplates();
        });
        Brasswick::Core::Messenger::AddListener<>(PanComplete(), [this] { ++pansCompleted; });
    }
    void TearDown() override {
        // The index is still -1 when no listener was added, and then there is nothing to remove.
        if (listener >= 0) Engine::SceneManager::RemoveListener(listener);
        World::TearDown();
    }

    static std::string PanComplete() {
        return Brasswick::Core::MessageConstants::Name(
            Brasswick::Core::MessageConstants::eMessageConstant::ValhallaPanComplete);
    }

    // The level's stage gets the shipped door and reveal templates and their parents.
    static void PlaceDoorTemplates() {
        Engine::GameObject* root = Engine::GameObject::Find("Stage");
        auto* stage = root != nullptr ? root->GetComponent<Cindervale::StageInstance>() : nullptr;
        // Scenes without a "Stage" object, or whose object has no StageInstance, are left alone. A
        // stage that already has a door template keeps it, so a second call for the same stage
        // adds no second holder and no second pair of parents.
        if (stage == nullptr || stage->DoorOfDoomTemplate) return;
        Engine::GameObject* holder = Engine::GameObject::Create("DoorTemplates");
        // The holder is switched off before anything is put under it, so the templates are never
        // active in the hierarchy themselves, while their own active flags stay as shipped.
        holder->SetActive(false);
        stage->DoorOfDoomTemplate = Engine::Ref<DoorOfDoomInstance>(
            Engine::Template::Instantiate("Prefabs/Gameplay/Stage/DoorOfDoom", holder->transform())
                ->GetComponent<DoorOfDoomInstance>());
        stage->ValhallaTemplate = Engine::Ref<ValhallaInstance>(
            Engine::Template::Instantiate("Prefabs/Gameplay/Stage/Valhalla", holder->transform())
                ->GetComponent<ValhallaInstance>());
        Engine::GameObject* doorParent = Engine::GameObject::Create("DoorOfDoomParent", root->transform());
        // The door's parent is set at height 12 and the reveal's at 20. With 8 units between them,
        // a check on y alone can tell the two apart.
        doorParent->transform()->SetPosition({1.6f, 12.0f, 0.0f});
        Engine::GameObject* valhallaParent = Engine::GameObject::Create("ValhallaParent", root->transform());
        valhallaParent->transform()->SetPosition({0.0f, 20.0f, 0.0f});
        stage->DoorOfDoomParent = Engine::Ref<Engine::Transform>(doorParent->transform());
        stage->ValhallaParent = Engine::Ref<Engine::Transform>(valhallaParent->transform());
    }

    // These accessors ask the level at each call and keep nothing, so they are for use after
    // EnterStage. Track0 and Playing go on through the door without a null check and need a stage
    // that has one.
    DoorOfDoomInstance* Door() const { return Level()->DoorOfDoomInstance.Get(); }
    ValhallaInstance* Valhalla() const { return Level()->ValhallaInstance.Get(); }
    std::shared_ptr<Engine::TrackEntry> Track0() const { return Door()->Skeleton()->state().GetCurrent(0); }
    // An empty track gives an empty name, so a comparison with an animation name fails with a
    // readable message instead of following a null entry.
    std::string Playing() const {
        const auto entry = Track0();
        return entry ? entry->AnimationName() : std::string();
    }
    // Reads the number from the stored text, not from the live record, so it shows that a save
    // really took place. A missing record, text that is not a JSON object and a missing key all
    // give -100, which cannot be mistaken for the -1 of LockState::None.
    int32_t SavedLockState() const {
        const auto saved = store->StoredValue(std::string(Brasswick::Core::UserService::UserDataKey));
        if (!saved) return -100;
        const auto json = Engine::Json::Value::parse(*saved, nullptr, false);
        return json.is_object() && json.contains("LockState") ? json["LockState"].get<int32_t>() : -100;
    }
    bool Open(const char* overlay) const { return ui->GetOverlay(overlay) != nullptr; }
    // The tap goes in by the object's path instead of calling a handler, so the tests assert its
    // result before they rely on what it sets off.
    bool Tap(Engine::Component* target) const { return Engine::UiInput::TapObject(PathOf(target->gameObject())); }
    Engine::Camera* CinematicCamera() const { return Choreographer()->CinematicGameplayCamera->Camera.Get(); }

    bool withDoor = true;
    int listener = -1;
    // Counted instead of flagged, so a test can tell exactly one broadcast from several.
    int pansCompleted = 0;
    std::shared_ptr<Brasswick::Core::RigsService> rigs;
};

TEST_F(DoorWorld, LevelCreatedAgainKeepsOneDoorAndOneHiddenReveal) {
    // Both templates are checked before the stage is entered, so a template that does not load is
    // reported by its path and the log instead of as a missing door later on.
    for (const char* path : {"Prefabs/Gameplay/Stage/DoorOfDoom", "Prefabs/Gameplay/Stage/Valhalla"})
        ASSERT_NE(Engine::Template::Load(path), nullptr) << path << "\n" << ::testing::PrintToString(log.lines);
    EnterStage();
    DoorOfDoomInstance* door = Door();
    ValhallaInstance* valhalla = Valhalla();
    ASSERT_NE(door, nullptr);
    ASSERT_NE(valhalla, nullptr);
    EXPECT_EQ(Level()->DoorOfDoom(), door);
    EXPECT_EQ(Level()->Valhalla(), valhalla);
    ASSERT_NE(door->Skeleton(), nullptr) << "the door's skeleton comes from the rig \"DoorOfDoom\"";
    ASSERT_NE(door->HandPoint(), nullptr);
    // The hand point comes from a rig of its own, so its place under the door's parent transform
    // is checked separately.
    EXPECT_EQ(door->HandPoint()->transform()->parent(), door->handPointParent.Get());
    EXPECT_FALSE(valhalla->gameObject()->activeSelf());

    // The level is built a second time with the same parameters, on a stage that already holds a
    // door and a reveal.
    Engine::Task<void> again = Level()->CreateLevel(gameplay->ActiveInitParams);
    Finish(again);
    EXPECT_EQ(Door(), door);
    EXPECT_EQ(Valhalla(), valhalla);
    // Equal pointers alone would not notice an extra copy left beside the first, so the children
    // are counted as well.
    EXPECT_EQ(Level()->DoorOfDoomParent->childCount(), 1);
    EXPECT_EQ(Level()->ValhallaParent->childCount(), 1);
    EXPECT_FALSE(valhalla->gameObject()->activeSelf());
    EXPECT_EQ(log.Count("DoorOfDoom"), 0u);
    EXPECT_EQ(log.Count("Valhalla"), 0u);
}

class NoDoorWorld : public DoorWorld {
protected:
    void SetUp() override {
        // Has to come before the base SetUp, which decides there whether to add the scene
        // listener.
        withDoor = false;
        DoorWorld::SetUp();
    }
};

TEST_F(NoDoorWorld, StageWithoutTheTemplatesHasNoDoorAndHighlightsNothing) {
    EnterStage();
    EXPECT_EQ(Level()->DoorOfDoom(), nullptr);
    EXPECT_EQ(Level()->Valhalla(), nullptr);
    // With no door to lift, the call has to return without touching one and without switching on
    // the overlay.
    Choreographer()->HighlightDoorOfDoom(true);
    EXPECT_FALSE(Choreographer()->UpgradeOverlay->activeInHierarchy());
}

TEST_F(DoorWorld, NewRecordShowsThreeLocksAndEachStateIsSavedWithItsIdleLoop) {
    EnterStage();
    EXPECT_EQ(Door()->ActiveState(), LockState::ThreeLocks);
    EXPECT_EQ(Playing(), "ThreeLocks_Idle");
    EXPECT_TRUE(Track0()->Loop());

    Door()->SetState(LockState::TwoLocksCracked);
    // The state is recorded as its enum number, 3 for TwoLocksCracked. The live record is checked
    // here and the stored text after it, since one could change without the other.
    EXPECT_EQ(users->DragonUserData()->LockState, 3);
    EXPECT_EQ(SavedLockState(), 3) << "the user record is saved with the state";
    EXPECT_EQ(Playing(), "TwoLocksCracked_Idle");
    EXPECT_TRUE(Track0()->Loop());

    // The same state again restarts its idle and saves again.
    StepSeconds(0.5f);
    const size_t writes = store->Writes().size();
    Door()->SetState(LockState::TwoLocksCracked);
    // Only growth is required, so the test does not depend on how many writes one save takes.
    EXPECT_GT(store->Writes().size(), writes);
    // After the half second above, a loop left running would stand near 0.5, so a time below 0.05
    // shows that it was started anew.
    EXPECT_LT(Track0()->TrackTime(), 0.05f);
}

TEST_F(DoorWorld, RecordedStateIsShownWhenTheDoorIsBuilt) {
    // The record is changed before the stage is entered, and SetState is not called, so the state
    // shown can only come from the record.
    users->DragonUserData()->LockState = static_cast<int32_t>(LockState::Smoking);
    EnterStage();
    EXPECT_EQ(Door()->ActiveState(), LockState::Smoking);
    EXPECT_EQ(Playing(), "Smoking_Idle");
}

TEST_F(DoorWorld, OneShotsFallBackToTheStatesIdleOnTrackZero) {
    EnterStage();
    struct Case {
        LockState state;
        StateType type;
        const char* oneShot;
    };
    // Each name is the state and the type joined by an underscore: Closed with OpenDoor gives
    // "Closed_OpenDoor". SetAnimation receives only the type, so SetState has to come first to
    // supply the other half.
    for (const Case& c : {Case{LockState::ThreeLocks, StateType::Tapped, "ThreeLocks_Tapped"},
                          Case{LockState::OneLockCracked, StateType::LockBreak, "OneLockCracked_LockBreak"},
                          Case{LockState::Closed, StateType::OpenDoor, "Closed_OpenDoor"},
                          Case{LockState::Open, StateType::CloseDoor, "Open_CloseDoor"}}) {
        SCOPED_TRACE(c.oneShot);
        Door()->SetState(c.state);
        Door()->SetAnimation(c.type);
        const auto shot = Track0();
        ASSERT_EQ(Playing(), c.oneShot);
        EXPECT_FALSE(shot->Loop());
        const Engine::TrackEntry* next = shot->Next();
        ASSERT_NE(next, nullptr);
        const std::string idle = Cindervale::LockStateName(c.state) + "_Idle";
        EXPECT_EQ(next->AnimationName(), idle);
        EXPECT_TRUE(next->Loop());
        // The idle starts early enough for its blend to finish with the shot. For example, a shot
        // of 2 seconds with a mix of 0.2 gives a delay of 1.8.
        EXPECT_NEAR(next->Delay(), shot->Duration() - next->MixDuration(), 1e-4) << "right at the shot's end";
        // The extra tenth of a second carries the track past the end of the shot, where the queued
        // idle has become the current entry.
        StepSeconds(shot->Duration() + 0.1f);
        EXPECT_EQ(Playing(), idle);
    }
}

TEST_F(DoorWorld, RequestsWithoutAnAnimationLeaveTheDoorAsItIs) {
    EnterStage();
    // No lock-break on the open door, no fade-in anywhere, no animation set for None.
    Door()->SetState(LockState::Open);
    Door()->SetAnimation(StateType::LockBreak);
    Door()->SetAnimation(StateType::DoorFadeIn);
    EXPECT_EQ(Playing(), "Open_Idle");
    // An animation that a known state lacks is passed over without a log line. Only a state with
    // no set at all, as None below, is logged.
    EXPECT_EQ(log.Count("Attempt to get anim"), 0u);

    Door()->SetState(LockState::None);
    EXPECT_EQ(log.Count("Attempt to get anim for state None"), 1u);
    EXPECT_EQ(Playing(), "Open_Idle");
    // The record takes the new state, -1 for None, even though the door goes on playing the idle
    // of the open state.
    EXPECT_EQ(users->DragonUserData()->LockState, -1);
}

TEST_F(DoorWorld, TapOutsideOvergrownPlaysTheTapAndRaisesTheEvent) {
    EnterStage();
    int tapped = 0;
    Door()->OnDoorTapped.AddListener([&tapped] { ++tapped; });
    Door()->SetState(LockState::Smoking);
    SettleCamera();
    // The door is brought into focus and the camera left to settle before the tap.
    Choreographer()->FocusOnTransform(Door()->transform(), true, false, false, false);
    SettleCamera();
    ASSERT_TRUE(Tap(Door()->DoorButton.Get()));
    Step(2);
    EXPECT_EQ(tapped, 1);
    EXPECT_EQ(Playing(), "Smoking_Tapped");
    StepSeconds(5.0f);
    EXPECT_EQ(Playing(), "Smoking_Idle");
    // The tap had its animation and its event, but outside Overgrown it starts no reveal, opens no
    // bars and announces no pan.
    EXPECT_FALSE(Valhalla()->gameObject()->activeSelf());
    EXPECT_FALSE(Open("OverlayNISBars"));
    EXPECT_EQ(pansCompleted, 0);
}

TEST_F(DoorWorld, OvergrownTapRevealsValhallaUntilThePlayerLeaves) {
    EnterStage();
    int tapped = 0;
    Door()->OnDoorTapped.AddListener([&tapped] { ++tapped; });
    Door()->SetState(LockState::Overgrown);
    // The HUD the tutorial has unlocked so far.
    const int32_t unlocked = Brasswick::UI::UIObjectType::HomeBtn | Brasswick::UI::UIObjectType::NavBar;
    // Just two HUD objects are enabled, so the later comparison can tell a restored HUD from one
    // with everything switched on.
    ui->CheckEnableUIObjects(unlocked);
    Choreographer()->FocusOnTransform(Door()->transform(), true, false, false, false);
    SettleCamera();
    ASSERT_TRUE(Tap(Door()->DoorButton.Get()));
    Step(2);
    EXPECT_EQ(tapped, 1);
    ValhallaInstance* valhalla = Valhalla();
    ASSERT_TRUE(valhalla->gameObject()->activeSelf());
    EXPECT_TRUE(Open("OverlayDisableUIInput"));
    EXPECT_TRUE(Open("OverlayNISBars"));
    EXPECT_EQ(ui->ActivelyEnabledObjects, Brasswick::UI::UIObjectType::Nothing);
    EXPECT_FALSE(Choreographer()->AllowScroll());
    EXPECT_TRUE(CinematicCamera()->enabled());
    EXPECT_EQ(Choreographer()->CinematicGameplayCamera->MoveTargetObject.Get(), valhalla->CameraBottom.Get());

    // The screen's reveal waits for the shot; its exit then waits for the player, however long.
    Engine::GameObject* exit = valhalla->UIView->ExitButton->gameObject();
    // Stops about 0.2 seconds before the end of the shot, when the exit must still be hidden. The
    // next second goes about 0.8 past the end, when it must be shown.
    StepSeconds(valhalla->CameraParams->Duration - 0.2f);
    EXPECT_FALSE(exit->activeInHierarchy());
    StepSeconds(1.0f);
    EXPECT_TRUE(exit->activeInHierarchy());
    // A whole minute without input shows that no timer closes the reveal. The selection stays
    // pending until the exit is tapped.
    StepSeconds(60.0f);
    EXPECT_TRUE(valhalla->gameObject()->activeSelf());
    EXPECT_TRUE(Open("OverlayNISBars"));
    EXPECT_EQ(pansCompleted, 0);
    EXPECT_FALSE(Door()->Selection().IsCompleted());

    ASSERT_TRUE(Tap(valhalla->UIView->ExitButton.Get()));
    Step(3);
    EXPECT_EQ(pansCompleted, 1);
    EXPECT_FALSE(valhalla->gameObject()->activeSelf());
    EXPECT_FALSE(Open("OverlayDisableUIInput"));
    EXPECT_FALSE(Open("OverlayNISBars"));
    EXPECT_EQ(ui->ActivelyEnabledObjects, unlocked) << "the HUD comes back as it was";
    EXPECT_TRUE(Choreographer()->AllowScroll());
    EXPECT_FALSE(CinematicCamera()->enabled());
    EXPECT_TRUE(Door()->Selection().IsCompletedSuccessfully());
    // The camera comes back to the door.
    SettleCamera();
    // The height is enough to show the return, as the reveal's parent was placed well above the
    // door's.
    EXPECT_NEAR(Choreographer()->CameraTargetObject->transform()->position().y, Door()->transform()->position().y,
                1e-3);
    EXPECT_EQ(log.Count("Valhalla"), 0u);
}

TEST_F(DoorWorld, HighlightLiftsTheDoorAboveTheScrimAndPutsItBack) {
    EnterStage();
    DoorOfDoomInstance* door = Door();
    // With no renderers the loops below would check nothing and still pass.
    ASSERT_FALSE(door->Renderers().empty());
    Choreographer()->HighlightDoorOfDoom(true);
    // The canvas moves to the layer named by the door itself, while the renderers go to
    // "GameplayOverlay". Each has its own layer to return to, so both are checked again after the
    // highlight ends.
    EXPECT_EQ(door->UICanvas->sortingLayerName(), door->PromotionSortingLayerName);
    for (const auto& renderer : door->Renderers()) EXPECT_EQ(renderer->sortingLayerName(), "GameplayOverlay");
    Choreographer()->HighlightDoorOfDoom(false);
    EXPECT_EQ(door->UICanvas->sortingLayerName(), "GameplayUI");
    for (const auto& renderer : door->Renderers()) EXPECT_EQ(renderer->sortingLayerName(), "Gameplay");
}

} // namespace
