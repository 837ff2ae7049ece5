#pragma once
// The item that shows any card (a dragon's or a nest's levelled currency):
// owned / available / not-owned backgrounds, the level number, the card's
// icon and portraits, the day it becomes available, the requirements of its
// next level with progress bars, its modifier values now and after the next
// upgrade, and the upgrade button. The button stays pressable while the
// card lacks resources, so its handler can offer the missing-resources
// dialog; at the maximum level it reads "MAX LEVEL" and is not pressable.
// The item follows the card's changes from Initialize to ClearItem. Layout
// fields are set in the templates.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "collection/DragonCardView.h"
#include "collection/ModifierListView.h"
#include "collection/RequirementListView.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/JsonRecord.h"
#include "kernel/InjectAttribute.h"
#include "ui/widgets/ComponentListItem.h"
#include "ui/widgets/LocalizedText.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Label;
} // namespace Engine
namespace Ticwork {
class ClearContentPlayerEvent;
class CurrencyChangedEvent;
class ICurrencyManager;
class IEventManager;
class IUpgradeableCurrency;
class UpgradeCurrencyPlayerEvent;
} // namespace Ticwork

namespace Cindervale {

class CindervaleDatabaseService;
class CindervaleImageService;
class TicworkService;

class UpgradeableCurrencyListViewItem
    : public Engine::ComponentImpl<UpgradeableCurrencyListViewItem, Brasswick::UI::ComponentListItem>,
      public IUpgradeableCurrencyItem {
public:
    using UpgradeableImageColorPair = Cindervale::UpgradeableImageColorPair;

    // Raised with the card by the upgrade button.
    std::function<void(const std::shared_ptr<Ticwork::IUpgradeableCurrency>&)> OnUpgradeSelected;
    // Whether the upgrade cues and the level number may show.
    bool ShowUpgradeObjects = true;

    // Layout.
    Engine::Ref<RequirementListView> RequirementsListView;
    Engine::Ref<Engine::GameObject> NotOwnedObject;
    Engine::Ref<Engine::GameObject> OwnedObject;
    Engine::Ref<Engine::GameObject> AvailableUnobtainedObject;
    Engine::Ref<Engine::GameObject> MaxLevelObject;
    Engine::Ref<Engine::Label> AvailableOnDayText;
    Engine::Ref<Engine::Image> CurrencyImage;
    Engine::Ref<Engine::Image> AttractionImage;
    Engine::Ref<Engine::Image> DragonPortraitImage;
    // Added to the level for display.
    int32_t LevelDisplayOffset = 0;
    Engine::Ref<Engine::Button> _upgradeButton;
    Engine::Ref<Engine::Label> _upgradeText;
    Engine::Ref<Engine::GameObject> _levelTextContainer;
    Engine::Ref<Engine::Label> _levelText;
    Engine::Ref<Engine::Image> _background;
    Engine::Ref<ModifierListView> _modifierView;
    std::vector<UpgradeableImageColorPair> UpgradeableImages;
    std::vector<Engine::Ref<Engine::GameObject>> UpgradeAvailableObjects;
    std::vector<Engine::Ref<Engine::GameObject>> UpgradeUnAvailableObjects;
    Engine::Ref<Engine::GameObject> requirementsListContainer;

    ENGINE_JSON_FIELDS(UpgradeableCurrencyListViewItem, Brasswick::UI::ComponentListItem, ShowUpgradeObjects,
                       RequirementsListView, NotOwnedObject, OwnedObject, AvailableUnobtainedObject, MaxLevelObject,
                       AvailableOnDayText, CurrencyImage, AttractionImage, DragonPortraitImage, LevelDisplayOffset,
                       _upgradeButton, _upgradeText, _levelTextContainer, _levelText, _background, _modifierView,
                       UpgradeableImages, UpgradeAvailableObjects, UpgradeUnAvailableObjects,
                       requirementsListContainer)

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<UpgradeableCurrencyListViewItem>& fields);

    // The card shown (the list object); null without one.
    const std::shared_ptr<Ticwork::IUpgradeableCurrency>& UpgradeableCurrency() const { return _upgradeableCurrency; }
    const std::vector<std::string>& upgradeCurrencyIds() const { return _upgradeCurrencyIds; }

    void Awake() override;
    // After the list object was set to the card: shows it and follows its
    // changes. Without a card nothing shows and nothing is subscribed.
    void Initialize() override;
    // Also on destruction.
    void ClearItem() override;

    // The level number shows for an obtained card below its maximum level,
    // with ShowUpgradeObjects, above level 0 or for a card whose level 0
    // shows (every card but a dragon's).
    void UpdateLevelTextActive();

    virtual void UpdateUpgradeColors();
    virtual void UpdateCurrencyText();
    virtual void UpdateBackground();
    virtual void UpdateUpgradeRequirements();
    virtual void UpdateRequirementAvailableAndObtained();
    virtual void UpdateRequirementAvailableNotObtained();
    virtual void UpdateRequirementNotAvailableNotObtained();
    virtual void UpdateUpgradeButton();
    virtual void OnUpgradeCurrency(Ticwork::UpgradeCurrencyPlayerEvent& event);
    virtual void InitializeModifiers();
    virtual void HandleUpgradeButtonClick();
    void UpdateAvailabilityText();

    // The card's level item for the dragon card.
    void ShowUpgradeableCurrency(std::shared_ptr<Ticwork::IUpgradeableCurrency> card) override;
    void RefreshUpgradeableCurrency() override;
    void ClearUpgradeableCurrency() override { ClearItem(); }
    void SetUpgradeSelected(UpgradeSelected handler) override { OnUpgradeSelected = std::move(handler); }

protected:
    void OnObjectSet() override;

private:
    void RecomputeUpgradeCurrencyIds();
    void OnCurrencyChanged(Ticwork::CurrencyChangedEvent& event);
    void OnContentCleared(Ticwork::ClearContentPlayerEvent& event);
    void BindUpgradeButton();
    void Unsubscribe();

    std::shared_ptr<Ticwork::IUpgradeableCurrency> _upgradeableCurrency;
    std::vector<std::string> _upgradeCurrencyIds;
    std::shared_ptr<Ticwork::ICurrencyManager> _currencyManager;
    std::shared_ptr<Ticwork::IEventManager> _eventManager;
    bool _subscribed = false;
    Brasswick::UI::LanguageChangeSubscription _language;

protected:
    std::shared_ptr<CindervaleImageService> _imageService;
    Engine::Ref<TicworkService> _ticworkService;
    std::shared_ptr<CindervaleDatabaseService> _databaseService;
};
ENGINE_CLASS(UpgradeableCurrencyListViewItem, IUpgradeableCurrencyItem);

// Gives its card to the item it holds; the item is cleared with it.
class UpgradeableCurrencyModifiedView : public Engine::ComponentImpl<UpgradeableCurrencyModifiedView> {
public:
    Engine::Ref<UpgradeableCurrencyListViewItem> Upgradeable;
    ENGINE_JSON_BASE(UpgradeableCurrencyModifiedView, Upgradeable)

    void Initialize(std::shared_ptr<Ticwork::IUpgradeableCurrency> card);
    void OnDestroy() override;
};
ENGINE_CLASS(UpgradeableCurrencyModifiedView);

} // namespace Cindervale
