/*
 * Turns the presses and switches of the settings, rate and terms dialogs into calls on services,
 * and writes ids and versions into labels. Initialize fetches the services and then wires the
 * controls, an order that matters because the switches read their stored state while being wired.
 * For the settings dialog, Activate then refreshes the texts, hides or shows the developer parts
 * and follows language changes until OnTeardown. The services are injected as optional, so code
 * that uses one must check it for null first. The terms dialog shares the address opening of
 * SettingsOverlayBase without deriving from it.
 */
#include "ui/hud/SettingsOverlay.h"

#include "ui/core/NavigationService.h"
#include "ui/core/RichTextExtension.h"
#include "ui/core/UIService.h"
#include "ui/hud/CindervaleUIService.h"
#include "ui/widgets/LanguagePicker.h"

#include "assets/AssetBundleService.h"
#include "kernel/AudioService.h"
#include "backend/IPlayerInfo.h"
#include "backend/TitleInfo.h"
#include "device/GameNotificationService.h"
#include "device/RateAppService.h"
#include "device/VantoraService.h"
#include "kernel/BuildInfo.h"
#include "kernel/DevelopmentBuild.h"
#include "kernel/DiContainer.h"
#include "kernel/DiscStorageService.h"
#include "kernel/IPlatformService.h"
#include "localization/ScriptLocalization.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/DebugConsole.h"
#include "engine/text/TextFormat.h"

#include <cctype>
#include <cstdio>
#include <exception>

