/*
 * Fills the panel in two layers: the panel view follows one modifier and, at set-up and on each
 * index change, asks CreateViews for a line per record and lets each line format its own text. The
 * lines subscribe to nothing themselves. Initialize, Cleanup and OnDestroy share one Unsubscribe,
 * which works from the stored event manager and modifier.
 */
#include "reference/CanvasModifierView.h"

#include <string>

#include "economy/IModifier.h"
#include "economy/ModifierEvents.h"
#include "engine/core/GameObject.h"
#include "engine/text/TextFormat.h"
#include "idle/DependencyContainer.h"
#include "idle/EventManager.h"

namespace Ticwork::Tools::Common {

void CanvasModifierDataView::Initialize(const IModifierData& modifierData, int32_t modifierDataIndex) {
    Engine::Label* label = _modifierText.Get();
    if (label == nullptr)
        return;
    // A record that affects everything shows the word "all", and its modifiableId is not read.
    const std::string target = modifierData.affectAll() ? std::string("all") : modifierData.modifiableId();
    label->SetText(Engine::TextFormat::Format("Modifies: {0} | Category: {1} | Amount: {2}",
                                              {target, modifierData.modifierCategoryId(),
                                               modifierData.GetAmount(modifierDataIndex)}));
}

void CanvasModifierView::Initialize(std::shared_ptr<IModifier> modifier,
                                    std::shared_ptr<IDependencyContainer> dependencyContainer) {
    // A panel switched to another modifier stops following the previous one.
    Unsubscribe();
    gameObject()->SetActive(true);
    // Replaced only after Unsubscribe, which needs the previous modifier and manager to name the
    // old subscription.
    _modifier = std::move(modifier);
    _eventManager = dependencyContainer ? dependencyContainer->Resolve<IEventManager>() : nullptr;
    if (Engine::Label* title = _titleText.Get()) {
        std::shared_ptr<IModifierDataCollection> collection = _modifier ? _modifier->modifierDataCollection() : nullptr;
        title->SetText("Modifier Details: " + (collection ? collection->id() : std::string()));
    }
    // Drawn once here, since the handler redraws only on a later index change.
    UpdateModifier();
    if (_eventManager && _modifier)
        _eventManager->Subscribe<ModifierIndexChangedEvent>(
            Engine::MakeDelegate(this, &CanvasModifierView::OnModifierIndexChanged), _modifier);
}

void CanvasModifierView::Cleanup() {
    gameObject()->SetActive(false);
    Unsubscribe();
}

void CanvasModifierView::OnDestroy() { Unsubscribe(); }

void CanvasModifierView::Unsubscribe() {
    if (_eventManager && _modifier)
        _eventManager->Unsubscribe<ModifierIndexChangedEvent>(
            Engine::MakeDelegate(this, &CanvasModifierView::OnModifierIndexChanged), _modifier);
}

void CanvasModifierView::OnModifierIndexChanged(ModifierIndexChangedEvent&) { UpdateModifier(); }

void CanvasModifierView::UpdateModifier() {
    std::shared_ptr<IModifierDataCollection> collection = _modifier ? _modifier->modifierDataCollection() : nullptr;
    // Asking for zero lines, instead of just returning, replaces the list left by the previous
    // modifier.
    if (!collection) {
        _dataViews = CreateViews<CanvasModifierDataView>(0);
        return;
    }
    const ModifierDataList& records = collection->modifierDatas();
    _dataViews = CreateViews<CanvasModifierDataView>(static_cast<int>(records.size()));
    // One index serves every record: at index 2 each line shows its own record's GetAmount(2).
    const int32_t index = _modifier->modifierDataIndex();
    // Both sizes bound the loop, so if CreateViews returns fewer lines the last records go
    // unshown.
    for (std::size_t i = 0; i < _dataViews.size() && i < records.size(); ++i)
        _dataViews[i]->Initialize(*records[i], index);
}

ENGINE_COMPONENT(CanvasModifierDataView);
ENGINE_COMPONENT(CanvasModifierView);

} // namespace Ticwork::Tools::Common
