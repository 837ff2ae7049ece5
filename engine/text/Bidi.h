#pragma once
// Right-to-left text for renderers that lay glyphs out left to right: the
// logical string is turned into visual order (with mirrored brackets and,
// by default, Arabic letters in their joined presentation forms) so it can
// be drawn as is.
#include <string>
#include <string_view>

namespace Engine::Bidi {

// Visual-order text for one label. `rtlBaseDirection` is the paragraph
// direction (true for a right-to-left UI language). Rich-text tags such as
// "<b>", "<color=#ff0000>", "<size=20>" and their closing forms are not
// reordered: they are taken out, the plain text is reordered, and each tag
// is put back around the characters it enclosed (a tag whose characters end
// up in several visual pieces is repeated around each piece). Each line is
// its own paragraph. Text without any right-to-left content comes back
// unchanged, whatever the base direction.
std::string FixRightToLeft(std::string_view text, bool rtlBaseDirection = true, bool shapeArabic = true);

// True when the text holds right-to-left letters, Arabic digits or
// right-to-left embedding controls.
bool ContainsRightToLeft(std::string_view text);

// "ar", "he", "fa", "ur", also with a region ("ar-SA", "fa_IR"), any case.
bool IsRightToLeftLanguage(std::string_view languageCode);

} // namespace Engine::Bidi