namespace Brasswick::UI {

using Core::ePlayerPref;
using Core::Localization::ScriptLocalization;

namespace {

// Accepts null so that a template may leave out a visual or container without a check at each
// call.
void SetActive(Engine::GameObject* object, bool active) {
    if (object != nullptr) object->SetActive(active);
}

// Constant-initialised, so the tools' setter may run before or after this file's own static
// initialisation.
CindervaleSettingsOverlay::DeveloperMenuOpener g_developerMenuOpener = nullptr;

} // namespace

// The last call wins, and null takes the registration away, after which ShowDebugMenu only logs.
void CindervaleSettingsOverlay::SetDeveloperMenuOpener(DeveloperMenuOpener opener) {
    g_developerMenuOpener = opener;
}

// ---- SettingsOverlayBase -----------------------------------------------------------

void SettingsOverlayBase::DeclareInjectedFields(Core::InjectedFields<SettingsOverlayBase>& fields) {
    // Optional, so a missing service leaves its field null instead of making the dialog unusable;
    // a field added here needs a null check wherever it is used.
    const Engine::InjectOptions optional{.optional = true};
    fields.Inject("_audioService", &SettingsOverlayBase::_audioService, optional);
    fields.Inject("_notificationService", &SettingsOverlayBase::_notificationService, optional);
    fields.Inject("_discStorageService", &SettingsOverlayBase::_discStorageService, optional);
    fields.Inject("_titleInfo", &SettingsOverlayBase::_titleInfo, optional);
}

void SettingsOverlayBase::Initialize() {
    OverlayBase::Initialize();
    Core::DiContainer::ResolveDependencies(this, false);
    // Must come before BindSwitch: with _discStorageService still null, each switch would show off
    // whatever the stored preference says.
    BindSwitch(DisableMusicToggle.Get(), MusicToggleVisualObject.Get(), static_cast<int>(ePlayerPref::MuteMusic),
               &SettingsOverlayBase::MuteMusicToggled);
    BindSwitch(DisableSFXToggle.Get(), AudioToggleVisualObject.Get(), static_cast<int>(ePlayerPref::MuteSFX),
               &SettingsOverlayBase::MuteSFXToggled);
    BindSwitch(NotificationsDisabled.Get(), NotificationsToggleVisualObject.Get(),
               static_cast<int>(ePlayerPref::DisableNotifications), &SettingsOverlayBase::NotificationsToggled);
    Engine::BindClick(PrivacyPolicyButton.Get(), this, &SettingsOverlayBase::ShowPrivacyPolicy);
    Engine::BindClick(TermsOfServiceButton.Get(), this, &SettingsOverlayBase::ShowTermsOfService);
}

// Brings one switch in line with its preference and then listens to it. A stored value other than
// 0 means on: with MuteMusic stored as 1, the visual shows and the switch stands at on, which is
// muted. Without the storage service the switch starts off. The preference travels as an int and
// is cast back to ePlayerPref here.
void SettingsOverlayBase::BindSwitch(Engine::Toggle* toggle, Engine::GameObject* visual, int preference,
                                     void (SettingsOverlayBase::*handler)(bool)) {
    // A template without this switch leaves its visual as it was, too.
    if (toggle == nullptr) return;
    const bool on = _discStorageService && _discStorageService->GetIntValue(static_cast<ePlayerPref>(preference)) != 0;
    SetActive(visual, on);
    // Set without notifying, so that showing the stored value is not taken for a choice by the
    // player and sent on to the service.
    toggle->SetIsOnWithoutNotify(on);
    // Removing first keeps one registration when Initialize runs again; two would run the handler
    // twice for each switch.
    toggle->onValueChanged.RemoveListener(Engine::MakeDelegate(this, handler));
    toggle->onValueChanged.AddListener(Engine::MakeDelegate(this, handler));
}

// The switch says "muted" while the service takes "playing", hence the negation: switching on
// passes mute = true, shows the visual and calls ToggleMusic(false). Without the service only the
// visual changes. The two handlers below follow the same pattern.
void SettingsOverlayBase::MuteMusicToggled(bool mute) {
    SetActive(MusicToggleVisualObject.Get(), mute);
    if (Core::AudioService* audio = _audioService.Get()) audio->ToggleMusic(!mute);
}

void SettingsOverlayBase::MuteSFXToggled(bool mute) {
    SetActive(AudioToggleVisualObject.Get(), mute);
    if (Core::AudioService* audio = _audioService.Get()) audio->ToggleSFX(!mute);
}

void SettingsOverlayBase::NotificationsToggled(bool disabled) {
    SetActive(NotificationsToggleVisualObject.Get(), disabled);
    // Negated as for the audio: the switch turned on (disabled = true) asks for
    // ToggleNotifications(false).
    if (_notificationService) _notificationService->ToggleNotifications(!disabled);
}

// An override in a derived dialog must call this one, as CindervaleSettingsOverlay does, or
// closing would skip the save.
void SettingsOverlayBase::DeActivate() {
    if (_discStorageService) _discStorageService->Save();
    OverlayBase::DeActivate();
}

// Static, so that a dialog which is not a SettingsOverlayBase can open addresses under the same
// rule.
bool SettingsOverlayBase::OpenURL(std::string_view url) { return Engine::Application::OpenUrl(url); }

// The conditional yields a temporary string that lives until the call returns, so the string_view
// taken by OpenURL is valid only during the call and must not be kept. Without title info the
// address is empty and so is not an "https" one.
void SettingsOverlayBase::ShowPrivacyPolicy() { OpenURL(_titleInfo ? _titleInfo->PrivacyPolicyUrl : std::string()); }

void SettingsOverlayBase::ShowTermsOfService() { OpenURL(_titleInfo ? _titleInfo->TermsOfServiceUrl : std::string()); }

// ---- CindervaleSettingsOverlay -----------------------------------------------------

void CindervaleSettingsOverlay::DeclareInjectedFields(Core::InjectedFields<CindervaleSettingsOverlay>& fields) {
    const Engine::InjectOptions optional{.isPrivate = true, .optional = true};
    fields.Inject("_buildInfo", &CindervaleSettingsOverlay::_buildInfo, optional);
    fields.Inject("_playerInfo", &CindervaleSettingsOverlay::_playerInfo, optional);
    fields.Inject("_platformService", &CindervaleSettingsOverlay::_platformService, optional);
    fields.Inject("_uiService", &CindervaleSettingsOverlay::_uiService, optional);
    fields.Inject("_assetBundleService", &CindervaleSettingsOverlay::_assetBundleService, optional);
    fields.Inject("_navigationService", &CindervaleSettingsOverlay::_navigationService, optional);
    fields.Inject("_rateAppService", &CindervaleSettingsOverlay::_rateAppService, optional);
    fields.Inject("_vantoraService", &CindervaleSettingsOverlay::_vantoraService, optional);
}

// A version of 12 characters such as "1.24.300-rc1" becomes "Bundle : 1.24.30", while one of
// exactly 10 stays whole. Cutting twice does no harm, since the 7 characters left are under the
// limit; Activate relies on this when it passes a version it has already cut.
std::string CindervaleSettingsOverlay::AssetVersionLine(const std::string& assetVersion) {
    if (assetVersion.empty()) return "Bundle : Local";
    return "Bundle : " +
           (assetVersion.size() > SettingsVersionLimit ? assetVersion.substr(0, SettingsVersionLength) : assetVersion);
}

// Works in two passes. A "+" in the input is escaped to "%2B" in the first, so each "+" the second
// pass meets stands for a space: "a b+c" becomes "a+b%2Bc" and then "a%20b%2Bc". The characters
// ":" and "/" are escaped as well, so a whole address passed in does not stay usable as an
// address; pass the piece that goes into a link.
std::string CindervaleSettingsOverlay::EscapeURL(std::string_view url) {
    std::string escaped;
    for (const char c : url) {
        // A plain char may be negative, which std::isalnum does not allow and which "%02X" would
        // print with more than two digits.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '_' || c == '.' || c == '~') {
            escaped += c;
        } else if (c == ' ') {
            escaped += '+';
        } else {
            // Room for "%", two hex digits and the closing zero.
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", byte);
            escaped += code;
        }
    }
    std::string result;
    for (const char c : escaped) result += c == '+' ? std::string("%20") : std::string(1, c);
    return result;
}

