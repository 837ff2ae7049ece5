/*
 * Measures and walks the polyline in world space, transforming the control points afresh on each
 * call, so a moved object or an edited point counts at once.
 */
#include "cutscenes/SplineComponent.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace Brasswick::Core::NIS {

namespace {

std::vector<Engine::Vector3> WorldPoints(const SplineComponent& spline) {
    std::vector<Engine::Vector3> points;
    points.reserve(spline._points.size());
    for (const Engine::Vector3& point : spline._points) points.push_back(spline.transform()->TransformPoint(point));
    return points;
}

} // namespace

float SplineComponent::Length() const {
    const auto points = WorldPoints(*this);
    float length = 0;
    for (std::size_t i = 1; i < points.size(); ++i) length += Engine::Vector3::Distance(points[i - 1], points[i]);
    return length;
}

Engine::Vector3 SplineComponent::EvaluatePosition(double percent) const {
    const auto points = WorldPoints(*this);
    if (points.empty()) return transform()->position();
    if (points.size() == 1) return points.front();
    const double clamped = std::clamp(percent, 0.0, 1.0);
    // The share becomes a distance that the loop uses up segment by segment. With segments of 3
    // and 1, 0.875 gives 3.5: the first takes 3, and 0.5 of 1 lands halfway along the second.
    float remaining = static_cast<float>(clamped * Length());
    for (std::size_t i = 1; i < points.size(); ++i) {
        const float segment = Engine::Vector3::Distance(points[i - 1], points[i]);
        // Repeated points make a segment of length 0, which must not become the divisor.
        if (remaining <= segment && segment > 0)
            return Engine::Vector3::Lerp(points[i - 1], points[i], remaining / segment);
        remaining -= segment;
    }
    // Reached when rounding leaves a remainder after the last segment, or when all points
    // coincide.
    return points.back();
}

ENGINE_COMPONENT(SplineComponent);

} // namespace Brasswick::Core::NIS
