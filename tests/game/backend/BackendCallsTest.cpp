// The client service's single-request calls over the real endpoint set on a
// fake transport: what each sends, what it hands back, how it fails, and the
// small caches some of them keep.
#include "tests/game/backend/BackendServiceTestSupport.h"

#include "device/AnalyticsService.h"
#include "kernel/TextUtility.h"

#include <functional>

namespace {

using namespace BackendTesting;
using Engine::Json::Value;

// Every member of `expected` is in `actual` with the same value; arrays
// match element by element.
bool Contains(const Value& actual, const Value& expected) {
    // Only the members of `expected` are walked, so extra members in `actual` pass:
    // {"EventId":"e_1"} matches a body that also carries other keys. A key missing from `actual`
    // fails before its value is compared.
    if (expected.is_object()) {
        if (!actual.is_object()) return false;
        for (auto it = expected.begin(); it != expected.end(); ++it)
            if (!actual.contains(it.key()) || !Contains(actual[it.key()], it.value())) return false;
        return true;
    }
    if (expected.is_array()) {
        // Arrays are stricter than objects: the sizes must be equal and the order counts. The
        // elements still go through Contains, so an object inside an array may carry extra
        // members.
        if (!actual.is_array() || actual.size() != expected.size()) return false;
        for (size_t i = 0; i < expected.size(); ++i)
            if (!Contains(actual[i], expected[i])) return false;
        return true;
    }
    return actual == expected;
}

// The helpers turn results of different types into short strings, so one table can compare them
// all. They are public because the lambdas in a test body reach them through a BackendCallsTest&,
// the base of that test's own class, where protected members would be out of reach.
class BackendCallsTest : public BackendServiceFixture {
public:
    // Runs the call to its end; what `describe` says of its result ("" when it failed).
    template <class T, class Describe>
    std::string Outcome(const Engine::Task<T>& task, Describe describe) {
        Finish(task);
        // No row of the table expects "threw", so a call that lets a failure escape as an
        // exception fails its row instead of passing for an empty answer. Result() is read only
        // after this check.
        if (!task.IsCompletedSuccessfully()) return "threw";
        return describe(task.Result());
    }
    // A void task has no value to describe, so this tells only whether it ended normally.
    std::string Outcome(const Engine::Task<void>& task) {
        Finish(task);
        return task.IsCompletedSuccessfully() ? "done" : "threw";
    }
    // Gives the row count and then the player ids: two rows A and B read "2:A:B". An empty list
    // reads "0" and an absent one "none", which keeps "no rows" apart from "the call failed". A
    // row without an id shows as "?".
    template <class List>
    static std::string Rows(const List& list) {
        if (!list) return "none";
        std::string text = std::to_string(list->size());
        for (const auto& row : *list) text += ":" + row->PlayerId.value_or("?");
        return text;
    }
    static std::string Flag(bool value) { return value ? "true" : "false"; }
};

// One row of the table below. `run` starts a new call whenever it is invoked, so the same row
// serves first for the successful answer and then for the refused one.
struct PassThrough {
    const char* endpoint;
    // JSON text matched with Contains, so a row lists only the members it cares about and the
    // request may carry more.
    const char* fields;  // what the request must carry
    const char* answer;  // the data of a successful answer
    std::function<std::string(BackendCallsTest&)> run;
    const char* onSuccess;
    const char* onFailure;
};

// Runs each row twice after a single login: once against its successful answer, checking both the
// result and the request body, and once against an error record, checking only the result.
TEST_F(BackendCallsTest, EachCallPostsItsFieldsAndHandsBackItsField) {
    using T = BackendCallsTest;
    const std::vector<PassThrough> cases = {
        {"GetLeaderBoard", R"({"StatisticName":"Gold","StartPosition":3,"MaxResultsCount":7})",
         R"({"Leaderboard":[{"PlayerId":"A","StatValue":9},{"PlayerId":"B"}]})",
         [](T& t) { return t.Outcome(t.service->GetLeaderBoard("Gold", 3, 7), [](auto& r) { return Rows(r); }); },
         "2:A:B", "none"},
        {"GetLeaderBoardAroundPlayer", R"({"StatisticName":"Gold","MaxResultsCount":5,"PlayerId":"P-9"})",
         R"({"Leaderboard":[{"PlayerId":"P-9"}]})",
         [](T& t) {
             return t.Outcome(t.service->GetLeaderBoardAroundPlayer("Gold", 5, "P-9"), [](auto& r) { return Rows(r); });
         },
         "1:P-9", "none"},
        {"GetFriendLeaderBoard", R"({"StatisticName":"Gold","StartPosition":1,"MaxResultsCount":4})",
         R"({"Leaderboard":[{"PlayerId":"F"}]})",
         [](T& t) { return t.Outcome(t.service->GetFriendLeaderBoard("Gold", 1, 4), [](auto& r) { return Rows(r); }); },
         "1:F", "none"},
        {"GetLiveEventLeaderBoard", R"({"LiveEventId":"ev_0"})", R"({"Leaderboard":[{"PlayerId":"L"}]})",
         [](T& t) { return t.Outcome(t.service->GetLiveEventLeaderBoard("ev_0"), [](auto& r) { return Rows(r); }); },
         "1:L", "none"},
        {"GetLiveEventLeaderBoardAroundPlayer", R"({"LiveEventId":"ev_0","MaxResultsCount":6,"PlayerId":"P-2"})",
         R"({"Leaderboard":[{"PlayerId":"P-2"},{"PlayerId":"Q"}]})",
         [](T& t) {
             return t.Outcome(t.service->GetLiveEventLeaderBoardAroundPlayer("ev_0", 6, "P-2"),
                              [](auto& r) { return Rows(r); });
         },
         "2:P-2:Q", "none"},
        {"GetFriendLiveEventLeaderBoard", R"({"LiveEventId":"ev_0","StartPosition":2,"MaxResultsCount":8})",
         R"({"Leaderboard":[]})",
         [](T& t) {
             // The answer holds an empty list, which must come back as a list of no rows ("0"),
             // not as the "none" of a failed call.
             return t.Outcome(t.service->GetFriendLiveEventLeaderBoard("ev_0", 2, 8), [](auto& r) { return Rows(r); });
         },
         "0", "none"},
        {"GetLiveEvents", R"({"StartOffset":14.5})", R"({"Events":[{"EventId":"e_1"},{"EventId":"e_2"}]})",
         [](T& t) {
             return t.Outcome(t.service->GetLiveEvents(14.5), [](auto& r) {
                 // The null test has to come before size(), since a refused call hands back no
                 // list here.
                 if (!r) return std::string("none");
                 std::string text = std::to_string(r->size());
                 for (const auto& e : *r) text += ":" + e->EventId.value_or("?");
                 return text;
             });
         },
         "2:e_1:e_2", "none"},
        {"JoinLiveEvent", R"({"EventId":"e_1"})", R"({"Event":{"EventId":"e_1","Joined":true}})",
         [](T& t) {
             // A success joins the id and the flag without a separator: "e_1" and true read
             // "e_1true".
             return t.Outcome(t.service->JoinLiveEvent("e_1"), [](auto& r) {
                 return r ? r->EventId.value_or("?") + Flag(r->Joined) : std::string("none");
             });
         },
         "e_1true", "none"},
        {"UpdateLiveEventProgress", R"({"EventId":"e_1","Value":42.5,"ExtraData":"{\"stage\":3}"})", "{}",
         [](T& t) {
             // The extra data is passed as a JSON object but travels as a string holding its
             // serialized text. The row therefore expects the exact text {"stage":3}, without
             // spaces, and not a nested object.
             return t.Outcome(t.service->UpdateLiveEventProgress("e_1", 42.5, Value{{"stage", 3}}), Flag);
         },
         "true", "false"},
        {"FinishLiveEvent", R"({"EventId":"e_1"})", "{}",
         [](T& t) { return t.Outcome(t.service->FinishLiveEvent("e_1"), Flag); }, "true", "false"},
        {"UpdatePlayerStatistics", R"({"Statistics":[{"StatisticName":"Gold","Value":120}]})", "{}",
         [](T& t) { return t.Outcome(t.service->UpdatePlayerStatistic("Gold", 120), Flag); }, "true", "false"},
        {"GetPlayerStatisticVersions", R"({"StatisticName":"Gold"})",
         R"({"StatisticVersions":[{"StatisticName":"Gold","Version":4}]})",
         [](T& t) {
             // Reads the entry count and the first entry's version: one entry of version 4 gives
             // "1:4".
             return t.Outcome(t.service->GetPlayerStatisticVersions("Gold"), [](auto& r) {
                 return r ? std::to_string(r->size()) + ":" + std::to_string(r->at(0)->Version) : std::string("none");
             });
         },
         "1:4", "none"},
        {"UpdatePlayerTitleDisplayName", R"({"DisplayName":"Ash"})", "{}",
         [](T& t) { return t.Outcome(t.service->UpdateUserTitleDisplayName("Ash"), Flag); }, "true", "false"},
        {"RegisterFirebaseNotificationToken", R"({"Token":"tok-1"})", "{}",
         [](T& t) { return t.Outcome(t.service->RegisterFirebaseNotificationToken("tok-1"), Flag); }, "true",
         "false"},
        {"GetAccountInfo", R"({"PlayerId":"P-1"})", R"({"AccountInfo":{"PlayerId":"P-1","Username":"ash"}})",
         [](T& t) {
             // The call takes no player id, so the P-1 expected in the request must come from the
             // session. The row also relies on the plain LogIn() leaving no account info behind,
             // because info that came with the login is answered without a request.
             return t.Outcome(t.service->GetAccountInfo(), [](auto& r) {
                 return r ? r->Username.value_or("?") : std::string("none");
             });
         },
         "ash", "none"},
        {"ListContentManagementFiles", R"({"Version":"v3"})",
         R"({"Files":[{"Name":"/Android/core","Size":12}]})",
         [](T& t) {
             // This result carries an error text beside the list. A failure must leave a reason
             // there: with an empty Error the text would be "none" and the row would fail.
             return t.Outcome(t.service->ListContentManagementFiles("v3"), [](auto& r) {
                 if (!r.Files) return std::string(r.Error.empty() ? "none" : "none, with a reason");
                 std::string text = std::to_string(r.Files->size());
                 for (const auto& f : *r.Files) text += ":" + f->Name.value_or("?");
                 return text;
             });
         },
         "1:/Android/core", "none, with a reason"},
        {"SetKochavaPlayerData", R"({"DeviceId":"dev-1"})", "{}",
         [](T& t) { return t.Outcome(t.service->SetKochavaPlayerData("dev-1")); }, "done", "done"},
    };
    LogIn();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.endpoint);
        // The endpoint may already have been used, for instance during the login, so the row
        // checks for one request more than before rather than for a total.
        const size_t before = router.Sent(c.endpoint).size();
        // The answer has to be in place before `run`, which drives the call to its end before
        // returning.
        router.Succeed(c.endpoint, c.answer);
        EXPECT_EQ(c.run(*this), c.onSuccess);
        const auto sent = router.Sent(c.endpoint);
        // Guards sent.back() below. A failed ASSERT leaves the whole test, so the rows after this
        // one would not run.
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_TRUE(Contains(BodyJson(sent.back()), Value::parse(c.fields))) << BodyJson(sent.back()).dump();

        // Replaces the successful answer for the same endpoint. The last row expects "done" both
        // times: its task must end normally even when the backend refuses.
        router.Fail(c.endpoint, 1001, "refused");
        EXPECT_EQ(c.run(*this), c.onFailure) << "an error record";
    }
}

