#pragma once
// Owns the player's user record: one JSON text under "UserData" in the
// backend client's user-data cache, which uploads it with the other dirty
// entries. Features change the record directly and call SaveUser; the
// service saves on no timer of its own. Main thread only.
//
// Start-up: the composition root calls InitializeUser after login (load, or
// create and save), accepts the terms, and calls AddInitialValues after the
// hand-over to the idle framework. The game binds CindervaleUserService.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "kernel/DatabaseService.h"
#include "kernel/IActiveGameplayParams.h"
#include "kernel/IArcadeStoreProducts.h"
#include "kernel/IUserDataStore.h"
#include "kernel/InjectAttribute.h"
#include "kernel/LifecycleInterfaces.h"
#include "kernel/ObjectData.h"
#include "kernel/UserBaseData.h"

namespace Brasswick::Core {

class UserService : public IDisposable {
public:
    static constexpr std::string_view UserDataKey = "UserData";

    UserService();
    UserService(const UserService&) = delete;
    UserService& operator=(const UserService&) = delete;
    ~UserService() override = default;

    static void DeclareInjectedFields(InjectedFields<UserService>& fields) {
        INJECT_FIELD(fields, UserService, _gameplayService);
        INJECT_FIELD(fields, UserService, _databaseService);
        INJECT_FIELD(fields, UserService, _storeService);
        INJECT_FIELD(fields, UserService, _backendClientService);
    }

    // The current record; none before InitializeUser.
    std::shared_ptr<UserBaseData> UserData;

    // Application quit or container destruction: saves as SaveUser does.
    void Dispose() override;
    // A new record of the service's type populated from the text: keys the
    // text lacks keep their creation values, unknown keys are ignored.
    // Throws Exception for a text that is not a readable record.
    virtual std::shared_ptr<UserBaseData> DeserializeData(const std::string& userDataString);
    // Loads the stored record, or creates (and saves) a new one when there
    // is none or it cannot be read. An unreadable text is first kept aside
    // in the persistent data folder ("UserData.json.corrupt", numbered when
    // taken, Engine::UnreadableData) with a bounded excerpt logged; when it
    // cannot be kept, the new record is never saved over it.
    virtual void InitializeUser();
    // UserData := a new empty record of the service's type.
    virtual void CreateDataObject();
    // A first-time record with a fresh GUID; saved twice on the way.
    virtual void CreateUserData();

    // Writes the record's JSON under the data key (uncompressed); the backend
    // client marks it dirty and uploads it later. No record, or a stored
    // unreadable one that could not be kept aside: nothing written.
    void SaveUser();
    // Start-up repair: empty owned-unit or owned-level lists get their
    // initial entries again (each such step saves).
    void AddInitialValues();
    // The user-steered commander's units of the gameplay being entered
    // become SelectedUnits; saved.
    void UpdateSelectedUnits();
    // SelectedLevel := a reference to the level being entered; saved.
    void UpdateSelectedLevel(const std::shared_ptr<ObjectData>& levelData);
    // A new first-time record in place of the current one.
    void ResetUserData();

    const std::string& DataKey() const { return _dataKey; }

    // For composition without a container.
    void SetGameplayService(Engine::Ref<IActiveGameplayParams> service) { _gameplayService = std::move(service); }
    void SetDatabaseService(std::shared_ptr<DatabaseService> service) { _databaseService = std::move(service); }
    void SetStoreService(std::shared_ptr<IArcadeStoreProducts> service) { _storeService = std::move(service); }
    void SetBackendClientService(std::shared_ptr<IUserDataStore> service) { _backendClientService = std::move(service); }

protected:
    // Reads the text into `record` (freshly created by the caller).
    static void PopulateOrThrow(UserBaseData& record, const std::string& userDataString);

    // An engine component: a destroyed one reads as absent.
    Engine::Ref<IActiveGameplayParams> _gameplayService;
    std::shared_ptr<DatabaseService> _databaseService;
    std::shared_ptr<IArcadeStoreProducts> _storeService;
    std::shared_ptr<IUserDataStore> _backendClientService;
    std::string _dataKey;
    bool _saveBlocked = false;

private:
    void KeepUnreadableRecord(const std::string& text, const std::string& problem);
    void InitialUnitStep();
    void InitialLevelStep();
};
ENGINE_CLASS(UserService, IDisposable);

} // namespace Brasswick::Core
