/*
 * Turns the stored distance into one copy offset, or four diagonal ones when outlined.
 */
#include "engine/ui/TextShadow.h"

namespace Engine {

std::vector<Vector2> TextShadow::Offsets() const {
    if (!_outline) return {_distance};
    const float x = _distance.x, y = _distance.y;
    return {{-x, -y}, {x, -y}, {-x, y}, {x, y}};
}

ENGINE_COMPONENT(TextShadow);

} // namespace Engine
