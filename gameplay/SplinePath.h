#pragma once
// An editable path of cubic Bézier segments sharing their end points: anchor, control,
// control, anchor, ... (3k + 1 points for k segments when open; a closed path adds the last
// anchor's outgoing and the first anchor's incoming control, 3k points). Controls may be
// placed automatically so the path runs smoothly through its anchors, and the path can be
// resampled into evenly spaced points.
#include "engine/core/Math.h"

#include <array>
#include <vector>

namespace Brasswick::Core::Utility {

class Bezier {
public:
    // t clamped to 0..1: lerp(lerp(a, b, t), lerp(b, c, t), t).
    static Engine::Vector3 EvaluateQuadratic(const Engine::Vector3& a, const Engine::Vector3& b, const Engine::Vector3& c,
                                             float t);
    // t clamped to 0..1.
    static Engine::Vector3 EvaluateCubic(const Engine::Vector3& a, const Engine::Vector3& b, const Engine::Vector3& c,
                                         const Engine::Vector3& d, float t);
};

class SplinePath {
public:
    // One segment from centre - (1, 0, 0) to centre + (1, 0, 0).
    explicit SplinePath(const Engine::Vector3& centre);

    const Engine::Vector3& operator[](int i) const { return _points.at(static_cast<size_t>(i)); }
    int NumPoints() const { return static_cast<int>(_points.size()); }
    int NumSegments() const { return NumPoints() / 3; }
    bool IsClosed() const { return _isClosed; }
    void SetIsClosed(bool closed);
    bool AutoSetControlPoints() const { return _autoSetControlPoints; }
    void SetAutoSetControlPoints(bool autoSet);

    void AddSegment(const Engine::Vector3& anchorPos);
    // Refused (false) for a segment index outside the path.
    bool SplitSegment(const Engine::Vector3& anchorPos, int segmentIndex);
    // Refused (false) when too few segments would remain, or for an index that is no anchor.
    bool DeleteSegment(int anchorIndex);
    // Refused (false) for an index outside the path; controls do not move by hand while
    // automatic control points are on.
    bool MovePoint(int i, const Engine::Vector3& pos);

    std::array<Engine::Vector3, 4> GetPointsInSegment(int i) const;
    // Points `spacing` apart along the curve, from the first anchor; `resolution` scales the
    // sampling density. Non-positive spacing or resolution gives the first point only.
    std::vector<Engine::Vector3> CalculateEvenlySpacedPoints(float spacing, float resolution = 1) const;
    // The nearest anchor (the earlier on a tie), -1 for an empty path.
    int GetClosestAnchorIndex(const Engine::Vector3& position) const;

private:
    int LoopIndex(int i) const;
    bool Within(int i) const { return i >= 0 && i < NumPoints(); }
    void AutoSetAllAffectedControlPoints(int updatedAnchorIndex);
    void AutoSetAllControlPoints();
    void AutoSetStartAndEndControls();
    void AutoSetAnchorControlPoints(int anchorIndex);

    std::vector<Engine::Vector3> _points;
    bool _isClosed = false;
    bool _autoSetControlPoints = false;
};

} // namespace Brasswick::Core::Utility
