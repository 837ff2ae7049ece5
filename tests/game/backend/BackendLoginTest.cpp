// The login and the player session it fills: what is sent, how the result is
// applied, the follow-up requests, and how failures end the login.
#include "tests/game/backend/BackendServiceTestSupport.h"

#include "backend/NewsInfo.h"
#include "engine/io/Files.h"
#include "engine/core/Version.h"
#include "kernel/Exceptions.h"

namespace {

using namespace BackendTesting;
using Brasswick::Core::Backend::NewsInfo;

// Every part of the combined payload, with the dates the checks below expect.
const char* const kFullPayload = R"({
    "Time": "2026-03-01T12:00:00Z",
    "Urls": {"TermsOfServiceUrl": "https://tos.test", "PrivacyPolicyUrl": "https://privacy.test"},
    "PlayerCompensations": [
        {"Id": "c1", "Name": "Outage", "Description": "Sorry", "Created": "2026-02-01T00:00:00Z",
         "Items": [{"Key": "shrd_currency_hard", "Amount": 50}]},
        {"Id": "c2", "Name": "Bonus", "Items": []}],
    "UserData": {"UserData": {"LastUpdated": "2026-02-01T00:00:00Z", "Value": "{\"Rated\":true}"}},
    "TitleData": {"motd": "hello", "season": "3"},
    "TitleNews": [
        {"NewsId": "n1", "Title": "Patch", "Body": "Notes", "ImageUrl": "https://img.test/1.png",
         "Created": "2026-02-10T08:00:00Z", "Timestamp": "2026-02-11T08:00:00Z"},
        {"NewsId": "n2", "Title": "Event", "Body": "Soon"}],
    "PlayerProfile": {"DisplayName": "Ember"},
    "AccountInfo": {"PlayerId": "P-1", "Username": "ember"},
    "UserInventory": [{"ItemId": "sword"}],
    "UserVirtualCurrency": {"GD": 120, "HC": 7},
    "PlayerStatistics": [{"StatisticName": "stars", "Value": 42, "Version": 2}],
    "ContentVersion": "content-7"
})";

class BackendLoginTest : public BackendServiceFixture {};

TEST_F(BackendLoginTest, ALoginSendsTheCustomIdAndTheConfiguredFlags) {
    config->getTime = true;
    config->getUserData = true;
    config->getNews = true;
    config->getContentVersion = true;
    router.Succeed("LoginWithCustomID", LoginData("null"));
    auto login = service->Login();
    Finish(login);
    ASSERT_TRUE(login.IsCompletedSuccessfully());

    const auto sent = router.Sent("LoginWithCustomID");
    ASSERT_EQ(sent.size(), 1u);
    const Engine::Json::Value body = BodyJson(sent[0]);
    EXPECT_EQ(body["CustomId"], "player-1");
    EXPECT_EQ(body["TitleId"], "TITLE");
    EXPECT_EQ(body["CreateAccount"], true) << "the shipped custom-id source allows account creation";
    EXPECT_EQ(body["ClientVersion"], Engine::Version());
    const Engine::Json::Value& flags = body["InfoRequestParameters"];
    const std::map<std::string, bool> expected = {
        {"GetTime", true},          {"GetUrls", false},          {"GetPlayerCompensations", false},
        {"GetPlayerProfile", false}, {"GetPlayerStatistics", false}, {"GetTitleData", false},
        {"GetTitleNews", true},      {"GetUserAccountInfo", false},  {"GetUserData", true},
        {"GetUserInventory", false}, {"GetUserVirtualCurrency", false}, {"GetContentVersion", true},
        {"GetCharacterInventories", false}, {"GetCharacterList", false}, {"GetUserReadOnlyData", false},
    };
    for (const auto& [flag, value] : expected) EXPECT_EQ(flags[flag], value) << flag;
    EXPECT_EQ(flags["ProfileConstraints"]["ShowDisplayName"], true);
    EXPECT_TRUE(flags["UserDataKeys"].is_null());
    EXPECT_EQ(prefs->GetString("Backend-LoginType"), "CustomId");
}

