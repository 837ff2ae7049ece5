#pragma once
// Starts a framework main object placed in a scene: on the scene's first
// frame it reads the named databases from the resources, hands them to the
// main object (the first content databases, the global one apart) and runs
// its Initialize. A database that cannot be read is reported and nothing
// starts, so a broken sample never half-starts.
//
// Main thread only.
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "idle/Main.h"

namespace Ticwork::Tools::Common {

class ReferenceSampleStarter : public Engine::ComponentImpl<ReferenceSampleStarter> {
public:
    void Start() override;

    ENGINE_JSON_BASE(ReferenceSampleStarter, _main, _databases, _globalDatabase)

private:
    Engine::Ref<Main> _main;
    // Resource paths of the content databases ("Databases/...").
    std::vector<std::string> _databases;
    // Resource path of the global database; empty: none.
    std::string _globalDatabase;
};
ENGINE_CLASS(ReferenceSampleStarter);

} // namespace Ticwork::Tools::Common
