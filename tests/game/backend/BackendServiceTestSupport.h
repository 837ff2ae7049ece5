#pragma once
// A backend client service over the real endpoint set on a fake transport:
// answers are scripted per endpoint name, the persistent folder and the
// preference store are the test's own, and the shipped data (the custom-id
// source asset, the configuration) is the resource root.
#include "tests/support/backend/BackendTestSupport.h"
#include "tests/support/engine/TestPaths.h"

#include "game/backend/CindervaleBackendClientService.h"
#include "backend/CindervaleBackendCloudCodeService.h"
#include "backend/HalvixClientApiFactory.h"
#include "backend/PlayerInfo.h"
#include "backend/SimulatedUserProgress.h"
#include "backend/TitleInfo.h"
#include "backend/api/HalvixClientApi.h"
#include "engine/assets/DataAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/io/Paths.h"
#include "engine/io/Preferences.h"
#include "engine/assets/Resources.h"
#include "kernel/ConfigService.h"
#include "kernel/DateTimeUtility.h"
#include "kernel/DiContainer.h"
#include "kernel/GamePlayFlow.h"
#include "kernel/IPlatformProfile.h"
#include "kernel/PlatformServices.h"
#include "tests/support/kernel/InMemoryAssetBundleService.h"
#include "kernel/InitializeOperationCanceledException.h"
#include "kernel/Messenger.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace BackendTesting {

class FakeProfile : public Brasswick::Core::IPlatformProfile {
public:
    std::string VantoraGamerID() const override { return id; }
    std::string id = "player-1";
};
ENGINE_CLASS(FakeProfile, Brasswick::Core::IPlatformProfile);

class FakePlatformService : public Brasswick::Core::EditorPlatformService {
public:
    std::string UserName() const override { return userName; }
    std::string userName;
};
ENGINE_CLASS(FakePlatformService, Brasswick::Core::EditorPlatformService);

// A scratch folder removed with the object.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& tag) {
        path = std::filesystem::temp_directory_path() /
               ("cindervale-" + tag + "-" + std::to_string(std::random_device{}()) + "-" +
                std::to_string(std::random_device{}()));
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::filesystem::path path;
};

// Points the engine's persistent folder and resource root somewhere for the
// test, and puts them back afterwards.
class EngineFolders {
public:
    EngineFolders(const std::filesystem::path& persistent, const std::filesystem::path& dataRoot)
        : _persistent(Engine::Paths::PersistentDataPath()), _dataRoot(Engine::Resources::DataRoot()) {
        Engine::Paths::SetPersistentDataPath(persistent);
        Engine::Resources::SetRoot(dataRoot);
        ClearCaches();
    }
    ~EngineFolders() {
        Engine::Paths::SetPersistentDataPath(_persistent);
        Engine::Resources::SetRoot(_dataRoot);
        ClearCaches();
    }
    EngineFolders(const EngineFolders&) = delete;
    EngineFolders& operator=(const EngineFolders&) = delete;
    static void ClearCaches() {
        Engine::DataAsset::ClearCache();
        Engine::Resources::ClearCache();
    }
    static std::filesystem::path ShippedData() { return TestSupport::SourceDir() / "data"; }

private:
    std::filesystem::path _persistent;
    std::filesystem::path _dataRoot;
};

// Records every "RestartApp" it hears while it lives.
class RestartListener {
public:
    using RestartInfo = Brasswick::Core::GamePlayFlow::RestartInfo;
    RestartListener() {
        Brasswick::Core::Messenger::AddListener<RestartInfo>(Brasswick::Core::GamePlayFlow::RestartAppMessage, _handler);
    }
    ~RestartListener() {
        Brasswick::Core::Messenger::RemoveListener<RestartInfo>(Brasswick::Core::GamePlayFlow::RestartAppMessage,
                                                                _handler);
    }
    RestartListener(const RestartListener&) = delete;
    RestartListener& operator=(const RestartListener&) = delete;
    std::vector<RestartInfo> heard;

private:
    Brasswick::Core::Callback<RestartInfo> _handler{[this](RestartInfo info) { heard.push_back(info); }};
};

// Answers by endpoint name ("LoginWithCustomID"); unscripted endpoints
// succeed with an empty record.
class Router {
public:
    using Answer = std::function<Engine::HttpResponse(const Engine::HttpRequest&)>;

