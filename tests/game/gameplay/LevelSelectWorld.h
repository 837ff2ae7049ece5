#pragma once
// The arcade template's screens on the level world: the level table and the
// level products from the shipped sample levels (or a table a test gives),
// a store double selling them, the user record in memory, the preference
// store (in a folder of the test's own), the particle effects, and the game's
// UI service on the shipped canvas with the "Levels" screen and the dialogs.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/gameplay/GameplayTestSupport.h"

#include "engine/assets/DataAsset.h"
#include "engine/io/Paths.h"
#include "engine/io/Preferences.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/input/InputEvents.h"
#include "kernel/DevelopmentBuild.h"
#include "gameplay/LevelSelectViewBase.h"
#include "gameplay/RenderingService.h"
#include "tests/idle/FrameworkSceneSupport.h"
#include "kernel/DatabaseService.h"
#include "kernel/DiscStorageService.h"
#include "kernel/IArcadeStoreProducts.h"
#include "kernel/InMemoryUserDataStore.h"
#include "kernel/ObjectPoolService.h"
#include "kernel/ProductData.h"
#include "kernel/UserService.h"
#include "ui/core/NavigationService.h"
#include "ui/core/UICanvas.h"
#include "ui/hud/CindervaleUIService.h"

namespace GameplayTest {

// The store's level products as the arcade screens read them.
class StoreDouble : public IArcadeStoreProducts {
public:
    std::vector<Product> levels;
    std::vector<Product> UnitProducts() const override { return {}; }
    std::vector<Product> LevelProducts() const override { return levels; }
};
ENGINE_CLASS(StoreDouble, IArcadeStoreProducts);

// Ticks the navigation and the UI service every frame.
class UiTicker : public Engine::ComponentImpl<UiTicker> {
public:
    std::shared_ptr<Brasswick::UI::NavigationService> nav;
    Engine::Ref<Brasswick::UI::UIService> ui;
    void Update() override {
        if (nav) nav->Tick();
        if (Brasswick::UI::UIService* service = ui.Get()) service->Tick();
    }
};

class LevelSelectWorld : public GameplayWorld {
protected:
    static constexpr const char* kEmber = "a1c0e000-0000-4000-8000-000000000001";
    static constexpr const char* kFrost = "a1c0e000-0000-4000-8000-000000000002";
    static constexpr const char* kStorm = "a1c0e000-0000-4000-8000-000000000003";

    void SetUp() override {
        GameplayWorld::SetUp();
        if (auto* headless = dynamic_cast<Engine::HeadlessRenderer*>(&Engine::RenderDevice::Current()))
            headless->SetOutputSize({540, 960});
        Engine::InputEvents::Clear();
        // Purchases and finished levels write the preference file.
        prefsFolder = FrameworkSceneSupport::MakeTempFolder("level-select");
        Engine::Paths::SetPersistentDataPath(prefsFolder);
        Engine::Preferences::Default().DeleteAll();
        BindWorld();
    }

    void TearDown() override {
        Brasswick::Core::DevelopmentBuild::Reset();
        Engine::InputEvents::Clear();
        Engine::Preferences::Default().DeleteAll();
        Engine::Preferences::Default().Save();
        Engine::Paths::SetPersistentDataPath({});
        std::error_code ignored;
        std::filesystem::remove_all(prefsFolder, ignored);
        GameplayWorld::TearDown();
    }

    // Everything but the canvas; a window test opens its window first.
    void BindWorld() {
        database = container->Bind<DatabaseService>();
        store = container->Bind<StoreDouble>(true);
        userStore = container->Bind<InMemoryUserDataStore>(true);
        users = container->Bind<UserService>();
        users->SetBackendClientService(userStore);
        users->UserData = std::make_shared<UserBaseData>();
        storage = container->Bind<DiscStorageService>();
        pools = container->BindFromNewObject<ObjectPoolService>();
        rendering = container->Bind<Rendering::RenderingService>();
        rendering->SetDependencies(Engine::Ref<ObjectPoolService>(pools), {});
        rendering->PreWarm();
        nav = container->Bind<Brasswick::UI::NavigationService>();
        auto* uiTemplate = Engine::GameObject::Create("UITemplate");
        ui = container->BindFromTemplate(uiTemplate->AddComponent<Brasswick::UI::CindervaleUIService>(), nullptr,
                                         false, false, true);
        Engine::Object::DestroyImmediate(uiTemplate);
        ticker = installer->AddComponent<UiTicker>();
        ticker->nav = nav;
        ticker->ui = Engine::Ref<Brasswick::UI::UIService>(ui);
    }

