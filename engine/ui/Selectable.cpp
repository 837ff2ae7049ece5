/*
 * Shows the state of a UI control on its target graphic, by tint or by sprite. Pointer and
 * selection events set flags, currentSelectionState ranks them into one state, and
 * RefreshTransition applies that state if it differs from the one last shown. Setters that change
 * the look force a refresh, since their change matters even when the state is the same. LateUpdate
 * refreshes too, which picks up changes that reach this class through no event, such as a
 * CanvasGroup that stops being interactable.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

const char* SelectionStateName(SelectionState state) {
    switch (state) {
    case SelectionState::Normal: return "Normal";
    case SelectionState::Highlighted: return "Highlighted";
    case SelectionState::Pressed: return "Pressed";
    case SelectionState::Selected: return "Selected";
    case SelectionState::Disabled: return "Disabled";
    }
    return "Unknown";
}

Selectable::Selectable(const Selectable& other)
    : Component(other),
      IPointerDownHandler(other),
      IPointerUpHandler(other),
      IPointerEnterHandler(other),
      IPointerExitHandler(other),
      ISelectHandler(other),
      IDeselectHandler(other),
      _interactable(other._interactable),
      _transition(other._transition),
      _colors(other._colors),
      _spriteState(other._spriteState),
      _targetGraphic(other._targetGraphic) {}

void Selectable::SetInteractable(bool value) {
    if (_interactable == value) return;
    _interactable = value;
    if (!value) {
        // Cleared so that a control disabled while held does not come back as Pressed.
        // _pointerInside is kept, so it can return as Highlighted.
        _pointerDown = false;
        if (EventSystem* es = EventSystem::current(); es != nullptr && es->currentSelectedGameObject() == gameObject())
            es->SetSelectedGameObject(nullptr);
    }
    RefreshTransition();
}

bool Selectable::IsInteractable() const {
    return _interactable && isActiveAndEnabled() && CanvasGroup::Resolve(transform()).interactable;
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    // The old graphic would otherwise keep the tint of the last state shown.
    if (Graphic* old = _targetGraphic.Get(); old != nullptr && old != graphic) old->SetTransitionTint(Color::white());
    _targetGraphic = graphic;
    // Makes the next sprite swap remember the new image's own sprite; without this the old
    // graphic's sprite would be put on it for Normal.
    _baseSpriteKnown = false;
    RefreshTransition(true);
}

void Selectable::SetTransition(Transition transition) {
    _transition = transition;
    if (Graphic* g = _targetGraphic.Get(); g != nullptr && transition != Transition::ColorTint)
        g->SetTransitionTint(Color::white());
    RefreshTransition(true);
}

void Selectable::SetColors(const ColorBlock& colors) {
    _colors = colors;
    RefreshTransition(true);
}

void Selectable::SetSpriteState(const SpriteState& state) {
    _spriteState = state;
    RefreshTransition(true);
}

SelectionState Selectable::currentSelectionState() const {
    // The order of the tests is the priority: after a click with the pointer still inside,
    // Selected wins over Highlighted. Pressed lasts until the pointer is released, even if it
    // moves off first.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (_pointerDown) return SelectionState::Pressed;
    if (_selected) return SelectionState::Selected;
    if (_pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::RefreshTransition(bool force) {
    const SelectionState state = currentSelectionState();
    if (!force && _shown && state == _shownState) return;
    _shown = true;
    _shownState = state;
    Graphic* target = _targetGraphic.Get();
    if (target == nullptr) return;
    if (_transition == Transition::ColorTint) {
        Color c = _colors.normalColor;
        switch (state) {
        case SelectionState::Normal: break;
        case SelectionState::Highlighted: c = _colors.highlightedColor; break;
        case SelectionState::Pressed: c = _colors.pressedColor; break;
        case SelectionState::Selected: c = _colors.selectedColor; break;
        case SelectionState::Disabled: c = _colors.disabledColor; break;
        }
        target->SetTransitionTint(c * _colors.colorMultiplier);
    } else if (_transition == Transition::SpriteSwap) {
        auto* image = dynamic_cast<Image*>(target);
        if (image == nullptr) return;
        // Has to happen before the first SetSprite, or a state's sprite would be taken for the
        // normal one.
        if (!_baseSpriteKnown) {
            _baseSprite = image->sprite();
            _baseSpriteKnown = true;
        }
        const std::string* sprite = nullptr;
        switch (state) {
        case SelectionState::Normal: break;
        case SelectionState::Highlighted: sprite = &_spriteState.highlightedSprite; break;
        case SelectionState::Pressed: sprite = &_spriteState.pressedSprite; break;
        case SelectionState::Selected: sprite = &_spriteState.selectedSprite; break;
        case SelectionState::Disabled: sprite = &_spriteState.disabledSprite; break;
        }
        // A state with no sprite of its own shows the base one, as Normal does.
        image->SetSprite(sprite != nullptr && !sprite->empty() ? *sprite : _baseSprite);
    }
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    (void)eventData;
    if (!IsInteractable()) return;
    // Set before the selection call, so a refresh made from OnSelect finds Pressed and does not
    // show Selected in between.
    _pointerDown = true;
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
    RefreshTransition();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    (void)eventData;
    _pointerDown = false;
    RefreshTransition();
}

void Selectable::OnPointerEnter(PointerEventData& eventData) {
    (void)eventData;
    // Recorded even while the control is not interactable, so the highlight appears as soon as it
    // becomes usable under the pointer.
    _pointerInside = true;
    RefreshTransition();
}

void Selectable::OnPointerExit(PointerEventData& eventData) {
    (void)eventData;
    _pointerInside = false;
    RefreshTransition();
}

void Selectable::OnSelect() {
    _selected = true;
    RefreshTransition();
}

void Selectable::OnDeselect() {
    _selected = false;
    RefreshTransition();
}

void Selectable::Awake() {
    RectTransform::Require(gameObject());
    if (!_targetGraphic) _targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() { RefreshTransition(true); }

void Selectable::OnDisable() {
    _pointerDown = false;
    _pointerInside = false;
    _selected = false;
    // The normal tint is set directly, because RefreshTransition would choose disabledColor for a
    // component that is not enabled.
    if (Graphic* g = _targetGraphic.Get(); g != nullptr && _transition == Transition::ColorTint)
        g->SetTransitionTint(_colors.normalColor * _colors.colorMultiplier);
    // Nothing counts as shown any more, so the next refresh applies its state even without force.
    _shown = false;
}

void Selectable::LateUpdate() { RefreshTransition(); }

} // namespace Engine
