/*
 * Moves and fades UI panels between two stored anchor states, alone or as a group. A parameter
 * component holds the start and end anchors, alpha values, durations and easing; an animation
 * applies them to its own object through tweens and reports once when the longest is over. The
 * manager pairs each panel with its parameters, starts them all together and calls back when the
 * last has reported. Parameters must be set before animating, since that step also fetches the
 * canvas group that fading needs.
 */
#include "ui/core/UIAnimation.h"

#include "engine/animation/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Brasswick::UI {

using Engine::Vector2;

void UIAnimationParameters::SetStartAnchorPositions(const Engine::RectTransform& rect) {
    StartAnchorMin = rect.anchorMin();
    StartAnchorMax = rect.anchorMax();
}

void UIAnimationParameters::SetEndAnchorPositions(const Engine::RectTransform& rect) {
    EndAnchorMin = rect.anchorMin();
    EndAnchorMax = rect.anchorMax();
}

void UIAnimationParameters::MoveToStartAnchorPositions(Engine::RectTransform& rect) const {
    rect.SetAnchors(StartAnchorMin, StartAnchorMax);
}

void UIAnimationParameters::MoveToEndAnchorPositions(Engine::RectTransform& rect) const {
    rect.SetAnchors(EndAnchorMin, EndAnchorMax);
}

void UIAnimation::Awake() {
    if (Parameters) ParametersSet();
}

void UIAnimation::SetParameters(UIAnimationParameters* parameters) {
    Parameters = parameters;
    ParametersSet();
}

// The canvas group is fetched, or added, only if UseAlpha is already on at this point. Turning it
// on later has no effect until the parameters are set again, because Animate switches it off when
// there is no group.
void UIAnimation::ParametersSet() {
    UIAnimationParameters* parameters = Parameters.Get();
    if (parameters == nullptr || !parameters->UseAlpha) return;
    _canvasGroup = gameObject()->GetOrAddComponent<Engine::CanvasGroup>();
}

Engine::RectTransform* UIAnimation::RectTransform() {
    // Looked up on first use and then kept; the result is null when the object's transform is not
    // a RectTransform.
    if (!_rect) _rect = dynamic_cast<Engine::RectTransform*>(transform());
    return _rect.Get();
}

// Places the rect at the fraction pctComplete of the way along direction, which is end minus
// start. The minimum anchor is moved and the maximum is rebuilt from the interpolated size: going
// from x 0.2 to 0.6, half way gives 0.4, and with a width of 0.3 the maximum is 0.7. The fraction
// is not clamped, so an easing curve may overshoot the end.
void UIAnimation::UpdatePosition(float pctComplete, const Vector2& anchorMin, const Vector2& anchorMax,
                                 const Vector2& direction) {
    Engine::RectTransform* rect = RectTransform();
    UIAnimationParameters* parameters = Parameters.Get();
    if (rect == nullptr || parameters == nullptr) return;
    const float p = pctComplete;
    const Vector2 size{Engine::Mathf::LerpUnclamped(rectPctWidthStart(), rectPctWidthEnd(), p),
                       Engine::Mathf::LerpUnclamped(rectPctHeightStart(), rectPctHeightEnd(), p)};
    if (parameters->UsePath && parameters->OptionalPath) {
        // Sideways to the straight line: the backward axis crossed with the direction.
        const float length = direction.magnitude();
        // A zero direction has no sideways either; this avoids dividing by zero, and the path then
        // adds no offset.
        const Vector2 unit = length > 0 ? direction / length : Vector2{0, 0};
        // For a move to the right, unit is (1, 0) and side is (0, -1), so a path value of 0.1
        // shifts the rect 0.1 down in anchor units.
        const Vector2 side{unit.y, -unit.x};
        const Vector2 min = anchorMin + direction * p + side * parameters->OptionalPath->Evaluate(p);
        // The maximum anchor follows the minimum, keeping the interpolated size.
        rect->SetAnchors(min, min + size);
        return;
    }
    (void)anchorMax;
    // An axis that is not animated keeps its start anchors for the whole run and does not move to
    // the end ones.
    Vector2 min = _startMin, max = _startMax;
    const auto axis = static_cast<eAnimationAxis>(parameters->AnimationAxis);
    if (axis == eAnimationAxis::X || axis == eAnimationAxis::Both) {
        min.x = anchorMin.x + direction.x * p;
        max.x = min.x + size.x;
    }
    if (axis == eAnimationAxis::Y || axis == eAnimationAxis::Both) {
        min.y = anchorMin.y + direction.y * p;
        max.y = min.y + size.y;
    }
    rect->SetAnchors(min, max);
}

