#pragma once
// The compass vocabulary of swipe directions, touch halves and unit headings,
// with the small operations on it.
#include <cstdint>

#include "engine/core/Math.h"

namespace Brasswick::Core {

class HeadingData {
public:
    enum class eCompassHeading : int32_t {
        None = -1,
        North = 0,
        NorthEast = 1,
        East = 2,
        SouthEast = 3,
        South = 4,
        SouthWest = 5,
        West = 6,
        NorthWest = 7,
        NumHeadings = 8
    };

    eCompassHeading Heading = eCompassHeading::None;

    // The ground-plane vector (x, 0, z) of a heading, diagonals not normalised;
    // (1, 0, 0) for anything outside North..NorthWest.
    static Engine::Vector3 GetDirectionVector(eCompassHeading heading);
    // One heading on when `rotation` is 0, one back otherwise, wrapping round.
    static eCompassHeading GetNeighbouringHeading(eCompassHeading heading, int rotation);
    // East and west swapped; North, South and None stay.
    static eCompassHeading MirrorHorizontal(eCompassHeading heading);
    // The two headings added round the compass.
    static eCompassHeading RotateIntoLocalSpace(eCompassHeading global, eCompassHeading local);
    eCompassHeading RotateIntoLocalSpace(eCompassHeading global) const { return RotateIntoLocalSpace(global, Heading); }
};

} // namespace Brasswick::Core
