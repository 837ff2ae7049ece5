#pragma once
// The two permanent HUD bars. The navigation bar (bottom) switches between the main screens;
// which of its buttons exist follows the day, the goals completed on the stage and the kind of
// content. The currency bar ("freemium bar", top) lists the stage's currencies, holds the goal
// list, a settings button and a header naming the shown screen. Both obey the HUD set of the
// game UI service and are hidden, never destroyed, when deactivated.
#include "ui/core/ViewBase.h"
#include "ui/hud/AdBoostView.h"
#include "ui/hud/CindervaleUIService.h"
#include "ui/hud/GoalList.h"
#include "ui/core/UIBreadCrumbBase.h"
#include "ui/hud/UIObjectType.h"
#include "ui/hud/BWButtonBase.h"
#include "ui/widgets/ComponentList.h"
#include "ui/widgets/ComponentListItem.h"
#include "ui/widgets/NumericText.h"

#include "events/MilestoneProgressView.h"
#include "events/spellbook/SpellbookCountWidget.h"
#include "stage/HudStageProgressView.h"

#include "kernel/InjectAttribute.h"

#include "engine/animation/Timeline.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Delegate.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Ticwork {
class ICurrency;
class ICurrencyManager;
class IContent;
class IDependencyContainer;
class IEventManager;
class IStage;
class CurrencyChangedEvent;
class AscensionCompletePlayerEvent;
class ClearContentPlayerEvent;
class TimerTrunkAvailableEvent;
class ClaimGoalPlayerEvent;
namespace Cindervale {
class SpellBookProgressUpdateEvent;
class SpellBookCompletePriceEvent;
class SeasonSpellBookCompleteEvent;
} // namespace Cindervale
} // namespace Ticwork

namespace Cindervale {
class CindervaleGameplayService;
class TicworkService;
} // namespace Cindervale

namespace Brasswick::UI {

class NavigationBarBase : public Engine::ComponentImpl<NavigationBarBase, OverlayBase> {
public:
    static void DeclareInjectedFields(Core::InjectedFields<NavigationBarBase>& fields);

    Engine::Ref<CindervaleUIService> uiService;

    using OverlayBase::Initialize;
    void Initialize(std::string_view title, std::string_view description) override;
    virtual void AddListeners();
    virtual void OnViewActivated(std::string viewType);

    // The screen's button again while it is shown returns to the stage.
    void CheckActivateView(UIService::eBaseViewTypes view);
    void ShowGameplay() { CheckActivateView(UIService::eBaseViewTypes::Gameplay); }
    void ShowStore() { CheckActivateView(UIService::eBaseViewTypes::Store); }
    void ShowLeaderBoard() { CheckActivateView(UIService::eBaseViewTypes::LeaderBoard); }
    void ShowSettings();

    // Shown when `a` and hidden when not; nothing happens while `a` is the last state set.
    void ActivateThis(bool a);
    // Shows the bar only while ActivateThis holds it shown: the UI service's activation when it
    // loads the bar leaves it hidden until the stage screen (or a HUD change) shows it.
    void Activate() override;
    // Hides the bar (through its closing timeline when it has one); never destroys it.
    void DeActivate() override;
    bool IsShownByBar() const { return isActive; }

    ENGINE_JSON_FIELDS(NavigationBarBase, OverlayBase)

protected:
    void OnTeardown() override;
    bool isActive = false;
};
ENGINE_CLASS(NavigationBarBase, OverlayBase);

class CindervaleNavigationButton : public Engine::ComponentImpl<CindervaleNavigationButton, Core::BWButtonBase> {
public:
    static void DeclareInjectedFields(Core::InjectedFields<CindervaleNavigationButton>& fields);

    UIService::eBaseViewTypes BaseViewType = UIService::eBaseViewTypes::None;
    CindervaleUIService::eViewTypes CindervaleViewType = CindervaleUIService::eViewTypes::None;
    Engine::Ref<Engine::Timeline> PressedTimeline;
    Engine::Ref<Engine::Timeline> ReleasedTimeline;
    Engine::Ref<Engine::Timeline> InactiveTimeline;
    Engine::Ref<Engine::Image> PressedImage;
    Engine::Ref<Engine::Image> NotPressedImage;
    Engine::Ref<CindervaleUIService> uiService;

