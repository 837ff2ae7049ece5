#pragma once
// Graph actions that make the player tap a named dragon or the door of doom,
// play an actor's speech-bubble dialog, and open, close and switch dialogs and
// screens. Class names, public field names and enum values are the graph file
// format.
//
// Tasks that let the player act take the input blocker away at start
// (DestroyDisableUIInput) and put it back when they are done
// (ShowDisableUIInputOnComplete), so that input stays blocked until the graph's
// next step. Title and Description are localisation keys.
#include <string>
#include <vector>

#include "cutscenes/NISActorView.h"
#include "cutscenes/tasks/CutsceneCollaborators.h"
#include "cutscenes/tasks/NCActionBase.h"
#include "engine/core/Ref.h"
#include "ui/core/UIService.h"
#include "ui/hud/CindervaleUIService.h"

class ICutsceneGameplay;
namespace Cindervale {
class NISService;
}

// Waits for the player to select a named dragon of the active level.
class NCActionNISTapDragon : public NCActionBase {
public:
    std::string ActorName = "king";
    bool ShowScrim = false;
    bool ShowDescription = false;
    bool ForceHatch = false;
    std::string Title = "LOC TAG TITLE";
    std::string Description = "LOC TAG DESCRIPTION";
    bool DestroyDisableUIInput = true;
    bool ShowDisableUIInputOnComplete = true;
    ENGINE_JSON_BASE(NCActionNISTapDragon, ActorName, ShowScrim, ShowDescription, ForceHatch, Title, Description,
                     DestroyDisableUIInput, ShowDisableUIInputOnComplete)

    static void DeclareInjectedFields(Engine::InjectedFields<NCActionNISTapDragon>& fields);

protected:
    void OnStart() override;
    void OnStop() override;

private:
    void OnDragonSelected();
    void StopListening();

    Engine::Ref<ICutsceneGameplay> gameplayService;
    Engine::Ref<Brasswick::UI::CindervaleUIService> uiService;
    Engine::Ref<Cindervale::DragonInstance> dragon;
    Cindervale::IDragonActorView* view = nullptr;
    Engine::Ref<Engine::Component> viewComponent;
};
ENGINE_CLASS(NCActionNISTapDragon, NCActionBase);

// Waits for the player to tap the stage's door of doom.
class NCActionNISTapDoorOfDoom : public NCActionBase {
public:
    bool DestroyDisableUIInput = true;
    bool ShowDisableUIInputOnComplete = true;
    ENGINE_JSON_BASE(NCActionNISTapDoorOfDoom, DestroyDisableUIInput, ShowDisableUIInputOnComplete)

    static void DeclareInjectedFields(Engine::InjectedFields<NCActionNISTapDoorOfDoom>& fields);

protected:
    void OnStart() override;
    void OnStop() override;

private:
    void OnDoorTapped();
    void StopListening();

    Engine::Ref<ICutsceneGameplay> gameplayService;
    Engine::Ref<Brasswick::UI::CindervaleUIService> uiService;
    Cindervale::IDoorOfDoom* door = nullptr;
    Engine::Ref<Engine::Component> doorComponent;
    bool doorWatched = false;
};
ENGINE_CLASS(NCActionNISTapDoorOfDoom, NCActionBase);

// Plays a named actor's dialog line by line in its speech bubble; the player taps through it.
class NCActionSpeechBubbleOverlay : public NCActionBase {
public:
    std::vector<std::string> LocTagSequence;
    Brasswick::UI::SpeechBubbleOverlay::eBubbleType BubbleType = Brasswick::UI::SpeechBubbleOverlay::eBubbleType::Bottom;
    Brasswick::Core::NIS::NISActorView::eTailType TailType = Brasswick::Core::NIS::NISActorView::eTailType::Left;
    std::string ActorName;
    bool DestroyDisableUIInput = true;
    bool ShowDisableUIInputOnComplete = true;
    // Kept for the graphs that hold values for them; the dialog does not read them.
    std::string LocTag = "TXT_TODO";
    bool CloseOnComplete = true;
    bool LeftHandSide = true;
    bool ShowOverlay = false;
    ENGINE_JSON_BASE(NCActionSpeechBubbleOverlay, LocTagSequence, BubbleType, TailType, ActorName,
                     DestroyDisableUIInput, ShowDisableUIInputOnComplete, LocTag, CloseOnComplete, LeftHandSide,
                     ShowOverlay)

    static void DeclareInjectedFields(Engine::InjectedFields<NCActionSpeechBubbleOverlay>& fields);

    // The bubble dialog of the running dialog; none before and after.
    Brasswick::UI::SpeechBubbleOverlay* Bubble() const { return bubble.Get(); }

protected:
    void OnStart() override;
    // Whenever the dialog stops (also when the graph leaves it, as a skip does), its bubble goes.
    void OnStop() override;

private:
    Engine::Task<void> Play(Engine::Ref<Brasswick::Core::NIS::NISActorView> view);
    void DismissBubble();

