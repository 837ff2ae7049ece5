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
ENGINE_COMPONENT(Button);

} // namespace Engine
