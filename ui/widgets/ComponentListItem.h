#pragma once
// The base of every list item: bound to one list object, numbered, selectable by
// its optional button, and shown selected by its optional selection object. Items
// subscribe in Initialize and drop their subscriptions in ClearItem, which the list
// calls before pooling or destroying them (and destruction calls as a last resort).
#include "ui/widgets/ListObject.h"

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

#include <functional>

namespace Brasswick::UI {

class ComponentListItem : public Engine::ComponentImpl<ComponentListItem> {
public:
    // Set by the owning list when the item is added.
    std::function<void(ComponentListItem&)> OnItemSelected;
    int Index = 0;
    Engine::Ref<Engine::Button> SelectionButton;
    Engine::Ref<Engine::GameObject> VisuallySelectedObject;

    Engine::RectTransform* RectTransform() const { return _rectTransform.Get(); }
    const Brasswick::UI::ListObject& ListObject() const { return _listObject; }
    // Stores the value, then runs OnObjectSet.
    void SetListObject(Brasswick::UI::ListObject value);

    void OnDestroy() override;
    // Caches the rectangle and (re)binds the selection button's click exactly once.
    virtual void Initialize();
    virtual void UpdateItem() {}
    virtual void SelectedFromButton();
    virtual void VisuallySelected(bool selected);
    virtual void ClearItem();
    virtual void Selected();

    ENGINE_JSON_BASE(ComponentListItem, Index, SelectionButton, VisuallySelectedObject)

protected:
    virtual void OnObjectSet() {}

private:
    Engine::Delegate<void()> ClickListener();

    Brasswick::UI::ListObject _listObject;
    Engine::Ref<Engine::RectTransform> _rectTransform;
};

} // namespace Brasswick::UI
