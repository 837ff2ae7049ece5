// The peer link: two network services in one process over loopback UDP, the
// host on a free port, frames stepped by ticking both ends until the events
// arrive (loopback delivery is immediate, so a few rounds always suffice).
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/net/UdpTransport.h"
#include "engine/text/Utf8.h"
#include "kernel/BaseBehaviour.h"
#include "kernel/ConfigService.h"
#include "kernel/IActiveGameplayParams.h"
#include "kernel/NetworkService.h"
#include "tests/support/engine/LogLines.h"

namespace NetworkServiceTest {

using namespace Brasswick::Core;

// A minimal gameplay object with two commanders. ActiveCommanders hands out a copy, so a change of
// control type has to go through SetCommanderControlType, and an index other than 0 or 1 makes
// at() throw.
class TwoCommanders : public Engine::ComponentImpl<TwoCommanders, BaseBehaviour>, public IActiveGameplayParams {
public:
    std::vector<Commander> commanders = std::vector<Commander>(2);
    std::vector<Commander> ActiveCommanders() const override { return commanders; }
    void SetCommanderControlType(size_t index, int32_t controlType) override {
        commanders.at(index).controlType = controlType;
    }
};
ENGINE_CLASS(TwoCommanders, BaseBehaviour, IActiveGameplayParams);

// A port nothing listens on right now.
int FreePort() {
    Engine::UdpTransport probe;
    probe.Init();
    // Port 0 asks the system to choose a free port, and HostPort reads back which one it was. The
    // probe is a local object, so it is gone before the caller uses the number.
    const int host = probe.AddHost(Engine::HostTopology{}, 0, "127.0.0.1");
    return probe.HostPort(host);
}

// Encodes text the way the message handler expects it, with the low byte of each UTF-16 unit
// first. The character '3' becomes the bytes 0x33 0x00, so the length of the result is even.
std::vector<uint8_t> Utf16Le(const std::string& text) {
    std::vector<uint8_t> bytes;
    for (char16_t unit : Engine::Utf8::ToUtf16(text)) {
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    return bytes;
}

// One side of a link: a gameplay object and the service that steers it. The order of the members
// matters, because gameplay is created from object, and on destruction the service goes before the
// object it refers to. The callback captures this, so an End must stay where it was built.
struct End {
    std::unique_ptr<Engine::GameObject> object = Engine::GameObject::CreateDetached("Gameplay");
    TwoCommanders* gameplay = object->AddComponent<TwoCommanders>();
    NetworkService service;
    int disconnected = 0;

    End() {
        service.SetGameplayService(Engine::Ref<IActiveGameplayParams>(gameplay, *gameplay));
        service.NetworkDisconnected = [this] { ++disconnected; };
    }
    std::vector<int32_t> ControlTypes() const {
        return {gameplay->commanders[0].controlType, gameplay->commanders[1].controlType};
    }
};

class NetworkServiceTest : public ::testing::Test {
protected:
    // Ticks every end until `done` holds (at most 50 rounds).
    template <class Done>
    bool StepUntil(Done done, std::initializer_list<End*> ends) {
        // The condition is tested before each round and once more after the last. If it already
        // holds, nothing is ticked. Only the ends passed in advance, which lets a test pick the
        // side that has to do the receiving.
        for (int round = 0; round < 50; ++round) {
            if (done()) return true;
            for (End* end : ends) end->service.Tick();
        }
        return done();
    }
    // The host opens its port first so that the client has something to connect to. CreateClient
    // takes the address, then the client's own port, then the host's port.
    void Link() {
        host.service.CreateHost(hostPort);
        client.service.CreateClient("127.0.0.1", FreePort(), hostPort);
        ASSERT_TRUE(StepUntil([&] { return host.service.IsHost() && client.service.IsClient(); }, {&host, &client}));
    }

    // Declared before the ends, so it exists before they are built and is destroyed after them.
    TestSupport::LogLines log;
    int hostPort = FreePort();
    End host;
    End client;
};

// Without a link every call here has a quiet result: sending does nothing, GetAction gives 0, the
// pointers are null and no line is logged.
TEST_F(NetworkServiceTest, WithoutALinkNothingIsSentOrReceived) {
    End alone;
    alone.service.Tick();
    alone.service.EnterGameplay();
    alone.service.SendInput(16, 120);
    EXPECT_EQ(alone.service.GetAction(), 0);
    EXPECT_EQ(alone.service.OpponentFighterData(), nullptr);
    EXPECT_FALSE(alone.service.IsHost());
    EXPECT_FALSE(alone.service.IsClient());
    EXPECT_EQ(alone.service.ActiveConnection(), nullptr);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(NetworkServiceTest, ConnectingSetsWhoSteersEachCommanderOnBothEnds) {
    const int clientPort = FreePort();
    host.service.CreateHost(hostPort);
    client.service.CreateClient("127.0.0.1", clientPort, hostPort);
    // Both ports are readable right after CreateClient, before any tick.
    EXPECT_EQ(client.service.Client()->ClientPort, clientPort);
    EXPECT_EQ(client.service.Client()->ConnectionConfig.SocketPort, hostPort);
    ASSERT_TRUE(StepUntil([&] { return host.service.IsHost() && client.service.IsClient(); }, {&host, &client}));

    // The two ends mirror each other. Commander 0 is the user's on the host and remote on the
    // client, and commander 1 the other way round, so each commander has one steering side.
    EXPECT_EQ(host.ControlTypes(), (std::vector<int32_t>{IActiveGameplayParams::UserControlType,
                                                         IActiveGameplayParams::RemoteControlType}));
    EXPECT_EQ(client.ControlTypes(), (std::vector<int32_t>{IActiveGameplayParams::RemoteControlType,
                                                           IActiveGameplayParams::UserControlType}));
    EXPECT_EQ(host.service.Host()->ConnectedUsers.size(), 1u);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(NetworkServiceTest, ActionsCrossTheLinkAndComeBackNewestFirst) {
    Link();
    client.service.SendInput(16, 120);
    client.service.SendInput(7, 121);
    // Only the host is ticked, since the messages have already been sent and it is the receiver's
    // Tick that queues them.
    ASSERT_TRUE(StepUntil([&] { return host.service.Host()->ActiveConnectedOpponent->NetworkInputs.size() == 2; },
                          {&host}));
    // GetAction takes the newest entry and removes it: 16 was sent before 7, so 7 comes out first,
    // then 16, and an empty queue gives 0.
    EXPECT_EQ(host.service.GetAction(), 7);
    EXPECT_EQ(host.service.GetAction(), 16);
    EXPECT_EQ(host.service.GetAction(), 0);

    host.service.SendInput(3, 5);
    ASSERT_TRUE(StepUntil([&] { return !client.service.Client()->ActiveConnectedOpponent->NetworkInputs.empty(); },
                          {&client}));
    EXPECT_EQ(client.service.GetAction(), 3);
}

TEST_F(NetworkServiceTest, AHostSendsEachMessageToEveryConnectedUser) {
    End second;
    Link();
    // The second client needs a local port of its own, while the host port is shared by both.
    second.service.CreateClient("127.0.0.1", FreePort(), hostPort);
    ASSERT_TRUE(StepUntil([&] { return host.service.Host()->ConnectedUsers.size() == 2 && second.service.IsClient(); },
                          {&host, &second}));
    host.service.SendInput(16, 1);
    // One SendInput on the host has to fill both queues, so the wait ends only when neither is
    // empty.
    ASSERT_TRUE(StepUntil(
        [&] {
            return !client.service.Client()->ActiveConnectedOpponent->NetworkInputs.empty() &&
                   !second.service.Client()->ActiveConnectedOpponent->NetworkInputs.empty();
        },
        {&client, &second}));
    EXPECT_EQ(client.service.GetAction(), 16);
    EXPECT_EQ(second.service.GetAction(), 16);
}

TEST_F(NetworkServiceTest, DisconnectingTellsThePeerAndRaisesTheCallback) {
    Link();
    const int before = client.disconnected; // creating an end drops the previous link first
    client.service.Disconnect();
    // The local side changes inside Disconnect itself: the callback has run and Client() is null
    // without a tick. The host learns of it only when it ticks.
    EXPECT_EQ(client.disconnected, before + 1);
    EXPECT_FALSE(client.service.IsClient());
    EXPECT_EQ(client.service.Client(), nullptr);
    ASSERT_TRUE(StepUntil([&] { return host.service.Host()->ConnectedUsers.empty(); }, {&host}));
    EXPECT_EQ(host.service.Host()->ActiveConnectedOpponent, nullptr);
    // A transport disconnect only clears the opponent: the host still counts as linked.
    EXPECT_TRUE(host.service.PVPConnected);
}

TEST_F(NetworkServiceTest, ADatagramFromAnAddressThatIsNotThePeerIsDropped) {
    Link();
    // This socket is never bound, so the system gives it a port of its own. The datagram comes
    // from the loopback address like the real client's, but from a different port.
    const int stranger = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(stranger, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(hostPort));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::vector<uint8_t> datagram = {4, 0};
    // The text is one that queues action 16 when it is handled for a user, as the table of
    // received texts below shows. The empty queue at the end therefore means it was not applied.
    for (uint8_t byte : Utf16Le("3|16|120")) datagram.push_back(byte);
    ASSERT_EQ(sendto(stranger, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to),
              static_cast<ssize_t>(datagram.size()));
    // The datagram is already handed to the system, so closing the sender does not take it back.
    close(stranger);
    ASSERT_TRUE(StepUntil([&] { return log.Count("Network error: WrongConnection") == 1; }, {&host}));
    EXPECT_TRUE(host.service.Host()->ActiveConnectedOpponent->NetworkInputs.empty());
}

// A null error means that nothing may be logged. Otherwise exactly one line is expected, equal to
// this text.
struct ReceivedCase {
    const char* text;
    std::vector<int32_t> queuedActions;
    const char* error;
};

TEST(NetworkMessages, EachReceivedTextIsAppliedOrLogged) {
    // Action 0 is accepted but not queued. A bad action is reported as 0 with the frame index that
    // was read, as in "3|x|5", while a bad frame index reports 0 for both, even though the action
    // in "3|4|y" is a number. An unknown kind or a missing field is logged with the whole text.
    const std::vector<ReceivedCase> cases = {
        {"3|16|120", {16}, nullptr},
        {"3|0|5", {}, nullptr},
        {"3|x|5", {}, "Unable to parse action 0 at frame index 5, error: the action 'x' is not a number"},
        {"3|4|y", {}, "Unable to parse action 0 at frame index 0, error: the frame index 'y' is not a number"},
        {"1|", {}, nullptr},
        {"2|", {}, nullptr},
        {"9x|", {}, "Unable to parse message 9x|"},
        {"3|16", {}, "Unable to parse message 3|16"},
    };
    for (const ReceivedCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Log and user are created anew for each case, so lines and actions of an earlier case
        // cannot count towards a later one.
        TestSupport::LogLines log;
        NetworkUser user;
        const std::vector<uint8_t> bytes = Utf16Le(c.text);
        NetworkUtility::HandleReceivedMessage(bytes.data(), bytes.size(), &user);
        std::vector<int32_t> actions;
        for (const NetworkInput& input : user.NetworkInputs) actions.push_back(input.Action);
        EXPECT_EQ(actions, c.queuedActions);
        if (c.error == nullptr) {
            EXPECT_TRUE(log.lines.empty());
        } else {
            // Stops here on a wrong count, because the next line reads the first element.
            ASSERT_EQ(log.lines.size(), 1u);
            EXPECT_EQ(log.lines[0], c.error);
        }
    }
}

TEST(NetworkMessages, OddLengthAndUserlessMessagesAreDropped) {
    TestSupport::LogLines log;
    NetworkUser user;
    std::vector<uint8_t> bytes = Utf16Le("3|16|120");
    // The text has 8 characters and takes 16 bytes. The seventeenth leaves half a unit, and the
    // whole message is dropped rather than just its tail.
    bytes.push_back('x');
    NetworkUtility::HandleReceivedMessage(bytes.data(), bytes.size(), &user);
    EXPECT_TRUE(user.NetworkInputs.empty());
    EXPECT_EQ(log.Count("odd length"), 1u);

    bytes.pop_back();
    // The bytes are valid again, so the null user is the only reason left for the logged line.
    NetworkUtility::HandleReceivedMessage(bytes.data(), bytes.size(), nullptr);
    EXPECT_EQ(log.Count("Unable to parse message 3|16|120"), 1u);
}

TEST(UdpTransport, RefusesOverLongMessagesAndUnknownEnds) {
    Engine::UdpTransport transport;
    transport.Init();
    Engine::HostTopology topology;
    // The only channel added, so index 0 is usable and index 3 below is not.
    topology.config.AddChannel(Engine::QosType::Unreliable);
    const int host = transport.AddHost(topology, 0, "127.0.0.1");
    ASSERT_GE(host, 0);
    Engine::NetworkError error = Engine::NetworkError::Ok;
    // Nobody listens on that port, yet Connect reports Ok: it starts the attempt and does not wait
    // for an answer.
    const int connection = transport.Connect(host, "127.0.0.1", FreePort(), error);
    EXPECT_EQ(error, Engine::NetworkError::Ok);
    // One byte over the limit. The later sends pass a length of 1, so each of them is refused for
    // its wrong connection or channel and not for its size.
    std::vector<uint8_t> big(Engine::UdpTransport::MaxMessageSize + 1, 0);
    EXPECT_FALSE(transport.Send(host, connection, 0, big.data(), big.size(), error));
    EXPECT_EQ(error, Engine::NetworkError::MessageToLong);
    EXPECT_FALSE(transport.Send(host, connection + 1, 0, big.data(), 1, error));
    EXPECT_EQ(error, Engine::NetworkError::WrongConnection);
    EXPECT_FALSE(transport.Send(host, connection, 3, big.data(), 1, error));
    EXPECT_EQ(error, Engine::NetworkError::WrongChannel);
    // A failed Connect returns 0, and the reason is in the error argument.
    EXPECT_EQ(transport.Connect(host + 1, "127.0.0.1", 1, error), 0);
    EXPECT_EQ(error, Engine::NetworkError::WrongHost);
    EXPECT_EQ(transport.Connect(host, "127.0.0.1", 2, error), 0);
    EXPECT_EQ(error, Engine::NetworkError::NoResources); // one connection at most
}

TEST(NetworkServiceConfig, StoreLinksComeFromTheNetworkConfiguration) {
    NetworkService service;
    EXPECT_EQ(service.StoreUrl(), "");
    EXPECT_EQ(service.BundleURL(), "");
    auto config = std::make_shared<ConfigService>();
    auto network = std::make_shared<NetworkConfig>();
    network->GooglePlayUrl = "https://store.example/cindervale";
    network->BundleServer = "https://bundles.example";
    // With this off, FetchDatabase returns a task that is already completed, marks the fetch as
    // complete and leaves DatabaseJSON as it was. The text "kept" is set beforehand to make an
    // overwrite visible.
    network->AttemptToConnect = false;
    config->NetworkConfig = network;
    service.SetConfigService(config);
    EXPECT_EQ(service.StoreUrl(), "https://store.example/cindervale");
    EXPECT_EQ(service.BundleURL(), "https://bundles.example");

    service.DatabaseJSON = "kept";
    auto fetch = service.FetchDatabase();
    EXPECT_TRUE(fetch.IsCompleted());
    EXPECT_TRUE(service.DatabaseFetchComplete);
    EXPECT_EQ(service.DatabaseJSON, "kept");
}

} // namespace NetworkServiceTest
