#pragma once
// The backend client's user-data cache as the kernel uses it: one text per
// key, kept in memory, uploaded later by the backend client. The backend
// client service implements it; until then InMemoryUserDataStore stands in.
#include <string>

#include "engine/core/TypeRegistry.h"

namespace Brasswick::Core {

class IUserDataStore {
public:
    virtual ~IUserDataStore() = default;
    // The cached value, unpacked first when `compressed`; "" when the key is
    // absent (or the packed value is unreadable). Never fails.
    virtual std::string GetUserData(const std::string& key, bool compressed) = 0;
    // Puts the value (packed first when `compress`) under the key and marks
    // the key dirty for the next upload. Never uploads by itself.
    virtual void UpdateUserData(const std::string& key, const std::string& data, bool compress) = 0;
};
ENGINE_INTERFACE(IUserDataStore);

} // namespace Brasswick::Core
