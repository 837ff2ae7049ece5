/*
 * Covers the screen with a scrim, leaves one control usable and waits until the player uses it.
 * The base task finds the control, at once or after some frames, moves it from its own parent
 * under the scrim and later gives it back. Parent, position and sibling index are saved before the
 * move and must be used before the scrim reference is dropped. The dragon, store and card tasks
 * vary the lifting or the search. The nest panel task leaves its target in place, raises it with a
 * canvas and a second camera, and undoes that in Restore.
 */
#include "game/cutscenes/tasks/NCScrimTasks.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/ICutsceneGameplay.h"
#include "gameplay/RenderingService.h"
#include "kernel/CameraService.h"
#include "kernel/InjectAttribute.h"
#include "kernel/ObjectPoolService.h"
#include "kernel/SceneObjectUtility.h"
#include "localization/ScriptLocalization.h"
#include "stage/AttractionInstance.h"
#include "stage/DragonInstance.h"
#include "stage/IStageChoreography.h"
#include "ui/core/NavigationService.h"
#include "ui/core/UICanvas.h"
#include "ui/widgets/LayoutTools.h"
#include "ui/widgets/ScrollRectEnsureVisible.h"

using Brasswick::Core::CameraService;
using Brasswick::Core::SceneObjectUtility;
using Brasswick::UI::CindervaleUIService;

namespace {

const Engine::InjectOptions kPrivate{.isPrivate = true, .optional = true};

std::string Localized(const std::string& key) { return Brasswick::Core::Localization::ScriptLocalization::Get(key, true); }

// The HUD flag's name, as the graph editor shows it; a value that is no single flag by number.
std::string ObjectTypeName(int32_t type) {
    // The position in the table is the bit number, so the order must follow the flags: 4 is 1 << 2
    // and gives "HardCurrency". 6 has two bits set, matches no entry and comes back as "6".
    static const char* const names[] = {
        "None", "GameCurrency", "HardCurrency", "SoftCurrency", "HomeBtn", "AttractionsBtn", "DragonsBtn",
        "StoreBtn", "AchievementsBtn", "SettingsBtn", "CollectGoalBtn", "BuyAttractionBtn", "CollectBtn",
        "AutomateBtn", "AutoCollectProgress", "AutomateContainer", "BuyCustomerBtn", "MaxCustomerBtn",
        "MaxUnitsToggle", "CustomerMeter", "PayoutContainer", "CustomersBgnd", "AscensionBtn", "FreemiumBar",
        "NavBar", "AdBoostContainer", "LeaderBoardsButton", "SpellBookButton"};
    for (std::size_t bit = 0; bit < std::size(names); ++bit)
        if (type == (1 << bit)) return names[bit];
    return std::to_string(type);
}

// The point on the screen an object shows at: through the camera for the world, through
// its canvas for the HUD.
Engine::Vector2 ScreenPointOf(Engine::Transform* object, Engine::Camera* camera, bool fromWorld) {
    // A HUD object without a root canvas falls through to the camera. Without a camera the world x
    // and y are taken as they are: (3, 4, 7) gives (3, 4).
    const Engine::Vector3 world = object->position();
    if (!fromWorld)
        if (auto* rect = dynamic_cast<Engine::RectTransform*>(object))
            if (Engine::Canvas* canvas = rect->rootCanvas()) return canvas->WorldToScreenPoint(world);
    if (camera != nullptr) {
        const Engine::Vector3 screen = camera->WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }
    return {world.x, world.y};
}

} // namespace

// ---- Finding the object

void NCActionNISSelectableScrimTask::DeclareInjectedFields(
    Engine::InjectedFields<NCActionNISSelectableScrimTask>& fields) {
    // The five services are optional, so the methods below check them before use and leave out the
    // part that needs a missing one.
    const Engine::InjectOptions shared{.optional = true};
    fields.Inject("uiService", &NCActionNISSelectableScrimTask::uiService, shared);
    fields.Inject("uiCanvas", &NCActionNISSelectableScrimTask::uiCanvas, shared);
    fields.Inject("cameraService", &NCActionNISSelectableScrimTask::cameraService, shared);
    fields.Inject("gameplayService", &NCActionNISSelectableScrimTask::gameplayService, shared);
    fields.Inject("navigationService", &NCActionNISSelectableScrimTask::navigationService, shared);
}

