// The shipped dragon rig against the shipped dragons: every part it draws is a region of every
// dragon's atlas in both image definitions, in the part's own shape; its animations keep the
// parts where a dragon has them (feet lowest, the eye on the head, the jaw under it, nothing
// flying off), draw the far limbs behind the body and the near ones in front, and move the
// parts each action is about.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/Skeleton.h"
#include "engine/animation/SkeletonData.h"
#include "engine/assets/Resources.h"
#include "engine/render/SpriteRegistry.h"
#include "tests/support/engine/TestPaths.h"

namespace {

using Engine::SkeletonData;
using Engine::SkeletonQuad;

struct Box {
    float left, bottom, right, top;
    bool Contains(float x, float y) const { return x >= left && x <= right && y >= bottom && y <= top; }
};

// The screen-aligned box around a turned quad.
Box BoxOf(const SkeletonQuad& q) {
    const float r = q.rotation * 3.14159265f / 180.0f;
    const float hw = std::fabs(q.size.x) / 2, hh = std::fabs(q.size.y) / 2;
    const float ex = hw * std::fabs(std::cos(r)) + hh * std::fabs(std::sin(r));
    const float ey = hw * std::fabs(std::sin(r)) + hh * std::fabs(std::cos(r));
    return {q.center.x - ex, q.center.y - ey, q.center.x + ex, q.center.y + ey};
}

class DragonRig : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Resources::SetRoot(TestSupport::SourceDir() / "data");
        data = SkeletonData::Load("Skeletons/Dragons/DragonRig");
        ASSERT_NE(data, nullptr);
        skeleton.SetData(data);
    }
    void TearDown() override {
        SkeletonData::ClearCache();
        Engine::Resources::SetRoot({});
    }

    // The quads drawn `time` seconds into the animation, by slot.
    std::map<std::string, SkeletonQuad> Pose(const Engine::SkeletonAnimationData& animation, float time) const {
        std::vector<Engine::BonePose> offsets;
        std::vector<bool> keyed;
        data->Sample(animation, time, offsets, keyed);
        std::vector<std::optional<std::string>> shown;
        data->SampleAttachments(animation, time, shown);
        std::vector<SkeletonQuad> quads;
        skeleton.Quads(data->WorldTransforms(offsets), quads, &shown);
        std::map<std::string, SkeletonQuad> bySlot;
        for (SkeletonQuad& q : quads) bySlot[q.slot] = std::move(q);
        return bySlot;
    }
    // A bone's turn from its setup pose at `time`.
    float Turn(const Engine::SkeletonAnimationData& animation, const char* bone, float time) const {
        std::vector<Engine::BonePose> offsets;
        std::vector<bool> keyed;
        data->Sample(animation, time, offsets, keyed);
        return offsets[static_cast<size_t>(data->FindBone(bone))].rotation;
    }
    const Engine::SkeletonAnimationData& Animation(const char* name) const {
        const Engine::SkeletonAnimationData* found = data->FindAnimation(name);
        EXPECT_NE(found, nullptr) << name;
        return found ? *found : data->_animations.front();
    }

    std::shared_ptr<const SkeletonData> data;
    Engine::Skeleton skeleton;
};

TEST_F(DragonRig, EveryPartIsARegionOfEveryDragonsAtlasInItsOwnShape) {
    const auto& attachments = data->FindSkin("default")->_attachments;
    for (int dragon = 1; dragon <= 28; ++dragon) {
        char name[32];
        std::snprintf(name, sizeof name, "dragon_anim_%03d", dragon);
        std::map<std::string, std::shared_ptr<Engine::SpriteAtlas>> atlases;
        for (const char* definition : {"hd", "ld"}) {
            SCOPED_TRACE(std::string(definition) + " " + name);
            const auto sheet = TestSupport::SourceDir() / "data/Archives" / definition / "dragon_anims" / name /
                               (std::string(name) + "_atlas.json");
            std::ifstream in(sheet);
            std::stringstream text;
            text << in.rdbuf();
            std::string error;
            atlases[definition] = Engine::SpriteRegistry::ParseAtlas(sheet.filename().string(), text.str(), &error);
            ASSERT_NE(atlases[definition], nullptr) << error;
            EXPECT_EQ(atlases[definition]->name(), name);
        }
        for (const auto& a : attachments) {
            SCOPED_TRACE(std::string(name) + " " + a._sprite);
            ASSERT_EQ(a._sprite.rfind("DragonRig:", 0), 0u) << "the dragon's material override swaps the atlas part";
            const std::string part = a._sprite.substr(a._sprite.find(':') + 1);
            const Engine::Sprite* hd = atlases["hd"]->FindSprite(part);
            const Engine::Sprite* ld = atlases["ld"]->FindSprite(part);
            ASSERT_NE(hd, nullptr);
            ASSERT_NE(ld, nullptr);
            // The quad has the picture's shape, and the low definition half its pixels.
            EXPECT_NEAR(hd->rect.w / hd->rect.h, a._width / a._height, 0.03f * a._width / a._height);
            EXPECT_NEAR(ld->rect.w * 2, hd->rect.w, 1.0f);
            EXPECT_NEAR(ld->rect.h * 2, hd->rect.h, 1.0f);
        }
    }
}

