/*
 * Loads the player's record from the backend client, or builds a first one, and writes it back
 * through SaveUser. InitializeUser or a reset has to set UserData first; until then the saving,
 * repairing and updating methods only log a warning. Stored text must pass the size and depth
 * limits, the parse and the populate step, and a failure in one of them becomes an exception that
 * InitializeUser answers with a new record. Creation picks its starting unit and level from the
 * database and store services, so both must be set by then for those lists to get an entry.
 */
#include "kernel/UserService.h"

#include <cstdint>
#include <limits>

#include "engine/io/JsonLimits.h"
#include "engine/io/Files.h"
#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "engine/io/UnreadableData.h"
#include "kernel/Exceptions.h"

namespace Brasswick::Core {
namespace {

// The stored record is small; anything near this is not ours.
constexpr std::size_t MaxUserDataBytes = 4u * 1024u * 1024u;
constexpr int MaxUserDataDepth = 32;

using Products = std::vector<IArcadeStoreProducts::Product>;

// The cheapest entry of the table that the store sells, by the store's
// first product for it; on equal prices the earlier entry stays.
template <class T>
std::shared_ptr<T> CheapestSold(const std::vector<std::shared_ptr<T>>& table, const Products& products) {
    std::shared_ptr<T> chosen;
    // The comparison below is strict, so a product priced at exactly this maximum is never chosen.
    // The result stays null when the store sells nothing from the table.
    int32_t minimum = std::numeric_limits<int32_t>::max();
    for (const std::shared_ptr<T>& entry : table) {
        if (!entry)
            continue;
        for (const IArcadeStoreProducts::Product& product : products) {
            if (product.dataGUID != entry->GUID)
                continue;
            // With entries priced 50, 30 and 30 in table order, the second is chosen: the third is
            // not below 30.
            if (product.collectablePrice < minimum) {
                chosen = entry;
                minimum = product.collectablePrice;
            }
            // Only the first product for an entry counts, even if a later one is cheaper.
            break;
        }
    }
    return chosen;
}

// Only the front entry is tested for null; a null further back does not trigger the repair.
bool NeedsInitialEntries(const std::vector<std::shared_ptr<DataReference>>& list) {
    return list.empty() || list.front() == nullptr;
}

} // namespace

UserService::UserService() : _dataKey(UserDataKey) {}

void UserService::Dispose() {
    SaveUser();
}

// Turns the error results of parsing and populating into exceptions, so a caller has one failure
// path. The record may be partly filled when this throws, which is why DeserializeData passes a
// fresh one and drops it on failure.
void UserService::PopulateOrThrow(UserBaseData& record, const std::string& userDataString) {
    Engine::Json::ParseResult parsed = Engine::Json::ParseLimited(userDataString, MaxUserDataBytes, MaxUserDataDepth);
    if (!parsed)
        throw Exception(parsed.error);
    if (!parsed.value.is_object())
        throw Exception("the user record is not a JSON object");
    Engine::Json::JsonResult read = record.Populate(parsed.value);
    if (!read)
        throw Exception(read.error);
}

std::shared_ptr<UserBaseData> UserService::DeserializeData(const std::string& userDataString) {
    auto record = std::make_shared<UserBaseData>();
    PopulateOrThrow(*record, userDataString);
    return record;
}

void UserService::InitializeUser() {
    std::string text;
    if (_backendClientService)
        text = _backendClientService->GetUserData(_dataKey, false);
    else
        Engine::Log::Error("[UserService][InitializeUser] No backend client to load the user record from");
    // A record saved while there was none reads back as "null".
    if (text == "null")
        text.clear();
    // Text is also empty when there is no backend client, so that case goes on to a new record,
    // whose saves then log errors and write nothing.
    if (!text.empty()) {
        try {
            // Assigned only once the whole text has been read; a throw leaves UserData as it was.
            UserData = DeserializeData(text);
            return;
        } catch (const std::exception& e) {
            // Has to run before CreateUserData, whose steps save and would overwrite the only copy
            // of the text.
            KeepUnreadableRecord(text, e.what());
        }
    }
    CreateUserData();
}

void UserService::KeepUnreadableRecord(const std::string& text, const std::string& problem) {
    // The new record saves over the stored text at once, so the text goes aside first.
    const std::string name = Engine::Files::SanitizeFileName(_dataKey).value_or("UserData") + ".json";
    const auto kept = Engine::UnreadableData::WriteAside(Engine::Paths::PersistentDataPath() / name, "The user record",
                                                         problem, text);
    std::string message =
        "Unable to deserialize user data: " + Engine::UnreadableData::Excerpt(text) + ", error: " + problem;
    if (kept) {
        message += "; its text was kept as '" + kept.aside.string() + "'";
    } else {
        // Checked by SaveUser. Nothing in this class clears it, so later saves, including those of
        // ResetUserData, are skipped as well.
        _saveBlocked = true;
        message += "; its text could not be kept aside (" + kept.error +
                   "), so a new record is played but not saved over it this run";
    }
    Engine::Log::Error(message);
}

void UserService::CreateDataObject() {
    UserData = std::make_shared<UserBaseData>();
}

void UserService::CreateUserData() {
    // Virtual, so a derived service can supply its own record type; the lines below need UserData
    // to be set by it.
    CreateDataObject();
    UserData->SelectedUnits.clear();
    // The GUID comes before the two steps because each of them saves, and both saved texts should
    // carry it. The first save still has no level.
    UserData->CreateGUID();
    InitialUnitStep();
    InitialLevelStep();
    UserData->LevelCompletionData.clear();
    UserData->Rated = false;
    UserData->HasReachedEndGame = false;
    UserData->AcceptedTermsAndPrivacy = false;
}

void UserService::SaveUser() {
    // Writing an absent record would store "null" over the player's data.
    if (!UserData) {
        Engine::Log::Warning("[UserService][SaveUser] No user record to save");
        return;
    }
    if (!_backendClientService) {
        Engine::Log::Error("[UserService][SaveUser] No backend client to save the user record to");
        return;
    }
    // Tested after the other two checks, so a blocked save is reported only when a write would
    // otherwise have happened.
    if (_saveBlocked) {
        Engine::Log::Error("[UserService][SaveUser] Not saving over the stored user record, which is unreadable and "
                           "could not be kept aside");
        return;
    }
    _backendClientService->UpdateUserData(_dataKey, UserData->ToJsonText(), false);
}

// Leaves at most one owned unit. Without a database or store there is nothing to choose from, so
// the list stays empty, and that state is saved all the same.
void UserService::InitialUnitStep() {
    UserData->AvailableUnits.clear();
    std::vector<std::shared_ptr<Objects::UnitBaseData>> units;
    if (_databaseService && _databaseService->Units)
        units = _databaseService->Units->GetAllObjects();
    Products products = _storeService ? _storeService->UnitProducts() : Products{};
    if (auto chosen = CheapestSold(units, products))
        UserData->AvailableUnits.push_back(chosen->CreateReference());
    SaveUser();
}

// Works as InitialUnitStep does, for levels and the store's level products.
void UserService::InitialLevelStep() {
    UserData->AvailableLevels.clear();
    std::vector<std::shared_ptr<Objects::LevelBaseData>> levels;
    if (_databaseService && _databaseService->Levels)
        levels = _databaseService->Levels->GetAllObjects();
    Products products = _storeService ? _storeService->LevelProducts() : Products{};
    if (auto chosen = CheapestSold(levels, products))
        UserData->AvailableLevels.push_back(chosen->CreateReference());
    SaveUser();
}

void UserService::AddInitialValues() {
    if (!UserData) {
        Engine::Log::Warning("[UserService][AddInitialValues] No user record to repair");
        return;
    }
    // Loading has already dropped null entries, but features change the lists directly, so a null
    // front entry is tested for here too. Each list is repaired on its own: a missing level leaves
    // the owned units untouched.
    if (NeedsInitialEntries(UserData->AvailableUnits))
        InitialUnitStep();
    if (NeedsInitialEntries(UserData->AvailableLevels))
        InitialLevelStep();
    // Completion records and shown sequences cannot be null here: a stored
    // null already read as an empty list.
}

void UserService::UpdateSelectedUnits() {
    if (!UserData) {
        Engine::Log::Warning("[UserService][UpdateSelectedUnits] No user record");
        return;
    }
    if (_gameplayService) {
        for (const IActiveGameplayParams::Commander& commander : _gameplayService->ActiveCommanders()) {
            if (commander.controlType != IActiveGameplayParams::UserControlType)
                continue;
            // Cleared only once a user-controlled commander is found, so a gameplay without one
            // keeps the previous picks.
            UserData->SelectedUnits.clear();
            for (const auto& reference : commander.spawnables)
                if (reference)
                    UserData->SelectedUnits.push_back(reference);
            SaveUser();
            // The first user-controlled commander decides; later ones are not looked at. Reaching
            // the warning below means that none was found or that there is no gameplay service.
            return;
        }
    }
    Engine::Log::Warning("[UserService][UpdateSelectedUnits] No user-controlled commander in the active gameplay");
}

void UserService::UpdateSelectedLevel(const std::shared_ptr<ObjectData>& levelData) {
    if (!UserData || !levelData) {
        Engine::Log::Warning("[UserService][UpdateSelectedLevel] No user record or no level");
        return;
    }
    UserData->SelectedLevel = levelData->CreateReference();
    SaveUser();
}

// Needs no earlier record. Holders of the old shared pointer keep the old object, so they must
// read UserData again to see the new one.
void UserService::ResetUserData() {
    CreateUserData();
}

} // namespace Brasswick::Core
