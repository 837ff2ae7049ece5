/*
 * Advances a clock each frame and pushes what belongs to that time onto objects. Update works out
 * the step, fires the markers it crosses, then stores the new time and calls Evaluate, which sets
 * activations, code clips and property tracks in that order. Tracks are resolved from names to
 * live components only when first shown after a Play or an added track. Listeners may pause or
 * stop the timeline in the middle of a step, so Update checks the state again after firing
 * markers. Stopping by any route goes through StopAt, which resets the clock and releases the
 * waiting tasks.
 */
#include "engine/animation/Timeline.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace Engine {
namespace {

// Float frame lengths that nominally reach the end count as reaching it.
constexpr double Tolerance = 1e-6;
// A huge frame over a short looping timeline shows a bounded number of loops.
constexpr int MaxLoopsPerFrame = 64;

} // namespace

// The order matters: ShowTracks subtracts the X entry of a group to get the axis index, and
// IsColor tests the range from ColorR to ColorA. Keep each group together and in x, y, z order.
enum class Timeline::TrackProperty {
    AnchoredX, AnchoredY,
    PositionX, PositionY, PositionZ,
    ScaleX, ScaleY, ScaleZ,
    EulerX, EulerY, EulerZ,
    Alpha,
    ColorR, ColorG, ColorB, ColorA,
    Active,
};

namespace {

using Property = Timeline::TrackProperty;

struct PropertyName {
    std::string_view name;
    Property property;
};

// Maps the text in a track to its property. The size is spelled out and must grow with the list,
// as spare elements would be default entries that mean AnchoredX.
constexpr std::array<PropertyName, 17> PropertyNames{{
    {"anchoredPosition.x", Property::AnchoredX}, {"anchoredPosition.y", Property::AnchoredY},
    {"localPosition.x", Property::PositionX},    {"localPosition.y", Property::PositionY},
    {"localPosition.z", Property::PositionZ},    {"localScale.x", Property::ScaleX},
    {"localScale.y", Property::ScaleY},          {"localScale.z", Property::ScaleZ},
    {"localEulerAngles.x", Property::EulerX},    {"localEulerAngles.y", Property::EulerY},
    {"localEulerAngles.z", Property::EulerZ},    {"alpha", Property::Alpha},
    {"color.r", Property::ColorR},               {"color.g", Property::ColorG},
    {"color.b", Property::ColorB},               {"color.a", Property::ColorA},
    {"active", Property::Active},
}};

bool IsColor(Property p) { return p >= Property::ColorR && p <= Property::ColorA; }

// Component `index` (0 x, 1 y, 2 z) of a vector set to `value`.
template <class V>
V WithAxis(V v, int index, float value) {
    // A two-component vector has no z, so the last branch is compiled out for it and index 2
    // leaves it unchanged.
    if (index == 0) v.x = value;
    else if (index == 1) v.y = value;
    else if constexpr (requires { v.z; }) v.z = value;
    return v;
}

Color WithChannel(Color c, Property p, float value) {
    switch (p) {
    case Property::ColorR: c.r = value; break;
    case Property::ColorG: c.g = value; break;
    case Property::ColorB: c.b = value; break;
    default: c.a = value; break;
    }
    return c;
}

// Keys are sorted; the ends hold outside them. `stepped` keeps each key's value until the next.
float EvaluateKeys(const std::vector<TimelineKey>& keys, Ease ease, bool stepped, float time) {
    // The list must not be empty, which BindTrack ensures. These two returns also guarantee that
    // the search below finds a key with another one before it.
    if (time <= keys.front()._time) return keys.front()._value;
    if (time >= keys.back()._time) return keys.back()._value;
    // Finds the first key strictly later than the time. With keys (0, 10) and (2, 30), a linear
    // ease and time 0.5, the fraction is 0.25 and the result 15. Where inner keys share a time,
    // the last of them becomes the start of the next stretch, so the value jumps there.
    auto later = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const TimelineKey& k) { return t < k._time; });
    const TimelineKey& a = *(later - 1);
    const TimelineKey& b = *later;
    const float span = b._time - a._time;
    if (stepped || !(span > 0)) return stepped ? a._value : b._value;
    return a._value + (b._value - a._value) * Easing::Evaluate(ease, (time - a._time) / span);
}

} // namespace

