#pragma once
// The tutorial's pointing finger: graph actions that darken the screen around
// one HUD control or in-world panel button, lift that control above the
// darkening, show a call-out arrow and a message, and wait for the player to
// press it. Class names, public field names and enum values are the graph file
// format.
//
// A selectable scrim runs: scrim shown and the back key off; optionally some
// frames of waiting; the object found and lifted (the control locked for
// TapDelay seconds); the control pressed (the object back where it was, the
// scrim dismissed, the back key on, success) or the task ended otherwise (its
// stop hook removes the one listener it added and puts the camera back). Every
// failure dismisses what it showed and gives the back key back.
#include <string>

#include "cutscenes/tasks/CutsceneCollaborators.h"
#include "cutscenes/tasks/NCActionBase.h"
#include "engine/core/Math.h"
#include "engine/core/MathJson.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "ui/hud/CindervaleUIService.h"
#include "ui/hud/UIObjectType.h"

class ICutsceneGameplay;
namespace Engine {
class Camera;
}
namespace Brasswick::Core {
class CameraService;
namespace Rendering {
class RenderingService;
}
class ObjectPoolService;
} // namespace Brasswick::Core
namespace Brasswick::UI {
class NavigationService;
class UICanvas;
} // namespace Brasswick::UI

class NCActionNISSelectableScrimTask : public NCActionBase {
public:
    // A HUD element by flag; None, or a value without markers, finds the object by name.
    int32_t ObjectType = 0;
    std::string ObjectName;
    // A descendant that must exist; its control is the one listened to.
    std::string SelectableName;
    std::string Title = "LOC TAG TITLE";
    std::string Description = "LOC TAG DESCRIPTION";
    Brasswick::UI::CindervaleUIService::eOverlayTypes OverlayType =
        Brasswick::UI::CindervaleUIService::eOverlayTypes::OverlayScrim;
    // The object lives in the game world (gameplay camera) rather than in the HUD.
    bool FromGameplay = false;
    float ClockwiseOffPositiveY = 0;
    Engine::Vector2 CallOutPadding{180, 160};
    Engine::Vector2 MessagePadding{0, 470};
    float TapDelay = 0;
    int32_t FindSelectableFrameDelay = 0;
    bool ShowCallOutArrow = true;
    bool ShowDialog = true;
    // Leaves an invisible copy at the object's place in its layout while it is lifted.
    bool InsertPlaceholderObject = false;
    bool FlipHandOnX = false;
    float BackgroundAlphaNormalized = 0.5f;
    bool DestroyDisableUIInput = true;
    bool ShowDisableUIInputOnComplete = true;
    ENGINE_JSON_BASE(NCActionNISSelectableScrimTask, ObjectType, ObjectName, SelectableName, Title, Description,
                     OverlayType, FromGameplay, ClockwiseOffPositiveY, CallOutPadding, MessagePadding, TapDelay,
                     FindSelectableFrameDelay, ShowCallOutArrow, ShowDialog, InsertPlaceholderObject, FlipHandOnX,
                     BackgroundAlphaNormalized, DestroyDisableUIInput, ShowDisableUIInputOnComplete)

    static void DeclareInjectedFields(Engine::InjectedFields<NCActionNISSelectableScrimTask>& fields);

    // The object to highlight: the first active marker of the HUD flag; else, by name, the
    // scene object (which, with `selectableName`, must have a descendant of that name).
    static Engine::GameObject* FindSelectable(Brasswick::UI::CindervaleUIService* uiService, int32_t objectType,
                                              const std::string& objectName, const std::string& selectableName);

    // Presses the highlighted control on the player's behalf.
    virtual void SkipSelectableScrimOverlay();

    // Run-time state, for inspection.
    Engine::GameObject* HighlightedObject() const { return highlightedObject.Get(); }
    Brasswick::UI::OverlayBase* Scrim() const { return scrim.Get(); }
    int32_t FramesRemainingToFindSelectable() const { return framesRemainingToFindSelectable; }
    bool TimerActive() const { return timerActive; }
    Engine::Selectable* ListenedSelectable() const { return selectable.Get(); }

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnStop() override;

    virtual void SetupScrim(Engine::Camera* camera);
    virtual void CheckCreateScrim();
    virtual void AddListenerToSelectable();
    virtual void SetHighlightedObjectBackToOriginalParent();
    virtual void FindSelectable();
    virtual void HighlightSelectable();

    // The scrim goes, the back key comes back.
    void DismissScrim();
    // Ends with failure (`error` logged, none when empty), input blocked again when asked.
    void Fail(const std::string& error);
    // The scrim as the overlay interface (none when the dialog is not a scrim).
    Cindervale::IScrimOverlay* ScrimOverlay() const;
    void UnHighlight();

    Engine::Ref<Brasswick::UI::CindervaleUIService> uiService;
    Engine::Ref<Brasswick::UI::UICanvas> uiCanvas;
    std::shared_ptr<Brasswick::Core::CameraService> cameraService;
    Engine::Ref<ICutsceneGameplay> gameplayService;
    std::shared_ptr<Brasswick::UI::NavigationService> navigationService;

