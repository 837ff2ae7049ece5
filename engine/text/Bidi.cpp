/*
 * Rewrites rich text from logical into visual order, so that drawing it left to right reads
 * correctly. FixRightToLeft takes the tags out, has FriBidi reorder and shape each line, then
 * walks the visual order and writes the tags back around the characters they enclosed. Everything
 * is tied together by the logical index of a character: shaping overwrites characters in place and
 * never inserts or removes one, so the index stays valid for markers and enclosing tags until the
 * output is written.
 */
#include "engine/text/Bidi.h"

#include "engine/core/Log.h"
#include "engine/text/Utf8.h"

#include <fribidi.h>

#include <algorithm>
#include <iterator>
#include <cctype>
#include <numeric>
#include <vector>

namespace Engine::Bidi {
namespace {

constexpr size_t MaxTextBytes = 4 * 1024 * 1024;
// Counts bytes including both angle brackets; a longer run is treated as ordinary text.
constexpr size_t MaxTagLength = 128;
// Stands in for a tag that encloses nothing (a sprite, an empty pair, a stray
// closing tag) so it keeps a visual slot; it is neutral for the algorithm.
constexpr char32_t Placeholder = U'\uFFFC';

// One tag may be written several times, because reordering can split the characters it encloses
// into separate visual runs.
struct Tag {
    std::string name;      // lower case; "#rrggbb" shorthand is "color"
    std::string openText;
    std::string closeText; // empty while (or if never) closed
};

// The text with tags taken out: one entry per remaining character.
struct Stripped {
    // `chars`, `markers` and `enclosing` run in parallel and must grow together, which is why
    // StripTags appends only through addChar.
    std::u32string chars;
    std::vector<std::string> markers;        // tag text a placeholder stands for
    // Values are indices into `tags`, so two tags with equal text stay distinct.
    std::vector<std::vector<int>> enclosing; // open tags around each character, outermost first
    std::vector<Tag> tags;
};

bool IsStandaloneTag(std::string_view name) {
    return name == "sprite" || name == "br" || name == "space" || name == "page";
}

bool IsKnownTag(std::string_view name) {
    static constexpr std::string_view names[] = {
        "b", "i", "u", "s", "color", "size", "font", "material", "mark", "sup", "sub",
        "link", "align", "alpha", "cspace", "indent", "line-height", "line-indent", "lowercase", "uppercase",
        "smallcaps", "margin", "mspace", "nobr", "noparse", "pos", "rotate", "style", "voffset", "width",
        "gradient", "allcaps"};
    return IsStandaloneTag(name) || std::find(std::begin(names), std::end(names), name) != std::end(names);
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char matters: std::tolower is undefined for the negative values that
    // UTF-8 bytes can have as plain char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// If a rich-text tag starts at `pos` (a '<'), its length and its name; a '<'
// that does not start a known tag is ordinary text.
struct TagMatch {
    // Zero means no tag starts here.
    size_t length = 0;
    bool closing = false;
    std::string name;
};

TagMatch MatchTag(std::string_view text, size_t pos) {
    const size_t limit = std::min(text.size(), pos + MaxTagLength);
    size_t end = pos + 1;
    while (end < limit && text[end] != '>' && text[end] != '<' && text[end] != '\n') ++end;
    // Another '<' or a newline ends the search, so in "a < b <i>" the first '<' stays text and the
    // second is still matched.
    if (end >= limit || text[end] != '>') return {};
    std::string_view body = text.substr(pos + 1, end - pos - 1);
    TagMatch match;
    match.length = end - pos + 1;
    if (!body.empty() && body[0] == '/') {
        match.closing = true;
        body.remove_prefix(1);
    }
    // Shorthand takes the name "color" so that a later "</color>" finds it. The digits are not
    // checked.
    if (!match.closing && body.size() > 1 && body[0] == '#') {
        match.name = "color";
        return match;
    }
    // The name ends at '=' or a space: "<size=20>" gives "size". Without either, the whole body is
    // the name.
    const size_t nameEnd = std::min(body.find_first_of("= "), body.size());
    match.name = Lower(body.substr(0, nameEnd));
    // A closing tag may hold nothing but its name; "</b >" remains text.
    if (match.closing && nameEnd != body.size()) return {};
    if (!IsKnownTag(match.name)) return {};
    return match;
}

Stripped StripTags(std::string_view text) {
    Stripped s;
    std::vector<int> open;
    // Parallel to `open`; both must be pushed and erased at the same index.
    std::vector<size_t> openedAt; // character count when each open tag was opened
    const auto addChar = [&](char32_t c, std::string marker) {
        s.chars.push_back(c);
        s.markers.push_back(std::move(marker));
        s.enclosing.push_back(open);
    };
    size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == '<') {
            TagMatch m = MatchTag(text, pos);
            if (m.length > 0) {
                std::string tagText(text.substr(pos, m.length));
                pos += m.length;
                if (!m.closing && IsStandaloneTag(m.name)) {
                    addChar(Placeholder, std::move(tagText));
                } else if (!m.closing) {
                    s.tags.push_back({m.name, std::move(tagText), {}});
                    open.push_back(static_cast<int>(s.tags.size() - 1));
                    openedAt.push_back(s.chars.size());
                } else {
                    // Searches from the innermost tag outwards, so nested tags of one name close
                    // in the right order. The match need not be innermost: in "<b><i>x</b>y</i>",
                    // y is left enclosed by i alone.
                    auto it = std::find_if(open.rbegin(), open.rend(), [&](int id) { return s.tags[id].name == m.name; });
                    if (it == open.rend()) {
                        addChar(Placeholder, std::move(tagText));
                        continue;
                    }
                    // Turns the reverse iterator into a forward index: with three open tags, a
                    // match on the innermost has distance 3 and gives index 2.
                    const size_t index = static_cast<size_t>(std::distance(it, open.rend()) - 1);
                    Tag& tag = s.tags[static_cast<size_t>(*it)];
                    // Must be read before a placeholder is added, since that changes the count.
                    // The tag is also erased from `open` first, so that the placeholder is not
                    // enclosed by the very tag whose text it carries.
                    const bool empty = openedAt[index] == s.chars.size();
                    open.erase(open.begin() + static_cast<std::ptrdiff_t>(index));
                    openedAt.erase(openedAt.begin() + static_cast<std::ptrdiff_t>(index));
                    if (empty)
                        addChar(Placeholder, tag.openText + tagText);
                    else
                        tag.closeText = std::move(tagText);
                }
                continue;
            }
        }
        const char32_t c = Utf8::DecodeNext(text, pos);
        addChar(c, {});
    }
    // Tags opened after the last character still need a place to be written.
    std::string trailing;
    std::vector<int> stillOpen;
    for (size_t i = 0; i < open.size(); ++i) {
        if (openedAt[i] == s.chars.size())
            trailing += s.tags[static_cast<size_t>(open[i])].openText;
        else
            stillOpen.push_back(open[i]);
    }
    if (!trailing.empty()) {
        // Drops the trailing tags from the enclosing list, otherwise they would be written once as
        // enclosing tags and again as the marker.
        open = stillOpen;
        addChar(Placeholder, std::move(trailing));
    }
    return s;
}

bool IsLineBreak(char32_t c) { return c == U'\n' || c == U'\r' || c == U'\u2029'; }

bool IsBidiControl(char32_t c) {
    return c == U'\u200E' || c == U'\u200F' || c == U'\u061C' || (c >= U'\u202A' && c <= U'\u202E') ||
           (c >= U'\u2066' && c <= U'\u2069');
}

// Arabic numbers and explicit right-to-left controls count as well as letters, since they too can
// change the order.
bool NeedsBidi(char32_t c) {
    const FriBidiCharType type = fribidi_get_bidi_type(c);
    return type == FRIBIDI_TYPE_RTL || type == FRIBIDI_TYPE_AL || type == FRIBIDI_TYPE_AN ||
           type == FRIBIDI_TYPE_RLE || type == FRIBIDI_TYPE_RLO || type == FRIBIDI_TYPE_RLI;
}

// Reorders one paragraph in place: shapes `chars[begin, end)` and appends
// the logical indices of its characters in visual order to `order`.
void ReorderParagraph(std::u32string& chars, size_t begin, size_t end, bool rtlBase, bool shapeArabic,
                      std::vector<size_t>& order) {
    const auto n = static_cast<FriBidiStrIndex>(end - begin);
    // Empty lines occur, for example between the two characters of "\r\n".
    if (n == 0) return;
    FriBidiChar* str = reinterpret_cast<FriBidiChar*>(chars.data() + begin);
    static_assert(sizeof(FriBidiChar) == sizeof(char32_t));
    std::vector<FriBidiCharType> types(static_cast<size_t>(n));
    std::vector<FriBidiBracketType> brackets(static_cast<size_t>(n));
    std::vector<FriBidiLevel> levels(static_cast<size_t>(n));
    std::vector<FriBidiStrIndex> map(static_cast<size_t>(n));
    // fribidi_reorder_line permutes the map it is given, so it has to start as the identity.
    std::iota(map.begin(), map.end(), 0);

    fribidi_get_bidi_types(str, n, types.data());
    fribidi_get_bracket_types(str, n, types.data(), brackets.data());
    FriBidiParType base = rtlBase ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
    bool ok = fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data()) != 0;
    if (ok) {
        if (shapeArabic) {
            std::vector<FriBidiArabicProp> joining(static_cast<size_t>(n));
            fribidi_get_joining_types(str, n, joining.data());
            fribidi_join_arabic(types.data(), n, levels.data(), joining.data());
            // Picks the joined letter forms and mirrors brackets. Where two letters become one
            // ligature, the spare slot receives a filler, which keeps the length at n.
            fribidi_shape(FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC, levels.data(), n, joining.data(), str);
        } else {
            // Without Arabic shaping, brackets in right-to-left runs still need swapping, or "("
            // would appear facing the wrong way.
            fribidi_shape(FRIBIDI_FLAG_SHAPE_MIRRORING, levels.data(), n, nullptr, str);
        }
        ok = fribidi_reorder_line(FRIBIDI_FLAGS_DEFAULT, types.data(), n, 0, base, levels.data(), nullptr, map.data()) != 0;
    }
    if (!ok) {
        Log::Warning("Bidi: reordering failed; text left in logical order");
        // The map may be partly permuted by now; resetting it ensures each character is still
        // listed exactly once.
        std::iota(map.begin(), map.end(), 0);
    }
    // The map counts from the start of the line: with `begin` 4, {2, 1, 0} becomes 6, 5, 4.
    for (FriBidiStrIndex logical : map) order.push_back(begin + static_cast<size_t>(logical));
}

} // namespace

