#pragma once
// SpriteRenderer: a sprite in the world, centred on its object (the pivot moves it),
// `_width` x `_height` world units at scale 1. Enabled cameras draw it in the render phase
// through the RenderDevice (flipped, and turned with its object about the pivot), ordered by
// sorting layer (Canvas::SortingLayers), then sorting order, then the order the renderers
// were enabled. Headless nothing is drawn, but every
// field stays readable.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/MathJson.h"

#include <string>
#include <vector>

namespace Engine {

class SpriteRenderer : public SerializedComponent<SpriteRenderer> {
public:
    // A sprite name of the SpriteRegistry (a placeholder drawn with the name when it has none);
    // empty draws a plain rect.
    std::string _sprite;
    // Written as [r, g, b, a]; data may also give "#RRGGBB" or "#RRGGBBAA".
    Color _color = Color::white();
    std::string _sortingLayerName = "Default";
    int _sortingOrder = 0;
    bool _flipX = false;
    bool _flipY = false;
    float _width = 1;
    float _height = 1;
    // 0..1 of the size; (0.5, 0.5) centres the sprite on the object.
    float _pivotX = 0.5f;
    float _pivotY = 0.5f;
    ENGINE_JSON_BASE(SpriteRenderer, _sprite, _color, _sortingLayerName, _sortingOrder, _flipX, _flipY, _width,
                     _height, _pivotX, _pivotY)

    const std::string& sprite() const { return _sprite; }
    void SetSprite(std::string name) { _sprite = std::move(name); }
    const Color& color() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    float alpha() const { return _color.a; }
    void SetAlpha(float alpha);
    const std::string& sortingLayerName() const { return _sortingLayerName; }
    void SetSortingLayerName(std::string name) { _sortingLayerName = std::move(name); }
    int sortingLayerValue() const;
    int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    bool flipX() const { return _flipX; }
    void SetFlipX(bool flip) { _flipX = flip; }
    bool flipY() const { return _flipY; }
    void SetFlipY(bool flip) { _flipY = flip; }
    Vector2 size() const { return {_width, _height}; }
    void SetSize(const Vector2& size);

    // The world rect it covers (position, pivot and lossy scale; rotation ignored).
    Rect bounds() const;
    // Enabled and drawable (active, with a positive size and some alpha).
    bool isVisible() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Enabled renderers, in the order they were enabled.
    static const std::vector<SpriteRenderer*>& ActiveRenderers();
    // Back to front: sorting layer, sorting order, enable order.
    static std::vector<SpriteRenderer*> InDrawOrder();

private:
    uint64_t _enableOrder = 0;
};

ENGINE_COMPONENT(SpriteRenderer);

} // namespace Engine
