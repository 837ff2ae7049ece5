#pragma once
// Tolerant comparisons, clamping and range remapping, and line and plane
// geometry on single-precision vectors. Tolerances default to 0.0001.
#include "engine/core/Math.h"

namespace Brasswick::Core {

class MathExtensions {
public:
    static constexpr float kEpsilon = 0.0001f;

    // me > value, or else |me - value| < epsilon (the difference narrowed to float).
    static bool GreaterThanEqual(double me, double value, float epsilon = kEpsilon);
    static bool GreaterThanEqual(float me, float value, float epsilon = kEpsilon);
    static bool LessThanEqual(float me, float value, float epsilon = kEpsilon);
    // |me - value| < epsilon (the difference narrowed to float).
    static bool CompareEqual(double me, double value, float epsilon = kEpsilon);
    static bool CompareEqual(float me, float value, float epsilon = kEpsilon);
    static bool IsZero(float me, float epsilon = kEpsilon);
    static bool IsZero(double me, double epsilon = kEpsilon);
    // Every component within the tolerance.
    static bool IsZero(const Engine::Vector3& me, float epsilon = kEpsilon);

    // min when val is below min; val when it is at most max; otherwise max.
    template <class T>
    static T Clamp(const T& val, const T& min, const T& max) {
        if (val < min)
            return min;
        if (!(max < val))
            return val;
        return max;
    }

    // Where aValue lies between aFrom and aTo, clamped to [0, 1]; 0 for an empty range.
    static float Weight(float aValue, float aFrom, float aTo);
    // aValue's place in [aFrom1, aFrom2] carried over to [aTo1, aTo2].
    static float RangeChange(float aValue, float aFrom1, float aFrom2, float aTo1, float aTo2);

    static Engine::Vector3 SetVectorLength(const Engine::Vector3& vector, float size);
    // Along the normal as given (not normalised).
    static float SignedDistancePlanePoint(const Engine::Vector3& planeNormal, const Engine::Vector3& planePoint,
                                          const Engine::Vector3& point);
    static Engine::Vector3 ProjectPointOnPlane(const Engine::Vector3& planeNormal, const Engine::Vector3& planePoint,
                                               const Engine::Vector3& point);
    // A zero line direction answers linePoint.
    static Engine::Vector3 ProjectPointOnLine(const Engine::Vector3& linePoint, const Engine::Vector3& lineVec,
                                              const Engine::Vector3& point);
    // 0 on the segment, 1 before linePoint1 (the end itself included), 2 beyond linePoint2.
    static int PointOnWhichSideOfLineSegment(const Engine::Vector3& linePoint1, const Engine::Vector3& linePoint2,
                                             const Engine::Vector3& point);
    // The nearest point of the segment.
    static Engine::Vector3 ProjectPointOnLineSegment(const Engine::Vector3& linePoint1,
                                                     const Engine::Vector3& linePoint2, const Engine::Vector3& point);
    // The meeting point of two coplanar, non-parallel lines; false (and the
    // zero vector) for skew or parallel lines.
    static bool LineLineIntersection(Engine::Vector3& intersection, const Engine::Vector3& linePoint1,
                                     const Engine::Vector3& lineVec1, const Engine::Vector3& linePoint2,
                                     const Engine::Vector3& lineVec2);
};

} // namespace Brasswick::Core
