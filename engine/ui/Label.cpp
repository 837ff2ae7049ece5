#include "engine/ui/Label.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/text/Localization.h"
#include "engine/text/Utf8.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextShadow.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

namespace {

// Wrapping and fitting leave this much slack for float noise in measurements.
constexpr float Slack = 0.01f;

ScreenPoint Measure(std::string_view text, const TextStyle& style) {
    return RenderDevice::Current().MeasureText(text, style.size, style.bold);
}

float LineHeightOf(const TextStyle& style) { return Measure("Ag", style).y; }

struct Piece {
    std::string text;
    TextStyle style;
    float width = 0;
    bool space = false;
    int firstChar = 0;
    int charCount = 0;
};

// Byte offset of the code point numbered `index` (the size when past the end).
size_t ByteOffsetOf(std::string_view text, int index) {
    size_t offset = 0;
    for (int i = 0; i < index && offset < text.size(); ++i) Utf8::DecodeNext(text, offset);
    return offset;
}

std::string ReversedCodePoints(std::string_view text) {
    std::u32string cps = Utf8::ToUtf32(text);
    std::reverse(cps.begin(), cps.end());
    return Utf8::FromUtf32(cps);
}

struct Line {
    std::vector<Piece> pieces;
    float height = 0;
    // Width without trailing spaces.
    float width = 0;
};

void Finish(Line& line, float fallbackHeight) {
    while (!line.pieces.empty() && line.pieces.back().space) line.pieces.pop_back();
    line.width = 0;
    line.height = 0;
    for (const Piece& p : line.pieces) {
        line.width += p.width;
        line.height = Mathf::Max(line.height, LineHeightOf(p.style));
    }
    if (line.height == 0) line.height = fallbackHeight;
}

} // namespace

Label::Label(const Label& other)
    : ComponentImpl<Label, Graphic>(other),
      _text(other._text),
      _fontSize(other._fontSize),
      _bold(other._bold),
      _richText(other._richText),
      _upperCase(other._upperCase),
      _alignment(other._alignment),
      _wordWrap(other._wordWrap),
      _lineSpacing(other._lineSpacing),
      _autoSize(other._autoSize),
      _minFontSize(other._minFontSize),
      _maxFontSize(other._maxFontSize),
      _font(other._font),
      _fontTerm(other._fontTerm),
      _rightToLeft(other._rightToLeft),
      _maxVisibleCharacters(other._maxVisibleCharacters) {}

void Label::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    Changed();
}

void Label::SetFontSize(float size) {
    if (!(size > 0)) {
        Log::Error("Label \"" + name() + "\": font size must be positive");
        return;
    }
    if (size == _fontSize) return;
    _fontSize = size;
    Changed();
}

void Label::SetBold(bool bold) {
    if (bold == _bold) return;
    _bold = bold;
    Changed();
}

void Label::SetRichText(bool enabled) {
    if (enabled == _richText) return;
    _richText = enabled;
    Changed();
}

void Label::SetUpperCase(bool enabled) {
    if (enabled == _upperCase) return;
    _upperCase = enabled;
    Changed();
}

void Label::SetAlignment(TextAnchor alignment) {
    if (alignment == _alignment) return;
    _alignment = alignment;
    ++_version; // placement only: the size stays
}

void Label::SetWordWrap(bool wrap) {
    if (wrap == _wordWrap) return;
    _wordWrap = wrap;
    Changed();
}

void Label::SetLineSpacing(float spacing) {
    if (!(spacing > 0)) {
        Log::Error("Label \"" + name() + "\": line spacing must be positive");
        return;
    }
    _lineSpacing = spacing;
    Changed();
}

void Label::SetAutoSize(bool enabled) {
    if (enabled == _autoSize) return;
    _autoSize = enabled;
    Changed();
}

void Label::SetAutoSizeRange(float minSize, float maxSize) {
    if (!(minSize > 0) || !(maxSize > 0)) {
        Log::Error("Label \"" + name() + "\": auto-size range must be positive");
        return;
    }
    if (minSize > maxSize) std::swap(minSize, maxSize);
    _minFontSize = minSize;
    _maxFontSize = maxSize;
    Changed();
}

void Label::SetFont(std::string font) {
    if (font == _font) return;
    _font = std::move(font);
    Changed();
}

void Label::SetFontTerm(std::string term) {
    if (term == _fontTerm) return;
    _fontTerm = std::move(term);
    Changed();
}

std::string Label::resolvedFont() const {
    if (!_fontTerm.empty()) {
        if (auto translated = LocalizationManager::Instance().TryTranslate(_fontTerm); translated && !translated->empty())
            return *translated;
    }
    return _font;
}

void Label::SetRightToLeft(bool enabled) {
    if (enabled == _rightToLeft) return;
    _rightToLeft = enabled;
    ++_version; // the lines keep their size
}

void Label::SetMaxVisibleCharacters(int count) { _maxVisibleCharacters = count < 0 ? -1 : count; }

