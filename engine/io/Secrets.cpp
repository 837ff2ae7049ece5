/*
 * Holds secret values in one process-wide map and blanks them out of log text. Redact works on a
 * copy of the text in two passes: first it replaces the held values, then MaskFields looks for
 * quoted field names that IsSecretFieldName knows and has MaskValue blank what follows the colon.
 * The map is touched only under its mutex, and the text work is done after the lock is released.
 */
#include "engine/io/Secrets.h"

#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <vector>

namespace Engine {
namespace {

struct Held {
    std::mutex mutex;
    std::map<std::string, std::string, std::less<>> values;
};

Held& TheHeld() {
    static Held* held = new Held(); // never destroyed: logging may happen during static teardown
    return *held;
}

// Entries must be in lower case: IsSecretFieldName lowers only the name it is given, so a capital
// here would never match.
constexpr std::array<std::string_view, 10> kSecretFields = {
    "sessionticket", "x-authorization", "customid",       "secretkey", "x-secretkey",
    "accesstoken",   "serverauthcode",  "entitytoken",    "password",  "authorization",
};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Backslashes then a quote at `at`: the quote as it stands at one level of
// JSON-in-a-string. Gives the count of backslashes, or -1.
int QuoteAt(const std::string& text, std::size_t at) {
    // A plain quote gives 0, \" gives 1, and JSON quoted twice, with \\\" in the text, gives 3.
    std::size_t p = at;
    while (p < text.size() && text[p] == '\\') ++p;
    if (p >= text.size() || text[p] != '"') return -1;
    return static_cast<int>(p - at);
}

// Masks the value that starts at `p` (a text, a bare number, or an array of
// them) at quoting `level`; gives where scanning goes on.
std::size_t MaskValue(std::string& text, std::size_t p, int level, bool inArray = false) {
    const std::string mask(Secrets::Mask);
    if (!inArray && p < text.size() && text[p] == '[') {
        ++p;
        for (;;) {
            while (p < text.size() && IsBlank(text[p])) ++p;
            if (p >= text.size() || text[p] == ']') return p;
            p = MaskValue(text, p, level, true);
            while (p < text.size() && IsBlank(text[p])) ++p;
            if (p >= text.size() || text[p] != ',') return p;
            ++p;
        }
    }
    std::size_t valueStart = p;
    std::size_t valueEnd = p;
    std::size_t after = 0;
    // The opening quote must have as many backslashes as the quote that closed the name: in
    // {\"password\":\"ab\"} both are at level 1.
    if (QuoteAt(text, p) == level) {
        // A text value: up to the quote of the same level (to the end when cut off).
        valueStart = p + static_cast<std::size_t>(level) + 1;
        const std::string close = std::string(static_cast<std::size_t>(level), '\\') + '"';
        valueEnd = valueStart;
        if (level == 0) {
            while (valueEnd < text.size() && text[valueEnd] != '"') valueEnd += text[valueEnd] == '\\' ? 2 : 1;
            // A step over a backslash takes two bytes and can land one past the end when the text
            // is cut off right after it.
            valueEnd = std::min(valueEnd, text.size());
        } else {
            valueEnd = std::min(text.find(close, valueStart), text.size());
        }
        // Counts the closing quote in, so that MaskFields does not take it for the start of a
        // name.
        after = close.size();
    } else {
        // A bare value: numbers are masked, null and booleans hide nothing.
        while (valueEnd < text.size() &&
               std::string_view(",}] \t\r\n\\\"[{").find(text[valueEnd]) == std::string_view::npos)
            ++valueEnd;
        const std::string_view bare = std::string_view(text).substr(valueStart, valueEnd - valueStart);
        if (bare == "null" || bare == "true" || bare == "false") return valueEnd;
    }
    if (valueEnd > valueStart) {
        text.replace(valueStart, valueEnd - valueStart, mask);
        // The replacement can change the length, so the end is worked out again: in "customId":
        // 12345678 the value starts at offset 12 and ends at 20 before, at 15 after.
        valueEnd = valueStart + mask.size();
    }
    return std::min(valueEnd + after, text.size());
}

void MaskFields(std::string& text) {
    std::size_t i = 0;
    while ((i = text.find('"', i)) != std::string::npos) {
        const std::size_t keyStart = i + 1;
        std::size_t keyEnd = keyStart;
        while (keyEnd < text.size() && IsNameChar(text[keyEnd])) ++keyEnd;
        const int level = keyEnd > keyStart ? QuoteAt(text, keyEnd) : -1;
        if (level < 0 || !Secrets::IsSecretFieldName(std::string_view(text).substr(keyStart, keyEnd - keyStart))) {
            i = keyStart;
            continue;
        }
        std::size_t p = keyEnd + static_cast<std::size_t>(level) + 1;
        while (p < text.size() && IsBlank(text[p])) ++p;
        if (p >= text.size() || text[p] != ':') {
            // A known name with no colon after it is not a field; p is already past its closing
            // quote, so the scan still moves forward.
            i = p;
            continue;
        }
        ++p;
        while (p < text.size() && IsBlank(text[p])) ++p;
        i = std::max(MaskValue(text, p, level), p);
    }
}

} // namespace

void Secrets::Set(std::string_view slot, std::string_view value) {
    Held& held = TheHeld();
    std::lock_guard lock(held.mutex);
    // A value that is too short also drops the slot's earlier one: after "abcd", setting "xyz"
    // leaves the slot empty, not holding "abcd".
    if (value.size() < MinValueBytes) {
        if (auto it = held.values.find(slot); it != held.values.end()) held.values.erase(it);
        return;
    }
    held.values.insert_or_assign(std::string(slot), std::string(value));
}

void Secrets::Clear() {
    Held& held = TheHeld();
    std::lock_guard lock(held.mutex);
    held.values.clear();
}

bool Secrets::IsSecretFieldName(std::string_view name) {
    for (std::string_view field : kSecretFields) {
        // Whole names only: "mypassword" has 10 letters against 8 for "password" and does not
        // match.
        if (field.size() != name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; same && i < name.size(); ++i) same = Lower(name[i]) == field[i];
        if (same) return true;
    }
    return false;
}

std::string Secrets::Redact(std::string_view text) {
    std::string out(text);
    std::vector<std::string> values;
    {
        Held& held = TheHeld();
        std::lock_guard lock(held.mutex);
        values.reserve(held.values.size());
        for (const auto& [slot, value] : held.values) values.push_back(value);
    }
    // Longest first, so a value that holds another is hidden whole.
    std::sort(values.begin(), values.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    // With "abcd" and "abcdef" both held, taking the shorter first would turn "abcdef" into
    // "***ef".
    for (const std::string& value : values) {
        // The search resumes behind the mask just written, so replaced text is not scanned again
        // for this value.
        for (std::size_t at = out.find(value); at != std::string::npos; at = out.find(value, at + Mask.size()))
            out.replace(at, value.size(), Mask);
    }
    if (out.find('"') != std::string::npos) MaskFields(out);
    return out;
}

} // namespace Engine