// Markers of the HUD flag come first, and the first one active in the hierarchy wins; the object
// name is tried when none is found. The result is the object to lift, not the child called
// selectableName. On the name path that child must exist, or the result is null; on the marker
// path it is not checked here.
Engine::GameObject* NCActionNISSelectableScrimTask::FindSelectable(Brasswick::UI::CindervaleUIService* uiService,
                                                                   int32_t objectType, const std::string& objectName,
                                                                   const std::string& selectableName) {
    Engine::GameObject* found = nullptr;
    if (objectType != Brasswick::UI::UIObjectType::None && uiService != nullptr) {
        if (const auto* markers = uiService->GetUIObject(static_cast<Brasswick::UI::UIObjectType::eType>(objectType))) {
            for (const auto& marker : *markers) {
                if (marker && marker->gameObject()->activeInHierarchy()) {
                    found = marker->gameObject();
                    break;
                }
            }
        }
    }
    if (found != nullptr || objectName.empty()) return found;
    Engine::GameObject* named = Engine::GameObject::Find(objectName);
    if (named == nullptr || selectableName.empty()) return named;
    return SceneObjectUtility::FindDeepChild(named->transform(), selectableName) != nullptr ? named : nullptr;
}

// Null when there is no scrim, and also when the overlay shown is of a class that is no
// IScrimOverlay. Callers have to allow for both.
Cindervale::IScrimOverlay* NCActionNISSelectableScrimTask::ScrimOverlay() const {
    return dynamic_cast<Cindervale::IScrimOverlay*>(scrim.Get());
}

Engine::Camera* NCActionNISSelectableScrimTask::UICamera() const {
    if (cameraService)
        if (Engine::Camera* camera = cameraService->GetCamera(CameraService::eCameraType::UI)) return camera;
    return uiCanvas ? uiCanvas->UICamera() : nullptr;
}

// The flag notes that the back key is still blocked by this task. OnStop reads it, so it gives the
// key back when no earlier step of the ending has done so.
void NCActionNISSelectableScrimTask::SetBackButton(bool allowed) {
    backKeyTaken = !allowed;
    if (navigationService) navigationService->AllowBackButton = allowed;
}

// Puts the input blocker back, then ends the task. An empty text ends it as failed without
// reporting an error, which the dragon card task uses for a missing card.
void NCActionNISSelectableScrimTask::Fail(const std::string& error) {
    if (ShowDisableUIInputOnComplete) ShowInputBlocker(uiService.Get());
    if (error.empty())
        EndAction(false);
    else
        EndActionError(error);
}

// ---- Start and frames

void NCActionNISSelectableScrimTask::OnStart() {
    CindervaleUIService* ui = uiService.Get();
    if (DestroyDisableUIInput) DismissInputBlocker(ui);
    // The same task object can run again, so what an earlier run left behind is cleared before the
    // new scrim is shown.
    highlightedObject = nullptr;
    scrimCreated = false;
    timerActive = false;
    Brasswick::UI::OverlayBase* shown = ui == nullptr ? nullptr : TryShow([&] {
        return ui->ShowOverlay(OverlayType, Localized(Title), Localized(Description), {}, false, true,
                               Brasswick::UI::UILayer::eUILayer::Overlay);
    });
    scrim = Engine::Ref<Brasswick::UI::OverlayBase>(shown);
    if (shown != nullptr) {
        shown->gameObject()->SetActive(true);
        // The scrim is up before the control is found, so its message and arrow stay hidden until
        // SetupScrim has something for them to point at.
        if (Cindervale::IScrimOverlay* overlay = ScrimOverlay()) {
            overlay->ShowMessageContainer(false);
            overlay->ShowCallOutArrow(false);
            overlay->SetBGAlpha(BackgroundAlphaNormalized);
        }
        shown->OnDismiss.AddListener(Engine::MakeDelegate(this, &NCActionNISSelectableScrimTask::OnScrimDismissed));
    }
    // Must come before CheckCreateScrim: a failed search calls DismissScrim, which allows the back
    // key again. The other way round the key would stay blocked after the task has ended.
    SetBackButton(false);
    // A delay of 0 searches right here. A delay of 3 is counted down by OnUpdate as 2, 1, 0, and
    // the search runs in the third update. -1 means that no search is due.
    if (FindSelectableFrameDelay == 0) {
        framesRemainingToFindSelectable = -1;
        CheckCreateScrim();
    } else {
        framesRemainingToFindSelectable = FindSelectableFrameDelay;
    }
}

void NCActionNISSelectableScrimTask::OnUpdate() {
    if (framesRemainingToFindSelectable > 0) {
        --framesRemainingToFindSelectable;
        // SkipSelectableScrimOverlay may have found the control during the countdown; then the
        // search is not run a second time.
        if (framesRemainingToFindSelectable == 0 && !highlightedObject) {
            framesRemainingToFindSelectable = -1;
            CheckCreateScrim();
        }
    }
    // The search just above can fail and end the task, so the running state is tested again before
    // the control is touched.
    if (!highlightedObject || !isRunning()) return;
    if (FromGameplay)
        if (ICutsceneGameplay* gameplay = gameplayService.Get())
            if (ICutsceneCamera* camera = gameplay->GameplayCamera()) camera->JumpToMoveTarget(true);
    // The placeholder still sits in the original layout. Copying its position and scale in each
    // update lets the lifted control follow when that layout moves or is resized.
    if (Engine::GameObject* placeholder = placeholderObject.Get()) {
        Engine::Transform* lifted = highlightedObject->transform();
        lifted->SetPosition(placeholder->transform()->position());
        lifted->SetLocalScale(placeholder->transform()->localScale());
    }
    // The control stays locked until the delay has run out, so that a tap meant for the step
    // before does not count. With a TapDelay of 0.5 and frames of 0.2 the rest is 0.3, 0.1, -0.1,
    // and the control opens in the third frame.
    if (timerActive) {
        currentTapDelay -= Engine::Time::deltaTime();
        if (currentTapDelay < 0) {
            if (selectable) selectable->SetInteractable(true);
            timerActive = false;
        }
    }
}

