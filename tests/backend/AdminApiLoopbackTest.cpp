// The administration endpoint set and its facade over real HTTP against a
// loopback server: paths, headers, bodies, the upload's form, the missing
// key, error answers, and that no text written holds the key.
#include "tests/support/backend/BackendTestSupport.h"
#include "tests/support/engine/LoopbackServer.h"

#include "backend/api/HalvixSettings.h"
#include "backend/api/admin/AdminCommand.h"
#include "backend/api/admin/BackendAdminService.h"
#include "backend/api/admin/HalvixAdminApi.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/Resources.h"
#include "engine/io/Secrets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;
using namespace Brasswick::Core::Halvix;
using namespace Brasswick::Core::Halvix::Admin::Models;
using Brasswick::Core::Backend::AdminCommand;
using Brasswick::Core::Backend::BackendAdminService;
using TestSupport::LoopbackServer;

constexpr const char* kKey = "adm-secret-4711-zz";
constexpr const char* kTitle = "T1";
constexpr const char* kErrorAnswer =
    R"({"code":400,"status":"BadRequest","errorCode":1001,"errorMessage":"No such player"})";

class AdminApiLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        _previousRoot = Engine::Resources::DataRoot();
        _root = fs::temp_directory_path() /
                ("halvix-admin-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(_root / "Resources" / "Halvix");
        std::ofstream(_root / "Resources" / "HalvixEnv.json")
            << R"({"type":"HalvixEnvironmentConfig","fields":{"Config":0,"developmentEnvironment":{"asset":"Halvix/Admin"}}})";
        std::ofstream(_root / "Resources" / "Halvix" / "Admin.json")
            << R"({"type":"HalvixSettings","fields":{"httpUrl":")" + Base() +
                   R"(","titleId":"T1","requestTimeOut":5,"requestRetries":0}})";
        Engine::Resources::SetRoot(_root);
        ClearCaches();
        ::setenv(HalvixSettings::kSecretKeyVariable, kKey, 1);
        ::unsetenv(HalvixSettings::kSecretKeyFileVariable);
        for (const char* name : {"DeletePlayer", "SetTitleData", "SetMultipleTitleData", "CreateContentManagementVersion",
                                 "UploadContentManagementFile"})
            Succeed(name);
    }
    void TearDown() override {
        ::unsetenv(HalvixSettings::kSecretKeyVariable);
        Engine::Resources::SetRoot(_previousRoot);
        ClearCaches();
        Engine::Secrets::Clear();
        std::error_code ignored;
        fs::remove_all(_root, ignored);
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(server.Port()); }
    static void ClearCaches() {
        Engine::DataAsset::ClearCache();
        Engine::Resources::ClearCache();
    }

    void Succeed(const std::string& endpoint, const std::string& data = "{}") {
        server.Answer("POST", std::string("/Admin/") + endpoint, 200, BackendTesting::SuccessEnvelope(data),
                      "application/json");
    }
    void Refuse(const std::string& endpoint) {
        server.Answer("POST", std::string("/Admin/") + endpoint, 400, kErrorAnswer, "application/json");
    }

    template <class T>
    bool Run(const Engine::Task<T>& task, Engine::HttpClient& client = Engine::HttpClient::Default()) {
        return runtime.RunUntilDoneOnNetwork(task, client, 15000);
    }

    void ExpectNoKeyAnywhere() const {
        for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find(kKey), std::string::npos) << line.text;
    }

    BackendTesting::SteppedRuntime runtime;
    BackendTesting::LogRecorder log;
    LoopbackServer server;
    std::shared_ptr<Engine::HttpClient> client = std::make_shared<Engine::HttpClient>();
    fs::path _root;
    fs::path _previousRoot;
};