    void Initialize();
    void Clear();
    void SetTint(Engine::Color color);
    void OnViewActivated(std::string viewType);
    bool DoesViewMatch(const std::string& name) const;
    void SetPressed();
    void SetReleased();
    void SetInactive();
    // Inactive unless its screen is the one shown.
    void CheckActive();

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;

    ENGINE_JSON_FIELDS(CindervaleNavigationButton, Core::BWButtonBase, BaseViewType, CindervaleViewType,
                       PressedTimeline, ReleasedTimeline, InactiveTimeline, PressedImage, NotPressedImage)

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Ref<UIObjectEnabler> objectEnabler;
    // The badge on the button's object, when it has one.
    Engine::Ref<UIBreadCrumbBase> breadCrumb;
    bool _listening = false;
};
ENGINE_CLASS(CindervaleNavigationButton, Core::BWButtonBase);

class CindervaleNavigationBar : public Engine::ComponentImpl<CindervaleNavigationBar, NavigationBarBase> {
public:
    static void DeclareInjectedFields(Core::InjectedFields<CindervaleNavigationBar>& fields);

    // Which buttons the day and the stage's goals give. Empty: left as it is.
    struct Unlocks {
        bool dragons = false;
        bool attractions = false;
        std::optional<bool> store;
        std::optional<bool> leaderBoard;
    };
    // D: the day index, G: the goals completed on the stage, isEvent: an event world whose
    // leaderboard rule `eventRule` holds or not.
    static Unlocks UnlocksFor(int day, int completedGoals, bool isEvent, bool eventRule);
    // A leaderboard event past its threshold (9900 for the "mi01" events, else 0).
    static bool EventRuleHolds(bool isLeaderBoardEvent, const std::string& eventSettingsId, double progress);

    Engine::Ref<CindervaleNavigationButton> HomeButton;
    Engine::Ref<CindervaleNavigationButton> AttractionsButton;
    Engine::Ref<CindervaleNavigationButton> DragonsButton;
    Engine::Ref<CindervaleNavigationButton> StoreButton;
    Engine::Ref<CindervaleNavigationButton> LeaderBoardButton;
    Engine::Ref<CindervaleNavigationButton> SpellbooksButton;
    Engine::Ref<Engine::Image> BackgroundImage;
    // The ad-boost widget and the timed chest's badge.
    Engine::Ref<::Brasswick::UI::AdBoostView> AdBoostView;
    Engine::Ref<UIBreadCrumbBase> TimerTrunkBreadCrumb;

    Engine::Ref<::Cindervale::TicworkService> ticworkService;
    Engine::Ref<::Cindervale::CindervaleGameplayService> gameplayService;

    using NavigationBarBase::Initialize;
    void Initialize() override;
    // Every stage set-up.
    void Initialize(std::shared_ptr<Ticwork::IContent> content,
                    std::shared_ptr<Ticwork::IDependencyContainer> dependencyContainer);
    void Clear();
    // Every frame: the chest badge's update, then the ad-boost widget's.
    void UpdateView() override;
    void OnViewActivated(std::string viewType) override;
    void OnUIEnabledObjectsChanged(int32_t flags);
    // The chest badge shows while the content's timed chest can be claimed (unchanged
    // without a chest).
    void CheckTimerTrunk();
    // Every button takes the shown screen again, so the highlight returns to it.
    void OnNavigationRejected(const std::string& request);

    void ShowAttractionView() { CheckActivateGameView(CindervaleUIService::eViewTypes::AttractionCollection); }
    void ShowDragonCollection() { CheckActivateGameView(CindervaleUIService::eViewTypes::DragonCollection); }
    // The season spell-book screen, only while the spell books can be shown.
    void ShowSpellbookView();
    // The spell-book service's answer; false without the service.
    bool CanShowSpellbooks() const;

    const std::vector<Engine::Ref<CindervaleNavigationButton>>& NavButtons() const { return navButtons; }
    int currentDay = 0;
    int currentGoalIndex = 0;