void Timeline::Play() {
    if (_state == TimelineState::Playing) return;
    if (_state == TimelineState::Paused) {
        Resume();
        return;
    }
    _state = TimelineState::Playing;
    // Update ignores frames before this one, so the start pose is held for the rest of the current
    // frame.
    _firstFrame = Time::frameCount() + 1;
    // Steps leave out their starting time, so a marker at exactly 0 needs this flag to fire on the
    // first step. A start from a later time, set beforehand, does not arm it.
    _armStart = _time <= 0;
    // Objects may have come or gone since the last play.
    _bindings.bound = false;
    // Comes before the notification, so listeners find the objects already in their starting pose.
    Evaluate();
    played(*this);
}

void Timeline::Stop() {
    if (_state == TimelineState::Stopped) return;
    StopAt(0, true);
}

void Timeline::StopAt(double time, bool fire) {
    // The state changes before anyone is told, so a listener sees a stopped timeline and can call
    // Play again. Nothing is evaluated here, which is why objects keep their last pose.
    _state = TimelineState::Stopped;
    _time = time;
    _armStart = true;
    // Taken first: a listener may destroy this timeline.
    auto waiters = std::move(_stopWaiters.items);
    _stopWaiters.items.clear();
    if (fire) stopped(*this);
    // Only the local list is used after the event, never a member.
    for (const auto& waiter : waiters) waiter.TrySetResult();
}

Task<void> Timeline::WaitForStop() {
    if (_state == TimelineState::Stopped) return Task<void>::CompletedTask();
    TaskCompletionSource<void> source;
    source.BindToRunningCoroutine();
    _stopWaiters.items.push_back(source);
    return source.Task();
}

void Timeline::Pause() {
    if (_state != TimelineState::Playing) return;
    _state = TimelineState::Paused;
    paused(*this);
}

void Timeline::Resume() {
    if (_state != TimelineState::Paused) return;
    _state = TimelineState::Playing;
    // The start flag is not touched, so a timeline paused before its first step still fires its
    // markers at 0.
    _firstFrame = Time::frameCount() + 1;
    played(*this);
}

void Timeline::SetTime(double seconds) {
    if (!std::isfinite(seconds)) {
        Log::Warning("Timeline.SetTime: not a finite time; ignored");
        return;
    }
    // The duration is a public field and may be negative; clamp needs an upper bound that is not
    // below the lower one.
    _time = std::clamp(seconds, 0.0, static_cast<double>(std::max(0.0f, _duration)));
    // Only a jump to 0 arms its own time. After a jump to 2, a marker at exactly 2 stays silent,
    // as the next step starts just after it.
    _armStart = _time <= 0;
    Evaluate();
}

void Timeline::SetDuration(float seconds) {
    // Written as a negated comparison so that NaN is refused too. The current time is not pulled
    // back: if it lies beyond the new duration, the next Update treats the end as reached.
    if (!(seconds >= 0) || !std::isfinite(seconds)) {
        Log::Warning("Timeline.SetDuration: " + std::to_string(seconds) + " is not a valid duration; using 0");
        seconds = 0;
    }
    _duration = seconds;
}

void Timeline::AddMarker(float time, std::string name) {
    // Inserting after equal times keeps markers at the same time in the order they were added.
    auto at = std::upper_bound(_markers.begin(), _markers.end(), time,
                               [](float t, const TimelineMarker& m) { return t < m._time; });
    _markers.insert(at, TimelineMarker{time, std::move(name)});
}

void Timeline::AddActivation(GameObject* target, float start, float end) {
    if (target == nullptr) {
        Log::Warning("Timeline.AddActivation: no target; ignored");
        return;
    }
    _activations.push_back(TimelineActivation{start, end, Ref<GameObject>(target)});
}

void Timeline::AddClip(float start, float length, std::function<void(float)> apply) {
    if (!apply) {
        Log::Warning("Timeline.AddClip: no function; ignored");
        return;
    }
    // The final -1 means never shown, which lets Evaluate tell a fresh clip from one that was left
    // at progress 0.
    _clips.push_back(CodeClip{start, std::max(0.0f, length), std::move(apply), -1});
}

