#include "backend/api/BaseApi.h"

#include "engine/io/Gzip.h"
#include "kernel/Exceptions.h"
#include "kernel/Messenger.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace Brasswick::Core::Halvix::Common {

namespace {

constexpr int32_t kDefaultHttpCode = 400;
constexpr const char* kDefaultStatus = "BadRequest";

bool HasControlOrSpace(std::string_view text) {
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return true;
    }
    return false;
}

bool HasLineBreakOrNul(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Like a header set on a request object: an earlier value of the name is replaced.
void SetHeader(Engine::HttpHeaders& headers, std::string name, std::string value) {
    for (auto& [existing, existingValue] : headers) {
        if (EqualsIgnoreCase(existing, name)) {
            existingValue = std::move(value);
            return;
        }
    }
    headers.emplace_back(std::move(name), std::move(value));
}

void ApplyHeaders(Engine::HttpHeaders& out, const RequestHeaders& headers) {
    for (const auto& [name, value] : headers) {
        if (name.empty() || !value || value->empty()) {
            // A value under an empty name may be a ticket or key: never show it.
            const std::string shown = !value || value->empty() ? std::string() : std::string("<hidden>");
            Engine::Log::Warning("Null header: " + name + " = " + shown);
            continue;
        }
        if (HasLineBreakOrNul(name) || HasLineBreakOrNul(*value) || name.find(':') != std::string::npos ||
            HasControlOrSpace(name))
            throw ArgumentException("[BaseApi] The header \"" + name + "\" cannot be sent");
        SetHeader(out, name, *value);
    }
}

void RequireSendableUrl(const std::string& url) {
    const std::size_t schemeEnd = url.find("://");
    const std::size_t hostStart = schemeEnd == std::string::npos ? 0 : schemeEnd + 3;
    const std::size_t hostEnd = url.find_first_of("/?#", hostStart);
    const bool noHost = schemeEnd == std::string::npos || hostEnd == hostStart || hostStart >= url.size();
    if (noHost || HasControlOrSpace(url)) throw ArgumentException("[BaseApi] Cannot build a request for \"" + url + "\"");
}

// "code" / "errorCode" of an error object: a number or numeric text; null is 0.
int32_t ReadErrorInt(const Engine::Json::Value& value, const char* key) {
    auto outOfRange = [key] { return std::overflow_error(std::string("\"") + key + "\" is out of range"); };
    if (value.is_null()) return 0;
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    if (value.is_number_integer() || value.is_number_unsigned()) {
        if (value.is_number_unsigned()) {
            const auto u = value.get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) throw outOfRange();
            return static_cast<int32_t>(u);
        }
        const auto s = value.get<int64_t>();
        if (s < std::numeric_limits<int32_t>::min() || s > std::numeric_limits<int32_t>::max()) throw outOfRange();
        return static_cast<int32_t>(s);
    }
    if (value.is_number_float()) {
        // 200.0 is 200; 200.4 is no status code, and rounding it would turn it into a success.
        const double d = value.get<double>();
        if (std::isfinite(d) && d != std::trunc(d))
            throw std::invalid_argument(std::string("\"") + key + "\" is not a whole number: " + Engine::Json::Dump(value));
        if (!std::isfinite(d) || d < std::numeric_limits<int32_t>::min() || d > std::numeric_limits<int32_t>::max())
            throw outOfRange();
        return static_cast<int32_t>(d);
    }
    if (value.is_string()) {
        std::string_view text = value.get_ref<const std::string&>();
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
        if (!text.empty() && text.front() == '+') text.remove_prefix(1);
        int64_t parsed = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        if (text.empty() || error != std::errc() || end != text.data() + text.size())
            throw std::invalid_argument(std::string("\"") + key + "\" is not a number: \"" + std::string(text) + "\"");
        // "0200" is no form a server writes for 200: refused rather than read as a success.
        const std::string_view digits = text.front() == '-' ? text.substr(1) : text;
        if (digits.size() > 1 && digits.front() == '0')
            throw std::invalid_argument(std::string("\"") + key + "\" has leading zeros: \"" + std::string(text) + "\"");
        if (parsed < std::numeric_limits<int32_t>::min() || parsed > std::numeric_limits<int32_t>::max())
            throw outOfRange();
        return static_cast<int32_t>(parsed);
    }
    throw std::invalid_argument(std::string("\"") + key + "\" holds " + value.type_name() + ", not a number");
}

