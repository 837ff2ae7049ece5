#pragma once
// The one way rich-text labels receive localised text. Terms come back from the
// localisation in display order for right-to-left languages; the label then draws
// right to left (its code points in reverse), so the text is handed to it reversed
// by code point and the label's right-to-left flag follows the current language.
#include <string>
#include <string_view>

namespace Engine {
class Label;
}

namespace Brasswick::UI {

class RichTextExtension {
public:
    // Sets the label's text and right-to-left flag for the current language; a null
    // label is ignored.
    static void SetLocalizedText(Engine::Label* label, std::string_view text);
    // The text with its code points in reverse order (invalid UTF-8 sequences count as
    // one replacement character each).
    static std::string ReverseCodePoints(std::string_view text);
};

} // namespace Brasswick::UI
