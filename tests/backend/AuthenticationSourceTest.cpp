// The four authentication sources: the requests they build and send, and
// what they hand back.
#include "tests/support/backend/BackendTestSupport.h"
#include "tests/support/engine/TestPaths.h"

#include "backend/AuthenticationSources.h"
#include "backend/PlayerInfo.h"
#include "backend/api/HalvixClientApi.h"
#include "backend/api/WireJson.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/Resources.h"
#include "kernel/Exceptions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

using namespace Brasswick::Core::Backend::Authenticate;
using namespace Brasswick::Core::Halvix::Client::Models;
using Brasswick::Core::Backend::PlayerInfo;
using Brasswick::Core::Halvix::HalvixClientApi;
using Brasswick::Core::Halvix::HalvixSettings;
using Engine::Json::Value;

class AuthenticationSourceTest : public ::testing::Test {
protected:
    AuthenticationSourceTest() {
        settings->httpUrl = "api.test";
        settings->titleId = "TITLE";
        client = std::make_shared<HalvixClientApi>(player, settings);
        client->SetHttpClient(http.client);
        Answer(BackendTesting::SuccessEnvelope(R"({"SessionTicket":"T"})"));
    }

    void Answer(std::string text) {
        http.transport->SetHandler(
            [text](const Engine::HttpRequest&) { return BackendTesting::GzipAnswer(200, text); });
    }
    void LogIn() {
        player->SetIsLogged(true);
        player->SetSessionTicket(std::string("T"));
    }
    template <class T>
    std::shared_ptr<T> Wait(Engine::Task<std::shared_ptr<T>> task) {
        EXPECT_TRUE(runtime.RunUntilDone(task));
        return task.IsCompletedSuccessfully() ? task.Result() : nullptr;
    }
    std::vector<std::string> Paths() const {
        std::vector<std::string> paths;
        for (const auto& request : http.transport->Requests()) paths.push_back(request.url.substr(16));
        return paths;
    }
    Value Body(std::size_t index = 0) { return BackendTesting::BodyJson(http.transport->Requests().at(index)); }

    BackendTesting::SteppedRuntime runtime;
    BackendTesting::LogRecorder log;
    BackendTesting::FakeHttp http;
    std::shared_ptr<PlayerInfo> player = std::make_shared<PlayerInfo>();
    std::shared_ptr<HalvixSettings> settings = std::make_shared<HalvixSettings>();
    std::shared_ptr<HalvixClientApi> client;
};

struct SourceCase {
    const char* name;
    std::function<std::shared_ptr<AuthenticationSource>()> make;
    const char* loginPath;
    const char* loginCredential;
    const char* linkPath;
    const char* linkCredential;
    const char* unlinkPath;
};

std::vector<SourceCase> SupportedSources() {
    return {
        {"custom id", [] { return std::make_shared<CustomIdAuthenticationSource>(); }, "/Client/LoginWithCustomID",
         "CustomId", "/Client/LinkCustomID", "CustomId", "/Client/UnlinkCustomID"},
        {"Facebook", [] { return std::make_shared<FacebookAuthenticationSource>(); }, "/Client/LoginWithFacebook",
         "AccessToken", "/Client/LinkFacebookAccount", "AccessToken", "/Client/UnlinkFacebookAccount"},
        {"Google Play", [] { return std::make_shared<GooglePlayAuthenticationSource>(); },
         "/Client/LoginWithGoogleAccount", "ServerAuthCode", "/Client/LinkGoogleAccount", "ServerAuthCode",
         "/Client/UnlinkGoogleAccount"},
    };
}

TEST_F(AuthenticationSourceTest, LoginsCarryTheCredentialVersionInfoParametersAndAccountCreation) {
    auto parameters = std::make_shared<GetPlayerCombinedInfoRequestParams>();
    parameters->GetUserData = true;
    parameters->ProfileConstraints = std::make_shared<PlayerProfileViewConstraints>();
    parameters->ProfileConstraints->ShowDisplayName = true;
    for (const auto& source : SupportedSources()) {
        for (bool allow : {true, false}) {
            SCOPED_TRACE(std::string(source.name) + (allow ? ", may create" : ", may not create"));
            http.transport->ClearRequests();
            auto asset = source.make();
            asset->allowAccountCreation = allow;
            auto result = Wait(asset->LoginToAccount(client, std::string("credential-1"), std::string("1.4.2"), parameters));
            ASSERT_TRUE(result);
            ASSERT_EQ(Paths(), std::vector<std::string>{source.loginPath});
            const Value body = Body();
            EXPECT_EQ(body[source.loginCredential], "credential-1");
            ASSERT_TRUE(body.contains("CreateAccount"));
            EXPECT_EQ(body["CreateAccount"], allow);
            EXPECT_EQ(body["ClientVersion"], "1.4.2");
            EXPECT_EQ(body["TitleId"], "TITLE") << "the client fills the title id";
            EXPECT_EQ(body["InfoRequestParameters"]["GetUserData"], true);
            EXPECT_EQ(body["InfoRequestParameters"]["ProfileConstraints"]["ShowDisplayName"], true);
            EXPECT_FALSE(BackendTesting::Header(http.transport->Requests()[0], "X-Authorization"));
        }
    }
}

