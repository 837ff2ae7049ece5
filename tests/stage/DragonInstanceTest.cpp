// The dragon actor: its form after spawning, one request per frame in priority order, and
// its pedestal landings.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "gameplay/GameplayService.h"
#include "kernel/ConfigService.h"
#include "gameplay/LaunchAtTarget.h"
#include "gameplay/UnitAnimatorBase.h"
#include "stage/DragonData.h"
#include "stage/DragonInstance.h"
#include "stage/PedestalInstance.h"
#include "tests/stage/StageTestSupport.h"

using namespace Cindervale;
using eAction = ActionEnum::eAction;
using Brasswick::Core::Objects::eControlType;
using Brasswick::Core::Objects::UnitInstanceBase;

namespace {

class DragonActor : public StageTest::SteppedStage {
protected:
    void BindMore() override {
        container->Bind<Brasswick::Core::ConfigService>();
        gameplayTemplate = Engine::GameObject::CreateDetached("Gameplay");
        gameplay = container->BindFromTemplate(gameplayTemplate->AddComponent<CindervaleGameplayService>(), nullptr,
                                               false, false, true);
        auto rig = Engine::GameObject::CreateDetached("Rig");
        rig->AddComponent<Brasswick::Core::Gameplay::UnitAnimatorBase>();
        bundles->AddAsset<Engine::GameObject>("dragon_models", "rig_a", std::shared_ptr<Engine::GameObject>(rig.release()));

        dragonTemplate = Engine::GameObject::CreateDetached("Dragon");
        prototype = dragonTemplate->AddComponent<DragonInstance>();
        dragonTemplate->AddComponent<Brasswick::Core::Physics::ParabolaController>();
        dragonTemplate->AddComponent<Brasswick::Core::Physics::LaunchAtTarget>();
        auto* eggParent = Engine::GameObject::Create("EggParent", dragonTemplate->transform());
        prototype->EggParent = Engine::Ref<Engine::Transform>(eggParent->transform());
        auto* egg = Engine::GameObject::Create("Egg", dragonTemplate->transform());
        prototype->EggTemplate = Engine::Ref<DragonEggInstance>(egg->AddComponent<DragonEggInstance>());
        auto* stone = Engine::GameObject::Create("Stone", dragonTemplate->transform());
        prototype->StoneTemplate = Engine::Ref<DragonEggInstance>(stone->AddComponent<DragonEggInstance>());
    }

    // A spawned, initialised dragon of the rig (missing when empty) with the card, if any.
    DragonInstance* Spawn(std::shared_ptr<StageTest::Card> card, const std::string& rigName = "rig_a") {
        auto params = std::make_shared<DragonInstanceParams>();
        auto data = std::make_shared<DragonData>();
        data->ModelData = std::make_shared<DragonModelData>();
        data->ModelData->TemplateName = rigName;
        data->MetadataId = "mg01_character01";
        params->UnitData = data;
        params->UpgradeableCurrency = std::move(card);
        auto spawning = UnitInstanceBase::SpawnUnit(params, eControlType::CPU,
                                                    Engine::Ref<UnitInstanceBase>(prototype));
        Finish(spawning);
        Engine::Ref<UnitInstanceBase> unit = spawning.Result();
        if (!unit) return nullptr;
        auto initialising = unit->Initialize(eControlType::CPU);
        Finish(initialising);
        EXPECT_NO_THROW((void)initialising.Result());
        return dynamic_cast<DragonInstance*>(unit.Get());
    }

    static std::shared_ptr<StageTest::Card> CardOf(int level, bool obtained,
                                                   const std::string& rarity = "shrd_character_rare") {
        auto card = std::make_shared<StageTest::Card>("mg01_card_character01", rarity);
        card->Level = level;
        card->Obtained = obtained;
        return card;
    }

