/*
 * Runs a cpp-httplib server on a loopback port and lets a test script its answers and inspect what
 * arrived. Catch-all routes send requests to Impl::Serve, which records the request, looks up a
 * handler by method and path, and turns the handler's Response into a delay, a hang-up, a stream
 * or a plain body. Answer, AnswerGzip and InjectFault only build handlers and register them
 * through Handle, so they can be called while the server runs. The constructor returns once the
 * accept loop is running; Stop wakes delayed and streaming answers before it joins the thread.
 */
#include "tests/support/engine/LoopbackServer.h"

#include "engine/io/Gzip.h"
#include "engine/net/Http.h"

// cpp-httplib's types change layout with the feature macros its library was
// built with, so they must come from the build together with the library.
#if !defined(CPPHTTPLIB_OPENSSL_SUPPORT)
#error "Link the tests with pkg-config cpp-httplib: its compile flags must match the library"
#endif
#include <httplib.h>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace TestSupport {
namespace {

constexpr std::size_t StreamChunk = 64 * 1024;

void PrepareProcessOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        // A peer that hangs up mid-write must fail the write, not kill the test run.
        std::signal(SIGPIPE, SIG_IGN);
        // Loopback traffic must never go through a developer's proxy.
        for (const char* name : {"no_proxy", "NO_PROXY"}) {
            std::string value = "127.0.0.1,localhost";
            if (const char* old = std::getenv(name); old && *old) value += std::string(",") + old;
            setenv(name, value.c_str(), 1);
        }
    });
}

// Holds a request's Content-Encoding while cpp-httplib reads the body, so it
// cannot inflate it: tests see the bytes that were sent.
constexpr const char* HeldEncoding = "X-Loopback-Held-Content-Encoding";

bool IsPseudoHeader(const std::string& name) {
    return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT";
}

// cpp-httplib gives handlers no socket, so find the accepted one by its two ports.
bool HangUp(const httplib::Request& request) {
    // With an error code passed in, a directory that cannot be opened gives an empty loop and a
    // false result instead of an exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        int fd = -1;
        try {
            fd = std::stoi(entry.path().filename().string());
        } catch (...) {
            continue;
        }
        sockaddr_in local{};
        socklen_t length = sizeof(local);
        // The descriptor table also holds files and pipes; getsockname fails on those, and they
        // are skipped.
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0 || local.sin_family != AF_INET) continue;
        // With the server on port 40000 and a client on 51000, the accepted socket is local 40000,
        // peer 51000. A client socket in this same process shows the two the other way round, so
        // it fails this test.
        if (ntohs(local.sin_port) != request.local_port) continue;
        sockaddr_in peer{};
        // getsockname overwrote the length, so it is set again before the next call.
        length = sizeof(peer);
        // The listening socket shares the local port but has no peer, so it drops out here.
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0) continue;
        if (ntohs(peer.sin_port) != request.remote_port) continue;
        // Shut down but not closed: the descriptor still belongs to cpp-httplib, and closing it
        // here could let its number be reused before the library closes it too.
        shutdown(fd, SHUT_RDWR);
        return true;
    }
    return false;
}

} // namespace

std::optional<std::string> LoopbackServer::Request::Header(std::string_view name) const {
    return Engine::FindHttpHeader(headers, name);
}

// State shared between the test thread and the server's threads. `mutex` guards handlers and
// requests, `stopMutex` guards the two stop flags, and the code never holds both at once. `port`
// needs no lock because it is set before the thread starts and stays unchanged.
struct LoopbackServer::Impl {
    httplib::Server server;
    std::thread thread;
    int port = 0;

    mutable std::mutex mutex;
    std::map<std::pair<std::string, std::string>, Handler> handlers;
    std::vector<Request> requests;

    std::mutex stopMutex;
    std::condition_variable stopCv;
    bool stopping = false;
    bool stopped = false;

    bool Stopping() {
        std::lock_guard lock(stopMutex);
        return stopping;
    }

    Handler Find(const std::string& method, const std::string& path) const {
        std::lock_guard lock(mutex);
        // The order decides who wins: the exact method, then "*", then GET for a HEAD request.
        // HEAD /a with both "*" and GET registered for /a therefore gets the "*" handler. Paths
        // are compared as whole strings, not as patterns.
        std::vector<std::pair<std::string, std::string>> keys{{method, path}, {"*", path}};
        if (method == "HEAD") keys.emplace_back("GET", path);
        for (const auto& key : keys) {
            auto it = handlers.find(key);
            // Returns a copy, so the handler runs without the lock: it may call Handle or Requests
            // itself, and replacing it meanwhile does not disturb the running call.
            if (it != handlers.end()) return it->second;
        }
        return nullptr;
    }

