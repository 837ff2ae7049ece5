/*
 * Keeps the one process-wide entry list behind the header's templates, with the operations that
 * need no type: removal by address, clearing and counting.
 */
#include "kernel/ServiceLocator.h"

namespace Brasswick::Core {

std::vector<ServiceLocator::Entry>& ServiceLocator::Services() {
    static std::vector<Entry> services;
    return services;
}

void ServiceLocator::RemoveObject(const void* object) {
    auto& services = Services();
    for (auto it = services.begin(); it != services.end(); ++it) {
        if (it->object.get() == object) {
            services.erase(it);
            // erase invalidates the iterator, so the loop has to end here.
            return;
        }
    }
}

void ServiceLocator::Clear() {
    Services().clear();
}

size_t ServiceLocator::Count() {
    return Services().size();
}

} // namespace Brasswick::Core