    Engine::Ref<Brasswick::UI::CindervaleUIService> mUIService;
    Engine::Ref<Cindervale::NISService> mNISService;
    Engine::Ref<Brasswick::UI::SpeechBubbleOverlay> bubble;
};
ENGINE_CLASS(NCActionSpeechBubbleOverlay, NCActionBase);

// Opens a dialog (the framework's kind wins when both are set); with WaitForDismiss it
// ends when the dialog closes.
class NCActionShowOverlay : public NCActionBase {
public:
    Brasswick::UI::UIService::eBaseOverlayTypes OverlayType = Brasswick::UI::UIService::eBaseOverlayTypes::None;
    Brasswick::UI::CindervaleUIService::eOverlayTypes CindervaleOverlayType =
        Brasswick::UI::CindervaleUIService::eOverlayTypes::None;
    std::string Title;
    std::string Description;
    std::string GoalId;
    std::string GoalImageName;
    bool WaitForDismiss = true;
    bool DestroyDisableUIInput = true;
    bool ShowDisableUIInputOnComplete = true;
    ENGINE_JSON_BASE(NCActionShowOverlay, OverlayType, CindervaleOverlayType, Title, Description, GoalId,
                     GoalImageName, WaitForDismiss, DestroyDisableUIInput, ShowDisableUIInputOnComplete)

    static void DeclareInjectedFields(Engine::InjectedFields<NCActionShowOverlay>& fields);

protected:
    void OnStart() override;

private:
    void Complete();
    void OnDismissed();

    Engine::Ref<Brasswick::UI::CindervaleUIService> uiService;
    // Counts the runs, so that a dialog of an earlier run closing late ends nothing.
    int run = 0;
};
ENGINE_CLASS(NCActionShowOverlay, NCActionBase);

// Closes a dialog (the framework's kind wins when both are set).
class NCActionDestroyOverlay : public NCActionBase {
public:
    Brasswick::UI::UIService::eBaseOverlayTypes OverlayType = Brasswick::UI::UIService::eBaseOverlayTypes::None;
    Brasswick::UI::CindervaleUIService::eOverlayTypes CindervaleOverlayType =
        Brasswick::UI::CindervaleUIService::eOverlayTypes::None;
    ENGINE_JSON_BASE(NCActionDestroyOverlay, OverlayType, CindervaleOverlayType)

    static void DeclareInjectedFields(Engine::InjectedFields<NCActionDestroyOverlay>& fields);

protected:
    void OnStart() override;

private:
    Engine::Ref<Brasswick::UI::CindervaleUIService> uiService;
};
ENGINE_CLASS(NCActionDestroyOverlay, NCActionBase);

// Requests a switch to a screen: the framework's, then the game's (both when both are set).
class NCActionShowScreen : public NCActionBase {
public:
    Brasswick::UI::UIService::eBaseViewTypes BaseViewType = Brasswick::UI::UIService::eBaseViewTypes::None;
    Brasswick::UI::CindervaleUIService::eViewTypes CindervaleViewType = Brasswick::UI::CindervaleUIService::eViewTypes::None;
    ENGINE_JSON_BASE(NCActionShowScreen, BaseViewType, CindervaleViewType)

    static void DeclareInjectedFields(Engine::InjectedFields<NCActionShowScreen>& fields);

protected:
    void OnStart() override;

private:
    Engine::Ref<Brasswick::UI::CindervaleUIService> uiService;
};
ENGINE_CLASS(NCActionShowScreen, NCActionBase);

// Puts the ascension screen into a phase.
class NCActionNISSetUIState : public Engine::ActionTask {
public:
    Cindervale::IAscensionView::eViewState ViewState = Cindervale::IAscensionView::eViewState::None;
    ENGINE_JSON_BASE(NCActionNISSetUIState, ViewState)

protected:
    void OnExecute() override;
};
ENGINE_CLASS(NCActionNISSetUIState);

// Opens the live event's currency tutorial dialog for a currency category.
class NCActionNISEventCurrencyOverlay : public NCActionBase {
public:
    Cindervale::CategoryEnums::eTagCategory CurrencyTagCategory =
        Cindervale::CategoryEnums::eTagCategory::shrd_tag_currency_game;
    ENGINE_JSON_BASE(NCActionNISEventCurrencyOverlay, CurrencyTagCategory)

    static void DeclareInjectedFields(Engine::InjectedFields<NCActionNISEventCurrencyOverlay>& fields);

protected:
    void OnStart() override;

private:
    Engine::Ref<Brasswick::UI::CindervaleUIService> mUIService;
};
ENGINE_CLASS(NCActionNISEventCurrencyOverlay, NCActionBase);

// Replaces the set of HUD elements that may show.
class NCActionEnableUIObjects : public NCActionBase {
public:
    int32_t EnabledObjects = Brasswick::UI::UIObjectType::None;
    ENGINE_JSON_BASE(NCActionEnableUIObjects, EnabledObjects)

    static void DeclareInjectedFields(Engine::InjectedFields<NCActionEnableUIObjects>& fields);

protected:
    void OnStart() override;

private:
    Engine::Ref<Brasswick::UI::CindervaleUIService> uiService;
};
ENGINE_CLASS(NCActionEnableUIObjects, NCActionBase);