    // The action the dragon hands its animator in each of the next `frames` frames.
    std::vector<eAction> Played(DragonInstance& dragon, int frames) {
        std::vector<eAction> played;
        for (int i = 0; i < frames; ++i) {
            dragon.UpdateUnit({});
            played.push_back(dragon.LastPlayedAction());
        }
        return played;
    }

    std::unique_ptr<Engine::GameObject> gameplayTemplate;
    CindervaleGameplayService* gameplay = nullptr;
    std::unique_ptr<Engine::GameObject> dragonTemplate;
    DragonInstance* prototype = nullptr;
};

} // namespace

TEST_F(DragonActor, FormAfterSpawnFollowsTheCard) {
    struct Case {
        const char* name;
        std::shared_ptr<StageTest::Card> card;
        bool egg;
        bool rig;
        bool isEgg;
    };
    for (const Case& c : {Case{"no card", nullptr, false, true, false},
                          Case{"unobtained egg", CardOf(0, false), false, false, true},
                          // Shown by its owner, not by the spawn: the spawn treats a card as not obtained.
                          Case{"obtained egg", CardOf(0, true), false, false, true},
                          Case{"hatched", CardOf(2, true), false, false, false}}) {
        DragonInstance* dragon = Spawn(c.card);
        ASSERT_NE(dragon, nullptr) << c.name;
        ASSERT_NE(dragon->EggModel(), nullptr) << c.name;
        ASSERT_NE(dragon->UnitModel.Get(), nullptr) << c.name;
        EXPECT_EQ(dragon->EggModel()->gameObject()->activeSelf(), c.egg) << c.name;
        EXPECT_EQ(dragon->UnitModel->activeSelf(), c.rig) << c.name;
        EXPECT_EQ(dragon->IsEgg(), c.isEgg) << c.name;
        EXPECT_TRUE(dragon->AllowTap) << c.name;
        // The owner shows it as obtained: an egg shows its egg, a hatched dragon its rig.
        dragon->ShowModel(true, false);
        EXPECT_EQ(dragon->EggModel()->gameObject()->activeSelf(), c.isEgg) << c.name;
        EXPECT_EQ(dragon->UnitModel->activeSelf(), !c.isEgg) << c.name;
        dragon->ShowModel(true, true);
        EXPECT_FALSE(dragon->EggModel()->gameObject()->activeSelf()) << c.name;
        EXPECT_TRUE(dragon->UnitModel->activeSelf()) << c.name;
    }
}

TEST_F(DragonActor, ALegendaryCardLoadsTheStoneAndAMissingRigIsLogged) {
    DragonInstance* stone = Spawn(CardOf(0, true, "shrd_character_legendary"));
    ASSERT_NE(stone->EggModel(), nullptr);
    EXPECT_EQ(stone->EggModel()->gameObject()->name(), "Stone(Clone)");
    DragonInstance* rare = Spawn(CardOf(0, true));
    EXPECT_EQ(rare->EggModel()->gameObject()->name(), "Egg(Clone)");

    DragonInstance* rigless = Spawn(CardOf(0, true), "rig_missing");
    ASSERT_NE(rigless, nullptr);
    EXPECT_EQ(rigless->UnitModel.Get(), nullptr);
    EXPECT_EQ(rigless->SkeletonAnimator(), nullptr);
    EXPECT_EQ(log.Count("Unable to find dragon model rig_missing"), 1u);
}

