#pragma once
// Renderer: the base of everything a camera draws in the world (sprites, particle systems,
// skeletons). It carries what every world drawing shares: the enabled flag (the component's),
// a sorting layer and an order in that layer, a colour (tint and alpha) and a texture offset.
//
// Enabled cameras draw every enabled renderer of a layer they see, back to front in one shared
// order: sorting layer (its place among the engine settings' sorting layers), then order in
// layer, then hierarchy order (scene, then sibling indexes from the root down). World-space
// canvases take part in the same order (see Camera::Render).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/MathJson.h"
#include "engine/io/JsonRecord.h"

#include <string>
#include <vector>

namespace Engine {

class Camera;
class RenderDevice;
class Transform;

class Renderer : public Component {
public:
    std::string _sortingLayerName = "Default";
    int _sortingOrder = 0;
    // Written as [r, g, b, a]; data may also give "#RRGGBB" or "#RRGGBBAA".
    Color _color = Color::white();
    // Shifts the texture under the drawing, in fractions of the sprite's size (x right, y up).
    Vector2 _textureOffset;
    ENGINE_JSON_BASE(Renderer, _sortingLayerName, _sortingOrder, _color, _textureOffset)

    const std::string& sortingLayerName() const { return _sortingLayerName; }
    void SetSortingLayerName(std::string name) { _sortingLayerName = std::move(name); }
    int sortingLayerValue() const;
    int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    const Color& color() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    float alpha() const { return _color.a; }
    // Clamped to 0..1 (not finite: 0).
    void SetAlpha(float alpha);
    Vector2 textureOffset() const { return _textureOffset; }
    void SetTextureOffset(const Vector2& offset) { _textureOffset = offset; }

    // Whether a camera draws it now: active and enabled, and whatever the kind adds.
    virtual bool isVisible() const { return isActiveAndEnabled(); }
    // Draws itself as `camera` sees it (window pixels through the camera).
    virtual void Render(RenderDevice& device, const Camera& camera) const = 0;

    void OnEnable() override;
    void OnDisable() override;

    // Enabled renderers of every kind, in the order they were enabled.
    static const std::vector<Renderer*>& ActiveRenderers();
    // Enabled renderers back to front (the order cameras draw them in).
    static std::vector<Renderer*> InDrawOrder();
    // The hierarchy part of the draw order: the scene's handle, then sibling indexes from the root.
    static std::vector<int> HierarchyKey(const Transform* transform);

protected:
    Renderer() = default;
    Renderer(const Renderer& other) = default;
};

} // namespace Engine