    void MakeCanvas() {
        auto canvasTemplate = Engine::Template::Load("Prefabs/UI/UICanvas");
        ASSERT_TRUE(canvasTemplate);
        Engine::GameObject* canvasObject = canvasTemplate->Instantiate(nullptr);
        // The screens outlive the level scenes a test loads.
        Engine::Object::DontDestroyOnLoad(canvasObject);
        canvas = canvasObject->GetComponent<Brasswick::UI::UICanvas>();
        ASSERT_NE(canvas, nullptr);
        ui->SetDependencies(canvas, nav.get());
    }

    // The shipped sample levels and their products, in file order.
    void AddSampleLevels() {
        for (const auto& asset : Engine::DataAsset::LoadAll<LevelBaseData>("ArcadeLevels/Levels"))
            AddLevel(std::make_shared<LevelBaseData>(*asset));
        for (const auto& product : Engine::DataAsset::LoadAll<::Cindervale::LevelProductDataBase>("ArcadeLevels/Products"))
            if (product->LevelData) store->levels.push_back({product->LevelData->ReferenceGUID, product->CollectablePrice});
    }
    void AddLevel(std::shared_ptr<LevelBaseData> level) {
        database->Levels->AddObject(level->GUID, level);
        // Each level's scene is a test level the archive service can load.
        RegisterScene(level->SceneName);
        bundles->AddScene(GameplayService::LevelBundleName(level->SceneName), level->SceneName);
    }
    void Own(const std::string& guid) {
        auto reference = std::make_shared<DataReference>();
        reference->ReferenceGUID = guid;
        users->UserData->AvailableLevels.push_back(reference);
    }
    int Points() const { return storage->GetIntValue(ePlayerPref::TotalScore); }
    // The points the preference file holds, read by a fresh store.
    int PointsOnDisc() const {
        Engine::Preferences reread(Engine::Preferences::Default().FilePath());
        return reread.GetInt(storage->PlayerPrefVantoraKey(ePlayerPref::TotalScore));
    }
    void SetPoints(int points) { storage->SetValue(ePlayerPref::TotalScore, points); }

    // The "Levels" screen loaded by the UI service and switched to.
    Gameplay::LevelSelectViewBase* Open() {
        if (canvas == nullptr) MakeCanvas();
        if (ui->GetView("Levels") == nullptr) ui->PreLoadViews(std::vector<std::string>{"Levels"});
        auto* view = dynamic_cast<Gameplay::LevelSelectViewBase*>(ui->GetView("Levels"));
        EXPECT_NE(view, nullptr) << "the UI service registers the level select screen as Levels";
        if (view == nullptr) return nullptr;
        ui->ActivateView("Levels");
        Step(3);
        EXPECT_TRUE(view->gameObject()->activeInHierarchy());
        return view;
    }

    // The names the cards show, in order.
    static std::vector<std::string> CardNames(const Gameplay::LevelSelectViewBase& view) {
        std::vector<std::string> names;
        for (const auto& item : view.LevelList->ListItems)
            if (item) names.push_back(item->LevelName ? item->LevelName->text() : "?");
        return names;
    }
    static bool Shown(const Engine::Ref<Engine::GameObject>& object) { return object && object->activeSelf(); }
    std::string OpenDialogs() const {
        std::string names;
        for (const auto& dialog : ui->ActiveDialogs)
            if (dialog) names += (names.empty() ? "" : " ") + dialog->gameObject()->name();
        return names;
    }
    static int CountChildrenNamed(Engine::Transform* parent, const std::string& part) {
        int n = 0;
        for (int i = 0; i < parent->childCount(); ++i)
            if (parent->GetChild(i)->gameObject()->name().find(part) != std::string::npos) ++n;
        return n;
    }

    std::shared_ptr<DatabaseService> database;
    std::shared_ptr<StoreDouble> store;
    std::shared_ptr<InMemoryUserDataStore> userStore;
    std::shared_ptr<UserService> users;
    std::filesystem::path prefsFolder;
    std::shared_ptr<DiscStorageService> storage;
    ObjectPoolService* pools = nullptr;
    std::shared_ptr<Rendering::RenderingService> rendering;
    std::shared_ptr<Brasswick::UI::NavigationService> nav;
    Brasswick::UI::CindervaleUIService* ui = nullptr;
    Brasswick::UI::UICanvas* canvas = nullptr;
    UiTicker* ticker = nullptr;
};

} // namespace GameplayTest