// The first read fills the cache under the statistic's name. Later reads of that name are served
// from it, even after an update sent through the same service.
TEST_F(BackendCallsTest, ACachedStatisticIsReadWithoutARequest) {
    LogIn();
    router.Succeed("GetPlayerStatistics", R"({"Statistics":[{"StatisticName":"Gold","Value":120}]})");
    auto first = service->GetPlayerStatistic("Gold");
    // The cast fixes the text at "120"; to_string on a floating-point value would add decimals.
    EXPECT_EQ(Outcome(first, [](auto& r) { return r ? std::to_string(int(r->Value)) : "none"; }), "120");
    const auto sent = router.Sent("GetPlayerStatistics");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(BodyJson(sent[0])["StatisticNames"], Value::parse(R"(["Gold"])"));

    // The backend now holds 80, but the cache answers as it was.
    router.Succeed("GetPlayerStatistics", R"({"Statistics":[{"StatisticName":"Gold","Value":80}]})");
    Finish(service->UpdatePlayerStatistic("Gold", 80));
    auto again = service->GetPlayerStatistic("Gold");
    EXPECT_EQ(Outcome(again, [](auto& r) { return r ? std::to_string(int(r->Value)) : "none"; }), "120");
    // The router would now answer 80, so the unchanged count and the old 120 together show that
    // the second read stayed local.
    EXPECT_EQ(router.Sent("GetPlayerStatistics").size(), 1u);

    // A name the backend does not return is none, asked each time.
    router.Succeed("GetPlayerStatistics", R"({"Statistics":[]})");
    // "Gems" has no cached entry, so this read goes out and the count rises from 1 to 2.
    auto absent = service->GetPlayerStatistic("Gems");
    EXPECT_EQ(Outcome(absent, [](auto& r) { return r ? std::string("value") : std::string("none"); }), "none");
    EXPECT_EQ(router.Sent("GetPlayerStatistics").size(), 2u);
}

