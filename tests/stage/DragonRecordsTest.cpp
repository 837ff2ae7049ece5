// Dragon records' derived names and the egg model's tints and animator parameters.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "stage/DragonData.h"
#include "stage/DragonEggInstance.h"
#include "tests/stage/StageTestSupport.h"
#include "ui/hud/CindervaleUIService.h"

using namespace Cindervale;

namespace {

// Checks the names a dragon record derives from its index and metadata id, then how an egg's tint
// and animator bools follow its card. The record tests need only the dragon built here, a record
// and its model data. The egg tests use a fixture that binds the UI service holding the colour
// lists, wires up an egg and hands it one of these dragons and a card. The tint test then changes
// the card or the service's lists between calls and reads the renderers, while the landing test
// reads the animator.
std::shared_ptr<DragonData> Dragon(int index, const std::string& metadataId = "mg01_character01") {
    auto dragon = std::make_shared<DragonData>();
    dragon->ModelData = std::make_shared<DragonModelData>();
    dragon->ModelData->DragonIndex = index;
    dragon->MetadataId = metadataId;
    return dragon;
}

} // namespace

TEST(DragonRecords, NamesFollowTheIndexAsThreeDigits) {
    struct Case {
        int index;
        const char* head;
        const char* portrait;
        const char* bundle;
    };
    // The number is padded to three digits but never cut to them: 7 gives 007, 42 gives 042, and
    // 1234 keeps all four.
    for (const Case& c : {Case{7, "dragon_head_007", "dragon_full_portrait_007", "dragon_anims/dragon_anim_007"},
                          Case{42, "dragon_head_042", "dragon_full_portrait_042", "dragon_anims/dragon_anim_042"},
                          Case{1234, "dragon_head_1234", "dragon_full_portrait_1234", "dragon_anims/dragon_anim_1234"}}) {
        const auto dragon = Dragon(c.index);
        EXPECT_EQ(dragon->HeadShotName(), c.head) << c.index;
        EXPECT_EQ(dragon->PortraitName(), c.portrait) << c.index;
        EXPECT_EQ(dragon->OutlinePortraitName(), std::string(c.portrait) + "_stroke") << c.index;
        EXPECT_EQ(dragon->StonePortraitName(), std::string(c.portrait) + "_stone") << c.index;
        EXPECT_EQ(dragon->AnimationBundleName(), c.bundle) << c.index;
    }
    // The image folder is the bare name, without the dragon_anims/ prefix that the bundle name
    // carries.
    EXPECT_EQ(Dragon(7)->AnimationImageFolder(), "dragon_anim_007");
}

TEST(DragonRecords, CardIdIsBuiltOnceAndContentPartsCompare) {
    const auto dragon = Dragon(1, "ev01_main_character01");
    EXPECT_EQ(dragon->CurrencyId(), "ev01_main_card_character01");
    // The read above has to come before this change, because the first call is what fills the
    // cache.
    dragon->MetadataId = "mg02_character09";
    EXPECT_EQ(dragon->CurrencyId(), "ev01_main_card_character01"); // the cache stays

    EXPECT_EQ(DragonData::GetContentString("ev01_main_character01"), "ev01_main");
    // Without their last parts both ids come down to ev01_main, while mg01_content leaves mg01 and
    // so does not match.
    EXPECT_TRUE(DragonData::IsDragonFromContent("ev01_main_character01", "ev01_main_content"));
    EXPECT_FALSE(DragonData::IsDragonFromContent("ev01_main_character01", "mg01_content"));

    using A = DragonData::eAvailability;
    EXPECT_EQ(DragonData::GetAvailabilityLocId(A::Today), "TXT_AVAILABLE_CHEST");
    EXPECT_EQ(DragonData::GetAvailabilityLocId(A::Store), "TXT_AVAILABLE_TODAY");
    EXPECT_EQ(DragonData::GetAvailabilityLocId(A::Season), "TXT_AVAILABLE_SEASON");
    EXPECT_EQ(DragonData::GetAvailabilityLocId(static_cast<A>(9)), "");
}

namespace {

// An egg with its two sprites and animator, injected from a container holding the UI service.
class EggModel : public StageTest::SteppedStage {
protected:
    void BindMore() override {
        ui = container->BindFromNewObject<Brasswick::UI::CindervaleUIService>();
    }

