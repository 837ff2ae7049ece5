#pragma once
// An HTTP server on 127.0.0.1 for tests of the real network path. It listens
// on an ephemeral port from construction until destruction, records every
// request it receives, answers through handlers registered per method and
// path, and can misbehave on purpose: answer late, hang up without answering,
// fail with 5xx, send broken gzip or malformed JSON, or stream a huge body.
//
// The server runs on its own threads; all members are safe to call from the
// test thread while it runs. cpp-httplib stays inside the .cpp.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace TestSupport {

class LoopbackServer {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;

    struct Part {
        std::string name;
        std::string filename;
        std::string contentType;
        std::string data;
    };

    struct Request {
        std::string method;
        // Without the query string.
        std::string path;
        // Sorted by name (repeats keep their order). cpp-httplib drops headers
        // with empty values.
        Headers headers;
        // The bytes as sent, also under a Content-Encoding.
        std::string body;
        // Parsed multipart/form-data parts, by name.
        std::vector<Part> parts;
        std::optional<std::string> Header(std::string_view name) const;
    };

    struct Response {
        int status = 200;
        std::string contentType = "text/plain";
        Headers headers;
        std::string body;
        // Waits this long before answering; cut short when the server stops.
        int delayMs = 0;
        // Hangs up after reading the request, sending nothing at all.
        bool closeWithoutAnswer = false;
        // Non-zero: streams this many bytes instead of `body`, chunked, or
        // with a Content-Length when `streamWithLength`.
        std::size_t streamBytes = 0;
        bool streamWithLength = false;
    };

    // Runs on one of the server's threads: guard anything it shares with the test.
    using Handler = std::function<void(const Request&, Response&)>;

    enum class Fault {
        Delay,               // answers 200 "late" after FaultDelayMs
        CloseWithoutAnswer,
        ServerError,         // 503 with a text body
        BrokenGzip,          // 200, Content-Encoding gzip, a corrupted gzip body
        MalformedJson,       // 200 application/json that does not parse
        HugeBody,            // HugeBodyBytes, chunked
        HugeBodyWithLength,  // HugeBodyBytes with a Content-Length
    };
    static constexpr int FaultDelayMs = 3000;
    // Above HttpRequest's default 16 MiB response cap.
    static constexpr std::size_t HugeBodyBytes = 32u * 1024u * 1024u;

    // Starts listening; throws std::runtime_error if no port can be bound.
    LoopbackServer();
    // Stops and joins the server threads.
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const;
    // "http://127.0.0.1:<port>" followed by `path`.
    std::string Url(std::string_view path = "/") const;

    // `method` "*" matches any method. A later registration for the same
    // method and path replaces the earlier one. HEAD falls back to GET's
    // handler; unmatched requests get 404 "Not Found".
    void Handle(std::string method, std::string path, Handler handler);
    void Answer(std::string method, std::string path, int status, std::string body,
                std::string contentType = "text/plain");
    // Answers gzip(`plain`) with Content-Encoding: gzip.
    void AnswerGzip(std::string method, std::string path, std::string_view plain,
                    std::string contentType = "application/json");
    void InjectFault(std::string method, std::string path, Fault fault);

    // Every request received so far, in arrival order.
    std::vector<Request> Requests() const;
    std::size_t RequestCount() const;
    void ClearRequests();

    // Idempotent; the destructor calls it.
    void Stop();

    // A loopback port with nothing listening on it (bound once, then released).
    static int UnusedPort();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace TestSupport
