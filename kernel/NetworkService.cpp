#include "kernel/NetworkService.h"

#include <arpa/inet.h>
#include <charconv>
#include <netdb.h>
#include <stdexcept>
#include <unistd.h>

#include "engine/core/Awaiters.h"
#include "engine/core/Log.h"
#include "engine/net/Http.h"
#include "engine/text/Utf8.h"
#include "kernel/ConfigService.h"
#include "kernel/DatabaseService.h"
#include "kernel/ObjectInstanceData.h"

namespace Brasswick::Core {

namespace {

// A whole decimal integer; absent text is 0, anything else that is not a number fails.
bool ParseInt(std::string_view text, int32_t& out) {
    out = 0;
    if (text.empty()) return true;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

} // namespace

// ---- NetworkUser ------------------------------------------------------------

NetworkUser::NetworkUser(std::shared_ptr<DatabaseService> databaseService)
    : _databaseService(std::move(databaseService)) {}

void NetworkUser::FighterSelected(const std::string& refGUID) {
    UnitData = _databaseService && _databaseService->Units ? _databaseService->Units->FetchObject(refGUID) : nullptr;
}

void NetworkUser::QueueAction(std::string_view actionAsInt, std::string_view frameIndex) {
    int32_t frame = 0;
    int32_t action = 0;
    std::string problem;
    if (!ParseInt(frameIndex, frame)) {
        problem = "the frame index '" + std::string(frameIndex) + "' is not a number";
        frame = 0;
    } else if (!ParseInt(actionAsInt, action)) {
        problem = "the action '" + std::string(actionAsInt) + "' is not a number";
        action = 0;
    }
    if (!problem.empty()) {
        Engine::Log::Error("Unable to parse action " + std::to_string(action) + " at frame index " +
                           std::to_string(frame) + ", error: " + problem);
        return;
    }
    if (action == 0) return;
    NetworkInputs.push_back(NetworkInput{action, frame});
}

std::optional<NetworkInput> NetworkUser::DequeueInput() {
    if (NetworkInputs.empty()) return std::nullopt;
    NetworkInput input = NetworkInputs.back();
    NetworkInputs.pop_back();
    return input;
}

// ---- NetworkUtility ---------------------------------------------------------

namespace NetworkUtility {

void SendNetworkMessage(Engine::UdpTransport& transport, eMessageType type, std::string_view message,
                        int connectionId, const NetworkConnectionConfig& config) {
    const std::u16string text =
        Engine::Utf8::ToUtf16(std::to_string(static_cast<int32_t>(type)) + "|" + std::string(message));
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() * 2);
    for (char16_t unit : text) {
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    Engine::NetworkError error = Engine::NetworkError::Ok;
    transport.Send(config.HostID, connectionId, config.ReliableChannelID, bytes.data(), bytes.size(), error);
    HandleError(error);
}

void HandleReceivedMessage(const uint8_t* buffer, size_t dataSize, NetworkUser* fromUser) {
    if (dataSize % 2 != 0) {
        Engine::Log::Error("Dropped a network message of odd length " + std::to_string(dataSize));
        return;
    }
    std::u16string units(dataSize / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(buffer[2 * i] | (buffer[2 * i + 1] << 8));
    const std::string text = Engine::Utf8::FromUtf16(units);
    Engine::Log::Info("Received: " + text);
    const std::vector<std::string_view> parts = Split(text, '|');
    int32_t type = 0;
    if (parts[0].empty() || !ParseInt(parts[0], type) || fromUser == nullptr ||
        (type == static_cast<int32_t>(eMessageType::FighterSelected) && parts.size() < 2) ||
        (type == static_cast<int32_t>(eMessageType::Action) && parts.size() < 3)) {
        Engine::Log::Error("Unable to parse message " + text);
        return;
    }
    if (type == static_cast<int32_t>(eMessageType::FighterSelected))
        fromUser->FighterSelected(std::string(parts[1]));
    else if (type == static_cast<int32_t>(eMessageType::Action))
        fromUser->QueueAction(parts[1], parts[2]);
}

void HandleError(Engine::NetworkError error) {
    if (error != Engine::NetworkError::Ok) Engine::Log::Error("Network error: " + std::string(Engine::ToString(error)));
}

void Disconnect(Engine::UdpTransport& transport, const NetworkConnectionConfig& config, int) {
    transport.RemoveHost(config.HostID);
}

namespace {

std::string TrimWhiteSpace(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
    size_t begin = 0, end = text.size();
    while (begin < end && space(text[begin])) ++begin;
    while (end > begin && space(text[end - 1])) --end;
    return std::string(text.substr(begin, end - begin));
}

// Completes with the response once the request is done (on the main thread).
Engine::Task<Engine::HttpResponse> WhenAnswered(std::shared_ptr<Engine::HttpOperation> operation) {
    Engine::TaskCompletionSource<Engine::HttpResponse> answered;
    operation->OnComplete([answered](const Engine::HttpResponse& response) { answered.TrySetResult(response); });
    return answered.Task();
}

} // namespace

Engine::Task<std::string> GetRemoteIPAddress() {
    std::shared_ptr<const NetworkConfig> config = NetworkConfig::Instance();
    return GetRemoteIPAddress(config ? config->RemoteIPEchoUrl : std::string());
}

Engine::Task<std::string> GetRemoteIPAddress(std::string echoUrl) {
    if (echoUrl.empty()) {
        Engine::Log::Warning("[NetworkUtility][GetRemoteIPAddress] No IP-echo service is configured (RemoteIPEchoUrl)");
        co_return std::string();
    }
    Engine::HttpRequest request;
    request.url = std::move(echoUrl);
    request.timeoutSeconds = 5;
    const Engine::HttpResponse response = co_await WhenAnswered(Engine::HttpClient::Default().Send(std::move(request)));
    if (!response.IsSuccess()) {
        Engine::Log::Error("[NetworkUtility][GetRemoteIPAddress] " +
                           (response.Answered() ? "HTTP error " + std::to_string(response.status)
                                                : std::string(Engine::HttpNetworkErrorName(response.error)) + ": " +
                                                      response.errorText));
        co_return std::string();
    }
    co_return TrimWhiteSpace(response.body.value_or(""));
}

std::string GetLocalIPAddress() {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) return {};
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &found) != 0 || found == nullptr) return {};
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr, text, sizeof text);
    freeaddrinfo(found);
    return text;
}

} // namespace NetworkUtility

