#pragma once
// A nest's card bound to its generator record. AttractionListViewItemBase
// finds the current stage's generator of the record, the nest's data and card
// and the generator's buy and automation requirements; the collection
// screen's nest card builds on it too.
//
// AttractionListViewItemGameplay is the in-world panel beside a nest: the
// player's only control over the nest's economy. Not bought, it shows the
// price and a buy button; bought, the payout, the production bar, the collect
// button when the nest waits for collection, the purchase of customers (the
// generator's units) up to the next unit target with their count, price and
// slider, the progress toward that target, and the automation or the
// automation-requirement button. Every element gated by a HUD flag shows only
// while the flag is enabled. Taps go to the nest (buy, collect) and the
// economy (customers); unit targets, card upgrades and unit rewards show
// through its feedback queue.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/UpgradeableCurrencyData.h"
#include "engine/animation/Timeline.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "kernel/InjectAttribute.h"
#include "stage/AttractionFeedbackQueue.h"
#include "stage/LaunchAtTargetUIInstance.h"
#include "ui/hud/NavigationBars.h"
#include "ui/widgets/ComponentListItem.h"
#include "ui/widgets/FillableBar.h"

namespace Ticwork {
class CollectFromGeneratorPlayerEvent;
class CurrencyChangedEvent;
class GeneratorInitializedEvent;
class GeneratorPayoutChangedEvent;
class GeneratorStateChangedEvent;
class ICurrencyManager;
class IEconomy;
class IEventManager;
class IGeneratorData;
class IGeneratorEntity;
class IModifierData;
class IStage;
class IStaticDataManager;
class IUpgradeableCurrency;
class IncrementGeneratorUnitPlayerEvent;
class UpgradeCurrencyPlayerEvent;
enum class GeneratorStateType : int32_t;
} // namespace Ticwork
namespace Ticwork::Cindervale {
class CindervaleAudioService;
class CindervaleContent;
} // namespace Ticwork::Cindervale
namespace Brasswick::Core {
class CindervaleAnalyticsService;
class GameplayService;
namespace Rendering {
class RenderingService;
}
} // namespace Brasswick::Core
namespace Brasswick::UI {
class CindervaleUIService;
}

namespace Cindervale {

class AttractionData;
class CindervaleDatabaseService;
class CindervaleImageService;
class IStageChoreography;
class TicworkService;

class AttractionListViewItemBase : public Engine::ComponentImpl<AttractionListViewItemBase, Brasswick::UI::ComponentListItem> {
public:
    Engine::Ref<Engine::Label> GeneratorName;
    Engine::Ref<Engine::Button> AutomateRequirementsButton;
    Engine::Ref<Engine::Button> AutomateButton;
    Engine::Ref<Engine::Image> AttractionIcon;
    // Read by the collection screen's card.
    bool SubscribeToEvents = true;

    // Found at initialisation when not given.
    std::shared_ptr<::Cindervale::AttractionData> AttractionData;
    std::shared_ptr<Ticwork::IGeneratorEntity> Attraction;
    std::shared_ptr<Ticwork::IUpgradeableCurrency> UpgradeableCurrency;

    // The list object as a generator record; null otherwise.
    std::shared_ptr<Ticwork::IGeneratorData> GeneratorData() const;

    void Initialize() override;
    virtual void Cleanup();
    virtual void SetAttractionName();
    // Opens the automation-requirement dialog on the dragon whose card the first requirement names.
    virtual void HandleAutomateReqirementsClick();

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<AttractionListViewItemBase>& fields);

    ENGINE_JSON_FIELDS(AttractionListViewItemBase, Brasswick::UI::ComponentListItem, GeneratorName,
                       AutomateRequirementsButton, AutomateButton, AttractionIcon, SubscribeToEvents)

protected:
    IStageChoreography* choreo = nullptr;
    std::shared_ptr<Ticwork::IEconomy> _economy;
    std::shared_ptr<Ticwork::IEventManager> _eventManager;
    std::shared_ptr<Ticwork::ICurrencyManager> _currencyManager;
    std::shared_ptr<Ticwork::IStaticDataManager> _staticDataManager;
    std::shared_ptr<Ticwork::Cindervale::CindervaleContent> _content;
    std::shared_ptr<Ticwork::IStage> _currentStage;
    std::vector<std::string> _buyRequirementIds;
    std::vector<Ticwork::UpgradeableCurrencyRequirement> automationRequirements;
    bool automateClicksBound = false;

    Engine::Ref<Brasswick::UI::CindervaleUIService> uiService;
    std::shared_ptr<CindervaleImageService> imageService;
    Engine::Ref<TicworkService> ticworkService;
    std::shared_ptr<CindervaleDatabaseService> databaseService;
    Engine::Ref<Brasswick::Core::GameplayService> gameplayService;
};
ENGINE_CLASS(AttractionListViewItemBase);