// "status" / "errorMessage": text; null is none.
std::optional<std::string> ReadErrorText(const Engine::Json::Value& value, const char* key) {
    if (value.is_null()) return std::nullopt;
    if (value.is_string()) return value.get<std::string>();
    throw std::invalid_argument(std::string("\"") + key + "\" holds " + value.type_name() + ", not text");
}

// The envelope's keys are matched like record fields: exactly, else ignoring case.
const Engine::Json::Value* FindKey(const Engine::Json::Value& object, const char* key) {
    if (auto exact = object.find(key); exact != object.end()) return &*exact;
    for (auto it = object.begin(); it != object.end(); ++it)
        if (EqualsIgnoreCase(it.key(), key)) return &*it;
    return nullptr;
}

std::string StripByteOrderMark(std::string text) {
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xef && static_cast<unsigned char>(text[1]) == 0xbb &&
        static_cast<unsigned char>(text[2]) == 0xbf)
        text.erase(0, 3);
    return text;
}

} // namespace

std::string BaseApi::GetFullUrl(std::string_view path) const {
    std::string url;
    if (!_url.starts_with("https://") && !_url.starts_with("http://")) url = "https://";
    url += _url;
    url += path;
    return url;
}

Engine::HttpClient& BaseApi::Client() const { return _httpClient ? *_httpClient : Engine::HttpClient::Default(); }

Engine::HttpRequest BaseApi::BuildWebRequest(std::string_view method, std::string_view path, std::string body,
                                             const RequestHeaders& headers, std::string_view contentType) const {
    Engine::HttpRequest request;
    request.method = std::string(method);
    request.url = GetFullUrl(path);
    RequireSendableUrl(request.url);
    request.body = std::move(body);
    request.timeoutSeconds = _requestTimeOut > 0 ? _requestTimeOut : 0;
    request.maxResponseBytes = MaxAnswerBytes;
    SetHeader(request.headers, "Content-Type", std::string(contentType));
    SetHeader(request.headers, "Content-Encoding", "GZIP");
    SetHeader(request.headers, "X-Accept-Encoding", "identity");
    ApplyHeaders(request.headers, headers);
    return request;
}

Engine::HttpRequest BaseApi::BuildWebRequest(std::string_view path, std::vector<Engine::HttpFormPart> form,
                                             const RequestHeaders& headers) const {
    Engine::HttpRequest request;
    request.method = "POST";
    request.url = GetFullUrl(path);
    RequireSendableUrl(request.url);
    request.parts = std::move(form);
    request.timeoutSeconds = _requestTimeOut > 0 ? _requestTimeOut : 0;
    request.maxResponseBytes = MaxAnswerBytes;
    SetHeader(request.headers, "Content-Encoding", "GZIP");
    SetHeader(request.headers, "Accept-Encoding", "GZIP");
    ApplyHeaders(request.headers, headers);
    return request;
}

std::string BaseApi::CompressBody(const std::string& json) {
    std::string body = Engine::Gzip::Compress(json, 9);
    // Even empty text compresses to a header and trailer: empty means zlib failed.
    if (body.empty()) throw Brasswick::Core::Exception("[BaseApi] The request body could not be compressed");
    return body;
}

BaseApi::Answer BaseApi::ReadAnswer(const std::string& fullUrl, const Engine::HttpResponse& response) {
    if (response.error == Engine::HttpNetworkError::TooLarge)
        throw std::length_error("the answer is larger than " + std::to_string(MaxAnswerBytes) + " bytes");
    if (response.error != Engine::HttpNetworkError::None || response.status <= 0) return {AnswerKind::NetworkFailure, {}};

    std::string text;
    if (!response.body) {
        text = kNoBodyText;
    } else if (response.body->empty()) {
        throw std::runtime_error("the answer has an empty body");
    } else if (Engine::Gzip::LooksGzipped(*response.body)) {
        auto inflated = Engine::Gzip::Decompress(*response.body, MaxAnswerBytes);
        if (!inflated) throw std::runtime_error("cannot decompress the GZIP answer: " + inflated.error);
        Engine::Log::Info("[BaseApi][RunWebRequest] Decompressed the GZIP answer of " + fullUrl);
        text = StripByteOrderMark(std::move(inflated.data));
    } else {
        text = *response.body;
    }
    return {response.status < 400 ? AnswerKind::Success : AnswerKind::HttpError, std::move(text)};
}

