#pragma once
// The player's device-local settings and counters, one ePlayerPref member
// each, kept in the engine's preference store. A setting's key is the
// member's name immediately followed by the platform user id, so several
// platform profiles on one device keep separate settings; before a profile
// is known the key is the bare name. Each member has one kind (text, integer
// or float) that decides how it is written and which getter answers it.
// Nothing here reports a failure: missing keys and members of another kind
// read as the getter's default. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/io/Preferences.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "kernel/IPlatformProfile.h"
#include "kernel/InjectAttribute.h"
#include "kernel/LifecycleInterfaces.h"
#include "kernel/ePlayerPref.h"

namespace Ticwork {
class IDependencyContainer;
}

namespace Brasswick::Core {

class DiscStorageService : public IInitializable {
public:
    // On the engine's process-wide preference store.
    DiscStorageService();
    explicit DiscStorageService(Engine::Preferences& store);

    Engine::Task<void> Initialize() override;
    // At every content load: writes the platform user id to the engine log.
    Engine::Task<void> InitializeTicwork(std::shared_ptr<Ticwork::IDependencyContainer> dependencyContainer);
    // At every content clear: nothing to do.
    void ClearContent();

    std::string PlayerPrefVantoraKey(ePlayerPref pref) const;

    // With writeToDisc, stores `value` in the member's kind: text members get
    // its text form, float members a float (through a decimal number: at most
    // 7 significant digits from a float, 15 from a double), integer members a
    // 32-bit integer (rounded half to even). A value that does not convert
    // (not a number, out of range) is logged and nothing is stored.
    template <class T>
    void SetValue(ePlayerPref pref, const T& value, bool writeToDisc = true);

    // Stores an integer whatever the member's kind.
    void SetInt(ePlayerPref pref, int32_t value);

    std::string GetStringValue(ePlayerPref pref) const;
    float GetFloatValue(ePlayerPref pref) const;
    int32_t GetIntValue(ePlayerPref pref) const;

    // Every member back to its kind's default, except LanguageCode.
    void ResetData();
    // Writes the store's unsaved changes to its file now (the settings do when they close).
    bool Save() { return _store->Save(); }

    static void DeclareInjectedFields(InjectedFields<DiscStorageService>& fields) {
        INJECT_PRIVATE_FIELD(fields, DiscStorageService, _vantoraService);
    }
    void SetVantoraService(std::shared_ptr<IPlatformProfile> service) { _vantoraService = std::move(service); }

private:
    void StoreInteger(ePlayerPref pref, int64_t value);
    void StoreFloat(ePlayerPref pref, double value, int significantDigits);
    void StoreText(ePlayerPref pref, std::string_view value);
    void StoreConvertedFloat(const std::string& key, double value);
    void StoreConvertedInteger(const std::string& key, double value);
    void Refuse(ePlayerPref pref, std::string_view value) const;

    Engine::Preferences* _store;
    std::shared_ptr<IPlatformProfile> _vantoraService;
};
ENGINE_CLASS(DiscStorageService, IInitializable);

template <class T>
void DiscStorageService::SetValue(ePlayerPref pref, const T& value, bool writeToDisc) {
    if (!writeToDisc)
        return;
    if constexpr (std::is_same_v<T, bool>) {
        StoreInteger(pref, value ? 1 : 0);
    } else if constexpr (std::is_integral_v<T>) {
        StoreInteger(pref, static_cast<int64_t>(value));
    } else if constexpr (std::is_same_v<T, float>) {
        StoreFloat(pref, static_cast<double>(value), 7);
    } else if constexpr (std::is_floating_point_v<T>) {
        StoreFloat(pref, static_cast<double>(value), 15);
    } else if constexpr (std::is_enum_v<T>) {
        StoreInteger(pref, static_cast<int64_t>(value));
    } else {
        static_assert(std::is_convertible_v<const T&, std::string_view>,
                      "SetValue takes integers, floating-point numbers and texts");
        StoreText(pref, std::string_view(value));
    }
}

} // namespace Brasswick::Core
