/*
 * Loads every configured database by resource path and then starts the main object with them. All
 * reading happens before the main object is touched, so a failed read leaves it as it was.
 */
#include "reference/ReferenceSampleStarter.h"

#include <memory>

#include "engine/core/Log.h"
#include "idle/EntitiesDatabase.h"

namespace Ticwork::Tools::Common {

void ReferenceSampleStarter::Start() {
    Main* main = _main.Get();
    if (main == nullptr) {
        Engine::Log::Error("[ReferenceSampleStarter] No main object to start");
        return;
    }
    std::vector<std::shared_ptr<EntitiesDatabase>> databases;
    for (const std::string& path : _databases) {
        std::shared_ptr<EntitiesDatabase> database = EntitiesDatabase::FromResource(path);
        if (!database) {
            Engine::Log::Error("[ReferenceSampleStarter] The database " + path + " could not be read: nothing starts");
            return;
        }
        databases.push_back(std::move(database));
    }
    std::shared_ptr<EntitiesDatabase> global;
    // An empty path short-circuits the read and leaves global null, which is passed on as no
    // global database; only a named database that fails to load stops the start.
    if (!_globalDatabase.empty() && !(global = EntitiesDatabase::FromResource(_globalDatabase))) {
        Engine::Log::Error("[ReferenceSampleStarter] The database " + _globalDatabase +
                           " could not be read: nothing starts");
        return;
    }
    // Both setters run before Initialize, so the databases are in place when it starts.
    main->SetEntitiesDatabases(std::move(databases));
    main->SetGlobalEntitiesDatabase(std::move(global));
    main->Initialize();
}

ENGINE_COMPONENT(ReferenceSampleStarter);

} // namespace Ticwork::Tools::Common
