#pragma once
// JSON text in and out. Text from outside (files, the network) is parsed with a size and a
// nesting limit and never throws; the value type keeps keys in the order they were written.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace Engine::Json {

// Ordered, because key order is part of our formats (declared field order, base fields first).
using Value = nlohmann::ordered_json;

struct Limits {
    std::size_t maxBytes = 16u * 1024u * 1024u;
    // Levels of arrays and objects: "[[1]]" is 2 deep, a bare number 0.
    int maxDepth = 128;
};

struct ParseResult {
    bool ok = false;
    Value value;
    std::string error;
    explicit operator bool() const { return ok; }
};

// Rejects texts over maxBytes, nesting deeper than maxDepth (checked as the parser goes, so
// hostile nesting costs no stack), and malformed or truncated text, with a readable error.
ParseResult ParseLimited(std::string_view text, std::size_t maxBytes, int maxDepth);
ParseResult ParseLimited(std::string_view text, const Limits& limits = {});

// Compact unless an indent is given. Never throws: bytes that are not UTF-8 are written as
// U+FFFD, and NaN and infinities (which JSON cannot hold) as null.
std::string Dump(const Value& value, int indent = -1);
std::string Dump(const nlohmann::json& value, int indent = -1);

// nlohmann's exception texts without their "[json.exception.x.n] " prefix.
std::string ExceptionText(const std::exception& e);

} // namespace Engine::Json
