/*
 * Builds, links, activates, clones, searches and destroys the tree of game objects. A scene owns
 * its root objects, a Transform owns the child objects, and each object owns its components, with
 * the Transform in slot 0. Structural changes follow one order: link the object to its owner, set
 * its scene, then call RefreshHierarchy, which settles the active flags before it refreshes any
 * component. Component code that runs along the way may destroy objects, so lists that must
 * outlive such calls hold Ref handles and are checked again before use.
 */
#include "engine/core/GameObject.h"

#include "engine/core/ChangeCounters.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

#include <typeinfo>

namespace Engine {

// Puts the transform in slot 0 before anything else can be attached. Detach, CloneTree and the
// destructor count on that slot, and _transform is a plain pointer to the object it owns.
GameObject::GameObject(std::string name, std::unique_ptr<Transform> transform) : Object(std::move(name)) {
    if (!transform) transform = std::make_unique<Transform>();
    transform->_gameObject = this;
    transform->_hooks = transform->HookMask();
    _transform = transform.get();
    _components.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // Other components go first: they may still look at the transform and children.
    while (_components.size() > 1) {
        // The component leaves the list before it is deleted, so its destructor can walk the
        // remaining components without meeting itself half destroyed.
        std::unique_ptr<Component> last = std::move(_components.back());
        _components.pop_back();
        last.reset();
    }
    // Just the transform is left. The child objects are held in its _children, so they go with it.
    _components.clear();
}

// Makes an object that already has an owner: the parent's child list, or the roots of the creation
// target scene when the parent is null or being destroyed. The returned pointer does not own the
// object.
GameObject* GameObject::Create(std::string name, Transform* parent) {
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name), nullptr));
    GameObject* go = owned.get();
    GameObject* parentObject = parent != nullptr ? parent->gameObject() : nullptr;
    if (parentObject != nullptr && !parentObject->IsBeingDestroyed()) {
        go->_transform->_parent = parent;
        parent->_children.push_back(std::move(owned));
        go->SetSceneRecursive(parentObject->_scene);
    } else {
        if (parent != nullptr)
            Log::Error("GameObject::Create: the parent of \"" + go->name() +
                       "\" is being destroyed; the object is made a scene root");
        SceneData* scene = SceneManager::CreationTarget();
        scene->roots.push_back(std::move(owned));
        go->_scene = scene;
    }
    // Runs after the owner and scene are set, since the active state is worked out from the
    // parent.
    go->RefreshHierarchy();
    return go;
}

// The caller owns the result. It has no scene and no parent, which is how MarkDestroyPending and
// DestroyNow recognise a detached object and refuse it.
std::unique_ptr<GameObject> GameObject::CreateDetached(std::string name) {
    return std::unique_ptr<GameObject>(new GameObject(std::move(name), nullptr));
}

Scene GameObject::scene() const { return _scene != nullptr ? Scene(_scene->handle) : Scene(); }

// Changes this object's own flag; the effective state also depends on the parents. Switching on a
// child of an inactive parent leaves it inactive in the hierarchy until the parent is switched on.
// During destruction the flag is stored but nothing is refreshed.
void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    if (!IsBeingDestroyed()) RefreshHierarchy();
}

Component* GameObject::GetComponentAt(int index) const {
    if (index < 0 || index >= componentCount()) {
        Log::Error("GetComponentAt: index " + std::to_string(index) + " out of range on \"" + name() + "\"");
        return nullptr;
    }
    return _components[static_cast<size_t>(index)].get();
}

int GameObject::ChildCount() const { return _transform->childCount(); }

// The index is not checked here: it must lie between 0 and ChildCount() - 1.
GameObject* GameObject::ChildAt(int index) const {
    return _transform->_children[static_cast<size_t>(index)].get();
}

GameObject* GameObject::ParentObject() const {
    return _transform->_parent != nullptr ? _transform->_parent->gameObject() : nullptr;
}

bool GameObject::InLoadedScene() const { return _scene != nullptr && _scene->loaded; }

