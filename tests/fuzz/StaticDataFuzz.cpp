// A database's JSON text (the static data of a content): parsed with the limits, read entry by
// entry into data assets (bad entries reported and kept as empty slots), loaded into a
// static-data store, and checked by the validator as the tools check shipped databases.
#include "idle/EntitiesDatabase.h"
#include "idle/EntitiesDatabaseValidator.h"
#include "idle/EntityEvent.h"
#include "idle/EventManager.h"
#include "idle/EventPools.h"
#include "idle/PriorityLogger.h"
#include "idle/StaticDataAddedEvent.h"
#include "idle/StaticDataManager.h"
#include "idle/TicworkLog.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSupport::QuietLog();
    static const bool quiet = [] {
        Ticwork::TicworkLog::RegisterLogger(std::make_shared<Ticwork::NullLogger>());
        return true;
    }();
    (void)quiet;

    auto database = Ticwork::EntitiesDatabase::FromText(FuzzSupport::Text(data, size), "Databases/Fuzz.json");
    if (!database) return 0;

    auto pools = std::make_shared<Ticwork::EventPools>();
    pools->AddEventToPool<Ticwork::StaticDataAddedEvent>();
    pools->AddEventToPool<Ticwork::EntityAddedEvent>();
    pools->AddEventToPool<Ticwork::EntityRemovedEvent>();
    auto events = std::make_shared<Ticwork::EventManager>(pools);
    auto store = std::make_shared<Ticwork::StaticDataManager>(events);
    store->Load({});
    auto load = database->Load(store);
    if (!load.IsCompleted()) FuzzSupport::Fail("loading a database did not complete at once");

    Ticwork::EntitiesDatabaseValidator validator({database});
    (void)validator.Report();
    return 0;
}
