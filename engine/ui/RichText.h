#pragma once
// Rich text: <b>, <i>, <color=...> and <size=N> tags turned into runs of
// plain text with one style each. Tags nest; a closing tag ends the innermost
// open tag of its kind. Anything that is not a well-formed known tag (an
// unknown tag, a bad colour, a closing tag with nothing open) stays in the
// text as written, so a typo shows rather than swallowing text.
// Colours: #rgb, #rgba, #rrggbb, #rrggbbaa, or a name (red, green, blue,
// white, black, yellow, orange, grey/gray, cyan, magenta, purple, brown,
// lime, navy, teal, silver, maroon, olive). Sizes are in canvas units.
#include "engine/core/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct TextStyle {
    Color color = Color::white();
    float size = 14;
    bool bold = false;
    bool italic = false;
    bool operator==(const TextStyle& other) const = default;
};

struct TextRun {
    std::string text;
    TextStyle style;
    bool operator==(const TextRun& other) const = default;
};

class RichText {
public:
    // Adjacent runs of the same style are merged; empty runs are dropped.
    static std::vector<TextRun> Parse(std::string_view text, const TextStyle& base);
    // The text without its (well-formed) tags.
    static std::string StripTags(std::string_view text);
    // Upper case for ASCII and Latin-1 letters; other text is kept.
    static std::string ToUpper(std::string_view text);
    static bool TryParseColor(std::string_view value, Color& out);
};

} // namespace Engine