TEST_F(BackendLoginTest, TheCombinedPayloadFillsTheSessionAndTheCaches) {
    router.Succeed("LoginWithCustomID", LoginData(kFullPayload, "P-1", true));
    auto login = service->Login();
    Finish(login);
    ASSERT_TRUE(login.IsCompletedSuccessfully());

    EXPECT_TRUE(player->IsLogged());
    EXPECT_EQ(player->SessionTicket(), "T-1");
    EXPECT_EQ(player->Id(), "P-1");
    EXPECT_TRUE(player->IsNewUser());
    EXPECT_EQ(player->Name(), "Ember");
    EXPECT_EQ(player->ContentVersion(), "content-7");
    ASSERT_EQ(trustedTimes.size(), 1u);
    EXPECT_EQ(trustedTimes[0], Brasswick::Core::Halvix::Common::HalvixDateTime::TryParse("2026-03-01T12:00:00Z")->ToUnixMs());
    EXPECT_EQ(titleInfo->TermsOfServiceUrl, "https://tos.test");
    EXPECT_EQ(titleInfo->PrivacyPolicyUrl, "https://privacy.test");

    const auto compensations = player->Compensations();
    ASSERT_EQ(compensations.size(), 2u);
    EXPECT_EQ(compensations[0]->Id, "c1");
    EXPECT_EQ(compensations[0]->Description, "Sorry");
    EXPECT_EQ(compensations[0]->Created.ToString(), "2026-02-01T00:00:00Z");
    ASSERT_EQ(compensations[0]->Items.size(), 1u);
    EXPECT_EQ(compensations[0]->Items[0]->Amount, 50);
    EXPECT_EQ(compensations[1]->Name, "Bonus");

    const auto news = player->News();
    ASSERT_EQ(news.size(), 2u);
    EXPECT_EQ(news[0]->Id, "n1");
    EXPECT_EQ(news[0]->ImageUrl, "https://img.test/1.png");
    EXPECT_EQ(news[0]->Created.ToString(), "2026-02-10T08:00:00Z") << "Created, not the item's timestamp";
    EXPECT_EQ(news[1]->Title, "Event");

    EXPECT_EQ(service->GetUserData("UserData", false), R"({"Rated":true})");
    EXPECT_TRUE(service->UserDataStore().DirtyValues().empty()) << "server values are not dirty";
    EXPECT_EQ(service->TitleData(), (std::map<std::string, std::string>{{"motd", "hello"}, {"season", "3"}}));
    ASSERT_TRUE(service->AccountInfo());
    EXPECT_EQ(service->AccountInfo()->Username, "ember");
    ASSERT_TRUE(service->UserInventory());
    EXPECT_EQ(service->UserInventory()->size(), 1u);
    EXPECT_EQ(service->UserVirtualCurrencies(), (std::map<std::string, int32_t>{{"GD", 120}, {"HC", 7}}));
    ASSERT_EQ(service->PlayerStatistics().count("stars"), 1u);
    EXPECT_EQ(service->PlayerStatistics().at("stars")->Value, 42);
    EXPECT_EQ(loginReady, 1);
}

TEST_F(BackendLoginTest, WithoutAPayloadOnlyTheIdAndNewUserFlagAreApplied) {
    player->SetName("Before");
    player->SetContentVersion(std::string("v0"));
    titleInfo->PrivacyPolicyUrl = "https://old.test";
    // A dirty-data file that only a payload with user data may consume.
    const auto file = service->SavedDirtyUserDataPath();
    ASSERT_TRUE(Engine::Files::WriteAllTextAtomic(file, R"({"k":{"LastUpdated":"2026-01-01T00:00:00Z","Value":"v"}})"));
    config->getDefaultCatalog = true;
    router.Succeed("LoginWithCustomID", LoginData("null", "P-9", true));

    auto login = service->Login();
    Finish(login);
    ASSERT_TRUE(login.IsCompletedSuccessfully());
    EXPECT_EQ(player->Id(), "P-9");
    EXPECT_TRUE(player->IsNewUser());
    EXPECT_EQ(player->Name(), "Before");
    EXPECT_EQ(player->ContentVersion(), "v0");
    EXPECT_EQ(titleInfo->PrivacyPolicyUrl, "https://old.test");
    EXPECT_TRUE(trustedTimes.empty());
    EXPECT_TRUE(Engine::Files::Exists(file));
    EXPECT_TRUE(service->UserDataKeys().empty());
    EXPECT_EQ(router.Sent("GetCatalogItems").size(), 1u) << "the follow-up requests still run";
    EXPECT_EQ(loginReady, 1);
}