// ---- link ends --------------------------------------------------------------

BWNetworkConnectionBase::BWNetworkConnectionBase(Engine::UdpTransport& transport, NetworkConnectionConfig config,
                                                 std::shared_ptr<DatabaseService> databaseService)
    : ConnectionConfig(config), _transport(transport), _databaseService(std::move(databaseService)) {}

bool BWNetworkConnectionBase::OpenSocket(int port) {
    _transport.Init();
    Engine::HostTopology topology;
    ConnectionConfig.ReliableChannelID = topology.config.AddChannel(Engine::QosType::Unreliable);
    topology.maxConnections = ConnectionConfig.MaxConnections;
    ConnectionConfig.HostID = _transport.AddHost(topology, port);
    Engine::Log::Info("Socket open, host id" + std::to_string(ConnectionConfig.HostID));
    return ConnectionConfig.HostID >= 0;
}

bool BWNetworkConnectionBase::ReceiveOne() {
    int hostId = 0;
    int connectionId = 0;
    int channelId = 0;
    Engine::NetworkError error = Engine::NetworkError::Ok;
    const Engine::NetworkEventType type =
        _transport.Receive(hostId, connectionId, channelId, receiveBuffer, bufferSize, dataSize, error);
    NetworkUtility::HandleError(error);
    switch (type) {
    case Engine::NetworkEventType::Data:
        NetworkUtility::HandleReceivedMessage(receiveBuffer, dataSize, ActiveConnectedOpponent.get());
        return true;
    case Engine::NetworkEventType::Connect: ConnectionEventReceived(connectionId); return true;
    case Engine::NetworkEventType::Disconnect: DisconnectEventReceived(connectionId); return true;
    case Engine::NetworkEventType::Nothing: return false;
    }
    return false;
}