// Takes ownership and returns the attached component, or null when it is refused. A Transform goes
// to ReplaceTransform, because an object has exactly one, and the result may then be the transform
// it already had.
Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    if (!component) {
        Log::Error("AddComponent: null component for \"" + name() + "\"");
        return nullptr;
    }
    if (IsBeingDestroyed()) {
        Log::Error("AddComponent: \"" + name() + "\" is being destroyed");
        return nullptr;
    }
    if (component->_gameObject != nullptr) {
        Log::Error("AddComponent: the component is already attached elsewhere");
        // Another object already owns this component, so the pointer is let go rather than
        // deleted; deleting it would leave that owner with a dangling entry.
        component.release();
        return nullptr;
    }
    if (dynamic_cast<Transform*>(component.get()) != nullptr) {
        return ReplaceTransform(std::unique_ptr<Transform>(static_cast<Transform*>(component.release())));
    }
    return Attach(std::move(component));
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->_gameObject = this;
    c->_hooks = c->HookMask();
    _components.push_back(std::move(component));
    ChangeCounters::BumpTree();
    // RefreshLifeCycle can end with the component destroyed. The handle then yields null, where
    // the raw pointer would dangle.
    const Ref<Component> ref(c);
    c->RefreshLifeCycle();
    return ref.Get();
}

// Swaps a plain Transform for a derived one. In the other cases the current transform stays and is
// returned, while the replacement is deleted on return: silently when both have the same type,
// with an error when they differ, as when a plain Transform is offered to an object that has a
// derived one.
Component* GameObject::ReplaceTransform(std::unique_ptr<Transform> replacement) {
    const std::type_info& current = typeid(*_transform);
    if (current != typeid(Transform) || typeid(*replacement) == typeid(Transform)) {
        if (typeid(*replacement) != current)
            Log::Error("AddComponent: \"" + name() + "\" already has a " + ObjectTypeName(*_transform) +
                       "; it cannot also have a " + ObjectTypeName(*replacement));
        return _transform;
    }
    replacement->_gameObject = this;
    replacement->_hooks = replacement->HookMask();
    // State is taken over while the old transform still exists. The old one is deleted only after
    // _transform and slot 0 both refer to the new one.
    replacement->TakeOver(*_transform);
    std::unique_ptr<Component> previous = std::move(_components.front());
    _transform = replacement.get();
    _components.front() = std::move(replacement);
    previous.reset();
    const Ref<Component> ref(_transform);
    _transform->RefreshLifeCycle();
    return ref.Get();
}

std::unique_ptr<Component> GameObject::Detach(Component* component) {
    // The search starts after slot 0, so the transform cannot be detached; asking for it gives
    // null, like asking for a component of another object. The caller owns what is returned.
    for (auto it = _components.begin() + 1; it != _components.end(); ++it) {
        if (it->get() != component) continue;
        std::unique_ptr<Component> owned = std::move(*it);
        _components.erase(it);
        ChangeCounters::BumpTree();
        owned->_gameObject = nullptr;
        return owned;
    }
    return nullptr;
}

// Takes the object out of the list that owns it and hands the ownership to the caller; null when
// it is in no such list. The parent link is cleared but _scene is left as it was, so a caller that
// keeps the object must set the scene itself, as KeepAcrossLoads does.
std::unique_ptr<GameObject> GameObject::ReleaseFromOwner() {
    std::vector<std::unique_ptr<GameObject>>* list = _transform->SiblingList();
    if (list == nullptr) return nullptr;
    for (auto it = list->begin(); it != list->end(); ++it) {
        if (it->get() != this) continue;
        std::unique_ptr<GameObject> owned = std::move(*it);
        list->erase(it);
        ChangeCounters::BumpTree();
        _transform->_parent = nullptr;
        return owned;
    }
    return nullptr;
}

// Updates the scene pointers alone, without refreshing components. Callers that move a tree follow
// it with RefreshHierarchy.
void GameObject::SetSceneRecursive(SceneData* scene) {
    _scene = scene;
    for (auto& child : _transform->_children) child->SetSceneRecursive(scene);
}

// Lists this object before its children, depth first. It stores handles, so an entry can be tested
// after code that may have destroyed its object.
void GameObject::CollectTree(std::vector<Ref<GameObject>>& out) const {
    out.emplace_back(const_cast<GameObject*>(this));
    for (const auto& child : _transform->_children) child->CollectTree(out);
}