void NCActionNISSelectableScrimTask::CheckCreateScrim() { FindSelectable(); }

void NCActionNISSelectableScrimTask::FindSelectable() {
    // One lift per run: a second search would save the position and index the control has under
    // the scrim and lose the original ones.
    if (highlightedObject) return;
    Engine::GameObject* found = FindSelectable(uiService.Get(), ObjectType, ObjectName, SelectableName);
    if (found == nullptr) {
        // The scrim goes before the task ends. DismissScrim clears the reference, so OnStop has no
        // scrim left to handle.
        DismissScrim();
        Fail("Unable to find selectable " + ObjectName);
        return;
    }
    highlightedObject = Engine::Ref<Engine::GameObject>(found);
    Engine::Transform* object = found->transform();
    // Index, position and parent are read while the control is still in its own place, since
    // SetupScrim moves it. The position keeps x and y; z is set to 0 on the way back.
    previousChildIndex = object->GetSiblingIndex();
    previousPosition = {object->position().x, object->position().y};
    if (Cindervale::IScrimOverlay* overlay = ScrimOverlay()) overlay->SetSelectableParent(object->parent());
    AddListenerToSelectable();
    timerActive = true;
    currentTapDelay = TapDelay;
    SetupScrim(UICamera());
}

// ---- Listening

void NCActionNISSelectableScrimTask::AddListenerToSelectable() {
    Engine::GameObject* lifted = highlightedObject.Get();
    if (lifted == nullptr) return;
    Engine::GameObject* target = lifted;
    // A child that cannot be found is no error here: the lifted object itself is then searched for
    // a control.
    if (!SelectableName.empty())
        if (Engine::Transform* named = SceneObjectUtility::FindDeepChild(lifted->transform(), SelectableName))
            target = named->gameObject();
    // Drops a listener from an earlier call first, so one press is not reported twice and no old
    // control stays connected.
    RemoveListener();
    // The first kind found wins, in the order button, toggle, dropdown, slider. One of the four
    // references is set at most, and RemoveListener and SkipSelectableScrimOverlay build on that.
    if (auto* found = target->GetComponent<Engine::Button>()) {
        button = Engine::Ref<Engine::Button>(found);
        found->onClick.AddListener(Engine::MakeDelegate(this, &NCActionNISSelectableScrimTask::OnButton));
        selectable = Engine::Ref<Engine::Selectable>(found);
    } else if (auto* foundToggle = target->GetComponent<Engine::Toggle>()) {
        toggle = Engine::Ref<Engine::Toggle>(foundToggle);
        foundToggle->onValueChanged.AddListener(Engine::MakeDelegate(this, &NCActionNISSelectableScrimTask::OnToggle));
        selectable = Engine::Ref<Engine::Selectable>(foundToggle);
    } else if (auto* foundDropdown = target->GetComponent<Engine::Dropdown>()) {
        dropdown = Engine::Ref<Engine::Dropdown>(foundDropdown);
        foundDropdown->onValueChanged.AddListener(
            Engine::MakeDelegate(this, &NCActionNISSelectableScrimTask::OnDropdown));
        selectable = Engine::Ref<Engine::Selectable>(foundDropdown);
    } else if (auto* foundSlider = target->GetComponent<Engine::Slider>()) {
        slider = Engine::Ref<Engine::Slider>(foundSlider);
        foundSlider->onValueChanged.AddListener(Engine::MakeDelegate(this, &NCActionNISSelectableScrimTask::OnSlider));
        selectable = Engine::Ref<Engine::Selectable>(foundSlider);
    } else if (Brasswick::UI::OverlayBase* overlay = scrim.Get()) {
        // A highlight without a control of its own: any press on the scrim's button counts.
        if (auto* scrimButton = overlay->GetComponentInChildren<Engine::Button>(false)) {
            button = Engine::Ref<Engine::Button>(scrimButton);
            scrimButton->onClick.AddListener(Engine::MakeDelegate(this, &NCActionNISSelectableScrimTask::OnButton));
            selectable = Engine::Ref<Engine::Selectable>(scrimButton);
        }
    }
    // Locked until OnUpdate has counted TapDelay down, or until a skip unlocks it.
    if (selectable) selectable->SetInteractable(false);
}

