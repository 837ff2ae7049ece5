#pragma once
// Dragon cards: one card item per dragon of the loaded content, showing its
// portrait (or a live animated dragon), name, rarity marks, type and bonus
// lines, its level and upgrade state (through the card's upgradeable-currency
// item), its nest, where it can be obtained and whether its egg can hatch. A
// card list fills the collection screen's shelves; the same item fills the
// slot lists and the details dialogs. Layout fields are set in the templates.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/JsonRecord.h"
#include "kernel/CategoryEnums.h"
#include "kernel/InjectAttribute.h"
#include "gameplay/ActionEnum.h"
#include "stage/DragonInstance.h"
#include "ui/widgets/ComponentList.h"
#include "ui/widgets/ComponentListItem.h"
#include "ui/widgets/LocalizedText.h"
#include "ui/hud/StrokedImage.h"

namespace Engine {
class Camera;
class Image;
class Label;
} // namespace Engine
namespace Brasswick::Core {
class AudioService;
}
namespace Brasswick::UI {
class OverlayBase;
class UIService;
} // namespace Brasswick::UI
namespace Ticwork {
class CurrencyChangedEvent;
class ICharacterData;
class ICurrency;
class ICurrencyManager;
class IEventManager;
class ITagService;
class IUpgradeableCurrency;
class UpgradeCurrencyPlayerEvent;
} // namespace Ticwork

namespace Cindervale {

class CindervaleDatabaseService;
class CindervaleGameplayService;
class CindervaleImageService;
class DragonData;
class DragonInstance;
class TicworkService;

// The card's level, cost and upgrade button (the upgradeable-currency list item).
class IUpgradeableCurrencyItem {
public:
    using UpgradeSelected = std::function<void(const std::shared_ptr<Ticwork::IUpgradeableCurrency>&)>;
    virtual ~IUpgradeableCurrencyItem() = default;
    // Shows the card from now on.
    virtual void ShowUpgradeableCurrency(std::shared_ptr<Ticwork::IUpgradeableCurrency> card) = 0;
    virtual void RefreshUpgradeableCurrency() = 0;
    virtual void ClearUpgradeableCurrency() = 0;
    // The upgrade button's handler.
    virtual void SetUpgradeSelected(UpgradeSelected handler) = 0;
};
ENGINE_INTERFACE(IUpgradeableCurrencyItem);

// One rarity mark.
class DragonRarityViewItem : public Engine::ComponentImpl<DragonRarityViewItem, Brasswick::UI::ComponentListItem> {
public:
    ENGINE_JSON_FIELDS(DragonRarityViewItem, Brasswick::UI::ComponentListItem)
};
ENGINE_CLASS(DragonRarityViewItem);

// The rarity marks of a card: common 1, rare 2, epic 3, legendary 4.
class DragonRarityView
    : public Engine::ComponentImpl<DragonRarityView, Brasswick::UI::ComponentList<DragonRarityViewItem>> {
public:
    using Rarity = CategoryEnums::eCharacterRarityCategory;

    // Shows the currency's marks; none without a currency.
    void Initialize(const std::shared_ptr<Ticwork::ICurrency>& currency);
    // The currency's rarity by its rarity record's id (a name that names no
    // rarity counts as common); None without a currency.
    static Rarity RarityOf(const std::shared_ptr<Ticwork::ICurrency>& currency);
    // rarity + 1 for common to legendary; 0 for None and anything else.
    static int MarkCount(Rarity rarity);

    ENGINE_JSON_BASE(DragonRarityView, ListItemTemplate, ListParent, ObjectPoolParent)
};
ENGINE_CLASS(DragonRarityView);

// A card image tinted from the card colour table's list at its index.
struct ImageColourPair {
    int32_t ColourIndex = 0;
    Engine::Ref<Engine::Image> Image;
    ENGINE_JSON_BASE(ImageColourPair, ColourIndex, Image)

