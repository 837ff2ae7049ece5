/*
 * Carries small messages between peers over plain UDP sockets and reports whatever arrives as a
 * queue of events. Connect stores a connection that is not yet established and sends a request;
 * the remote Handle stores its own record, answers with an accept and queues a Connect event, and
 * that accept queues the matching event on the calling side. Receive is the only way events leave:
 * it pops from `_events` and runs Poll, which feeds each datagram to Handle, just when that queue
 * is empty. Init has to come before AddHost, and sockets belong to the entries of `_hosts` until
 * RemoveHost or Shutdown closes them.
 */
#include "engine/net/UdpTransport.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace Engine {

namespace {

// These values are the first byte on the wire, so both ends must agree on them; renumbering one
// breaks talk with peers built with the old numbers.
enum Kind : uint8_t { ConnectRequest = 1, ConnectAccept = 2, Farewell = 3, Payload = 4 };
// A 10-byte message travels as 12 bytes, its payload starting at offset 2.
constexpr size_t HeaderSize = 2;

// Tries the text as a dotted address first, so only real names reach getaddrinfo, which can block
// on a lookup. The result is in network byte order on both paths, and `out` keeps its old value on
// failure.
bool Resolve(std::string_view address, uint32_t& out) {
    // The C calls below need a terminated string, which a string_view does not promise.
    const std::string text(address);
    in_addr parsed{};
    if (inet_pton(AF_INET, text.c_str(), &parsed) == 1) {
        out = parsed.s_addr;
        return true;
    }
    addrinfo hints{};
    // Restricting the answer to IPv4 is what makes the cast to sockaddr_in below valid.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(text.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) return false;
    out = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    // The address has been copied out by now; the list belongs to this function and must be
    // released here.
    freeaddrinfo(found);
    return true;
}

} // namespace

std::string_view ToString(NetworkError error) {
    switch (error) {
    case NetworkError::Ok: return "Ok";
    case NetworkError::WrongHost: return "WrongHost";
    case NetworkError::WrongConnection: return "WrongConnection";
    case NetworkError::WrongChannel: return "WrongChannel";
    case NetworkError::NoResources: return "NoResources";
    case NetworkError::BadMessage: return "BadMessage";
    case NetworkError::MessageToLong: return "MessageToLong";
    case NetworkError::WrongOperation: return "WrongOperation";
    case NetworkError::DNSFailure: return "DNSFailure";
    }
    return "Unknown";
}

uint8_t ConnectionConfig::AddChannel(QosType type) {
    channels.push_back(type);
    // The id is the index in `channels`: the first channel gets 0, the second 1. Send and Handle
    // range-check ids against the size of that list.
    return static_cast<uint8_t>(channels.size() - 1);
}

UdpTransport::~UdpTransport() { Shutdown(); }

void UdpTransport::Init() { _started = true; }

// Sends no farewells, unlike RemoveHost, and discards events not yet received. `_nextHostId` is
// kept, so hosts added after another Init get fresh ids. The destructor may run this a second
// time, when the maps are already empty.
void UdpTransport::Shutdown() {
    for (auto& [id, host] : _hosts)
        if (host.socket >= 0) close(host.socket);
    _hosts.clear();
    _events.clear();
    _started = false;
}

// A host enters `_hosts` only after the bind has succeeded, so a failure leaves no half-made entry
// behind.
int UdpTransport::AddHost(const HostTopology& topology, int port, std::string_view address) {
    if (!_started) {
        Log::Error("[UdpTransport] AddHost before Init");
        return -1;
    }
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(static_cast<uint16_t>(port));
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    if (!address.empty() && !Resolve(address, local.sin_addr.s_addr)) {
        Log::Error("[UdpTransport] cannot resolve " + std::string(address));
        return -1;
    }
    // Poll reads until recvfrom fails, so a blocking socket would hang the main loop there once it
    // ran dry.
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        Log::Error(std::string("[UdpTransport] socket: ") + std::strerror(errno));
        return -1;
    }
    if (bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        Log::Error("[UdpTransport] cannot bind port " + std::to_string(port) + ": " + std::strerror(errno));
        // The descriptor is not in `_hosts` yet, so nothing else would close it.
        close(fd);
        return -1;
    }
    // Ids count up from 0 and are not handed out again after a removal, so they never collide with
    // the -1 used for failure.
    const int id = _nextHostId++;
    Host& host = _hosts[id];
    host.socket = fd;
    host.topology = topology;
    return id;
}

// Asks the socket rather than remembering the argument of AddHost, so a host opened on port 0
// reports the port the system picked.
int UdpTransport::HostPort(int hostId) const {
    auto it = _hosts.find(hostId);
    if (it == _hosts.end()) return 0;
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    if (getsockname(it->second.socket, reinterpret_cast<sockaddr*>(&bound), &length) != 0) return 0;
    return ntohs(bound.sin_port);
}