void BWNetworkConnectionBase::UpdateConnection() {
    while (ReceiveOne()) {
    }
    ReceiveOne();
}

std::optional<NetworkInput> BWNetworkConnectionBase::GetNextInput() {
    if (!ActiveConnectedOpponent) return std::nullopt;
    return ActiveConnectedOpponent->DequeueInput();
}

void BWNetworkConnectionBase::ConnectionEventReceived(int connectionId) {
    Engine::Log::Info("Connected: " + std::to_string(connectionId));
    ActiveConnectedOpponent = std::make_shared<NetworkUser>(_databaseService);
    if (OnConnectionEstablishedEvent) OnConnectionEstablishedEvent();
}

void BWNetworkConnectionBase::DisconnectEventReceived(int) { ActiveConnectedOpponent.reset(); }

void BWNetworkClient::Connect() {
    if (!OpenSocket(ClientPort)) return;
    Engine::NetworkError error = Engine::NetworkError::Ok;
    ConnectionConfig.ConnectionID = _transport.Connect(ConnectionConfig.HostID, HostIP, ConnectionConfig.SocketPort, error);
}

void BWNetworkHost::Open() { OpenSocket(ConnectionConfig.SocketPort); }

void BWNetworkHost::ConnectionEventReceived(int connectionId) {
    BWNetworkConnectionBase::ConnectionEventReceived(connectionId);
    ConnectedUsers[connectionId] = ActiveConnectedOpponent;
}

void BWNetworkHost::DisconnectEventReceived(int connectionId) {
    BWNetworkConnectionBase::DisconnectEventReceived(connectionId);
    ConnectedUsers.erase(connectionId);
}

// ---- NetworkService ---------------------------------------------------------

NetworkService::NetworkService() = default;
NetworkService::~NetworkService() = default;

Engine::Task<void> NetworkService::Initialize() {
    DatabaseFetchComplete = false;
    return Engine::Task<void>::CompletedTask();
}

void NetworkService::Tick() {
    if (_client) _client->UpdateConnection();
    if (_host) _host->UpdateConnection();
}

std::shared_ptr<const NetworkConfig> NetworkService::Config() const {
    return _configService ? _configService->NetworkConfig : nullptr;
}

std::string NetworkService::StoreUrl() const {
    auto config = Config();
    return config ? config->GooglePlayUrl : std::string();
}

std::string NetworkService::BundleURL() const {
    auto config = Config();
    return config ? config->BundleServer : std::string();
}

void NetworkService::CreateHost(std::optional<int> port) {
    Disconnect();
    NetworkConnectionConfig config;
    if (port) config.SocketPort = *port;
    _host = std::make_unique<BWNetworkHost>(_transport, config, _databaseService);
    _host->OnConnectionEstablishedEvent = [this] { OnClientConnectedToMe(); };
    _host->Open();
}

void NetworkService::CreateClient(const std::string& ipAddress, int port, std::optional<int> hostPort) {
    Disconnect();
    NetworkConnectionConfig config;
    if (hostPort) config.SocketPort = *hostPort;
    _client = std::make_unique<BWNetworkClient>(_transport, config, _databaseService);
    _client->HostIP = ipAddress;
    _client->ClientPort = port;
    _client->OnConnectionEstablishedEvent = [this] { OnHostAcceptedMyRequest(); };
    _client->Connect();
}

void NetworkService::Disconnect() {
    PVPConnected = false;
    if (_client) {
        NetworkUtility::Disconnect(_transport, _client->ConnectionConfig, _client->ConnectionConfig.ConnectionID);
        _client.reset();
    }
    if (_host) {
        // The socket is the host's whole link: closing it once ends every connection (and a
        // host nobody joined still releases its port).
        NetworkUtility::Disconnect(_transport, _host->ConnectionConfig, 0);
        _host.reset();
    }
    if (NetworkDisconnected) NetworkDisconnected();
}

