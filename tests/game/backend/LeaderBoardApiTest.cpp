// The leaderboard calls over the real client service on a fake transport: what
// each request carries, how the answers map to the leaderboard's rows, the
// stage statistic, and the progress record's JSON form.
#include "tests/game/backend/BackendServiceTestSupport.h"

#include "backend/LiveEventLeaderBoardExtraData.h"
#include "events/leaderboard/LeaderBoardApi.h"
#include "events/leaderboard/LeaderBoardService.h"
#include "engine/net/HttpTransport.h"
#include "tests/support/engine/LogLines.h"

#include <fstream>
#include <functional>
#include <iterator>

#include <nlohmann/json.hpp>

namespace {

using namespace BackendTesting;
using namespace Brasswick::Core::LeaderBoard;
using Engine::Json::Value;

// Checks the leaderboard stack from the outside: the service calls the api, the api calls the
// client service of the base fixture, and the router stands in for the backend. A test prepares an
// answer with router.Succeed or router.Fail, drives the call through Run, then reads either the
// rows that come back or the request that went out. The api needs its client service before a call
// can work, so the constructor wires both links before a test body runs. Avatar pictures take
// another path, through the shared HttpClient, which gets its own fake transport. The last test
// uses no fixture, since the progress record is plain data turned into text and back.
class LeaderBoardApiTest : public BackendServiceFixture {
public:
    LeaderBoardApiTest() {
        api->SetBackendClientService(service);
        leaderBoard->SetLeaderBoardApi(api);
    }

    // Finishes the task and hands back its result. A task that did not succeed is noted as a
    // failure and yields an empty T, so Result is never read from a faulted task and the test can
    // go on. Calls whose request the backend refuses pass through here too, so they must still
    // complete successfully.
    template <class T>
    T Run(const Engine::Task<T>& task) {
        Finish(task);
        EXPECT_TRUE(task.IsCompletedSuccessfully());
        return task.IsCompletedSuccessfully() ? task.Result() : T{};
    }
    // The one request sent to `endpoint`, parsed.
    Value SentOnce(const std::string& endpoint) {
        // Not finding exactly one request is noted as a failure but does not stop the test: with
        // none the answer is a null Value, with several it is the last one's body.
        auto sent = router.Sent(endpoint);
        EXPECT_EQ(sent.size(), 1u) << endpoint;
        return sent.empty() ? Value() : BodyJson(sent.back());
    }