void UIAnimation::UpdateAlpha(float pctComplete) {
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) group->SetAlpha(pctComplete);
}

void UIAnimation::OnAnimationComplete() {
    if (!_callback) return;
    // Called through a copy, because the callback may start another Animate, which replaces
    // _callback while it is still running.
    Callback callback = _callback;
    callback(*this);
}

void UIAnimation::SetStartAnchorPositions() {
    if (!Parameters) {
        Engine::Log::Error("Parameters not set");
        return;
    }
    if (Engine::RectTransform* rect = RectTransform()) Parameters->SetStartAnchorPositions(*rect);
}

void UIAnimation::SetEndAnchorPositions() {
    if (!Parameters) {
        Engine::Log::Error("Parameters not set");
        return;
    }
    if (Engine::RectTransform* rect = RectTransform()) Parameters->SetEndAnchorPositions(*rect);
}

void UIAnimation::Animate(bool reverse, Callback onCompleteCallback, bool immediateMode) {
    UIAnimationParameters* parameters = Parameters.Get();
    if (parameters == nullptr) {
        Engine::Log::Error("Parameters not set");
        return;
    }
    if (!_canvasGroup) parameters->UseAlpha = false;

    _callback = std::move(onCompleteCallback);
    // An object that is inactive in the hierarchy goes straight to its end state and reports
    // completion before this call returns.
    const bool immediate = immediateMode || !gameObject()->activeInHierarchy();
    Engine::GameObject* target = gameObject();
    // Stops whatever an earlier call left running on this object. The tweens below all name it as
    // their target so that this can find them.
    Engine::Tween::KillAll(target);

    Engine::RectTransform* rect = RectTransform();
    if (parameters->UsePosition && rect != nullptr) {
        // Starting from the current anchors lets an interrupted move turn round without a jump;
        // reverse still decides which stored state is the end.
        if (parameters->FromCurrentPosition) {
            _startMin = rect->anchorMin();
            _startMax = rect->anchorMax();
        } else {
            _startMin = reverse ? parameters->EndAnchorMin : parameters->StartAnchorMin;
            _startMax = reverse ? parameters->EndAnchorMax : parameters->StartAnchorMax;
        }
        _endMin = reverse ? parameters->StartAnchorMin : parameters->EndAnchorMin;
        _endMax = reverse ? parameters->StartAnchorMax : parameters->EndAnchorMax;
        const Vector2 direction = _endMin - _startMin;
        if (immediate) {
            UpdatePosition(1, _startMin, _startMax, direction);
        } else {
            UpdatePosition(0, _startMin, _startMax, direction);
            // Each step reads _startMin and _startMax from the members; a later call may overwrite
            // them because it has already killed this tween.
            Engine::Tween::Float(0, 1, parameters->PositionDuration,
                                 [this, direction](float p) { UpdatePosition(p, _startMin, _startMax, direction); })
                .SetEase(parameters->AnimationEaseType)
                .SetTarget(target);
        }
    }

    if (parameters->UseAlpha) {
        Engine::CanvasGroup* group = _canvasGroup.Get();
        const float from = parameters->FromCurrentAlpha ? group->alpha()
                                                         : (reverse ? parameters->EndAlpha : parameters->StartAlpha);
        const float to = reverse ? parameters->StartAlpha : parameters->EndAlpha;
        if (immediate) {
            UpdateAlpha(to);
            OnAnimationComplete();
            return;
        }
        UpdateAlpha(0);
        Engine::Tween::Float(from, to, parameters->AlphaDuration, [this](float a) { UpdateAlpha(a); })
            .SetEase(parameters->AnimationEaseType)
            .SetTarget(target);
    }

    if (immediate) {
        OnAnimationComplete();
        return;
    }
    // Completion waits for the longer part: a move of 0.3 with a fade of 0.5 reports after 0.5.
    // PositionDuration counts here even when UsePosition is off.
    const float duration = parameters->UseAlpha ? std::max(parameters->PositionDuration, parameters->AlphaDuration)
                                                : parameters->PositionDuration;
    // This tween changes nothing and serves only as the timer for the completion callback.
    Engine::Tween::Float(0, 1, duration, {}).SetTarget(target).OnComplete([this] { OnAnimationComplete(); });
}