void NetworkService::FighterSelected(const std::string& refGUID) {
    SendNetworkMessage(NetworkUtility::eMessageType::FighterSelected, refGUID);
}

void NetworkService::EnterGameplay() { SendNetworkMessage(NetworkUtility::eMessageType::EnterFight, ""); }

void NetworkService::FightStarted() { SendNetworkMessage(NetworkUtility::eMessageType::FightStarted, ""); }

void NetworkService::SendInput(int32_t action, int32_t frameIndex) {
    SendNetworkMessage(NetworkUtility::eMessageType::Action, std::to_string(action) + "|" + std::to_string(frameIndex));
}

void NetworkService::SendNetworkMessage(NetworkUtility::eMessageType type, std::string_view message) {
    if (_client) {
        NetworkUtility::SendNetworkMessage(_transport, type, message, _client->ConnectionConfig.ConnectionID,
                                           _client->ConnectionConfig);
    } else if (_host) {
        for (const auto& [connectionId, user] : _host->ConnectedUsers)
            NetworkUtility::SendNetworkMessage(_transport, type, message, connectionId, _host->ConnectionConfig);
    }
}

BWNetworkConnectionBase* NetworkService::ActiveConnection() const {
    if (_client) return _client.get();
    return _host.get();
}

int32_t NetworkService::GetAction() {
    BWNetworkConnectionBase* connection = ActiveConnection();
    if (connection == nullptr) return 0;
    const std::optional<NetworkInput> input = connection->GetNextInput();
    return input ? input->Action : 0;
}

std::shared_ptr<Objects::UnitBaseData> NetworkService::OpponentFighterData() const {
    if (_client) return _client->ActiveConnectedOpponent ? _client->ActiveConnectedOpponent->UnitData : nullptr;
    if (_host) return _host->ActiveConnectedOpponent ? _host->ActiveConnectedOpponent->UnitData : nullptr;
    return nullptr;
}

void NetworkService::OnHostAcceptedMyRequest() {
    PVPConnected = true;
    NetworkConnected();
}

void NetworkService::OnClientConnectedToMe() {
    PVPConnected = true;
    NetworkConnected();
}

void NetworkService::NetworkConnected() {
    int32_t first = IActiveGameplayParams::UserControlType;
    int32_t second = IActiveGameplayParams::CpuControlType;
    if (PVPConnected && _host) {
        second = IActiveGameplayParams::RemoteControlType;
    } else if (PVPConnected && _client) {
        first = IActiveGameplayParams::RemoteControlType;
        second = IActiveGameplayParams::UserControlType;
    }
    if (!_gameplayService) throw std::out_of_range("no active gameplay parameters to set the commanders of");
    _gameplayService->SetCommanderControlType(0, first);
    _gameplayService->SetCommanderControlType(1, second);
}

Engine::Task<void> NetworkService::FetchDatabase() { co_await RetrieveDB(); }

Engine::Task<void> NetworkService::RetrieveDB() {
    auto config = Config();
    if (!config || !config->AttemptToConnect) {
        DatabaseFetchComplete = true;
        co_return;
    }
    Engine::HttpRequest request;
    request.url = "http://" + config->DNSHost + ":" + config->Port + "/" + config->Route;
    request.timeoutSeconds = 1;
    std::shared_ptr<Engine::HttpOperation> operation = Engine::HttpClient::Default().Send(std::move(request));
    // Named, not a temporary inside the co_await: g++ 12 destroys such temporaries twice.
    Engine::Task<void> answered = Engine::WaitUntil([operation] { return operation->IsDone(); });
    co_await answered;
    DatabaseFetchComplete = true;
    const Engine::HttpResponse& response = operation->Response();
    if (!response.IsSuccess()) {
        Engine::Log::Error(response.Answered() ? "HTTP error " + std::to_string(response.status)
                                               : std::string(Engine::HttpNetworkErrorName(response.error)) + ": " +
                                                     response.errorText);
        co_return;
    }
    DatabaseJSON = response.body.value_or("");
    Engine::Log::Info(DatabaseJSON);
}

} // namespace Brasswick::Core
