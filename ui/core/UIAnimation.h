#pragma once
// Panel animations: UIAnimation slides a panel between two anchor rectangles (straight,
// or bent sideways along a curve) and fades it through its canvas group, as described by
// a UIAnimationParameters component; UIAnimationManager runs a group of panels together,
// forwards or backwards, and reports once when every panel is done.
//
// The motion runs as value tweens targeted at the panel's object, so a new Animate (or
// Engine::Tween::KillAll on the object) cancels the running one, its completion included.
// A panel on an inactive object jumps to its end state and calls back at once.
#include "kernel/BaseBehaviour.h"

#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Ease.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/MathJson.h"
#include "engine/core/Ref.h"

#include <functional>
#include <optional>
#include <vector>

namespace Engine {
class CanvasGroup;
class RectTransform;
} // namespace Engine

namespace Brasswick::UI {

class UIAnimation;

class UIAnimationParameters : public Engine::ComponentImpl<UIAnimationParameters, Core::BaseBehaviour> {
public:
    Engine::Ease AnimationEaseType = Engine::Ease::Linear;
    Engine::Ref<UIAnimation> TargetPanel;
    bool UsePosition = true;
    float PositionDuration = 0.4f;
    int AnimationAxis = 0; // UIAnimation::eAnimationAxis
    Engine::Vector2 StartAnchorMin{0, 0};
    Engine::Vector2 StartAnchorMax{0, 0};
    Engine::Vector2 EndAnchorMin{0, 0};
    Engine::Vector2 EndAnchorMax{0, 0};
    bool FromCurrentPosition = false;
    bool UsePath = false;
    std::optional<Engine::AnimationCurve> OptionalPath;
    bool UseAlpha = false;
    bool FromCurrentAlpha = false;
    float AlphaDuration = 0.4f;
    float StartAlpha = 0;
    float EndAlpha = 1;
    bool ShowManipulators = false;
    bool ShowDetails = false;

    // Copy a rectangle's anchors into the start (end) rectangle.
    void SetStartAnchorPositions(const Engine::RectTransform& rect);
    void SetEndAnchorPositions(const Engine::RectTransform& rect);
    // Apply the stored start (end) rectangle to the given one.
    void MoveToStartAnchorPositions(Engine::RectTransform& rect) const;
    void MoveToEndAnchorPositions(Engine::RectTransform& rect) const;

    ENGINE_JSON_BASE(UIAnimationParameters, AnimationEaseType, TargetPanel, UsePosition, PositionDuration,
                     AnimationAxis, StartAnchorMin, StartAnchorMax, EndAnchorMin, EndAnchorMax, FromCurrentPosition,
                     UsePath, OptionalPath, UseAlpha, FromCurrentAlpha, AlphaDuration, StartAlpha, EndAlpha,
                     ShowManipulators, ShowDetails)
};

class UIAnimation : public Engine::ComponentImpl<UIAnimation, Core::BaseBehaviour> {
public:
    enum class eAnimationAxis { X = 0, Y = 1, Both = 2 };
    using Callback = std::function<void(UIAnimation&)>;

    Engine::Ref<UIAnimationParameters> Parameters;

    void Awake() override;

    // Stores the parameters, then ParametersSet.
    void SetParameters(UIAnimationParameters* parameters);
    // With fading parameters, takes the object's canvas group, adding one when missing.
    void ParametersSet();
    // Runs the animation (end to start when `reverse`); the callback gets the panel.
    void Animate(bool reverse, Callback onCompleteCallback, bool immediateMode = false);
    // Places the anchors for progress `pctComplete` of the running animation.
    void UpdatePosition(float pctComplete, const Engine::Vector2& anchorMin, const Engine::Vector2& anchorMax,
                        const Engine::Vector2& direction);
    void UpdateAlpha(float pctComplete);
    // Raises the running animation's callback.
    void OnAnimationComplete();
    // Copy the panel's current anchors into the parameters; "Parameters not set" without them.
    void SetStartAnchorPositions();
    void SetEndAnchorPositions();

    // The component's own rectangle, looked up on first use (null on a plain transform).
    Engine::RectTransform* RectTransform();
    Engine::CanvasGroup* canvasGroup() const { return _canvasGroup.Get(); }

    float rectPctWidthStart() const { return _startMax.x - _startMin.x; }
    float rectPctHeightStart() const { return _startMax.y - _startMin.y; }
    float rectPctWidthEnd() const { return _endMax.x - _endMin.x; }
    float rectPctHeightEnd() const { return _endMax.y - _endMin.y; }

    ENGINE_JSON_BASE(UIAnimation, Parameters)

private:
    Engine::Ref<Engine::RectTransform> _rect;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Callback _callback;
    Engine::Vector2 _startMin, _startMax, _endMin, _endMax;
};

class UIAnimationManager : public Engine::ComponentImpl<UIAnimationManager, Core::BaseBehaviour> {
public:
    using Callback = std::function<void(UIAnimationManager&)>;

    std::vector<Engine::Ref<UIAnimationParameters>> PanelParams;
    Callback OnAllComplete;

    void Awake() override;
    // One entry per parameters with a target panel, in list order; a panel named twice is
    // logged and keeps its first parameters.
    void BuildDictionary();
    // Animates every panel (reversed when `animateOut`); `onAllComplete` fires once, after
    // the last of them completes.
    void Animate(bool animateOut, Callback onAllComplete, bool immediateMode = false);
    void OnChildAnimationComplete(UIAnimation& childPanel);

    struct Entry {
        Engine::Ref<UIAnimation> panel;
        Engine::Ref<UIAnimationParameters> parameters;
        bool complete = false;
    };
    // The map, in build order.
    const std::vector<Entry>& SequenceMap() const { return _sequence; }

    ENGINE_JSON_BASE(UIAnimationManager, PanelParams)

private:
    std::vector<Entry> _sequence;
    bool _built = false;
};

} // namespace Brasswick::UI