void Timeline::AddTrack(TimelineTrack track) {
    _tracks.push_back(std::move(track));
    _bindings.bound = false;
}

// Resolves one track in three stages: property name, target component, then motion. On failure
// `error` says why and `out` may be half filled, so the caller must discard it.
bool Timeline::BindTrack(size_t index, BoundTrack& out, std::string& error) const {
    const TimelineTrack& track = _tracks[index];
    const auto named = std::find_if(PropertyNames.begin(), PropertyNames.end(),
                                    [&](const PropertyName& p) { return p.name == track._property; });
    if (named == PropertyNames.end()) {
        error = "unknown property";
        return false;
    }
    out.property = named->property;

    Transform* root = transform();
    Transform* at = track._target.empty() ? root : root->Find(track._target);
    if (at == nullptr) {
        error = "no object at that path";
        return false;
    }
    switch (out.property) {
    case Property::AnchoredX:
    case Property::AnchoredY: {
        auto* rect = dynamic_cast<RectTransform*>(at);
        if (rect == nullptr) {
            error = "the target has no RectTransform";
            return false;
        }
        // ShowTracks casts this back with static_cast, so the type stored for each property here
        // must match the cast made there.
        out.target = Ref<Object>(rect);
        break;
    }
    case Property::Alpha: {
        auto* group = at->gameObject()->GetComponent<CanvasGroup>();
        if (group == nullptr) {
            error = "the target has no CanvasGroup";
            return false;
        }
        out.target = Ref<Object>(group);
        break;
    }
    case Property::Active: out.target = Ref<Object>(at->gameObject()); break;
    default:
        if (IsColor(out.property)) {
            Component* coloured = at->gameObject()->GetComponent<Graphic>();
            // A Graphic wins when the object has both. Either type may end up in the reference, so
            // the colour branch of ShowTracks has to test which one it got.
            if (coloured == nullptr) coloured = at->gameObject()->GetComponent<SpriteRenderer>();
            if (coloured == nullptr) {
                error = "the target has no Graphic or SpriteRenderer";
                return false;
            }
            out.target = Ref<Object>(coloured);
        } else {
            out.target = Ref<Object>(at);
        }
        break;
    }

    if (track._curve) {
        if (!track._keys.empty()) {
            error = "give either keys or a curve, not both";
            return false;
        }
        if (track._curve->keys().empty()) {
            error = "the curve has no keys";
            return false;
        }
        // Building from the keys alone does not carry the wrap modes over, so they are copied
        // separately. The copy is checked again because it can hold fewer keys than its source.
        out.curve = AnimationCurve(track._curve->keys());
        out.curve->_preWrapMode = track._curve->_preWrapMode;
        out.curve->_postWrapMode = track._curve->_postWrapMode;
        if (out.curve->keys().empty()) {
            error = "the curve has no finite keys";
            return false;
        }
        return true;
    }
    const auto ease = Easing::Parse(track._ease);
    if (!ease) {
        error = "unknown ease '" + track._ease + "'";
        return false;
    }
    out.ease = *ease;
    // This must come before the sort, since a NaN time would break the ordering that the sort
    // relies on.
    for (const TimelineKey& k : track._keys) {
        if (!std::isfinite(k._time) || !std::isfinite(k._value)) {
            error = "a key needs a finite time and value";
            return false;
        }
    }
    if (track._keys.empty()) {
        error = "no keys";
        return false;
    }
    out.keys = track._keys;
    // Stable, so keys with equal times keep their written order. Writing (1, 5) and then (1, 9)
    // makes the value arrive at 5 and continue from 9.
    std::stable_sort(out.keys.begin(), out.keys.end(),
                     [](const TimelineKey& a, const TimelineKey& b) { return a._time < b._time; });
    return true;
}

void Timeline::BindTracks() {
    // Set even if some tracks fail, so a broken track is not looked up again every frame but only
    // at the next Play or AddTrack.
    _bindings.bound = true;
    _bindings.items.clear();
    // Growing the list keeps the flags already set, so replaying does not log the same track index
    // again.
    _bindings.reported.resize(_tracks.size(), false);
    for (size_t i = 0; i < _tracks.size(); ++i) {
        BoundTrack bound;
        std::string error;
        if (BindTrack(i, bound, error)) {
            _bindings.items.push_back(std::move(bound));
            continue;
        }
        if (_bindings.reported[i]) continue;
        _bindings.reported[i] = true;
        const TimelineTrack& t = _tracks[i];
        Log::Error("Timeline on '" + gameObject()->name() + "': track " + std::to_string(i) + " (target \"" +
                   t._target + "\", property \"" + t._property + "\"): " + error + "; the track is skipped");
    }
}

