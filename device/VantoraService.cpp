/*
 * Reacts to the platform SDK's profile changes and turns them into a user id, a language and,
 * where needed, a reboot. InitializeVantora registers for the callbacks, InitializeTicwork
 * subscribes to language changes, and OnUserStateChange then drives the rest: save, swap ids,
 * choose the language, restart. The restarting flag is shared by these paths: once Restart sets
 * it, nothing here clears it, so language handling stays off for the rest of the object's life.
 */
#include "device/VantoraService.h"

#include <algorithm>
#include <cctype>

#include "backend/BackendClientService.h"
#include "engine/core/Log.h"
#include "engine/io/Preferences.h"
#include "engine/text/Localization.h"
#include "kernel/GamePlayFlow.h"
#include "kernel/MessageConstants.h"
#include "kernel/Messenger.h"

namespace Brasswick::Core {

namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold in UTF-8 text.
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

} // namespace

VantoraService::VantoraService() : _localization(&Engine::LocalizationManager::Instance()) {}

// The language listener captures this and the SDK holds the raw pointer, so both must go before
// the object does. The localization component has to outlive this service.
VantoraService::~VantoraService() {
    StopFollowingLanguage();
    Engine::VantoraSdk::UnregisterEventReceiver(this);
}

// The token belongs to the old component, so it is given back before the pointer changes. The new
// component is not followed until the next InitializeTicwork.
void VantoraService::SetLocalization(Engine::LocalizationManager& localization) {
    StopFollowingLanguage();
    _localization = &localization;
}

Engine::Preferences& VantoraService::Store() const {
    return _preferences ? *_preferences : Engine::Preferences::Default();
}

void VantoraService::InitializeVantora() {
    _currentState = state::InitializeVantora;
    Engine::VantoraSdk::RegisterEventReceiver(this);
}

Engine::Task<void> VantoraService::InitializeTicwork(std::shared_ptr<Ticwork::IDependencyContainer> container) {
    (void)container;
    _currentState = state::InitializeTicwork;
    // One subscription however many contents load.
    StopFollowingLanguage();
    if (!_restartingFlag)
        _languageToken = _localization->AddLanguageChangedListener([this] { SetLanguage(true); });
    HideVantoraMenu();
    co_return;
}

void VantoraService::StopFollowingLanguage() {
    if (_languageToken) {
        _localization->RemoveLanguageChangedListener(*_languageToken);
        _languageToken.reset();
    }
}

// False at a first start with neither profile: only a profile that has gone counts as a logout.
bool VantoraService::IsLoggedOut(const Engine::VantoraSdkState& sdkState) {
    return !sdkState.currentProfile && sdkState.previousProfile;
}

void VantoraService::OnUserStateChange(const Engine::VantoraSdkState& sdkState) {
    // Without a profile nothing is broadcast or saved; the ids and the profile keep their last
    // values through the restart.
    if (!sdkState.currentProfile) {
        Restart();
        return;
    }
    Messenger::Broadcast<Engine::VantoraSdkState>(
        MessageConstants::Name(MessageConstants::eMessageConstant::VantoraProcessUserStateChange), sdkState);
    // Nothing of the previous profile may be lost when the id changes, whatever the game is
    // doing then (a content load leaves the state behind MainGame for good).
    const std::string& newId = sdkState.currentProfile->gamerProfileId;
    if (_currentState == state::MainGame || (!_userVantoraId.empty() && _userVantoraId != newId))
        SaveUnsentUserData();
    // Must follow the save, which runs while VantoraGamerID still returns the old id. From "" to
    // "A" there is no restart; from "A" to "B" the data is saved under "A", then the previous id
    // becomes "A" and the game reboots.
    _prevUserVantoraId = _userVantoraId;
    _userVantoraId = newId;
    _currentState = state::MainGame;
    _currentProfile = sdkState.currentProfile;
    // Comes before Restart, whose flag would make this call return at once.
    SetLanguage(false);
    if (!_prevUserVantoraId.empty() && _prevUserVantoraId != _userVantoraId) {
        _currentState = state::Rebooting;
        Restart();
    }
}

void VantoraService::SaveUnsentUserData() {
    if (_backendService)
        _backendService->SaveDirtyDataToLocalSave();
}

void VantoraService::Restart() {
    HideVantoraMenu();
    _restartingFlag = true;
    StopFollowingLanguage();
    Messenger::Broadcast<GamePlayFlow::RestartInfo>(GamePlayFlow::RestartAppMessage,
                                                    GamePlayFlow::RestartInfo{false, true});
}

void VantoraService::ShowVantoraMenu(Engine::VantoraMenuLocation location) {
    Engine::VantoraSdk::ShowVantoraMenu(location);
}

void VantoraService::HideVantoraMenu() { Engine::VantoraSdk::HideVantoraMenu(); }

// Later sources overwrite earlier ones: profile locale, stored override, debug preference, then
// the language just picked. A locale of "zh-CN" gives "zh-TW", but a stored override of "fr" gives
// "fr". A pick also uses up the debug preference.
void VantoraService::SetLanguage(bool languageOverrideEvent) {
    // Our own change of the language comes back as a change event: not a pick.
    if (_restartingFlag || !_currentProfile || _applyingLanguage)
        return;
    Engine::Preferences& store = Store();
    std::string candidate = _currentProfile->locale.language;
    const std::string lower = Lower(candidate);
    if (lower == "zh-hans" || lower == "zh-hant" || lower == "zh-cn" || lower == "zh-tw")
        candidate = "zh-TW";
    const std::string overrideKey = std::string(OverrideLanguagePrefix) + _currentProfile->gamerProfileId;
    if (store.HasKey(overrideKey))
        candidate = store.GetString(overrideKey);
    if (store.HasKey(DEBUG_LANGUAGE_PREF)) {
        candidate = store.GetString(DEBUG_LANGUAGE_PREF);
        store.DeleteKey(DEBUG_LANGUAGE_PREF);
        store.Save();
    }
    if (languageOverrideEvent) {
        candidate = _localization->CurrentLanguage();
        store.SetString(overrideKey, candidate);
        store.Save();
    }
    if (_localization->CurrentLanguage() == candidate)
        return;
    // The flag spans the fallback too; otherwise the listener would store "en" as this profile's
    // own pick and it would outrank the locale from then on.
    _applyingLanguage = true;
    _localization->SetCurrentLanguage(candidate);
    if (_localization->CurrentLanguage() != candidate) {
        Engine::Log::Error("Unsupported language detected: " + candidate + ". Reverting to english.");
        _localization->SetCurrentLanguage("en");
    }
    _applyingLanguage = false;
}

} // namespace Brasswick::Core
