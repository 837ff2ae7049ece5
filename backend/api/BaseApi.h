#pragma once
// The request pipeline every backend call goes through: one request record
// becomes one gzip JSON POST, the answer becomes one result record of the
// type the caller asks for. Server and network failures never throw: they
// arrive as the result's BackendError. Only a failure before sending (a
// request that cannot be built) fails the call's task.
//
// Requests go out through an Engine::HttpClient (the process-wide one unless
// SetHttpClient gives another, as tests do with a fake transport); a call
// tests its request once per frame and broadcasts "LoadingProgress" for each
// frame it waits.
#include "backend/api/BackendError.h"
#include "backend/api/CommonModels.h"
#include "backend/api/WireJson.h"
#include "engine/core/Awaiters.h"
#include "engine/net/Http.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Brasswick::Core::Halvix::Common {

// Extra headers of one call, in order; an entry with an empty name or an
// empty or missing value is skipped with a warning.
using RequestHeaders = std::vector<std::pair<std::string, std::optional<std::string>>>;

template <class T>
concept ResultRecord = std::is_base_of_v<ResultCommon, T> && std::is_default_constructible_v<T>;

class BaseApi {
public:
    // Larger answers (compressed or not) end as an unreadable answer.
    static constexpr std::size_t MaxAnswerBytes = 16u * 1024u * 1024u;
    static constexpr const char* kNoBodyText = "Unexpected error: cannot decompress GZIP stream.";

    BaseApi() = default;
    virtual ~BaseApi() = default;
    BaseApi(const BaseApi&) = delete;
    BaseApi& operator=(const BaseApi&) = delete;

    // POSTs the request record as gzip JSON to GetFullUrl(path). A network
    // failure is retried at once, `_requestRetries` times, each retry a nested
    // Post with retry + 1. The task gives none for a success whose "data" is null.
    template <ResultRecord T, class TRequest>
    Engine::Task<std::shared_ptr<T>> Post(std::string path, std::shared_ptr<TRequest> request, RequestHeaders headers,
                                          int retry);

    // The multipart form of Post (the body is sent as built, not compressed).
    template <ResultRecord T>
    Engine::Task<std::shared_ptr<T>> PostForm(std::string path, std::vector<Engine::HttpFormPart> form,
                                              RequestHeaders headers, int retry);

    // Throws Brasswick::Core::ArgumentException when the URL or a header cannot be sent.
    Engine::HttpRequest BuildWebRequest(std::string_view method, std::string_view path, std::string body,
                                        const RequestHeaders& headers, std::string_view contentType) const;
    Engine::HttpRequest BuildWebRequest(std::string_view path, std::vector<Engine::HttpFormPart> form,
                                        const RequestHeaders& headers) const;

    template <ResultRecord T>
    Engine::Task<std::shared_ptr<T>> RunWebRequest(Engine::HttpRequest request);

    // Throws only for an error object holding a value of the wrong kind.
    template <ResultRecord T>
    std::shared_ptr<T> ParseResponse(const std::string& fullUrl, const std::string& text) const;

    // `_url` + path, with "https://" in front unless `_url` starts with
    // "https://" or "http://" (case-sensitive).
    std::string GetFullUrl(std::string_view path) const;

    template <ResultRecord T>
    static std::shared_ptr<T> CreateNetworkErrorResponse(const std::string& fullUrl);
    template <ResultRecord T>
    static std::shared_ptr<T> CreateErrorResponse(const std::string& fullUrl, const std::string& text);

    // The error records themselves.
    static std::shared_ptr<BackendError> NetworkError(const std::string& fullUrl);
    // Throws for an error value of the wrong kind ("code": [1], "status": 5, ...).
    static std::shared_ptr<BackendError> ReadErrorRecord(const std::string& fullUrl, const std::string& text);
    static std::shared_ptr<BackendError> UnhandledError(const std::string& fullUrl, const std::string& description);

    // The transport seam; null returns to the process-wide client.
    void SetHttpClient(std::shared_ptr<Engine::HttpClient> client) { _httpClient = std::move(client); }
    Engine::HttpClient& Client() const;

    const std::string& Url() const { return _url; }
    const std::string& TitleId() const { return _titleId; }
    int RequestTimeOut() const { return _requestTimeOut; }
    int RequestRetries() const { return _requestRetries; }

protected:
    std::string _url;
    std::string _titleId;
    // Seconds; 0 means none.
    int _requestTimeOut = 0;
    int _requestRetries = 3;

private:
    enum class AnswerKind { NetworkFailure, Success, HttpError };
    struct Answer {
        AnswerKind kind = AnswerKind::NetworkFailure;
        std::string text;
    };

