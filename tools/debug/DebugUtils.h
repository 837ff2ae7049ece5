#pragma once
// Texts of collections for debug messages: "null" for none, else the elements
// between braces, joined by ", " ("{1, 2, 3}"; a map's entries as "key:value",
// in its own order: "{a:1, b:2}").
#include <sstream>
#include <string>
#include <vector>

namespace Ticwork::Tools::Common::Debug::DebugUtils {

namespace Detail {
template <class T>
void Write(std::ostringstream& out, const T& value) {
    out << value;
}
inline void Write(std::ostringstream& out, bool value) { out << (value ? "True" : "False"); }

template <class Range, class WriteOne>
std::string Join(const Range& range, WriteOne writeOne) {
    std::ostringstream out;
    out << '{';
    bool first = true;
    for (const auto& element : range) {
        if (!first) out << ", ";
        first = false;
        writeOne(out, element);
    }
    out << '}';
    return out.str();
}
} // namespace Detail

// A sequence (vector, array, list): its elements' own texts.
template <class Sequence>
std::string ToString(const Sequence* array) {
    if (array == nullptr) return "null";
    return Detail::Join(*array, [](std::ostringstream& out, const auto& element) { Detail::Write(out, element); });
}

// A map of any key and value kinds, in its enumeration order.
template <class Map>
    requires requires(const Map& map) { map.begin()->first; map.begin()->second; }
std::string ToString(const Map* dictionary) {
    if (dictionary == nullptr) return "null";
    return Detail::Join(*dictionary, [](std::ostringstream& out, const auto& entry) {
        Detail::Write(out, entry.first);
        out << ':';
        Detail::Write(out, entry.second);
    });
}

} // namespace Ticwork::Tools::Common::Debug::DebugUtils