// A call without a version lets the backend pick the catalog. The answer names it, and from then
// on that name stands for the default.
TEST_F(BackendCallsTest, TheDefaultCatalogIsLearnedOnce) {
    LogIn();
    router.Succeed("GetCatalogItems", R"({"CatalogVersion":"main","Catalog":[{"ItemId":"egg"}]})");
    auto first = service->GetCatalogItems(std::nullopt);
    EXPECT_EQ(Outcome(first, [](auto& r) { return r ? std::to_string(r->size()) : "none"; }), "1");
    ASSERT_EQ(router.Sent("GetCatalogItems").size(), 1u);
    EXPECT_TRUE(BodyJson(router.Sent("GetCatalogItems")[0])["CatalogVersion"].is_null());
    // The name comes from the answer's CatalogVersion, as the request did not give one.
    EXPECT_EQ(service->DefaultCatalog(), "main");

    auto second = service->GetCatalogItems(std::nullopt);
    EXPECT_EQ(Outcome(second, [](auto& r) { return r ? std::to_string(r->size()) : "none"; }), "1");
    // Asking for "main" by name must reach the entry that the unnamed call filled, so three calls
    // add up to one request.
    auto named = service->GetCatalogItems(std::string("main"));
    EXPECT_EQ(Outcome(named, [](auto& r) { return r ? std::to_string(r->size()) : "none"; }), "1");
    EXPECT_EQ(router.Sent("GetCatalogItems").size(), 1u) << "a known catalog is not asked for again";

    router.Fail("GetCatalogItems", 1001, "refused");
    // "sale" is not known yet, so it has to be asked for; the refusal gives no list rather than
    // falling back to the default catalog.
    auto missing = service->GetCatalogItems(std::string("sale"));
    EXPECT_EQ(Outcome(missing, [](auto& r) { return r ? std::string("list") : std::string("none"); }), "none");
}

