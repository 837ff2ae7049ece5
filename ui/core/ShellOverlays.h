#pragma once
// The screens that frame the game: the splash component that starts the boot scene, the
// boot view with its version line and player id, the loading overlay whose status line and
// bar follow the loading messages of the bus, and the safe-area frame that follows the
// active screen and the HUD set.
#include "ui/core/ViewBase.h"
#include "ui/hud/CindervaleUIService.h"
#include "ui/widgets/FillableBar.h"

#include "assets/AssetBundleService.h"
#include "backend/BackendClientService.h"
#include "backend/IPlayerInfo.h"
#include "kernel/BuildInfo.h"

#include "kernel/InjectAttribute.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Brasswick::UI {


class LoadingOverlay : public Engine::ComponentImpl<LoadingOverlay, OverlayBase> {
public:
    // Played once the opening timeline has finished.
    Engine::Ref<UIPlayableDirector> LoopingPlayable;
    Engine::Ref<Engine::Label> StatusText;
    Engine::Ref<FillableBar> ProgressBar;

    void Activate() override;
    void DeActivate() override;
    void DismissSelected() override;
    // Writes the status line (when there is one).
    void UpdateStatusText(const std::string& newText);
    // The bar's value: the fraction clamped to 0..1.
    void UpdatePctComplete(float pctNormalized);

    void OnLoadBegan(std::string loadTypeString, int unitCount);
    void OnLoadProgress(std::string progressString);
    void OnLoadAssetBundleBegan(std::string loadTypeString, uint64_t fullSize);
    void OnLoadAssetBundleProgress(std::string progressString, uint64_t loadSize);

    ENGINE_JSON_FIELDS(LoadingOverlay, OverlayBase, LoopingPlayable, StatusText, ProgressBar)

protected:
    void ActivationDirectorComplete() override;

private:
    void RemoveListeners();
    void Listen(bool listen);
    // The bar (none without one) showing percent of a unit count.
    FillableBar* ShowUnits(bool jumpToValue);
    void ShowBytes();
};
ENGINE_COMPONENT(LoadingOverlay);
ENGINE_CLASS(LoadingOverlay, OverlayBase);

class BootViewBase : public Engine::ComponentImpl<BootViewBase, ViewBase> {
public:
    static void DeclareInjectedFields(Core::InjectedFields<BootViewBase>& fields);

    Engine::Ref<Engine::Label> userIdText;
    Engine::Ref<Engine::Label> clientVersionText;
    // The loading overlay the view opened (none when the template is not one).
    Engine::Ref<::Brasswick::UI::LoadingOverlay> LoadingOverlay;

    void Initialize() override;
    void Activate() override;
    void DeActivate() override;
    bool AddToHistory() override { return false; }
    void BackendLoginReady();
    void AssetBundleInitReady();
    // The version line with the archives' version appended after " | " (its first 7
    // characters), or unchanged for a version of 6 characters or fewer.
    static std::string WithAssetVersion(const std::string& versionLine, const std::string& assetVersion);

    ENGINE_JSON_FIELDS(BootViewBase, ViewBase, userIdText, clientVersionText)

protected:
    void OnTeardown() override;

private:
    std::shared_ptr<Core::BuildInfo> _buildInfo;
    std::shared_ptr<Core::Backend::BackendClientService> _backendClientService;
    std::shared_ptr<Core::Backend::IPlayerInfo> _playerInfo;
    Engine::Ref<CindervaleUIService> _uiService;
    std::shared_ptr<Core::AssetBundles::AssetBundleService> _assetBundleService;
    int _initReadyListener = 0;
};
ENGINE_COMPONENT(BootViewBase);
ENGINE_CLASS(BootViewBase, ViewBase);

// Loads the boot scene next to the splash scene when it starts.
class SplashViewBase : public Engine::ComponentImpl<SplashViewBase, Core::BaseBehaviour> {
public:
    static constexpr const char* kBootSceneName = "Boot";

    ENGINE_JSON_BASE(SplashViewBase)

protected:
    void OnFirstFrame() override;
};
ENGINE_COMPONENT(SplashViewBase);
ENGINE_CLASS(SplashViewBase, Core::BaseBehaviour);

class SafeAreaOverlay : public Engine::ComponentImpl<SafeAreaOverlay, OverlayBase> {
public:
    static void DeclareInjectedFields(Core::InjectedFields<SafeAreaOverlay>& fields);

    Engine::Ref<CindervaleUIService> uiService;

    void Activate() override;
    void DeActivate() override;
    // Hidden over the ascension screen; over the stage shown exactly when the HUD set allows
    // the top bar; other screens leave it as it is.
    void CheckShowSafeArea();
    // Tints every image among the frame's active descendants.
    void ApplyTint(Engine::Color colorTint);

    ENGINE_JSON_FIELDS(SafeAreaOverlay, OverlayBase)

protected:
    void OnTeardown() override;

private:
    void OnViewActivated(std::string viewType);
    void OnUIEnabledObjectsChanged(int32_t objects);
};
ENGINE_COMPONENT(SafeAreaOverlay);
ENGINE_CLASS(SafeAreaOverlay, OverlayBase);

} // namespace Brasswick::UI
