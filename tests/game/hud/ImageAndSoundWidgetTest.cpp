// The widgets that wait on the image and audio services: a sprite with its outline, and a
// button that plays its release sound on the interface channel.
#include "kernel/AudioService.h"
#include "kernel/BaseAudioSource.h"
#include "assets/ImageService.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/engine/LogLines.h"
#include "tests/support/kernel/InMemoryAssetBundleService.h"
#include "ui/hud/BWButtonBase.h"
#include "ui/hud/StrokedImage.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Engine;
using Brasswick::Core::AudioService;
using Brasswick::Core::BaseAudioSource;
using Brasswick::Core::BWButtonBase;
using Brasswick::Core::ImageService;
using Brasswick::Core::StrokedImage;
using Ticwork::Cindervale::AudioTypes;

namespace {

// Runs two widgets against services built in memory. The stroked image gets an image service whose
// one atlas comes from inline JSON, so each case can compare the atlas-qualified names left on its
// two child images. The button test wires an audio service, one channel and one silent clip by
// hand, then reads the backend's recording to see what a press played. Both work on process-wide
// state (the runtime, the sprite registry, the audio recording and the mixer), so they reset it on
// the way in and on the way out.
class StrokedImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Instance().UseSteppedClock();
        SpriteRegistry::Clear();
        ImageService::DefinitionSuffix().clear();
        auto archives = std::make_shared<Brasswick::Core::InMemoryAssetBundleService>();
        // "gem" has a "_stroke" partner in this atlas and "plain" has none, which gives the cases
        // both a found and a missing outline.
        archives->AddAsset("hd/bundled_atlases", ImageService::kIconsUIAtlasName,
                           SpriteRegistry::ParseAtlas("Icons.json", R"({"name": "Bundled_Icons_UI_Atlas",
                               "size": [128, 32], "sprites": [
                               {"name": "gem", "x": 0, "y": 0, "w": 32, "h": 32},
                               {"name": "gem_stroke", "x": 32, "y": 0, "w": 32, "h": 32},
                               {"name": "plain", "x": 64, "y": 0, "w": 32, "h": 32}]})"));
        images = std::make_shared<ImageService>();
        images->SetAssetBundleService(archives);
        ASSERT_TRUE(images->Initialize().IsCompleted());
        Task<void> loaded = images->LoadSpriteAtlases();
        // The load advances only when frames are stepped. Five frames is the limit, so a load that
        // never finishes fails the assertion below instead of hanging the test.
        for (int i = 0; i < 5 && !loaded.IsCompleted(); ++i) Runtime::Instance().Step(16);
        ASSERT_TRUE(loaded.IsCompleted());

        RectTransform* root = RectTransform::Create("Stroked");
        widget = root->gameObject()->AddComponent<StrokedImage>();
        widget->Main = RectTransform::Create("Main", root)->gameObject()->AddComponent<Image>();
        widget->Stroked = RectTransform::Create("Outline", root)->gameObject()->AddComponent<Image>();
        widget->SetImageService(images);
    }
    void TearDown() override {
        images.reset();
        SpriteRegistry::Clear();
        ImageService::DefinitionSuffix().clear();
        Runtime::Instance().Shutdown();
    }

    std::shared_ptr<ImageService> images;
    StrokedImage* widget = nullptr;
};

