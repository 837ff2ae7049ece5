#pragma once
// CanvasGroup: alpha, interactability and raycast blocking for a whole
// subtree. Groups multiply (alpha) or AND (the flags) down the tree, up to a
// group that ignores its parents. What an object's groups add up to is kept
// until the tree changes (engine/core/ChangeCounters.h): the setters here, a
// group made live or not, and any re-parenting or activation bump the counter.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/MathJson.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class Transform;

class CanvasGroup final : public ComponentImpl<CanvasGroup> {
public:
    float alpha() const { return _alpha; }
    void SetAlpha(float alpha);
    bool interactable() const { return _interactable; }
    void SetInteractable(bool value);
    bool blocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool value);
    bool ignoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value);

    struct Effect {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // What the enabled groups on `t` and above it add up to; computed once per
    // object between two changes of the tree.
    static Effect Resolve(const Transform* t);
    // Folds one object's enabled groups into `effect`; answers false when a
    // group there ignores its parents (the walk up stops).
    static bool Apply(const Transform* t, Effect& effect);

    void OnEnable() override;
    void OnDisable() override;

private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;

public:
    ENGINE_JSON_BASE(CanvasGroup, _alpha, _interactable, _blocksRaycasts, _ignoreParentGroups)
};

} // namespace Engine