    void Serve(const httplib::Request& in, httplib::Response& out) {
        Request request;
        request.method = in.method;
        request.path = in.path;
        for (const auto& [name, value] : in.headers) {
            // cpp-httplib adds these entries itself; the client did not send them, so they stay
            // out of the record.
            if (IsPseudoHeader(name)) continue;
            request.headers.emplace_back(name == HeldEncoding ? "Content-Encoding" : name, value);
        }
        request.body = in.body;
        for (const auto& [name, file] : in.files)
            request.parts.push_back(Part{file.name, file.filename, file.content_type, file.content});
        {
            std::lock_guard lock(mutex);
            // Recorded before the handler runs, so a request that is delayed, dropped or answered
            // with 404 already counts while its answer is pending.
            requests.push_back(request);
        }
        // Answers go out exactly as handlers wrote them: keep cpp-httplib from
        // compressing them again. The request object is the library's own, not const.
        const_cast<httplib::Request&>(in).headers.erase("Accept-Encoding");

        Response response;
        if (Handler handler = Find(request.method, request.path)) {
            handler(request, response);
        } else {
            response.status = 404;
            response.body = "Not Found";
        }

        if (response.delayMs > 0) {
            std::unique_lock lock(stopMutex);
            // The predicate ignores spurious wakeups and ends the wait at once when a stop has
            // begun, so Stop need not sit out a 3000 ms delay.
            stopCv.wait_for(lock, std::chrono::milliseconds(response.delayMs), [this] { return stopping; });
        }
        if (response.closeWithoutAnswer) {
            HangUp(in);
            // The connection is already shut down, so this status does not reach the client. It
            // would only be seen if HangUp found no matching socket.
            out.status = 500;
            return;
        }

        out.status = response.status;
        for (const auto& [name, value] : response.headers) out.set_header(name, value);
        if (response.streamBytes > 0) {
            std::size_t total = response.streamBytes;
            // The provider runs after Serve has returned, so the chunk is shared with the lambda
            // instead of living on this stack frame. The same buffer is sent again and again,
            // which keeps a huge body cheap in memory.
            auto chunk = std::make_shared<std::string>(StreamChunk, 'x');
            if (response.streamWithLength) {
                out.set_content_provider(total, response.contentType,
                                         [this, chunk](size_t, size_t length, httplib::DataSink& sink) {
                                             // Returning false makes cpp-httplib abandon the
                                             // response, so Stop does not wait for the rest of the
                                             // body.
                                             if (Stopping()) return false;
                                             // `length` is what is still owed, so the last write
                                             // is cut to fit: 100000 bytes go out as 65536 and
                                             // then 34464.
                                             return sink.write(chunk->data(), std::min(length, chunk->size()));
                                         });
            } else {
                out.set_chunked_content_provider(response.contentType,
                                                 [this, chunk, total](size_t offset, httplib::DataSink& sink) {
                                                     if (Stopping()) return false;
                                                     if (offset >= total) {
                                                         // Without a Content-Length, the client learns of the
                                                         // end from the final chunk that done() writes.
                                                         sink.done();
                                                         return true;
                                                     }
                                                     return sink.write(chunk->data(),
                                                                       std::min(total - offset, chunk->size()));
                                                 });
            }
            return;
        }
        out.set_content(response.body, response.contentType);
    }
};