CindervaleUIService* CindervaleSettingsOverlay::UI() const { return _uiService.Get(); }

// Runs at each opening, so texts and visibility are set afresh instead of being kept from the last
// time.
void CindervaleSettingsOverlay::Activate() {
    if (_vantoraService) _vantoraService->ShowVantoraMenu(Engine::VantoraMenuLocation::TOP_RIGHT);
    SettingsOverlayBase::Activate();
    const std::string version = _assetBundleService ? _assetBundleService->AssetVersion() : std::string();
    // With no version this stores an empty string, which AssetVersionLine turns into "Local".
    _assetVersion = version.size() > SettingsVersionLimit ? version.substr(0, SettingsVersionLength) : version;
    OnLocalization();
    if (Engine::Label* label = ClientVersionText.Get())
        RichTextExtension::SetLocalizedText(label, _buildInfo ? _buildInfo->ClientVersionText() : std::string());
    if (Engine::Label* label = AssetVersionText.Get()) RichTextExtension::SetLocalizedText(label, AssetVersionLine(_assetVersion));
    // The developer menus exist only in a build made as a development build.
    constexpr bool developer = Core::DevelopmentBuild::BuiltIn;
    SetActive(DebugMenuContainer.Get(), developer);
    SetActive(DebugConsoleMenuContainer.Get(), developer);
    // Each opening starts with the showcase hidden, so the first press of its button shows it.
    SetActive(ShowcaseView.Get(), false);
    if (Engine::Label* label = PlatformIdText.Get()) label->gameObject()->SetActive(false);
    // Ends the subscription of an earlier opening before making a new one. DeActivate leaves it
    // running, so a closed dialog still updates its id line until OnTeardown.
    _language.Unsubscribe();
    _language.Subscribe([this] { OnLocalization(); });
    BindClicks();
}

void CindervaleSettingsOverlay::BindClicks() {
    using Self = CindervaleSettingsOverlay;
    Engine::BindClick(languageButton.Get(), this, &Self::OpenLanguagesContainer);
    Engine::BindClick(facebookButton.Get(), this, &Self::FacebookButtonAction);
    Engine::BindClick(InstagramButton.Get(), this, &Self::InstagramButtonAction);
    Engine::BindClick(TwitterButton.Get(), this, &Self::TwitterButtonAction);
    Engine::BindClick(HelpButton.Get(), this, &Self::HelpButtonAction);
    Engine::BindClick(RateButton.Get(), this, &Self::RateButtonAction);
    Engine::BindClick(BackButton.Get(), this, &Self::CloseSelected);
    Engine::BindClick(CopyUserIdButton.Get(), this, &Self::CopyUserIdToClipboardButtonAction);
    Engine::BindClick(CopyPlatformIdButton.Get(), this, &Self::CopyPlatformIdToClipboardButtonAction);
    Engine::BindClick(DebugMenuButton.Get(), this, &Self::ShowDebugMenu);
    Engine::BindClick(DebugConsoleButton.Get(), this, &Self::ShowDebugConsoleMenu);
    Engine::BindClick(ShowcaseButton.Get(), this, &Self::ToggleShowcase);
}

