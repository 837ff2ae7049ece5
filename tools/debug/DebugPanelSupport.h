#pragma once
// What the developer panels share: a lookup in the framework container that
// answers none instead of throwing, the text of a dropdown's chosen entry
// (entries are record ids), refilling a dropdown (keeping a chosen text), and binding a handler to a
// button once however often a panel is set up.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "idle/DependencyContainer.h"

namespace Ticwork::Tools::Common::Debug {

// The container's instance of T; none without a container or a binding.
template <class T>
std::shared_ptr<T> ResolveOrNull(const std::shared_ptr<IDependencyContainer>& container) {
    return container && container->IsBound<T>() ? container->Resolve<T>() : nullptr;
}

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

// Binds owner->action to the button's click exactly once; no button, nothing.
template <class T>
void BindClick(Engine::Button* button, T* owner, void (T::*action)()) {
    if (button == nullptr) return;
    const auto handler = Engine::MakeDelegate(owner, action);
    button->onClick.RemoveListener(handler);
    button->onClick.AddListener(handler);
}

} // namespace Ticwork::Tools::Common::Debug
