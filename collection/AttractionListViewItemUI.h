#pragma once
// A nest's card on the nest collection screen, in its details dialog, in the
// reward list and in the card store: the portrait or a live preview of the
// nest model with its dragons, the name, the dragons as small cards, the
// income of one collection with its duration, the automated income per
// second, the owned and automated marks, the day the nest can be played and
// the nest card's level with its upgrade control. The list object is the
// nest's generator record. Layout fields are set in the card's template.
#include <memory>
#include <string>
#include <vector>

#include "collection/DragonCardView.h"
#include "collection/UpgradeableCurrencyListViewItem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "stage/AttractionListViewItem.h"

namespace Ticwork {
class AutomateGeneratorPlayerEvent;
class CurrencyChangedEvent;
class CurrencyObtainedEvent;
class GeneratorPayoutChangedEvent;
} // namespace Ticwork

namespace Cindervale {

class AttractionInstance;

class AttractionListViewItemUI : public Engine::ComponentImpl<AttractionListViewItemUI, AttractionListViewItemBase> {
public:
    static constexpr const char* kDetailsOverlay = "OverlayAttractionCardDetails";

    // Run-time: the spawned preview; null until its spawn finished.
    Engine::Ref<AttractionInstance> AttractionModelInstance;

    // Layout.
    Engine::Ref<Engine::Image> AttractionImage;
    Engine::Ref<Engine::GameObject> AttractionCardObject;
    Engine::Ref<Engine::GameObject> NotOpenedObject;
    Engine::Ref<Engine::GameObject> NotAvailableTodayObject;
    Engine::Ref<Engine::RectTransform> EarningAmountContainer;
    std::vector<Engine::Ref<Engine::Label>> AvailableOnDayTextList;
    Engine::Ref<DragonCardView> DragonList;
    Engine::Ref<Engine::GameObject> ThreeStarPlaceholder;
    Engine::Ref<Engine::GameObject> AutomatedObject;
    Engine::Ref<Engine::GameObject> NotAutomatedObject;
    Engine::Ref<Engine::GameObject> OwnedObject;
    Engine::Ref<Engine::GameObject> UnOwnedObject;
    Engine::Ref<UpgradeableCurrencyListViewItem> UpgradeableItem;
    Engine::Ref<Engine::Image> CollectionAmountImage;
    Engine::Ref<Engine::Image> AutomationAmountImage;
    Engine::Ref<Engine::Label> CollectionDurationText;
    Engine::Ref<Engine::Label> CollectionAmountText;
    Engine::Ref<Engine::Label> AutomatedCollectionPerSec;
    // Where the preview is first placed; its screen rectangle is the preview camera's viewport.
    Engine::Ref<Engine::Transform> AttractionInstanceParent;
    Engine::AssetRef<Engine::Template> AttractionInstanceTemplate;
    Engine::AssetRef<Engine::Template> AttractionInstanceUIOverrride;
    Engine::Ref<Engine::Camera> ModelCamera;
    int32_t LayerMask = 0;

    ENGINE_JSON_FIELDS(AttractionListViewItemUI, AttractionListViewItemBase, AttractionImage, AttractionCardObject,
                       NotOpenedObject, NotAvailableTodayObject, EarningAmountContainer, AvailableOnDayTextList,
                       DragonList, ThreeStarPlaceholder, AutomatedObject, NotAutomatedObject, OwnedObject,
                       UnOwnedObject, UpgradeableItem, CollectionAmountImage, AutomationAmountImage,
                       CollectionDurationText, CollectionAmountText, AutomatedCollectionPerSec,
                       AttractionInstanceParent, AttractionInstanceTemplate, AttractionInstanceUIOverrride,
                       ModelCamera, LayerMask)

    void Initialize() override;
    void UpdateItem() override;
    void ClearItem() override;
    void Cleanup() override;
    void SetAttractionName() override;
    void OnDestroy() override;

    virtual void OnGeneratorPayoutChanged(Ticwork::GeneratorPayoutChangedEvent& event);
    void OnCurrencyObtained(Ticwork::CurrencyObtainedEvent& event);
    void OnCurrencyChanged(Ticwork::CurrencyChangedEvent& event);
    void OnAutomateGenerator(Ticwork::AutomateGeneratorPlayerEvent& event);

    // Opens the details dialog on this card's nest (once; only for an available card).
    void ShowDetails();

    void SetIncomeText();
    void FillDragonList();
    void UpdateNotAvailableToday();
    void UpdateNotOpened();
    // The preview camera draws into the preview area's screen rectangle, clipped to it.
    void FitModelCamera();

private:
    void UpdateAutomationObjects();
    std::string NestId() const;
    std::vector<std::string> DragonIds() const;
    void Subscribe(bool subscribe);
    void RemoveLanguageListener();
    void StartPreviewSpawn();
    static Engine::Task<void> SpawnPreview(Engine::Ref<AttractionListViewItemUI> self);
    void DestroyPreview();

    std::shared_ptr<::Cindervale::AttractionData> _foundData;
    std::shared_ptr<Ticwork::IGeneratorEntity> _subscribedAttraction;
    std::shared_ptr<Ticwork::IEventManager> _subscribedBus;
    bool _subscribed = false;
    bool _showUpgradeObjects = false;
    bool _showUpgradeObjectsKnown = false;
    Engine::DelegateToken _languageListener = 0;
    bool _previewWanted = false;
    bool _destroying = false;
};
ENGINE_CLASS(AttractionListViewItemUI, AttractionListViewItemBase);

} // namespace Cindervale