TEST_F(BackendCallsTest, TitleDataAndNews) {
    LogIn();
    // The zipped text is spliced into the JSON as it is, so the test relies on Zip giving
    // characters that need no escaping.
    router.Succeed("GetTitleData", R"({"Data":{"motd":")" + Brasswick::Core::TextUtility::Zip("hello") + R"("}})");
    auto packed = service->GetTitleData("motd", true);
    EXPECT_EQ(Outcome(packed, [](auto& r) { return r; }), "hello");
    // The same key without unpacking returns the zipped text and sends nothing. The cache thus
    // holds the value as it was received, and unpacking is done per read according to the flag.
    auto cached = service->GetTitleData("motd", false);
    EXPECT_EQ(Outcome(cached, [](auto& r) { return r; }), Brasswick::Core::TextUtility::Zip("hello"));
    EXPECT_EQ(router.Sent("GetTitleData").size(), 1u);

    // An absent key is "" and nothing is unpacked.
    router.Succeed("GetTitleData", R"({"Data":{}})");
    auto absent = service->GetTitleData("none", true);
    EXPECT_EQ(Outcome(absent, [](auto& r) { return r; }), "");
    EXPECT_EQ(BodyJson(router.Sent("GetTitleData").back())["Keys"], Value::parse(R"(["none"])"));
    // Unpacking was asked for, but an empty value must skip that step; trying it would show up in
    // the log.
    EXPECT_FALSE(log.AnyContains("does not unpack"));

    router.Succeed("GetTitleNews", R"({"News":[{"NewsId":"n1"},{"NewsId":"n2"}]})");
    Finish(service->GetTitleNews());
    // With no argument the call asks for 10 items.
    EXPECT_EQ(BodyJson(router.Sent("GetTitleNews")[0])["Count"], 10);
    EXPECT_EQ(player->News().size(), 2u);
    router.Fail("GetTitleNews", 1001, "refused");
    Finish(service->GetTitleNews(3));
    // Two items were stored by the call before, so the failure has to clear the list and not
    // merely add nothing.
    EXPECT_TRUE(player->News().empty()) << "a failed call leaves no news";
}

