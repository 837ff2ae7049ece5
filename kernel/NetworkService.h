#pragma once
// The kernel's network service: the store-page link of the network
// configuration, and a two-player peer link over the engine's UDP transport.
// One device hosts, the other connects; they exchange short texts (UTF-16LE
// on the wire, "<type>|<payload>"): the chosen fighter, fight entry and
// start, and the opponent's actions by frame index. Nothing in the game opens
// a link today; without one the per-frame poll does nothing and GetAction
// answers 0. Main thread only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "engine/net/UdpTransport.h"
#include "kernel/ConfigService.h"
#include "kernel/DatabaseService.h"
#include "kernel/IActiveGameplayParams.h"
#include "kernel/InjectAttribute.h"
#include "kernel/LifecycleInterfaces.h"
#include "kernel/NetworkConfig.h"

namespace Brasswick::Core {

// One link end's transport settings.
struct NetworkConnectionConfig {
    int32_t ConnectionID = 0;
    int32_t MaxConnections = 2;
    int32_t ReliableChannelID = 0;
    int32_t HostID = 0;
    int32_t SocketPort = 8888;
};

struct NetworkInput {
    int32_t Action = 0; // an action value; 0 is none
    int32_t FrameIndex = 0;
};

// The remote player as this end sees it.
class NetworkUser {
public:
    explicit NetworkUser(std::shared_ptr<DatabaseService> databaseService = nullptr);

    std::shared_ptr<Objects::UnitBaseData> UnitData;
    std::vector<NetworkInput> NetworkInputs;

    // UnitData := the unit table's record with that reference (none when unknown).
    void FighterSelected(const std::string& refGUID);
    // Queues the action at the frame; an action 0 queues nothing; text that is not a
    // decimal number is logged and queues nothing.
    void QueueAction(std::string_view actionAsInt, std::string_view frameIndex);
    // The most recently queued input (newest first), removed; none when empty.
    std::optional<NetworkInput> DequeueInput();

private:
    std::shared_ptr<DatabaseService> _databaseService;
};

namespace NetworkUtility {
enum class eMessageType : int32_t { FighterSelected = 0, EnterFight = 1, FightStarted = 2, Action = 3 };

// Sends "<type>|<message>" as UTF-16LE to the connection; errors go to HandleError.
void SendNetworkMessage(Engine::UdpTransport& transport, eMessageType type, std::string_view message,
                        int connectionId, const NetworkConnectionConfig& config);
// Decodes a received message and applies it to `fromUser`. A message of odd length (not
// UTF-16) is dropped; one that does not parse is logged as "Unable to parse message <text>".
void HandleReceivedMessage(const uint8_t* buffer, size_t dataSize, NetworkUser* fromUser);
// Logs "Network error: <name>" for anything but Ok.
void HandleError(Engine::NetworkError error);
// Closes the end's socket.
void Disconnect(Engine::UdpTransport& transport, const NetworkConnectionConfig& config, int connectionId);
// The first IPv4 address the machine's own host name resolves to; "" when none.
std::string GetLocalIPAddress();
// The device's public address as the network configuration's IP-echo service answers it,
// white space trimmed. No service configured, or a failed request: "" (logged).
Engine::Task<std::string> GetRemoteIPAddress();
Engine::Task<std::string> GetRemoteIPAddress(std::string echoUrl);
} // namespace NetworkUtility

// One end of a peer link.
class BWNetworkConnectionBase {
public:
    static constexpr size_t bufferSize = Engine::UdpTransport::MaxMessageSize;

    BWNetworkConnectionBase(Engine::UdpTransport& transport, NetworkConnectionConfig config,
                            std::shared_ptr<DatabaseService> databaseService);
    virtual ~BWNetworkConnectionBase() = default;

    std::function<void()> OnConnectionEstablishedEvent;
    std::shared_ptr<NetworkUser> ActiveConnectedOpponent;
    NetworkConnectionConfig ConnectionConfig;

    // Handles every pending transport event, then one more.
    void UpdateConnection();
    // The opponent's newest input; none without an opponent or input.
    std::optional<NetworkInput> GetNextInput();

    virtual void ConnectionEventReceived(int connectionId);
    virtual void DisconnectEventReceived(int connectionId);

protected:
    // Opens the end's socket on `port` with one unreliable channel.
    bool OpenSocket(int port);

