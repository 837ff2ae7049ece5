/*
 * Turns a missing client into an ArgumentNullException, so that a source does not build its call
 * on a null pointer.
 */
#include "backend/AuthenticationSource.h"

#include "kernel/Exceptions.h"

namespace Brasswick::Core::Backend::Authenticate {

IHalvixClientApi& AuthenticationSource::Require(const std::shared_ptr<IHalvixClientApi>& clientApi) {
    if (!clientApi) throw ArgumentNullException("[AuthenticationSource] No client API was given");
    return *clientApi;
}

} // namespace Brasswick::Core::Backend::Authenticate