TEST_F(BackendCallsTest, CompensationsVersionAndTime) {
    LogIn();
    router.Succeed("GetPlayerCompensation", R"({"Compensations":[{"Id":"c1"},{"Id":"c2"}]})");
    Finish(service->GetCompensation());
    ASSERT_EQ(player->Compensations().size(), 2u);

    // The refusal comes first and uses the same id as the later success, so the list goes from 2
    // entries to 2 and then to 1.
    router.Fail("CollectPlayerCompensation", 1001, "refused");
    auto refused = service->CollectPlayerCompensation("c1");
    EXPECT_EQ(Outcome(refused, Flag), "false");
    EXPECT_EQ(player->Compensations().size(), 2u) << "a refused compensation is offered again";

    router.Succeed("CollectPlayerCompensation", "{}");
    auto taken = service->CollectPlayerCompensation("c1");
    EXPECT_EQ(Outcome(taken, Flag), "true");
    ASSERT_EQ(player->Compensations().size(), 1u);
    // c2 being left shows that the entry was removed by its id; the size alone would not tell
    // which one went.
    EXPECT_EQ(player->Compensations()[0]->Id, "c2");
    EXPECT_EQ(BodyJson(router.Sent("CollectPlayerCompensation").back())["CompensationId"], "c1");

    router.Succeed("GetPlayerContentManagementVersion", R"({"Version":"v7"})");
    Finish(service->GetPlayerContentManagementVersion());
    EXPECT_EQ(player->ContentVersion(), "v7");

    // Times reported before this point, such as during the login, would upset the counts below.
    trustedTimes.clear();
    router.Succeed("GetTime", R"({"Time":"2024-03-01T10:00:00.000Z"})");
    Finish(service->GetTime());
    ASSERT_EQ(trustedTimes.size(), 1u);
    // Milliseconds since the Unix epoch: 2024-03-01 00:00 UTC is 1709251200 s, ten hours add 36000
    // s, and the sum times 1000 is the expected value.
    EXPECT_EQ(trustedTimes[0], 1709287200000);
    router.Fail("GetTime", 1001, "refused");
    Finish(service->GetTime());
    EXPECT_EQ(trustedTimes.size(), 1u) << "a failed call leaves the trusted clock alone";
}

TEST_F(BackendCallsTest, CallsThatSendNothing) {
    // This login answer already carries the account info, which is what lets the call below finish
    // without a request.
    LogIn(R"({"AccountInfo":{"PlayerId":"P-1","Username":"from-login"}})");
    auto account = service->GetAccountInfo();
    EXPECT_EQ(Outcome(account, [](auto& r) { return r ? r->Username.value_or("?") : "none"; }), "from-login");
    // An empty device id ends the call before it reaches the transport.
    Finish(service->SetKochavaPlayerData(""));
    EXPECT_TRUE(router.Sent("GetAccountInfo").empty());
    EXPECT_TRUE(router.Sent("SetKochavaPlayerData").empty());
}

// Here the login brings no account info, so the call has to ask. The first answer is not kept for
// the second call, hence two requests.
TEST_F(BackendCallsTest, AccountInfoIsNeverCached) {
    LogIn();
    router.Succeed("GetAccountInfo", R"({"AccountInfo":{"PlayerId":"P-1"}})");
    Finish(service->GetAccountInfo());
    Finish(service->GetAccountInfo());
    EXPECT_EQ(router.Sent("GetAccountInfo").size(), 2u);
}

// A platform whose sign-in never ends.
class HangingPlatform : public FakePlatformService {
public:
    std::string UserCredentials() const override { return "platform-code"; }
    bool IsAuthenticated() const override { return authenticated; }
    // Hands out the task of the one shared source, so calls stay open until the test sets the
    // result, and that single result ends all of them.
    Engine::Task<bool> SignIn() override {
        ++signIns;
        return pending.Task();
    }
    bool authenticated = false;
    int signIns = 0;
    Engine::TaskCompletionSource<bool> pending;
};

