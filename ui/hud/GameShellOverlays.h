#pragma once
// The shell screens that know the game: the loading overlay with two dragon portraits, the
// boot view with its version line and player id (it opens the game's loading overlay), the
// safe-area frame that follows the active screen and the HUD set, and the tutorials'
// call-out scrim the cut-scenes place. The screens that know no game are in
// ui/core/ShellOverlays.h.
#include "ui/core/ShellOverlays.h"
#include "ui/core/ViewBase.h"
#include "ui/hud/CindervaleUIService.h"

#include "assets/AssetBundleService.h"
#include "backend/BackendClientService.h"
#include "backend/IPlayerInfo.h"
#include "cutscenes/tasks/CutsceneCollaborators.h"
#include "kernel/BuildInfo.h"
#include "kernel/InjectAttribute.h"

#include "engine/animation/Ease.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Cindervale {
class CindervaleDatabaseService;
class CindervaleImageService;
} // namespace Cindervale
namespace Brasswick::Core {
class IRigsService;
namespace Rendering {
class RenderingService;
}
} // namespace Brasswick::Core

namespace Brasswick::UI {

// The loading overlay with two dragon portraits, each the portrait of the content's dragon
// record of its id.
class DreamlandLoadingOverlay : public Engine::ComponentImpl<DreamlandLoadingOverlay, LoadingOverlay> {
public:
    static void DeclareInjectedFields(Core::InjectedFields<DreamlandLoadingOverlay>& fields);

    Engine::Ref<Engine::Image> GreenDragonOne;
    Engine::Ref<Engine::Image> GreenDragonTwo;
    std::string dragonOneId = "mg01_character02";
    std::string dragonTwoId = "mg01_character03";

    void Activate() override;

    ENGINE_JSON_FIELDS(DreamlandLoadingOverlay, LoadingOverlay, GreenDragonOne, GreenDragonTwo, dragonOneId,
                       dragonTwoId)

private:
    // The portrait of the dragon record of `dragonId`; a missing record leaves the image as it is.
    void ShowPortrait(Engine::Image* image, const std::string& dragonId);

    std::shared_ptr<::Cindervale::CindervaleImageService> _imageService;
    std::shared_ptr<::Cindervale::CindervaleDatabaseService> _databaseService;
};
ENGINE_CLASS(DreamlandLoadingOverlay, LoadingOverlay);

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
ENGINE_CLASS(BootViewBase, ViewBase);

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
ENGINE_CLASS(SafeAreaOverlay, OverlayBase);

// The tutorials' dimmed call-out: a message box and a pointing arrow over a dimmed
// background, optionally with a character rig. Only one is meant to be on screen: a new scrim
// hands the older ones their call-outs back and dismisses them.
class ScrimOverlay : public Engine::ComponentImpl<ScrimOverlay, OverlayBase>, public ::Cindervale::IScrimOverlay {
public:
    static void DeclareInjectedFields(Core::InjectedFields<ScrimOverlay>& fields);

    Engine::Ref<Engine::RectTransform> MessageContainer;
    Engine::Ref<Engine::RectTransform> CallOutArrow;
    Engine::Ref<Engine::CanvasGroup> CanvasGroup;
    // Where the cut-scenes' highlight puts copied world objects and the highlighted control.
    Engine::Ref<Engine::Transform> ObjectParent;
    Engine::Ref<Engine::Transform> SelectableParent;
    int32_t UIOverlayLayerMask = 0;
    Engine::Vector3 OutroTargetScale{2, 2, 2};
    float OutroDuration = 0.75f;
    Engine::Ease OutroEaseType = Engine::Ease::OutQuad;
    Engine::Ref<Engine::Image> BackGroundImage;
    std::string RigModelName;

    // Moves the arrow, then the message box, under `newParent`.
    void ReparentChildren(Engine::Transform* newParent, bool retainWorldPos) override;
    // Keeping the world placement fits the child's anchors to its corners; otherwise its
    // rotation is reset.
    void ReparentChild(Engine::Transform* newParent, Engine::RectTransform* child, bool retainWorldPos);
    // Offsets are in reference-screen units, converted to the screen's aspect; each flip
    // mirrors the arrow again.
    void PlaceCallOut(float arrowAngleOffPositiveYAxis, Engine::Vector2 callOutPadding, Engine::Vector2 messagePadding,
                      bool flipHandOnX) override;
    void SetBGAlpha(float alphaNormalized) override;
    // The message box and the arrow shown or hidden (absent ones are skipped).
    void ShowMessageContainer(bool show) override;
    void ShowCallOutArrow(bool show) override;
    // ObjectParent as a rect transform (null when it is none); the remembered parent of the
    // lifted control is SelectableParent.
    Engine::RectTransform* ObjectParentRect() override;
    Engine::Transform* SelectableParentTransform() override { return SelectableParent.Get(); }
    void SetSelectableParent(Engine::Transform* parent) override { SelectableParent = Engine::Ref<Engine::Transform>(parent); }
    // The canvas group's transform, the call-out parts' home.
    Engine::Transform* CanvasGroupTransform() override;
    // Fades the canvas group out while it grows to OutroTargetScale.
    void PerformFade(std::function<void()> onComplete);
    // Completes when the start-up (rig, older scrims) has finished.
    const Engine::Task<void>& StartUp() const { return _startUp; }

    ENGINE_JSON_FIELDS(ScrimOverlay, OverlayBase, MessageContainer, CallOutArrow, CanvasGroup, ObjectParent,
                       SelectableParent, UIOverlayLayerMask, OutroTargetScale, OutroDuration, OutroEaseType,
                       BackGroundImage, RigModelName)

protected:
    void Awake() override;

private:
    static Engine::Task<void> RunStartUp(Engine::Ref<ScrimOverlay> self);

    Engine::Ref<UIService> uiService;
    Engine::Ref<UICanvas> uICanvas;
    std::shared_ptr<Core::Rendering::RenderingService> renderingService;
    std::shared_ptr<Core::IRigsService> rigsService;
    Engine::Task<void> _startUp;
};
ENGINE_CLASS(ScrimOverlay, OverlayBase, ::Cindervale::IScrimOverlay);

} // namespace Brasswick::UI
