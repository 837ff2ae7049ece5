// The model preview scene's composition root: its bind order, the stray canvas it replaces,
// and its refusal to run without settings.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "assets/AssetBundleService.h"
#include "assets/CindervaleAudioService.h"
#include "assets/CindervaleImageService.h"
#include "assets/RigsService.h"
#include "cutscenes/NISService.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/platform/HeadlessPlatform.h"
#include "game/content/CindervaleDatabaseService.h"
#include "gameplay/GameplayService.h"
#include "gameplay/InputService.h"
#include "gameplay/RenderingService.h"
#include "kernel/CameraService.h"
#include "kernel/ConfigService.h"
#include "kernel/DiContainer.h"
#include "kernel/DiscStorageService.h"
#include "kernel/GameStateService.h"
#include "kernel/Messenger.h"
#include "kernel/NetworkService.h"
#include "kernel/ObjectPoolService.h"
#include "kernel/RandomService.h"
#include "kernel/ResourceService.h"
#include "kernel/SystemService.h"
#include "tools/debug/DragonPreviewInstaller.h"
#include "tests/support/engine/TestPaths.h"
#include "ui/core/UICanvas.h"
#include "ui/hud/CindervaleUIService.h"

using Cindervale::DragonPreviewInstaller;
namespace Core = Brasswick::Core;

namespace {

// Runs the preview scene's installer against templates loaded from the source tree's data folder
// and checks what it bound. The fixture gives each test a stepped clock, a headless platform and
// the resource root, and takes them down afterwards. One test calls the install step with nothing
// configured and expects an exception. The other fills the settings from template slots, installs,
// and compares the bound types with a list of qualified type names.
template <class T>
std::string NameOf() {
    return std::string(Engine::Types::Of<T>().QualifiedName());
}

// Pairs a path with its loaded template. A prefab that does not load fails here with its path, but
// EXPECT does not stop the caller, so the reference is still returned.
Engine::AssetRef<Engine::Template> Slot(const std::string& path) {
    auto loaded = Engine::Template::Load(path);
    EXPECT_TRUE(loaded) << path;
    return Engine::AssetRef<Engine::Template>(path, loaded);
}

class PreviewInstaller : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Runtime::Instance().UseSteppedClock();
        Engine::Runtime::Instance().SetPlatform(std::make_shared<Engine::HeadlessPlatform>());
        // Paths such as Prefabs/UI/UICanvas are looked up under this root, so it has to be set
        // before a test body loads its first template.
        Engine::Resources::SetRoot(TestSupport::SourceDir() / "data");
    }
    void TearDown() override {
        Core::Messenger::Cleanup();
        Engine::Runtime::Instance().Shutdown();
        Engine::Template::ClearCache();
        Engine::Resources::ClearCache();
        Engine::Resources::SetRoot({});
    }
};

TEST_F(PreviewInstaller, WithoutSettingsItRefusesToBind) {
    auto detached = Engine::GameObject::CreateDetached("Preview");
    auto* installer = detached->AddComponent<DragonPreviewInstaller>();
    try {
        // Called directly while _settings is still unassigned. The handler below takes only
        // std::runtime_error, so an exception of another type also fails the test.
        installer->InstallBindings();
        FAIL() << "bound without settings";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "[MainGameInstaller] Setup the settings before initialize the game");
    }
}

TEST_F(PreviewInstaller, BindsInItsOrderAndReplacesAStrayCanvas) {
    Engine::GameObject* stray = Engine::Template::Instantiate("Prefabs/UI/UICanvas");
    ASSERT_NE(stray, nullptr);
    // Held as a Ref because it turns false once its object is destroyed. The raw pointer would
    // still be non-null after the install and could not show that the canvas is gone.
    Engine::Ref<Engine::GameObject> strayRef(stray);

    Engine::GameObject* root = Engine::GameObject::Create("Preview");
    auto* installer = root->AddComponent<DragonPreviewInstaller>();
    EXPECT_FALSE(installer->LogDependencyErrors);
    // The container is there as soon as the component is added, before InstallBindings has been
    // called.
    ASSERT_NE(installer->Container, nullptr);
    auto settings = std::make_shared<DragonPreviewInstaller::Settings>();
    settings->UITemplate = Slot("Prefabs/UI/UICanvas");
    settings->InputServiceTemplate = Slot("Prefabs/Services/InputServiceTemplate");
    settings->GameplayServiceTemplate = Slot("Prefabs/Services/GameplayServiceTemplate");
    settings->UIServiceTemplate = Slot("Prefabs/Services/UIServiceTemplate");
    settings->NISTemplate = Slot("Prefabs/Services/NISServiceTemplate");
    settings->AudioServiceTemplate = Slot("Prefabs/Services/AudioServiceTemplate");
    installer->_settings = settings;
    installer->InstallBindings();

    EXPECT_FALSE(strayRef);
    // Vectors compare by order and length, so a service that is bound twice, left out or moved
    // fails the test. A change to the installer's sequence needs the same change at the same
    // position here.
    const std::vector<std::string> expected = {
        NameOf<Brasswick::UI::UICanvas>(),
        NameOf<Core::InputService>(),
        NameOf<Core::SystemService>(),
        NameOf<Core::ConfigService>(),
        NameOf<Core::NetworkService>(),
        NameOf<Core::ResourceService>(),
        NameOf<Core::AssetBundles::AssetBundleService>(),
        NameOf<Core::GameStateService>(),
        NameOf<Cindervale::CindervaleDatabaseService>(),
        NameOf<Cindervale::CindervaleImageService>(),
        NameOf<Core::DiscStorageService>(),
        NameOf<Cindervale::CindervaleGameplayService>(),
        NameOf<Core::RandomService>(),
        NameOf<Core::CameraService>(),
        NameOf<Core::Rendering::RenderingService>(),
        NameOf<Brasswick::UI::CindervaleUIService>(),
        NameOf<Core::RigsService>(),
        NameOf<Core::ObjectPoolService>(),
        NameOf<Cindervale::NISService>(),
        NameOf<Ticwork::Cindervale::CindervaleAudioService>(),
    };
    EXPECT_EQ(installer->BoundTypes(), expected);
    // The extra keys other code resolves by.
    for (Engine::TypeId key : {Engine::Types::Of<Core::IAssetBundleService>(), Engine::Types::Of<Core::DatabaseService>(),
                               Engine::Types::Of<Brasswick::UI::UIService>(), Engine::Types::Of<Core::IRigsService>(),
                               Engine::Types::Of<Core::GameplayService>()})
        EXPECT_TRUE(installer->Container->IsBound(key)) << key.QualifiedName();
    // Installing the bindings alone creates no preview service.
    EXPECT_EQ(installer->PreviewService(), nullptr);
    // Destroyed here so that the root is gone before TearDown shuts the runtime down.
    Engine::Object::DestroyImmediate(root);
}

} // namespace
