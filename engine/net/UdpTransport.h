#pragma once
// A small connection-oriented transport over UDP, polled from the main loop.
//
// A host is one non-blocking IPv4 socket bound to a port; it accepts up to its
// topology's connection count. A connection is one peer address: `Connect`
// sends a handshake datagram and the peer's answer raises a Connect event on
// both ends; `Disconnect` sends a farewell that raises a Disconnect event on
// the other end. Data goes in datagrams of at most `MaxMessageSize` bytes,
// delivered best effort (no ordering or retransmission: the one channel kind
// there is, `Unreliable`, says so).
//
// Nothing runs in the background: `Receive` reads what the sockets hold and
// answers one event at a time, `Nothing` when all is read. A datagram from an
// address that is not the connection's peer, a datagram too long or of an
// unknown kind is dropped and reported once as an error on the next Receive.
//
// Wire form of a datagram: one kind byte (1 connect request, 2 connect accept,
// 3 disconnect, 4 data), one channel byte, then the payload (data only).
// Main thread only; one transport per user, no global state.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class NetworkEventType { Data, Connect, Disconnect, Nothing };

enum class NetworkError {
    Ok,
    WrongHost,
    WrongConnection,
    WrongChannel,
    NoResources,
    BadMessage,
    MessageToLong,
    WrongOperation,
    DNSFailure,
};
// The error's name ("Ok", "WrongHost", ...).
std::string_view ToString(NetworkError error);

enum class QosType { Unreliable };

struct ConnectionConfig {
    std::vector<QosType> channels;
    // Adds a channel; answers its id.
    uint8_t AddChannel(QosType type);
};

struct HostTopology {
    ConnectionConfig config;
    int maxConnections = 1;
};

class UdpTransport {
public:
    static constexpr size_t MaxMessageSize = 1024;

    UdpTransport() = default;
    UdpTransport(const UdpTransport&) = delete;
    UdpTransport& operator=(const UdpTransport&) = delete;
    ~UdpTransport();

    // Readies the transport; hosts may be added afterwards. Calling it again is harmless.
    void Init();
    bool IsStarted() const { return _started; }
    // Closes every socket and forgets every host.
    void Shutdown();

    // Opens a socket on `port` (0: any free one) of `address` (empty: every local address).
    // Answers the host id, or -1 (logged) when the socket cannot be opened.
    int AddHost(const HostTopology& topology, int port, std::string_view address = {});
    // The port a host's socket is bound to; 0 for an unknown host.
    int HostPort(int hostId) const;
    // Says farewell to every connected peer and closes the host's socket.
    bool RemoveHost(int hostId);

    // Starts a connection from `hostId` to `address`:`port` (dotted IPv4 or a host name).
    // Answers the connection id; 0 with an error when the host is unknown, full or the
    // address does not resolve.
    int Connect(int hostId, std::string_view address, int port, NetworkError& error);
    // Says farewell to the peer and forgets the connection.
    bool Disconnect(int hostId, int connectionId, NetworkError& error);
    // Sends one message to a connection's peer.
    bool Send(int hostId, int connectionId, int channelId, const uint8_t* data, size_t size, NetworkError& error);

    // The next event of any host. Data is copied into `buffer` (its size in `receivedSize`);
    // a message longer than `bufferSize` is dropped with MessageToLong.
    NetworkEventType Receive(int& hostId, int& connectionId, int& channelId, uint8_t* buffer, size_t bufferSize,
                             size_t& receivedSize, NetworkError& error);

private:
    struct Peer {
        uint32_t address = 0; // network byte order
        uint16_t port = 0;    // network byte order
        bool operator==(const Peer&) const = default;
    };
    struct Connection {
        Peer peer;
        bool established = false;
    };
    struct Host {
        int socket = -1;
        HostTopology topology;
        int nextConnectionId = 1;
        std::map<int, Connection> connections;
    };
    struct Event {
        NetworkEventType type = NetworkEventType::Nothing;
        int hostId = 0;
        int connectionId = 0;
        int channelId = 0;
        std::vector<uint8_t> data;
        NetworkError error = NetworkError::Ok;
    };

    Host* FindHost(int hostId);
    int FindConnection(Host& host, const Peer& peer) const;
    // The host's connection; none with WrongHost or WrongConnection.
    Connection* FindConnection(int hostId, int connectionId, Host*& host, NetworkError& error);
    bool SendRaw(const Host& host, const Peer& peer, uint8_t kind, uint8_t channel, const uint8_t* data, size_t size);
    // Reads every pending datagram of every host into the event queue.
    void Poll();
    void Handle(int hostId, Host& host, const Peer& from, const uint8_t* datagram, size_t size, bool truncated);

    bool _started = false;
    int _nextHostId = 0;
    std::map<int, Host> _hosts;
    std::deque<Event> _events;
};

} // namespace Engine