bool ContainsRightToLeft(std::string_view text) {
    for (char32_t c : Utf8::CodePoints(text))
        if (NeedsBidi(c)) return true;
    return false;
}

std::string FixRightToLeft(std::string_view text, bool rtlBaseDirection, bool shapeArabic) {
    // Text with nothing to reorder is returned byte for byte, without its tags being parsed.
    if (!ContainsRightToLeft(text)) return std::string(text);
    if (text.size() > MaxTextBytes) {
        Log::Warning("Bidi: text of " + std::to_string(text.size()) + " bytes is too long to reorder");
        return std::string(text);
    }

    Stripped s = StripTags(text);
    // Shaping overwrites `s.chars`; the output loop needs the source characters to tell fillers
    // and controls apart from what was typed.
    const std::u32string original = s.chars;
    std::vector<size_t> order;
    order.reserve(s.chars.size());
    size_t lineStart = 0;
    // Runs one step past the end so that the last line, which has no break after it, is reordered
    // too.
    for (size_t i = 0; i <= s.chars.size(); ++i) {
        // Placeholders never break a line, so markers can be looked up by index later.
        if (i == s.chars.size() || (IsLineBreak(s.chars[i]) && s.markers[i].empty())) {
            ReorderParagraph(s.chars, lineStart, i, rtlBaseDirection, shapeArabic, order);
            // The break keeps its place after its line: two Hebrew letters, a newline and two more
            // give the order 1, 0, 2, 4, 3.
            if (i < s.chars.size()) order.push_back(i);
            lineStart = i + 1;
        }
    }

    std::string out;
    out.reserve(text.size() + 16);
    std::vector<int> current;
    const auto closeText = [&](int id) {
        const Tag& tag = s.tags[static_cast<size_t>(id)];
        // A tag never closed in the source still needs an end when the visual order leaves it, so
        // one is made from its name.
        return tag.closeText.empty() ? "</" + tag.name + ">" : tag.closeText;
    };
    for (size_t logical : order) {
        const char32_t c = s.chars[logical];
        // Joined ligatures leave a filler behind; directional controls have done their work.
        if (c == FRIBIDI_CHAR_FILL && original[logical] != FRIBIDI_CHAR_FILL) continue;
        if (IsBidiControl(original[logical])) continue;
        const std::vector<int>& wanted = s.enclosing[logical];
        // Tags shared with the previous character stay open. Going from {0, 1} to {0, 2}, tag 1 is
        // closed, tag 2 opened and tag 0 left untouched.
        size_t common = 0;
        while (common < current.size() && common < wanted.size() && current[common] == wanted[common]) ++common;
        for (size_t k = current.size(); k > common; --k) out += closeText(current[k - 1]);
        for (size_t k = common; k < wanted.size(); ++k) out += s.tags[static_cast<size_t>(wanted[k])].openText;
        current = wanted;
        if (!s.markers[logical].empty())
            out += s.markers[logical];
        else
            Utf8::Append(out, c);
    }
    // A tag left open in the source stays open.
    for (size_t k = current.size(); k > 0; --k) {
        const Tag& tag = s.tags[static_cast<size_t>(current[k - 1])];
        out += tag.closeText;
    }
    return out;
}

bool IsRightToLeftLanguage(std::string_view languageCode) {
    // Only the part before '-' or '_' counts, in any case: "ar-EG" and "AR_eg" both give "ar".
    const std::string code = Lower(languageCode.substr(0, languageCode.find_first_of("-_")));
    return code == "ar" || code == "he" || code == "fa" || code == "ur";
}

} // namespace Engine::Bidi