    // Each image whose index lies within the list takes that colour; the others keep theirs.
    static void ColourAll(const std::vector<ImageColourPair>& pairs, const std::vector<Engine::Color>& colours);
};

// The orthographic size a dragon's card camera uses instead of the scaled one.
struct CameraOrthoSizeOverride {
    std::string DragonDataName;
    float OrthographicSize = 0;
    ENGINE_JSON_BASE(CameraOrthoSizeOverride, DragonDataName, OrthographicSize)
};

class DragonCardViewItem : public Engine::ComponentImpl<DragonCardViewItem, Brasswick::UI::ComponentListItem> {
public:
    using eAction = ActionEnum::eAction;
    using eFacing = ActionEnum::eFacing;

    // Overlays a card opens.
    static constexpr const char* OverlayDragonCardDetails = "OverlayDragonCardDetails";
    static constexpr const char* OverlayDragonCardDetailsEvent = "OverlayDragonCardDetails_Event";
    static constexpr const char* OverlayHatchDragon = "OverlayHatchDragon";
    static constexpr const char* LegendaryRarity = "shrd_character_legendary";

    // Run-time.
    Engine::Ref<DragonInstance> DragonModelInstance;
    std::shared_ptr<::Cindervale::DragonData> DragonData;
    bool ShowDragonImageIfEgg = false;
    bool SubscribeToEvents = true;
    std::function<void(DragonCardViewItem&)> OnModelSpawned;
    bool ShowDragonActorView = true;

    // Layout.
    Engine::Ref<Engine::Image> DragonImage;
    Engine::Ref<Brasswick::Core::StrokedImage> DragonHeadShot;
    Engine::Ref<Brasswick::Core::StrokedImage> DragonStone;
    Engine::Ref<Engine::Label> DragonName;
    Engine::Ref<Engine::Label> DragonTypeDescription;
    Engine::Ref<Engine::Label> DragonBonusModifierDescription;
    // A component that is an IUpgradeableCurrencyItem.
    Engine::Ref<Engine::Component> UpgradeableItem;
    Engine::Ref<Engine::Image> AttractionImage;
    std::vector<Engine::Ref<Engine::Image>> LevelZeroEggs;
    Engine::Ref<DragonRarityView> RarityView;
    Engine::Ref<Engine::GameObject> AvailabilityObject;
    Engine::Ref<Engine::Label> AvailabilityText;
    Engine::Ref<Engine::GameObject> EggHatchableObject;
    bool ShowShadowImageIfUnobtained = true;
    Engine::Ref<Engine::GameObject> DragonInSlotObject;
    Engine::Ref<Engine::GameObject> AvailableForSelectionObject;
    Engine::Ref<Engine::Transform> DragonInstanceParent;
    Engine::Ref<DragonInstance> DragonInstanceTemplate;
    Engine::Ref<Engine::Camera> DragonInstanceCamera;
    int32_t LayerMask = 0;
    bool ShowGameplayInstanceImmediately = false;
    eAction InitialAction = eAction::None;
    eFacing InitialFacing = eFacing::Right;
    bool UnparentInstance = true;
    bool ModifyCameraOrtho = false;
    // Per-dragon camera sizes, by the dragon data's name.
    std::vector<CameraOrthoSizeOverride> CameraOrthoSizeOverrides;
    std::vector<ImageColourPair> ImagesToColor;

    ENGINE_JSON_FIELDS(DragonCardViewItem, Brasswick::UI::ComponentListItem, DragonImage, DragonHeadShot, DragonStone,
                       DragonName, DragonTypeDescription, DragonBonusModifierDescription, UpgradeableItem,
                       AttractionImage, LevelZeroEggs, RarityView, AvailabilityObject, AvailabilityText,
                       EggHatchableObject, ShowShadowImageIfUnobtained, DragonInSlotObject,
                       AvailableForSelectionObject, DragonInstanceParent, DragonInstanceTemplate,
                       DragonInstanceCamera, LayerMask, ShowGameplayInstanceImmediately, InitialAction, InitialFacing,
                       UnparentInstance, ModifyCameraOrtho, CameraOrthoSizeOverrides, ImagesToColor,
                       ShowDragonImageIfEgg, SubscribeToEvents, ShowDragonActorView)

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<DragonCardViewItem>& fields);

