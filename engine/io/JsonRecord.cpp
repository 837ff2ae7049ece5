/*
 * Builds the error texts for record reading, growing the field path from the innermost name
 * outwards as each enclosing level adds its prefix.
 */
#include "engine/io/JsonRecord.h"

namespace Engine::Json::Detail {

void ReadError::PrefixName(std::string_view name) {
    if (path.empty())
        path = std::string(name);
    else if (path[0] == '[')
        path = std::string(name) + path;
    else
        path = std::string(name) + "." + path;
}

// From "_id", index 2 gives "[2]._id"; PrefixName("_items") then yields "_items[2]._id", with no
// dot before the bracket.
void ReadError::PrefixIndex(std::size_t index) {
    std::string segment = "[" + std::to_string(index) + "]";
    if (path.empty() || path[0] == '[')
        path = segment + path;
    else
        path = segment + "." + path;
}

std::string ReadError::Text() const {
    if (path.empty()) return message;
    return "field '" + path + "': " + message;
}

std::string Expected(std::string_view kind, const Value& json) {
    return "expected " + std::string(kind) + ", got " + json.type_name();
}

std::string OutOfRange(const Value& json, std::string_view typeName) {
    return "number " + Dump(json) + " is out of range for " + std::string(typeName);
}

} // namespace Engine::Json::Detail