void Timeline::ShowTracks() {
    if (_tracks.empty()) return;
    // The size comparison notices tracks added to or removed from the public list directly. An
    // edit that keeps the count is picked up at the next Play.
    if (!_bindings.bound || _bindings.reported.size() != _tracks.size()) BindTracks();
    const float at = static_cast<float>(_time);
    // By index: switching an object on or off runs its hooks, which may replay this timeline.
    for (size_t i = 0; i < _bindings.items.size(); ++i) {
        const BoundTrack& b = _bindings.items[i];
        Object* target = b.target.Get();
        if (target == nullptr) continue;
        const bool stepped = b.property == Property::Active;
        const float value = b.curve ? b.curve->Evaluate(at) : EvaluateKeys(b.keys, b.ease, stepped, at);
        switch (b.property) {
        case Property::AnchoredX:
        case Property::AnchoredY: {
            auto* rect = static_cast<RectTransform*>(target);
            // Reads the whole vector and replaces one component, so separate x and y tracks can
            // drive the same object without undoing each other.
            rect->SetAnchoredPosition(WithAxis(rect->anchoredPosition(), b.property == Property::AnchoredX ? 0 : 1, value));
            break;
        }
        case Property::PositionX:
        case Property::PositionY:
        case Property::PositionZ: {
            auto* t = static_cast<Transform*>(target);
            const int axis = static_cast<int>(b.property) - static_cast<int>(Property::PositionX);
            t->SetLocalPosition(WithAxis(t->localPosition(), axis, value));
            break;
        }
        case Property::ScaleX:
        case Property::ScaleY:
        case Property::ScaleZ: {
            auto* t = static_cast<Transform*>(target);
            const int axis = static_cast<int>(b.property) - static_cast<int>(Property::ScaleX);
            t->SetLocalScale(WithAxis(t->localScale(), axis, value));
            break;
        }
        case Property::EulerX:
        case Property::EulerY:
        case Property::EulerZ: {
            auto* t = static_cast<Transform*>(target);
            const int axis = static_cast<int>(b.property) - static_cast<int>(Property::EulerX);
            t->SetLocalEulerAngles(WithAxis(t->localEulerAngles(), axis, value));
            break;
        }
        case Property::Alpha: static_cast<CanvasGroup*>(target)->SetAlpha(value); break;
        case Property::ColorR:
        case Property::ColorG:
        case Property::ColorB:
        case Property::ColorA:
            if (auto* graphic = dynamic_cast<Graphic*>(target)) {
                graphic->SetColor(WithChannel(graphic->color(), b.property, value));
            } else if (auto* sprite = dynamic_cast<SpriteRenderer*>(target)) {
                sprite->SetColor(WithChannel(sprite->color(), b.property, value));
            }
            break;
        case Property::Active: {
            auto* go = static_cast<GameObject*>(target);
            const bool active = value >= 0.5f;
            // Calling only on a change avoids running the object's hooks every frame. It is also
            // the last step for this item, because a hook may rebind the tracks and leave `b`
            // dangling.
            if (go->activeSelf() != active) go->SetActive(active);
            break;
        }
        }
    }
}

void Timeline::Evaluate() {
    // Activations go first, so an `active` track on the same object has the final say.
    for (const TimelineActivation& a : _activations) {
        GameObject* target = a._target.Get();
        if (target == nullptr) continue;
        // The end is exclusive: a range of 1 to 3 is on at 1 and off at 3. One that ends at the
        // duration is therefore off in the final pose.
        const bool active = _time >= a._start && _time < a._end;
        if (target->activeSelf() != active) target->SetActive(active);
    }
    for (CodeClip& c : _clips) {
        const double end = static_cast<double>(c.start) + c.length;
        float progress;
        if (_time < c.start) {
            // Before its start, a clip is called only if it had moved past 0. When a loop returns
            // from 4.5 to 0.1, a clip covering 2 to 4 gets 0 once.
            if (!(c.shown > 0)) continue;
            progress = 0;
        } else if (_time > end) {
            // A clip that a long frame jumped over was never shown, so it still gets its final 1.
            if (c.shown == 1) continue;
            progress = 1;
        } else {
            // Start 2, length 4 and time 3 give 0.25. A clip without length counts as finished at
            // its start.
            progress = c.length > 0 ? static_cast<float>((_time - c.start) / c.length) : 1.0f;
        }
        // Stored before the call, so an `apply` that moves the timeline and evaluates again sees
        // the current value.
        c.shown = progress;
        c.apply(progress);
    }
    ShowTracks();
}