void GameObject::RefreshHierarchy() {
    // A new place in the tree, or a new activation below this object.
    ChangeCounters::BumpTree();
    // Flags first, for the whole tree, so every hook sees the final state.
    std::vector<Ref<Component>> components;
    struct Walk {
        static void Run(GameObject* go, bool parentActive, std::vector<Ref<Component>>& out) {
            // Parents are handled before children, so the value passed down is final. With the
            // root inactive, a child whose own flag is on gets true && false, which is false, and
            // so does everything below it.
            go->_activeInHierarchy = go->_activeSelf && parentActive;
            for (const auto& c : go->_components) out.emplace_back(c.get());
            for (const auto& child : go->_transform->_children) Run(child.get(), go->_activeInHierarchy, out);
        }
    };
    GameObject* parent = ParentObject();
    Walk::Run(this, parent == nullptr || parent->_activeInHierarchy, components);
    // Refreshing one component may destroy a later one in the list; its handle then gives null and
    // it is skipped.
    for (const Ref<Component>& ref : components)
        if (Component* c = ref.Get()) c->RefreshLifeCycle();
}

// Marks the whole tree for destruction without running OnDisable or OnDestroy or freeing anything.
// False means the object is detached and was left untouched.
bool GameObject::MarkDestroyPending() {
    if (_scene == nullptr && ParentObject() == nullptr) {
        Log::Error("Destroy: \"" + name() + "\" is a detached object owned by its creator; release it there");
        return false;
    }
    std::vector<Ref<GameObject>> tree;
    CollectTree(tree);
    for (const Ref<GameObject>& ref : tree) {
        GameObject* go = ref.Get();
        // Moves forward from Alive only, so an object or component already in Destroying is not
        // set back to Pending.
        if (go->DestroyState() == State::Alive) go->SetDestroyState(State::Pending);
        for (const auto& c : go->_components)
            if (c->DestroyState() == State::Alive) c->SetDestroyState(State::Pending);
    }
    return true;
}

// Destroys the tree at once, in passes: mark everything, disable the live components, call
// OnDestroy on those that have awoken, then free the tree. Each pass covers the whole tree before
// the next starts, so no OnDestroy runs from here while another component still awaits its
// OnDisable.
void GameObject::DestroyNow() {
    if (IsBeingDestroyed()) return;
    if (_scene == nullptr && ParentObject() == nullptr) {
        Log::Error("DestroyImmediate: \"" + name() + "\" is a detached object owned by its creator; release it there");
        return;
    }
    std::vector<Ref<GameObject>> tree;
    CollectTree(tree);
    std::vector<Ref<Component>> components;
    for (const Ref<GameObject>& ref : tree) {
        GameObject* go = ref.Get();
        // The whole tree is marked before any component code runs, so code in OnDisable or
        // OnDestroy already sees every member of it as being destroyed.
        go->SetDestroyState(State::Destroying);
        for (const auto& c : go->_components) {
            c->SetDestroyState(State::Destroying);
            components.emplace_back(c.get());
        }
    }
    for (const Ref<Component>& ref : components) {
        Component* c = ref.Get();
        if (c == nullptr || !c->_live) continue;
        // Cleared before the calls below, so anything they trigger finds the component no longer
        // live.
        c->_live = false;
        LifeCycle::Unregister(c);
        c->EndRoutinePeriod("\"" + c->name() + "\" was destroyed");
        // The handle is tested again because ending the routines may have destroyed the component.
        if (ref) LifeCycle::Guard([c] { c->OnDisable(); });
    }
    for (const Ref<Component>& ref : components) {
        if (Component* c = ref.Get()) c->EndRoutinesForGood("\"" + c->name() + "\" was destroyed");
        // Fetched afresh for the same reason: the pointer used above may no longer be valid. A
        // component that never awoke gets no OnDestroy.
        Component* c = ref.Get();
        if (c != nullptr && c->_awoken) LifeCycle::Guard([c] { c->OnDestroy(); });
    }
    std::unique_ptr<GameObject> self = ReleaseFromOwner();
    // Deletes this object with all its children, so no member may be touched after this point.
    self.reset();
}

// Moves the whole tree, from its topmost object down, into the kept scene. Scenes own root objects
// only, so a child cannot be moved on its own: calling this on a hand moves the entire body it
// hangs from. A tree already there is left alone.
void GameObject::KeepAcrossLoads() {
    GameObject* root = this;
    while (GameObject* up = root->ParentObject()) root = up;
    if (root->_scene == nullptr) {
        Log::Warning("DontDestroyOnLoad: \"" + name() + "\" is not in a scene");
        return;
    }
    if (root != this)
        Log::Warning("DontDestroyOnLoad: \"" + name() + "\" is not a root object; keeping its root \"" + root->name() +
                     "\"");
    SceneData* kept = SceneManager::KeptScene();
    if (root->_scene == kept) return;
    std::unique_ptr<GameObject> owned = root->ReleaseFromOwner();
    if (!owned) return;
    kept->roots.push_back(std::move(owned));
    root->SetSceneRecursive(kept);
    root->RefreshHierarchy();
}

