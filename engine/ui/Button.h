#pragma once
// Button: calls onClick when clicked (pressed and released over it without
// dragging away) while interactable.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/MathJson.h"
#include "engine/ui/Selectable.h"
#include "engine/core/LocalEvent.h"

namespace Engine {

class Button : public ComponentImpl<Button, Selectable>, public IPointerClickHandler {
public:
    LocalEvent<void()> onClick;

    // What a click does; ignored (answers false) when not interactable.
    bool Press();
    int clickCount() const { return _clicks; }

    void OnPointerClick(PointerEventData& eventData) override;

private:
    int _clicks = 0;

public:
    ENGINE_JSON_FIELDS(Button, Selectable)
};

// Binds owner->action to the button's click once, however often it is called
// (a view set up again keeps a single listener); no button, nothing.
template <class T>
void BindClick(Button* button, T* owner, void (T::*action)()) {
    if (button == nullptr) return;
    const auto handler = MakeDelegate(owner, action);
    button->onClick.RemoveListener(handler);
    button->onClick.AddListener(handler);
}

} // namespace Engine
