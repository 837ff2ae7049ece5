/*
 * Demangles a type's name through the C++ ABI, falling back to the raw name when that fails.
 */
#include "kernel/Callback.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace Brasswick::Core {

std::string DemangledTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates with malloc, so the buffer must go to std::free, not delete.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    if (status != 0 || !demangled)
        return type.name();
    return demangled.get();
}

} // namespace Brasswick::Core