// Covers times after `from` up to and including `to`, so a marker on the border of two steps fires
// in the first one only. The early break needs `_markers` to be in time order, however it was
// filled.
void Timeline::FireMarkers(double from, double to, bool includeFrom) {
    if (_markers.empty()) return;
    const auto markers = _markers; // listeners may add markers
    for (const TimelineMarker& m : markers) {
        if (m._time > to) break;
        if (m._time > from || (includeFrom && m._time == from)) {
            signalled(*this, m._name);
            if (_state != TimelineState::Playing) return;
        }
    }
}

void Timeline::OnEnable() {
    // Plays automatically once per object; enabling it again later does not restart it.
    if (_playOnAwake && !_autoPlayed) {
        _autoPlayed = true;
        Play();
    }
}

void Timeline::OnDisable() {
    // The check keeps an idle timeline from announcing a stop when it is disabled.
    if (_state != TimelineState::Stopped) StopAt(0, true);
}

void Timeline::Update() {
    if (_state != TimelineState::Playing || Time::frameCount() < _firstFrame) return;
    const double delta = _unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    const double length = std::max(0.0f, _duration);
    double previous = _time;
    double next = previous + delta;
    // Read and cleared before any listener runs, so a listener that rewinds to 0 can arm it again
    // without losing that.
    const bool arm = _armStart;
    _armStart = false;

    // With duration 1, a step to 0.9999995 already counts as the end rather than leaving a sliver
    // for another frame.
    if (next + Tolerance < length) {
        FireMarkers(previous, next, arm);
        if (_state != TimelineState::Playing) return;
        _time = next;
        Evaluate();
        return;
    }

    switch (_wrapMode) {
    case TimelineWrapMode::None:
        FireMarkers(previous, length, arm);
        if (_state != TimelineState::Playing) return;
        _time = length;
        Evaluate();
        // A clip or an object hook may have stopped the timeline during Evaluate, and `stopped`
        // must not fire twice.
        if (_state == TimelineState::Playing) StopAt(0, true);
        return;
    case TimelineWrapMode::Hold:
        // Once held at the end, no more markers fire. The start flag covers a zero duration, where
        // a marker at 0 still has to fire once.
        if (previous < length || arm) FireMarkers(previous, length, arm);
        if (_state != TimelineState::Playing) return;
        _time = length;
        Evaluate();
        return;
    case TimelineWrapMode::Loop: {
        // Subtracting a zero length would never bring the time below the end.
        if (length <= 0) {
            Log::Warning("Timeline: a looping timeline needs a positive duration; stopping");
            StopAt(0, true);
            return;
        }
        bool includeFrom = arm;
        // With length 1, a step from 0.8 to 3.3 fires the rest of the first pass, two full passes,
        // and then 0 to 0.3. Objects are shown only at the final time, not once per pass.
        for (int loops = 0; next + Tolerance >= length; ++loops) {
            FireMarkers(previous, length, includeFrom);
            if (_state != TimelineState::Playing) return;
            // The tolerance can let in a time slightly below the length, which would otherwise
            // turn negative here.
            next = std::max(0.0, next - length);
            // Past the limit the remaining whole loops are dropped along with their markers,
            // keeping only the position within the loop.
            if (loops >= MaxLoopsPerFrame) next = std::fmod(next, length);
            previous = 0;
            includeFrom = true;
        }
        FireMarkers(0, next, true);
        if (_state != TimelineState::Playing) return;
        _time = next;
        Evaluate();
        return;
    }
    }
}

ENGINE_COMPONENT(Timeline);

} // namespace Engine