// The else chain is enough because AddListenerToSelectable sets one reference at most. A control
// destroyed in the meantime gives null and is passed over. The selectable reference is kept;
// OnStop clears it.
void NCActionNISSelectableScrimTask::RemoveListener() {
    if (Engine::Button* b = button.Get())
        b->onClick.RemoveListener(Engine::MakeDelegate(this, &NCActionNISSelectableScrimTask::OnButton));
    else if (Engine::Toggle* t = toggle.Get())
        t->onValueChanged.RemoveListener(Engine::MakeDelegate(this, &NCActionNISSelectableScrimTask::OnToggle));
    else if (Engine::Dropdown* d = dropdown.Get())
        d->onValueChanged.RemoveListener(Engine::MakeDelegate(this, &NCActionNISSelectableScrimTask::OnDropdown));
    else if (Engine::Slider* s = slider.Get())
        s->onValueChanged.RemoveListener(Engine::MakeDelegate(this, &NCActionNISSelectableScrimTask::OnSlider));
    button = nullptr;
    toggle = nullptr;
    dropdown = nullptr;
    slider = nullptr;
}

// The four handlers ignore the new value: any use of the control completes the step, whatever was
// chosen.
void NCActionNISSelectableScrimTask::OnButton() { UnHighlight(); }
void NCActionNISSelectableScrimTask::OnToggle(bool) { UnHighlight(); }
void NCActionNISSelectableScrimTask::OnDropdown(int) { UnHighlight(); }
void NCActionNISSelectableScrimTask::OnSlider(float) { UnHighlight(); }

// Completes the step as though the player had used the control. If the control has not been lifted
// yet the search runs now; it can fail, or still be waiting for a scroll, and then nothing is
// fired.
void NCActionNISSelectableScrimTask::SkipSelectableScrimOverlay() {
    if (!highlightedObject || !scrimCreated) CheckCreateScrim();
    if (!highlightedObject) return;
    // The countdown stops here, so OnUpdate will not unlock the control any more; each branch
    // below unlocks its own before firing the event.
    timerActive = false;
    // Each event may end the task: the controls are taken first.
    Engine::Ref<Engine::Button> b = button;
    Engine::Ref<Engine::Toggle> t = toggle;
    Engine::Ref<Engine::Dropdown> d = dropdown;
    Engine::Ref<Engine::Slider> s = slider;
    if (Engine::Button* found = b.Get()) {
        found->SetInteractable(true);
        found->onClick.Invoke();
    }
    if (Engine::Toggle* found = t.Get()) {
        found->SetInteractable(true);
        // The event alone is fired, with a plausible value: the opposite state for a toggle, entry
        // 0 for a dropdown, the maximum for a slider. A toggle that is on reports false.
        found->onValueChanged.Invoke(!found->isOn());
    }
    if (Engine::Dropdown* found = d.Get()) {
        found->SetInteractable(true);
        found->onValueChanged.Invoke(0);
    }
    if (Engine::Slider* found = s.Get()) {
        found->SetInteractable(true);
        found->onValueChanged.Invoke(found->maxValue());
    }
}

// ---- Lifting

void NCActionNISSelectableScrimTask::SetupScrim(Engine::Camera* camera) {
    (void)camera;
    Brasswick::UI::OverlayBase* overlay = scrim.Get();
    // Runs once per run. Without a scrim the control is not lifted, but its listener is already in
    // place, so using it where it stands still ends the step.
    if (scrimCreated || overlay == nullptr) return;
    scrimCreated = true;
    overlay->gameObject()->SetActive(true);
    Cindervale::IScrimOverlay* scrimOverlay = ScrimOverlay();
    if (scrimOverlay != nullptr) {
        scrimOverlay->ShowMessageContainer(ShowDialog);
        scrimOverlay->ShowCallOutArrow(ShowCallOutArrow);
    }
    // The lift comes before the call-out is placed, since the call-out is attached to the control
    // and has to be laid out around its new position.
    HighlightSelectable();
    if (scrimOverlay != nullptr && highlightedObject) {
        scrimOverlay->ReparentChildren(highlightedObject->transform(), false);
        scrimOverlay->PlaceCallOut(ClockwiseOffPositiveY, CallOutPadding, MessagePadding, FlipHandOnX);
    }
}