TEST_F(BackendLoginTest, FailuresEndTheLoginWithTheirCancellation) {
    struct Case {
        const char* name;
        std::function<void(BackendLoginTest&)> arrange;
        CancelSource source;
        std::string message;
        bool sendsLogin;
    };
    const std::vector<Case> cases = {
        {"force update", [](BackendLoginTest& t) { t.router.Fail("LoginWithCustomID", 2, "update now"); },
         CancelSource::AppForceUpdate, "App needs a force update", true},
        {"unknown error", [](BackendLoginTest& t) { t.router.Fail("LoginWithCustomID", 1, "server on fire"); },
         CancelSource::BackendLoginFail, "server on fire", true},
        {"banned", [](BackendLoginTest& t) { t.router.Fail("LoginWithCustomID", 1003, "banned"); },
         CancelSource::BackendLoginFail, "banned", true},
        {"no network",
         [](BackendLoginTest& t) {
             t.router.On("LoginWithCustomID", [](const Engine::HttpRequest&) {
                 return Engine::FakeHttpTransport::Fail(Engine::HttpNetworkError::NoConnection, "offline");
             });
         },
         CancelSource::BackendLoginFail, "Network connection error", true},
        {"profile switching", [](BackendLoginTest& t) { t.profile->id = ""; }, CancelSource::BackendLoginFail,
         "[BackendClientService] No platform profile id to log in with", false},
        {"blank profile id", [](BackendLoginTest& t) { t.profile->id = " \t "; }, CancelSource::BackendLoginFail,
         "[BackendClientService] No platform profile id to log in with", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        http.transport->ClearRequests();
        prefs->DeleteKey("Backend-LoginType");
        profile->id = "player-1";
        player->SetId("");
        loginReady = 0;
        router.Succeed("LoginWithCustomID", LoginData(kFullPayload));
        c.arrange(*this);

        auto cancellation = CancellationOf(service->Login());
        ASSERT_TRUE(cancellation);
        EXPECT_EQ(cancellation->Source(), c.source);
        EXPECT_EQ(cancellation->Message(), c.message);
        EXPECT_EQ(router.Sent("LoginWithCustomID").size(), c.sendsLogin ? 1u : 0u);
        EXPECT_EQ(prefs->GetString("Backend-LoginType"), "CustomId") << "written for every attempt";
        EXPECT_EQ(player->Id(), "") << "nothing of a failed result is applied";
        EXPECT_FALSE(player->IsLogged());
        EXPECT_EQ(loginReady, 0);
    }
}

TEST_F(BackendLoginTest, MisuseDuringTheLoginEndsItWithThePlainException) {
    settings->titleId = "";
    auto local = std::make_shared<Brasswick::Core::Halvix::HalvixClientApi>(player, settings);
    local->SetHttpClient(http.client);
    service->SetClientApi(local);
    auto init = service->Initialize();
    ASSERT_TRUE(init.IsCompletedSuccessfully());
    auto login = service->Login();
    std::exception_ptr failure = FailureOf(login);
    ASSERT_TRUE(failure);
    try {
        std::rethrow_exception(failure);
    } catch (const Brasswick::Core::InitializeOperationCanceledException&) {
        ADD_FAILURE() << "misuse is not a login cancellation";
    } catch (const Brasswick::Core::Exception& e) {
        EXPECT_EQ(std::string(e.what()),
                  "[BackendClientService] ClientApi  OnExceptionOccured error: NotTitleIdSetup - message: Please setup the "
                  "title id before trying to log in.");
    }
    EXPECT_TRUE(http.transport->Requests().empty());
}

TEST_F(BackendLoginTest, ASecondLoginReplacesCompensationsAndKeepsAKnownContentVersion) {
    router.Succeed("LoginWithCustomID", LoginData(kFullPayload));
    auto first = service->Login();
    Finish(first);
    ASSERT_TRUE(first.IsCompletedSuccessfully());

    router.Succeed("LoginWithCustomID",
                   LoginData(R"({"PlayerCompensations":[{"Id":"c3"}],"ContentVersion":"","TitleData":{"season":"4"},
                                 "TitleNews":[{"NewsId":"n3"}]})"));
    auto second = service->Login();
    Finish(second);
    ASSERT_TRUE(second.IsCompletedSuccessfully());
    const auto compensations = player->Compensations();
    ASSERT_EQ(compensations.size(), 1u);
    EXPECT_EQ(compensations[0]->Id, "c3");
    EXPECT_EQ(player->ContentVersion(), "content-7") << "an empty version leaves the known one";
    EXPECT_EQ(service->TitleData(), (std::map<std::string, std::string>{{"motd", "hello"}, {"season", "4"}}));
    EXPECT_EQ(player->News().size(), 3u) << "news items are appended";
    EXPECT_EQ(player->Name(), "Ember") << "what the second result lacks stays";
    EXPECT_EQ(loginReady, 2);
}

TEST_F(BackendLoginTest, TheFollowUpRequestsRunTogether) {
    config->getDefaultCatalog = true;
    platform->userName = "Ash";
    router.Succeed("LoginWithCustomID", LoginData(R"({"PlayerProfile":{"DisplayName":"Ember"}})"));
    router.Succeed("GetCatalogItems", R"({"CatalogVersion":"main","Catalog":[{"ItemId":"gem"}]})");
    std::vector<std::size_t> pendingAtStart;
    router.On("UpdatePlayerTitleDisplayName", [this, &pendingAtStart](const Engine::HttpRequest&) {
        pendingAtStart.push_back(http.transport->PendingCount());
        return GzipAnswer(200, SuccessEnvelope(R"({"DisplayName":"Ash"})"));
    });
    router.On("GetCatalogItems", [this, &pendingAtStart](const Engine::HttpRequest&) {
        pendingAtStart.push_back(http.transport->PendingCount());
        return GzipAnswer(200, SuccessEnvelope(R"({"CatalogVersion":"main","Catalog":[{"ItemId":"gem"}]})"));
    });

    auto login = service->Login();
    Finish(login);
    ASSERT_TRUE(login.IsCompletedSuccessfully());
    EXPECT_EQ(router.SentEndpoints(),
              (std::vector<std::string>{"LoginWithCustomID", "UpdatePlayerTitleDisplayName", "GetCatalogItems"}));
    EXPECT_EQ(pendingAtStart, (std::vector<std::size_t>{0u, 1u})) << "the catalog is asked for while the name is in flight";
    EXPECT_EQ(BodyJson(router.Sent("UpdatePlayerTitleDisplayName")[0])["DisplayName"], "Ash");
    EXPECT_TRUE(BodyJson(router.Sent("GetCatalogItems")[0])["CatalogVersion"].is_null());
    EXPECT_EQ(player->Name(), "Ember") << "the update does not rename the session";
    EXPECT_EQ(service->DefaultCatalog(), "main");
    ASSERT_EQ(service->CatalogItems().count("main"), 1u);
    EXPECT_EQ(service->CatalogItems().at("main").size(), 1u);
}

TEST_F(BackendLoginTest, NoDisplayNameUpdateWhenThereIsNothingNewToSend) {
    struct Case {
        const char* userName;
        bool catalog;
        std::vector<std::string> sent;
    } cases[] = {
        {"", true, {"LoginWithCustomID", "GetCatalogItems"}},
        {"Ember", true, {"LoginWithCustomID", "GetCatalogItems"}},
        {"", false, {"LoginWithCustomID"}},
    };
    router.Succeed("LoginWithCustomID", LoginData(R"({"PlayerProfile":{"DisplayName":"Ember"}})"));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.userName) + (c.catalog ? " with catalog" : " without catalog"));
        http.transport->ClearRequests();
        platform->userName = c.userName;
        config->getDefaultCatalog = c.catalog;
        auto login = service->Login();
        Finish(login);
        ASSERT_TRUE(login.IsCompletedSuccessfully());
        EXPECT_EQ(router.SentEndpoints(), c.sent);
    }
}