TEST_F(BackendCallsTest, ThePlatformCredentialWaitsTenUnscaledSecondsForASignIn) {
    auto platform = std::make_shared<HangingPlatform>();
    service->SetPlatformService(platform);
    // Scaled time now stands still, so a wait measured in it would not end; the timeout has to run
    // on unscaled time.
    Engine::Time::SetTimeScale(0.0f);
    auto credential = service->GetPlatformCredential();
    // 16 ms frames: just short of ten seconds, then past them.
    for (int i = 0; i < 620; ++i) runtime.Step();
    // 620 frames of 16 ms are 9920 ms, still under the limit. The next loop may add 10 frames, up
    // to 10080 ms, which is past it.
    EXPECT_FALSE(credential.IsCompleted());
    for (int i = 0; i < 10 && !credential.IsCompleted(); ++i) runtime.Step();
    // The time scale is global, so it is restored before the ASSERT below can leave the test
    // early.
    Engine::Time::SetTimeScale(1.0f);
    ASSERT_TRUE(credential.IsCompletedSuccessfully());
    // Running out of time is not an error: the task completes normally with an empty credential.
    EXPECT_EQ(credential.Result(), "");
    EXPECT_EQ(platform->signIns, 1);

    // An ended sign-in gives the credentials; a signed-in player needs none.
    auto signingIn = service->GetPlatformCredential();
    platform->pending.SetResult(true);
    EXPECT_EQ(Outcome(signingIn, [](auto& r) { return r; }), "platform-code");
    platform->authenticated = true;
    auto known = service->GetPlatformCredential();
    EXPECT_EQ(Outcome(known, [](auto& r) { return r; }), "platform-code");
}

TEST_F(BackendCallsTest, LinkingThePlatformMarksItsLoginFirst) {
    auto platform = std::make_shared<HangingPlatform>();
    platform->authenticated = true;
    service->SetPlatformService(platform);
    LogIn();
    // No platform source configured: nothing to link with, but the mark is stored.
    auto linked = service->LinkWithPlatform(false, false);
    EXPECT_EQ(Outcome(linked, [](auto& r) { return r ? std::string("result") : std::string("none"); }), "none");
    // The default is "", so a preference that was not written cannot pass for a stored "false".
    EXPECT_EQ(prefs->GetString(Service::IGNORE_PLATFORM_LOGIN_PLAYER_PREF, ""), "false");
}

// The social login standing in for one that gives a token: the game's own gives none.
class TokenFacebook : public Brasswick::Core::FacebookService {
public:
    // The flag is set by the tests alone; Login() hands out the token without changing it, so
    // linking and being logged in can be varied separately.
    bool IsLoggedIn() const override { return loggedIn; }
    Engine::Task<std::string> Login() override { return Engine::Task<std::string>::FromResult(token); }
    bool loggedIn = false;
    std::string token;
};
ENGINE_CLASS(TokenFacebook, Brasswick::Core::FacebookService);

TEST_F(BackendCallsTest, TheSocialLoginLinksWithItsTokenAndUnlinksOnlyWhileLoggedOut) {
    // Linking needs an authentication source in the configuration. With it in place, the missing
    // token is what stops the first attempt below.
    config->facebookAuthenticationSource =
        ShippedSource<Brasswick::Core::Backend::Authenticate::FacebookAuthenticationSource>(
            "Backend/FacebookAuthenticationSource");
    LogIn();
    auto none = [](auto& r) { return r ? std::string("result") : std::string("none"); };

    // The game's social login gives no token: nothing is sent.
    service->SetSocialLogin(std::make_shared<Brasswick::Core::FacebookService>());
    auto untokened = service->LinkWithFacebook(false, false);
    EXPECT_EQ(Outcome(untokened, none), "none");
    EXPECT_TRUE(router.Sent("LinkFacebookAccount").empty());

    auto facebook = std::make_shared<TokenFacebook>();
    facebook->token = "fb-token-1";
    service->SetSocialLogin(facebook);
    router.Succeed("LinkFacebookAccount", "{}");
    auto linked = service->LinkWithFacebook(true, false);
    EXPECT_EQ(Outcome(linked, none), "result");
    const auto sent = router.Sent("LinkFacebookAccount");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(BodyJson(sent[0])["AccessToken"], "fb-token-1");
    // The first argument of LinkWithFacebook, true here, travels as ForceLink.
    EXPECT_EQ(BodyJson(sent[0])["ForceLink"], true);

    router.Succeed("UnlinkFacebookAccount", "{}");
    // The endpoint is ready to answer, so an empty request list means the call was held back by
    // the logged-in state and not by a failure.
    facebook->loggedIn = true;
    auto kept = service->UnlinkFromFacebook();
    EXPECT_EQ(Outcome(kept), "done");
    EXPECT_TRUE(router.Sent("UnlinkFacebookAccount").empty()) << "still logged in there";
    facebook->loggedIn = false;
    auto unlinked = service->UnlinkFromFacebook();
    // Both unlink calls end as "done", so the request count is what tells the skipped one from the
    // one that was sent.
    EXPECT_EQ(Outcome(unlinked), "done");
    EXPECT_EQ(router.Sent("UnlinkFacebookAccount").size(), 1u);
}

} // namespace