class AttractionListViewItemGameplay
    : public Engine::ComponentImpl<AttractionListViewItemGameplay, AttractionListViewItemBase> {
public:
    using StateType = Ticwork::GeneratorStateType;

    // Set by the nest.
    std::function<void()> OnUpgradeClicked;
    std::function<void()> OnCollectClicked;
    std::function<void()> OnBuyAttractionClicked;

    Engine::Ref<Brasswick::UI::CurrencyListViewItem> BuyUnitCurrencyView;
    Engine::Ref<Brasswick::UI::CurrencyListViewItem> BuyAttractionCurrencyView;
    Engine::Ref<Brasswick::UI::CurrencyListViewItem> BuyMaxUnitsCurrencyView;
    Engine::Ref<Brasswick::UI::CurrencyListViewItem> PayoutCurrencyView;
    Engine::Ref<Brasswick::UI::CurrencyListViewItem> CollectCurrencyView;
    Engine::Ref<Engine::Label> MaxUnitCountText;
    Engine::Ref<LaunchAtTargetUIInstance> CollectLaunchTemplate;
    Engine::Ref<AttractionFeedbackQueue> FeedbackQueue;
    Engine::Ref<Brasswick::UI::FillableBar> CustomerProgress;
    Engine::Ref<Brasswick::UI::FillableBar> CollectionProgress;
    Engine::Ref<Brasswick::UI::FillableBar> AutoCollectionProgress;
    Engine::Ref<Engine::Slider> CustomerToBuySlider;
    Engine::Ref<Engine::GameObject> CustomerContainerBG;
    Engine::Ref<Engine::GameObject> AutoCollectContainer;
    Engine::Ref<Engine::Timeline> UnitTargetHitDirector;
    Engine::Ref<Engine::Timeline> CollectReadyDirector;
    Engine::Ref<Engine::Timeline> AppearDirector;
    Engine::Ref<Engine::Button> _buyGeneratorButton;
    Engine::Ref<Engine::Button> _collectButton;
    Engine::Ref<Engine::Button> _buyUnitButton;
    Engine::Ref<Engine::Button> _buyMaxUnitsButton;

    void Initialize() override;
    void UpdateItem() override;
    void ClearItem() override;
    void Cleanup() override;

    void UnitTargetHit(double multiplier, std::shared_ptr<Ticwork::IModifierData> modifierData);
    void PlayAppearAnim();

    // Event handlers.
    virtual void OnGeneratorStateChangedEvent(Ticwork::GeneratorStateChangedEvent& event);
    virtual void OnGeneratorInitializedEvent(Ticwork::GeneratorInitializedEvent& event);
    virtual void OnIncrementGeneratorUnit(Ticwork::IncrementGeneratorUnitPlayerEvent& event);
    virtual void OnGeneratorPayoutChanged(Ticwork::GeneratorPayoutChangedEvent& event);
    virtual void OnUpgradeCurrency(Ticwork::UpgradeCurrencyPlayerEvent& event);
    virtual void OnCurrencyChanged(Ticwork::CurrencyChangedEvent& event);
    virtual void OnCollectFromGenerator(Ticwork::CollectFromGeneratorPlayerEvent& event);
    void OnUIEnabledObjectsChanged(int32_t flags);

    // What the panel shows.
    virtual void UpdateAutomationButtons(StateType state);
    void UpdateCollectButton(StateType state);
    virtual void UpdateButtons();
    virtual void SetupUnitButtons();
    // Shown while `flag` is enabled (always for None), with its interactable state set.
    virtual void SetupButton(Engine::Button* button, bool interactable, int32_t flag);
    virtual void HideButton(Engine::Button* button);
    virtual void UpdateUnitText();
    virtual void UpdatePayoutText();
    void EnableComponents();
    // The units the max-purchase button buys: up to the next unit target, or every
    // affordable unit once every target is passed.
    int32_t UnitsToBuy() const;
    // How far the purchase of `units` would go toward the next unit target, 0 to 1.
    float SliderValue(int32_t units) const;

    // Taps; each does nothing while a camera moves.
    virtual void HandleBuyGeneratorClick();
    virtual void HandleCollectClick();
    virtual void HandleBuyMaxUnitsClick();

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<AttractionListViewItemGameplay>& fields);

    ENGINE_JSON_FIELDS(AttractionListViewItemGameplay, AttractionListViewItemBase, BuyUnitCurrencyView,
                       BuyAttractionCurrencyView, BuyMaxUnitsCurrencyView, PayoutCurrencyView, CollectCurrencyView,
                       MaxUnitCountText, CollectLaunchTemplate, FeedbackQueue, CustomerProgress, CollectionProgress,
                       AutoCollectionProgress, CustomerToBuySlider, CustomerContainerBG, AutoCollectContainer,
                       UnitTargetHitDirector, CollectReadyDirector, AppearDirector, _buyGeneratorButton,
                       _collectButton, _buyUnitButton, _buyMaxUnitsButton)

    void OnDestroy() override;

private:
    bool Enabled(int32_t flag) const;
    bool AllowTaps() const;
    // The world x of the panel's centre: the side of the stage it stands on.
    float WorldCentreX() const;
    void ShowAmount(Brasswick::UI::CurrencyListViewItem* view, const std::string& currencyId, double amount,
                    bool roundDown);
    void Subscribe(bool subscribe);
    void BindButtons();

    bool subscribed = false;
    bool buttonsBound = false;
    bool collectShown = false;
    std::shared_ptr<Ticwork::IGeneratorEntity> subscribedGenerator;

    Engine::Ref<Ticwork::Cindervale::CindervaleAudioService> audioService;
    std::shared_ptr<Brasswick::Core::Rendering::RenderingService> renderingService;
    std::shared_ptr<Brasswick::Core::CindervaleAnalyticsService> analyticsService;
};
ENGINE_CLASS(AttractionListViewItemGameplay, AttractionListViewItemBase);

} // namespace Cindervale