TEST_F(BackendLoginTest, FailedFollowUpRequestsDoNotFailTheLogin) {
    config->getDefaultCatalog = true;
    platform->userName = "Ash";
    router.Succeed("LoginWithCustomID", LoginData("null"));
    router.Fail("UpdatePlayerTitleDisplayName", 1001, "bad name");
    router.Fail("GetCatalogItems", 1001, "no catalog");
    auto login = service->Login();
    Finish(login);
    EXPECT_TRUE(login.IsCompletedSuccessfully());
    EXPECT_EQ(loginReady, 1);
    EXPECT_FALSE(service->DefaultCatalog());
}

TEST_F(BackendLoginTest, NewsSeenMarksLiveInThePreferenceStore) {
    NewsInfo news;
    news.Id = "n7";
    news.SetPreferences(*prefs);
    struct Case {
        std::optional<int32_t> stored;
        bool seen;
    } cases[] = {{std::nullopt, false}, {1, true}, {2, false}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
        prefs->DeleteKey("news_have_seen_n7");
        if (c.stored) prefs->SetInt("news_have_seen_n7", *c.stored);
        EXPECT_EQ(news.HaveSeen(), c.seen);
    }
    news.SetHaveSeen(true);
    EXPECT_EQ(prefs->GetInt("news_have_seen_n7"), 1);
    news.SetHaveSeen(false);
    EXPECT_EQ(prefs->GetInt("news_have_seen_n7", -1), 0);
}

} // namespace

