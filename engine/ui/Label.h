#pragma once
// Label: text on a canvas, with rich text tags (see RichText.h), an optional
// upper-case display, word wrap, alignment in its rect, and auto-size (the
// largest whole font size between min and max at which the text fits).
//
// The font is a FontRegistry name (empty: the default). With a font term set
// and the term translated for the current language, the translation names the
// font instead, so each language can show in its own script.
//
// Right to left: each laid-out line shows its code points in reverse order
// (tags keep styling the same characters), placed from the line's right end,
// and the horizontal alignment is mirrored (left becomes right).
//
// maxVisibleCharacters reveals the text letter by letter: only the first N
// code points of the displayed text (tags excluded; spaces and line breaks
// count) are drawn, -1 draws all. The layout is that of the whole text, so
// the revealed letters never move.
// Layout happens in canvas units against the renderer's text measurement
// (a fixed estimate headless), and is cached until the text, the style or
// the rect size changes.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/MathJson.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RichText.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// Text laid out in a rect: positions are canvas units from the rect's top-left
// corner, y down (the order lines are read in).
struct TextLayout {
    struct Segment {
        std::string text;
        TextStyle style;
        float x = 0;
        float y = 0;
        float width = 0;
        int line = 0;
        // Code points of the displayed text this segment shows: from firstChar, charCount of them.
        int firstChar = 0;
        int charCount = 0;
        // Right to left: `text` holds those code points last first.
        bool reversed = false;
    };
    std::vector<Segment> segments;
    int lineCount = 0;
    float width = 0;
    float height = 0;
    // The base font size used (differs from fontSize when auto-sized).
    float fontSize = 0;
    // The font name it was measured with.
    std::string font;
};

class Label : public ComponentImpl<Label, Graphic>, public ILayoutElement {
public:
    Label() = default;
    Label(const Label& other);

    const std::string& text() const { return _text; }
    void SetText(std::string text);
    float fontSize() const { return _fontSize; }
    void SetFontSize(float size);
    bool bold() const { return _bold; }
    void SetBold(bool bold);
    bool richText() const { return _richText; }
    void SetRichText(bool enabled);
    bool upperCase() const { return _upperCase; }
    void SetUpperCase(bool enabled);
    TextAnchor alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment);
    bool wordWrap() const { return _wordWrap; }
    void SetWordWrap(bool wrap);
    float lineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing);

    // A FontRegistry name ("Fonts/DejaVuSans"); empty for the default font.
    const std::string& font() const { return _font; }
    void SetFont(std::string font);
    // A localisation term whose translation in the current language names the font; empty for none.
    const std::string& fontTerm() const { return _fontTerm; }
    void SetFontTerm(std::string term);
    // The font the text is shown in now: the font term's translation, else font().
    std::string resolvedFont() const;

    bool rightToLeft() const { return _rightToLeft; }
    void SetRightToLeft(bool enabled);
    // Code points drawn from the start of the displayed text; -1 for all (other negatives too).
    int maxVisibleCharacters() const { return _maxVisibleCharacters; }
    void SetMaxVisibleCharacters(int count);
    // Code points of the displayed text (what maxVisibleCharacters counts).
    int characterCount() const;

    bool autoSize() const { return _autoSize; }
    void SetAutoSize(bool enabled);
    float minFontSize() const { return _minFontSize; }
    float maxFontSize() const { return _maxFontSize; }
    // Both positive; a reversed range is swapped.
    void SetAutoSizeRange(float minSize, float maxSize);

    // The text as shown: tags parsed (when rich text is on), upper-cased when asked.
    const std::vector<TextRun>& runs() const;
    std::string displayedText() const;
    // The font size the text is shown at in the current rect.
    float resolvedFontSize() const { return Layout().fontSize; }
    const TextLayout& Layout() const;

    float preferredWidth() const override;
    float preferredHeight() const override;

    void Draw(RenderDevice& renderer, const UiDrawState& state) override;

private:
    void Changed();
    TextLayout LayoutAt(float fontSize, float maxWidth) const;

    std::string _text;
    float _fontSize = 14;
    bool _bold = false;
    bool _richText = true;
    bool _upperCase = false;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    bool _wordWrap = true;
    float _lineSpacing = 1;
    bool _autoSize = false;
    float _minFontSize = 10;
    float _maxFontSize = 40;
    std::string _font;
    std::string _fontTerm;
    bool _rightToLeft = false;
    int _maxVisibleCharacters = -1;

    // Caches, rebuilt on change.
    mutable bool _runsValid = false;
    mutable std::vector<TextRun> _runs;
    mutable Color _runsColor;
    mutable uint64_t _version = 1;
    mutable uint64_t _layoutVersion = 0;
    mutable Vector2 _layoutSize{-1, -1};
    mutable std::string _layoutFont;
    mutable TextLayout _layout;

public:
    ENGINE_JSON_FIELDS(Label, Graphic, _text, _fontSize, _bold, _richText, _upperCase, _alignment, _wordWrap,
                       _lineSpacing, _autoSize, _minFontSize, _maxFontSize, _font, _fontTerm, _rightToLeft,
                       _maxVisibleCharacters)
};

} // namespace Engine
