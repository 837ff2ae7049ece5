/*
 * Fills the level and prop tables from asset archives and turns a prop id into a pooled instance
 * carrying its data. Both build tasks load through BuildDB first and touch their table only once a
 * list has come back. GetProp looks ids up in that same prop table, so it finds nothing there
 * until the table has been filled.
 */
#include "kernel/DatabaseService.h"

namespace Brasswick::Core {

DatabaseService::DatabaseService()
    : Levels(std::make_shared<ObjectDatabase<Objects::LevelBaseData>>()),
      Units(std::make_shared<UnitDatabase>()),
      Props(std::make_shared<ObjectDatabase<Cindervale::PropData>>()) {}

Engine::Task<void> DatabaseService::BuildLevelDB(std::string bundleName) {
    std::optional<std::vector<std::shared_ptr<Objects::LevelBaseData>>> levels =
        co_await BuildDB<Objects::LevelBaseData>(bundleName);
    if (!levels) {
        Engine::Log::Warning("[DatabaseService] No levels added from missing bundle " + bundleName);
        co_return;
    }
    // Contains runs again for each level, so a GUID repeated inside this archive is caught as well
    // as one from an earlier archive.
    for (const auto& level : *levels)
        if (level && !Levels->Contains(level->GUID))
            Levels->AddObject(level->GUID, level);
}

Engine::Task<void> DatabaseService::BuildPropDB() {
    std::optional<std::vector<std::shared_ptr<Cindervale::PropData>>> props =
        co_await BuildDB<Cindervale::PropData>(AssetBundleNames::props);
    // An empty list is not a missing archive: it passes this check and leaves the table cleared.
    if (!props) {
        Engine::Log::Warning(std::string("[DatabaseService] The prop table keeps its props: bundle ") +
                             AssetBundleNames::props + " is missing");
        co_return;
    }
    // Clearing waits until the load has succeeded. Done before the co_await, it would leave
    // lookups during the load with nothing to find.
    Props->Clear();
    for (const auto& prop : *props) {
        if (!prop)
            continue;
        // One bad entry must not fail the whole content load.
        if (Props->Contains(prop->MetadataId)) {
            Engine::Log::Warning("[DatabaseService] Duplicate prop id " + prop->MetadataId + " in bundle " +
                                 AssetBundleNames::props + "; keeping the first");
            continue;
        }
        Props->AddObject(prop->MetadataId, prop);
    }
}

void DatabaseService::BuildUnitDB() {}

ObjectPoolService* DatabaseService::PoolService() const {
    // The injected one while it exists, else whichever service is live now.
    if (ObjectPoolService* injected = _objectPoolService.Get())
        return injected;
    return ObjectPoolService::instance();
}

Engine::Task<Engine::Ref<Objects::PropInstanceBase>> DatabaseService::GetProp(std::string propId) {
    using Result = Engine::Ref<Objects::PropInstanceBase>;
    // This shared pointer keeps the data alive across the wait below, even if BuildPropDB clears
    // the table meanwhile.
    std::shared_ptr<Cindervale::PropData> propData = Props->FetchObject(propId);
    if (!propData) {
        Engine::Log::Error("Unable to fetch prop with id " + propId);
        co_return Result();
    }
    std::shared_ptr<Engine::GameObject> propTemplate;
    // Without a bundle service the template stays null and takes the same exit as a failed load.
    if (_assetBundleService)
        propTemplate = co_await _assetBundleService->GetAsset<Engine::GameObject>(AssetBundleNames::prop_models,
                                                                                 propData->TemplateName, true);
    if (!propTemplate) {
        Engine::Log::Error("Unable to find prop with id " + propId + " in prop DB");
        co_return Result();
    }
    // Looked up after the wait, because a raw pointer taken earlier could dangle if the service
    // went away while the template loaded.
    ObjectPoolService* pools = PoolService();
    if (pools == nullptr) {
        Engine::Log::Error("[DatabaseService] No object pool service to create prop " + propId);
        co_return Result();
    }
    Engine::GameObject* instance = pools->Instantiate(propTemplate.get());
    if (instance == nullptr)
        co_return Result();
    auto* prop = instance->GetComponent<Objects::PropInstanceBase>();
    if (prop == nullptr) {
        // Not left behind in the scene: back to its pool (or destroyed).
        Engine::Log::Error("[DatabaseService] The template of prop " + propId + " has no PropInstanceBase");
        pools->Destroy(instance);
        co_return Result();
    }
    prop->InstanceData = propData;
    co_return Result(prop);
}

} // namespace Brasswick::Core