namespace {

class BackendConfigSourceTest : public BackendServiceFixture {};

TEST_F(BackendConfigSourceTest, TheLoginGoesThroughTheConfiguredCustomIdSource) {
    namespace Auth = Brasswick::Core::Backend::Authenticate;
    // A source of the configuration's own, not the shipped one.
    auto strict = std::make_shared<Auth::CustomIdAuthenticationSource>();
    strict->allowAccountCreation = false;
    config->customIdAuthenticationSource = Engine::AssetRef<Auth::CustomIdAuthenticationSource>("Test/Strict", strict);
    router.Succeed("LoginWithCustomID", LoginData("null"));
    auto login = service->Login();
    Finish(login);
    ASSERT_TRUE(login.IsCompletedSuccessfully());
    const auto sent = router.Sent("LoginWithCustomID");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(BodyJson(sent[0])["CreateAccount"], false);

    // A configuration naming none sends nothing and fails the login.
    config->customIdAuthenticationSource = {};
    auto cancellation = CancellationOf(service->Login());
    ASSERT_TRUE(cancellation);
    EXPECT_EQ(cancellation->Source(), CancelSource::BackendLoginFail);
    EXPECT_EQ(router.Sent("LoginWithCustomID").size(), 1u);
}

TEST(BackendConfigAssetTest, TheShippedConfigurationNamesTheShippedSources) {
    ScratchFolder scratch{"backend-config"};
    EngineFolders folders(scratch.path, EngineFolders::ShippedData());
    auto config = Engine::DataAsset::Load<Brasswick::Core::BackendConfig>("Config/BackendConfig");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->customIdAuthenticationSource.path(), "Backend/CustomIdAuthenticationSource");
    EXPECT_EQ(config->gameCenterAuthenticationSource.path(), "Backend/GameCenterAuthenticationSource");
    EXPECT_EQ(config->googlePlayAuthenticationSource.path(), "Backend/GooglePlayAuthenticationSource");
    EXPECT_EQ(config->facebookAuthenticationSource.path(), "Backend/FacebookAuthenticationSource");
    ASSERT_TRUE(config->customIdAuthenticationSource);
    EXPECT_TRUE(config->customIdAuthenticationSource->allowAccountCreation);
    EXPECT_TRUE(config->gameCenterAuthenticationSource);
    EXPECT_TRUE(config->googlePlayAuthenticationSource);
    EXPECT_TRUE(config->facebookAuthenticationSource);
}

TEST(PlayerInfoTest, CatalogAndOffersStartEmptyAndKeepWhatIsSet) {
    Brasswick::Core::Backend::PlayerInfo info;
    EXPECT_EQ(info.Catalog(), nullptr);
    EXPECT_TRUE(info.Offers().empty());
    info.SetOffers(std::vector<std::shared_ptr<Brasswick::Core::Store::IStoreProduct>>(2));
    EXPECT_EQ(info.Offers().size(), 2u);
}

} // namespace