int Label::characterCount() const {
    int count = 0;
    for (const TextRun& run : runs()) count += static_cast<int>(Utf8::CodePointCount(run.text));
    return count;
}

void Label::Changed() {
    _runsValid = false;
    ++_version;
    LayoutChanged();
}

const std::vector<TextRun>& Label::runs() const {
    // The base colour is the label's own, which changes through Graphic without telling us.
    if (_runsValid && _runsColor == color()) return _runs;
    if (_runsValid) ++_version;
    const TextStyle base{color(), _fontSize, _bold, false};
    if (_richText)
        _runs = RichText::Parse(_text, base);
    else
        _runs = _text.empty() ? std::vector<TextRun>{} : std::vector<TextRun>{TextRun{_text, base}};
    if (_upperCase)
        for (TextRun& run : _runs) run.text = RichText::ToUpper(run.text);
    _runsColor = color();
    _runsValid = true;
    return _runs;
}

std::string Label::displayedText() const {
    std::string out;
    for (const TextRun& run : runs()) out += run.text;
    return out;
}

TextLayout Label::LayoutAt(float fontSize, float maxWidth) const {
    const std::string font = resolvedFont();
    const TextFontScope fontScope(RenderDevice::Current(), font);
    const float scale = fontSize / _fontSize;
    TextStyle baseStyle{color(), fontSize, _bold, false};
    const float baseHeight = LineHeightOf(baseStyle);
    std::vector<Line> lines(1);
    auto place = [&](Piece piece) {
        Line& line = lines.back();
        if (piece.space) {
            if (line.pieces.empty() && lines.size() > 1 && line.height < 0) return; // wrapped line start
            line.pieces.push_back(std::move(piece));
            return;
        }
        float used = 0;
        bool hasWord = false;
        for (const Piece& p : line.pieces) {
            used += p.width;
            hasWord = hasWord || !p.space;
        }
        if (_wordWrap && hasWord && used + piece.width > maxWidth + Slack) {
            Finish(line, baseHeight);
            lines.emplace_back();
            lines.back().height = -1; // marks a soft break: leading spaces are dropped
        }
        lines.back().pieces.push_back(std::move(piece));
    };
    int charIndex = 0; // code points of the displayed text so far
    for (const TextRun& run : runs()) {
        TextStyle style = run.style;
        style.size = run.style.size * scale;
        const std::string& t = run.text;
        for (size_t i = 0; i < t.size();) {
            if (t[i] == '\n') {
                Finish(lines.back(), baseHeight);
                lines.emplace_back();
                ++i;
                ++charIndex;
                continue;
            }
            const bool space = t[i] == ' ';
            size_t j = i;
            while (j < t.size() && t[j] != '\n' && (t[j] == ' ') == space) ++j;
            Piece piece{t.substr(i, j - i), style, 0, space, charIndex, 0};
            piece.charCount = static_cast<int>(Utf8::CodePointCount(piece.text));
            charIndex += piece.charCount;
            piece.width = Measure(piece.text, style).x;
            place(std::move(piece));
            i = j;
        }
    }
    Finish(lines.back(), baseHeight);

    TextLayout layout;
    layout.fontSize = fontSize;
    layout.font = font;
    layout.lineCount = static_cast<int>(lines.size());
    float y = 0;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        float x = 0;
        for (const Piece& p : line.pieces) {
            auto& segs = layout.segments;
            if (!segs.empty() && segs.back().line == static_cast<int>(li) && segs.back().style == p.style) {
                segs.back().text += p.text;
                segs.back().width += p.width;
                segs.back().charCount += p.charCount;
            } else {
                segs.push_back(TextLayout::Segment{p.text, p.style, x, y, p.width, static_cast<int>(li), p.firstChar,
                                                   p.charCount, false});
            }
            x += p.width;
        }
        layout.width = Mathf::Max(layout.width, line.width);
        y += line.height * _lineSpacing;
    }
    layout.height = y;
    return layout;
}