    ENGINE_JSON_FIELDS(CindervaleNavigationBar, NavigationBarBase, HomeButton, AttractionsButton, DragonsButton,
                       StoreButton, LeaderBoardButton, SpellbooksButton, BackgroundImage, AdBoostView,
                       TimerTrunkBreadCrumb)

protected:
    void OnTeardown() override;

private:
    void CheckActivateGameView(CindervaleUIService::eViewTypes view);
    void BindClicks();
    void RemoveListeners();
    void Listen(bool listen);
    void OnCustomerThreshold();
    void UnsubscribeEvents();
    void OnContentEvent(Ticwork::ClearContentPlayerEvent&) { Clear(); }
    void OnAscensionComplete(Ticwork::AscensionCompletePlayerEvent&) { Clear(); }
    void OnTimerTrunkAvailable(Ticwork::TimerTrunkAvailableEvent&) { CheckTimerTrunk(); }
    // A claim may open the spell books (the day's first on their first day): the button follows.
    void OnClaimGoal(Ticwork::ClaimGoalPlayerEvent&) { ShowSpellbooksButton(); }
    // Shown while the HUD set allows it and the spell books can be shown.
    void ShowSpellbooksButton();
    // The bar's background and every button take the level's tint (its foreground colour in an
    // event world, its background colour otherwise); nothing without level data.
    void ApplyTint(bool isEvent);
    void ReadProgress();
    void ApplyUnlocks(bool fromSetUp);
    bool EventRule() const;
    bool InMainStage() const;
    static void Show(CindervaleNavigationButton* button, bool show);

    std::vector<Engine::Ref<CindervaleNavigationButton>> navButtons;
    std::shared_ptr<Ticwork::IStage> stage;
    std::shared_ptr<Ticwork::IEventManager> _eventManager;
};
ENGINE_CLASS(CindervaleNavigationBar, NavigationBarBase);

class CurrencyListViewItem : public Engine::ComponentImpl<CurrencyListViewItem, ComponentListItem> {
public:
    static void DeclareInjectedFields(Core::InjectedFields<CurrencyListViewItem>& fields);

    Engine::Ref<NumericText> CurrencyTextNumeric;
    Engine::Ref<Engine::Label> CurrencyText;
    Engine::Ref<Engine::Label> CurrencyRichText;
    Engine::Ref<Engine::Image> CurrencyImage;
    bool FormatToTicworkDouble = true;

    Engine::Ref<::Cindervale::TicworkService> ticworkService;
    Engine::Ref<CindervaleUIService> uiService;
    std::shared_ptr<::Cindervale::CindervaleImageService> imageService;

    void Initialize() override;
    void ClearItem() override;
    void InitializeFreemiumCurrency();
    // A fixed amount (a cost, a reward) without a bound currency.
    void InitializeStaticData(const std::string& currencyId, double currencyAmount, double currencyMax, bool showMax,
                              bool roundDown);
    void CheckEnableFromFlags(int32_t flags);
    void UpdateText();
    void OnCurrencyChanged(Ticwork::CurrencyChangedEvent& changed);
    std::string FormatDouble(double value, bool roundDown) const;
    std::shared_ptr<Ticwork::ICurrency> Currency() const;
    // The item's tap: the store opens on the section that sells the currency, while the HUD
    // allows the store (nothing for a currency no store section sells).
    void GoToStoreSection();
    // The store section of the bound currency (a StoreProduct product class; -1: none).
    int32_t ProductClass() const { return _productClass; }

    ENGINE_JSON_FIELDS(CurrencyListViewItem, ComponentListItem, CurrencyTextNumeric, CurrencyText, CurrencyRichText,
                       CurrencyImage, FormatToTicworkDouble)

    void OnDestroy() override;

private:
    void Shutdown();
    // The currency's icon on CurrencyImage (left as it is when the image service has none).
    void ShowCurrencyImage(const std::string& currencyId);
    std::shared_ptr<Ticwork::IEventManager> _eventManager;
    std::shared_ptr<Ticwork::ICurrency> _subscribedCurrency;
    int32_t _productClass = -1;
};
ENGINE_CLASS(CurrencyListViewItem);

class GameCurrencyListViewItem : public Engine::ComponentImpl<GameCurrencyListViewItem, CurrencyListViewItem> {
public:
    ENGINE_JSON_FIELDS(GameCurrencyListViewItem, CurrencyListViewItem)
};
ENGINE_CLASS(GameCurrencyListViewItem, CurrencyListViewItem);

class CurrencyListView : public Engine::ComponentImpl<CurrencyListView, ComponentList<CurrencyListViewItem>> {
public:
    // The id of the current stage's start currency, drawn with GameCurrencyTemplate.
    std::string CurrentStageGameCurrency;
    Engine::Ref<CurrencyListViewItem> GameCurrencyTemplate;

