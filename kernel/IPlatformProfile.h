#pragma once
// What the kernel needs of the platform SDK wrapper: the current platform
// profile's gamer id ("" until the SDK reports a profile). The platform
// service implements it; bind it with its interfaces so injected
// IPlatformProfile fields find it.
#include <string>

#include "engine/core/TypeRegistry.h"

namespace Brasswick::Core {

class IPlatformProfile {
public:
    virtual ~IPlatformProfile() = default;
    virtual std::string VantoraGamerID() const = 0;
};
ENGINE_INTERFACE(IPlatformProfile);

} // namespace Brasswick::Core
