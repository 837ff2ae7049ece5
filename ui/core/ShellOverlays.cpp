/*
 * Drives the loading overlay from bus messages, starts the boot scene from the splash and runs the
 * timed scrim. The loading overlay subscribes when activated and unsubscribes when dismissed; in
 * between, its handlers share one bar, which they switch between a percentage of units and an
 * amount in megabytes. The splash requests the boot scene and checks a frame later that it
 * arrived, quitting the app if not. The scrim plays its intro, then hides itself once its outro
 * has stopped.
 */
#include "ui/core/ShellOverlays.h"

#include "kernel/MessageConstants.h"
#include "kernel/Messenger.h"

#include "engine/core/Awaiters.h"
#include "engine/core/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/platform/Application.h"
#include "engine/text/TextFormat.h"

#include <algorithm>

namespace Brasswick::UI {

using Core::MessageConstants;
using Core::Messenger;

namespace {

std::string Message(MessageConstants::eMessageConstant constant) { return MessageConstants::Name(constant); }

} // namespace

// ---- LoadingOverlay -----------------------------------------------------------

void LoadingOverlay::Activate() {
    OverlayBase::Activate();
    if (FillableBar* bar = ProgressBar.Get()) {
        bar->ValueFormat = "0.##";
        bar->SetMaxValue(1, true);
        bar->SetCurrentValue(0);
    }
    // Unsubscribing first leaves one registration per handler when the overlay is activated again
    // without having been dismissed.
    RemoveListeners();
    Listen(true);
}

void LoadingOverlay::RemoveListeners() { Listen(false); }

// Adding and removing share this one list, so each handler is removed with the same message name
// and signature it was added with. A new loading message needs its entry here only.
void LoadingOverlay::Listen(bool listen) {
    using Event = MessageConstants::eMessageConstant;
    Messenger::SetListener<std::string, int>(Message(Event::BeginLoading),
                                             Engine::MakeDelegate(this, &LoadingOverlay::OnLoadBegan), listen);
    Messenger::SetListener<std::string>(Message(Event::LoadingProgress),
                                        Engine::MakeDelegate(this, &LoadingOverlay::OnLoadProgress), listen);
    Messenger::SetListener<std::string, uint64_t>(
        Message(Event::BeginLoadingAssetBundles), Engine::MakeDelegate(this, &LoadingOverlay::OnLoadAssetBundleBegan),
        listen);
    Messenger::SetListener<std::string, uint64_t>(Message(Event::LoadingProgressAssetBundles),
                                                  Engine::MakeDelegate(this, &LoadingOverlay::OnLoadAssetBundleProgress),
                                                  listen);
}

void LoadingOverlay::DismissSelected() {
    OverlayBase::DismissSelected();
    RemoveListeners();
}

void LoadingOverlay::DeActivate() {
    OverlayBase::DeActivate();
    // Leaves the bar full when the overlay goes, even if fewer progress messages arrived than were
    // announced.
    if (FillableBar* bar = ProgressBar.Get()) bar->SetCurrentValue(bar->MaxValue());
}

void LoadingOverlay::ActivationDirectorComplete() {
    OverlayBase::ActivationDirectorComplete();
    if (UIPlayableDirector* looping = LoopingPlayable.Get())
        if (looping->Director) looping->Director->Play();
}

void LoadingOverlay::UpdateStatusText(const std::string& newText) {
    if (Engine::Label* label = StatusText.Get()) label->SetText(newText);
}

void LoadingOverlay::UpdatePctComplete(float pctNormalized) {
    if (FillableBar* bar = ProgressBar.Get()) bar->SetCurrentValue(std::clamp(pctNormalized, 0.0f, 1.0f));
}

void LoadingOverlay::OnLoadBegan(std::string loadTypeString, int unitCount) {
    // An empty string leaves the previous status line standing; the bar is reset either way.
    if (!loadTypeString.empty()) UpdateStatusText(loadTypeString);
    FillableBar* bar = ShowUnits(true);
    if (bar == nullptr) return;
    bar->SetMaxValue(unitCount);
    bar->SetCurrentValue(0);
}

void LoadingOverlay::OnLoadProgress(std::string progressString) {
    if (!progressString.empty()) UpdateStatusText(progressString);
    FillableBar* bar = ShowUnits(false);
    if (bar == nullptr) return;
    // Each message counts as one finished unit, whatever its text. With a maximum of 5, the third
    // message shows 3 of 5, and a sixth leaves the bar at 5.
    bar->SetCurrentValue(std::min<double>(bar->MaxValue(), bar->CurrentValue() + 1.0));
}

// Sets every option that ShowBytes changes back to percent display, because unit and bundle
// loading may alternate on the same bar. It also shows the bar's object again if it was hidden.
FillableBar* LoadingOverlay::ShowUnits(bool jumpToValue) {
    FillableBar* bar = ProgressBar.Get();
    if (bar == nullptr) return nullptr;
    bar->TextAsPct = true;
    bar->ShowMaxValue = false;
    bar->Suffix.clear();
    bar->JumpToValue = jumpToValue;
    bar->gameObject()->SetActive(true);
    return bar;
}

// Callers must have checked that the bar exists; it is used here without a test.
void LoadingOverlay::ShowBytes() {
    FillableBar* bar = ProgressBar.Get();
    bar->TextAsPct = false;
    bar->ShowMaxValue = true;
    bar->Suffix = "mb";
}

void LoadingOverlay::OnLoadAssetBundleBegan(std::string loadTypeString, uint64_t fullSize) {
    if (!loadTypeString.empty()) UpdateStatusText(loadTypeString);
    FillableBar* bar = ProgressBar.Get();
    if (bar == nullptr) return;
    ShowBytes();
    // Sizes are converted to decimal megabytes: 25,000,000 bytes become a maximum of 25.
    bar->SetMaxValue(static_cast<double>(fullSize) / 1'000'000.0);
    bar->SetCurrentValue(0);
}

void LoadingOverlay::OnLoadAssetBundleProgress(std::string progressString, uint64_t loadSize) {
    if (!progressString.empty()) UpdateStatusText(progressString);
    FillableBar* bar = ProgressBar.Get();
    if (bar == nullptr) return;
    ShowBytes();
    // The size is what was loaded since the last message, not the total so far: 2,000,000 bytes on
    // a bar at 3 move it to 5, capped at the maximum.
    const double value =
        std::min<double>(bar->MaxValue(), bar->CurrentValue() + static_cast<double>(loadSize) / 1'000'000.0);
    bar->SetCurrentValue(value);
    Engine::Log::Info(Engine::TextFormat::Format("Progress {0}mb / {1}mb", {value, bar->MaxValue()}));
}

// ---- SplashViewBase -----------------------------------------------------------

namespace {

// A plain function, not a member: the splash view may be gone by the next frame.
Engine::Task<void> CheckBootSceneLoaded(Engine::Scene boot) {
    // A load asked for inside a hook happens at the end of that frame. (Its objects need not
    // stay in it: the installer keeps itself across loads.)
    co_await Engine::NextFrame();
    if (boot.IsValid() && !Engine::SceneLoader::LastBuildFailed(SplashViewBase::kBootSceneName)) co_return;
    Engine::Log::Error(std::string("[SplashViewBase] The scene \"") + SplashViewBase::kBootSceneName +
                       "\" did not load: the game cannot start");
    // The exit code is set before quitting is requested, so that the process ends with it.
    Engine::Application::SetExitCode(1);
    Engine::Application::Quit();
}

} // namespace

void SplashViewBase::OnFirstFrame() {
    Core::BaseBehaviour::OnFirstFrame();
    _bootSceneChecked =
        CheckBootSceneLoaded(Engine::SceneManager::LoadScene(kBootSceneName, Engine::LoadSceneMode::Additive));
}

// ---- UpgradeScrimOverlay ------------------------------------------------------

void UpgradeScrimOverlay::Initialize(bool useDuration) {
    if (Engine::Timeline* intro = IntroPlayable.Get()) intro->Play();
    // Without a duration the scrim stays up until someone calls Shutdown.
    if (useDuration) Invoke([this] { Shutdown(); }, Duration);
}

void UpgradeScrimOverlay::Shutdown() {
    Engine::Timeline* outro = OutroPlayable.Get();
    // With no outro there is no stopped event to wait for, so the scrim is hidden at once.
    if (outro == nullptr) {
        gameObject()->SetActive(false);
        return;
    }
    const auto handler = Engine::MakeDelegate(this, &UpgradeScrimOverlay::OutroPlayable_stopped);
    // Removing before adding keeps a single registration when Shutdown is called twice. The
    // handler is in place before Play, so the stop cannot be missed.
    outro->stopped.RemoveListener(handler);
    outro->stopped.AddListener(handler);
    outro->Play();
}

void UpgradeScrimOverlay::OutroPlayable_stopped(Engine::Timeline&) { gameObject()->SetActive(false); }

ENGINE_COMPONENT(LoadingOverlay);
ENGINE_COMPONENT(SplashViewBase);
ENGINE_COMPONENT(UpgradeScrimOverlay);

} // namespace Brasswick::UI