// ---- finding ---------------------------------------------------------------

std::vector<GameObject*> GameObject::AllObjects(bool includeInactive) {
    std::vector<GameObject*> out;
    std::vector<GameObject*> stack;
    for (SceneData* scene : SceneManager::AllScenes()) {
        // Pushed in reverse because the stack hands back the last entry first. Roots A and B come
        // out as A, A's children, then B.
        for (auto it = scene->roots.rbegin(); it != scene->roots.rend(); ++it) stack.push_back(it->get());
        while (!stack.empty()) {
            GameObject* go = stack.back();
            stack.pop_back();
            // Skipping an object skips its subtree too. That loses no active object, since nothing
            // below an inactive object is active in the hierarchy.
            if (go->IsBeingDestroyed() || (!includeInactive && !go->_activeInHierarchy)) continue;
            out.push_back(go);
            const auto& children = go->_transform->_children;
            for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(it->get());
        }
    }
    return out;
}

// Finds an active object by name or path. A plain name matches at any depth; a path may start at
// any object, unless a leading slash ties its first part to a root. "/Body/Arm/Hand" gives first =
// "Body" and rest = "Arm/Hand", and the rest is looked up from that object's transform.
GameObject* GameObject::Find(std::string_view name) {
    if (name.empty()) return nullptr;
    const size_t slash = name.find('/');
    if (slash == std::string_view::npos) {
        for (GameObject* go : AllObjects(false))
            if (go->name() == name) return go;
        return nullptr;
    }
    const bool fromRoot = slash == 0;
    if (fromRoot) name.remove_prefix(1);
    const size_t split = name.find('/');
    const std::string_view first = name.substr(0, split);
    const std::string_view rest = split == std::string_view::npos ? std::string_view{} : name.substr(split + 1);
    for (GameObject* go : AllObjects(false)) {
        if (go->name() != first || (fromRoot && go->ParentObject() != nullptr)) continue;
        Transform* found = rest.empty() ? go->_transform : go->_transform->Find(rest);
        // The transform lookup can return an inactive object. In that case the search goes on with
        // the next object that matches the first part.
        if (found != nullptr && found->gameObject()->_activeInHierarchy) return found->gameObject();
    }
    return nullptr;
}

// Returns the first match in AllObjects order, parents before children, and ignores inactive
// objects.
GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (GameObject* go : AllObjects(false))
        if (go->_tag == tag) return go;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (GameObject* go : AllObjects(false))
        if (go->_tag == tag) out.push_back(go);
    return out;
}

// ---- cloning ---------------------------------------------------------------

std::unique_ptr<GameObject> GameObject::CloneTree(const GameObject& source, CloneMap& map,
                                                  std::vector<Ref<Component>>& clones) {
    std::unique_ptr<Component> transformCopy = source._transform->Clone();
    std::unique_ptr<Transform> transform;
    if (auto* t = dynamic_cast<Transform*>(transformCopy.get())) {
        // Ownership passes to the typed pointer; without the release both pointers would delete
        // the same transform.
        transformCopy.release();
        transform.reset(t);
    } else {
        // Reached when Clone gave nothing or something that is not a Transform. A plain Transform
        // copied from the source's base part stands in, so the copy still has its slot 0.
        transform = std::make_unique<Transform>(*source._transform);
    }
    std::unique_ptr<GameObject> go(new GameObject(source.name(), std::move(transform)));
    go->_tag = source._tag;
    go->_layer = source._layer;
    go->_activeSelf = source._activeSelf;
    map.Add(&source, go.get());
    map.Add(source._transform, go->_transform);
    clones.emplace_back(go->_transform);

    for (size_t i = 1; i < source._components.size(); ++i) {
        const Component* original = source._components[i].get();
        if (original->IsBeingDestroyed()) continue;
        std::unique_ptr<Component> copy = original->Clone();
        if (!copy) {
            Log::Warning("Instantiate: " + ObjectTypeName(*original) + " on \"" + source.name() +
                         "\" cannot be copied; the copy goes without it");
            continue;
        }
        if (typeid(*copy) != typeid(*original))
            Log::Warning("Instantiate: " + ObjectTypeName(*original) + " was copied as " + ObjectTypeName(*copy) +
                         "; derive it through ComponentImpl<Self, Base>");
        Component* c = copy.get();
        go->Attach(std::move(copy));
        map.Add(original, c);
        clones.emplace_back(c);
    }
    for (const auto& child : source._transform->_children) {
        if (child->IsBeingDestroyed()) continue;
        std::unique_ptr<GameObject> childCopy = CloneTree(*child, map, clones);
        // Linked directly, with no refresh here; InstantiateTracking refreshes the finished tree
        // once.
        childCopy->_transform->_parent = go->_transform;
        go->_transform->_children.push_back(std::move(childCopy));
    }
    return go;
}

