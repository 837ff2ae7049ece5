#pragma once
// Texts that must never reach a log: session tickets, player ids, keys. The
// engine log passes every message (and stack trace) through Redact before any
// sink or listener sees it, so no call site can forget it.
//
// Two kinds of secret are hidden:
//   - known values, each held under a slot name ("session ticket", "custom id",
//     ...), replaced wherever they occur;
//   - the values of fields named like secrets ("SessionTicket", "sessionTicket",
//     "X-Authorization", "CustomId", "SecretKey", ...; names match ignoring
//     case) in JSON text, also when that JSON is quoted inside another text,
//     so an answer read before its ticket is known is hidden too.
#include <string>
#include <string_view>

namespace Engine {

class Secrets {
public:
    static constexpr std::string_view Mask = "***";
    // Values shorter than this are not held: hiding "1" would wreck every log line.
    static constexpr std::size_t MinValueBytes = 4;

    // Holds `value` under `slot`, replacing the slot's earlier value; an empty value forgets it.
    static void Set(std::string_view slot, std::string_view value);
    static void Forget(std::string_view slot) { Set(slot, {}); }
    // Forgets every held value (tests).
    static void Clear();

    // The text with every held value and every secret-named JSON field value masked.
    static std::string Redact(std::string_view text);
    // Whether `name` is the name of a field whose value is hidden (ignoring case).
    static bool IsSecretFieldName(std::string_view name);
};

} // namespace Engine