TEST_F(DragonRig, EveryAnimationKeepsThePartsInTheirPlaces) {
    for (const char* name : {"Idle", "ReadyToCollect", "Automated", "ReadyToPuke", "Full", "Fly", "Eat", "Collected",
                             "Talking", "Land", "Entrance", "Puke", "Upgrade", "TakeOff", "HatchFromEgg"}) {
        const Engine::SkeletonAnimationData& animation = Animation(name);
        for (float t = 0; t <= animation._duration + 1e-4f; t += 0.05f) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(t) + " s");
            const std::map<std::string, SkeletonQuad> pose = Pose(animation, t);
            ASSERT_EQ(pose.size(), data->_slots.size()) << "every slot shows a part";
            const SkeletonQuad& body = pose.at("body");
            const Box head = BoxOf(pose.at("head"));
            // Nothing strays far from the body: a beating wing reaches highest.
            for (const auto& [slot, quad] : pose) {
                const Box box = BoxOf(quad);
                EXPECT_LT(std::max(std::fabs(box.left - body.center.x), std::fabs(box.right - body.center.x)), 0.75f)
                    << slot;
                EXPECT_LT(std::max(std::fabs(box.bottom - body.center.y), std::fabs(box.top - body.center.y)), 0.7f)
                    << slot;
            }
            EXPECT_TRUE(head.Contains(pose.at("eye").center.x, pose.at("eye").center.y)) << "the eye sits on the head";
            EXPECT_TRUE(head.Contains(BoxOf(pose.at("jaw")).left, pose.at("jaw").center.y)) << "the jaw hangs from the head";
            EXPECT_GT(pose.at("head").center.x, body.center.x + 0.15f) << "the head is in front";
            EXPECT_LT(pose.at("tail_tip").center.x, body.center.x - 0.2f) << "the tail behind, curled or not";
            for (const char* leg : {"leg_front", "leg_back", "leg_front_far", "leg_back_far"}) {
                const Box box = BoxOf(pose.at(leg));
                EXPECT_LT(box.bottom, BoxOf(body).bottom) << leg << " reaches below the body";
                EXPECT_GT(box.top, BoxOf(body).bottom) << leg << " joins the body";
            }
        }
    }
    // Standing, the feet are the lowest of all.
    const std::map<std::string, SkeletonQuad> standing = Pose(Animation("Idle"), 0.4f);
    float lowest = 1e9f;
    std::string lowestSlot;
    for (const auto& [slot, quad] : standing)
        if (BoxOf(quad).bottom < lowest) lowest = BoxOf(quad).bottom, lowestSlot = slot;
    EXPECT_EQ(lowestSlot.rfind("leg_", 0), 0u) << lowestSlot;
}

TEST_F(DragonRig, TheFarLimbsDrawBehindTheBodyTheNearOnesInFrontAndTheEyeOverTheHead) {
    auto order = [&](const char* slot) { return data->FindSlot(slot); };
    for (const char* far : {"wing_l", "wing_l_outer", "leg_front_far", "leg_back_far", "tail", "tail_mid", "tail_tip"})
        EXPECT_LT(order(far), order("body")) << far;
    for (const char* near : {"wing_r", "wing_r_outer", "leg_front", "leg_back", "neck", "head"})
        EXPECT_GT(order(near), order("body")) << near;
    EXPECT_LT(order("neck"), order("head"));
    EXPECT_LT(order("jaw"), order("head"));
    EXPECT_GT(order("eye"), order("head"));
    EXPECT_GT(order("wing_r_outer"), order("head")) << "the near wing covers the head when it beats forward";
    // The far side is shaded darker than the near one.
    const Engine::Color far = skeleton.slotColor("leg_front_far"), near = skeleton.slotColor("leg_front");
    EXPECT_LT(far.r + far.g + far.b, near.r + near.g + near.b);
}

TEST_F(DragonRig, EachActionMovesThePartsItIsAbout) {
    // The widest turn a bone makes one way (counter-clockwise, or clockwise with `sign` -1) over
    // the animation, and when it first makes it.
    struct Peak {
        float turn = 0;
        float time = 0;
    };
    auto peak = [&](const char* animation, const char* bone, float sign = 1) {
        const Engine::SkeletonAnimationData& a = Animation(animation);
        Peak p;
        for (float t = 0; t <= a._duration + 1e-4f; t += 0.01f) {
            const float turn = Turn(a, bone, t);
            if (turn * sign > p.turn * sign) p = {turn, t};
        }
        return p;
    };
    struct Case {
        const char* animation;
        const char* bone;
        float atLeast; // degrees, signed: jaw opening is clockwise
    };
    const std::vector<Case> cases = {
        {"Eat", "jaw", -20},        {"Talking", "jaw", -10},     {"Puke", "jaw", -25},
        {"Fly", "wing_r", 25},      {"Fly", "wing_r_outer", 20}, {"Fly", "wing_l_outer", 20},
        {"Land", "wing_r", 40},     {"Land", "leg_front", 15},   {"Land", "leg_back", -15},
        {"Idle", "neck", 2},        {"Idle", "tail_tip", 4},     {"HatchFromEgg", "neck", -45},
        {"HatchFromEgg", "tail", -30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.animation) + " " + c.bone);
        const Peak p = peak(c.animation, c.bone, c.atLeast < 0 ? -1.0f : 1.0f);
        if (c.atLeast < 0) EXPECT_LE(p.turn, c.atLeast);
        else EXPECT_GE(p.turn, c.atLeast);
    }
    // The outer wing segments follow the inner ones, and the tail's tip its root.
    EXPECT_GT(peak("Fly", "wing_r_outer").time, peak("Fly", "wing_r").time + 0.05f);
    EXPECT_GT(peak("Fly", "wing_l_outer").time, peak("Fly", "wing_l").time + 0.05f);
    // Hatching unfolds into the setup pose, where Idle starts.
    for (const char* bone : {"neck", "tail", "wing_r", "leg_front"})
        EXPECT_NEAR(Turn(Animation("HatchFromEgg"), bone, Animation("HatchFromEgg")._duration), 0, 1e-3) << bone;
}

} // namespace
