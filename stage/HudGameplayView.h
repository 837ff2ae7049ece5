#pragma once
// The screen over the level while a day's stage is played.
//
// GameplayViewBase is the in-house gameplay screen: pause, resume, retry and exit, a pause
// menu and the level it shows; it is a root view that navigation history never records.
// CindervaleGameplayView adds the buttons of the promotional deals and of the live events,
// and the in-world pointer badge that leads the player to something actionable; it is bound
// to a content by Initialize(container) and released on content clearing or an ascension.
// GameplayCanvas marks the gameplay canvas object.
//
// The promotional deals, the live events and the pointer badge are reached through small
// interfaces (their services and widgets answer them); without them the lists stay empty.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "gameplay/IGameplayLevelView.h"
#include "gameplay/LevelInstanceBase.h"
#include "kernel/BaseBehaviour.h"
#include "kernel/InjectAttribute.h"
#include "ui/core/ViewBase.h"
#include "ui/widgets/ListObject.h"

namespace Ticwork {
class AscensionCompletePlayerEvent;
class ClearContentPlayerEvent;
class IContent;
class IDependencyContainer;
class IEventManager;
} // namespace Ticwork
namespace Ticwork::Cindervale {
class CindervaleAudioService;
}
namespace Brasswick::Core {
class GameplayService;
}
namespace Brasswick::UI {
class CindervaleUIService;
}

namespace Cindervale {

class TicworkService;

// A promotional deal as the gameplay screen lists it.
struct GameplayPromoDeal {
    Brasswick::UI::ListObject Deal;
    bool IsActive = false;
    bool IsStoreBanner = false;
    int64_t CreationTime = 0;
};
// The promotion service as the gameplay screen reads it, deals in the service's order.
class IGameplayPromoDeals {
public:
    virtual ~IGameplayPromoDeals() = default;
    virtual std::vector<GameplayPromoDeal> GameplayPromoDeals() const = 0;
};
ENGINE_INTERFACE(IGameplayPromoDeals);

// A live event as the gameplay screen lists it.
struct GameplayLiveEvent {
    Brasswick::UI::ListObject Event;
    std::string InstanceId;
    // Milliseconds.
    int64_t TimeRemaining = 0;
};
// The live-event service as the gameplay screen reads it.
class IGameplayLiveEvents {
public:
    virtual ~IGameplayLiveEvents() = default;
    // Ended events whose rewards can be claimed here.
    virtual std::vector<GameplayLiveEvent> CompletedEvents() const = 0;
    virtual std::vector<GameplayLiveEvent> ComingSoonEvents() const = 0;
    virtual std::vector<GameplayLiveEvent> ActiveEvents() const = 0;
};
ENGINE_INTERFACE(IGameplayLiveEvents);

// A list of buttons of the gameplay screen (deals, live events): filled in order, emptied
// into its pool.
class IGameplayButtonList {
public:
    virtual ~IGameplayButtonList() = default;
    virtual void FillButtons(const std::vector<Brasswick::UI::ListObject>& entries) = 0;
    virtual void ClearButtons() = 0;
};
ENGINE_INTERFACE(IGameplayButtonList);

// The in-world pointer badge.
class IGameplayActionBreadcrumb {
public:
    virtual ~IGameplayActionBreadcrumb() = default;
    virtual void InitializeBreadcrumb() = 0;
    virtual void UpdateBreadcrumb() = 0;
    virtual void ShutdownBreadcrumb() = 0;
};
ENGINE_INTERFACE(IGameplayActionBreadcrumb);

class GameplayViewBase : public Engine::ComponentImpl<GameplayViewBase, Brasswick::UI::ViewBase>,
                         public Brasswick::Core::IGameplayLevelView {
public:
    Engine::Ref<Brasswick::Core::Objects::LevelInstanceBase> ActiveLevel;

    void SetActiveLevel(Brasswick::Core::Objects::LevelInstanceBase* level) override {
        ActiveLevel = Engine::Ref<Brasswick::Core::Objects::LevelInstanceBase>(level);
    }
    Engine::Ref<Engine::GameObject> PauseMenu;
    Engine::Ref<Engine::Button> PauseButton;
    Engine::Ref<Engine::Button> ResumeButton;

    void Initialize() override;
    // Hides the pause menu and plays the gameplay music.
    void Activate() override;
    bool IsRoot() override { return true; }
    bool AddToHistory() override { return false; }

    // Both toggle the choreographer's pause.
    void PauseGameplay();
    void ResumeGameplay();
    void RetryGameplay();
    void ExitGameplay();

    virtual void OnLevelComplete() {}
    virtual void DisplayScores() {}
    virtual void ScoreUpdated(const Engine::Vector3& location, int32_t amount, Engine::GameObject* scorer) {
        (void)location, (void)amount, (void)scorer;
    }
    virtual void DamageUpdated(const Engine::Vector3& location, int32_t amount, Engine::GameObject* recipient,
                               Engine::GameObject* attacker) {
        (void)location, (void)amount, (void)recipient, (void)attacker;
    }

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<GameplayViewBase>& fields);

