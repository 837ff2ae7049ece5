/*
 * Implements the screens laid around the game itself: a loading overlay with dragon portraits, the
 * boot view with its version and user lines, the bar over the safe area, and the scrim behind
 * call-outs. Each resolves its injected services in its first lifecycle step and then reacts to
 * events: login and asset bundle callbacks for the boot view, messenger broadcasts for the safe
 * area, a loaded rig for the scrim. Callbacks that outlive a single call are paired with a removal
 * at teardown or hold references that are tested again, since a view can disappear before they
 * fire.
 */
#include "ui/hud/GameShellOverlays.h"

#include "ui/widgets/LayoutTools.h"

#include "assets/CindervaleImageService.h"
#include "cutscenes/IRigsService.h"
#include "game/content/CindervaleDatabaseService.h"
#include "gameplay/RenderingService.h"
#include "stage/DragonData.h"
#include "kernel/DiContainer.h"
#include "kernel/MessageConstants.h"
#include "kernel/Messenger.h"
#include "localization/ScriptLocalization.h"

#include "engine/animation/Tween.h"
#include "engine/core/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Image.h"

#include <stdexcept>

namespace Brasswick::UI {

using Core::MessageConstants;
using Core::Messenger;

namespace {

// Messages are keyed by string, so adding and removing a listener must both go through the same
// name. This helper gives the name for constants held as enum values.
std::string Message(MessageConstants::eMessageConstant constant) { return MessageConstants::Name(constant); }

} // namespace

// ---- DreamlandLoadingOverlay ---------------------------------------------------

void DreamlandLoadingOverlay::DeclareInjectedFields(Core::InjectedFields<DreamlandLoadingOverlay>& fields) {
    // Both services are optional. ShowPortrait leaves the image as it was when either is missing.
    const Engine::InjectOptions optional{.isPrivate = true, .optional = true};
    fields.Inject("_imageService", &DreamlandLoadingOverlay::_imageService, optional);
    fields.Inject("_databaseService", &DreamlandLoadingOverlay::_databaseService, optional);
}

void DreamlandLoadingOverlay::Activate() {
    // Comes before the portraits, which need the injected services.
    Core::DiContainer::ResolveDependencies(this, false);
    LoadingOverlay::Activate();
    ShowPortrait(GreenDragonOne.Get(), dragonOneId);
    ShowPortrait(GreenDragonTwo.Get(), dragonTwoId);
}

// Turns a dragon id into a portrait in two steps: the database record with that id gives the
// portrait name, and the image service gives the sprite for the name. A miss at any step leaves
// the image's present sprite in place.
void DreamlandLoadingOverlay::ShowPortrait(Engine::Image* image, const std::string& dragonId) {
    // An empty id means no dragon was chosen, so it returns without the warning that an unknown id
    // gets below.
    if (image == nullptr || dragonId.empty()) return;
    std::shared_ptr<::Cindervale::DragonData> record;
    if (_databaseService && _databaseService->Dragons)
        for (const auto& dragon : _databaseService->Dragons->GetAllObjects())
            if (dragon && dragon->MetadataId == dragonId) {
                record = dragon;
                break;
            }
    // Also reached when the database or its dragon table is missing, not only when the id is
    // unknown.
    if (!record) {
        Engine::Log::Warning("[DreamlandLoadingOverlay][Activate] No dragon record for " + dragonId);
        return;
    }
    if (!_imageService) return;
    // The image is given the sprite's qualified name rather than the sprite object. An empty
    // optional means there is no such portrait.
    if (std::optional<Engine::Sprite> portrait = _imageService->GetDragonPortrait(record->PortraitName()))
        image->SetSprite(portrait->qualifiedName());
}

// ---- BootViewBase -------------------------------------------------------------

void BootViewBase::DeclareInjectedFields(Core::InjectedFields<BootViewBase>& fields) {
        INJECT_PRIVATE_FIELD(fields, BootViewBase, _buildInfo);
        INJECT_PRIVATE_FIELD(fields, BootViewBase, _backendClientService);
        INJECT_PRIVATE_FIELD(fields, BootViewBase, _playerInfo);
        INJECT_PRIVATE_FIELD(fields, BootViewBase, _uiService);
        INJECT_PRIVATE_FIELD(fields, BootViewBase, _assetBundleService);
}

void BootViewBase::Initialize() {
    ViewBase::Initialize();
    // The subscriptions and the loading overlay below all depend on the fields set here.
    Core::DiContainer::ResolveDependencies(this, false);
    // The delegate is built from this object and the method, and OnTeardown builds an equal one to
    // remove it. Change both places together.
    if (_backendClientService)
        _backendClientService->OnLoginReady.Add(Engine::MakeDelegate(this, &BootViewBase::BackendLoginReady));
    // A lambda cannot be compared for removal, so the returned handle is kept. It captures this,
    // so OnTeardown must remove it before the view is gone.
    if (_assetBundleService)
        _initReadyListener = _assetBundleService->AddInitReadyListener([this] { AssetBundleInitReady(); });
    // The member LoadingOverlay hides the class of the same name here, so the cast has to say
    // "class LoadingOverlay". The cast gives null if the service returns another kind of overlay,
    // and DeActivate tests for that.
    if (CindervaleUIService* ui = _uiService.Get())
        LoadingOverlay = dynamic_cast<class LoadingOverlay*>(
            ui->ShowOverlay(CindervaleUIService::eOverlayTypes::OverlayLoadingProgressBar));
}

void BootViewBase::Activate() {
    ViewBase::Activate();
    // Sets the whole line, with an empty text when there is no build info. AssetBundleInitReady
    // later adds to whatever the label holds.
    if (Engine::Label* label = clientVersionText.Get())
        label->SetText(_buildInfo ? _buildInfo->ClientVersionText() : std::string());
}

void BootViewBase::DeActivate() {
    // Returns before any member is used if the view is already gone.
    if (Gone()) return;
    ViewBase::DeActivate();
    // The overlay was opened by Initialize, so this view is also the one to close it. The
    // reference is read afresh because the overlay may have been destroyed on its own.
    if (class LoadingOverlay* overlay = LoadingOverlay.Get()) overlay->DismissSelected();
}

void BootViewBase::BackendLoginReady() {
    // Filled in only at login, as the player's id is not expected earlier. Without player info the
    // term is formatted with an empty id.
    if (Engine::Label* label = userIdText.Get())
        label->SetText(Engine::TextFormat::Format(Core::Localization::ScriptLocalization::Get("TXT_USER_ID"),
                                                  {_playerInfo ? _playerInfo->Id() : std::string()}));
}

void BootViewBase::AssetBundleInitReady() {
    if (!_assetBundleService) return;
    // Builds on the label's current text, so the client version stays in front of the asset
    // version.
    if (Engine::Label* label = clientVersionText.Get())
        label->SetText(WithAssetVersion(label->text(), _assetBundleService->AssetVersion()));
}

std::string BootViewBase::WithAssetVersion(const std::string& versionLine, const std::string& assetVersion) {
    // Versions of up to six characters are left out altogether. Longer ones are cut to their first
    // seven, so "1.4" with "abcdef123" becomes "1.4 | abcdef1", while "1.4" with "abcdef" stays
    // "1.4".
    if (assetVersion.size() <= 6) return versionLine;
    return versionLine + " | " + assetVersion.substr(0, 7);
}

void BootViewBase::OnTeardown() {
    ViewBase::OnTeardown();
    if (_backendClientService)
        _backendClientService->OnLoginReady.Remove(Engine::MakeDelegate(this, &BootViewBase::BackendLoginReady));
    // Zero stands for no listener registered, as when the bundle service was missing during
    // Initialize.
    if (_assetBundleService && _initReadyListener != 0) _assetBundleService->RemoveInitReadyListener(_initReadyListener);
}

// ---- SafeAreaOverlay ----------------------------------------------------------

void SafeAreaOverlay::DeclareInjectedFields(Core::InjectedFields<SafeAreaOverlay>& fields) {
        INJECT_FIELD(fields, SafeAreaOverlay, uiService);
}

void SafeAreaOverlay::Activate() {
    // The service is needed as soon as a message arrives, so the injection precedes the
    // registrations below.
    Core::DiContainer::ResolveDependencies(this, false);
    OverlayBase::Activate();
    // Both messages lead to the same check: one when the active view changes, the other when the
    // set of enabled UI objects does. Their arguments are ignored, because the check asks the UI
    // service for the current state.
    Messenger::AddListener<std::string>(MessageConstants::ViewActivated,
                                        Engine::MakeDelegate(this, &SafeAreaOverlay::OnViewActivated));
    Messenger::AddListener<int32_t>(Message(MessageConstants::eMessageConstant::UIEnabledObjectsChanged),
                                    Engine::MakeDelegate(this, &SafeAreaOverlay::OnUIEnabledObjectsChanged));
}

void SafeAreaOverlay::DeActivate() {
    Messenger::RemoveListener<std::string>(MessageConstants::ViewActivated,
                                           Engine::MakeDelegate(this, &SafeAreaOverlay::OnViewActivated));
    OverlayBase::DeActivate();
}

void SafeAreaOverlay::OnTeardown() {
    OverlayBase::OnTeardown();
    // Repeats the removal from DeActivate so that teardown does not depend on it having run. The
    // messenger must hold no delegate to this object once it is destroyed.
    Messenger::RemoveListener<std::string>(MessageConstants::ViewActivated,
                                           Engine::MakeDelegate(this, &SafeAreaOverlay::OnViewActivated));
    Messenger::RemoveListener<int32_t>(Message(MessageConstants::eMessageConstant::UIEnabledObjectsChanged),
                                       Engine::MakeDelegate(this, &SafeAreaOverlay::OnUIEnabledObjectsChanged));
}

void SafeAreaOverlay::OnViewActivated(std::string) { CheckShowSafeArea(); }

void SafeAreaOverlay::OnUIEnabledObjectsChanged(int32_t) { CheckShowSafeArea(); }

// Decides from the active view alone: hidden on the ascension view, and on the gameplay view shown
// exactly when the freemium bar may be enabled. On other views, or with no active view, the object
// keeps the state it had.
void SafeAreaOverlay::CheckShowSafeArea() {
    CindervaleUIService* ui = uiService.Get();
    if (ui == nullptr) return;
    const std::optional<std::string> active = ui->GetActiveViewName();
    if (!active) return;
    if (*active == CindervaleUIService::Name(CindervaleUIService::eViewTypes::AscensionView)) {
        gameObject()->SetActive(false);
    } else if (*active == UIService::Name(UIService::eBaseViewTypes::Gameplay)) {
        gameObject()->SetActive(ui->CanEnableObject(UIObjectType::FreemiumBar));
    }
}

void SafeAreaOverlay::ApplyTint(Engine::Color colorTint) {
    // The tint replaces the colour of each image found, alpha included. It is not multiplied with
    // the old colour, so repeated calls do not build up.
    for (Engine::Image* image : gameObject()->GetComponentsInChildren<Engine::Image>(false)) image->SetColor(colorTint);
}

// ---- ScrimOverlay -------------------------------------------------------------

void ScrimOverlay::DeclareInjectedFields(Core::InjectedFields<ScrimOverlay>& fields) {
    const Engine::InjectOptions optional{.isPrivate = true, .optional = true};
    fields.Inject("uiService", &ScrimOverlay::uiService, optional);
    fields.Inject("uICanvas", &ScrimOverlay::uICanvas, optional);
    fields.Inject("renderingService", &ScrimOverlay::renderingService, optional);
    fields.Inject("rigsService", &ScrimOverlay::rigsService, optional);
}

void ScrimOverlay::Awake() {
    OverlayBase::Awake();
    // The task is kept in a member because start-up may be suspended while the rig loads. The
    // coroutine gets a Ref and not a bare pointer, so it can tell whether the scrim still exists
    // when it resumes.
    _startUp = RunStartUp(Engine::Ref<ScrimOverlay>(this));
}

// Start-up in three stages: inject the services, load and attach the optional rig, then retire the
// other scrims. The last stage also runs when no rig is named or its loading fails, so that an
// older scrim does not stay up over a missing model.
Engine::Task<void> ScrimOverlay::RunStartUp(Engine::Ref<ScrimOverlay> self) {
    if (Core::DiContainer::Instance() == nullptr) {
        Engine::Log::Error("[ScrimOverlay][Awake] No container to inject the scrim from");
    } else {
        Core::DiContainer::ResolveDependencies(self.Get(), false);
    }
    // The name and the service pointer are copied into the coroutine, so both stay valid across
    // the await even if the scrim is destroyed meanwhile.
    const std::string rigName = self->RigModelName;
    if (!rigName.empty()) {
        std::shared_ptr<Core::IRigsService> rigs = self->rigsService;
        const Engine::GameObject* rig = nullptr;
        try {
            // Thrown so that a missing service and a failed load share one path: the catch leaves
            // the rig null, and the error is logged below.
            if (!rigs) throw std::runtime_error("no rigs service");
            Engine::Task<const Engine::GameObject*> loading = rigs->LoadRig(rigName);
            rig = co_await loading;
        } catch (const std::exception&) {
            rig = nullptr;
        }
        // Looked up again after the await, since the scrim may have been destroyed during the
        // load. In that case start-up ends and leaves the other scrims alone.
        ScrimOverlay* scrim = self.Get();
        if (scrim == nullptr) co_return;
        if (rig == nullptr) {
            Engine::Log::Error("[NISActorInstanceBase][Initialize] Impossible to get model " + rigName);
        } else {
            // The rig goes under the canvas group when there is one, so it fades and scales with
            // the group in PerformFade. Otherwise it hangs from the scrim itself.
            Engine::Transform* parent = scrim->CanvasGroup ? scrim->CanvasGroup->transform() : scrim->transform();
            Engine::GameObject::Instantiate(*rig, parent, false);
        }
    }
    ScrimOverlay* scrim = self.Get();
    if (scrim == nullptr) co_return;
    // Every other scrim, not just the first found: the scene may list this one first.
    for (ScrimOverlay* other : Engine::GameObject::FindObjectsOfType<ScrimOverlay>()) {
        // Skips this scrim and those already closing, so that no scrim is dismissed twice.
        if (other == scrim || other->IsDismissing()) continue;
        // The old scrim's arrow and message move to its own root with their world position kept,
        // so they do not jump as it starts to close.
        other->ReparentChildren(other->transform(), true);
        other->DismissSelected();
    }
}

void ScrimOverlay::ReparentChildren(Engine::Transform* newParent, bool retainWorldPos) {
    if (newParent == nullptr) return;
    ReparentChild(newParent, CallOutArrow.Get(), retainWorldPos);
    ReparentChild(newParent, MessageContainer.Get(), retainWorldPos);
}

void ScrimOverlay::ReparentChild(Engine::Transform* newParent, Engine::RectTransform* child, bool retainWorldPos) {
    if (child == nullptr) return;
    // Either the place on screen or the local placement survives the move. When the world position
    // is kept, the anchors are fitted to the corners afterwards, which is only meaningful under
    // the new parent. Otherwise the local rotation is reset, so the child lines up with its new
    // parent.
    child->SetParent(newParent, retainWorldPos);
    if (retainWorldPos) RectAnchorTools::AnchorsToCorners(child);
    else child->SetLocalRotation(Engine::Quaternion::identity());
}

void ScrimOverlay::PlaceCallOut(float arrowAngleOffPositiveYAxis, Engine::Vector2 callOutPadding,
                                Engine::Vector2 messagePadding, bool flipHandOnX) {
    // The paddings are parameters passed by value, so converting them for the aspect ratio does
    // not affect the caller. Without the service they are used as given.
    if (renderingService) {
        callOutPadding = renderingService->ConvertAspectRatio(callOutPadding);
        messagePadding = renderingService->ConvertAspectRatio(messagePadding);
    }
    if (Engine::RectTransform* arrow = CallOutArrow.Get()) {
        if (flipHandOnX) {
            // Only the sign of x changes, so the arrow is mirrored at its present size.
            Engine::Vector3 scale = arrow->localScale();
            scale.x *= -1;
            arrow->SetLocalScale(scale);
        }
        // The angle is negated: an input of 90 becomes a z rotation of -90, so positive inputs
        // turn the arrow against the direction of a positive z rotation.
        arrow->SetLocalRotation(Engine::Quaternion::Euler(0, 0, -arrowAngleOffPositiveYAxis));
        arrow->SetAnchoredPosition(callOutPadding);
    }
    if (Engine::RectTransform* message = MessageContainer.Get()) message->SetAnchoredPosition(messagePadding);
}

void ScrimOverlay::SetBGAlpha(float alphaNormalized) {
    Engine::Image* background = BackGroundImage.Get();
    if (background == nullptr) return;
    // The colour is read first and only its alpha changed, so the red, green and blue set in the
    // layout are kept.
    Engine::Color color = background->color();
    color.a = alphaNormalized;
    background->SetColor(color);
}

void ScrimOverlay::ShowMessageContainer(bool show) {
    if (Engine::RectTransform* container = MessageContainer.Get()) container->gameObject()->SetActive(show);
}

void ScrimOverlay::ShowCallOutArrow(bool show) {
    if (Engine::RectTransform* arrow = CallOutArrow.Get()) arrow->gameObject()->SetActive(show);
}

Engine::RectTransform* ScrimOverlay::ObjectParentRect() {
    // Null both when no parent is set and when the parent is a plain transform without a
    // rectangle.
    return dynamic_cast<Engine::RectTransform*>(ObjectParent.Get());
}

Engine::Transform* ScrimOverlay::CanvasGroupTransform() {
    Engine::CanvasGroup* group = CanvasGroup.Get();
    return group != nullptr ? group->transform() : nullptr;
}

// Runs one tween from 0 to 1 that drives fade and scale together. With a target x of 1.5, the
// halfway value 0.5 gives alpha 0.5 and an x scale of 1.25. The scale always starts from 1,
// whatever the group's scale was before.
void ScrimOverlay::PerformFade(std::function<void()> onComplete) {
    // The group and the target scale are copied for the lambda, so the tween does not reach
    // through this and a later change of OutroTargetScale does not affect a running fade.
    Engine::Ref<Engine::CanvasGroup> group = CanvasGroup;
    const Engine::Vector3 target = OutroTargetScale;
    Engine::Tween::Float(0, 1, OutroDuration,
                         [group, target](float value) {
                             Engine::CanvasGroup* canvasGroup = group.Get();
                             // The group may be destroyed during the fade. The steps then do
                             // nothing, while the completion callback is still attached to the
                             // tween.
                             if (canvasGroup == nullptr) return;
                             canvasGroup->SetAlpha(1 - value);
                             // An easing curve may overshoot its range. The clamp holds the scale
                             // between 1 and the target: a value of 1.1 counts as 1 here.
                             const float t = Engine::Mathf::Clamp01(value);
                             canvasGroup->transform()->SetLocalScale(
                                 Engine::Vector3(Engine::Mathf::LerpUnclamped(1, target.x, t),
                                                 Engine::Mathf::LerpUnclamped(1, target.y, t),
                                                 Engine::Mathf::LerpUnclamped(1, target.z, t)));
                         })
        .SetEase(OutroEaseType)
        .SetTarget(gameObject())
        .OnComplete([onComplete = std::move(onComplete)] {
            if (onComplete) onComplete();
        });
}

ENGINE_COMPONENT(DreamlandLoadingOverlay);
ENGINE_COMPONENT(BootViewBase);
ENGINE_COMPONENT(SafeAreaOverlay);
ENGINE_COMPONENT(ScrimOverlay);

} // namespace Brasswick::UI