bool UdpTransport::RemoveHost(int hostId) {
    auto it = _hosts.find(hostId);
    if (it == _hosts.end()) return false;
    // The farewells leave through this host's own socket, so they must go out before it is closed.
    // Connections still waiting for their handshake get none.
    for (const auto& [id, connection] : it->second.connections)
        if (connection.established) SendRaw(it->second, connection.peer, Farewell, 0, nullptr, 0);
    close(it->second.socket);
    _hosts.erase(it);
    // Without this, Receive could later hand out events that carry the id of a host that is gone.
    std::erase_if(_events, [hostId](const Event& event) { return event.hostId == hostId; });
    return true;
}

UdpTransport::Host* UdpTransport::FindHost(int hostId) {
    auto it = _hosts.find(hostId);
    return it == _hosts.end() ? nullptr : &it->second;
}

// Returns 0 for an unknown peer, which is unambiguous because `nextConnectionId` starts at 1.
int UdpTransport::FindConnection(Host& host, const Peer& peer) const {
    for (const auto& [id, connection] : host.connections)
        if (connection.peer == peer) return id;
    return 0;
}

// The caller must keep `size` within MaxMessageSize, as the buffer is fixed: Send checks it and
// the handshake and farewell calls pass 0. True means the system accepted the whole datagram, not
// that it arrived.
bool UdpTransport::SendRaw(const Host& host, const Peer& peer, uint8_t kind, uint8_t channel, const uint8_t* data,
                           size_t size) {
    uint8_t datagram[HeaderSize + MaxMessageSize];
    datagram[0] = kind;
    datagram[1] = channel;
    if (size > 0) std::memcpy(datagram + HeaderSize, data, size);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = peer.address;
    to.sin_port = peer.port;
    const ssize_t sent =
        sendto(host.socket, datagram, HeaderSize + size, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    return sent == static_cast<ssize_t>(HeaderSize + size);
}

// The id is returned before the peer has answered; the Connect event follows through Receive.
// Connections still waiting count toward `maxConnections`. With room left, connecting again to a
// known peer keeps its id and repeats the request.
int UdpTransport::Connect(int hostId, std::string_view address, int port, NetworkError& error) {
    Host* host = FindHost(hostId);
    if (host == nullptr) {
        error = NetworkError::WrongHost;
        return 0;
    }
    if (static_cast<int>(host->connections.size()) >= host->topology.maxConnections) {
        error = NetworkError::NoResources;
        return 0;
    }
    Peer peer;
    if (!Resolve(address, peer.address)) {
        error = NetworkError::DNSFailure;
        return 0;
    }
    peer.port = htons(static_cast<uint16_t>(port));
    int id = FindConnection(*host, peer);
    if (id == 0) {
        id = host->nextConnectionId++;
        host->connections[id] = Connection{peer, false};
    }
    error = SendRaw(*host, peer, ConnectRequest, 0, nullptr, 0) ? NetworkError::Ok : NetworkError::NoResources;
    return id;
}

UdpTransport::Connection* UdpTransport::FindConnection(int hostId, int connectionId, Host*& host,
                                                       NetworkError& error) {
    host = FindHost(hostId);
    if (host == nullptr) {
        error = NetworkError::WrongHost;
        return nullptr;
    }
    auto it = host->connections.find(connectionId);
    if (it == host->connections.end()) {
        error = NetworkError::WrongConnection;
        return nullptr;
    }
    error = NetworkError::Ok;
    return &it->second;
}

bool UdpTransport::Disconnect(int hostId, int connectionId, NetworkError& error) {
    Host* host = nullptr;
    Connection* connection = FindConnection(hostId, connectionId, host, error);
    if (connection == nullptr) return false;
    // The peer's address lives in the record, so the farewell is sent before the erase. No local
    // Disconnect event is queued; the return value tells the caller.
    SendRaw(*host, connection->peer, Farewell, 0, nullptr, 0);
    host->connections.erase(connectionId);
    return true;
}

bool UdpTransport::Send(int hostId, int connectionId, int channelId, const uint8_t* data, size_t size,
                        NetworkError& error) {
    Host* host = nullptr;
    Connection* connection = FindConnection(hostId, connectionId, host, error);
    if (connection == nullptr) return false;
    if (channelId < 0 || channelId >= static_cast<int>(host->topology.config.channels.size())) {
        error = NetworkError::WrongChannel;
        return false;
    }
    // Keeps the copy in SendRaw inside its buffer: 1024 bytes pass, 1025 are refused.
    if (size > MaxMessageSize) {
        error = NetworkError::MessageToLong;
        return false;
    }
    if (!SendRaw(*host, connection->peer, Payload, static_cast<uint8_t>(channelId), data, size)) {
        error = NetworkError::NoResources;
        return false;
    }
    error = NetworkError::Ok;
    return true;
}

void UdpTransport::Poll() {
    // One byte more than the largest valid datagram, 2 + 1024 + 1 = 1027, so an oversized one can
    // be told from one that just fits.
    uint8_t datagram[HeaderSize + MaxMessageSize + 1];
    for (auto& [id, host] : _hosts) {
        for (;;) {
            sockaddr_in from{};
            socklen_t length = sizeof from;
            const ssize_t got = recvfrom(host.socket, datagram, sizeof datagram, MSG_TRUNC,
                                         reinterpret_cast<sockaddr*>(&from), &length);
            if (got < 0) break; // EAGAIN: nothing more; other errors end this poll too
            // MSG_TRUNC makes recvfrom report the real length even when the buffer cut it. A
            // length of 1026 passes; 1500 is marked truncated and its size is lowered to 1027, so
            // Handle never reads past the buffer.
            const bool truncated = static_cast<size_t>(got) > sizeof datagram - 1;
            Handle(id, host, Peer{from.sin_addr.s_addr, from.sin_port}, datagram,
                   truncated ? sizeof datagram : static_cast<size_t>(got), truncated);
        }
    }
}

void UdpTransport::Handle(int hostId, Host& host, const Peer& from, const uint8_t* datagram, size_t size,
                          bool truncated) {
    // A drop travels as a Nothing event with an error, so a caller of Receive must look at `error`
    // to tell it from an empty queue.
    auto dropped = [&](NetworkError error) { _events.push_back(Event{NetworkEventType::Nothing, hostId, 0, 0, {}, error}); };
    // Must come before the reads of bytes 0 and 1; an empty datagram ends here too.
    if (size < HeaderSize) return dropped(NetworkError::BadMessage);
    const int known = FindConnection(host, from);
    switch (datagram[0]) {
    case ConnectRequest: {
        int id = known;
        if (id == 0) {
            // A full host stays silent: no answer to the peer and no event.
            if (static_cast<int>(host.connections.size()) >= host.topology.maxConnections) return;
            id = host.nextConnectionId++;
            host.connections[id] = Connection{from, false};
        }
        // The accept is sent for repeated requests as well, which covers a lost one, while the
        // `established` test keeps the Connect event to one per connection.
        SendRaw(host, from, ConnectAccept, 0, nullptr, 0);
        Connection& connection = host.connections[id];
        if (!connection.established) {
            connection.established = true;
            _events.push_back(Event{NetworkEventType::Connect, hostId, id, 0, {}, NetworkError::Ok});
        }
        return;
    }
    case ConnectAccept: {
        if (known == 0) return dropped(NetworkError::WrongConnection);
        Connection& connection = host.connections[known];
        if (!connection.established) {
            connection.established = true;
            _events.push_back(Event{NetworkEventType::Connect, hostId, known, 0, {}, NetworkError::Ok});
        }
        return;
    }
    case Farewell:
        // A farewell from an unknown address, such as a duplicate, is ignored without an error.
        if (known == 0) return;
        host.connections.erase(known);
        _events.push_back(Event{NetworkEventType::Disconnect, hostId, known, 0, {}, NetworkError::Ok});
        return;
    case Payload: {
        // Testing `known` first matters: operator[] with 0 would insert an empty connection.
        if (known == 0 || !host.connections[known].established) return dropped(NetworkError::WrongConnection);
        if (truncated || size - HeaderSize > MaxMessageSize) return dropped(NetworkError::MessageToLong);
        const int channel = datagram[1];
        if (channel >= static_cast<int>(host.topology.config.channels.size()))
            return dropped(NetworkError::WrongChannel);
        // The bytes are copied because Poll reuses its buffer for the next datagram.
        _events.push_back(Event{NetworkEventType::Data, hostId, known, channel,
                                std::vector<uint8_t>(datagram + HeaderSize, datagram + size), NetworkError::Ok});
        return;
    }
    default: return dropped(NetworkError::BadMessage);
    }
}

NetworkEventType UdpTransport::Receive(int& hostId, int& connectionId, int& channelId, uint8_t* buffer,
                                       size_t bufferSize, size_t& receivedSize, NetworkError& error) {
    // Outputs are reset first, so they hold defined values on every return path.
    hostId = -1;
    connectionId = 0;
    channelId = 0;
    receivedSize = 0;
    error = NetworkError::Ok;
    if (_events.empty()) Poll();
    if (_events.empty()) return NetworkEventType::Nothing;
    Event event = std::move(_events.front());
    _events.pop_front();
    hostId = event.hostId;
    connectionId = event.connectionId;
    channelId = event.channelId;
    error = event.error;
    if (event.type != NetworkEventType::Data) return event.type;
    // The event is already off the queue, so the message cannot be fetched again with a larger
    // buffer. The ids still name its source, and `receivedSize` stays 0.
    if (event.data.size() > bufferSize) {
        error = NetworkError::MessageToLong;
        return NetworkEventType::Nothing;
    }
    if (!event.data.empty()) std::memcpy(buffer, event.data.data(), event.data.size());
    receivedSize = event.data.size();
    return NetworkEventType::Data;
}

} // namespace Engine