    std::shared_ptr<Brasswick::Core::Backend::LeaderBoardApi> api =
        std::make_shared<Brasswick::Core::Backend::LeaderBoardApi>();
    std::shared_ptr<Brasswick::Services::CindervaleLeaderBoardService> leaderBoard =
        std::make_shared<Brasswick::Services::CindervaleLeaderBoardService>();
};

// The members that carry a value (unset fields travel as null).
Value Set(Value json) {
    // Works from the inside out: each member that is kept is itself stripped first. For example
    // {"a":null,"b":{"c":null,"d":1}} becomes {"b":{"d":1}}.
    if (json.is_object()) {
        Value kept = Value::object();
        for (auto it = json.begin(); it != json.end(); ++it)
            if (!it.value().is_null()) kept[it.key()] = Set(it.value());
        return kept;
    }
    // Elements are cleaned but never dropped, so an array keeps its length and a null element
    // stays null.
    if (json.is_array())
        for (auto& element : json) element = Set(element);
    return json;
}

// Turns each row into one line of text, so that order, position, player, value and name are
// compared in a single check. Player A at position 0 with value 5 and the name Annie reads
// "0:A=5/Annie". The value is cut to a whole number, so a fraction would not show here.
template <class Rows>
std::vector<std::string> Describe(const Rows& rows) {
    std::vector<std::string> described;
    for (const auto& row : rows)
        described.push_back(std::to_string(row->Position) + ":" + row->PlayerId + "=" +
                            std::to_string(static_cast<int>(row->Value)) + "/" + row->DisplayName);
    return described;
}

TEST_F(LeaderBoardApiTest, EachCallSendsOnlyItsArguments) {
    LogIn();
    // One call with the endpoint it must reach and the body it must send. Each case has an
    // endpoint of its own, which is what lets SentOnce expect a single request although all cases
    // share one router.
    struct Case {
        const char* endpoint;
        std::function<void()> call;
        const char* body;
    };
    // The calls are stored as functions and run later, one by one in the loop. The start positions
    // and counts differ from each other within a call, so two swapped arguments would show up in
    // the body.
    const std::vector<Case> cases = {
        {"GetLeaderBoard", [&] { Run(leaderBoard->GetLeaderBoard("Gold", 3, 7)); },
         R"({"StatisticName":"Gold","StartPosition":3,"MaxResultsCount":7})"},
        {"GetLeaderBoardAroundPlayer", [&] { Run(leaderBoard->GetLeaderBoardAroundPlayer("Gold", 5)); },
         R"({"StatisticName":"Gold","MaxResultsCount":5})"},
        {"GetFriendLeaderBoard", [&] { Run(leaderBoard->GetFriendLeaderBoard("Gold", 1, 4)); },
         R"({"StatisticName":"Gold","StartPosition":1,"MaxResultsCount":4})"},
        {"GetLiveEventLeaderBoard", [&] { Run(leaderBoard->GetLiveEventLeaderBoard("ev_0")); },
         R"({"LiveEventId":"ev_0"})"},
        {"GetLiveEventLeaderBoardAroundPlayer",
         [&] { Run(leaderBoard->GetLiveEventLeaderBoardAroundPlayer("ev_0", 6)); },
         R"({"LiveEventId":"ev_0","MaxResultsCount":6})"},
        {"GetFriendLiveEventLeaderBoard", [&] { Run(leaderBoard->GetFriendLiveEventLeaderBoard("ev_0", 2, 8)); },
         R"({"LiveEventId":"ev_0","StartPosition":2,"MaxResultsCount":8})"},
        {"GetPlayerStatistics", [&] { Run(leaderBoard->GetPlayerStatistics({"a", "b"})); },
         R"({"StatisticNames":["a","b"]})"},
        // The stage statistic: the content id and "_stage", the day as an integer.
        {"UpdatePlayerStatistics", [&] { leaderBoard->SetStageStat("mg01_content", 3); },
         R"({"Statistics":[{"StatisticName":"mg01_content_stage","Value":3}]})"},
    };
    for (const auto& c : cases) {
        c.call();
        // SetStageStat is called without Run, so its case has no task to wait for. These frames
        // give its request time to go out before the router is asked for it.
        for (int i = 0; i < 5; ++i) runtime.Step();
        // Null members are removed before the comparison, so the expected bodies need to list only
        // what carries a value. A field sent with a value that the case does not name still fails
        // the comparison.
        Value body = Set(SentOnce(c.endpoint));
        // Only the named fields travel (no player id around the player, no versions).
        // Key order is the writer's; compare the members.
        EXPECT_EQ(nlohmann::json::parse(body.dump()), nlohmann::json::parse(c.body)) << c.endpoint;
        // The comparison above treats 3 and 3.0 as equal numbers, so the integer form of the
        // statistic needs a check of its own.
        if (body.contains("Statistics")) {
            EXPECT_TRUE(body["Statistics"][0]["Value"].is_number_integer());
        }
    }
}

TEST_F(LeaderBoardApiTest, RowsKeepTheServersOrderAndPositionsAndTakeTheirNames) {
    LogIn();
    // The four rows cover the ways a name can arrive: in both the row and its profile, in the
    // profile beside an empty row name, in the row alone, and not at all. The positions jump from
    // 2 to 7, so numbering the rows by their index would give 3 for the last one and fail.
    router.Succeed("GetLeaderBoard", R"({"Leaderboard":[
        {"PlayerId":"A","Position":0,"StatValue":5,"DisplayName":"Ann","Profile":{"DisplayName":"Annie","AvatarUrl":"https://x/a.png"}},
        {"PlayerId":"B","Position":1,"StatValue":9,"DisplayName":"","Profile":{"DisplayName":"Bea"}},
        {"PlayerId":"C","Position":2,"StatValue":7,"DisplayName":"Cy"},
        {"PlayerId":"D","Position":7,"StatValue":1}]})");
    const LeaderBoardEntries rows = Run(leaderBoard->GetLeaderBoard("Gold", 0, 10));
    // A profile's name replaces a named row's; an unnamed row stays unnamed; no profile: the row name.
    EXPECT_EQ(Describe(rows), (std::vector<std::string>{"0:A=5/Annie", "1:B=9/", "2:C=7/Cy", "7:D=1/"}));
    // Stops the test here if rows are missing, before the lines below index into the list.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0]->AvatarUrl, std::optional<std::string>("https://x/a.png"));
    // Row C came without a profile, and the missing picture is an absent value, not an empty
    // address.
    EXPECT_EQ(rows[2]->AvatarUrl, std::nullopt);

    // ExtraData is a string that itself holds JSON text, hence the escaped quotes. The first row
    // has a null name, the second leaves out ExtraData and LastUpdate.
    router.Succeed("GetLiveEventLeaderBoard", R"({"Leaderboard":[
        {"PlayerId":"E","Position":0,"StatValue":40,"DisplayName":null,"ExtraData":"{\"Progress\":1.5}",
         "LastUpdate":"2026-01-01T00:01:00Z"},
        {"PlayerId":"F","Position":1,"StatValue":50,"DisplayName":"Fay"}]})");
    const LiveEventLeaderBoardEntries live = Run(leaderBoard->GetLiveEventLeaderBoard("ev_0"));
    // A null name reads as an empty one, just like a missing name in the plain leaderboard.
    EXPECT_EQ(Describe(live), (std::vector<std::string>{"0:E=40/", "1:F=50/Fay"}));
    ASSERT_EQ(live.size(), 2u);
    // The inner JSON comes through as text, unescaped once and not parsed.
    EXPECT_EQ(live[0]->ExtraData, R"({"Progress":1.5})");
    // The time becomes Unix milliseconds: midnight on 2026-01-01 UTC is 1767225600 seconds, one
    // minute more is 1767225660, times 1000.
    EXPECT_EQ(live[0]->LastUpdate, 1767225660000);
    EXPECT_EQ(live[0]->AvatarUrl, std::nullopt);
    EXPECT_EQ(live[1]->ExtraData, "");

    // Answers without rows are empty lists; without values, no statistics at all.
    router.Succeed("GetLeaderBoard", "{}");
    // A prepared answer replaces the earlier one for the same endpoint, so the rows used above are
    // gone from here on.
    router.Succeed("GetLiveEventLeaderBoard", "{}");
    router.Succeed("GetPlayerStatistics", "{}");
    EXPECT_TRUE(Run(leaderBoard->GetLeaderBoard("Gold", 0, 10)).empty());
    EXPECT_TRUE(Run(leaderBoard->GetLiveEventLeaderBoard("ev_0")).empty());
    // Statistics differ from rows here: an answer without them gives a null pointer, not an empty
    // list, so a caller has to test for null before looking inside. The single-statistic call
    // below behaves the same way.
    EXPECT_EQ(Run(leaderBoard->GetPlayerStatistics({"Gold"})), nullptr);
    EXPECT_EQ(Run(leaderBoard->GetPlayerStatistic("Silver")), nullptr);
    // A refusal does not surface as a faulted task. Run expects success, so the caller sees the
    // same empty list as for an answer without rows.
    router.Fail("GetLiveEventLeaderBoard", 1001, "refused");
    EXPECT_TRUE(Run(leaderBoard->GetLiveEventLeaderBoard("ev_0")).empty());

    router.Succeed("GetPlayerStatistics", R"({"Statistics":[{"StatisticName":"Gold","Value":12}]})");
    const StatisticInfos stats = Run(leaderBoard->GetPlayerStatistics({"Gold"}));
    // The null check has to stop the test, because the next line dereferences the pointer.
    ASSERT_NE(stats, nullptr);
    ASSERT_EQ(stats->size(), 1u);
    EXPECT_EQ((*stats)[0]->Name, "Gold");
    EXPECT_EQ((*stats)[0]->Value, 12.0);
}

