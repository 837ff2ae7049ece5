#include "collection/DragonSlotView.h"

#include "assets/CindervaleImageService.h"
#include "collection/DragonAttractionEntityPair.h"
#include "collection/HatchOverlaySupport.h"
#include "collection/SlotData.h"
#include "economy/ICharacter.h"
#include "economy/IModifier.h"
#include "economy/ModifierCategoryData.h"
#include "economy/IUpgradeableCurrency.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/content/CindervaleDatabaseService.h"
#include "game/main/TicworkService.h"
#include "kernel/DiContainer.h"
#include "stage/DragonData.h"

namespace Cindervale {

using HatchOverlaySupport::SetActive;
using Ticwork::Cindervale::DragonSlotService;

namespace {

void ResolveFromKernel(auto* receiver) {
    if (Brasswick::Core::DiContainer::Instance() != nullptr) Brasswick::Core::DiContainer::ResolveDependencies(receiver, false);
}

} // namespace

// ---- slot item --------------------------------------------------------------------

void DragonSlotViewItem::DeclareInjectedFields(Brasswick::Core::InjectedFields<DragonSlotViewItem>& fields) {
    fields.Inject("_slotService", &DragonSlotViewItem::_slotService, Engine::InjectOptions{.optional = true});
}

DragonSlotViewItem::SlotInstance* DragonSlotViewItem::Entry() const {
    const auto* slot = ListObject().As<Ticwork::Cindervale::ISlot>();
    DragonSlotService* service = _slotService.get();
    if (slot == nullptr || service == nullptr) return nullptr;
    for (auto* list : {&service->GreenSlots, &service->RoyalSlots})
        for (SlotInstance& entry : *list)
            if (entry.Slot.get() == slot) return &entry;
    return nullptr;
}

bool DragonSlotViewItem::SlotFull() const {
    const SlotInstance* entry = Entry();
    return entry != nullptr && entry->DragonAttractionPair != nullptr;
}

void DragonSlotViewItem::Initialize() {
    ComponentListItem::Initialize();
    if (!_slotService) ResolveFromKernel(this);
    SetActive(SlotEmptyObject.Get(), false);
    const SlotInstance* entry = Entry();
    const auto pair = entry ? entry->DragonAttractionPair : nullptr;
    DragonCardViewItem* card = DragonCardItem.Get();
    if (card != nullptr) {
        SetActive(card->gameObject(), pair != nullptr);
        if (pair) {
            card->SubscribeToEvents = false;
            card->SetListObject(Brasswick::UI::ListObject::Of<Ticwork::ICharacterData>(pair->Dragon));
            card->Initialize();
        }
    }
    UpdateEditObjects();
}

void DragonSlotViewItem::UpdateEditObjects() {
    const bool full = SlotFull();
    SetActive(SlotFullEditModeObject.Get(), full && mEditActive);
    SetActive(SlotEmptyObject.Get(), !full && mEditActive);
}

void DragonSlotViewItem::EmptySlot() {
    if (SlotInstance* entry = Entry()) entry->DragonAttractionPair = nullptr;
    if (DragonCardViewItem* card = DragonCardItem.Get()) card->ClearItem();
    Initialize();
}

void DragonSlotViewItem::ChangeEditMode(bool on) {
    mEditActive = on;
    UpdateEditObjects();
}

void DragonSlotViewItem::ClearItem() {
    ComponentListItem::ClearItem();
    if (DragonCardViewItem* card = DragonCardItem.Get()) card->ClearItem();
    SetListObject({});
}

// ---- slot row ---------------------------------------------------------------------

void DragonSlotView::DeclareInjectedFields(Brasswick::Core::InjectedFields<DragonSlotView>& fields) {
    const Engine::InjectOptions optional{.optional = true};
    fields.Inject("_ticworkService", &DragonSlotView::_ticworkService, optional);
    fields.Inject("_slotService", &DragonSlotView::_slotService, optional);
    fields.Inject("_imageService", &DragonSlotView::_imageService, optional);
    fields.Inject("_databaseService", &DragonSlotView::_databaseService, optional);
}

void DragonSlotView::Initialize() { ResolveFromKernel(this); }

void DragonSlotView::PopulateSlots() {
    if (DragonType != eAttractionType::Ascension && DragonType != eAttractionType::Royal) return;
    if (!_slotService) return;
    std::vector<std::shared_ptr<Ticwork::Cindervale::ISlot>> slots;
    for (const auto& entry : _slotService->SlotsOfType(DragonType)) slots.push_back(entry.Slot);
    FillList(slots, true, true, [this](DragonSlotViewItem& item) {
        item.ChangeEditMode(mEditModeActive);
    });
    UpdateStats();
}

void DragonSlotView::SetEditMode(bool on) {
    mEditModeActive = on;
    for (const auto& item : ListItems)
        if (DragonSlotViewItem* alive = item.Get()) alive->ChangeEditMode(on);
    if (!on) UpdateStats();
}

bool DragonSlotView::AddDragon(const DragonData& dragonData) {
    DragonSlotViewItem* free = nullptr;
    for (const auto& item : ListItems)
        if (DragonSlotViewItem* alive = item.Get(); alive != nullptr && alive->Entry() != nullptr && !alive->SlotFull()) {
            free = alive;
            break;
        }
    if (free == nullptr || !_databaseService) return false;
    auto pair = CindervaleDatabaseService::CheckFetchFromDictionary(_databaseService->DragonIdToDragonAttractionEntityMap,
                                                                    dragonData.MetadataId);
    if (!pair) return false;
    free->Entry()->DragonAttractionPair = std::move(pair);
    free->Initialize();
    UpdateStats();
    return true;
}

DragonSlotViewItem* DragonSlotView::ItemHolding(const std::string& characterId) const {
    for (const auto& item : ListItems) {
        DragonSlotViewItem* alive = item.Get();
        const DragonSlotViewItem::SlotInstance* entry = alive ? alive->Entry() : nullptr;
        const auto& pair = entry ? entry->DragonAttractionPair : nullptr;
        if (pair && pair->Dragon && pair->Dragon->id() == characterId) return alive;
    }
    return nullptr;
}

DragonSlotView::StatRule DragonSlotView::RuleFor(eModifierCategory category) {
    switch (category) {
    case eModifierCategory::shrd_category_generator_payout_additive:
    case eModifierCategory::shrd_category_generator_payout_multiplicative:
        return {CategoryEnums::Name(eModifierCategory::shrd_category_generator_payout_multiplicative), 1};
    case eModifierCategory::shrd_category_generator_speed_additive:
    case eModifierCategory::shrd_category_generator_speed_multiplicative:
        return {CategoryEnums::Name(eModifierCategory::shrd_category_generator_speed_multiplicative), 1};
    case eModifierCategory::shrd_category_ascension_power_additive:
    case eModifierCategory::shrd_category_ascension_power_multiplicative:
        return {CategoryEnums::Name(eModifierCategory::shrd_category_ascension_power_additive), 0};
    case eModifierCategory::shrd_category_ascension_hard_currency_bonus_additive:
    case eModifierCategory::shrd_category_ascension_hard_currency_bonus_multiplicative:
        return {CategoryEnums::Name(eModifierCategory::shrd_category_ascension_hard_currency_bonus_additive), 0};
    default:
        return {};
    }
}

void DragonSlotView::UpdateStats() {
    if (!_imageService || !_ticworkService || !_databaseService || !_slotService) ResolveFromKernel(this);
    CindervaleImageService* images = _imageService.get();
    for (const SlotStat& stat : SlotStats) {
        const std::string categoryName = CategoryEnums::Name(stat.ModifierCategory);
        if (Engine::Image* image = stat.StatImage.Get()) {
            auto sprite = images ? images->GetModifierCategoryImage(categoryName, true) : std::nullopt;
            if (sprite) image->SetSprite(sprite->qualifiedName());
            image->SetEnabled(sprite.has_value());
        }
        const StatRule rule = RuleFor(stat.ModifierCategory);
        double value = rule.StartValue;
        if (!rule.SummedCategory.empty()) {
            for (const auto& item : ListItems) {
                const DragonSlotViewItem* alive = item.Get();
                const DragonSlotViewItem::SlotInstance* entry = alive ? alive->Entry() : nullptr;
                const auto& card = entry && entry->DragonAttractionPair ? entry->DragonAttractionPair->Currency : nullptr;
                const auto collection = card ? card->modifierDataCollection() : nullptr;
                if (!collection) continue;
                for (const auto& record : collection->modifierDatas()) {
                    if (!record || !record->affectAll() || record->modifierCategoryId() != rule.SummedCategory) continue;
                    const auto category = record->modifierCategoryData();
                    // A record without amounts has nothing to add.
                    if (!category || record->amounts().empty()) continue;
                    const double amount = record->GetAmount(card->modifierDataIndex());
                    if (category->operation() == Ticwork::ModifierOperator::PLUS) value += amount;
                    else if (category->operation() == Ticwork::ModifierOperator::MULTIPLY) value *= amount;
                }
            }
        } else {
            value = 0;
        }
        if (Brasswick::UI::NumericText* text = stat.StatValue.Get()) text->SetValueDouble(value);
    }
}

ENGINE_COMPONENT(DragonSlotViewItem);
ENGINE_COMPONENT(DragonSlotView);

} // namespace Cindervale