// Clones a tree, places it and activates it, in that order. Returns the copy of track, or the
// copied root when track is null; null comes back when the original is being destroyed or the
// tracked copy did not survive its activation.
Object* GameObject::InstantiateTracking(const GameObject& original, Transform* parent, bool worldPositionStays,
                                        const Object* track, const Pose* pose) {
    if (original.IsBeingDestroyed()) {
        Log::Error("Instantiate: \"" + original.name() + "\" is being destroyed");
        return nullptr;
    }
    GameObject* parentObject = parent != nullptr ? parent->gameObject() : nullptr;
    if (parent != nullptr && (parentObject == nullptr || parentObject->IsBeingDestroyed())) {
        Log::Error("Instantiate: the parent for \"" + original.name() + "\" is being destroyed; made a scene root");
        parent = nullptr;
        parentObject = nullptr;
    }
    const Vector3 worldPosition = original._transform->position();
    const Quaternion worldRotation = original._transform->rotation();
    const Vector3 worldScale = original._transform->lossyScale();

    CloneMap map;
    std::vector<Ref<Component>> clones;
    // The copy is complete before it is linked to a parent, so instantiating an object under its
    // own child does not make the copy contain itself.
    std::unique_ptr<GameObject> root = CloneTree(original, map, clones);
    root->SetName(root->name() + "(Clone)");
    GameObject* go = root.get();
    const Ref<Object> tracked(track != nullptr ? map.Find(track) : go);

    Transform* t = go->_transform;
    if (parent != nullptr) {
        t->_parent = parent;
        parent->_children.push_back(std::move(root));
        go->SetSceneRecursive(parentObject->_scene);
    } else {
        SceneData* scene = SceneManager::CreationTarget();
        scene->roots.push_back(std::move(root));
        go->SetSceneRecursive(scene);
    }
    // An explicit pose sets world position and rotation but leaves the copied local scale. With a
    // parent and neither a pose nor worldPositionStays, the copied local values stay, so the copy
    // sits relative to its new parent as the original did to its own.
    if (pose != nullptr) {
        t->SetPosition(pose->position);
        t->SetRotation(pose->rotation);
    } else if (worldPositionStays || parent == nullptr) {
        t->SetPosition(worldPosition);
        t->SetRotation(worldRotation);
        const Vector3 parentScale = parent != nullptr ? parent->lossyScale() : Vector3::one();
        // Turns the world scale back into a local one: 6 under a parent scale of 2 gives 3. A
        // parent axis of 0 gives 0 instead of a division by zero.
        auto divide = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
        t->SetLocalScale({divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                          divide(worldScale.z, parentScale.z)});
    }
    const Ref<GameObject> copy(go);
    // Remapping waits until all copies are in the map, since a component may refer to one cloned
    // later. It also comes before the refresh, so components become active with references that
    // already point into the copy.
    for (const Ref<Component>& ref : clones)
        if (Component* c = ref.Get())
            LifeCycle::Guard([c, &map] {
                c->RemapFieldReferences(map);
                c->RemapReferences(map);
            });
    if (copy) go->RefreshHierarchy();
    return tracked.Get();
}

GameObject* GameObject::Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    // The cast holds because a null track makes the result the copied root, which is a GameObject.
    return static_cast<GameObject*>(InstantiateTracking(original, parent, worldPositionStays, nullptr));
}

GameObject* GameObject::Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                                    Transform* parent) {
    const Pose pose{position, rotation};
    return static_cast<GameObject*>(InstantiateTracking(original, parent, false, nullptr, &pose));
}

} // namespace Engine