TEST_F(AdminApiLoopbackTest, EveryEndpointPostsItsRecordToItsOwnAdminPathWithTheKeyAndTitle) {
    HalvixAdminApi api(Base(), kTitle, kKey);
    api.SetHttpClient(client);
    struct Case {
        const char* endpoint;
        std::function<Engine::Task<bool>()> send;
        const char* body;
    };
    // Each sends its record and tells whether a result record came back.
    auto sent = [](auto task) -> Engine::Task<bool> { co_return (co_await task) != nullptr; };
    auto titleData = std::make_shared<GetTitleDataRequest>();
    titleData->Keys = std::vector<std::string>{"a"};
    auto setTitle = std::make_shared<SetTitleDataRequest>();
    setTitle->Key = "k";
    setTitle->Value = "v";
    auto catalog = std::make_shared<UpdateCatalogItemsRequest>();
    catalog->CatalogVersion = "c1";
    auto statistic = std::make_shared<CreatePlayerStatisticDefinitionRequest>();
    statistic->StatisticName = "score";
    statistic->AggregationMethod = StatisticAggregationMethod::Max;
    auto remove = std::make_shared<DeletePlayerRequest>();
    remove->PlayerId = "P9";
    const std::vector<Case> cases = {
        {"DeletePlayer", [&] { return sent(api.DeletePlayer(remove)); }, R"({"PlayerId":"P9"})"},
        {"GetCatalogItems", [&] { return sent(api.GetCatalogItems(std::make_shared<GetCatalogItemsRequest>())); },
         R"({"CatalogVersion":null})"},
        {"SetCatalogItems", [&] { return sent(api.SetCatalogItems(catalog)); },
         R"({"Catalog":null,"CatalogVersion":"c1","SetAsDefaultCatalog":null})"},
        {"UpdateCatalogItems", [&] { return sent(api.UpdateCatalogItems(catalog)); },
         R"({"Catalog":null,"CatalogVersion":"c1","SetAsDefaultCatalog":null})"},
        {"GetCloudCodeRevision",
         [&] { return sent(api.GetCloudCodeRevision(std::make_shared<GetCloudCodeRevisionRequest>())); },
         R"({"Revision":null,"Version":null})"},
        {"GetCloudCodeVersions",
         [&] { return sent(api.GetCloudCodeVersions(std::make_shared<GetCloudCodeVersionsRequest>())); }, "{}"},
        {"AddVirtualCurrencyTypes",
         [&] { return sent(api.AddVirtualCurrencyTypes(std::make_shared<AddVirtualCurrencyTypesRequest>())); },
         R"({"VirtualCurrencies":null})"},
        {"ListVirtualCurrencyTypes",
         [&] { return sent(api.ListVirtualCurrencyTypes(std::make_shared<ListVirtualCurrencyTypesRequest>())); }, "{}"},
        {"GetPlayerStatisticDefinitions",
         [&] {
             return sent(api.GetPlayerStatisticDefinitions(std::make_shared<GetPlayerStatisticDefinitionsRequest>()));
         },
         "{}"},
        {"CreatePlayerStatisticDefinition", [&] { return sent(api.CreatePlayerStatisticDefinition(statistic)); },
         R"({"AggregationMethod":2,"StatisticName":"score","VersionChangeInterval":null})"},
        {"UpdatePlayerStatisticDefinition",
         [&] {
             auto update = std::make_shared<UpdatePlayerStatisticDefinitionRequest>();
             update->StatisticName = "score";
             update->VersionChangeInterval = StatisticResetIntervalOption::Week;
             return sent(api.UpdatePlayerStatisticDefinition(update));
         },
         R"({"AggregationMethod":null,"StatisticName":"score","VersionChangeInterval":3})"},
        {"UpdateStoreItems", [&] { return sent(api.UpdateStoreItems(std::make_shared<UpdateStoreItemsRequest>())); },
         R"({"CatalogVersion":null,"MarketingData":null,"Store":null,"StoreId":null})"},
        {"GetStoreItems", [&] { return sent(api.GetStoreItems(std::make_shared<GetStoreItemsRequest>())); },
         R"({"CatalogVersion":null,"StoreId":null})"},
        {"GetTitleData", [&] { return sent(api.GetTitleData(titleData)); }, R"({"Keys":["a"]})"},
        {"SetTitleData", [&] { return sent(api.SetTitleData(setTitle)); }, R"({"Key":"k","Value":"v"})"},
        {"SetMultipleTitleData",
         [&] { return sent(api.SetMultipleTitleData(std::make_shared<SetMultipleTitleDataRequest>())); },
         R"({"Version":null,"Data":null})"},
        // The internal title data: the same records on their own paths.
        {"GetTitleInternalData", [&] { return sent(api.GetTitleInternalData(titleData)); }, R"({"Keys":["a"]})"},
        {"SetTitleInternalData", [&] { return sent(api.SetTitleInternalData(setTitle)); },
         R"({"Key":"k","Value":"v"})"},
        {"CreateContentManagementVersion",
         [&] {
             auto version = std::make_shared<CreateContentManagementVersionRequest>();
             version->Version = "v3";
             return sent(api.CreateContentManagementVersion(version));
         },
         R"({"Version":"v3"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.endpoint);
        Succeed(c.endpoint);
        server.ClearRequests();
        auto task = c.send();
        ASSERT_TRUE(Run(task, *client));
        EXPECT_TRUE(task.Result());
        auto requests = server.Requests();
        ASSERT_EQ(requests.size(), 1u);
        const auto& request = requests[0];
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.path, std::string("/Admin/") + c.endpoint);
        EXPECT_EQ(request.Header("X-SecretKey"), kKey);
        EXPECT_EQ(request.Header("TitleId"), kTitle);
        EXPECT_FALSE(request.Header("X-Authorization"));
        EXPECT_EQ(BackendTesting::Gunzip(request.body), c.body);
    }
    // An endpoint named with its prefix keeps it.
    server.ClearRequests();
    auto prefixed = api.Post<BlankResult>("/Admin/AddVirtualCurrencyTypes",
                                          std::make_shared<AddVirtualCurrencyTypesRequest>());
    ASSERT_TRUE(Run(prefixed, *client));
    ASSERT_TRUE(prefixed.Result());
    EXPECT_FALSE(prefixed.Result()->BackendError);
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].path, "/Admin/AddVirtualCurrencyTypes");
    ExpectNoKeyAnywhere();
}

