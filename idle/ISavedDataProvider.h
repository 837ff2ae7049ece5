#pragma once
// A static-data record whose entity keeps a saved record: it makes the saved
// record of its own class, with defaults and not yet loaded (the saved-data
// manager loads and caches it).
#include <memory>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "idle/DependencyContainer.h"
#include "idle/SavedData.h"

namespace Ticwork {

class ISavedDataProvider {
public:
    virtual ~ISavedDataProvider() = default;
    virtual std::shared_ptr<ISavedData> CreateSavedData(const std::string& savedId,
                                                        const IDependencyContainer& container) = 0;
};
ENGINE_INTERFACE(ISavedDataProvider);

} // namespace Ticwork
