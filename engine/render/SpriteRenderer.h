#pragma once
// SpriteRenderer: a sprite in the world, centred on its object (the pivot moves it),
// `_width` x `_height` world units at scale 1. Enabled cameras draw it in the render phase
// through the RenderDevice (flipped, and turned with its object about the pivot), in the
// shared renderer order (engine/render/Renderer.h). Headless nothing is drawn, but every
// field stays readable.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/MathJson.h"
#include "engine/render/Renderer.h"

#include <string>
#include <vector>

namespace Engine {

class SpriteRenderer : public SerializedComponent<SpriteRenderer, Renderer> {
public:
    // A sprite name of the SpriteRegistry (a placeholder drawn with the name when it has none);
    // empty draws a plain rect.
    std::string _sprite;
    bool _flipX = false;
    bool _flipY = false;
    float _width = 1;
    float _height = 1;
    // 0..1 of the size; (0.5, 0.5) centres the sprite on the object.
    float _pivotX = 0.5f;
    float _pivotY = 0.5f;
    ENGINE_JSON_FIELDS(SpriteRenderer, Renderer, _sprite, _flipX, _flipY, _width, _height, _pivotX, _pivotY)

    const std::string& sprite() const { return _sprite; }
    void SetSprite(std::string name) { _sprite = std::move(name); }
    bool flipX() const { return _flipX; }
    void SetFlipX(bool flip) { _flipX = flip; }
    bool flipY() const { return _flipY; }
    void SetFlipY(bool flip) { _flipY = flip; }
    Vector2 size() const { return {_width, _height}; }
    void SetSize(const Vector2& size);

    // The world rect it covers (position, pivot and lossy scale; rotation ignored).
    Rect bounds() const;
    // Enabled and drawable (active, with a positive size and some alpha).
    bool isVisible() const override;
    void Render(RenderDevice& device, const Camera& camera) const override;
};

} // namespace Engine