LoopbackServer::LoopbackServer() : _impl(std::make_unique<Impl>()) {
    PrepareProcessOnce();
    auto& server = _impl->server;
    // One request per connection, so Stop never waits on an idle keep-alive.
    server.set_keep_alive_max_count(1);
    // These limits keep a silent or stalled peer from holding a server thread, and with it the
    // join in Stop, for long.
    server.set_read_timeout(2, 0);
    server.set_write_timeout(2, 0);
    // Runs before the body is read. The request object is the library's own, not const.
    server.set_pre_routing_handler([](const httplib::Request& in, httplib::Response&) {
        auto& request = const_cast<httplib::Request&>(in);
        auto it = request.headers.find("Content-Encoding");
        if (it != request.headers.end()) {
            // Copied first, because erasing the entry invalidates the iterator.
            std::string value = it->second;
            request.headers.erase(it);
            request.headers.emplace(HeldEncoding, value);
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // One function serves all the routes, and the real lookup happens in Find. That is why
    // handlers can be added or replaced after the server has started.
    auto serve = [impl = _impl.get()](const httplib::Request& in, httplib::Response& out) { impl->Serve(in, out); };
    server.Get(".*", serve);
    server.Post(".*", serve);
    server.Put(".*", serve);
    server.Patch(".*", serve);
    server.Delete(".*", serve);
    server.Options(".*", serve);

    // Binding on the calling thread makes the port known before the constructor returns and lets a
    // failure be thrown to the test.
    _impl->port = server.bind_to_any_port("127.0.0.1");
    if (_impl->port <= 0) throw std::runtime_error("LoopbackServer could not bind a port on 127.0.0.1");
    _impl->thread = std::thread([impl = _impl.get()] { impl->server.listen_after_bind(); });
    // Stop before the accept loop runs would be lost, so wait for it (microseconds).
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!server.is_running()) {
        if (std::chrono::steady_clock::now() > deadline) {
            // A constructor that throws does not run the destructor, and destroying a thread that
            // is still joinable ends the process, so it is stopped and joined here.
            Stop();
            throw std::runtime_error("LoopbackServer did not start listening");
        }
        std::this_thread::yield();
    }
}

LoopbackServer::~LoopbackServer() { Stop(); }

void LoopbackServer::Stop() {
    {
        // The flags change under the lock that delayed answers wait with, so none can miss the
        // wakeup. The lock is released before the join because streaming answers take it in
        // Stopping() and would otherwise block forever.
        std::lock_guard lock(_impl->stopMutex);
        if (_impl->stopped) return;
        _impl->stopped = true;
        _impl->stopping = true;
    }
    _impl->stopCv.notify_all();
    _impl->server.stop();
    if (_impl->thread.joinable()) _impl->thread.join();
}

int LoopbackServer::Port() const { return _impl->port; }

std::string LoopbackServer::Url(std::string_view path) const {
    std::string url = "http://127.0.0.1:" + std::to_string(_impl->port);
    // A missing leading slash is added: both "a" and "/a" end in "/a", and an empty path gives
    // "/".
    if (path.empty() || path.front() != '/') url += '/';
    url += path;
    return url;
}

void LoopbackServer::Handle(std::string method, std::string path, Handler handler) {
    std::lock_guard lock(_impl->mutex);
    _impl->handlers[{std::move(method), std::move(path)}] = std::move(handler);
}

void LoopbackServer::Answer(std::string method, std::string path, int status, std::string body,
                            std::string contentType) {
    Handle(std::move(method), std::move(path),
           [status, body = std::move(body), contentType = std::move(contentType)](const Request&, Response& out) {
               out.status = status;
               out.body = body;
               out.contentType = contentType;
           });
}

void LoopbackServer::AnswerGzip(std::string method, std::string path, std::string_view plain,
                                std::string contentType) {
    // Compressed once at registration, so each request gets the same bytes. The status stays at
    // its default of 200.
    Handle(std::move(method), std::move(path),
           [gz = Engine::Gzip::Compress(plain), contentType = std::move(contentType)](const Request&, Response& out) {
               out.body = gz;
               out.contentType = contentType;
               out.headers.emplace_back("Content-Encoding", "gzip");
           });
}

// Turns a fault into an ordinary handler. It replaces any handler for the same method and path,
// and applies to every matching request until another registration replaces it.
void LoopbackServer::InjectFault(std::string method, std::string path, Fault fault) {
    Handler handler;
    switch (fault) {
    case Fault::Delay:
        handler = [](const Request&, Response& out) {
            out.delayMs = FaultDelayMs;
            out.body = "late";
        };
        break;
    case Fault::CloseWithoutAnswer:
        handler = [](const Request&, Response& out) { out.closeWithoutAnswer = true; };
        break;
    case Fault::ServerError:
        handler = [](const Request&, Response& out) {
            out.status = 503;
            out.body = "Service Unavailable";
        };
        break;
    case Fault::BrokenGzip: {
        std::string gz = Engine::Gzip::Compress(R"({"status":"ok","data":{"items":[1,2,3,4,5,6,7,8,9,10]}})");
        // Keep the gzip header, so it still looks like gzip, and spoil the rest.
        gz.resize(gz.size() / 2);
        // The fixed part of a gzip header is 10 bytes. If 60 bytes were cut to 30, bytes 10 to 29
        // would be altered; the cut also removes the checksum and length at the end.
        for (std::size_t i = 10; i < gz.size(); ++i) gz[i] = static_cast<char>(gz[i] ^ 0x5a);
        handler = [gz](const Request&, Response& out) {
            out.body = gz;
            out.contentType = "application/json";
            out.headers.emplace_back("Content-Encoding", "gzip");
        };
        break;
    }
    case Fault::MalformedJson:
        handler = [](const Request&, Response& out) {
            out.body = R"({"status": "ok", "data": [1, 2,)";
            out.contentType = "application/json";
        };
        break;
    case Fault::HugeBody:
    case Fault::HugeBodyWithLength:
        // Both cases stream the same 32 MiB, which is 512 full chunks of 64 KiB; only the framing
        // differs.
        handler = [withLength = fault == Fault::HugeBodyWithLength](const Request&, Response& out) {
            out.streamBytes = HugeBodyBytes;
            out.streamWithLength = withLength;
            out.contentType = "application/octet-stream";
        };
        break;
    }
    Handle(std::move(method), std::move(path), std::move(handler));
}

std::vector<LoopbackServer::Request> LoopbackServer::Requests() const {
    std::lock_guard lock(_impl->mutex);
    // The copy is made under the lock, so the caller can walk it while new requests keep arriving.
    return _impl->requests;
}

std::size_t LoopbackServer::RequestCount() const {
    std::lock_guard lock(_impl->mutex);
    return _impl->requests.size();
}

void LoopbackServer::ClearRequests() {
    std::lock_guard lock(_impl->mutex);
    // Only the record is emptied; registered handlers stay in place.
    _impl->requests.clear();
}

int LoopbackServer::UnusedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the system to choose a free port, and getsockname then reads which one it chose.
    // The socket never listens, and a failure at any step gives 0.
    address.sin_port = 0;
    int port = 0;
    socklen_t length = sizeof(address);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

} // namespace TestSupport