// Called by Activate for the first text and by the language subscription afterwards. The
// translated "TXT_USER_ID" is a format that takes the id, so the whole line has to be built again;
// without player info the id part is empty.
void CindervaleSettingsOverlay::OnLocalization() {
    if (Engine::Label* label = UserIdText.Get())
        RichTextExtension::SetLocalizedText(
            label, Engine::TextFormat::Format(ScriptLocalization::Get("TXT_USER_ID"),
                                              {_playerInfo ? _playerInfo->Id() : std::string()}));
}

void CindervaleSettingsOverlay::DeActivate() {
    // The counterpart of ShowVantoraMenu in Activate; without it the menu would stay up after the
    // dialog closes.
    if (_vantoraService) _vantoraService->HideVantoraMenu();
    SettingsOverlayBase::DeActivate();
}

void CindervaleSettingsOverlay::OnTeardown() {
    SettingsOverlayBase::OnTeardown();
    // The subscribed lambda holds a bare this, so it must not outlive the dialog.
    _language.Unsubscribe();
    if (Engine::Button* button = languageButton.Get())
        button->onClick.RemoveListener(Engine::MakeDelegate(this, &CindervaleSettingsOverlay::OpenLanguagesContainer));
}

// Shows the container inside this dialog, whereas SelectLanguage opens a separate one over it.
void CindervaleSettingsOverlay::OpenLanguagesContainer() { SetActive(languageSelectionContainer.Get(), true); }

void CindervaleSettingsOverlay::SelectLanguage() {
    CindervaleUIService* ui = UI();
    if (ui == nullptr) return;
    try {
        // The qualified name runs the ShowOverlay of UIService itself, even if CindervaleUIService
        // overrides or hides it. A null overlay, or one without a language list, is passed over
        // quietly, and an exception is logged so that it does not leave the button's handler.
        OverlayBase* overlay = ui->UIService::ShowOverlay(UIService::eBaseOverlayTypes::OverlaySelectLanguage);
        if (auto* list = overlay != nullptr ? overlay->gameObject()->GetComponentInChildren<LanguageSelectorDialog>(true)
                                            : nullptr)
            list->Initialize();
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("[CindervaleSettingsOverlay][SelectLanguage] ") + e.what());
    }
}

// Tries the injected navigation service, then the one the UI service holds. Only when neither
// exists does the dialog handle the request itself through BackRequested, without the navigation
// service.
void CindervaleSettingsOverlay::CloseSelected() {
    NavigationService* navigation = _navigationService.get();
    if (navigation == nullptr && UI() != nullptr) navigation = UI()->Navigation();
    if (navigation != nullptr)
        navigation->OnBackPressed();
    else
        BackRequested();
}

// Leaves the prompt to the service's Show, while the rate dialog's own button calls
// ShowRateInStore.
void CindervaleSettingsOverlay::RateButtonAction() {
    if (_rateAppService) _rateAppService->Show();
}

void CindervaleSettingsOverlay::CopyUserIdToClipboardButtonAction() {
    CopyTextToClipboard(_playerInfo ? _playerInfo->Id() : std::string());
}

void CindervaleSettingsOverlay::CopyPlatformIdToClipboardButtonAction() {
    CopyTextToClipboard(_platformService ? _platformService->UserId() : std::string());
}

void CindervaleSettingsOverlay::CopyTextToClipboard(const std::string& text) {
    // Done before the UI is looked at, so the text is copied even when the confirmation cannot be
    // shown or throws.
    Engine::Application::SetClipboardText(text);
    CindervaleUIService* ui = UI();
    if (ui == nullptr) return;
    try {
        ui->UIService::ShowOverlay(UIService::eBaseOverlayTypes::OverlayOk, ScriptLocalization::Get("TXT_COPIED_TEXT_TITLE"),
                                   Engine::TextFormat::Format(ScriptLocalization::Get("TXT_COPIED_TEXT_BODY"), {text}), {},
                                   false, false, UILayer::eUILayer::Overlay);
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("[CindervaleSettingsOverlay][CopyTextToClipboard] ") + e.what());
    }
}

