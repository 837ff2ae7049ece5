/*
 * Parses JSON text under a size and a nesting limit and writes values back as text. ParseLimited
 * checks the byte count before the parser runs, stops at excess depth by throwing from the
 * callback, and turns either that or a parser exception into a ParseResult with a null value.
 */
#include "engine/io/JsonLimits.h"

namespace Engine::Json {
namespace {

// Not derived from std::exception, so it cannot be mistaken for malformed text.
struct TooDeep {};

} // namespace

std::string ExceptionText(const std::exception& e) {
    std::string_view text = e.what();
    if (text.rfind("[json.exception.", 0) == 0) {
        auto end = text.find("] ");
        if (end != std::string_view::npos) text.remove_prefix(end + 2);
    }
    return std::string(text);
}

ParseResult ParseLimited(std::string_view text, std::size_t maxBytes, int maxDepth) {
    ParseResult result;
    if (text.size() > maxBytes) {
        result.error = "JSON text of " + std::to_string(text.size()) + " bytes is over the limit of " +
                       std::to_string(maxBytes) + " bytes";
        return result;
    }
    // nlohmann parses with its own stacks, not recursion; the callback sees each container open
    // and stops the parse at the first one past the limit.
    auto callback = [maxDepth](int depth, nlohmann::json::parse_event_t event, Value&) {
        // `depth` counts the containers already open. With maxDepth 1, "[[1]]" passes at depth 0,
        // then throws at depth 1 because 1 + 1 > 1.
        if ((event == nlohmann::json::parse_event_t::object_start ||
             event == nlohmann::json::parse_event_t::array_start) &&
            depth + 1 > maxDepth)
            throw TooDeep{};
        return true;
    };
    try {
        result.value = Value::parse(text.data(), text.data() + text.size(), callback);
        result.ok = true;
    } catch (const TooDeep&) {
        result.value = nullptr;
        // A negative limit acts like 0, refusing every container but not bare scalars, so it is
        // reported as 0.
        result.error = "JSON nesting is deeper than the limit of " + std::to_string(maxDepth < 0 ? 0 : maxDepth) +
                       " levels";
    } catch (const std::exception& e) {
        result.value = nullptr;
        result.error = "malformed JSON: " + ExceptionText(e);
    }
    return result;
}

ParseResult ParseLimited(std::string_view text, const Limits& limits) {
    return ParseLimited(text, limits.maxBytes, limits.maxDepth);
}

std::string Dump(const Value& value, int indent) {
    return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string Dump(const nlohmann::json& value, int indent) {
    return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace Engine::Json