    explicit Router(Engine::FakeHttpTransport& transport) : _transport(transport) {
        transport.SetHandler([this](const Engine::HttpRequest& request) { return Route(request); });
    }
    void On(const std::string& endpoint, Answer answer) { _answers[endpoint] = std::move(answer); }
    void Succeed(const std::string& endpoint, const std::string& dataJson) {
        On(endpoint, [dataJson](const Engine::HttpRequest&) { return GzipAnswer(200, SuccessEnvelope(dataJson)); });
    }
    void Fail(const std::string& endpoint, int errorCode, const std::string& message) {
        const std::string body = R"({"code":400,"status":"BadRequest","errorCode":)" + std::to_string(errorCode) +
                                 R"(,"errorMessage":")" + message + R"("})";
        On(endpoint, [body](const Engine::HttpRequest&) { return GzipAnswer(200, body); });
    }
    static std::string EndpointOf(const Engine::HttpRequest& request) {
        const auto at = request.url.rfind('/');
        return at == std::string::npos ? request.url : request.url.substr(at + 1);
    }
    // The requests sent to one endpoint, in order.
    std::vector<Engine::HttpRequest> Sent(const std::string& endpoint) const {
        std::vector<Engine::HttpRequest> found;
        for (const auto& request : _transport.Requests())
            if (EndpointOf(request) == endpoint) found.push_back(request);
        return found;
    }
    std::vector<std::string> SentEndpoints() const {
        std::vector<std::string> names;
        for (const auto& request : _transport.Requests()) names.push_back(EndpointOf(request));
        return names;
    }

private:
    Engine::HttpResponse Route(const Engine::HttpRequest& request) {
        auto found = _answers.find(EndpointOf(request));
        if (found != _answers.end()) return found->second(request);
        return GzipAnswer(200, SuccessEnvelope("{}"));
    }
    Engine::FakeHttpTransport& _transport;
    std::map<std::string, Answer> _answers;
};

// The backend's part of the game's bind list, in its order, with stand-ins
// for the platform profile and game services.
struct BackendInstaller {
    BackendInstaller() {
        Engine::GameObject* created = Engine::GameObject::Create("Installer");
        object = created;
        container = created->AddComponent<Brasswick::Core::DiContainer>();
        container->Bind<Brasswick::Core::Backend::PlayerInfo>(true);
        container->Bind<Brasswick::Core::Backend::TitleInfo>();
        api = Brasswick::Core::Halvix::HalvixClientApiFactory::Bind(*container);
        container->Bind<Brasswick::Core::InMemoryAssetBundleService>(true);
        container->Bind<Brasswick::Core::ConfigService>();
        container->Bind<FakeProfile>(true);
        container->Bind<FakePlatformService>(true);
        container->Bind<Brasswick::Services::CindervaleBackendCloudCodeService>(false, true);
        service = container->Bind<Brasswick::Core::Backend::CindervaleBackendClientService>(true, true);
        container->ResolveDependencies(true);
        initialized = container->Initialize();
    }
    // Whatever a runtime shutdown left of the installer goes with it.
    ~BackendInstaller() {
        if (Engine::GameObject* alive = object.Get()) Engine::Object::DestroyImmediate(alive);
    }
    BackendInstaller(const BackendInstaller&) = delete;
    BackendInstaller& operator=(const BackendInstaller&) = delete;

    Engine::Ref<Engine::GameObject> object;
    Brasswick::Core::DiContainer* container = nullptr;
    std::shared_ptr<Brasswick::Core::Halvix::IHalvixClientApi> api;
    std::shared_ptr<Brasswick::Core::Backend::CindervaleBackendClientService> service;
    Engine::Task<void> initialized;
};

class BackendServiceFixture : public ::testing::Test {
public:
    using Service = Brasswick::Core::Backend::CindervaleBackendClientService;
    using CancelSource = Brasswick::Core::InitializeOperationCanceledException::CancelSource;

    BackendServiceFixture() : folders(scratch.path, EngineFolders::ShippedData()) {
        Brasswick::Core::Halvix::SimulatedUserProgress::Reset();
        // The trusted clock's counter outlives a test in the process: each test starts it afresh.
        Brasswick::Core::DateTimeUtility::Reset();
        settings->httpUrl = "api.test";
        settings->titleId = "TITLE";
        settings->requestRetries = 0;
        api = std::make_shared<Brasswick::Core::Halvix::HalvixClientApi>(player, settings);
        api->SetHttpClient(http.client);
        configService = std::make_shared<Brasswick::Core::ConfigService>();
        config = std::make_shared<Brasswick::Core::BackendConfig>();
        config->customIdAuthenticationSource = ShippedSource<Brasswick::Core::Backend::Authenticate::CustomIdAuthenticationSource>(
            "Backend/CustomIdAuthenticationSource");
        configService->BackendConfig = config;
        prefs = std::make_unique<Engine::Preferences>(scratch.path / "test-prefs.json");
        service = MakeService();
    }
    ~BackendServiceFixture() override {
        Brasswick::Core::Halvix::SimulatedUserProgress::Reset();
        Brasswick::Core::DateTimeUtility::Reset();
    }

