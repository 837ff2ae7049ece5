#pragma once
// TextShadow: makes the label on the same object read on busy art. The label draws its text
// first in `color` offset by `distance` (canvas units, x right, y down) and then itself; with
// `outline` the copy is drawn at the four diagonal offsets, so the text is ringed all round.
// The shadow fades with the label and its canvas groups.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/MathJson.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace Engine {

class TextShadow : public ComponentImpl<TextShadow> {
public:
    const Color& color() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    const Vector2& distance() const { return _distance; }
    void SetDistance(const Vector2& distance) { _distance = distance; }
    bool outline() const { return _outline; }
    void SetOutline(bool outline) { _outline = outline; }

    // The offsets (canvas units, y down) the copies are drawn at.
    std::vector<Vector2> Offsets() const;

private:
    Color _color{0, 0, 0, 0.8f};
    Vector2 _distance{1.5f, 1.5f};
    bool _outline = false;

public:
    ENGINE_JSON_BASE(TextShadow, _color, _distance, _outline)
};

} // namespace Engine