TEST_F(AuthenticationSourceTest, LinksCarryTheCredentialAndForceLink) {
    LogIn();
    for (const auto& source : SupportedSources()) {
        for (bool force : {false, true}) {
            SCOPED_TRACE(std::string(source.name) + (force ? ", forced" : ", not forced"));
            http.transport->ClearRequests();
            Answer(BackendTesting::SuccessEnvelope(R"({"AlreadyLinked":true,"LinkedPlayerId":"P9"})"));
            auto result = Wait(source.make()->LinkToAccount(client, std::string("token-5"), force));
            ASSERT_TRUE(result);
            EXPECT_TRUE(result->AlreadyLinked);
            ASSERT_EQ(Paths(), std::vector<std::string>{source.linkPath});
            const Value body = Body();
            EXPECT_EQ(body[source.linkCredential], "token-5");
            ASSERT_TRUE(body.contains("ForceLink"));
            EXPECT_EQ(body["ForceLink"], force);
        }
    }
}

TEST_F(AuthenticationSourceTest, PlatformUnlinksSendAnEmptyRequest) {
    LogIn();
    Answer(BackendTesting::SuccessEnvelope("{}"));
    for (const auto& source : SupportedSources()) {
        if (std::string(source.name) == "custom id") continue;
        SCOPED_TRACE(source.name);
        http.transport->ClearRequests();
        ASSERT_TRUE(Wait(source.make()->UnlinkFromAccount(client)));
        ASSERT_EQ(Paths(), std::vector<std::string>{source.unlinkPath});
        EXPECT_EQ(Engine::Json::Dump(Body()), "{}");
    }
}

TEST_F(AuthenticationSourceTest, TheCustomIdUnlinkSendsTheIdTheAccountIsLinkedWith) {
    LogIn();
    CustomIdAuthenticationSource source;
    http.transport->Enqueue(BackendTesting::GzipAnswer(
        200, BackendTesting::SuccessEnvelope(R"({"AccountInfo":{"PlayerId":"P1","CustomIdInfo":{"CustomId":"linked-42"}}})")));
    http.transport->Enqueue(BackendTesting::GzipAnswer(200, BackendTesting::SuccessEnvelope("{}")));
    auto result = Wait(source.UnlinkFromAccount(client));
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->BackendError);
    ASSERT_EQ(Paths(), (std::vector<std::string>{"/Client/GetAccountInfo", "/Client/UnlinkCustomID"}));
    EXPECT_EQ(Engine::Json::Dump(Body(1)), R"({"CustomId":"linked-42"})");

    http.transport->ClearRequests();
    Answer(BackendTesting::SuccessEnvelope("{}"));
    ASSERT_TRUE(Wait(source.UnlinkFromAccount(client, "known-id")));
    ASSERT_EQ(Paths(), std::vector<std::string>{"/Client/UnlinkCustomID"});
    EXPECT_EQ(Engine::Json::Dump(Body()), R"({"CustomId":"known-id"})");
}

TEST_F(AuthenticationSourceTest, TheCustomIdUnlinkStopsWhenTheLookupGivesNoId) {
    LogIn();
    CustomIdAuthenticationSource source;

    Answer(BackendTesting::SuccessEnvelope(R"({"AccountInfo":{"PlayerId":"P1"}})"));
    EXPECT_FALSE(Wait(source.UnlinkFromAccount(client)));
    EXPECT_EQ(Paths(), std::vector<std::string>{"/Client/GetAccountInfo"});
    EXPECT_TRUE(log.AnyContains("has no custom id to unlink"));

    http.transport->ClearRequests();
    Answer(R"({"code":500,"status":"Error","errorCode":1123,"errorMessage":"down"})");
    auto failed = Wait(source.UnlinkFromAccount(client));
    ASSERT_TRUE(failed && failed->BackendError);
    EXPECT_EQ(failed->BackendError->Message, "down");
    EXPECT_EQ(Paths(), std::vector<std::string>{"/Client/GetAccountInfo"});
}

