#include "kernel/IAssetBundleService.h"

#include <cxxabi.h>

#include <cstdlib>

namespace Brasswick::Core {

std::string AssetType::DemangledName(const std::type_info& rtti) {
    int status = 0;
    char* text = abi::__cxa_demangle(rtti.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && text != nullptr ? std::string(text) : std::string(rtti.name());
    std::free(text);
    return name;
}

} // namespace Brasswick::Core
