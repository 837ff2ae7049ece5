#pragma once
// The modifier panel: what a modifier (a boost, an upgradeable currency)
// changes at its current level, one line per modifier record. Initialize
// shows the panel for a modifier and follows its level changes; Cleanup
// hides it. Several rows may share one panel: the last Initialize wins.
//
// Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Label.h"
#include "reference/CanvasView.h"

namespace Ticwork {
class IDependencyContainer;
class IEventManager;
class IModifier;
class IModifierData;
class ModifierIndexChangedEvent;
} // namespace Ticwork

namespace Ticwork::Tools::Common {

// One line of the panel: "Modifies: <target> | Category: <id> | Amount: <n>".
class CanvasModifierDataView : public Engine::ComponentImpl<CanvasModifierDataView, CanvasView> {
public:
    void Cleanup() override {}
    virtual void Initialize(const IModifierData& modifierData, int32_t modifierDataIndex);

    ENGINE_JSON_BASE(CanvasModifierDataView, _modifierText)

protected:
    Engine::Ref<Engine::Label> _modifierText;
};
ENGINE_CLASS(CanvasModifierDataView, CanvasView);

class CanvasModifierView : public Engine::ComponentImpl<CanvasModifierView, CanvasView> {
public:
    CanvasModifierView() = default;
    // A copy keeps the layout only: no modifier, nothing subscribed.
    CanvasModifierView(const CanvasModifierView& other) : ComponentImpl(other), _titleText(other._titleText) {}

    // Hides the panel and unsubscribes.
    void Cleanup() override;
    // The modifier shown, or null.
    const std::shared_ptr<IModifier>& modifier() const { return _modifier; }
    virtual void Initialize(std::shared_ptr<IModifier> modifier,
                            std::shared_ptr<IDependencyContainer> dependencyContainer);

    const std::vector<CanvasModifierDataView*>& dataViews() const { return _dataViews; }

    // A panel destroyed while subscribed leaves no handler behind.
    void OnDestroy() override;

    ENGINE_JSON_BASE(CanvasModifierView, _titleText)

protected:
    virtual void OnModifierIndexChanged(ModifierIndexChangedEvent& modifierIndexChangedEvent);
    // One line per record of the modifier, at its current level index.
    virtual void UpdateModifier();

    std::shared_ptr<IModifier> _modifier;
    std::shared_ptr<IEventManager> _eventManager;
    std::vector<CanvasModifierDataView*> _dataViews;
    Engine::Ref<Engine::Label> _titleText;

private:
    void Unsubscribe();
};
ENGINE_CLASS(CanvasModifierView, CanvasView);

} // namespace Ticwork::Tools::Common
