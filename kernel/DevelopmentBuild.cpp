#include "kernel/DevelopmentBuild.h"

#include <atomic>

namespace Brasswick::Core {

namespace {

constexpr bool kBuiltAsDevelopment =
#ifdef NDEBUG
    false;
#else
    true;
#endif

std::atomic<bool>& Flag() {
    static std::atomic<bool> flag{kBuiltAsDevelopment};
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
    Flag().store(kBuiltAsDevelopment);
}

} // namespace Brasswick::Core