void UIAnimationManager::Awake() { BuildDictionary(); }

void UIAnimationManager::BuildDictionary() {
    _built = true;
    _sequence.clear();
    for (const auto& parameters : PanelParams) {
        UIAnimationParameters* p = parameters.Get();
        if (p == nullptr || !p->TargetPanel) continue;
        UIAnimation* panel = p->TargetPanel.Get();
        // A panel may appear once only, since completion is tracked by panel and one animation
        // holds one set of parameters.
        const bool named = std::any_of(_sequence.begin(), _sequence.end(),
                                       [panel](const Entry& e) { return e.panel.Get() == panel; });
        if (named) {
            Engine::Log::Error("UIAnimationManager " + name() + ": panel " + panel->name() +
                               " is the target of two parameter sets; the first is kept");
            continue;
        }
        _sequence.push_back({panel, p, false});
    }
}

void UIAnimationManager::Animate(bool animateOut, Callback onAllComplete, bool immediateMode) {
    // Covers a call that arrives before Awake has run.
    if (!_built) BuildDictionary();
    OnAllComplete = std::move(onAllComplete);
    // Copies: a panel completing at once may start another Animate on this manager.
    const std::vector<Entry> entries = _sequence;
    // All flags are cleared before any panel starts, because a panel may report from inside the
    // loop below. Flags left from the previous run would make the group look complete too early.
    for (Entry& entry : _sequence) entry.complete = false;
    for (const Entry& entry : entries) {
        UIAnimation* panel = entry.panel.Get();
        if (panel == nullptr) continue;
        panel->SetParameters(entry.parameters.Get());
        panel->Animate(animateOut, [this](UIAnimation& child) { OnChildAnimationComplete(child); }, immediateMode);
    }
}

void UIAnimationManager::OnChildAnimationComplete(UIAnimation& childPanel) {
    // Empty once the group has been reported, so later reports from single panels are ignored.
    if (!OnAllComplete) return;
    auto it = std::find_if(_sequence.begin(), _sequence.end(),
                           [&](const Entry& e) { return e.panel.Get() == &childPanel; });
    if (it == _sequence.end()) return;
    it->complete = true;
    // Panels destroyed during the run count as finished; otherwise the group could never complete.
    const bool all = std::all_of(_sequence.begin(), _sequence.end(),
                                 [](const Entry& e) { return e.complete || !e.panel; });
    if (!all) return;
    // Moved out and cleared before the call, so it fires once per run and may itself start a new
    // Animate with its own callback.
    Callback callback = std::move(OnAllComplete);
    OnAllComplete = nullptr;
    callback(*this);
}

ENGINE_COMPONENT(UIAnimationParameters);
ENGINE_COMPONENT(UIAnimation);
ENGINE_COMPONENT(UIAnimationManager);

} // namespace Brasswick::UI
