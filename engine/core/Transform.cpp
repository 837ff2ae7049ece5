/*
 * Derives world placement from local values by walking the parent chain on each request, so
 * nothing is cached and a change to a parent shows in its descendants at once. World setters
 * convert their argument into the parent's space and store only local values. An object in the
 * hierarchy is owned by one list, its parent's children or its scene's roots; SetParent moves that
 * ownership, and sibling order is simply the order within the list.
 */
#include "engine/core/Transform.h"

#include "engine/core/ChangeCounters.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace Engine {

namespace {

// A zero scale on an axis has no inverse; answering 0 there keeps infinities and NaN out of the
// stored local values.
float SafeDivide(float a, float b) { return b != 0 ? a / b : 0.0f; }

Vector3 InverseScale(const Vector3& v, const Vector3& scale) {
    return {SafeDivide(v.x, scale.x), SafeDivide(v.y, scale.y), SafeDivide(v.z, scale.z)};
}

} // namespace

Transform::Transform(const Transform& other)
    : ComponentImpl<Transform>(other),
      _localPosition(other._localPosition),
      _localRotation(other._localRotation),
      _localScale(other._localScale) {}

Transform::~Transform() = default;

Vector3 Transform::TransformPoint(const Vector3& point) const {
    Vector3 p = point;
    // Each level scales, then rotates, then offsets, climbing from this transform to the root.
    // Without rotation, x = 1 under scale 2 and position 5 becomes 2 * 1 + 5 = 7.
    for (const Transform* t = this; t != nullptr; t = t->_parent)
        p = t->_localPosition + t->_localRotation * Vector3::Scale(t->_localScale, p);
    return p;
}

Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    // Undo the chain from the root down: the parents' part first, then this transform's own.
    const Vector3 p = _parent != nullptr ? _parent->InverseTransformPoint(point) : point;
    // Reverses TransformPoint step by step: 7 - 5 = 2, then 2 / 2 = 1. An axis with zero scale
    // comes back as 0.
    return InverseScale(Quaternion::Inverse(_localRotation) * (p - _localPosition), _localScale);
}

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
    return Quaternion::Inverse(rotation()) * direction;
}

