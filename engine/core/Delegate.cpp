/*
 * Supplies the non-template half of delegates: process-wide tokens, the log calls for empty or
 * throwing listeners, and the equality and hash of DelegateIdentity. Equality and Hash switch on
 * the same kinds and read the same fields, so equal identities hash alike; a change to one needs
 * the matching change to the other.
 */
#include "engine/core/Delegate.h"

#include "engine/core/Log.h"

#include <atomic>

namespace Engine {

DelegateToken NewDelegateToken() {
    static std::atomic<DelegateToken> next{1};
    // Uniqueness matters here, not ordering with other memory, so relaxed is enough. The first
    // caller gets 1, the next 2, which keeps 0 for identities without a token.
    return next.fetch_add(1, std::memory_order_relaxed);
}

void ReportEmptyDelegateInvoke() {
    Log::Error("Delegate: an empty delegate was invoked; nothing was called");
}

void ReportDelegateException(std::exception_ptr error) {
    Log::Exception(error);
}

bool DelegateIdentity::operator==(const DelegateIdentity& other) const {
    if (_kind != other._kind)
        return false;
    switch (_kind) {
    case Kind::None:
        return true;
    case Kind::Token:
        return _token == other._token;
    case Kind::Member:
        if (_receiver != other._receiver)
            return false;
        // With equal receivers, a member still has to match in bytes and type, just as a function
        // does.
        [[fallthrough]];
    case Kind::Function:
        return _bytes == other._bytes && (_type == other._type || (_type && other._type && *_type == *other._type));
    }
    return false;
}

size_t DelegateIdentity::Hash() const {
    // FNV-1a over what equality compares; the type is left out because its
    // address may differ between libraries for the same type.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            h ^= p[i];
            h *= 1099511628211ull;
        }
    };
    mix(&_kind, sizeof(_kind));
    switch (_kind) {
    case Kind::None:
        break;
    case Kind::Token:
        mix(&_token, sizeof(_token));
        break;
    case Kind::Member:
        mix(&_receiver, sizeof(_receiver));
        [[fallthrough]];
    case Kind::Function:
        mix(_bytes.data(), _bytes.size());
        break;
    }
    return static_cast<size_t>(h);
}

} // namespace Engine