TEST_F(LeaderBoardApiTest, WithoutABackendClientTheCallFails) {
    // This api never gets SetBackendClientService, unlike the one in the fixture.
    auto unbound = std::make_shared<Brasswick::Core::Backend::LeaderBoardApi>();
    auto task = unbound->GetLiveEventLeaderBoard("ev_0");
    // Checked without Finish: the task must already be faulted when the call returns, with no
    // frame run in between.
    EXPECT_TRUE(task.IsFaulted());
    (void)task.Exception();
}

TEST_F(LeaderBoardApiTest, AnAvatarIsAnHttpsPictureOrNone) {
    // A real picture from the game's data is served, so the successful case goes through actual
    // decoding.
    std::ifstream file(TestSupport::SourceDir() / "data/Resources/Atlases/Showcase.png", std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A file that cannot be opened reads as an empty string. Stopping here keeps a missing picture
    // from looking like a fault in the avatar code.
    ASSERT_FALSE(png.empty());
    auto transport = std::make_shared<Engine::FakeHttpTransport>();
    // The ending of the address picks the answer: 404 for a missing picture, 200 with text that is
    // no picture, and the real bytes for any other address.
    transport->SetHandler([&](const Engine::HttpRequest& request) {
        if (request.url.ends_with("/gone.png")) return Engine::FakeHttpTransport::Respond(404, "");
        if (request.url.ends_with("/text.png")) return Engine::FakeHttpTransport::Respond(200, "not a picture");
        return Engine::FakeHttpTransport::Respond(200, png);
    });
    Engine::HttpClient::Default().SetTransport(transport);
    struct Case {
        std::optional<std::string> url;
        // Whether a request may leave at all. It is false for addresses that have to be turned
        // down before the network is touched.
        bool sent;
        // Whether a sprite comes out. A request can be sent and still end without one, as with
        // gone.png and text.png.
        bool shown;
    };
    const std::vector<Case> cases = {
        {std::nullopt, false, false},          {std::string(), false, false},
        {"http://pics.example/a.png", false, false}, {"https://pics.example/gone.png", true, false},
        {"https://pics.example/text.png", true, false}, {"https://pics.example/a.png", true, true},
    };
    for (const auto& c : cases) {
        // The transport keeps its requests across cases, so only growth past this count belongs to
        // the current case.
        const std::size_t before = transport->Requests().size();
        LeaderBoardEntryInfo row;
        row.PlayerId = "A";
        row.AvatarUrl = c.url;
        auto avatar = row.GetAvatarSprite();
        Finish(avatar);
        // Holds for each case, including the 404 and the unreadable picture: a missing avatar is
        // an empty result, not a faulted task.
        ASSERT_TRUE(avatar.IsCompletedSuccessfully());
        const std::string what = c.url.value_or("<none>");
        EXPECT_EQ(transport->Requests().size() > before, c.sent) << what;
        ASSERT_EQ(avatar.Result().has_value(), c.shown) << what;
        if (c.shown) {
            // The sprite is named after the row's player, here "A".
            EXPECT_EQ(avatar.Result()->name, "leaderboard_avatar_A");
            EXPECT_EQ(avatar.Result()->pivot.x, 0.0f);
            EXPECT_EQ(avatar.Result()->pivot.y, 0.0f);
        }
    }
    // Another player's address, refused, reaches the log bounded and quoted: no line break of
    // its own, not its whole length.
    {
        // Recording starts just before the refused address is used, so the single line expected
        // below can only come from this row.
        TestSupport::LogLines refused;
        LeaderBoardEntryInfo row;
        row.PlayerId = "B";
        // The address begins with https, yet holds a line break and 9000 letters after it.
        row.AvatarUrl = "https://pics.example/\nforged line " + std::string(9000, 'a');
        auto avatar = row.GetAvatarSprite();
        Finish(avatar);
        ASSERT_EQ(refused.lines.size(), 1u);
        const std::string& line = refused.lines[0];
        EXPECT_LT(line.size(), 400u) << "bounded";
        // The doubled backslash makes the test look for the four visible characters \x0a in the
        // log, standing where the break was.
        EXPECT_NE(line.find("url: \"https://pics.example/\\x0aforged line aaa"), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << "the break is shown, not written";
        // The last four characters are the closing quote and three dots, so the cut happens inside
        // the quotes and the mark follows them.
        EXPECT_EQ(line.substr(line.size() - 4), "\"...") << "quoted, and marked as cut";
    }
    // The handler refers to this test's local picture, so the shared client must let go of the
    // transport before that picture is destroyed.
    Engine::HttpClient::Default().SetTransport(nullptr);
}

// Compares whole texts, so key order and number form are both part of the check. Fields that were
// not set are written too: the end time as the integer 0, the bonus value as 0.0.
TEST(LeaderBoardProgressRecord, WritesItsFourKeysInOrderWithDecimalPoints) {
    Brasswick::UI::LeaderBoard::LiveEventLeaderBoardExtraData record;
    record.Progress = 1520.5;
    record.PayoutPerMillisecond = 0.25;
    EXPECT_EQ(Engine::Json::ToText(record),
              R"({"Progress":1520.5,"PayoutPerMillisecond":0.25,"AdBonusEndTime":0,"AdBonusValue":0.0})");
    // A whole number in a floating-point field keeps its decimal point: 2 is written as 2.0, while
    // the end time below stays a bare integer.
    record.Progress = 2;
    record.AdBonusEndTime = 1767225660000;
    record.AdBonusValue = 2;
    const std::string text = Engine::Json::ToText(record);
    EXPECT_EQ(text, R"({"Progress":2.0,"PayoutPerMillisecond":0.25,"AdBonusEndTime":1767225660000,"AdBonusValue":2.0})");
    // Reading into a fresh record shows that the values come from the text and are not left over
    // from the first record.
    Brasswick::UI::LeaderBoard::LiveEventLeaderBoardExtraData back;
    ASSERT_TRUE(Engine::Json::FromText(back, text));
    EXPECT_EQ(back.Progress, 2.0);
    EXPECT_EQ(back.PayoutPerMillisecond, 0.25);
    EXPECT_EQ(back.AdBonusEndTime, 1767225660000);
    EXPECT_EQ(back.AdBonusValue, 2.0);
}

} // namespace