    // Turns the HTTP outcome into text to parse; throws when the body cannot be read.
    static Answer ReadAnswer(const std::string& fullUrl, const Engine::HttpResponse& response);
    // The envelope's head; false (with the failure logged) when it cannot be read.
    static bool ReadEnvelopeHead(const std::string& fullUrl, const std::string& text, Engine::Json::Value& parsed,
                                 int32_t& code, std::optional<std::string>& status, Engine::Json::Value*& data);
    static void LogEnvelopeFailure(const std::string& fullUrl, const std::string& description);
    static void LogUnhandled(const std::string& fullUrl, const std::string& description);
    static std::string CompressBody(const std::string& json);
    static bool IsNetworkFailure(const ResultCommon* result);
    static void BroadcastLoadingProgress();
    static void LogDuration(const char* prefix, const std::string& path, int64_t startMs);

    std::shared_ptr<Engine::HttpClient> _httpClient;
};
ENGINE_CLASS(BaseApi);

template <ResultRecord T, class TRequest>
Engine::Task<std::shared_ptr<T>> BaseApi::Post(std::string path, std::shared_ptr<TRequest> request,
                                               RequestHeaders headers, int retry) {
    const int64_t start = Engine::Clock::MonotonicMs();
    Engine::HttpRequest web =
        BuildWebRequest("POST", path, CompressBody(WireJson::ToText(request)), headers, "application/json");
    std::shared_ptr<T> result = co_await RunWebRequest<T>(std::move(web));
    if (IsNetworkFailure(result.get()) && retry < _requestRetries)
        result = co_await Post<T, TRequest>(path, request, headers, retry + 1);
    LogDuration("[BaseApi][Post] ", path, start);
    co_return result;
}

template <ResultRecord T>
Engine::Task<std::shared_ptr<T>> BaseApi::PostForm(std::string path, std::vector<Engine::HttpFormPart> form,
                                                   RequestHeaders headers, int retry) {
    const int64_t start = Engine::Clock::MonotonicMs();
    Engine::HttpRequest web = BuildWebRequest(path, form, headers);
    std::shared_ptr<T> result = co_await RunWebRequest<T>(std::move(web));
    if (IsNetworkFailure(result.get()) && retry < _requestRetries)
        result = co_await PostForm<T>(path, form, headers, retry + 1);
    LogDuration("[BaseApi][PostForm] ", path, start);
    co_return result;
}

template <ResultRecord T>
Engine::Task<std::shared_ptr<T>> BaseApi::RunWebRequest(Engine::HttpRequest request) {
    const std::string fullUrl = request.url;
    std::shared_ptr<Engine::HttpOperation> operation = Client().Send(std::move(request));
    while (!operation->IsDone()) {
        BroadcastLoadingProgress();
        co_await Engine::NextFrame();
    }
    std::shared_ptr<T> result;
    try {
        Answer answer = ReadAnswer(fullUrl, operation->Response());
        switch (answer.kind) {
        case AnswerKind::NetworkFailure:
            result = CreateNetworkErrorResponse<T>(fullUrl);
            break;
        case AnswerKind::Success:
            result = ParseResponse<T>(fullUrl, answer.text);
            break;
        case AnswerKind::HttpError:
            result = CreateErrorResponse<T>(fullUrl, answer.text);
            break;
        }
    } catch (const std::exception& e) {
        LogUnhandled(fullUrl, e.what());
        result = std::make_shared<T>();
        result->BackendError = UnhandledError(fullUrl, e.what());
    }
    operation.reset();
    co_return result;
}

template <ResultRecord T>
std::shared_ptr<T> BaseApi::ParseResponse(const std::string& fullUrl, const std::string& text) const {
    Engine::Json::Value parsed;
    HttpResponseObject<T> envelope;
    Engine::Json::Value* data = nullptr;
    bool readable = ReadEnvelopeHead(fullUrl, text, parsed, envelope.code, envelope.status, data);
    if (readable && data != nullptr && !data->is_null()) {
        envelope.data = std::make_shared<T>();
        if (auto read = WireJson::FromJson(*envelope.data, std::move(*data)); !read) {
            LogEnvelopeFailure(fullUrl, "data: " + read.error);
            readable = false;
        }
    }
    if (readable && envelope.code == 200 && envelope.status == "OK") return envelope.data;
    return CreateErrorResponse<T>(fullUrl, text);
}

template <ResultRecord T>
std::shared_ptr<T> BaseApi::CreateNetworkErrorResponse(const std::string& fullUrl) {
    auto result = std::make_shared<T>();
    result->BackendError = NetworkError(fullUrl);
    return result;
}

template <ResultRecord T>
std::shared_ptr<T> BaseApi::CreateErrorResponse(const std::string& fullUrl, const std::string& text) {
    auto error = ReadErrorRecord(fullUrl, text);
    auto result = std::make_shared<T>();
    result->BackendError = std::move(error);
    return result;
}

} // namespace Brasswick::Core::Halvix::Common