    Engine::Ref<Engine::GameObject> highlightedObject;
    Engine::Ref<Brasswick::UI::OverlayBase> scrim;

private:
    void OnScrimDismissed(Brasswick::UI::OverlayBase& overlay);
    void OnButton();
    void OnToggle(bool);
    void OnDropdown(int);
    void OnSlider(float);
    void RemoveListener();
    void SetBackButton(bool allowed);
    void DestroyPlaceholder();
    Engine::Camera* UICamera() const;

    float currentTapDelay = 0;
    int32_t framesRemainingToFindSelectable = -1;
    bool timerActive = false;
    bool scrimCreated = false;
    bool backKeyTaken = false;
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::Toggle> toggle;
    Engine::Ref<Engine::Dropdown> dropdown;
    Engine::Ref<Engine::Slider> slider;
    Engine::Ref<Engine::Selectable> selectable;
    Engine::Ref<Engine::GameObject> placeholderObject;
    Engine::Vector2 previousPosition;
    int previousChildIndex = 0;
    Engine::Vector3 placement;
};
ENGINE_CLASS(NCActionNISSelectableScrimTask, NCActionBase);

// The scrim around a dragon in the world: the dragon moves to the HUD's layer while lifted
// and its own view darkens the rest.
class NCActionNISShowDragonScrimOverlay : public NCActionNISSelectableScrimTask {
public:
    int32_t UILayerMask = 0;
    int32_t GameplayLayerMask = 0;
    bool ForceHatch = false;
    ENGINE_JSON_FIELDS(NCActionNISShowDragonScrimOverlay, NCActionNISSelectableScrimTask, UILayerMask,
                       GameplayLayerMask, ForceHatch)

protected:
    void HighlightSelectable() override;
    void SetHighlightedObjectBackToOriginalParent() override;
};
ENGINE_CLASS(NCActionNISShowDragonScrimOverlay, NCActionNISSelectableScrimTask);

// A scrim on an item of a scrolling screen: the list first scrolls the item to its centre.
class NCActionScrollingScreenScrim : public NCActionNISSelectableScrimTask {
public:
    ENGINE_JSON_FIELDS(NCActionScrollingScreenScrim, NCActionNISSelectableScrimTask)

protected:
    void FindSelectable() override;
    // The screen whose list holds the item; none when it is not loaded.
    virtual Brasswick::UI::ViewBase* Screen() const = 0;
    // Failures, each with the screen's wording.
    virtual void ItemMissing() = 0;
    virtual void ScrollCentringMissing() = 0;

private:
    bool centring = false;
};
ENGINE_CLASS(NCActionScrollingScreenScrim, NCActionNISSelectableScrimTask);

class NCActionNISShowStoreScrimOverlay : public NCActionScrollingScreenScrim {
public:
    ENGINE_JSON_FIELDS(NCActionNISShowStoreScrimOverlay, NCActionScrollingScreenScrim)

protected:
    Brasswick::UI::ViewBase* Screen() const override;
    void ItemMissing() override;
    void ScrollCentringMissing() override;
};
ENGINE_CLASS(NCActionNISShowStoreScrimOverlay, NCActionScrollingScreenScrim);

class NCActionShowDragonCardScrimOverlay : public NCActionScrollingScreenScrim {
public:
    ENGINE_JSON_FIELDS(NCActionShowDragonCardScrimOverlay, NCActionScrollingScreenScrim)

protected:
    Brasswick::UI::ViewBase* Screen() const override;
    void ItemMissing() override;
    void ScrollCentringMissing() override;
};
ENGINE_CLASS(NCActionShowDragonCardScrimOverlay, NCActionScrollingScreenScrim);

// Lifts a button of an in-world nest panel above the world, focuses the camera on its nest,
// points a tapping hand at it and waits for the click.
class NCActionShowAttractionUIScrim : public NCActionBase {
public:
    static constexpr const char* HighlightLayerName = "TutorialHighlight";
    static constexpr const char* HighlightSortingLayerName = "GameplayOverlay";

    int32_t ObjectType = 0;
    std::string ObjectName;
    std::string SelectableName;
    float ClockwiseOffPositiveY = 90;
    bool FlipHandOnY = false;
    Engine::Vector2 TappyHandPadding{100, -50};
    ENGINE_JSON_BASE(NCActionShowAttractionUIScrim, ObjectType, ObjectName, SelectableName, ClockwiseOffPositiveY,
                     FlipHandOnY, TappyHandPadding)

    static void DeclareInjectedFields(Engine::InjectedFields<NCActionShowAttractionUIScrim>& fields);

    Engine::GameObject* TapHand() const { return tapHand.Get(); }
    Engine::GameObject* CameraCopy() const { return cameraCopy.Get(); }

protected:
    void OnStart() override;
    void OnStop() override;

private:
    void OnClick();
    void Restore();

    Engine::Ref<ICutsceneGameplay> mGameplayService;
    Engine::Ref<Brasswick::UI::CindervaleUIService> mUIService;
    std::shared_ptr<Brasswick::Core::Rendering::RenderingService> mRenderingService;
    Engine::Ref<Brasswick::Core::ObjectPoolService> mObjectPoolService;

    Engine::Ref<Engine::GameObject> target;
    Engine::Ref<Engine::Button> targetButton;
    Engine::Ref<Engine::GameObject> cameraCopy;
    Engine::Ref<Engine::Canvas> addedCanvas;
    Engine::Ref<Engine::GameObject> tapHand;
    int rememberedLayer = 0;
};
ENGINE_CLASS(NCActionShowAttractionUIScrim, NCActionBase);
