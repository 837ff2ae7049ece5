#pragma once
// VantoraService: the game's link to the platform SDK. It is the SDK's event
// receiver, keeps the current platform profile, publishes its gamer id as the
// game's user id (preference keys, backend login id, the local file of unsent
// data), chooses the game's language from the profile's locale with a per-profile
// override, shows and hides the platform menu, and reboots the game when the
// player switches to another profile. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "backend/BackendClientService.h"
#include "engine/core/Delegate.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/VantoraSdk.h"
#include "kernel/IPlatformProfile.h"
#include "kernel/InjectAttribute.h"

namespace Engine {
class LocalizationManager;
class Preferences;
} // namespace Engine

namespace Ticwork {
class IDependencyContainer;
}

namespace Brasswick::Core {

class VantoraService : public IPlatformProfile, public Engine::VantoraEventReceiver {
public:
    enum class state : int32_t { InitializeVantora = 0, InitializeTicwork = 1, MainGame = 2, ChangingUser = 3, Rebooting = 4 };

    // A one-shot language: applied at the next language choice, then deleted.
    static constexpr std::string_view DEBUG_LANGUAGE_PREF = "DEBUG_LANGUAGE";
    // Followed by the gamer id: the language the player picked in the game.
    static constexpr std::string_view OverrideLanguagePrefix = "OVERRIDE_LANGUAGE_";

    VantoraService();
    ~VantoraService() override;

    // Registers as the SDK's receiver; first in the start-up sequence.
    void InitializeVantora();
    // At each content load: follows the game's language changes and hides the menu.
    Engine::Task<void> InitializeTicwork(std::shared_ptr<Ticwork::IDependencyContainer> container);
    void ClearContent() {}
    void Shutdown() {}

    std::string VantoraGamerID() const override { return _userVantoraId; }

    void OnVantoraUIVisible() override {}
    void OnVantoraUIHidden() override {}
    void OnUserStateChange(const Engine::VantoraSdkState& sdkState) override;

    void ShowVantoraMenu(Engine::VantoraMenuLocation location);
    void HideVantoraMenu();
    // Chooses and applies the language; `languageOverrideEvent` is a change made in the game.
    void SetLanguage(bool languageOverrideEvent);
    static bool IsLoggedOut(const Engine::VantoraSdkState& sdkState);

    state current_state() const { return _currentState; }
    bool restarting() const { return _restartingFlag; }
    const std::string& previousVantoraId() const { return _prevUserVantoraId; }
    const std::optional<Engine::VantoraProfile>& currentProfile() const { return _currentProfile; }

    void SetBackendService(std::shared_ptr<Backend::BackendClientService> service) { _backendService = std::move(service); }
    // The raw preference store (the process-wide one unless set).
    void SetPreferences(Engine::Preferences& store) { _preferences = &store; }
    // The localisation component (the process-wide one unless set).
    void SetLocalization(Engine::LocalizationManager& localization);

    static void DeclareInjectedFields(InjectedFields<VantoraService>& fields) {
        INJECT_PRIVATE_FIELD(fields, VantoraService, _backendService);
    }

protected:
    // Before the id changes: the backend's unsent user data goes to its local file.
    virtual void SaveUnsentUserData();

private:
    void Restart();
    void StopFollowingLanguage();
    Engine::Preferences& Store() const;

    std::shared_ptr<Backend::BackendClientService> _backendService;
    std::optional<Engine::VantoraProfile> _currentProfile;
    bool _restartingFlag = false;
    bool _applyingLanguage = false;
    std::string _userVantoraId;
    std::string _prevUserVantoraId;
    state _currentState = state::InitializeVantora;
    Engine::Preferences* _preferences = nullptr;
    Engine::LocalizationManager* _localization = nullptr;
    std::optional<Engine::DelegateToken> _languageToken;
};
ENGINE_CLASS(VantoraService, IPlatformProfile);

} // namespace Brasswick::Core