void NCActionNISSelectableScrimTask::HighlightSelectable() {
    Engine::GameObject* lifted = highlightedObject.Get();
    Cindervale::IScrimOverlay* overlay = ScrimOverlay();
    if (lifted == nullptr) return;
    // The parent saved in the scrim by FindSelectable is used when there is one; without a scrim
    // it is the parent the control has now.
    Engine::Transform* selectableParent = overlay != nullptr ? overlay->SelectableParentTransform() : lifted->transform()->parent();
    // An invisible copy holds the place in the layout, so the neighbours do not close up. With A,
    // B, C and B lifted from index 1, the copy goes in at 1 and the parent is left with A, copy,
    // C.
    if (InsertPlaceholderObject) {
        DestroyPlaceholder();
        Engine::GameObject* copy = Engine::GameObject::Instantiate(*lifted, selectableParent, true);
        copy->transform()->SetSiblingIndex(previousChildIndex);
        copy->GetOrAddComponent<Engine::CanvasGroup>()->SetAlpha(0);
        placeholderObject = Engine::Ref<Engine::GameObject>(copy);
    }
    Engine::Camera* camera = nullptr;
    if (FromGameplay) {
        if (cameraService) camera = cameraService->GetCamera(CameraService::eCameraType::Gameplay);
        if (ICutsceneGameplay* gameplay = gameplayService.Get())
            if (ICutsceneCamera* gameplayCamera = gameplay->GameplayCamera()) {
                gameplayCamera->SetMoveTargetObject(selectableParent, Engine::Vector3::zero());
                // The camera has to jump before the screen point is measured below; otherwise the
                // point would belong to the view before the move and the control would land in the
                // wrong place.
                gameplayCamera->JumpToMoveTarget(true);
            }
    } else {
        camera = UICamera();
    }
    // Measured while the control is still under its own parent, because its root canvas, which
    // turns the position into a screen point, is found through that parent.
    const Engine::Vector2 screen = ScreenPointOf(lifted->transform(), camera, FromGameplay);
    Engine::RectTransform* objectParent = overlay != nullptr ? overlay->ObjectParentRect() : nullptr;
    if (objectParent == nullptr) return;
    // The scrim's object parent fills the screen: a control that stretches with its own
    // parent keeps its size rather than stretching to the whole screen.
    Brasswick::UI::RectAnchorTools::SetParentKeepingRect(lifted->transform(), objectParent);
    Engine::Vector2 local;
    // Goes from the screen point to the scrim's local plane and back to world space, so the
    // control appears where it was although the two canvases may differ. If the point cannot be
    // converted, the control keeps the position the new parent gave it.
    if (objectParent->ScreenPointToLocalPoint(screen, local)) {
        placement = objectParent->TransformPoint({local.x, local.y, 0});
        lifted->transform()->SetPosition(placement);
    }
}

void NCActionNISSelectableScrimTask::DestroyPlaceholder() {
    if (Engine::GameObject* placeholder = placeholderObject.Get()) Engine::Object::Destroy(placeholder);
    placeholderObject = nullptr;
}

// Needs the scrim, which holds the original parent, so it has to run before DismissScrim clears
// the reference. Without a scrim, a saved parent or a control it does nothing.
void NCActionNISSelectableScrimTask::SetHighlightedObjectBackToOriginalParent() {
    Engine::GameObject* lifted = highlightedObject.Get();
    Cindervale::IScrimOverlay* overlay = ScrimOverlay();
    Engine::Transform* parent = overlay != nullptr ? overlay->SelectableParentTransform() : nullptr;
    if (lifted == nullptr || parent == nullptr) return;
    Brasswick::UI::RectAnchorTools::SetParentKeepingRect(lifted->transform(), parent);
    lifted->transform()->SetPosition({previousPosition.x, previousPosition.y, 0});
    DestroyPlaceholder();
    // Last, because the index counts within the new parent: set before the reparenting it would
    // sort the control among the scrim's children and be lost with the move.
    lifted->transform()->SetSiblingIndex(previousChildIndex);
}

// Serves a scrim closed from elsewhere: the control is taken out of it. When the task closes the
// scrim itself, DismissScrim has removed this listener beforehand.
void NCActionNISSelectableScrimTask::OnScrimDismissed(Brasswick::UI::OverlayBase&) {
    SetHighlightedObjectBackToOriginalParent();
}

// Callers bring a lifted control home first; after this call ScrimOverlay() is null and the saved
// parent is out of reach. An overlay that is already closing is not told to close again. The back
// key is allowed even when no scrim was up.
void NCActionNISSelectableScrimTask::DismissScrim() {
    if (Brasswick::UI::OverlayBase* overlay = scrim.Get()) {
        overlay->OnDismiss.RemoveListener(Engine::MakeDelegate(this, &NCActionNISSelectableScrimTask::OnScrimDismissed));
        if (!overlay->IsDismissing()) overlay->DismissSelected();
    }
    scrim = nullptr;
    SetBackButton(true);
}

