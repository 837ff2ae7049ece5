#pragma once
// The settings dialog and its two small companions.
//
// SettingsOverlayBase holds the three switches (music muted, sound effects muted,
// notifications off): each shows its preference when the dialog opens and stores it the
// moment it is switched, with no apply step. CindervaleSettingsOverlay ("OverlaySettings")
// adds the player's ids with copy buttons, the client and content versions, the language
// picker, the links (social pages and the help page, configured on the template; terms and
// privacy from the backend login), the rate prompt and, in development builds only, the
// developer buttons. Its close button acts as the back key. Addresses are opened only when
// they are "https" ones, and never through a shell (Engine::Application::OpenUrl).
//
// RateAppOverlay ("OverlayRateApp") and TermsOfServicePrivacyPolicyOverlay
// ("OverlayTermsAndPrivacy") are the rate prompt and the terms-and-privacy dialog.
// Main thread only.
#include "ui/core/ViewBase.h"
#include "ui/widgets/LocalizedText.h"

#include "kernel/InjectAttribute.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"

#include <memory>
#include <string>
#include <string_view>

namespace Brasswick::Core {
class AudioService;
class BuildInfo;
class DiscStorageService;
class GameNotificationService;
class IPlatformService;
class RateAppService;
class VantoraService;
namespace AssetBundles {
class AssetBundleService;
}
namespace Backend {
class IPlayerInfo;
class TitleInfo;
} // namespace Backend
} // namespace Brasswick::Core

namespace Brasswick::UI {

class CindervaleUIService;
class NavigationService;

class SettingsOverlayBase : public Engine::ComponentImpl<SettingsOverlayBase, OverlayBase> {
public:
    static void DeclareInjectedFields(Core::InjectedFields<SettingsOverlayBase>& fields);

    // On: the music (sound effects) muted, the notifications off.
    Engine::Ref<Engine::Toggle> DisableMusicToggle;
    Engine::Ref<Engine::Toggle> DisableSFXToggle;
    Engine::Ref<Engine::Toggle> NotificationsDisabled;
    // Shown while the matching switch is on.
    Engine::Ref<Engine::GameObject> MusicToggleVisualObject;
    Engine::Ref<Engine::GameObject> AudioToggleVisualObject;
    Engine::Ref<Engine::GameObject> NotificationsToggleVisualObject;
    Engine::Ref<Engine::Button> PrivacyPolicyButton;
    Engine::Ref<Engine::Button> TermsOfServiceButton;

    // The base's, then each present switch shows its stored preference and follows the player.
    void Initialize() override;
    using OverlayBase::Initialize;
    void MuteMusicToggled(bool mute);
    void MuteSFXToggled(bool mute);
    void NotificationsToggled(bool disabled);
    // Opens the address in the system browser ("https" only; anything else is refused and logged).
    static bool OpenURL(std::string_view url);
    void ShowPrivacyPolicy();
    void ShowTermsOfService();
    // The choices reach the disc when the dialog closes.
    void DeActivate() override;

    ENGINE_JSON_FIELDS(SettingsOverlayBase, OverlayBase, DisableMusicToggle, DisableSFXToggle, NotificationsDisabled,
                       MusicToggleVisualObject, AudioToggleVisualObject, NotificationsToggleVisualObject,
                       PrivacyPolicyButton, TermsOfServiceButton)

protected:
    Engine::Ref<Core::AudioService> _audioService;
    std::shared_ptr<Core::GameNotificationService> _notificationService;
    std::shared_ptr<Core::DiscStorageService> _discStorageService;
    std::shared_ptr<Core::Backend::TitleInfo> _titleInfo;

private:
    void BindSwitch(Engine::Toggle* toggle, Engine::GameObject* visual, int preference,
                    void (SettingsOverlayBase::*handler)(bool));
};
ENGINE_CLASS(SettingsOverlayBase, OverlayBase);

class CindervaleSettingsOverlay : public Engine::ComponentImpl<CindervaleSettingsOverlay, SettingsOverlayBase> {
public:
    static void DeclareInjectedFields(Core::InjectedFields<CindervaleSettingsOverlay>& fields);

    // An archive version longer than this is cut to its first SettingsVersionLength characters.
    static constexpr std::size_t SettingsVersionLimit = 10;
    static constexpr std::size_t SettingsVersionLength = 7;

    Engine::Ref<Engine::GameObject> DebugMenuContainer;
    Engine::Ref<Engine::GameObject> DebugConsoleMenuContainer;
    Engine::Ref<Engine::GameObject> ShowcaseView;
    Engine::Ref<Engine::GameObject> languageSelectionContainer;
    Engine::Ref<Engine::Label> UserIdText;
    Engine::Ref<Engine::Label> PlatformIdText;
    Engine::Ref<Engine::Label> ClientVersionText;
    Engine::Ref<Engine::Label> AssetVersionText;
    Engine::Ref<Engine::Button> facebookButton;
    Engine::Ref<Engine::Button> languageButton;
    // The other controls and the actions they run.
    Engine::Ref<Engine::Button> BackButton;
    Engine::Ref<Engine::Button> CopyUserIdButton;
    Engine::Ref<Engine::Button> CopyPlatformIdButton;
    Engine::Ref<Engine::Button> InstagramButton;
    Engine::Ref<Engine::Button> TwitterButton;
    Engine::Ref<Engine::Button> HelpButton;
    Engine::Ref<Engine::Button> RateButton;
    Engine::Ref<Engine::Button> DebugMenuButton;
    Engine::Ref<Engine::Button> DebugConsoleButton;
    Engine::Ref<Engine::Button> ShowcaseButton;
    // The deployment's links.
    std::string FacebookUrl;
    std::string InstagramUrl;
    std::string TwitterUrl;
    std::string HelpUrl;

