#pragma once
// What the developer panels share: the text of a dropdown's chosen entry
// (entries are record ids) and refilling a dropdown (keeping a chosen text).
#include <string>
#include <vector>

#include "engine/ui/Dropdown.h"

namespace Ticwork::Tools::Common::Debug {

// The chosen entry's text; empty without a dropdown or a chosen entry.
inline std::string SelectedText(const Engine::Dropdown* dropdown) {
    if (dropdown == nullptr) return {};
    const auto& options = dropdown->options();
    const int index = dropdown->value();
    if (index < 0 || static_cast<std::size_t>(index) >= options.size()) return {};
    return options[static_cast<std::size_t>(index)].text;
}

inline void ReplaceOptions(Engine::Dropdown& dropdown, const std::vector<std::string>& texts) {
    dropdown.ClearOptions();
    dropdown.AddOptions(texts);
}

// Refills the dropdown and chooses the first entry reading `selected` (the first entry when
// none does), without notifying; the caption follows.
inline void ReplaceOptionsSelecting(Engine::Dropdown& dropdown, const std::vector<std::string>& texts,
                                    const std::string& selected) {
    ReplaceOptions(dropdown, texts);
    int index = 0;
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (texts[i] == selected) {
            index = static_cast<int>(i);
            break;
        }
    dropdown.SetValueWithoutNotify(index);
    dropdown.RefreshShownValue();
}

} // namespace Ticwork::Tools::Common::Debug