    std::shared_ptr<Service> MakeService() {
        auto made = std::make_shared<Service>();
        made->SetPlayerInfo(player);
        made->SetTitleInfo(titleInfo);
        made->SetConfigService(configService);
        made->SetClientApi(api);
        made->SetVantoraService(profile);
        made->SetPlatformService(platform);
        made->SetPreferences(*prefs);
        made->SetTrustedClock(Engine::Delegate<void(int64_t)>([this](int64_t ms) { trustedTimes.push_back(ms); }));
        auto cloud = std::make_shared<Brasswick::Services::CindervaleBackendCloudCodeService>();
        cloud->SetBackendClientService(made);
        made->SetCloudCodeService(cloud);
        made->OnLoginReady.Add(Engine::Delegate<void()>([this] { ++loginReady; }));
        auto initialized = made->Initialize();
        EXPECT_TRUE(initialized.IsCompletedSuccessfully());
        return made;
    }

    // The shipped source asset, as the shipped configuration names it.
    template <class T>
    static Engine::AssetRef<T> ShippedSource(const std::string& path) {
        return Engine::AssetRef<T>(path, Engine::DataAsset::Load<T>(path));
    }

    // A successful login answer: the ticket, the player and the payload JSON ("null" for none).
    static std::string LoginData(const std::string& payloadJson, const std::string& playerId = "P-1",
                                 bool newlyCreated = false) {
        return R"({"SessionTicket":"T-1","PlayerId":")" + playerId + R"(","NewlyCreated":)" +
               (newlyCreated ? "true" : "false") + R"(,"InfoResultPayload":)" + payloadJson + "}";
    }

    // A successful login (with the payload JSON, "null" for none).
    void LogIn(const std::string& payload = "null") {
        router.Succeed("LoginWithCustomID", LoginData(payload));
        auto login = service->Login();
        Finish(login);
        ASSERT_TRUE(login.IsCompletedSuccessfully());
        ASSERT_TRUE(player->IsLogged());
    }

    // Runs the task to its end on the stepped runtime.
    template <class T>
    void Finish(const Engine::Task<T>& task) {
        ASSERT_TRUE(runtime.RunUntilDone(task, 200));
    }
    template <class T>
    std::exception_ptr FailureOf(const Engine::Task<T>& task) {
        EXPECT_TRUE(runtime.RunUntilDone(task, 200));
        return task.Exception();
    }
    // The cancellation a task ended with; fails the test for anything else.
    template <class T>
    std::optional<Brasswick::Core::InitializeOperationCanceledException> CancellationOf(const Engine::Task<T>& task) {
        std::exception_ptr failure = FailureOf(task);
        if (!failure) {
            ADD_FAILURE() << "the task did not fail";
            return std::nullopt;
        }
        try {
            std::rethrow_exception(failure);
        } catch (const Brasswick::Core::InitializeOperationCanceledException& e) {
            return e;
        } catch (const std::exception& e) {
            ADD_FAILURE() << "failed with another exception: " << e.what();
        }
        return std::nullopt;
    }

    SteppedRuntime runtime;
    LogRecorder log;
    ScratchFolder scratch{"backend-service"};
    EngineFolders folders;
    FakeHttp http;
    Router router{*http.transport};
    std::shared_ptr<Brasswick::Core::Backend::PlayerInfo> player = std::make_shared<Brasswick::Core::Backend::PlayerInfo>();
    std::shared_ptr<Brasswick::Core::Backend::TitleInfo> titleInfo = std::make_shared<Brasswick::Core::Backend::TitleInfo>();
    std::shared_ptr<Brasswick::Core::Halvix::HalvixSettings> settings =
        std::make_shared<Brasswick::Core::Halvix::HalvixSettings>();
    std::shared_ptr<Brasswick::Core::Halvix::HalvixClientApi> api;
    std::shared_ptr<Brasswick::Core::ConfigService> configService;
    std::shared_ptr<Brasswick::Core::BackendConfig> config;
    std::shared_ptr<FakeProfile> profile = std::make_shared<FakeProfile>();
    std::shared_ptr<FakePlatformService> platform = std::make_shared<FakePlatformService>();
    std::unique_ptr<Engine::Preferences> prefs;
    std::vector<int64_t> trustedTimes;
    int loginReady = 0;
    std::shared_ptr<Service> service;
};

} // namespace BackendTesting