    // The card's character record (the list object); null without one.
    std::shared_ptr<Ticwork::ICharacterData> CharacterData() const;
    const std::shared_ptr<Ticwork::IUpgradeableCurrency>& upgradeableCurrency() const { return _upgradeableCurrency; }
    // UpgradeableItem as the card's level item; none when it is not one.
    IUpgradeableCurrencyItem* UpgradeableCurrencyItem() const {
        return dynamic_cast<IUpgradeableCurrencyItem*>(UpgradeableItem.Get());
    }
    bool cameraOrthoSizeCalculated() const { return _cameraOrthoSizeCalculated; }

    void Initialize() override;
    void UpdateItem() override;
    void ClearItem() override;
    void OnDestroy() override;
    // The overlay the card opens (see the source), filled with the card; none
    // for a card that is not obtained.
    Brasswick::UI::OverlayBase* ShowDetails();

    // The card is obtained and at level 0.
    bool IsEgg() const;
    bool IsLegendaryEgg() const;

    void InitializeDragonImage();
    void ColourizeCard();
    void InitializeDescriptiveText();
    void SetAvailabilityText();
    void SetHatchable();
    void SetAttractionImage();
    void ToggleAvailability();
    void OnDragonTapped();
    void OnDragonTappedIdle();

    static std::string DragonTypeText(const ::Cindervale::DragonData& dragon);

protected:
    void OnObjectSet() override;

private:
    void Refresh();
    void OnUpgradeCurrency(Ticwork::UpgradeCurrencyPlayerEvent& event);
    void OnCurrencyChanged(Ticwork::CurrencyChangedEvent& event);
    void Unsubscribe();
    void OnLanguageChanged();
    static Engine::Task<void> SpawnGameplayInstance(Engine::Ref<DragonCardViewItem> self,
                                                    std::shared_ptr<::Cindervale::DragonData> dragonData);
    void DestroyModel();

    std::shared_ptr<Ticwork::ICharacterData> _characterData;
    std::shared_ptr<Ticwork::IUpgradeableCurrency> _upgradeableCurrency;
    std::shared_ptr<Ticwork::ICurrencyManager> _currencyManager;
    std::shared_ptr<Ticwork::IEventManager> _eventManager;
    std::shared_ptr<Ticwork::ITagService> _tagService;
    bool _cameraOrthoSizeCalculated = false;
    bool _subscribed = false;
    Brasswick::UI::LanguageChangeSubscription _language;

protected:
    Engine::Ref<TicworkService> _ticworkService;
    std::shared_ptr<CindervaleDatabaseService> _databaseService;
    Engine::Ref<Brasswick::UI::UIService> _uiService;
    Engine::Ref<CindervaleGameplayService> _gameplayService;
    std::shared_ptr<CindervaleImageService> _imageService;
    Engine::Ref<Brasswick::Core::AudioService> _audioService;
};
ENGINE_CLASS(DragonCardViewItem);

class DragonCardView
    : public Engine::ComponentImpl<DragonCardView, Brasswick::UI::ComponentList<DragonCardViewItem>> {
public:
    // Take the card template from the current level data instead of the list's own.
    bool OverrideDragonCardTemplate = true;
    ENGINE_JSON_BASE(DragonCardView, ListItemTemplate, ListParent, ObjectPoolParent, OverrideDragonCardTemplate)

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<DragonCardView>& fields);

    // The first item whose name contains the id.
    DragonCardViewItem* GetDragonCard(const std::string& id) const;
    // "DragonCardItem_<character id>" for each item with a character record.
    void RenameCards();
    // Highest DisplayIndex first, equal ones in their order; item i gets
    // Index i and sibling position i + 1.
    void SortItems() override;

    void FillObjects(const std::vector<Brasswick::UI::ListObject>& listObjects, bool clear, bool useObjectPool,
                     const PreInitialize& preInitializeFunction) override;

protected:
    DragonCardViewItem* InstantiateItem(const Brasswick::UI::ListObject& listObject) override;

    Engine::Ref<TicworkService> _ticworkService;
};
ENGINE_CLASS(DragonCardView);

} // namespace Cindervale
