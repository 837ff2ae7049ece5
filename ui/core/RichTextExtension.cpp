/*
 * Gives a label its localised text, reversing the code points when the current language runs right
 * to left.
 */
#include "ui/core/RichTextExtension.h"

#include "engine/text/Localization.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Label.h"

#include <algorithm>

namespace Brasswick::UI {

std::string RichTextExtension::ReverseCodePoints(std::string_view text) {
    // Decoding comes first because reversing raw UTF-8 bytes would break every character longer
    // than one byte.
    std::u32string codePoints = Engine::Utf8::ToUtf32(text);
    std::reverse(codePoints.begin(), codePoints.end());
    return Engine::Utf8::FromUtf32(codePoints);
}

void RichTextExtension::SetLocalizedText(Engine::Label* label, std::string_view text) {
    if (label == nullptr) return;
    const bool rightToLeft = Engine::LocalizationManager::Instance().IsCurrentRightToLeft();
    label->SetRightToLeft(rightToLeft);
    label->SetText(rightToLeft ? ReverseCodePoints(text) : std::string(text));
}

} // namespace Brasswick::UI
