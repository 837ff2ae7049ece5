/*
 * Counts and announces clicks; pointer clicks and direct calls share the same interactable check.
 */
#include "engine/ui/Button.h"

namespace Engine {

bool Button::Press() {
    if (!IsInteractable()) return false;
    ++_clicks;
    onClick.Invoke();
    return true;
}

void Button::OnPointerClick(PointerEventData& eventData) {
    (void)eventData;
    Press();
}

ENGINE_COMPONENT(Button);

} // namespace Engine
