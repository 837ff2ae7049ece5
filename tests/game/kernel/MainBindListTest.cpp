// The composition root's bind list, replayed in its order: every injected
// field of every bound service must be filled (a field typed by a key that no
// bind registers stays empty for good) and initialisation must complete.
// Services not built yet are small doubles here, with the interfaces and
// base classes the real ones will have.
#include "game/backend/CindervaleBackendClientService.h"
#include "backend/CindervaleBackendCloudCodeService.h"
#include "backend/PlayerInfo.h"
#include "backend/TitleInfo.h"
#include "backend/api/HalvixClientApi.h"
#include "device/CrashLogService.h"
#include "device/IAnalyticsService.h"
#include "device/BWDebug.h"
#include "kernel/BuildInfo.h"
#include "kernel/ISocialLogin.h"
#include "kernel/CameraService.h"
#include "kernel/CindervaleUserService.h"
#include "kernel/ConfigService.h"
#include "kernel/NetworkService.h"
#include "kernel/DatabaseService.h"
#include "kernel/DiContainer.h"
#include "kernel/DiscStorageService.h"
#include "kernel/GameStateService.h"
#include "kernel/IActiveGameplayParams.h"
#include "kernel/IArcadeStoreProducts.h"
#include "kernel/ICameraSources.h"
#include "kernel/IPlatformProfile.h"
#include "kernel/PlatformServices.h"
#include "tests/support/kernel/InMemoryAssetBundleService.h"
#include "kernel/ObjectPoolService.h"
#include "kernel/RandomService.h"
#include "kernel/ResourceService.h"
#include "kernel/SystemService.h"
#include "ui/core/UIService.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include "tests/kernel/KernelServicesTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace BindListTest {

using namespace Brasswick::Core;
using Backend::CindervaleBackendClientService;
using Backend::PlayerInfo;
using Backend::TitleInfo;
using Brasswick::Services::CindervaleBackendCloudCodeService;
using Cindervale::CindervaleUserService;
using Halvix::HalvixClientApi;

// ---- doubles of services not built yet ----------------------------------------

#define PLAIN_DOUBLE(Name) \
    class Name {};         \
    ENGINE_CLASS(Name)
// Deriving through ComponentImpl is what lets AddComponent attach the double to a scene object, so
// the doubles bound through FromTemplate have to be built with this macro or an equivalent class,
// not with PLAIN_DOUBLE. The base is named twice, once for C++ and once for the type registry, and
// both must agree.
#define COMPONENT_DOUBLE(Name, Base)                                   \
    class Name : public Engine::ComponentImpl<Name, Base> {};          \
    ENGINE_CLASS(Name, Base)

// Carries no members besides the virtual destructor. Registering it gives it a type of its own,
// which NISService then lists among its bases.
class INISService {
public:
    virtual ~INISService() = default;
};
ENGINE_INTERFACE(INISService);
class ILeaderBoardApi {
public:
    virtual ~ILeaderBoardApi() = default;
};
ENGINE_INTERFACE(ILeaderBoardApi);
class IStoreAPI {
public:
    virtual ~IStoreAPI() = default;
};
ENGINE_INTERFACE(IStoreAPI);

