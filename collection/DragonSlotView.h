#pragma once
// The collection screen's slot rows: one slot item per green (or royal) slot of
// the stage, each showing the dragon the player placed in it, and beside the row
// the total bonus of the placed dragons per modifier category. The items show the
// slot service's working entries, so what the player places or takes out here is
// what the service saves or cancels. Layout fields are set in the templates.
#include <memory>
#include <string>
#include <vector>

#include "collection/DragonCardView.h"
#include "collection/DragonSlotService.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/JsonRecord.h"
#include "engine/ui/Image.h"
#include "kernel/CategoryEnums.h"
#include "kernel/InjectAttribute.h"
#include "stage/AttractionData.h"
#include "ui/widgets/ComponentList.h"
#include "ui/widgets/ComponentListItem.h"
#include "ui/widgets/NumericText.h"

namespace Ticwork::Cindervale {
class ISlot;
}

namespace Cindervale {

class CindervaleImageService;
class DragonData;

// One slot. Its list object is the slot entity; the item shows the slot
// service's working entry of that slot (none once the service rebuilt its
// lists for another stage).
class DragonSlotViewItem : public Engine::ComponentImpl<DragonSlotViewItem, Brasswick::UI::ComponentListItem> {
public:
    using SlotInstance = Ticwork::Cindervale::DragonSlotService::DragonSlotInstance;

    // Layout.
    Engine::Ref<DragonCardViewItem> DragonCardItem;
    Engine::Ref<Engine::GameObject> SlotEmptyObject;
    Engine::Ref<Engine::GameObject> SlotFullEditModeObject;

    ENGINE_JSON_FIELDS(DragonSlotViewItem, Brasswick::UI::ComponentListItem, DragonCardItem, SlotEmptyObject,
                       SlotFullEditModeObject)

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<DragonSlotViewItem>& fields);

    // The working entry of the item's slot; null without one.
    SlotInstance* Entry() const;
    // The entry exists and holds a dragon.
    bool SlotFull() const;
    bool editActive() const { return mEditActive; }

    void Initialize() override;
    void ClearItem() override;
    // In edit mode: the full marker on a full slot, the empty marker on an empty one.
    void UpdateEditObjects();
    // The entry loses its dragon (the record keeps it until saved).
    void EmptySlot();
    void ChangeEditMode(bool on);

private:
    bool mEditActive = false;

protected:
    std::shared_ptr<Ticwork::Cindervale::DragonSlotService> _slotService;
};
ENGINE_CLASS(DragonSlotViewItem);

class DragonSlotView
    : public Engine::ComponentImpl<DragonSlotView, Brasswick::UI::ComponentList<DragonSlotViewItem>> {
public:
    using eAttractionType = AttractionData::eAttractionType;
    using eModifierCategory = CategoryEnums::eModifierCategory;

    // One bonus total: its category, icon and number.
    struct SlotStat {
        eModifierCategory ModifierCategory = eModifierCategory::None;
        Engine::Ref<Engine::Image> StatImage;
        Engine::Ref<Brasswick::UI::NumericText> StatValue;
        ENGINE_JSON_BASE(SlotStat, ModifierCategory, StatImage, StatValue)
    };

    // Ascension for the green row, Royal for the royal one.
    eAttractionType DragonType = eAttractionType::Ascension;
    std::vector<SlotStat> SlotStats;

    ENGINE_JSON_BASE(DragonSlotView, ListItemTemplate, ListParent, ObjectPoolParent, DragonType, SlotStats)

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<DragonSlotView>& fields);

    void Initialize();
    bool editModeActive() const { return mEditModeActive; }

    // The items for the slot service's green (Ascension) or royal (Royal) entries,
    // then the totals; any other type shows nothing new.
    void PopulateSlots();
    // Every item takes the flag; leaving edit mode refreshes the totals.
    void SetEditMode(bool on);
    // The first slot without a dragon takes the dragon's pair; false when every
    // slot is full or the dragon has no pair.
    bool AddDragon(const DragonData& dragonData);
    // The item whose slot holds the dragon; null when none does.
    DragonSlotViewItem* ItemHolding(const std::string& characterId) const;
    // Each SlotStat's icon and total of the placed dragons' cards.
    void UpdateStats();

    // What a total of the category starts from and which category's records it
    // sums; no summed category for one that has no total.
    struct StatRule {
        std::string SummedCategory;
        double StartValue = 0;
    };
    static StatRule RuleFor(eModifierCategory category);

private:
    bool mEditModeActive = false;

protected:
    Engine::Ref<TicworkService> _ticworkService;
    std::shared_ptr<Ticwork::Cindervale::DragonSlotService> _slotService;
    std::shared_ptr<CindervaleImageService> _imageService;
    std::shared_ptr<CindervaleDatabaseService> _databaseService;
};
ENGINE_CLASS(DragonSlotView);

} // namespace Cindervale
