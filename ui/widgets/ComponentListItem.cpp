/*
 * Carries a click from the optional button to the owner: Initialize subscribes, the button calls
 * SelectedFromButton, and Selected passes the item to OnItemSelected. Selecting does not change
 * the item's look by itself; the owner does that through VisuallySelected.
 */
#include "ui/widgets/ComponentListItem.h"

#include "engine/core/GameObject.h"

namespace Brasswick::UI {

void ComponentListItem::SetListObject(Brasswick::UI::ListObject value) {
    _listObject = std::move(value);
    // Runs after the store, so an override already reads the new value through ListObject().
    OnObjectSet();
}

Engine::Delegate<void()> ComponentListItem::ClickListener() {
    return Engine::Delegate<void()>::FromMember(this, &ComponentListItem::SelectedFromButton);
}

void ComponentListItem::OnDestroy() { ClearItem(); }

void ComponentListItem::Initialize() {
    _rectTransform = gameObject()->GetComponent<Engine::RectTransform>();
    if (Engine::Button* button = SelectionButton.Get()) {
        // Removing first keeps a reused item, which is initialized again, from answering one click
        // twice.
        button->onClick.RemoveListener(ClickListener());
        button->onClick.AddListener(ClickListener());
    }
}

void ComponentListItem::SelectedFromButton() { Selected(); }

void ComponentListItem::Selected() {
    if (OnItemSelected) OnItemSelected(*this);
}

void ComponentListItem::VisuallySelected(bool selected) {
    Engine::GameObject* object = VisuallySelectedObject.Get();
    if (object != nullptr && object->activeSelf() != selected) object->SetActive(selected);
}

void ComponentListItem::ClearItem() {
    if (Engine::Button* button = SelectionButton.Get()) button->onClick.RemoveListener(ClickListener());
}

ENGINE_COMPONENT(ComponentListItem);

} // namespace Brasswick::UI