// Adds nothing to the in-memory service. It exists so that the bind list can name a class of its
// own that is registered with that service as its base.
class AssetBundleService : public InMemoryAssetBundleService {};
ENGINE_CLASS(AssetBundleService, InMemoryAssetBundleService);
PLAIN_DOUBLE(ImageService);
class CindervaleImageService : public ImageService {};
ENGINE_CLASS(CindervaleImageService, ImageService);
// The game's UI service on the real screen manager, which services inject.
class CindervaleUIService : public Engine::ComponentImpl<CindervaleUIService, Brasswick::UI::UIService> {
protected:
    // The body is empty, so a view handed over here is not recorded by this override.
    void AddToDictionary(Brasswick::UI::ViewBase*) override {}
};
ENGINE_CLASS(CindervaleUIService, Brasswick::UI::UIService);
PLAIN_DOUBLE(AnalyticsSdkService);
class VantoraService : public IPlatformProfile {
public:
    // A fixed, non-empty id, so a service that reads it needs no platform account.
    std::string VantoraGamerID() const override { return "gamer"; }
};
ENGINE_CLASS(VantoraService, IPlatformProfile);
COMPONENT_DOUBLE(TicworkService, BaseBehaviour);
class CindervaleDatabaseService : public DatabaseService {};
ENGINE_CLASS(CindervaleDatabaseService, DatabaseService);
PLAIN_DOUBLE(RateAppService);
PLAIN_DOUBLE(GameNotificationService);
class CindervaleGameNotificationService : public GameNotificationService {};
ENGINE_CLASS(CindervaleGameNotificationService, GameNotificationService);
COMPONENT_DOUBLE(NotificationsManager, BaseBehaviour);
// The cameras interface is a second base beside the component, so its part of the object can lie
// at another address than the component part. Record therefore has to normalise the pointer before
// it stores it.
class UICanvas : public Engine::ComponentImpl<UICanvas, BaseBehaviour>, public IUICanvasCameras {
public:
    // No camera exists in the replay. Initialisation has to complete with null here and with the
    // null cameras of GameplayService.
    Engine::Camera* UICamera() const override { return nullptr; }
};
ENGINE_CLASS(UICanvas, BaseBehaviour, IUICanvasCameras);
COMPONENT_DOUBLE(InputService, BaseBehaviour);
class StoreService : public IArcadeStoreProducts {
public:
    // Both product lists are empty, so code that walks them during initialisation does nothing.
    std::vector<Product> UnitProducts() const override { return {}; }
    std::vector<Product> LevelProducts() const override { return {}; }
};
ENGINE_CLASS(StoreService, IArcadeStoreProducts);
class CindervaleStoreService : public StoreService {};
ENGINE_CLASS(CindervaleStoreService, StoreService);
// The interfaces sit on this base and not on CindervaleGameplayService, the class that is bound.
// The derived double therefore offers them only by inheritance.
class GameplayService : public Engine::ComponentImpl<GameplayService, BaseBehaviour>,
                        public IActiveGameplayParams,
                        public IGameplayCameras {
public:
    std::vector<Commander> ActiveCommanders() const override { return {}; }
    // Ignoring the index matches the empty commander list above, for which no index is in range.
    void SetCommanderControlType(size_t, int32_t) override {}
    Engine::Camera* GameplayCamera() const override { return nullptr; }
    Engine::Camera* NISCamera() const override { return nullptr; }
    Engine::Camera* ActiveCamera() const override { return nullptr; }
};
ENGINE_CLASS(GameplayService, BaseBehaviour, IActiveGameplayParams, IGameplayCameras);
COMPONENT_DOUBLE(CindervaleGameplayService, GameplayService);
PLAIN_DOUBLE(RenderingService);
COMPONENT_DOUBLE(AdService, BaseBehaviour);
PLAIN_DOUBLE(NavigationService);
class FacebookService : public ISocialLogin {
public:
    bool IsLoggedIn() const override { return false; }
    // FromResult hands back a task that is already finished, so awaiting the login never waits for
    // an outside service. The text is empty and IsLoggedIn stays false afterwards.
    Engine::Task<std::string> Login() override { return Engine::Task<std::string>::FromResult(std::string()); }
};
ENGINE_CLASS(FacebookService, ISocialLogin);
class NISService : public Engine::ComponentImpl<NISService, BaseBehaviour>, public INISService {};
ENGINE_CLASS(NISService, BaseBehaviour, INISService);
COMPONENT_DOUBLE(AudioService, BaseBehaviour);
COMPONENT_DOUBLE(CindervaleAudioService, AudioService);
class LeaderBoardApi : public ILeaderBoardApi {};
ENGINE_CLASS(LeaderBoardApi, ILeaderBoardApi);
class StoreApi : public IStoreAPI {};
ENGINE_CLASS(StoreApi, IStoreAPI);
PLAIN_DOUBLE(CindervaleLeaderBoardService);
PLAIN_DOUBLE(AscensionService);
COMPONENT_DOUBLE(GachaService, BaseBehaviour);
COMPONENT_DOUBLE(CindervalePromoService, BaseBehaviour);
PLAIN_DOUBLE(GoalService);
// Reports are dropped here. The test looks for errors in the log recorder, so nothing is lost for
// its checks.
class AnalyticsService : public IAnalyticsService {
public:
    void LogClientError(const std::string&, const std::string&) override {}
    void LogClientException(const std::string&, const std::string&) override {}
};
ENGINE_CLASS(AnalyticsService, IAnalyticsService);
class CindervaleAnalyticsService : public AnalyticsService {};
ENGINE_CLASS(CindervaleAnalyticsService, AnalyticsService);
PLAIN_DOUBLE(CindervaleTradeService);
PLAIN_DOUBLE(DragonSlotService);
PLAIN_DOUBLE(CindervaleLiveEventService);
PLAIN_DOUBLE(AchievementService);
PLAIN_DOUBLE(RigsService);

