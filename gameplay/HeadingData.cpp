/*
 * Treats headings as the numbers 0 to 7 clockwise from North, so turning and adding are arithmetic
 * modulo eight, while direction vectors and mirroring go through explicit tables.
 */
#include "gameplay/HeadingData.h"

namespace Brasswick::Core {

namespace {
constexpr int kCount = static_cast<int>(HeadingData::eCompassHeading::NumHeadings);

// The remainder of a negative number is negative in C++, hence the second step: -1 gives -1, then
// 7, and 8 gives 0.
int Wrap(int value) { return ((value % kCount) + kCount) % kCount; }
} // namespace

Engine::Vector3 HeadingData::GetDirectionVector(eCompassHeading heading) {
    switch (heading) {
    case eCompassHeading::North: return {0, 0, 1};
    case eCompassHeading::NorthEast: return {1, 0, 1};
    case eCompassHeading::East: return {1, 0, 0};
    case eCompassHeading::SouthEast: return {1, 0, -1};
    case eCompassHeading::South: return {0, 0, -1};
    case eCompassHeading::SouthWest: return {-1, 0, -1};
    case eCompassHeading::West: return {-1, 0, 0};
    case eCompassHeading::NorthWest: return {-1, 0, 1};
    default: return {1, 0, 0};
    }
}

HeadingData::eCompassHeading HeadingData::GetNeighbouringHeading(eCompassHeading heading, int rotation) {
    // North (0) with rotation 1 becomes -1 and wraps to NorthWest (7). None counts as -1 here, so
    // rotation 0 turns it into North.
    const int step = rotation == 0 ? 1 : -1;
    return static_cast<eCompassHeading>(Wrap(static_cast<int>(heading) + step));
}

HeadingData::eCompassHeading HeadingData::MirrorHorizontal(eCompassHeading heading) {
    switch (heading) {
    case eCompassHeading::NorthEast: return eCompassHeading::NorthWest;
    case eCompassHeading::NorthWest: return eCompassHeading::NorthEast;
    case eCompassHeading::East: return eCompassHeading::West;
    case eCompassHeading::West: return eCompassHeading::East;
    case eCompassHeading::SouthEast: return eCompassHeading::SouthWest;
    case eCompassHeading::SouthWest: return eCompassHeading::SouthEast;
    default: return heading;
    }
}

HeadingData::eCompassHeading HeadingData::RotateIntoLocalSpace(eCompassHeading global, eCompassHeading local) {
    // East (2) plus West (6) is 8, which wraps to North (0).
    return static_cast<eCompassHeading>(Wrap(static_cast<int>(global) + static_cast<int>(local)));
}

} // namespace Brasswick::Core