    // Keeps the currencies that are listed (no levelled currencies, no spell-book currency) and
    // puts the stage currency first; without any such currency nothing changes.
    static std::optional<std::vector<std::shared_ptr<Ticwork::ICurrency>>> ListedCurrencies(
        const std::vector<std::shared_ptr<Ticwork::ICurrency>>& all, const std::string& stageCurrencyId);

    ENGINE_JSON_BASE(CurrencyListView, CurrentStageGameCurrency, GameCurrencyTemplate, ListItemTemplate, ListParent)

protected:
    CurrencyListViewItem* InstantiateItem(const ListObject& listObject) override;
};


class CindervaleFreemiumBar : public Engine::ComponentImpl<CindervaleFreemiumBar, NavigationBarBase> {
public:
    static void DeclareInjectedFields(Core::InjectedFields<CindervaleFreemiumBar>& fields);

    Engine::Ref<::Brasswick::UI::GoalListView> GoalListView;
    Engine::Ref<::Brasswick::UI::CurrencyListView> CurrencyListView;
    Engine::Ref<::Cindervale::StageProgressView> StageProgressView;
    // The live event's progress: set up at every stage set-up, shown only in an event's world.
    Engine::Ref<::Cindervale::MilestoneProgressView> MilestoneProgressView;
    // The season spell book's progress: its bar at every stage set-up, its sequences on the
    // spell-book progress, prize and season notices.
    Engine::Ref<::Cindervale::SpellbookCountWidget> SpellbookCountWidget;
    Engine::Ref<Engine::GameObject> PageHeaderView;
    Engine::Ref<Engine::Label> PageHeaderText;
    Engine::Ref<Engine::GameObject> SettingsButton;
    std::vector<Engine::Ref<Engine::Image>> BackgroundColorImages;
    std::vector<Engine::Ref<Engine::Image>> ForegroundColorImages;

    Engine::Ref<::Cindervale::TicworkService> ticworkService;
    Engine::Ref<::Cindervale::CindervaleGameplayService> gameplayService;

    using NavigationBarBase::Initialize;
    void Initialize() override;
    void Initialize(std::shared_ptr<Ticwork::IContent> content,
                    std::shared_ptr<Ticwork::IDependencyContainer> dependencyContainer);
    void SetupStage();
    void Clear();
    void UpdateView() override;
    void OnViewActivated(std::string viewType) override;
    void OnUIEnabledObjectsChanged(int32_t flags);
    void PopulateCurrencyViews();
    void PopulateGoalViews();
    void SetPageHeader(const std::string& viewType);
    // The level's background and foreground tints on the bar's images (unchanged, and logged,
    // without level data).
    void ApplyTint();
    bool GameplayActive() const { return gameplayActive; }

    ENGINE_JSON_FIELDS(CindervaleFreemiumBar, NavigationBarBase, GoalListView, CurrencyListView, StageProgressView,
                       MilestoneProgressView, SpellbookCountWidget, PageHeaderView,
                       PageHeaderText, SettingsButton, BackgroundColorImages, ForegroundColorImages)

protected:
    void OnTeardown() override;

private:
    void RemoveListeners();
    void Listen(bool listen);
    void UnsubscribeEvents();
    void OnContentEvent(Ticwork::ClearContentPlayerEvent&) { Clear(); }
    void OnAscensionComplete(Ticwork::AscensionCompletePlayerEvent&) { Clear(); }
    void OnSpellBookProgressUpdate(Ticwork::Cindervale::SpellBookProgressUpdateEvent& event);
    void OnSpellBookCompletePrice(Ticwork::Cindervale::SpellBookCompletePriceEvent& event);
    void OnSeasonSpellBookComplete(Ticwork::Cindervale::SeasonSpellBookCompleteEvent& event);
    void SubscribeSpellBooks(bool subscribe);
    void OnLanguageChanged();
    bool InMainStage() const;
    bool IsEventWorld() const;
    void BindSettingsClick();

    bool gameplayActive = false;
    std::string currentViewType;
    std::shared_ptr<Ticwork::IDependencyContainer> _container;
    std::shared_ptr<Ticwork::IContent> _content;
    std::shared_ptr<Ticwork::IStage> _stage;
    std::shared_ptr<Ticwork::ICurrencyManager> _currencyManager;
    std::shared_ptr<Ticwork::IEventManager> _eventManager;
    Engine::DelegateToken _languageListener = 0;
};
ENGINE_CLASS(CindervaleFreemiumBar, NavigationBarBase);

} // namespace Brasswick::UI