#undef PLAIN_DOUBLE
#undef COMPONENT_DOUBLE

// ---- the replay -----------------------------------------------------------------

class MainBindListTest : public ::testing::Test {
protected:
    // One line of the replay. The object and type must describe the same class, because
    // EmptyFields reads fields from the untyped address by that type. The struct does not own the
    // object.
    struct Bound {
        std::string name;
        void* object = nullptr;
        Engine::TypeId type;
    };

    void SetUp() override {
        // The container is a component of this object, so the raw container pointer is usable only
        // while the installer lives.
        installer = Engine::GameObject::Create("Installer");
        container = installer->AddComponent<DiContainer>();
    }
    // The log switch is static and outlives the fixture, so it is put back on for whichever test
    // runs next.
    void TearDown() override { Engine::Log::SetEnabled(true); }

    // Adds the object to the list that EmptyFields walks and returns it unchanged, so calls can be
    // wrapped around a bind.
    template <class T>
    T* Record(T* object) {
        Engine::TypeId type = Engine::Types::Of<T>();
        void* target = static_cast<void*>(object);
        // For a polymorphic class the registry gives the runtime type and dynamic_cast to void*
        // gives the start of the whole object, so the two match even if T is only a base. Neither
        // works without virtual functions; plain doubles such as RigsService keep the static type
        // and the address as given.
        if constexpr (std::is_polymorphic_v<T>) {
            type = Engine::Types::OfObject(*object);
            target = dynamic_cast<void*>(object);
        }
        bound.push_back({std::string(type.QualifiedName()), target, type});
        return object;
    }
    template <class T>
    std::shared_ptr<T> Bind(bool addInterfaces = false, bool addSubClasses = false) {
        // The list below drops the returned pointer, so the raw address kept by Record relies on
        // the container holding on to the instance.
        std::shared_ptr<T> made = container->Bind<T>(addInterfaces, addSubClasses);
        Record(made.get());
        return made;
    }
    // The template a settings slot holds.
    template <class T>
    T* FromTemplate(bool addInterfaces = false, bool addSubClasses = false) {
        // The fixture owns the detached template objects until it ends, so a slot pointer stays
        // valid after the bind that used it.
        templates.push_back(Engine::GameObject::CreateDetached(std::string(Engine::Types::Of<T>().Name())));
        T* slot = templates.back()->AddComponent<T>();
        // The clone is recorded and not the slot, since the clone is the bound service whose
        // fields get filled. A null clone fails the test softly and adds no record, which also
        // makes the later count come out short.
        T* clone = container->BindFromTemplate(slot, nullptr, false, addInterfaces, addSubClasses);
        EXPECT_NE(clone, nullptr) << Engine::Types::Of<T>().Name();
        return clone ? Record(clone) : nullptr;
    }

