#pragma once
// Selectable: the base of the interactive widgets. It tracks the pointer
// (pressed, hovered) and selection, and shows the resulting state on its
// target graphic (a colour tint or a sprite swap), applied at once: fades are
// cosmetic and the state is exact. A selectable is interactable when its own
// flag is set and every canvas group above it allows interaction.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/MathJson.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace Engine {

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

const char* SelectionStateName(SelectionState state);

struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
    ENGINE_JSON_BASE(ColorBlock, normalColor, highlightedColor, pressedColor, selectedColor, disabledColor,
                     colorMultiplier, fadeDuration)
};

struct SpriteState {
    std::string highlightedSprite;
    std::string pressedSprite;
    std::string selectedSprite;
    std::string disabledSprite;
    ENGINE_JSON_BASE(SpriteState, highlightedSprite, pressedSprite, selectedSprite, disabledSprite)
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None, ColorTint, SpriteSwap };

    bool interactable() const { return _interactable; }
    void SetInteractable(bool value);
    // Own flag, canvas groups above, and active and enabled.
    bool IsInteractable() const;

    Graphic* targetGraphic() const { return _targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic);
    Transition transition() const { return _transition; }
    void SetTransition(Transition transition);
    const ColorBlock& colors() const { return _colors; }
    void SetColors(const ColorBlock& colors);
    const SpriteState& spriteState() const { return _spriteState; }
    void SetSpriteState(const SpriteState& state);

    SelectionState currentSelectionState() const;
    bool IsPressed() const { return _pointerDown && IsInteractable(); }
    bool IsHighlighted() const { return _pointerInside && IsInteractable(); }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect() override;
    void OnDeselect() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Picks up changes made elsewhere (a canvas group turning interaction off).
    void LateUpdate() override;

protected:
    Selectable() = default;
    Selectable(const Selectable& other);
    // Shows the current state on the target graphic when it changed.
    void RefreshTransition(bool force = false);

private:
    bool _interactable = true;
    Transition _transition = Transition::ColorTint;
    ColorBlock _colors;
    SpriteState _spriteState;
    Ref<Graphic> _targetGraphic;
    // The target image's own sprite, restored when a swap ends.
    std::string _baseSprite;
    bool _baseSpriteKnown = false;
    bool _pointerDown = false;
    bool _pointerInside = false;
    bool _selected = false;
    SelectionState _shownState = SelectionState::Normal;
    bool _shown = false;

public:
    ENGINE_JSON_BASE(Selectable, _interactable, _transition, _colors, _spriteState, _targetGraphic)
};

} // namespace Engine
