#pragma once
// The game's composition root. ComponentInstaller is the engine-component base of every
// composition root: it owns the service container on its own (kept) object and drives bind,
// inject, initialise and run from its first frame. MainGameInstaller, on the "Installer" object
// of the start-up scenes, binds the application's services in their fixed order and runs the
// boot sequence: the platform profile, loading screen, backend login, the user record, the
// content archives and configuration overrides, the permanent HUD and the sprite atlases, the
// hand-over to the idle framework and the first gameplay load; then it listens for
// "RestartApp". A failure anywhere in the boot ends it with an error dialog above the boot
// screen whose dismissal quits (or opens the store page for a forced update); the process then
// ends with exit code 1. A bind list that throws leaves no service to show a dialog: the app
// quits at once with exit code 1, the failure in the log.
//
// "RestartApp" either restarts in place (the container and every service stay; the game is
// rebuilt from the archives under the reboot overlay, logging in again when asked) or reboots:
// the installer with its container and services is destroyed and the splash scene starts a
// fresh one. A restart that fails shows the boot's dialogs and listens no more.
#include <exception>
#include <memory>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "kernel/BaseBehaviour.h"
#include "kernel/DiContainer.h"
#include "kernel/GamePlayFlow.h"
#include "kernel/InitializeOperationCanceledException.h"

namespace Engine {
class AsyncOperation;
}

namespace Cindervale {
class CindervaleDatabaseService;
class CindervaleImageService;
class CindervaleUserService;
class DragonUserData;
class TicworkService;
} // namespace Cindervale

namespace Brasswick::UI {
class BootViewBase;
class CindervaleUIService;
class LoadingOverlay;
} // namespace Brasswick::UI

namespace Brasswick::Core {

class ConfigService;
class CrashLogService;
class GameStateService;
class NetworkService;
class SystemService;
class VantoraService;
namespace AssetBundles {
class AssetBundleService;
}
namespace Backend {
class CindervaleBackendClientService;
}

class ComponentInstaller : public Engine::ComponentImpl<ComponentInstaller, BaseBehaviour> {
public:
    // Passed to the field injection: false logs missing bindings instead of raising.
    bool LogDependencyErrors = false;
    DiContainer* Container = nullptr;

    virtual void InstallBindings();
    virtual Engine::Task<void> Run(std::string benchKey);
    virtual Engine::Task<void> Restart(GamePlayFlow::RestartInfo restartInfo);
    virtual void ShowSplashScreen() {}
    // The "RestartApp" handler: starts the restart and does not wait for it.
    void OnRestartApp(GamePlayFlow::RestartInfo restartInfo);
    // The last restart started; none before the first.
    const Engine::Task<void>& Restarting() const { return _restarting; }
    // The start-up driver's task (bind, inject, initialise, run); none before the first frame.
    const Engine::Task<void>& Startup() const { return _startup; }

    ENGINE_JSON_BASE(ComponentInstaller, LogDependencyErrors)

protected:
    // At creation: kept across scene loads, the container added on the installer's object.
    void Awake() override;
    void OnFirstFrame() override;
    void OnTeardown() override;
    // The bind list or the injection threw: the container is incomplete, so the start-up ends
    // here, with no initialisation and no Run. The base logs it.
    virtual void BindingFailed(std::exception_ptr failure);
    // The container's initialisation failed (it completes at once, so this is known before
    // Run): the base logs it; the start-up then ends without running.
    virtual void InitializationFailed(std::exception_ptr failure);

    // A UI canvas left in the scene by whatever ran before goes: the installer binds its own.
    static void DestroyStrayCanvas();
    // Binds the component that a settings slot's template carries at its root, made from that
    // template under the installer's object; none for an empty slot.
    template <class T>
    T* BindFromSlot(const Engine::AssetRef<Engine::Template>& slot, bool interfaces, bool subClasses) {
        const Engine::Template* loaded = slot.Get();
        const T* component = loaded && loaded->root() ? loaded->root()->template GetComponent<T>() : nullptr;
        return component ? Container->BindFromTemplate(component, gameObject()->transform(), false, interfaces, subClasses)
                         : nullptr;
    }

private:
    Engine::Task<void> StartUp();
    // The bind list, then the injection; the failure, or none.
    std::exception_ptr BindAndInject();

    Engine::Task<void> _startup;
    Engine::Task<void> _restarting;
};
ENGINE_CLASS(ComponentInstaller, BaseBehaviour);

class MainGameInstaller : public Engine::ComponentImpl<MainGameInstaller, ComponentInstaller> {
public:
    // The templates of the engine-component services; an empty slot binds nothing.
    struct Settings {
        Engine::AssetRef<Engine::Template> InputServiceTemplate;
        Engine::AssetRef<Engine::Template> GameplayServiceTemplate;
        Engine::AssetRef<Engine::Template> AdServiceTemplate;
        Engine::AssetRef<Engine::Template> UIServiceTemplate;
        Engine::AssetRef<Engine::Template> AudioServiceTemplate;
        Engine::AssetRef<Engine::Template> TicworkServiceTemplate;
        Engine::AssetRef<Engine::Template> UITemplate;
        Engine::AssetRef<Engine::Template> NISTemplate;
        Engine::AssetRef<Engine::Template> NotificationsManagerTemplate;
        Engine::AssetRef<Engine::Template> GachaServiceTemplate;
        Engine::AssetRef<Engine::Template> PromoServiceTemplate;

