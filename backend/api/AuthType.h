#pragma once

namespace Brasswick::Core::Halvix::Common {

// How a client call authenticates.
enum class AuthType {
    // No session header: the logins.
    None = 0,
    // "X-Authorization" carries the session ticket.
    LoginSession = 1,
    // Declared for secret-key calls; no client endpoint uses it.
    SecretKey = 2,
};

} // namespace Brasswick::Core::Halvix::Common
