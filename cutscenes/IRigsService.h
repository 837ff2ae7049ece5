#pragma once
// The character rigs cut-scene actors dress themselves in, loaded by name.
// The rigs service implements it.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"

namespace Brasswick::Core {

class IRigsService {
public:
    virtual ~IRigsService() = default;
    // The rig template of that name (a detached object to instantiate); null
    // when the archive or the asset is missing, and the task fails with the
    // archive service's exception when that fails.
    virtual Engine::Task<const Engine::GameObject*> LoadRig(std::string name) = 0;
};
ENGINE_INTERFACE(IRigsService);

} // namespace Brasswick::Core
