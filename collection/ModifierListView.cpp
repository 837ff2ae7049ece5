/*
 * Shows a card's modifiers as rows, each with an operator, the amount at the current level and the
 * amount at the next. The list takes the modifier records from the card, creates rows or reuses
 * those placed under a parent, and sets up row i from record i with one shared level index.
 * Setting up a row also starts its reveal, delayed by its position, and a second timer then
 * replaces the current amount with the next one. Since these timers can fire after setup has
 * returned, rows keep the operator and next amount in fields, and the callbacks check a reference
 * to the row before using it.
 */
#include "collection/ModifierListView.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "assets/CindervaleImageService.h"
#include "economy/IModifier.h"
#include "economy/IUpgradeableCurrency.h"
#include "engine/core/GameObject.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/main/TicworkService.h"
#include "gameplay/GameplayTuning.h"
#include "idle/EventManager.h"
#include "idle/NumberFormatter.h"
#include "kernel/DiContainer.h"
#include "localization/ScriptLocalization.h"
#include "ui/core/RichTextExtension.h"

namespace Cindervale {

using Brasswick::Core::Localization::ScriptLocalization;

namespace {

void SetActive(Engine::GameObject* object, bool active) {
    // An object already in the wanted state is left alone, so repeated setup does not switch it
    // again.
    if (object != nullptr && object->activeSelf() != active) object->SetActive(active);
}

void SetLabel(const Engine::Ref<Engine::Label>& label, const std::string& text) {
    if (Engine::Label* alive = label.Get()) Brasswick::UI::RichTextExtension::SetLocalizedText(alive, text);
}

void ShowSprite(Engine::Image* image, const std::optional<Engine::Sprite>& sprite) {
    if (image == nullptr) return;
    if (sprite) image->SetSprite(sprite->qualifiedName());
    // Without a sprite the image is switched off instead of showing the picture it had before.
    image->SetEnabled(sprite.has_value());
}

std::string Upper(std::string text) {
    // The lambda takes unsigned char because toupper is undefined for negative values, which plain
    // char can hold for non-ASCII bytes. Letters are converted one byte at a time.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// The record's amount at a level index; 0 before the first level or without amounts.
double AmountAt(const Ticwork::IModifierData& record, int index) {
    // Only the lower bound is checked here; an index past the last amount goes to GetAmount
    // unchanged.
    if (index < 0 || record.amounts().empty()) return 0;
    return record.GetAmount(index);
}

} // namespace

// ---- item ---------------------------------------------------------------------------

void ModifierListViewItem::DeclareInjectedFields(Brasswick::Core::InjectedFields<ModifierListViewItem>& fields) {
    fields.Inject("_imageService", &ModifierListViewItem::_imageService, Engine::InjectOptions{.optional = true});
}

std::string ModifierListViewItem::OperatorText(const Ticwork::IModifierData& modifierData) {
    std::shared_ptr<Ticwork::IModifierCategoryData> category = modifierData.modifierCategoryData();
    // Only the operation "*" shows as "x"; any other operation, or a missing category, shows as
    // "+".
    return category && category->operation() == "*" ? "x" : "+";
}

std::string ModifierListViewItem::ValueText(double value) {
    // An infinite or not-a-number amount gives empty text, so the label shows the operator alone.
    if (!std::isfinite(value)) return {};
    return Ticwork::Tools::Common::NumberFormatter::FormatDouble(value, true);
}

void ModifierListViewItem::Initialize(const std::shared_ptr<Ticwork::IModifierData>& modifierData,
                                      int modifierDataIndex, int upgradeIndex,
                                      const std::shared_ptr<Ticwork::IUpgradeableCurrency>& card) {
    (void)upgradeIndex;
    if (!modifierData || !card) return;
    if (Brasswick::Core::DiContainer::Instance() != nullptr) Brasswick::Core::DiContainer::ResolveDependencies(this, false);
    CindervaleImageService* images = _imageService.get();
    for (const auto& image : CategoryImages)
        ShowSprite(image.Get(), images ? images->GetModifierCategoryImage(modifierData->modifierCategoryId(),
                                                                          modifierData->affectAll())
                                       : std::nullopt);
    for (const auto& image : UpgradeableImages)
        ShowSprite(image.Get(), images ? images->GetAttractionIconFromDragon(card->staticDataId()) : std::nullopt);

    // The index passed in is that of the next level. For a card at index 2 the list passes 3, so
    // the row shows amount 2 as current and amount 3 as next. An index of 0 means there is no
    // earlier level, and the current amount is 0.
    const double current = modifierDataIndex == 0 ? 0.0 : AmountAt(*modifierData, modifierDataIndex - 1);
    // Kept in a field, like the operator, for PlayUpgradeCue's timer callback.
    _nextValue = AmountAt(*modifierData, modifierDataIndex);
    _operator = OperatorText(*modifierData);
    SetLabel(ModifierTypeLabel, Upper(ScriptLocalization::Get(modifierData->modifierCategoryId())));
    SetLabel(ModifierTextLabel, Engine::TextFormat::Format("{0}{1}", {_operator, ValueText(current)}));
    SetLabel(UpgradeModifierTextLabel, Engine::TextFormat::Format("{0}{1}", {_operator, ValueText(_nextValue)}));
    // Runs after the labels are filled, so the row already has its texts when it appears.
    Reveal();

    const bool maxLevel = card->isMaxLevel();
    // At the last level there is no next amount to point to, so the arrow and the second value are
    // both hidden.
    SetActive(arrowImage.Get(), !maxLevel);
    if (Engine::Label* next = UpgradeModifierTextLabel.Get()) SetActive(next->gameObject(), !maxLevel);
}

void ModifierListViewItem::Reveal() {
    Engine::Timeline* timeline = ActivationPlayable.Get();
    // Without a timeline neither the delay nor the value change starts, and the row keeps showing
    // the current amount.
    if (timeline == nullptr) return;
    Brasswick::UI::CountDownTimer* delay = ActivationDelay.Get();
    // A row without a delay timer starts its cue and timeline at once and never hides its content.
    if (delay == nullptr) {
        PlayUpgradeCue();
        timeline->Play();
        return;
    }
    SetActive(Content.Get(), false);
    // The rows appear one after another: with a configured delay of 0.2, row 0 waits 0 and row 3
    // waits 0.6. Index must therefore be set before the row is initialized.
    delay->Duration = Brasswick::Core::GameplayTuning::Config().UpgradeDelayBetweenModifiers * static_cast<float>(Index);
    // The row may be destroyed while the timer runs; the reference then yields null and the
    // callback does nothing.
    Engine::Ref<ModifierListViewItem> self(this);
    delay->CountdownComplete = [self] {
        ModifierListViewItem* item = self.Get();
        if (item == nullptr) return;
        item->PlayUpgradeCue();
        SetActive(item->Content.Get(), true);
        if (Engine::Timeline* played = item->ActivationPlayable.Get()) played->Play();
    };
    delay->StartTimer();
}

void ModifierListViewItem::PlayUpgradeCue() {
    Brasswick::UI::CountDownTimer* timer = ShowUpgradeValueTimer.Get();
    if (timer == nullptr || !ModifierTextLabel) return;
    Engine::Ref<ModifierListViewItem> self(this);
    // The values are read when the timer fires, so a row set up again in the meantime shows its
    // latest amount. This text has a space after the operator: "+5" turns into "+ 8".
    timer->CountdownComplete = [self] {
        if (ModifierListViewItem* item = self.Get())
            SetLabel(item->ModifierTextLabel,
                     Engine::TextFormat::Format("{0} {1}", {item->_operator, ValueText(item->_nextValue)}));
    };
    timer->StartTimer();
}

// ---- list ---------------------------------------------------------------------------

void ModifierListView::DeclareInjectedFields(Brasswick::Core::InjectedFields<ModifierListView>& fields) {
    fields.Inject("_ticworkService", &ModifierListView::_ticworkService, Engine::InjectOptions{.optional = true});
}

void ModifierListView::Initialize(std::shared_ptr<Ticwork::IUpgradeableCurrency> card) {
    if (Brasswick::Core::DiContainer::Instance() != nullptr) Brasswick::Core::DiContainer::ResolveDependencies(this, false);
    // Copied here and moved on the next line; in the opposite order Modifier would receive an
    // empty pointer.
    Modifier = card;
    _upgradeableCurrency = std::move(card);
    TicworkService* bridge = _ticworkService.Get();
    _eventManager = bridge ? bridge->ResolveFromTicwork<Ticwork::IEventManager>() : nullptr;
    if (Engine::Label* title = _titleText.Get()) {
        std::shared_ptr<Ticwork::ICurrencyData> data = _upgradeableCurrency ? _upgradeableCurrency->currencyData() : nullptr;
        title->SetText(Engine::TextFormat::Format("Modifier Details: {0}", {data ? data->id() : std::string()}));
    }
    // The + 1 turns the card's current index into the next-level index the rows expect. With
    // FillListOnInitialize off, the rows wait for a call to UpdateModifier.
    if (FillListOnInitialize && _upgradeableCurrency) UpdateModifier(_upgradeableCurrency->modifierDataIndex() + 1);
}

void ModifierListView::Cleanup() {
    // Once the card is released, UpdateModifier returns at its first check until Initialize
    // supplies another one.
    _upgradeableCurrency.reset();
    Modifier.reset();
}

void ModifierListView::UpdateModifier(int modifierIndex) {
    if (!_upgradeableCurrency) return;
    std::shared_ptr<Ticwork::IModifierDataCollection> collection = _upgradeableCurrency->modifierDataCollection();
    const Ticwork::ModifierDataList records = collection ? collection->modifierDatas() : Ticwork::ModifierDataList{};
    if (FillListDynamicallly) {
        FillList(records, true, true);
    } else {
        // Placed rows are collected afresh on each update, so the list does not gather the same
        // rows twice.
        ListItems.clear();
        Engine::Transform* parent = ListParent.Get();
        std::vector<ModifierListViewItem*> placed =
            parent ? parent->gameObject()->GetComponentsInChildren<ModifierListViewItem>(true)
                   : std::vector<ModifierListViewItem*>{};
        // Stops at the shorter side: four placed rows and three records fill three rows.
        for (size_t i = 0; i < placed.size() && i < records.size(); ++i) {
            placed[i]->SetListObject(Brasswick::UI::ToListObject(records[i]));
            // Has to precede the row setup in the last loop, where Reveal multiplies its delay by
            // Index.
            placed[i]->Index = static_cast<int>(i);
            placed[i]->Initialize();
            ListItems.push_back(Engine::Ref<ModifierListViewItem>(placed[i]));
        }
    }
    // Both ways of filling meet here, with ListItems in the order of the records. The row ignores
    // the third argument and works from the second.
    for (size_t i = 0; i < records.size() && i < ListItems.size(); ++i)
        if (ModifierListViewItem* item = ListItems[i].Get())
            item->Initialize(records[i], modifierIndex, modifierIndex + 1, _upgradeableCurrency);
}

void ModifierListView::SetListItemTemplate(Engine::GameObject* itemTemplate) {
    ModifierListViewItem* item = itemTemplate ? itemTemplate->GetComponent<ModifierListViewItem>() : nullptr;
    // A template object without the row component leaves the present template in place.
    if (item != nullptr) ListItemTemplate = Engine::Ref<ModifierListViewItem>(item);
}

ENGINE_COMPONENT(ModifierListViewItem);
ENGINE_COMPONENT(ModifierListView);

} // namespace Cindervale
