/*
 * Holds the run-time development switch in one atomic flag, which starts at BuiltIn, is changed by
 * Set and restored by Reset.
 */
#include "kernel/DevelopmentBuild.h"

#include <atomic>

namespace Brasswick::Core {

namespace {

std::atomic<bool>& Flag() {
    static std::atomic<bool> flag{DevelopmentBuild::BuiltIn};
    return flag;
}

} // namespace

bool DevelopmentBuild::IsEnabled() {
    return Flag().load();
}

void DevelopmentBuild::Set(bool enabled) {
    Flag().store(enabled);
}

void DevelopmentBuild::Reset() {
    Flag().store(DevelopmentBuild::BuiltIn);
}

} // namespace Brasswick::Core