TEST_F(AuthenticationSourceTest, GameCenterSendsNothingWhateverItIsGiven) {
    LogIn();
    GameCenterAuthenticationSource source;
    source.allowAccountCreation = true;
    auto login = source.LoginToAccount(client, std::string("player"), std::string("1.0"),
                                       std::make_shared<GetPlayerCombinedInfoRequestParams>());
    auto link = source.LinkToAccount(client, std::string("player"), true);
    auto unlink = source.UnlinkFromAccount(client);
    auto noClient = source.LoginToAccount(nullptr, std::nullopt, std::nullopt, nullptr);
    for (bool done : {login.IsCompleted(), link.IsCompleted(), unlink.IsCompleted(), noClient.IsCompleted()})
        EXPECT_TRUE(done);
    EXPECT_FALSE(login.Result());
    EXPECT_FALSE(link.Result());
    EXPECT_FALSE(unlink.Result());
    EXPECT_FALSE(noClient.Result());
    EXPECT_TRUE(http.transport->Requests().empty());
}

TEST_F(AuthenticationSourceTest, AFailedLoginComesBackAsTheClientGaveIt) {
    Answer(R"({"code":403,"status":"Forbidden","errorCode":1003,"errorMessage":"banned"})");
    CustomIdAuthenticationSource source;
    auto result = Wait(source.LoginToAccount(client, std::string("profile"), std::string("1.0"), nullptr));
    ASSERT_TRUE(result && result->BackendError);
    EXPECT_EQ(result->BackendError->Code, Brasswick::Core::Halvix::Common::ErrorCode::AccountBanned);
    EXPECT_EQ(result->BackendError->HttpCode, 403);
    EXPECT_EQ(http.transport->Requests().size(), 1u) << "the source does not retry";
    EXPECT_FALSE(player->IsLogged());
}

TEST_F(AuthenticationSourceTest, AMissingClientFailsTheCall) {
    CustomIdAuthenticationSource source;
    auto task = source.LoginToAccount(nullptr, std::string("p"), std::string("1"), nullptr);
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), Brasswick::Core::ArgumentNullException);
}

TEST(AuthenticationSourceAssetTest, TheShippedSourcesLoadAsDataAssets) {
    const auto previous = Engine::Resources::DataRoot();
    Engine::Resources::SetRoot(TestSupport::SourceDir() / "data");
    Engine::DataAsset::ClearCache();
    struct Case {
        const char* path;
        bool (*isExpected)(const AuthenticationSource&);
        bool allowAccountCreation;
    } cases[] = {
        {"Backend/CustomIdAuthenticationSource",
         [](const AuthenticationSource& s) { return dynamic_cast<const CustomIdAuthenticationSource*>(&s) != nullptr; },
         true},
        {"Backend/FacebookAuthenticationSource",
         [](const AuthenticationSource& s) { return dynamic_cast<const FacebookAuthenticationSource*>(&s) != nullptr; },
         true},
        {"Backend/GameCenterAuthenticationSource",
         [](const AuthenticationSource& s) { return dynamic_cast<const GameCenterAuthenticationSource*>(&s) != nullptr; },
         false},
        {"Backend/GooglePlayAuthenticationSource",
         [](const AuthenticationSource& s) { return dynamic_cast<const GooglePlayAuthenticationSource*>(&s) != nullptr; },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto source = Engine::DataAsset::Load<AuthenticationSource>(c.path);
        ASSERT_TRUE(source);
        EXPECT_TRUE(c.isExpected(*source));
        EXPECT_EQ(source->allowAccountCreation, c.allowAccountCreation);
        EXPECT_FALSE(source->linkToNewAccounts);
    }
    Engine::Resources::SetRoot(previous);
    Engine::DataAsset::ClearCache();
}

TEST(AuthenticationSourceAssetTest, FlagsAreReadFromTheAssetsFields) {
    auto asset = Engine::DataAsset::FromJson(
        Value::parse(R"({"type":"GooglePlayAuthenticationSource","fields":{"allowAccountCreation":true,"linkToNewAccounts":true}})"),
        "test");
    auto* source = dynamic_cast<GooglePlayAuthenticationSource*>(asset.get());
    ASSERT_TRUE(source);
    EXPECT_TRUE(source->allowAccountCreation);
    EXPECT_TRUE(source->linkToNewAccounts);
    EXPECT_EQ(Engine::Json::Dump(source->FieldsToJson()), R"({"allowAccountCreation":true,"linkToNewAccounts":true})");
}

} // namespace
