// The nest model: states applied once per update, the idle report after the entry delay,
// the effects by state and missing animations that never hold the nest up.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/ParticleSystem.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "kernel/ConfigService.h"
#include "stage/AttractionModel.h"
#include "stage/PedestalInstance.h"
#include "tests/stage/StageTestSupport.h"

using namespace Cindervale;
using State = AttractionModel::eAttractionState;

namespace {

class NestModel : public StageTest::SteppedStage {
protected:
    void BindMore() override { container->Bind<Brasswick::Core::ConfigService>(); }

    AttractionModel* Make(bool withSkeleton, bool withEntryTimer, const char* skeletonPath =
                                                                       "Skeletons/attraction_models/NestModel") {
        auto* root = Engine::GameObject::Create("Model");
        auto* model = root->AddComponent<AttractionModel>();
        auto* fx = Engine::GameObject::Create("FX", root->transform());
        model->FXParent = Engine::Ref<Engine::Transform>(fx->transform());
        Engine::GameObject::Create("Sparks", fx->transform())->AddComponent<Engine::ParticleSystem>();
        Engine::GameObject::Create("Marker", fx->transform());
        if (withSkeleton) {
            auto* skeleton = Engine::GameObject::Create("Rig", root->transform())->AddComponent<Engine::SkeletonAnimation>();
            EXPECT_TRUE(skeleton->LoadSkeletonData(skeletonPath));
        }
        if (withEntryTimer)
            model->DragonEntryTimer = Engine::Ref<Brasswick::UI::CountDownTimer>(
                Engine::GameObject::Create("EntryTimer", root->transform())->AddComponent<Brasswick::UI::CountDownTimer>());
        model->OnStateAnimationComplete = [this](State state) { reports.push_back(state); };
        return model;
    }

    std::vector<State> reports;
};

} // namespace

TEST_F(NestModel, TheLastStateOfAFrameIsAppliedAndIdleIsReportedAfterTheEntryDelay) {
    AttractionModel* model = Make(true, true);
    model->Initialize(true);
    model->SetState(State::Collect);
    model->SetState(State::Idle);
    model->UpdateModel();
    EXPECT_FALSE(model->FXParent->gameObject()->activeSelf());
    ASSERT_NE(model->Skeleton()->state().GetCurrent(0), nullptr);
    EXPECT_EQ(model->Skeleton()->state().GetCurrent(0)->Animation()->_name, "Idle");
    model->UpdateModel(); // applied once only
    Step(85);             // 1.70 s of game time
    EXPECT_TRUE(reports.empty());
    Step(5);
    EXPECT_EQ(reports, std::vector<State>{State::Idle});

    // Collect switches the effects on until its animation completes (0.5 s).
    model->SetState(State::Collect);
    model->UpdateModel();
    EXPECT_TRUE(model->FXParent->gameObject()->activeSelf());
    Step(30);
    EXPECT_FALSE(model->FXParent->gameObject()->activeSelf());
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(NestModel, WithoutSkeletonOrTimerNothingWaits) {
    struct Case {
        const char* name;
        bool skeleton;
        const char* path;
    };
    // No skeleton at all, and a skeleton lacking the animations: the completions run at once.
    for (const Case& c : {Case{"no skeleton", false, ""}, Case{"no such animation", true, "Skeletons/ShowcaseDragon"}}) {
        reports.clear();
        AttractionModel* model = Make(c.skeleton, false, c.path);
        model->Initialize(false);
        model->SetState(State::Idle);
        model->UpdateModel();
        EXPECT_EQ(reports, std::vector<State>{State::Idle}) << c.name;
        model->SetState(State::Collect);
        model->UpdateModel();
        EXPECT_FALSE(model->FXParent->gameObject()->activeSelf()) << c.name;
        model->SetState(State::Automate);
        model->UpdateModel();
        EXPECT_TRUE(model->FXParent->gameObject()->activeSelf()) << c.name;
        // A right-hand model turns only the particle effects.
        EXPECT_NEAR(model->FXParent->GetChild(0)->localEulerAngles().y, 180.0f, 0.01f) << c.name;
        EXPECT_NEAR(model->FXParent->GetChild(1)->localEulerAngles().y, 0.0f, 0.01f) << c.name;
    }
}

TEST_F(NestModel, TheShippedModelTemplateLoadsWithItsPedestals) {
    Engine::GameObject* made = Engine::Template::Instantiate("Prefabs/attraction_models/NestModel_01");
    ASSERT_NE(made, nullptr);
    auto* model = made->GetComponent<AttractionModel>();
    ASSERT_NE(model, nullptr);
    model->OnStateAnimationComplete = [this](State state) { reports.push_back(state); };
    model->Initialize(true);
    ASSERT_NE(model->Skeleton(), nullptr);
    EXPECT_EQ(made->GetComponentsInChildren<PedestalInstance>(true).size(), 3u);
    model->SetState(State::Idle);
    model->UpdateModel();
    Step(90);
    EXPECT_EQ(reports, std::vector<State>{State::Idle});
    EXPECT_EQ(log.lines, std::vector<std::string>{});
}

// The shipped nest tells its generator's state at a glance: grey and chained while locked, a glow
// behind it once it is for sale, plain when owned, an ember badge once automated. A skeleton
// without those skins keeps what it shows, and a look set before the model is initialised shows
// once it is.
TEST_F(NestModel, EachLookOfTheShippedNestShowsItsOwnParts) {
    using Look = AttractionModel::eNestLook;
    using Sprites = std::vector<std::string>;
    auto drawn = [](const AttractionModel& model) {
        std::vector<Engine::SkeletonQuad> quads;
        model.Skeleton()->WorldQuads(quads);
        Sprites sprites;
        for (const auto& quad : quads) sprites.push_back(quad.sprite);
        return sprites;
    };
    AttractionModel* model = Make(true, false);
    model->SetLook(Look::Locked);
    model->Initialize(true);
    EXPECT_EQ(drawn(*model), (Sprites{"nest_bowl_locked", "nest_rim_locked", "nest_chains"}));
    struct Case {
        Look look;
        Sprites sprites;
    };
    for (const Case& c : {Case{Look::ForSale, {"nest_glow", "nest_bowl", "nest_rim"}},
                          Case{Look::Owned, {"nest_bowl", "nest_rim"}},
                          Case{Look::Automated, {"nest_bowl", "nest_rim", "nest_badge_ember"}},
                          Case{Look::Locked, {"nest_bowl_locked", "nest_rim_locked", "nest_chains"}}}) {
        model->SetLook(c.look);
        EXPECT_EQ(model->Look(), c.look);
        EXPECT_EQ(drawn(*model), c.sprites) << AttractionModel::LookName(c.look);
    }

    AttractionModel* plain = Make(true, false, "Skeletons/ShowcaseDragon");
    plain->Initialize(true);
    const Sprites before = drawn(*plain);
    plain->SetLook(Look::Locked);
    EXPECT_EQ(drawn(*plain), before);
    EXPECT_EQ(log.lines, std::vector<std::string>{});
}