    ENGINE_JSON_FIELDS(GameplayViewBase, Brasswick::UI::ViewBase, PauseMenu, PauseButton, ResumeButton)

protected:
    Engine::Ref<Brasswick::Core::GameplayService> gameplayService;
    Engine::Ref<Ticwork::Cindervale::CindervaleAudioService> audioService;
};
ENGINE_CLASS(GameplayViewBase, Brasswick::UI::ViewBase, Brasswick::Core::IGameplayLevelView);

class CindervaleGameplayView : public Engine::ComponentImpl<CindervaleGameplayView, GameplayViewBase> {
public:
    // Components that are also IGameplayButtonList / IGameplayActionBreadcrumb.
    Engine::Ref<Engine::Component> _promoDealList;
    Engine::Ref<Engine::Component> _eventList;
    Engine::Ref<Engine::Component> GameplayActionBreadcrumb;

    void Initialize() override;
    virtual void Initialize(std::shared_ptr<Ticwork::IDependencyContainer> dependencyContainer);
    void Activate() override;
    void UpdateView() override;

    void UpdatePromoDealList();
    void UpdateEventList();
    // The HUD elements that may show changed.
    void OnUIEnabledObjectsChanged(int32_t enabledFlags);
    // The lists emptied, the badge shut down, the content forgotten.
    void Clear();

    bool BreadcrumbActive() const;
    const std::shared_ptr<Ticwork::IContent>& ActiveContent() const { return _activeContent; }

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<CindervaleGameplayView>& fields);

    ENGINE_JSON_FIELDS(CindervaleGameplayView, GameplayViewBase, _promoDealList, _eventList, GameplayActionBreadcrumb)

protected:
    void OnTeardown() override;

private:
    void OnClearContent(Ticwork::ClearContentPlayerEvent& clearEvent);
    void OnAscensionComplete(Ticwork::AscensionCompletePlayerEvent& ascensionEvent);
    void Unsubscribe();
    void RefreshBreadcrumb();
    bool FreemiumBarAllowed() const;
    // The content of the bridge when it is the game's content; null otherwise.
    std::shared_ptr<Ticwork::IContent> CurrentGameContent() const;

    std::shared_ptr<Ticwork::IContent> _activeContent;
    std::shared_ptr<Ticwork::IEventManager> _eventManager;
    bool _listening = false;

    std::shared_ptr<IGameplayPromoDeals> _promoService;
    Engine::Ref<Brasswick::UI::CindervaleUIService> _uiService;
    std::shared_ptr<IGameplayLiveEvents> _liveEventService;
    Engine::Ref<TicworkService> _ticworkService;
};
ENGINE_CLASS(CindervaleGameplayView, GameplayViewBase);

class GameplayCanvas : public Engine::ComponentImpl<GameplayCanvas, Brasswick::Core::BaseBehaviour> {
public:
    ENGINE_JSON_BASE(GameplayCanvas)
};
ENGINE_CLASS(GameplayCanvas, Brasswick::Core::BaseBehaviour);

} // namespace Cindervale