TEST_F(StrokedImageTest, TheOutlineIsTheStrokeSpriteOfTheBaseName) {
    struct Case {
        const char* what;
        std::string spriteName;
        std::string baseName;
        std::string main;
        std::string outline;
        bool outlineShown;
    };
    const std::string icons = std::string(ImageService::kIconsUIAtlasName) + ":";
    // The outline is looked up as base name plus "_stroke": "plain" with base "gem" gives
    // "gem_stroke", while "plain" alone gives "plain_stroke", which the atlas lacks, so the
    // outline's sprite is emptied and the image disabled.
    const std::vector<Case> cases = {
        {"its own name", "gem", "", icons + "gem", icons + "gem_stroke", true},
        {"its name without the copy marks", "gem(Clone)(Clone)", "", "gem(Clone)(Clone)", icons + "gem_stroke", true},
        {"a given base name", "plain", "gem", icons + "plain", icons + "gem_stroke", true},
        {"no outline sprite hides the outline", "plain", "", icons + "plain", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The widget is shared by all cases, so the outline is switched on first; a hidden outline
        // is then the work of this case's SetImage.
        widget->Stroked.Get()->SetEnabled(true);
        std::optional<Sprite> sprite = images->GetImage(c.spriteName);
        // The atlas has no "gem(Clone)(Clone)", so that case gets a bare sprite carrying just the
        // name. This is why its expected main sprite has no atlas prefix.
        if (!sprite) {
            sprite = Sprite{};
            sprite->name = c.spriteName;
        }
        widget->SetImage(sprite, c.baseName);
        EXPECT_EQ(widget->Main.Get()->sprite(), c.main);
        EXPECT_EQ(widget->Stroked.Get()->sprite(), c.outline);
        EXPECT_EQ(widget->Stroked.Get()->enabled(), c.outlineShown);
    }
}

TEST_F(StrokedImageTest, WithoutASpriteTheOutlineStaysAsItWas) {
    widget->SetImage(images->GetImage("gem"));
    // An empty optional clears the main image but leaves the outline's sprite and enabled flag
    // from the "gem" call before it.
    widget->SetImage(std::nullopt);
    EXPECT_EQ(widget->Main.Get()->sprite(), "");
    EXPECT_EQ(widget->Stroked.Get()->sprite(), std::string(ImageService::kIconsUIAtlasName) + ":gem_stroke");
    EXPECT_TRUE(widget->Stroked.Get()->enabled());
}

TEST(BWButtonBaseTest, AClickPlaysTheReleaseSoundOnceOnTheInterfaceChannel) {
    Runtime::Instance().UseSteppedClock();
    TestSupport::LogLines log;
    AudioSystem::SetBackend(nullptr);
    AudioSystem::Recording().Clear();
    AudioMixer::Main().ResetAll();

    GameObject* root = GameObject::Create("Audio");
    auto* audio = root->AddComponent<AudioService>();
    GameObject* channelObject = GameObject::Create("UIChannel", root->transform());
    auto* channel = channelObject->AddComponent<BaseAudioSource>();
    GameObject::Create("Source", channelObject->transform())->AddComponent<AudioSource>();
    // The aliasing constructor with an empty owner makes a pointer that never deletes: the
    // component belongs to its game object, and a second owner would destroy it twice.
    channel->SetAudioService(std::shared_ptr<AudioService>(std::shared_ptr<void>(), audio));
    audio->UIAudioSource = channel;
    // The clip is filed under the enumerator's name, the same text as the ReleaseSFX set on the
    // button below.
    audio->SFX["ButtonNegative"] = AudioClip::CreateSilent("ButtonNegative", 1.0f);
    ASSERT_TRUE(audio->InitializeTicwork(nullptr).IsCompleted());

    GameObject* buttonObject = GameObject::Create("Button");
    auto* button = buttonObject->AddComponent<BWButtonBase>();
    button->ReleaseSFX = AudioTypes::eSFX::ButtonNegative;
    button->SetAudioService(std::shared_ptr<AudioService>(std::shared_ptr<void>(), audio));
    Runtime::Instance().Step(16);
    EXPECT_TRUE(button->Press());
    EXPECT_EQ(AudioSystem::Recording().PlayedClips(), (std::vector<std::string>{"ButtonNegative"}));

    // Without a service the click is only a click.
    button->SetAudioService(nullptr);
    EXPECT_TRUE(button->Press());
    // The count is still the one from the first press, as the recording is not cleared in between.
    EXPECT_EQ(AudioSystem::Recording().PlayedClips().size(), 1u);
    Runtime::Instance().Shutdown();
    AudioSystem::Recording().Clear();
    AudioMixer::Main().ResetAll();
}

} // namespace