    // The version line of the archives: "Bundle : Local" without a version, else "Bundle : "
    // and the version, cut to 7 characters when it is longer than 10.
    static std::string AssetVersionLine(const std::string& assetVersion);
    // The address escaped for a link, then every "+" replaced by "%20".
    static std::string EscapeURL(std::string_view url);

    void Activate() override;
    void DeActivate() override;
    // The user id line again, in the current language.
    void OnLocalization();
    void OpenLanguagesContainer();
    // Opens "OverlaySelectLanguage" with its language list.
    void SelectLanguage();
    // The back key: the top dialog (this one) closes as the key would close it.
    void CloseSelected();
    void FacebookButtonAction() { OpenURL(FacebookUrl); }
    void InstagramButtonAction() { OpenURL(InstagramUrl); }
    void TwitterButtonAction() { OpenURL(TwitterUrl); }
    void HelpButtonAction() { OpenURL(HelpUrl); }
    void RateButtonAction();
    void CopyUserIdToClipboardButtonAction();
    void CopyPlatformIdToClipboardButtonAction();
    // The text on the clipboard, then "OverlayOk" saying so with the text.
    void CopyTextToClipboard(const std::string& text);
    // What the developer button opens over the game's UI. The developer tools register it
    // (tools/debug/DebugOverlay.cpp) when the library loads; the game does not know them.
    using DeveloperMenuOpener = void (*)(CindervaleUIService& ui);
    static void SetDeveloperMenuOpener(DeveloperMenuOpener opener);

    // Development builds only: the registered developer menu (none registered: a log line
    // that there is nothing to open) and the engine's debug console.
    void ShowDebugMenu();
    void ShowDebugConsoleMenu();
    // Development builds only: shows or hides ShowcaseView.
    void ToggleShowcase();

    ENGINE_JSON_FIELDS(CindervaleSettingsOverlay, SettingsOverlayBase, DebugMenuContainer, DebugConsoleMenuContainer,
                       ShowcaseView, languageSelectionContainer, UserIdText, PlatformIdText, ClientVersionText,
                       AssetVersionText, facebookButton, languageButton, BackButton, CopyUserIdButton,
                       CopyPlatformIdButton, InstagramButton, TwitterButton, HelpButton, RateButton, DebugMenuButton,
                       DebugConsoleButton, ShowcaseButton, FacebookUrl, InstagramUrl, TwitterUrl, HelpUrl)

protected:
    void OnTeardown() override;

private:
    void BindClicks();
    CindervaleUIService* UI() const;

    std::shared_ptr<Core::BuildInfo> _buildInfo;
    std::shared_ptr<Core::Backend::IPlayerInfo> _playerInfo;
    std::shared_ptr<Core::IPlatformService> _platformService;
    Engine::Ref<CindervaleUIService> _uiService;
    std::shared_ptr<Core::AssetBundles::AssetBundleService> _assetBundleService;
    std::shared_ptr<NavigationService> _navigationService;
    std::shared_ptr<Core::RateAppService> _rateAppService;
    std::shared_ptr<Core::VantoraService> _vantoraService;
    // "Local" until an archive version is known.
    std::string _assetVersion = "Local";
    LanguageChangeSubscription _language;
};
ENGINE_CLASS(CindervaleSettingsOverlay, SettingsOverlayBase);

class RateAppOverlay : public Engine::ComponentImpl<RateAppOverlay, OverlayBase> {
public:
    static void DeclareInjectedFields(Core::InjectedFields<RateAppOverlay>& fields);

    Engine::Ref<Engine::Button> RateButton;
    Engine::Ref<Engine::Button> LaterButton;
    Engine::Ref<Engine::Button> NeverButton;

    void Initialize() override;
    using OverlayBase::Initialize;
    // The store page (and the rate event), then closes.
    void Rate();
    void RateLater() { DismissSelected(); }
    void NeverRate() { DismissSelected(); }

    ENGINE_JSON_FIELDS(RateAppOverlay, OverlayBase, RateButton, LaterButton, NeverButton)

private:
    std::shared_ptr<Core::RateAppService> _rateAppService;
};
ENGINE_CLASS(RateAppOverlay, OverlayBase);

class TermsOfServicePrivacyPolicyOverlay
    : public Engine::ComponentImpl<TermsOfServicePrivacyPolicyOverlay, OverlayBase> {
public:
    static void DeclareInjectedFields(Core::InjectedFields<TermsOfServicePrivacyPolicyOverlay>& fields);

    Engine::Ref<Engine::Button> PrivacyPolicyButton;
    Engine::Ref<Engine::Button> TermsOfServiceButton;

    void Initialize() override;
    using OverlayBase::Initialize;
    void ShowPrivacyPolicy();
    void ShowTermsOfService();

    ENGINE_JSON_FIELDS(TermsOfServicePrivacyPolicyOverlay, OverlayBase, PrivacyPolicyButton, TermsOfServiceButton)

private:
    std::shared_ptr<Core::Backend::TitleInfo> _titleInfo;
};
ENGINE_CLASS(TermsOfServicePrivacyPolicyOverlay, OverlayBase);

} // namespace Brasswick::UI
