#pragma once
// Graphic: the base of everything a canvas draws (images, labels). It has a
// colour, takes part in raycasts when raycastTarget is set, and draws itself
// through the RenderDevice in the render phase.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/MathJson.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderDevice.h"

namespace Engine {

class Canvas;
class RectTransform;

// What a graphic needs to draw: where, how faded, and what clips it.
struct UiDrawState {
    Canvas* canvas = nullptr;
    // Canvas groups' alpha down to this graphic.
    float alpha = 1;
    bool clipped = false;
    // Screen pixels (y up), when clipped.
    Rect clip;
};

class Graphic : public Component {
public:
    const Color& color() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    bool raycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool value) { _raycastTarget = value; }

    // Multiplied into the colour by selectable transitions, apart from the
    // colour itself so a transition never loses the designer's colour.
    const Color& transitionTint() const { return _tint; }
    void SetTransitionTint(const Color& tint) { _tint = tint; }
    // A fade applied on top (toggle check marks fade rather than switch off).
    float fadeAlpha() const { return _fadeAlpha; }
    void SetFadeAlpha(float alpha) { _fadeAlpha = Mathf::Clamp01(alpha); }
    // colour x tint x fade: what is drawn before canvas groups.
    Color drawColor() const;

    RectTransform* rectTransform() const;
    // The canvas drawing this graphic, or null (then it is not drawn).
    Canvas* canvas() const;

    // Whether a screen point (y up) falls on this graphic.
    virtual bool Raycast(const Vector2& screenPoint) const;
    virtual void Draw(RenderDevice& renderer, const UiDrawState& state) = 0;

    // Window-pixel rect (RenderDevice space) of this graphic's rect, through its canvas.
    ScreenRect WindowRect() const;
    static ScreenRect ToWindowRect(const Rect& screenRect);
    static Rgba ToRgba(const Color& color, float alphaMultiplier = 1);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    Graphic() = default;
    Graphic(const Graphic& other) = default;
    // Size or content changed: the layout around this graphic may need a rebuild.
    void LayoutChanged();

private:
    Color _color = Color::white();
    Color _tint = Color::white();
    float _fadeAlpha = 1;
    bool _raycastTarget = true;

public:
    ENGINE_JSON_BASE(Graphic, _color, _raycastTarget)
};

} // namespace Engine