void CindervaleSettingsOverlay::ShowDebugMenu() {
    // This is not a template, so the branch not taken must still compile: what either branch names
    // has to be declared in both kinds of build.
    if constexpr (Core::DevelopmentBuild::BuiltIn) {
        if (g_developerMenuOpener == nullptr)
            Engine::Log::Warning("[CindervaleSettingsOverlay][ShowDebugMenu] No developer menu is registered to open");
        else if (CindervaleUIService* ui = _uiService.Get())
            g_developerMenuOpener(*ui);
    } else {
        Engine::Log::Warning("[CindervaleSettingsOverlay][ShowDebugMenu] This build has no developer overlay to open");
    }
}

void CindervaleSettingsOverlay::ShowDebugConsoleMenu() {
    if constexpr (Core::DevelopmentBuild::BuiltIn) {
        Engine::DebugConsole::Active().Open();
    } else {
        Engine::Log::Warning("[CindervaleSettingsOverlay][ShowDebugConsoleMenu] This build has no debug console to open");
    }
}

void CindervaleSettingsOverlay::ToggleShowcase() {
    // Asks IsEnabled() at the press, where the two functions above choose by the constant BuiltIn.
    if (!Core::DevelopmentBuild::IsEnabled()) return;
    if (Engine::GameObject* view = ShowcaseView.Get()) view->SetActive(!view->activeSelf());
}

// ---- RateAppOverlay ----------------------------------------------------------------

void RateAppOverlay::DeclareInjectedFields(Core::InjectedFields<RateAppOverlay>& fields) {
    fields.Inject("_rateAppService", &RateAppOverlay::_rateAppService,
                  Engine::InjectOptions{.isPrivate = true, .optional = true});
}

void RateAppOverlay::Initialize() {
    OverlayBase::Initialize();
    // Resolved here as well because this dialog derives from OverlayBase directly and does not run
    // SettingsOverlayBase::Initialize.
    Core::DiContainer::ResolveDependencies(this, false);
    Engine::BindClick(RateButton.Get(), this, &RateAppOverlay::Rate);
    Engine::BindClick(LaterButton.Get(), this, &RateAppOverlay::RateLater);
    Engine::BindClick(NeverButton.Get(), this, &RateAppOverlay::NeverRate);
}

// The dialog closes even without the service, so the player is never left with a button that does
// nothing.
void RateAppOverlay::Rate() {
    if (_rateAppService) _rateAppService->ShowRateInStore();
    DismissSelected();
}

// ---- TermsOfServicePrivacyPolicyOverlay ---------------------------------------------

void TermsOfServicePrivacyPolicyOverlay::DeclareInjectedFields(
    Core::InjectedFields<TermsOfServicePrivacyPolicyOverlay>& fields) {
    fields.Inject("_titleInfo", &TermsOfServicePrivacyPolicyOverlay::_titleInfo,
                  Engine::InjectOptions{.isPrivate = true, .optional = true});
}

void TermsOfServicePrivacyPolicyOverlay::Initialize() {
    OverlayBase::Initialize();
    Core::DiContainer::ResolveDependencies(this, false);
    Engine::BindClick(PrivacyPolicyButton.Get(), this, &TermsOfServicePrivacyPolicyOverlay::ShowPrivacyPolicy);
    Engine::BindClick(TermsOfServiceButton.Get(), this, &TermsOfServicePrivacyPolicyOverlay::ShowTermsOfService);
}

void TermsOfServicePrivacyPolicyOverlay::ShowPrivacyPolicy() {
    // Shares OpenURL with the settings dialog, so a change to which addresses are accepted reaches
    // both.
    SettingsOverlayBase::OpenURL(_titleInfo ? _titleInfo->PrivacyPolicyUrl : std::string());
}

void TermsOfServicePrivacyPolicyOverlay::ShowTermsOfService() {
    SettingsOverlayBase::OpenURL(_titleInfo ? _titleInfo->TermsOfServiceUrl : std::string());
}

ENGINE_COMPONENT(SettingsOverlayBase);
ENGINE_COMPONENT(CindervaleSettingsOverlay);
ENGINE_COMPONENT(RateAppOverlay);
ENGINE_COMPONENT(TermsOfServicePrivacyPolicyOverlay);

} // namespace Brasswick::UI