void NCActionNISSelectableScrimTask::UnHighlight() {
    // A control's event can still arrive after the task has ended; it must not end the task twice
    // or bring the blocker back.
    if (!isRunning()) return;
    // The scrim's own children leave the control before it goes home; otherwise they would move
    // into the screen along with it.
    if (Cindervale::IScrimOverlay* overlay = ScrimOverlay())
        if (Engine::Transform* home = overlay->CanvasGroupTransform()) overlay->ReparentChildren(home, true);
    SetHighlightedObjectBackToOriginalParent();
    DismissScrim();
    EndAction(true);
    if (ShowDisableUIInputOnComplete) ShowInputBlocker(uiService.Get());
}

// Cleans up after each way of ending. After UnHighlight the scrim reference is empty, so the scrim
// part is skipped; it does its work when the graph leaves the task while the control is still
// lifted.
void NCActionNISSelectableScrimTask::OnStop() {
    // Listeners are added after highlightedObject is set, so without a highlighted object there is
    // none to remove.
    if (highlightedObject) RemoveListener();
    // However the task ends, the back key works again.
    if (backKeyTaken) SetBackButton(true);
    if (FromGameplay)
        if (ICutsceneGameplay* gameplay = gameplayService.Get())
            if (ICutsceneCamera* camera = gameplay->GameplayCamera()) camera->ResetToDefaultMoveTarget();
    if (Brasswick::UI::OverlayBase* overlay = scrim.Get()) {
        overlay->OnDismiss.RemoveListener(Engine::MakeDelegate(this, &NCActionNISSelectableScrimTask::OnScrimDismissed));
        // Left before the press: a dismissed scrim destroys what it holds, so the lifted control
        // and the call-out go home first, then the scrim closes.
        if (scrimCreated && !overlay->IsDismissing()) {
            if (Cindervale::IScrimOverlay* scrimOverlay = ScrimOverlay())
                if (Engine::Transform* home = scrimOverlay->CanvasGroupTransform()) scrimOverlay->ReparentChildren(home, true);
            SetHighlightedObjectBackToOriginalParent();
            // Torn down with the scene, the UI service is gone and the scrim goes with it.
            if (uiService.Get() != nullptr) DismissScrim();
        }
    }
    scrimCreated = false;
    highlightedObject = nullptr;
    selectable = nullptr;
    timerActive = false;
    DestroyPlaceholder();
}

// ---- The dragon scrim

void NCActionNISShowDragonScrimOverlay::HighlightSelectable() {
    // The base lifts first; the layer and the dragon's own scrim are then applied to the object in
    // its new place.
    NCActionNISSelectableScrimTask::HighlightSelectable();
    Engine::GameObject* lifted = highlightedObject.Get();
    if (lifted == nullptr) return;
    SceneObjectUtility::SetTransformLayer(lifted->transform(), SceneObjectUtility::LayerMaskToLayer(UILayerMask));
    if (auto* dragon = lifted->GetComponent<Cindervale::DragonInstance>()) {
        dragon->ForceHatch = ForceHatch;
        if (Cindervale::IDragonActorView* view = Cindervale::DragonActorViewOf(lifted)) view->ShowScrim("", "", false);
    }
}

// The layer comes from GameplayLayerMask, not from a remembered value, so the mask has to name the
// layer dragons normally use. The dragon's own scrim, shown by HighlightSelectable, is closed here
// as its counterpart.
void NCActionNISShowDragonScrimOverlay::SetHighlightedObjectBackToOriginalParent() {
    NCActionNISSelectableScrimTask::SetHighlightedObjectBackToOriginalParent();
    Engine::GameObject* lifted = highlightedObject.Get();
    if (lifted == nullptr || lifted->GetComponent<Cindervale::DragonInstance>() == nullptr) return;
    SceneObjectUtility::SetTransformLayer(lifted->transform(), SceneObjectUtility::LayerMaskToLayer(GameplayLayerMask));
    if (Cindervale::IDragonActorView* view = Cindervale::DragonActorViewOf(lifted)) view->DismissScrim();
}

// ---- Scrims on scrolling screens

void NCActionScrollingScreenScrim::FindSelectable() {
    // While a scroll is under way a further call, such as one from a skip, returns here instead of
    // starting a second one.
    if (highlightedObject || centring) return;
    Engine::GameObject* item = NCActionNISSelectableScrimTask::FindSelectable(uiService.Get(), ObjectType, ObjectName,
                                                                            SelectableName);
    if (item == nullptr) {
        DismissScrim();
        ItemMissing();
        return;
    }
    Brasswick::UI::ViewBase* screen = Screen();
    auto* centre = screen != nullptr ? screen->GetComponentInChildren<Brasswick::UI::ScrollRectEnsureVisible>(true) : nullptr;
    if (centre == nullptr) {
        ScrollCentringMissing();
        return;
    }
    auto* rect = dynamic_cast<Engine::RectTransform*>(item->transform());
    centring = true;
    // The base search runs when centring reports back, and looks the item up afresh. The graph may
    // have left the task by then: WhileAlive covers a task that no longer exists, the running test
    // one that has stopped.
    centre->CenterOnItem(rect, false, WhileAlive([this] {
        centring = false;
        if (isRunning()) NCActionNISSelectableScrimTask::FindSelectable();
    }));
}