    DragonEggInstance* MakeEgg(std::shared_ptr<StageTest::Card> card) {
        auto* root = Engine::GameObject::Create("Egg");
        auto* egg = root->AddComponent<DragonEggInstance>();
        egg->Animator = Engine::Ref<Engine::Animator>(root->AddComponent<Engine::Animator>());
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(egg->Animator->LoadController("Animators/DragonEgg"));
        egg->EggRenderer = Engine::Ref<Engine::SpriteRenderer>(
            Engine::GameObject::Create("Body", root->transform())->AddComponent<Engine::SpriteRenderer>());
        egg->StrokeRenderer = Engine::Ref<Engine::SpriteRenderer>(
            Engine::GameObject::Create("Stroke", root->transform())->AddComponent<Engine::SpriteRenderer>());
        egg->Initialize();
        egg->DragonData = Dragon(3);
        // Only this function's own pointer is moved, so a test that kept its copy can still change
        // the card the egg holds.
        egg->UpgradeableCurrency = std::move(card);
        return egg;
    }

    // Equal channels let a test tell which list entry was used from red alone.
    static Engine::Color Shade(float v) { return Engine::Color{v, v, v, 1}; }

    Brasswick::UI::CindervaleUIService* ui = nullptr;
};

} // namespace

TEST_F(EggModel, TintFollowsObtainedAndNeedsSixColours) {
    auto map = std::make_shared<Brasswick::UI::DragonCardColorData>();
    map->UnobtainedStrokeAlpha = 0.25f;
    map->DragonCardColors[0] = {Shade(0), Shade(0.1f), Shade(0.2f), Shade(0.3f), Shade(0.4f), Shade(0.5f)};
    // Four colours still include entry 3, the one an obtained card uses, so leaving the egg alone
    // here depends on the list's length and not on that entry being absent.
    map->DragonCardColors[1] = {Shade(0), Shade(0.1f), Shade(0.2f), Shade(0.3f)}; // too short
    ui->DragonColorData = map;

    auto card = std::make_shared<StageTest::Card>("mg01_card_character01", "shrd_character_rare");
    DragonEggInstance* egg = MakeEgg(card);
    egg->TintEgg(AttractionData::eAttractionType::Regular);
    EXPECT_FLOAT_EQ(egg->EggRenderer->color().r, 0.5f); // entry 5
    EXPECT_FLOAT_EQ(egg->StrokeRenderer->color().a, 0.25f);

    card->Obtained = true;
    egg->TintEgg(AttractionData::eAttractionType::Regular);
    EXPECT_FLOAT_EQ(egg->EggRenderer->color().r, 0.3f); // entry 3
    EXPECT_FLOAT_EQ(egg->StrokeRenderer->color().a, 1.0f);

    // A short list, or a kind with no list, leaves the egg as it was, without a log line.
    egg->EggRenderer->SetColor(Shade(0.9f));
    // The 0.9 set above is in neither list, so any repaint by these two calls would show.
    egg->TintEgg(AttractionData::eAttractionType::Ascension);
    egg->TintEgg(AttractionData::eAttractionType::Royal);
    EXPECT_FLOAT_EQ(egg->EggRenderer->color().r, 0.9f);
    EXPECT_EQ(log.Count("colour map"), 0u);

    // Clears only the service's pointer, as the local map still holds the lists. It comes after
    // the zero count above because a missing map does log.
    ui->DragonColorData.reset();
    egg->TintEgg(AttractionData::eAttractionType::Regular);
    EXPECT_EQ(log.Count("Unable to locate the dragon card colour map"), 1u);
}

TEST_F(EggModel, LandEndsOnAttractWhenTheCardCanBeUpgraded) {
    struct Case {
        bool upgradeable;
        bool attract;
        bool idle;
    };
    for (const Case& c : {Case{true, true, false}, Case{false, false, true}}) {
        auto card = std::make_shared<StageTest::Card>("mg01_card_character01", "shrd_character_rare");
        card->Upgradeable = c.upgradeable;
        DragonEggInstance* egg = MakeEgg(card);
        // Playing Idle first sets its bool, so the last check can see whether Land clears it.
        egg->PlayAnimation(DragonEggInstance::eAnimation::Idle);
        egg->PlayAnimation(DragonEggInstance::eAnimation::Land);
        EXPECT_EQ(egg->Animator->GetBool("Attract"), c.attract) << c.upgradeable;
        // Land chooses the idle without clearing the other bool.
        EXPECT_EQ(egg->Animator->GetBool("Idle"), c.idle || c.upgradeable) << c.upgradeable;
    }
}
