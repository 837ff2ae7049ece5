#pragma once
// The kernel's content tables: levels (by GUID, accumulated over several
// archives), units (never filled) and props (by MetadataId, rebuilt from the
// archive "props"), and turning a prop id into a live, pooled prop instance.
// The game's content database derives from it and decides when to build.
// Builds run as tasks on the main thread.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "kernel/IAssetBundleService.h"
#include "kernel/InjectAttribute.h"
#include "kernel/ObjectDatabase.h"
#include "kernel/ObjectInstanceData.h"
#include "kernel/ObjectPoolService.h"
#include "kernel/PropData.h"
#include "kernel/PropInstanceBase.h"

namespace Brasswick::Core {

class UnitDatabase : public ObjectDatabase<Objects::UnitBaseData> {};

class DatabaseService {
public:
    DatabaseService();
    virtual ~DatabaseService() = default;

    std::shared_ptr<ObjectDatabase<Objects::LevelBaseData>> Levels;
    std::shared_ptr<UnitDatabase> Units;
    std::shared_ptr<ObjectDatabase<Cindervale::PropData>> Props;

    // Every T of the archive, in the archive's order; none when the archive
    // (or the archive service) is missing.
    template <class T>
    Engine::Task<std::optional<std::vector<std::shared_ptr<T>>>> BuildDB(std::string bundleName);

    // Adds every level of the archive under its GUID unless the GUID is
    // already there (the first one loaded stays). Never clears the table.
    Engine::Task<void> BuildLevelDB(std::string bundleName);
    // Rebuilds Props from the archive "props". A repeated MetadataId is logged
    // and the first prop kept; a missing archive leaves the table as it was.
    Engine::Task<void> BuildPropDB();
    // Units come from nowhere yet: nothing to do.
    void BuildUnitDB();

    // A pooled instance of the prop's template whose prop component carries
    // the prop's data; none (logged) for an unknown id, a missing template, or
    // a template without a prop component (the instance goes back to its pool).
    Engine::Task<Engine::Ref<Objects::PropInstanceBase>> GetProp(std::string propId);

    static void DeclareInjectedFields(InjectedFields<DatabaseService>& fields) {
        INJECT_FIELD(fields, DatabaseService, _assetBundleService);
        INJECT_FIELD(fields, DatabaseService, _objectPoolService);
    }
    void SetAssetBundleService(std::shared_ptr<IAssetBundleService> service) { _assetBundleService = std::move(service); }
    void SetObjectPoolService(Engine::Ref<ObjectPoolService> service) { _objectPoolService = std::move(service); }

protected:
    ObjectPoolService* PoolService() const;

    std::shared_ptr<IAssetBundleService> _assetBundleService;
    // An engine component on the container's object: gone with it.
    Engine::Ref<ObjectPoolService> _objectPoolService;
};
ENGINE_CLASS(DatabaseService);

template <class T>
Engine::Task<std::optional<std::vector<std::shared_ptr<T>>>> DatabaseService::BuildDB(std::string bundleName) {
    if (!_assetBundleService) {
        Engine::Log::Error("[DatabaseService] No asset bundle service to build from bundle " + bundleName);
        co_return std::nullopt;
    }
    std::optional<std::vector<std::shared_ptr<T>>> assets = co_await _assetBundleService->GetAllAssetsAsync<T>(bundleName);
    co_return assets;
}

} // namespace Brasswick::Core