const TextLayout& Label::Layout() const {
    RectTransform* rect = rectTransform();
    const Vector2 size = rect != nullptr ? rect->rect().size() : Vector2::zero();
    runs();
    // A font term follows the current language, which changes without telling the label.
    if (!_fontTerm.empty() && resolvedFont() != _layoutFont) ++_version;
    if (_layoutVersion == _version && _layoutSize.x == size.x && _layoutSize.y == size.y) return _layout;
    const float maxWidth = _wordWrap ? size.x : std::numeric_limits<float>::infinity();
    if (_autoSize) {
        auto fits = [&](const TextLayout& l) { return l.height <= size.y + Slack && l.width <= size.x + Slack; };
        int lo = Mathf::CeilToInt(_minFontSize), hi = Mathf::FloorToInt(_maxFontSize);
        if (hi < lo) hi = lo;
        int best = lo;
        while (lo <= hi) {
            const int mid = lo + (hi - lo) / 2;
            if (fits(LayoutAt(static_cast<float>(mid), maxWidth))) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        _layout = LayoutAt(static_cast<float>(best), maxWidth);
    } else {
        _layout = LayoutAt(_fontSize, maxWidth);
    }
    std::vector<float> lineWidths(static_cast<size_t>(_layout.lineCount), 0.0f);
    for (const auto& s : _layout.segments) lineWidths[static_cast<size_t>(s.line)] = s.x + s.width;
    if (_rightToLeft) {
        // Each line mirrored: the first characters at its right end, every segment's code points reversed.
        for (auto& s : _layout.segments) {
            s.x = lineWidths[static_cast<size_t>(s.line)] - s.x - s.width;
            s.text = ReversedCodePoints(s.text);
            s.reversed = true;
        }
        std::stable_sort(_layout.segments.begin(), _layout.segments.end(),
                         [](const TextLayout::Segment& a, const TextLayout::Segment& b) {
                             return a.line != b.line ? a.line < b.line : a.x < b.x;
                         });
    }
    // Alignment within the rect; right to left mirrors it.
    const int a = static_cast<int>(_alignment);
    float h = static_cast<float>(a % 3) * 0.5f;
    const float v = static_cast<float>(a / 3) * 0.5f;
    if (_rightToLeft) h = 1 - h;
    const float dy = (size.y - _layout.height) * v;
    for (auto& s : _layout.segments) {
        s.x += (size.x - lineWidths[static_cast<size_t>(s.line)]) * h;
        s.y += dy;
    }
    _layoutVersion = _version;
    _layoutSize = size;
    _layoutFont = _layout.font;
    return _layout;
}

float Label::preferredWidth() const { return LayoutAt(_fontSize, std::numeric_limits<float>::infinity()).width; }

float Label::preferredHeight() const {
    RectTransform* rect = rectTransform();
    const float width = rect != nullptr && _wordWrap ? rect->rect().width : std::numeric_limits<float>::infinity();
    return LayoutAt(_fontSize, width).height;
}

void Label::Draw(RenderDevice& renderer, const UiDrawState& state) {
    RectTransform* rect = rectTransform();
    if (rect == nullptr) return;
    const TextLayout& layout = Layout();
    if (layout.segments.empty()) return;
    const Rect local = rect->rect();
    const Rect screen = rect->GetScreenRect();
    const float pixelScale =
        local.width > 0 ? screen.width / local.width : (local.height > 0 ? screen.height / local.height : 1.0f);
    const ScreenRect window = ToWindowRect(screen);
    const ScreenRect clip = state.clipped ? ToWindowRect(state.clip) : ScreenRect{};
    const Color tint = transitionTint();
    const TextFontScope fontScope(renderer, layout.font);
    // A shadow or outline on the same object is drawn under each piece of the text.
    const TextShadow* shadow = gameObject()->GetComponent<TextShadow>();
    if (shadow != nullptr && (!shadow->enabled() || shadow->color().a <= 0)) shadow = nullptr;
    for (const auto& s : layout.segments) {
        // A reveal shows the first code points of the text: a segment may show none, some or all of its own.
        int shown = s.charCount;
        if (_maxVisibleCharacters >= 0) shown = std::clamp(_maxVisibleCharacters - s.firstChar, 0, s.charCount);
        if (shown == 0) continue;
        std::string_view text = s.text;
        float offset = 0;
        if (shown < s.charCount) {
            if (s.reversed) {
                // The first characters are at the end of reversed text: the hidden ones lead.
                const size_t cut = ByteOffsetOf(text, s.charCount - shown);
                const TextFontScope measureFont(RenderDevice::Current(), layout.font);
                offset = Measure(text.substr(0, cut), s.style).x;
                text = text.substr(cut);
            } else {
                text = text.substr(0, ByteOffsetOf(text, shown));
            }
        }
        const float x = window.x + (s.x + offset) * pixelScale, y = window.y + s.y * pixelScale;
        const float size = s.style.size * pixelScale;
        // Segments wholly outside the clip are skipped; the device's clip cuts the rest at its edge.
        if (state.clipped) {
            const float w = s.width * pixelScale, hgt = size * 1.2f;
            if (x + w <= clip.x || x >= clip.x + clip.w || y + hgt <= clip.y || y >= clip.y + clip.h) continue;
        }
        Color c = s.style.color * tint;
        c.a *= fadeAlpha();
        if (c.a * state.alpha <= 0) continue;
        if (shadow != nullptr) {
            Color shade = shadow->color();
            shade.a *= c.a;
            for (const Vector2& offset : shadow->Offsets())
                renderer.DrawText(text, ScreenPoint{x + offset.x * pixelScale, y + offset.y * pixelScale}, size,
                                  ToRgba(shade, state.alpha), TextAlign::Left, s.style.bold);
        }
        renderer.DrawText(text, ScreenPoint{x, y}, size, ToRgba(c, state.alpha), TextAlign::Left, s.style.bold);
    }
}

ENGINE_COMPONENT(Label);

} // namespace Engine
