#pragma once
// GameObject: a named node of a scene. It owns its components (the first is
// always its Transform) and, through the transform, its children; a scene owns
// its root objects. Objects made with CreateDetached belong to the caller and
// sit outside every scene: templates to Instantiate, which get no hooks.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

class Scene;
class Transform;
struct SceneData;

class GameObject final : public Object {
public:
    ~GameObject() override;

    // A new object under `parent`, or a root of the scene being built (else the active scene).
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // An object outside every scene, owned by the caller.
    static std::unique_ptr<GameObject> CreateDetached(std::string name = "GameObject");

    Transform* transform() const { return _transform; }
    GameObject* gameObject() { return this; }
    Scene scene() const;
    // Outside every scene (a template or part of one).
    bool IsDetached() const { return _scene == nullptr; }

    const std::string& tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    // Adds a T built from `args`. A Transform type replaces the plain transform
    // (its place in the tree is kept; handles to the old one read null).
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    // Attaches a component made elsewhere (factories); answers it, or null.
    Component* AddComponent(std::unique_ptr<Component> component);
    template <class T>
    T* GetOrAddComponent();

    template <class T>
    T* GetComponent() const;
    template <class T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const;
    // Depth first, this object included; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object, then its parents.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    int componentCount() const { return static_cast<int>(_components.size()); }
    Component* GetComponentAt(int index) const;

    // First active object with this name in any loaded scene; a name with '/'
    // is a path ("Parent/Child", or "/Root/Child" from a root).
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);
    // Every object of every loaded scene, depth first, scene by scene.
    static std::vector<GameObject*> AllObjects(bool includeInactive = true);

    // Copies `original` and its whole tree (components through Clone) as a
    // child of `parent`, or a root of the active scene. The copy keeps the
    // original's local position unless worldPositionStays. Its root is named
    // "<name>(Clone)"; hooks run once the whole copy is in place.
    static GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr,
                                   bool worldPositionStays = false);
    static GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                                   Transform* parent = nullptr);
    // Copies the component's object and answers the copy's matching component.
    template <class T>
        requires std::is_base_of_v<Component, T>
    static T* Instantiate(const T& original, Transform* parent = nullptr, bool worldPositionStays = false);

private:
    friend class Component;
    friend class Transform;
    friend class SceneManager;
    friend class Object;

    GameObject(std::string name, std::unique_ptr<Transform> transform);

    bool MarkDestroyPending() override;
    void DestroyNow() override;
    void KeepAcrossLoads() override;

    int ChildCount() const;
    GameObject* ChildAt(int index) const;
    GameObject* ParentObject() const;
    bool InLoadedScene() const;
    Component* Attach(std::unique_ptr<Component> component);
    Component* ReplaceTransform(std::unique_ptr<Transform> replacement);
    std::unique_ptr<Component> Detach(Component* component);
    // Takes this object out of its owner (parent or scene); null for a detached root.
    std::unique_ptr<GameObject> ReleaseFromOwner();
    void SetSceneRecursive(SceneData* scene);
    void CollectTree(std::vector<Ref<GameObject>>& out) const;
    // Recomputes activeInHierarchy below this object, then runs the hooks the change calls for.
    void RefreshHierarchy();
    struct Pose {
        Vector3 position;
        Quaternion rotation;
    };
    // Instantiate's worker: answers the copy of `track` (the copied root when null).
    static Object* InstantiateTracking(const GameObject& original, Transform* parent, bool worldPositionStays,
                                       const Object* track, const Pose* pose = nullptr);
    static std::unique_ptr<GameObject> CloneTree(const GameObject& source, CloneMap& map,
                                                 std::vector<Ref<Component>>& clones);

    std::vector<std::unique_ptr<Component>> _components;
    Transform* _transform = nullptr;
    SceneData* _scene = nullptr;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
};

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    return dynamic_cast<T*>(AddComponent(std::unique_ptr<Component>(std::move(component))));
}

template <class T>
T* GameObject::GetOrAddComponent() {
    if (T* existing = GetComponent<T>()) return existing;
    return AddComponent<T>();
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : _components)
        if (T* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : _components)
        if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (int i = 0, n = ChildCount(); i < n; ++i)
        if (T* t = ChildAt(i)->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    std::vector<const GameObject*> stack{this};
    while (!stack.empty()) {
        const GameObject* go = stack.back();
        stack.pop_back();
        if (!includeInactive && !go->_activeInHierarchy) continue;
        for (const auto& c : go->_components)
            if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (int i = go->ChildCount() - 1; i >= 0; --i) stack.push_back(go->ChildAt(i));
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* go = this; go != nullptr; go = go->ParentObject())
        if (includeInactive || go->_activeInHierarchy)
            if (T* t = go->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* GameObject::FindObjectOfType(bool includeInactive) {
    for (GameObject* go : AllObjects(includeInactive))
        if (T* t = go->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (GameObject* go : AllObjects(includeInactive))
        for (const auto& c : go->_components)
            if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
    requires std::is_base_of_v<Component, T>
T* GameObject::Instantiate(const T& original, Transform* parent, bool worldPositionStays) {
    GameObject* source = original.gameObject();
    if (source == nullptr) return nullptr;
    return dynamic_cast<T*>(InstantiateTracking(*source, parent, worldPositionStays, &original));
}

// Component's forwarding helpers need the complete GameObject.
template <class T>
T* Component::GetComponent() const {
    return _gameObject ? _gameObject->GetComponent<T>() : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return _gameObject ? _gameObject->GetComponents<T>() : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject ? _gameObject->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return _gameObject ? _gameObject->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return _gameObject ? _gameObject->GetComponentInParent<T>(includeInactive) : nullptr;
}

} // namespace Engine

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
