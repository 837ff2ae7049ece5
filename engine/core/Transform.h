#pragma once
// Transform: position, rotation and scale relative to the parent, and the
// ordered list of children (which it owns). World values are derived on
// request from the parent chain; scale is treated per axis (no skew).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Engine {

class GameObject;

class Transform : public ComponentImpl<Transform> {
public:
    Transform() = default;
    // Copies position, rotation and scale; not the parent or children.
    Transform(const Transform& other);
    ~Transform() override;

    const Vector3& localPosition() const { return _localPosition; }
    void SetLocalPosition(const Vector3& position) { _localPosition = position; }
    const Quaternion& localRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& rotation) { _localRotation = rotation.normalized(); }
    const Vector3& localScale() const { return _localScale; }
    void SetLocalScale(const Vector3& scale) { _localScale = scale; }
    Vector3 localEulerAngles() const { return _localRotation.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& degrees) { _localRotation = Quaternion::Euler(degrees); }

    Vector3 position() const;
    void SetPosition(const Vector3& position);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& rotation);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }
    // World scale as the product of the local scales up the chain.
    Vector3 lossyScale() const;

    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 forward() const { return rotation() * Vector3::forward(); }

    // Moves along the local axes, or world axes when `worldSpace`.
    void Translate(const Vector3& delta, bool worldSpace = false);
    // Rotates about the local axes by Euler degrees.
    void Rotate(const Vector3& eulerDegrees);
    // Turns the object so its forward (+z) points at the world point `target`, its up as close
    // to `worldUp` as that allows. A target at the object's own position changes nothing.
    void LookAt(const Vector3& target, const Vector3& worldUp = Vector3::up());

    // Local point -> world point, and back.
    Vector3 TransformPoint(const Vector3& point) const;
    Vector3 InverseTransformPoint(const Vector3& point) const;
    // Directions: rotation only.
    Vector3 TransformDirection(const Vector3& direction) const { return rotation() * direction; }
    Vector3 InverseTransformDirection(const Vector3& direction) const;

    Transform* parent() const { return _parent; }
    // Moves this object under `parent` (null: a root of its scene), appended as
    // the last child. With worldPositionStays the world position, rotation and
    // scale are kept, otherwise the local ones. Cycles are refused (logged).
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    // True for `ancestor` itself too.
    bool IsChildOf(const Transform* ancestor) const;

    int childCount() const { return static_cast<int>(_children.size()); }
    // Null (logged) when out of range.
    Transform* GetChild(int index) const;
    // A child by name, or a path of names separated by '/'; inactive ones included.
    Transform* Find(std::string_view path) const;
    // Moves every child to the root of the scene.
    void DetachChildren();

    // Position among the siblings (for a root: among the scene's roots).
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }

private:
    friend class GameObject;

    std::vector<std::unique_ptr<GameObject>>* SiblingList() const;
    // A derived transform replacing `previous` on the same object takes its place.
    void TakeOver(Transform& previous);

    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale = Vector3::one();
    Transform* _parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> _children;
};

} // namespace Engine