TEST_F(AdminApiLoopbackTest, TheUploadSendsVersionFolderFileNameThenTheFile) {
    const char raw[] = "PK\x03\x04 archive bytes\0with a nul";
    const std::string bytes(raw, sizeof(raw) - 1);
    auto task = BackendAdminService::UploadContentManagementFile("v3", "Bundles/Android", bytes, "global");
    ASSERT_TRUE(Run(task));
    EXPECT_TRUE(task.Result());
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& request = requests[0];
    EXPECT_EQ(request.path, "/Admin/UploadContentManagementFile");
    EXPECT_EQ(request.Header("X-SecretKey"), kKey);
    EXPECT_EQ(request.Header("TitleId"), kTitle);
    std::map<std::string, LoopbackServer::Part> parts;
    for (const auto& part : request.parts) parts[part.name] = part;
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts["Version"].data, "v3");
    EXPECT_EQ(parts["Folder"].data, "Bundles/Android");
    EXPECT_EQ(parts["FileName"].data, "global");
    EXPECT_EQ(parts["file"].filename, "global");
    EXPECT_EQ(parts["file"].contentType, "multipart/form-data");
    EXPECT_EQ(parts["file"].data, bytes);
    ExpectNoKeyAnywhere();

    // The server keys its parsed parts by name: the order is read from the request as it was sent.
    BackendTesting::FakeHttp http;
    http.transport->Enqueue(BackendTesting::GzipAnswer(200, BackendTesting::SuccessEnvelope("{}")));
    HalvixAdminApi api(Base(), kTitle, kKey);
    api.SetHttpClient(http.client);
    auto direct = api.UploadContentManagementFile("v3", "Bundles/Android", bytes, "global");
    ASSERT_TRUE(runtime.RunUntilDone(direct));
    ASSERT_TRUE(direct.Result());
    ASSERT_EQ(http.transport->Requests().size(), 1u);
    const auto& sent = http.transport->Requests()[0];
    std::vector<std::string> order;
    for (const auto& part : sent.parts) order.push_back(part.name + "|" + part.filename + "|" + part.contentType);
    EXPECT_EQ(order, (std::vector<std::string>{"Version||", "Folder||", "FileName||", "file|global|multipart/form-data"}));
    EXPECT_EQ(sent.url, Base() + "/Admin/UploadContentManagementFile");
}