// Null without a UI service; FindSelectable then reports the missing scroll helper through
// ScrollCentringMissing.
Brasswick::UI::ViewBase* NCActionNISShowStoreScrimOverlay::Screen() const {
    CindervaleUIService* ui = uiService.Get();
    return ui != nullptr ? ui->GetView(Brasswick::UI::UIService::eBaseViewTypes::Store) : nullptr;
}

void NCActionNISShowStoreScrimOverlay::ItemMissing() { Fail("Unable to find store item " + ObjectName); }

void NCActionNISShowStoreScrimOverlay::ScrollCentringMissing() {
    Fail("Unable to find ScrollRectEnsureVisible for store view");
}

Brasswick::UI::ViewBase* NCActionShowDragonCardScrimOverlay::Screen() const {
    CindervaleUIService* ui = uiService.Get();
    return ui != nullptr ? ui->GetView(CindervaleUIService::eViewTypes::DragonCollection) : nullptr;
}

// No error text: a missing card ends the step as failed but is not reported as an error, unlike a
// missing store item.
void NCActionShowDragonCardScrimOverlay::ItemMissing() { Fail(""); }

void NCActionShowDragonCardScrimOverlay::ScrollCentringMissing() {
    Fail("Unable to find ScrollRectEnsureVisible for dragon card view");
}

// ---- The nest panel scrim

void NCActionShowAttractionUIScrim::DeclareInjectedFields(Engine::InjectedFields<NCActionShowAttractionUIScrim>& fields) {
    fields.Inject("mGameplayService", &NCActionShowAttractionUIScrim::mGameplayService, kPrivate);
    fields.Inject("mUIService", &NCActionShowAttractionUIScrim::mUIService, kPrivate);
    fields.Inject("mRenderingService", &NCActionShowAttractionUIScrim::mRenderingService, kPrivate);
    fields.Inject("mObjectPoolService", &NCActionShowAttractionUIScrim::mObjectPoolService, kPrivate);
}

// Checks the target and its button before changing anything, so the two error exits leave nothing
// behind and Restore, finding no target, returns at once. What is changed after that is kept in
// members for Restore to undo.
void NCActionShowAttractionUIScrim::OnStart() {
    Engine::GameObject* found =
        NCActionNISSelectableScrimTask::FindSelectable(mUIService.Get(), ObjectType, ObjectName, SelectableName);
    if (found == nullptr) {
        EndActionError("Unable to find attraction object type: " + ObjectTypeName(ObjectType) +
                       ", object name: " + ObjectName + ", selectable name: " + SelectableName);
        return;
    }
    Engine::GameObject* buttonObject = found;
    if (!SelectableName.empty()) {
        Engine::Transform* named = SceneObjectUtility::FindDeepChild(found->transform(), SelectableName);
        // Here a named child that cannot be found is an error; there is no falling back to the
        // outer object as in AddListenerToSelectable.
        buttonObject = named != nullptr ? named->gameObject() : nullptr;
    }
    Engine::Button* clickable = buttonObject != nullptr ? buttonObject->GetComponent<Engine::Button>() : nullptr;
    if (clickable == nullptr) {
        EndActionError("Unable to find button on attraction object " + ObjectTypeName(ObjectType));
        return;
    }
    target = Engine::Ref<Engine::GameObject>(found);
    targetButton = Engine::Ref<Engine::Button>(clickable);

    Engine::Canvas* canvas = found->GetOrAddComponent<Engine::Canvas>();
    canvas->SetOverrideSorting(true);
    addedCanvas = Engine::Ref<Engine::Canvas>(canvas);
    ICutsceneGameplay* gameplay = mGameplayService.Get();
    ICutsceneCamera* gameplayCamera = gameplay != nullptr ? gameplay->GameplayCamera() : nullptr;
    if (gameplayCamera != nullptr) {
        // A camera over the world that draws only the highlight layer, on top of everything.
        Engine::Transform* cameraTransform = gameplayCamera->cameraTransform();
        Engine::GameObject* copy = Engine::GameObject::Create("TutorialHighlightCamera", cameraTransform);
        copy->transform()->SetPosition(cameraTransform->position());
        auto* camera = copy->AddComponent<Engine::Camera>();
        // The second camera takes the size of the first, so the highlighted object is drawn
        // exactly over the place it has in the world.
        if (auto* source = cameraTransform->GetComponent<Engine::Camera>()) camera->SetOrthographicSize(source->orthographicSize());
        camera->_depth = 100;
        camera->_clearFlags = Engine::CameraClearFlags::Nothing;
        const int layer = SceneObjectUtility::LayerNameToLayerId(HighlightLayerName);
        // The mask has one bit per layer: layer 8 gives 1 << 8 = 256. An unknown layer name gives
        // a negative number, which cannot be shifted by, so the mask becomes 0 and the camera
        // draws nothing.
        camera->_cullingMask = layer >= 0 ? 1 << layer : 0;
        cameraCopy = Engine::Ref<Engine::GameObject>(copy);
    }

    rememberedLayer = buttonObject->layer();
    if (const int layer = SceneObjectUtility::LayerNameToLayerId(HighlightLayerName); layer >= 0) found->SetLayer(layer);
    auto* choreography = gameplay != nullptr ? dynamic_cast<Cindervale::ICutsceneChoreography*>(gameplay->ChoreographerComponent()) : nullptr;
    if (choreography != nullptr) choreography->HighlightObject(found, HighlightSortingLayerName, canvas, true, true);
    // The camera focuses on the attraction around the target when there is one; a target outside
    // an attraction leaves the camera where it is.
    if (auto* attraction = found->GetComponentInParent<Cindervale::AttractionInstance>(true))
        if (auto* stage = gameplay != nullptr ? dynamic_cast<Cindervale::IStageChoreography*>(gameplay->ChoreographerComponent()) : nullptr)
            stage->FocusOnTransform(attraction->transform(), false, false, false, true);

    clickable->onClick.AddListener(Engine::MakeDelegate(this, &NCActionShowAttractionUIScrim::OnClick));
    if (mRenderingService) {
        Engine::Transform* at = buttonObject->transform();
        Engine::GameObject* hand = mRenderingService->RequestSpawnParticle(
            at->position(), Brasswick::Core::Rendering::RenderingService::eParticleType::FX_TappyHand, -1, at, true);
        if (hand != nullptr) {
            // The field counts clockwise while a positive turn about z runs counter-clockwise,
            // hence the minus: 90 becomes -90.
            hand->transform()->SetLocalEulerAngles({0, 0, -ClockwiseOffPositiveY});
            if (FlipHandOnY) {
                Engine::Vector3 scale = hand->transform()->localScale();
                // A negative x scale mirrors the hand left to right and keeps its size: 1.5
                // becomes -1.5.
                scale.x = -scale.x;
                hand->transform()->SetLocalScale(scale);
            }
            if (auto* handRect = dynamic_cast<Engine::RectTransform*>(hand->transform()))
                handRect->SetAnchoredPosition(mRenderingService->ConvertAspectRatio(TappyHandPadding));
            tapHand = Engine::Ref<Engine::GameObject>(hand);
        }
    }
}

