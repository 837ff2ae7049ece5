/*
 * Turns tagged text into styled runs in one pass from left to right. Parse collects characters in
 * a pending buffer and hands each '<...>' candidate to ParseTag; a recognised tag goes to
 * Parser::Apply, which flushes the buffer under the current style before it changes the style
 * stack. A tag that either of them refuses is copied as ordinary text. StripTags is Parse with the
 * styles thrown away, so both agree on what counts as a tag.
 */
#include "engine/ui/RichText.h"

#include "engine/text/Utf8.h"

#include <charconv>
#include <cctype>
#include <optional>

namespace Engine {

namespace {

enum class TagKind { Bold, Italic, Color, Size };

struct Tag {
    TagKind kind;
    bool closing = false;
    Color color;
    float size = 0;
};

// The cast to unsigned char is needed because tolower is undefined for negative values, which
// bytes from 0x80 up become where char is signed.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// `body` is what lies between '<' and '>'.
std::optional<Tag> ParseTag(std::string_view body) {
    Tag tag{TagKind::Bold};
    if (!body.empty() && body.front() == '/') {
        tag.closing = true;
        body.remove_prefix(1);
    }
    const size_t eq = body.find('=');
    // With no '=' eq is npos and substr takes the whole body. Spaces are not trimmed, so "b " is
    // an unknown name and that tag stays as text.
    const std::string name = Lower(body.substr(0, eq));
    const std::string_view value = eq == std::string_view::npos ? std::string_view{} : Unquote(body.substr(eq + 1));
    const bool hasValue = eq != std::string_view::npos;
    if (name == "b" || name == "i") {
        if (hasValue) return std::nullopt;
        tag.kind = name == "b" ? TagKind::Bold : TagKind::Italic;
        return tag;
    }
    if (name == "color") {
        tag.kind = TagKind::Color;
        if (tag.closing) return hasValue ? std::nullopt : std::optional<Tag>(tag);
        if (!hasValue || !RichText::TryParseColor(value, tag.color)) return std::nullopt;
        return tag;
    }
    if (name == "size") {
        tag.kind = TagKind::Size;
        if (tag.closing) return hasValue ? std::nullopt : std::optional<Tag>(tag);
        float size = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), size);
        // The whole value must be a number: "12px" stops at 'p' and is refused. Writing !(size >
        // 0) also refuses NaN, and the upper limit refuses infinity.
        if (!hasValue || ec != std::errc() || end != value.data() + value.size() || !(size > 0) || size > 10000)
            return std::nullopt;
        tag.size = size;
        return tag;
    }
    return std::nullopt;
}

// Invariant: stack holds one more style than open, because stack[0] is the base style and stack[i
// + 1] is the style in force after open[i].
struct Parser {
    std::vector<TextRun> runs;
    std::vector<TextStyle> stack;
    std::vector<TagKind> open;
    std::string pending;

    void Flush() {
        if (pending.empty()) return;
        // A tag opened and closed with nothing inside leaves the style as it was, so the text on
        // both sides joins into one run.
        if (!runs.empty() && runs.back().style == stack.back())
            runs.back().text += pending;
        else
            runs.push_back(TextRun{pending, stack.back()});
        pending.clear();
    }

    bool Apply(const Tag& tag) {
        if (tag.closing) {
            // Ends the innermost open tag of this kind; the ones opened inside it end too.
            for (size_t i = open.size(); i-- > 0;) {
                if (open[i] != tag.kind) continue;
                Flush();
                open.resize(i);
                // With bold and then italic open, a closing bold matches at i = 0: open becomes
                // empty, stack shrinks to the base style, and the italic ends along with the bold.
                stack.resize(i + 1);
                return true;
            }
            return false;
        }
        Flush();
        TextStyle next = stack.back();
        switch (tag.kind) {
        case TagKind::Bold: next.bold = true; break;
        case TagKind::Italic: next.italic = true; break;
        case TagKind::Color: next.color = tag.color; break;
        case TagKind::Size: next.size = tag.size; break;
        }
        stack.push_back(next);
        open.push_back(tag.kind);
        return true;
    }
};

struct NamedColor {
    const char* name;
    uint32_t rgb;
};

constexpr NamedColor NamedColors[] = {
    {"red", 0xFF0000},    {"green", 0x008000},  {"blue", 0x0000FF},   {"white", 0xFFFFFF},  {"black", 0x000000},
    {"yellow", 0xFFFF00}, {"orange", 0xFFA500}, {"grey", 0x808080},   {"gray", 0x808080},   {"cyan", 0x00FFFF},
    {"magenta", 0xFF00FF}, {"purple", 0x800080}, {"brown", 0xA52A2A}, {"lime", 0x00FF00},   {"navy", 0x000080},
    {"teal", 0x008080},   {"silver", 0xC0C0C0}, {"maroon", 0x800000}, {"olive", 0x808000},
};

} // namespace

bool RichText::TryParseColor(std::string_view value, Color& out) {
    if (value.empty()) return false;
    if (value.front() == '#') return Color::TryParseHex(value, out);
    const std::string lower = Lower(value);
    for (const auto& named : NamedColors) {
        if (lower == named.name) {
            out = Color::FromHex(named.rgb);
            return true;
        }
    }
    return false;
}

std::vector<TextRun> RichText::Parse(std::string_view text, const TextStyle& base) {
    Parser p;
    p.stack.push_back(base);
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            const size_t close = text.find('>', i + 1);
            const size_t nextOpen = text.find('<', i + 1);
            // A '<' can start a tag only if its '>' comes before the next '<'. A stray less-than
            // sign therefore stays text and does not swallow the tag after it.
            if (close != std::string_view::npos && (nextOpen == std::string_view::npos || close < nextOpen)) {
                if (auto tag = ParseTag(text.substr(i + 1, close - i - 1)); tag && p.Apply(*tag)) {
                    i = close + 1;
                    continue;
                }
            }
        }
        p.pending += text[i];
        ++i;
    }
    p.Flush();
    return p.runs;
}

std::string RichText::StripTags(std::string_view text) {
    std::string out;
    for (const TextRun& run : Parse(text, TextStyle{})) out += run.text;
    return out;
}

std::string RichText::ToUpper(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : Utf8::CodePoints(text)) {
        // Subtracting 32 works for the Latin-1 letters too: 0xE9 becomes 0xC9. 0xF7 is the
        // division sign, and 0xFF has its capital outside Latin-1, at 0x178. 0xDF lies below the
        // range and is kept.
        if (cp >= 'a' && cp <= 'z')
            cp -= 32;
        else if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7)
            cp -= 32;
        else if (cp == 0xFF)
            cp = 0x178;
        Utf8::Append(out, cp);
    }
    return out;
}

} // namespace Engine