bool BaseApi::ReadEnvelopeHead(const std::string& fullUrl, const std::string& text, Engine::Json::Value& parsed,
                               int32_t& code, std::optional<std::string>& status, Engine::Json::Value*& data) {
    auto result = Engine::Json::ParseLimited(text, WireJson::Limits());
    if (!result) {
        LogEnvelopeFailure(fullUrl, result.error);
        return false;
    }
    parsed = std::move(result.value);
    if (parsed.is_null()) {
        LogEnvelopeFailure(fullUrl, "the answer is null");
        return false;
    }
    if (!parsed.is_object()) {
        LogEnvelopeFailure(fullUrl, std::string("expected an object, got ") + parsed.type_name());
        return false;
    }
    try {
        if (const auto* value = FindKey(parsed, "code")) code = ReadErrorInt(*value, "code");
    } catch (const std::exception& e) {
        LogEnvelopeFailure(fullUrl, e.what());
        return false;
    }
    if (const auto* value = FindKey(parsed, "status"); value != nullptr && value->is_string())
        status = value->get<std::string>();
    data = const_cast<Engine::Json::Value*>(FindKey(parsed, "data"));
    return true;
}

void BaseApi::LogEnvelopeFailure(const std::string& fullUrl, const std::string& description) {
    Engine::Log::Write(Engine::LogLevel::Exception,
                       "[BaseApi][ParseResponse] Cannot read the answer of " + fullUrl + ": " + description);
}

void BaseApi::LogUnhandled(const std::string& fullUrl, const std::string& description) {
    Engine::Log::Error("[BaseApi][Post] Exception. fullUrl: " + fullUrl + " - exception: " + description);
}

std::shared_ptr<BackendError> BaseApi::NetworkError(const std::string& fullUrl) {
    auto error = std::make_shared<BackendError>();
    error->ApiEndpoint = fullUrl;
    error->HttpCode = kDefaultHttpCode;
    error->HttpStatus = "NetworkError";
    error->Code = ErrorCode::NetworkError;
    error->Message = "Network connection error";
    return error;
}

std::shared_ptr<BackendError> BaseApi::UnhandledError(const std::string& fullUrl, const std::string& description) {
    auto error = std::make_shared<BackendError>();
    error->ApiEndpoint = fullUrl;
    error->HttpCode = kDefaultHttpCode;
    error->HttpStatus = kDefaultStatus;
    error->Code = ErrorCode::Unknown;
    error->Message = "Unhandled error in BaseApi: " + description;
    return error;
}

std::shared_ptr<BackendError> BaseApi::ReadErrorRecord(const std::string& fullUrl, const std::string& text) {
    auto error = std::make_shared<BackendError>();
    error->ApiEndpoint = fullUrl;
    auto parsed = Engine::Json::ParseLimited(text, WireJson::Limits());
    if (!parsed || !parsed.value.is_object()) {
        error->HttpCode = kDefaultHttpCode;
        error->HttpStatus = kDefaultStatus;
        error->Code = ErrorCode::ServiceUnavailable;
        error->Message = text;
        return error;
    }
    const Engine::Json::Value& object = parsed.value;
    // Keys of an error object are matched exactly.
    auto find = [&object](const char* key) -> const Engine::Json::Value* {
        auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    };
    if (const auto* details = find("errorDetails")) {
        std::map<std::string, std::vector<std::string>> map;
        if (Engine::Json::FromJson(map, *details)) error->ErrorDetails = std::move(map);
        if (details->is_null()) error->ErrorDetails.reset();
    }
    const auto* code = find("code");
    error->HttpCode = code ? ReadErrorInt(*code, "code") : kDefaultHttpCode;
    const auto* status = find("status");
    error->HttpStatus = status ? ReadErrorText(*status, "status") : std::optional<std::string>(kDefaultStatus);
    const auto* errorCode = find("errorCode");
    error->Code = errorCode ? static_cast<ErrorCode>(ReadErrorInt(*errorCode, "errorCode")) : ErrorCode::ServiceUnavailable;
    const auto* message = find("errorMessage");
    error->Message = message ? ReadErrorText(*message, "errorMessage") : std::optional<std::string>(text);
    return error;
}

bool BaseApi::IsNetworkFailure(const ResultCommon* result) {
    return result != nullptr && result->BackendError && result->BackendError->Code == ErrorCode::NetworkError;
}

void BaseApi::BroadcastLoadingProgress() { Messenger::Broadcast<std::string>("LoadingProgress", std::string()); }

void BaseApi::LogDuration(const char* prefix, const std::string& path, int64_t startMs) {
    const int64_t elapsed = Engine::Clock::MonotonicMs() - startMs;
    Engine::Log::Info(std::string(prefix) + path + " took " + std::to_string(elapsed) + "ms");
}

} // namespace Brasswick::Core::Halvix::Common