        ENGINE_JSON_BASE(Settings, InputServiceTemplate, GameplayServiceTemplate, AdServiceTemplate,
                                 UIServiceTemplate, AudioServiceTemplate, TicworkServiceTemplate, UITemplate,
                                 NISTemplate, NotificationsManagerTemplate, GachaServiceTemplate, PromoServiceTemplate)
    };

    // The views preloaded at boot, in order.
    static const std::vector<std::string>& BootViews();
    // The views preloaded by an in-place restart: the boot's without "Boot".
    static const std::vector<std::string>& RestartViews();
    static constexpr const char* RebootOverlay = "OverlayReboot";
    static constexpr const char* RebootScene = "Scenes/Reboot";
    static constexpr const char* SplashScene = "Splash";

    std::shared_ptr<Settings> _settings;

    void InstallBindings() override;
    Engine::Task<void> Run(std::string benchKey) override;
    Engine::Task<void> Restart(GamePlayFlow::RestartInfo restartInfo) override;
    // Tears the installer down and goes back to the splash scene.
    Engine::Task<void> Reboot();
    // The user step: loads or creates the record and accepts the terms on the player's behalf.
    Engine::Task<void> InitializeUser();
    static void ExitApplication();

    // The boot's failure dialogs. Each is drawn above the boot screen (on its layer) and tells
    // the process to end with exit code 1: the game did not start.
    void InitializeOperationCanceledExceptionHandle(const InitializeOperationCanceledException& e);
    void OperationCanceledExceptionHandle(const std::exception& e);
    void ExceptionHandle(const std::exception& e);

    ENGINE_JSON_FIELDS(MainGameInstaller, ComponentInstaller, _settings)

protected:
    // No service can show a dialog yet: logged, and the app quits with exit code 1.
    void BindingFailed(std::exception_ptr failure) override;
    void InitializationFailed(std::exception_ptr failure) override;

private:
    Engine::Task<void> RunSteps(std::string benchKey);
    Engine::Task<void> RestartSteps(GamePlayFlow::RestartInfo restartInfo);
    // Registers the platform profile service with the SDK and waits for its first state.
    Engine::Task<void> InitializePlatformProfile();
    // Shows the reboot overlay and waits until its opening has finished.
    Engine::Task<void> ShowRebootOverlay();
    Engine::Task<void> LoadRebootScene();
    // The archives of this picture definition, the other one skipped.
    Engine::Task<void> InitializeBundles();
    // The user record and the backend's unsent entries go where a quit puts them.
    void SaveUnsentUserData();
    void ListenForRestarts();
    // Awaits the sequence; its failure ends it with the failure dialog instead of raising.
    Engine::Task<void> Guarded(Engine::Task<void> steps);
    // The failure dialog of the exception's kind.
    void HandleFailure(std::exception_ptr failure);
    void SetStatus(const std::string& term);
    void SetRebootStatus(const std::string& term);
    // The UI service's failure dialog; `onDismissed` runs when it closes. Without a dialog to
    // show (no UI service, no template) the app quits at once.
    void ShowFailure(const std::string& title, const std::string& text, const std::exception& e,
                     std::function<void()> onDismissed);
    // Said in the log; the app quits with exit code 1.
    static void QuitBecauseTheGameCannotStart(const std::string& why);

    std::shared_ptr<SystemService> _systemService;
    Engine::Ref<UI::CindervaleUIService> _uiService;
    std::shared_ptr<CrashLogService> _crashLogService;
    std::shared_ptr<::Cindervale::CindervaleUserService> _userService;
    std::shared_ptr<AssetBundles::AssetBundleService> _assetBundleService;
    std::shared_ptr<::Cindervale::CindervaleImageService> _imageService;
    Engine::Ref<::Cindervale::TicworkService> _ticworkService;
    std::shared_ptr<GameStateService> _gameStateService;
    std::shared_ptr<Backend::CindervaleBackendClientService> _backendClientService;
    std::shared_ptr<NetworkService> _networkService;
    std::shared_ptr<ConfigService> _configService;
    std::shared_ptr<::Cindervale::CindervaleDatabaseService> _databaseService;
    Engine::Ref<UI::BootViewBase> _bootView;
    std::shared_ptr<::Cindervale::DragonUserData> _userData;
    std::shared_ptr<VantoraService> _vantoraService;
    Engine::Ref<UI::LoadingOverlay> _rebootOverlay;
    std::shared_ptr<Engine::AsyncOperation> _rebootSceneOperation;
};
ENGINE_CLASS(MainGameInstaller, ComponentInstaller);

} // namespace Brasswick::Core
