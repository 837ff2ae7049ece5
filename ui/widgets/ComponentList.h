#pragma once
// A list on screen: one item component per data value, instantiated from a template
// or taken back from a hidden pool beside the list, parented under a container,
// bound to its value, numbered and made selectable. Derive a list as
//   class RewardList : public Engine::ComponentImpl<RewardList, ComponentList<RewardItem>> {};
// and override the hooks below to choose templates, sort or refresh.
//
// Ownership: the list owns its items' objects (under ListParent, in the pool, or
// destroyed at once, so a refill in the same frame sees an empty container); the
// data values belong to the caller and items only refer to them.
#include "ui/widgets/ComponentListItem.h"
#include "ui/widgets/ListObject.h"

#include "engine/animation/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/LayoutGroup.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace Brasswick::UI {

template <class T>
class ComponentList : public Engine::Component {
    static_assert(std::is_base_of_v<ComponentListItem, T>, "list items derive from ComponentListItem");

public:
    using PreInitialize = std::function<void(T&)>;

    // Told when an item is selected; may be empty.
    std::function<void(T&)> OnListItemSelected;
    // Bound items in display order; an item destroyed elsewhere reads as null.
    std::vector<Engine::Ref<T>> ListItems;
    Engine::Ref<T> ListItemTemplate;
    Engine::Ref<Engine::Transform> ListParent;
    Engine::Ref<Engine::Transform> ObjectPoolParent;
    // Scale of ListParent as a function of the item count (used with two keys or more).
    Engine::AnimationCurve ItemCountScaleCurve;

    int Count() const { return static_cast<int>(ListItems.size()); }

    void Awake() override { EnsureObjectPool(); }

    // Binds one item per value, in order. With `clear` the list is emptied first;
    // without it the new items follow the existing ones. Indices are renumbered over
    // the whole list. A value whose item cannot be made ends the fill (logged); the
    // items bound before it stay.
    template <class E>
    void FillList(const std::vector<E>& listObjects, bool clear, bool useObjectPool,
                  const PreInitialize& preInitializeFunction = {}) {
        std::vector<ListObject> objects;
        objects.reserve(listObjects.size());
        for (const E& element : listObjects) objects.push_back(ToListObject(element));
        FillObjects(objects, clear, useObjectPool, preInitializeFunction);
    }

    virtual void FillObjects(const std::vector<ListObject>& listObjects, bool clear, bool useObjectPool,
                             const PreInitialize& preInitializeFunction) {
        if (clear) ClearList(useObjectPool);
        try {
            for (const ListObject& value : listObjects) AddListItem(value, useObjectPool, preInitializeFunction);
        } catch (const std::exception& e) {
            Engine::Log::Error(name() + ": the list fill stopped: " + e.what());
        }
        UpdateItemIndecies();
        OnListFilled();
    }

    // Adds and binds one item at the end. Throws std::runtime_error when an item is
    // needed and there is no template.
    virtual T* AddListItem(const ListObject& listObject, bool useObjectPool,
                           const PreInitialize& preInitializeFunction = {}) {
        T* item = nullptr;
        Engine::Transform* pool = ObjectPoolParent.Get();
        if (useObjectPool && pool != nullptr && pool->childCount() > 0)
            item = pool->GetChild(0)->gameObject()->template GetComponent<T>();
        if (item == nullptr) item = InstantiateItem(listObject);
        ParentItem(item);
        item->OnItemSelected = [this](ComponentListItem& selected) { OnItemSelected(selected); };
        item->SetListObject(listObject);
        if (preInitializeFunction) preInitializeFunction(*item);
        item->Initialize();
        item->VisuallySelected(false);
        ListItems.push_back(Engine::Ref<T>(item));
        return item;
    }

    // Removes every item: into the pool (ListParent inactive meanwhile) or destroyed.
    virtual void ClearList(bool useObjectPool) {
        if (useObjectPool) {
            Engine::Transform* pool = EnsureObjectPool();
            Engine::GameObject* parentObject = ListParent ? ListParent->gameObject() : nullptr;
            const bool wasActive = parentObject != nullptr && parentObject->activeSelf();
            if (parentObject != nullptr) parentObject->SetActive(false);
            for (auto it = ListItems.rbegin(); it != ListItems.rend(); ++it) {
                T* item = it->Get();
                if (item == nullptr) continue;
                item->ClearItem();
                item->transform()->SetParent(pool, false);
            }
            if (parentObject != nullptr) parentObject->SetActive(wasActive);
        } else {
            DestroyChildObjects();
        }
        ListItems.clear();
    }