TEST_F(DragonActor, OneRequestPerFrameInPriorityOrder) {
    gameplay->SetGameplayState(Brasswick::Core::GameplayService::eGameplayState::Active);
    DragonInstance* dragon = Spawn(nullptr);
    ASSERT_NE(dragon, nullptr);

    dragon->PlayAnimationFromAction(eAction::Eat);
    dragon->PlayAnimationFromAction(eAction::Collected);
    EXPECT_EQ(Played(*dragon, 3), (std::vector<eAction>{eAction::Collected, eAction::Eat, eAction::Idle}));

    // A looping action unforced only changes the loop; a forced one-shot also becomes the loop.
    dragon->PlayAnimationFromAction(eAction::Sleeping);
    EXPECT_EQ(Played(*dragon, 2), (std::vector<eAction>{eAction::Sleeping, eAction::Sleeping}));
    dragon->PlayAnimationFromAction(eAction::Talking, true);
    EXPECT_EQ(Played(*dragon, 2), (std::vector<eAction>{eAction::Talking, eAction::Talking}));

    // Every flag queued at once comes out one a frame, highest first.
    for (eAction a : {eAction::Talking, eAction::TakeOff, eAction::Eat, eAction::HatchFromEgg, eAction::Land,
                      eAction::Puke, eAction::Entrance, eAction::Upgrade, eAction::Collected})
        dragon->PlayAnimationFromAction(a);
    EXPECT_EQ(Played(*dragon, 10),
              (std::vector<eAction>{eAction::Collected, eAction::Upgrade, eAction::Entrance, eAction::Puke,
                                    eAction::Land, eAction::HatchFromEgg, eAction::Eat, eAction::TakeOff,
                                    eAction::Talking, eAction::Idle}));

    // Outside the running states the request is None.
    gameplay->SetGameplayState(Brasswick::Core::GameplayService::eGameplayState::Pause);
    dragon->PlayAnimationFromAction(eAction::Eat);
    EXPECT_EQ(Played(*dragon, 1), (std::vector<eAction>{eAction::None}));
}

TEST_F(DragonActor, PedestalLandings) {
    gameplay->SetGameplayState(Brasswick::Core::GameplayService::eGameplayState::Active);
    auto* pedestalObject = Engine::GameObject::Create("Pedestal");
    pedestalObject->transform()->SetPosition({1.5f, 3.65f, 0});
    auto* pedestal = pedestalObject->AddComponent<PedestalInstance>();

    // Without a pedestal nothing moves.
    DragonInstance* dragon = Spawn(CardOf(2, true));
    dragon->transform()->SetPosition({0, 400, 0});
    dragon->FlyToPedestal([] {}, nullptr);
    dragon->WarpToPedestal();
    EXPECT_EQ(log.Count("Attempt to launch dragon at pedestal but dragon has no pedestal assigned"), 2u);
    EXPECT_FLOAT_EQ(dragon->transform()->position().y, 400);

    // A hatched dragon is set down at once and completes after its entrance delay of game time.
    dragon->PedestalParent = Engine::Ref<PedestalInstance>(pedestal);
    int landed = 0;
    dragon->FlyToPedestal([&landed] { ++landed; }, nullptr);
    EXPECT_FLOAT_EQ(dragon->transform()->position().y, 3.65f);
    EXPECT_EQ(Played(*dragon, 1), (std::vector<eAction>{eAction::Entrance}));
    Step(85); // 1.70 s
    EXPECT_EQ(landed, 0);
    Step(5);
    EXPECT_EQ(landed, 1);

    // An egg flies along its arc and asks for Land before it arrives.
    DragonInstance* egg = Spawn(CardOf(0, true));
    egg->PedestalParent = Engine::Ref<PedestalInstance>(pedestal);
    egg->transform()->SetPosition({1.5f, 20, 0});
    auto tuning = std::make_shared<LaunchTuningParams>();
    tuning->FlightType = LaunchTuningParams::eFlightType::EggDrop;
    tuning->BaseSpeed = 10;
    bool arrived = false;
    bool landBeforeArrival = false;
    egg->FlyToPedestal([&] { arrived = true; }, tuning);
    EXPECT_TRUE(egg->Launcher()->LaunchActive);
    for (int i = 0; i < 300 && !arrived; ++i) {
        Step();
        if (!arrived && egg->Landing) landBeforeArrival = true;
    }
    EXPECT_TRUE(arrived);
    EXPECT_TRUE(landBeforeArrival);
    EXPECT_NEAR(egg->transform()->position().y, 3.65f, 0.01f);
}
