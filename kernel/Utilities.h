#pragma once
// The call by which objects the container did not create (views, world
// objects, cut-scene tasks) inject their own marked fields, usually when they
// are set up or in their first frame: Utilities::ResolveDependencies(this, true).
#include "kernel/DiContainer.h"

namespace Brasswick::Core {

class Utilities {
public:
    // With logError, a missing container or binding throws; otherwise it is
    // logged and the field stays as it was.
    template <class T>
    static void ResolveDependencies(T* obj, bool logError) {
        DiContainer::ResolveDependencies(obj, logError);
    }
};

} // namespace Brasswick::Core