// Can run twice in one run, from OnClick and then from OnStop. The first call clears the target,
// and the second returns on the empty reference. It also returns when the target has been
// destroyed.
void NCActionShowAttractionUIScrim::Restore() {
    Engine::GameObject* found = target.Get();
    if (found == nullptr) return;
    ICutsceneGameplay* gameplay = mGameplayService.Get();
    auto* choreography = gameplay != nullptr ? dynamic_cast<Cindervale::ICutsceneChoreography*>(gameplay->ChoreographerComponent()) : nullptr;
    if (choreography != nullptr) choreography->HighlightObject(found, "", nullptr, false, true);
    if (Engine::Button* clickable = targetButton.Get()) {
        clickable->gameObject()->SetLayer(rememberedLayer);
        clickable->onClick.RemoveListener(Engine::MakeDelegate(this, &NCActionShowAttractionUIScrim::OnClick));
    }
    if (Engine::GameObject* hand = tapHand.Get()) {
        // The hand goes back through the object pool when that service is there, so the pool can
        // account for it; without the pool it is destroyed directly.
        if (mObjectPoolService)
            mObjectPoolService->Destroy(hand);
        else
            Engine::Object::Destroy(hand);
    }
    if (Engine::Canvas* canvas = addedCanvas.Get()) Engine::Object::Destroy(canvas);
    if (Engine::GameObject* copy = cameraCopy.Get()) Engine::Object::Destroy(copy);
    tapHand = nullptr;
    addedCanvas = nullptr;
    cameraCopy = nullptr;
    target = nullptr;
    targetButton = nullptr;
}

// Restores before ending, so the listener, hand and camera are gone by the time the graph moves
// on.
void NCActionShowAttractionUIScrim::OnClick() {
    Restore();
    EndAction(true);
}

// Undoes the highlight when the graph leaves the step before the button is pressed.
void NCActionShowAttractionUIScrim::OnStop() { Restore(); }

ENGINE_GRAPH_TASK(NCActionNISSelectableScrimTask);
ENGINE_GRAPH_TASK(NCActionNISShowDragonScrimOverlay);
ENGINE_GRAPH_TASK(NCActionNISShowStoreScrimOverlay);
ENGINE_GRAPH_TASK(NCActionShowDragonCardScrimOverlay);
ENGINE_GRAPH_TASK(NCActionShowAttractionUIScrim);
