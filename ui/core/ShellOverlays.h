#pragma once
// The screens that frame any game: the splash component that starts the boot scene, the
// loading overlay whose status line and bar follow the loading messages of the bus, and the
// timed highlight scrim. The shell screens that know this game (the boot view, the loading
// overlay with dragon portraits, the safe-area frame, the tutorials' call-out scrim) are in
// ui/hud/GameShellOverlays.h.
#include "ui/core/ViewBase.h"
#include "ui/widgets/FillableBar.h"

#include "kernel/BaseBehaviour.h"

#include "engine/animation/Timeline.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/ui/Label.h"

#include <cstdint>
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
ENGINE_CLASS(LoadingOverlay, OverlayBase);

// Loads the boot scene next to the splash scene when it starts. The boot scene builds the app:
// when it is not registered or its file is missing or broken (said when it was read), the game
// cannot start: that is said in the log and the app quits with exit code 1.
class SplashViewBase : public Engine::ComponentImpl<SplashViewBase, Core::BaseBehaviour> {
public:
    static constexpr const char* kBootSceneName = "Boot";

    ENGINE_JSON_BASE(SplashViewBase)

protected:
    void OnFirstFrame() override;

private:
    Engine::Task<void> _bootSceneChecked;
};
ENGINE_CLASS(SplashViewBase, Core::BaseBehaviour);

// The timed highlight scrim around a dragon, a door or an upgrading nest: an intro, then,
// when asked, an outro after Duration seconds of game time; hidden when the outro stops.
class UpgradeScrimOverlay : public Engine::ComponentImpl<UpgradeScrimOverlay, Core::BaseBehaviour> {
public:
    float Duration = 3;
    Engine::Ref<Engine::Timeline> IntroPlayable;
    Engine::Ref<Engine::Timeline> OutroPlayable;

    void Initialize(bool useDuration);
    void Shutdown();

    ENGINE_JSON_BASE(UpgradeScrimOverlay, Duration, IntroPlayable, OutroPlayable)

private:
    void OutroPlayable_stopped(Engine::Timeline& timeline);
};
ENGINE_CLASS(UpgradeScrimOverlay, Core::BaseBehaviour);

} // namespace Brasswick::UI