    // The bind list, in its order. Where a line asks for more keys than the
    // plain class (a bound interface a kernel field is typed by), that is
    // the composition root's list too.
    void InstallBindings() {
        // Each line from here to the end of the method adds one record, 52 in all, which is the
        // number the test asserts. Adding or removing a bind means changing that number too.
        Bind<PlayerInfo>(true);
        Bind<TitleInfo>();
        Bind<BuildInfo>();
        Bind<HalvixClientApi>(true);
        Bind<SystemService>();
        Bind<CrashLogService>();
        Bind<NetworkService>();
        Bind<AssetBundleService>(true); // IAssetBundleService
        Bind<ConfigService>();
        Bind<GameStateService>();
        // The flags are addInterfaces, then addSubClasses. The second is set for classes that
        // stand on another service class, as this one does on ImageService.
        Bind<CindervaleImageService>(false, true);
        Bind<CindervaleUserService>(false, true);
        FromTemplate<CindervaleUIService>(false, true);
        Bind<AnalyticsSdkService>();
        Bind<VantoraService>(true); // IPlatformProfile
        Bind<CindervaleBackendClientService>(true, true); // IUserDataStore
        FromTemplate<TicworkService>();
        Bind<CindervaleDatabaseService>(false, true);
        Bind<BWDebug>();
        Bind<RateAppService>();
        Bind<CindervaleGameNotificationService>(false, true);
        FromTemplate<NotificationsManager>();
        FromTemplate<UICanvas>(true); // IUICanvasCameras
        FromTemplate<InputService>();
        Bind<ResourceService>();
        Bind<CindervaleStoreService>(true, true); // IArcadeStoreProducts
        Bind<DiscStorageService>();
        // The only bind whose result is kept: the test later destroys this clone's scene object.
        gameplay = FromTemplate<CindervaleGameplayService>(true, true); // IActiveGameplayParams, IGameplayCameras
        Bind<RandomService>();
        Bind<CameraService>();
        Bind<RenderingService>();
        FromTemplate<AdService>();
        Bind<NavigationService>();
        // There is no settings slot to clone for the pool, so the container creates the object
        // itself and Record has to be called by hand.
        Record(container->BindFromNewObject<ObjectPoolService>());
        Bind<FacebookService>(true); // ISocialLogin
        FromTemplate<NISService>(true);
        FromTemplate<CindervaleAudioService>(false, true);
        Bind<LeaderBoardApi>(true);
        Bind<StoreApi>(true);
        Bind<CindervaleBackendCloudCodeService>();
        Bind<CindervaleLeaderBoardService>();
        Bind<AscensionService>();
        FromTemplate<GachaService>();
        FromTemplate<CindervalePromoService>();
        Bind<GoalService>();
        Bind<CindervaleAnalyticsService>(true, true);
        Bind<CindervaleTradeService>();
        Bind<DragonSlotService>();
        Bind<CindervaleLiveEventService>();
        Bind<AchievementService>();
        Bind<RigsService>();
        Bind<AndroidPlatformService>(true);
    }

    // "Type.field" of every injected field that holds nothing.
    std::vector<std::string> EmptyFields() const {
        std::vector<std::string> empty;
        // Names come out in bind order and, within one service, in the order the registry lists
        // its fields. Expected lists must follow that order because whole vectors are compared.
        for (const Bound& service : bound)
            for (const Engine::InjectableField& field : Engine::Types::InjectableFields(service.type))
                if (!field.IsFilledOn(service.object, service.type))
                    empty.push_back(service.name + "." + field.Name());
        return empty;
    }

    // Declared first, so it is constructed before the other members and destroyed after them,
    // including the template objects.
    KernelServicesTest::SteppedRuntime runtime;
    KernelServicesTest::RepositoryData data;
    KernelServicesTest::LogRecorder log;
    Engine::GameObject* installer = nullptr;
    DiContainer* container = nullptr;
    std::vector<std::unique_ptr<Engine::GameObject>> templates;
    std::vector<Bound> bound;
    CindervaleGameplayService* gameplay = nullptr;
};

TEST_F(MainBindListTest, EveryInjectedFieldIsFilledAndInitialisationCompletes) {
    InstallBindings();
    ASSERT_EQ(bound.size(), 52u);
    // Resolving starts only after the whole list is bound, since early services depend on later
    // ones: NetworkService is the 7th bind and holds the gameplay service, which is the 28th.
    container->ResolveDependencies(false);

    // Comparing with an empty list instead of checking a count makes a failure print the names of
    // the unfilled fields.
    EXPECT_EQ(EmptyFields(), std::vector<std::string>{});
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Couldn't resolve dependencies"), 0);

    container->Initialize();
    // The runtime is stepped before the result is read, so initialisation may finish during this
    // step and need not be done when Initialize returns.
    runtime.Step(20);
    EXPECT_TRUE(container->initialized());
    EXPECT_EQ(container->initializationError(), nullptr);

    // The fields that hold the gameplay service follow its scene object.
    ASSERT_NE(gameplay, nullptr);
    // Immediate destruction, so the fields can be checked on the next lines without another step.
    Engine::Object::DestroyImmediate(gameplay->gameObject());
    // The order is that of the binds: 7th, 12th and 30th. A service that gains or loses a field
    // for the gameplay service changes this list.
    std::vector<std::string> expected = {
        std::string(Engine::Types::Of<NetworkService>().QualifiedName()) + "._gameplayService",
        std::string(Engine::Types::Of<CindervaleUserService>().QualifiedName()) + "._gameplayService",
        std::string(Engine::Types::Of<CameraService>().QualifiedName()) + "._gameplayService"};
    EXPECT_EQ(EmptyFields(), expected);
}

} // namespace BindListTest