Vector3 Transform::position() const {
    return _parent != nullptr ? _parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(const Vector3& position) {
    _localPosition = _parent != nullptr ? _parent->InverseTransformPoint(position) : position;
}

Quaternion Transform::rotation() const {
    Quaternion q = _localRotation;
    // Quaternion products apply the right side first, so each ancestor goes on the left.
    for (const Transform* t = _parent; t != nullptr; t = t->_parent) q = t->_localRotation * q;
    return q;
}

void Transform::SetRotation(const Quaternion& rotation) {
    // Cancels the parent's world rotation, so that parent rotation times local gives the requested
    // one again.
    const Quaternion local = _parent != nullptr ? Quaternion::Inverse(_parent->rotation()) * rotation : rotation;
    _localRotation = local.normalized();
}

Vector3 Transform::lossyScale() const {
    Vector3 s = _localScale;
    for (const Transform* t = _parent; t != nullptr; t = t->_parent) s = Vector3::Scale(t->_localScale, s);
    return s;
}

void Transform::Translate(const Vector3& delta, bool worldSpace) {
    SetPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::Rotate(const Vector3& eulerDegrees) {
    _localRotation = (_localRotation * Quaternion::Euler(eulerDegrees)).normalized();
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    const Vector3 direction = target - position();
    if (direction.sqrMagnitude() == 0) return;
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

// The list that owns this object. Null for a detached root, which its creator owns, so callers
// must check.
std::vector<std::unique_ptr<GameObject>>* Transform::SiblingList() const {
    if (_parent != nullptr) return &_parent->_children;
    GameObject* go = gameObject();
    if (go != nullptr && go->_scene != nullptr) return &go->_scene->roots;
    return nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GameObject* go = gameObject();
    if (go == nullptr || parent == _parent) return;
    if (go->IsBeingDestroyed()) {
        Log::Error("SetParent: \"" + go->name() + "\" is being destroyed");
        return;
    }
    SceneData* targetScene = go->_scene;
    if (parent != nullptr) {
        GameObject* parentObject = parent->gameObject();
        if (parentObject == nullptr || parentObject->IsBeingDestroyed()) {
            Log::Error("SetParent: the new parent of \"" + go->name() + "\" is being destroyed");
            return;
        }
        // IsChildOf counts the transform itself, so this also refuses making an object its own
        // parent.
        if (parent->IsChildOf(this)) {
            Log::Error("SetParent: \"" + go->name() + "\" cannot go under its own descendant \"" +
                       parentObject->name() + "\"");
            return;
        }
        targetScene = parentObject->_scene;
    } else if (targetScene == nullptr) {
        Log::Error("SetParent: \"" + go->name() + "\" belongs to a detached object and cannot become a scene root");
        return;
    }

    // Read the world values while the old parent chain is still in place; after the move these
    // calls would climb the new one.
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();
    // From here until the push_back below, this local holds the object; an early return in between
    // would destroy it.
    std::unique_ptr<GameObject> owned = go->ReleaseFromOwner();
    if (!owned) {
        Log::Error("SetParent: \"" + go->name() + "\" is a detached object owned by its creator; Instantiate it instead");
        return;
    }
    if (parent != nullptr) {
        _parent = parent;
        parent->_children.push_back(std::move(owned));
    } else {
        targetScene->roots.push_back(std::move(owned));
    }
    if (go->_scene != targetScene) go->SetSceneRecursive(targetScene);
    // Position and rotation go through the new parent's inverse. Scale is divided per axis: world
    // scale 2 under a parent of world scale 4 is stored as 0.5.
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        _localScale = _parent != nullptr ? InverseScale(worldScale, _parent->lossyScale()) : worldScale;
    }
    go->RefreshHierarchy();
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->_parent != nullptr) t = t->_parent;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    if (ancestor == nullptr) return false;
    for (const Transform* t = this; t != nullptr; t = t->_parent)
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Log::Error("Transform.GetChild: index " + std::to_string(index) + " out of range on \"" + name() + "\" (" +
                   std::to_string(childCount()) + " children)");
        return nullptr;
    }
    return _children[static_cast<size_t>(index)]->transform();
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    // Stays false for "" or "/", which name no child, so those answer null and not this transform.
    bool moved = false;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "/A//B" finds the same child as "A/B".
        if (part.empty()) continue;
        const Transform* next = nullptr;
        // The first living child with the name wins and there is no going back: if two children
        // are called A and only the second has a B, "A/B" answers null.
        for (const auto& child : current->_children) {
            if (child->name() == part && !child->IsBeingDestroyed()) {
                next = child->transform();
                break;
            }
        }
        if (next == nullptr) return nullptr;
        current = next;
        moved = true;
    }
    return moved ? const_cast<Transform*>(current) : nullptr;
}

void Transform::DetachChildren() {
    // SetParent takes entries out of _children, so the loop that moves them runs over a separate
    // list. The handles are checked again before each move.
    std::vector<Ref<Transform>> children;
    for (const auto& child : _children) children.emplace_back(child->transform());
    for (const Ref<Transform>& child : children)
        if (Transform* t = child.Get()) t->SetParent(nullptr, true);
}

int Transform::GetSiblingIndex() const {
    const auto* list = SiblingList();
    if (list == nullptr) return 0;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == gameObject()) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto* list = SiblingList();
    if (list == nullptr || list->empty()) return;
    const int last = static_cast<int>(list->size()) - 1;
    // Out-of-range indices land on the nearest end; SetAsLastSibling relies on this by passing a
    // huge number.
    const int target = std::clamp(index, 0, last);
    const int current = GetSiblingIndex();
    if (target == current) return;
    auto from = list->begin() + current;
    auto to = list->begin() + target;
    ChangeCounters::BumpTree();
    // Rotating shifts the objects in between by one and keeps their order. In A B C D, moving D to
    // 1 gives A D B C, and moving A to 2 gives B C A D.
    if (target < current)
        std::rotate(to, from, from + 1);
    else
        std::rotate(from, from + 1, to + 1);
}

void Transform::TakeOver(Transform& previous) {
    ChangeCounters::BumpTree();
    _localPosition = previous._localPosition;
    _localRotation = previous._localRotation;
    _localScale = previous._localScale;
    _parent = previous._parent;
    _children = std::move(previous._children);
    previous._children.clear();
    previous._parent = nullptr;
    // The children's transforms hold raw pointers to `previous`, so each must be pointed here or
    // its world values would climb the wrong transform.
    for (auto& child : _children) child->_transform->_parent = this;
}

} // namespace Engine