    // Destroys every pooled item; the pool object stays.
    virtual void ClearObjectPool() {
        Engine::Transform* pool = ObjectPoolParent.Get();
        if (pool == nullptr) return;
        for (int i = pool->childCount() - 1; i >= 0; --i) {
            Engine::GameObject* child = pool->GetChild(i)->gameObject();
            if (T* item = child->template GetComponent<T>()) item->ClearItem();
            Engine::Object::DestroyImmediate(child);
        }
    }

    virtual void UpdateList() {
        for (const Engine::Ref<T>& item : ListItems)
            if (T* alive = item.Get()) alive->UpdateItem();
    }

    virtual void UpdateItemIndecies() {
        for (size_t i = 0; i < ListItems.size(); ++i)
            if (T* item = ListItems[i].Get()) item->Index = static_cast<int>(i);
    }

    // Selects, as a click would, every item bound to this very object.
    virtual void SetSelectedFromObject(const ListObject& object) {
        const std::vector<Engine::Ref<T>> items = ListItems;
        for (const Engine::Ref<T>& item : items)
            if (T* alive = item.Get(); alive != nullptr && alive->ListObject().IsSameObject(object)) alive->Selected();
    }

    virtual void SortItems() {}

    // Lays the container out again now, when it has a layout group.
    virtual void RecalculateLayout() {
        if (!ListParent) return;
        if (auto* group = ListParent->gameObject()->template GetComponent<Engine::LayoutGroup>()) {
            group->CalculateLayoutInputHorizontal();
            group->CalculateLayoutInputVertical();
            group->SetLayoutHorizontal();
            group->SetLayoutVertical();
        }
    }

    // The pool object, made beside the list when none is set: inactive, so pooled
    // items stay loaded but are never drawn.
    Engine::Transform* EnsureObjectPool() {
        if (Engine::Transform* pool = ObjectPoolParent.Get()) return pool;
        Engine::GameObject* pool = Engine::GameObject::Create(name() + "_objectpool");
        pool->transform()->SetParent(transform()->parent(), false);
        pool->SetActive(false);
        ObjectPoolParent = pool->transform();
        return pool->transform();
    }

protected:
    // Clears and destroys every bound item, last first; ListItems itself stays.
    virtual void DestroyChildObjects() {
        for (auto it = ListItems.rbegin(); it != ListItems.rend(); ++it) {
            T* item = it->Get();
            if (item == nullptr) continue;
            item->ClearItem();
            Engine::Object::DestroyImmediate(item->gameObject());
        }
    }

    virtual void OnListFilled() {
        if (ItemCountScaleCurve.length() < 2 || !ListParent) return;
        const float s = ItemCountScaleCurve.Evaluate(static_cast<float>(Count()));
        ListParent->SetLocalScale(Engine::Vector3(s, s, 1));
    }

    virtual void ParentItem(T* newItem) { newItem->transform()->SetParent(ListParent.Get(), false); }

    // A new item from the template, under ListParent; subclasses may choose a
    // template per value.
    virtual T* InstantiateItem(const ListObject& listObject) {
        (void)listObject;
        const T* itemTemplate = ListItemTemplate.Get();
        if (itemTemplate == nullptr) throw std::runtime_error("ListItemTemplate is null");
        return Engine::GameObject::Instantiate(*itemTemplate, ListParent.Get(), false);
    }

    // Shows exactly the selected item as selected, then tells the listener.
    void OnItemSelected(ComponentListItem& selected) {
        for (const Engine::Ref<T>& item : ListItems)
            if (T* alive = item.Get()) alive->VisuallySelected(alive == &selected);
        if (OnListItemSelected)
            if (T* typed = dynamic_cast<T*>(&selected)) OnListItemSelected(*typed);
    }
};

} // namespace Brasswick::UI