TEST_F(AdminApiLoopbackTest, WithoutAKeyNothingIsSentAndTheFacadeFails) {
    ::unsetenv(HalvixSettings::kSecretKeyVariable);
    auto task = BackendAdminService::DeletePlayer("P9");
    ASSERT_TRUE(task.IsCompleted()) << "refused before anything is sent";
    ASSERT_TRUE(task.IsFaulted());
    try {
        task.Result();
        FAIL() << "no failure";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(),
                     "[BackendAdminService] AdminApi DeletePlayer OnExceptionOccured error: DeveloperKeyNotSet - "
                     "message: Please set the Backend Settings secret key before tying to reach any other end point.");
    }
    EXPECT_EQ(server.RequestCount(), 0u);

    // A set of its own: an empty key counts as missing; without a listener the call just gives nothing.
    HalvixAdminApi api(Base(), kTitle, "");
    api.SetHttpClient(client);
    EXPECT_FALSE(api.HasSecretKey());
    auto quiet = api.SetTitleData(std::make_shared<SetTitleDataRequest>());
    ASSERT_TRUE(quiet.IsCompletedSuccessfully());
    EXPECT_FALSE(quiet.Result());
    std::vector<std::string> raised;
    api.AddOnExceptionOccured(HalvixAdminApi::ExceptionHandler([&raised](const Common::BackendException& e) {
        raised.push_back(e.ApiEndpoint.value_or("?") + " " + Common::BackendException::CodeName(e.Code));
    }));
    auto upload = api.UploadContentManagementFile("v", "f", "x", "n");
    ASSERT_TRUE(upload.IsCompletedSuccessfully());
    EXPECT_FALSE(upload.Result());
    EXPECT_EQ(raised, (std::vector<std::string>{"UploadContentManagementFile DeveloperKeyNotSet"}));
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(AdminApiLoopbackTest, TheFacadeLogsAnErrorAnswerAndReportsIt) {
    struct Case {
        const char* endpoint;
        std::function<Engine::Task<bool>()> run;
    };
    auto titleData = []() -> Engine::Task<bool> {
        co_return (co_await BackendAdminService::SetTitleData("k", "v")) != nullptr;
    };
    const std::vector<Case> cases = {
        {"DeletePlayer", [] { return BackendAdminService::DeletePlayer("P9"); }},
        {"SetTitleData", titleData},
        {"SetMultipleTitleData", [] { return BackendAdminService::SetMultipleTitleData("v", {{"a", "1"}}); }},
        {"CreateContentManagementVersion", [] { return BackendAdminService::UploadContentManagementFile("v"); }},
        {"UploadContentManagementFile",
         [] { return BackendAdminService::UploadContentManagementFile("v", "f", "bytes", "n"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.endpoint);
        Succeed(c.endpoint);
        auto accepted = c.run();
        ASSERT_TRUE(Run(accepted));
        EXPECT_TRUE(accepted.Result()) << "an empty answer is a success";

        Refuse(c.endpoint);
        log.Clear();
        auto refused = c.run();
        ASSERT_TRUE(Run(refused));
        EXPECT_FALSE(refused.Result());
        auto lines = log.Containing("[BackendAdminService] AdminApi ");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, Engine::LogLevel::Error);
        EXPECT_NE(lines[0].text.find(std::string("/Admin/") + c.endpoint), std::string::npos) << lines[0].text;
        EXPECT_NE(lines[0].text.find("No such player"), std::string::npos) << lines[0].text;
    }
    // An answer that quotes the key is logged with the key masked.
    server.Answer("POST", "/Admin/DeletePlayer", 400,
                  std::string(R"({"code":400,"status":"BadRequest","errorCode":1001,"errorMessage":"bad key )") + kKey +
                      R"("})",
                  "application/json");
    log.Clear();
    auto quoted = BackendAdminService::DeletePlayer("P9");
    ASSERT_TRUE(Run(quoted));
    EXPECT_FALSE(quoted.Result());
    EXPECT_TRUE(log.AnyContains("bad key ***"));
    ExpectNoKeyAnywhere();
}

TEST_F(AdminApiLoopbackTest, TheCommandLineRunsTheFacadesOperations) {
    const fs::path file = _root / "global.bin";
    std::ofstream(file, std::ios::binary) << "archive";
    struct Case {
        std::vector<std::string> words;
        const char* path;
        const char* body;
    };
    const std::vector<Case> cases = {
        {{"delete-player", "P9"}, "/Admin/DeletePlayer", R"({"PlayerId":"P9"})"},
        {{"set-title-data", "k", "v"}, "/Admin/SetTitleData", R"({"Key":"k","Value":"v"})"},
        {{"set-multiple-title-data", "v2", "a=1", "b=x=y"}, "/Admin/SetMultipleTitleData",
         R"({"Version":"v2","Data":{"a":"1","b":"x=y"}})"},
        {{"create-content-version", "v3"}, "/Admin/CreateContentManagementVersion", R"({"Version":"v3"})"},
        {{"upload-content-file", "v3", "Bundles", file.string()}, "/Admin/UploadContentManagementFile", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words[0]);
        server.ClearRequests();
        std::string error;
        auto task = AdminCommand::Start(c.words, error);
        ASSERT_TRUE(task) << error;
        ASSERT_TRUE(Run(*task));
        EXPECT_TRUE(task->Result());
        ASSERT_EQ(server.Requests().size(), 1u);
        const auto request = server.Requests()[0];
        EXPECT_EQ(request.path, c.path);
        if (c.body) {
            EXPECT_EQ(BackendTesting::Gunzip(request.body), c.body);
        }
    }
    std::map<std::string, std::string> uploaded;
    const auto lastRequests = server.Requests();
    for (const auto& part : lastRequests[0].parts) uploaded[part.name] = part.data;
    EXPECT_EQ(uploaded["FileName"], "global.bin");
    EXPECT_EQ(uploaded["file"], "archive");

    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {}, {"delete-player"}, {"set-title-data", "k"}, {"set-multiple-title-data", "v", "novalue"},
             {"upload-content-file", "v", "f", (_root / "missing").string()}, {"drop-table"}}) {
        std::string error;
        EXPECT_FALSE(AdminCommand::Start(bad, error));
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