    Engine::UdpTransport& _transport;
    std::shared_ptr<DatabaseService> _databaseService;

private:
    // Handles one received event; false when nothing was pending.
    bool ReceiveOne();

    uint8_t receiveBuffer[bufferSize] = {};
    size_t dataSize = 0;
};

class BWNetworkClient : public BWNetworkConnectionBase {
public:
    using BWNetworkConnectionBase::BWNetworkConnectionBase;

    std::string HostIP = "127.0.0.1";
    int32_t ClientPort = 8889;

    // Opens the socket on ClientPort and connects to HostIP at the config's SocketPort.
    void Connect();
};

class BWNetworkHost : public BWNetworkConnectionBase {
public:
    using BWNetworkConnectionBase::BWNetworkConnectionBase;

    std::map<int, std::shared_ptr<NetworkUser>> ConnectedUsers;

    // Opens the listening socket on the config's SocketPort.
    void Open();
    void ConnectionEventReceived(int connectionId) override;
    void DisconnectEventReceived(int connectionId) override;
};

class NetworkService : public IInitializable, public ITickable {
public:
    static void DeclareInjectedFields(InjectedFields<NetworkService>& fields) {
        INJECT_FIELD(fields, NetworkService, _configService);
        INJECT_FIELD(fields, NetworkService, _gameplayService);
        INJECT_FIELD(fields, NetworkService, _databaseService);
    }

    NetworkService();
    ~NetworkService() override;

    std::function<void()> NetworkDisconnected;
    bool PVPConnected = false;
    bool DatabaseFetchComplete = false;
    std::string DatabaseJSON;

    Engine::Task<void> Initialize() override;
    void Tick() override;

    // The configuration's network asset; none when not loaded.
    std::shared_ptr<const NetworkConfig> Config() const;
    std::string StoreUrl() const;
    std::string BundleURL() const;

    // Drops any link and listens; the host's port is the new config's SocketPort unless
    // `port` is given (tests pass a free one).
    void CreateHost(std::optional<int> port = std::nullopt);
    // Drops any link and connects from local port `port` to `ipAddress`; the host's port is
    // the new config's SocketPort unless `hostPort` is given.
    void CreateClient(const std::string& ipAddress, int port, std::optional<int> hostPort = std::nullopt);
    void Disconnect();

    void FighterSelected(const std::string& refGUID);
    void EnterGameplay();
    void FightStarted();
    void SendInput(int32_t action, int32_t frameIndex);
    void SendNetworkMessage(NetworkUtility::eMessageType type, std::string_view message);

    // The active end's newest queued opponent action; 0 without a link or input.
    int32_t GetAction();
    std::shared_ptr<Objects::UnitBaseData> OpponentFighterData() const;
    bool IsClient() const { return PVPConnected && _client != nullptr; }
    bool IsHost() const { return PVPConnected && _host != nullptr; }
    BWNetworkConnectionBase* ActiveConnection() const;
    BWNetworkClient* Client() const { return _client.get(); }
    BWNetworkHost* Host() const { return _host.get(); }

    // GET http://DNSHost:Port/Route (1 s time-out) into DatabaseJSON; marks the fetch
    // complete either way, errors logged. Nothing when the configuration says not to.
    Engine::Task<void> FetchDatabase();

    // For composition without a container.
    void SetConfigService(std::shared_ptr<ConfigService> service) { _configService = std::move(service); }
    void SetGameplayService(Engine::Ref<IActiveGameplayParams> service) { _gameplayService = std::move(service); }
    void SetDatabaseService(std::shared_ptr<DatabaseService> service) { _databaseService = std::move(service); }

private:
    void OnHostAcceptedMyRequest();
    void OnClientConnectedToMe();
    // Sets who steers commanders 0 and 1 (std::out_of_range when they do not exist).
    void NetworkConnected();
    Engine::Task<void> RetrieveDB();

    std::shared_ptr<ConfigService> _configService;
    Engine::Ref<IActiveGameplayParams> _gameplayService;
    std::shared_ptr<DatabaseService> _databaseService;
    Engine::UdpTransport _transport;
    std::unique_ptr<BWNetworkClient> _client;
    std::unique_ptr<BWNetworkHost> _host;
};
ENGINE_CLASS(NetworkService, IInitializable, ITickable);

} // namespace Brasswick::Core
