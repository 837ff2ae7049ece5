/*
 * Runs a state machine over controller data: each frame it advances the current state's normalized
 * time, fires the events passed, informs the behaviours and takes at most one transition. Data is
 * accepted only through SetController, which validates and copies it; ApplyDefaults then builds
 * the live parameters and picks the starting state. States are entered through Enter, which runs
 * the exit and enter callbacks. Callbacks may switch states themselves, so FireEvents and Update
 * remember the state they began with and stop when it has changed. _state points into _data, so
 * the two must be replaced together.
 */
#include "engine/animation/Animator.h"

#include "engine/core/Log.h"
#include "engine/assets/Resources.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace Engine {
namespace {

// Bounds the work of one long frame over a very short looping state.
constexpr int MaxLoopsPerFrame = 64;
// currentState returns a reference, so the case without a state needs an object that outlives the
// call.
const std::string NoState;

// Matches exactly, including case. An unknown name gives nullopt, which Validate turns into an
// error.
std::optional<AnimatorParameterType> ParseType(std::string_view type) {
    if (type == "Float") return AnimatorParameterType::Float;
    if (type == "Int") return AnimatorParameterType::Int;
    if (type == "Bool") return AnimatorParameterType::Bool;
    if (type == "Trigger") return AnimatorParameterType::Trigger;
    return std::nullopt;
}

// Such a transition may leave whatever state is playing. A state that is itself named Any can
// therefore not be the source of an ordinary transition.
bool IsAny(std::string_view from) { return from.empty() || from == "Any"; }

// Which condition modes make sense for a parameter type.
bool ModeFits(std::string_view mode, AnimatorParameterType type) {
    const bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    if (mode == "If" || mode == "IfNot") return flag;
    if (mode == "Greater" || mode == "Less") return !flag;
    // Equality is limited to Int because ConditionsHold casts to int for it; a Float of 1.9 would
    // otherwise equal 1.
    if (mode == "Equals" || mode == "NotEqual") return type == AnimatorParameterType::Int;
    return false;
}

} // namespace

// Stops at the first problem; the comma expressions fill `error` and return false in one go. Later
// code relies on a pass: ApplyDefaults dereferences ParseType and uses the first state unchecked,
// and transitions expect their target to exist.
bool AnimatorControllerData::Validate(std::string& error) const {
    std::map<std::string, AnimatorParameterType, std::less<>> types;
    for (const auto& p : _parameters) {
        auto type = ParseType(p._type);
        if (p._name.empty()) return error = "a parameter has no name", false;
        if (!type) return error = "parameter '" + p._name + "' has unknown type '" + p._type + "'", false;
        if (!types.emplace(p._name, *type).second) return error = "parameter '" + p._name + "' is declared twice", false;
    }
    std::set<std::string, std::less<>> states;
    for (const auto& s : _states) {
        if (s._name.empty()) return error = "a state has no name", false;
        // The negated comparison also rejects NaN. A length of 0 is allowed, and Update treats
        // such a state as finished at once.
        if (!(s._length >= 0) || !std::isfinite(s._length))
            return error = "state '" + s._name + "' has an invalid length", false;
        if (!std::isfinite(s._speed)) return error = "state '" + s._name + "' has an invalid speed", false;
        if (!states.insert(s._name).second) return error = "state '" + s._name + "' is declared twice", false;
    }
    if (_states.empty()) return error = "there are no states", false;
    if (!_defaultState.empty() && !states.count(_defaultState))
        return error = "the default state '" + _defaultState + "' does not exist", false;
    for (const auto& t : _transitions) {
        const std::string name = (IsAny(t._from) ? std::string("Any") : t._from) + " -> " + t._to;
        if (!IsAny(t._from) && !states.count(t._from)) return error = "transition " + name + ": no such source state", false;
        if (!states.count(t._to)) return error = "transition " + name + ": no such target state", false;
        // An empty condition list counts as met, so without an exit time the source state would be
        // left on its first update.
        if (!t._hasExitTime && t._conditions.empty())
            return error = "transition " + name + " has neither conditions nor an exit time", false;
        for (const auto& c : t._conditions) {
            auto it = types.find(c._parameter);
            if (it == types.end())
                return error = "transition " + name + ": no parameter '" + c._parameter + "'", false;
            if (!ModeFits(c._mode, it->second))
                return error = "transition " + name + ": mode '" + c._mode + "' does not fit parameter '" +
                               c._parameter + "'",
                       false;
        }
    }
    return true;
}

// Playback isn't carried over: the copy starts again from the controller's defaults. Behaviours
// are shared pointers, so both animators call the same behaviour objects.
Animator::Animator(const Animator& other)
    : SerializedComponent<Animator>(other),
      _controller(other._controller),
      _speed(other._speed),
      _unscaledTime(other._unscaledTime),
      _behaviours(other._behaviours) {
    // The other's _state points into its own data, so the copy takes its own data and finds its
    // state there.
    if (other._data) SetController(*other._data);
}

bool Animator::SetController(const AnimatorControllerData& data) {
    std::string error;
    // Checked before anything changes, so a rejected controller leaves the present one running.
    if (!data.Validate(error)) {
        Log::Error("Animator '" + name() + "': invalid controller: " + error);
        return false;
    }
    // A private copy, so later edits to the caller's data have no effect. _state refers to the
    // replaced data until ApplyDefaults resets it, so nothing should come between the two calls.
    _data = std::make_shared<AnimatorControllerData>(data);
    ApplyDefaults();
    return true;
}

void Animator::ApplyDefaults() {
    _parameters.clear();
    for (const auto& p : _data->_parameters) {
        Parameter param;
        param.type = *ParseType(p._type);
        // A trigger starts unset whatever its default says.
        param.value = param.type == AnimatorParameterType::Trigger ? 0 : p._default;
        // Int parameters share the numeric slot with the other types, so a default of 2.6 is
        // stored as 3.
        if (param.type == AnimatorParameterType::Int) param.value = std::round(param.value);
        _parameters.emplace(p._name, param);
    }
    // Cleared before Enter, so the old state gets no OnStateExit and stateChanged reports no
    // previous state.
    _state = nullptr;
    _normalizedTime = 0;
    // While inactive no state is entered; OnEnable does it later, on finding _state null.
    if (isActiveAndEnabled()) {
        const std::string& first = _data->_defaultState.empty() ? _data->_states.front()._name : _data->_defaultState;
        Enter(FindState(first), 0);
        // Update skips the current frame, so the starting state stays at time 0 until the next
        // one.
        _firstFrame = Time::frameCount() + 1;
    }
}

void Animator::Rebind() {
    if (_data) ApplyDefaults();
}

bool Animator::LoadController(std::string_view resourcePath) {
    auto json = Resources::LoadJson(resourcePath);
    if (!json) {
        Log::Error("Animator '" + name() + "': no controller data at '" + std::string(resourcePath) + "'");
        return false;
    }
    // Parsed into a local, so a missing resource, a parse error or a failed validation all leave
    // the present controller untouched.
    AnimatorControllerData data;
    if (auto result = Json::FromJson(data, *json); !result) {
        Log::Error("Animator '" + name() + "': controller '" + std::string(resourcePath) + "': " + result.error);
        return false;
    }
    return SetController(data);
}

Animator::Parameter* Animator::FindParameter(std::string_view name, AnimatorParameterType type, const char* what) {
    // Reuses the const lookup. Casting const away is fine because this overload is called on a
    // non-const Animator.
    return const_cast<Parameter*>(static_cast<const Animator*>(this)->FindParameter(name, type, what));
}

// The type must match exactly. On a missing name or another type this warns and returns null,
// which makes the setters do nothing and the getters answer false or 0.
const Animator::Parameter* Animator::FindParameter(std::string_view name, AnimatorParameterType type,
                                                   const char* what) const {
    auto it = _parameters.find(name);
    if (it == _parameters.end()) {
        Log::Warning("Animator '" + this->name() + "'." + what + ": parameter '" + std::string(name) +
                     "' does not exist");
        return nullptr;
    }
    if (it->second.type != type) {
        Log::Warning("Animator '" + this->name() + "'." + what + ": parameter '" + std::string(name) +
                     "' has another type");
        return nullptr;
    }
    return &it->second;
}

void Animator::SetTrigger(std::string_view name) {
    // Stays set across frames until a transition naming it is taken, ResetTrigger is called or the
    // defaults are applied again.
    if (auto* p = FindParameter(name, AnimatorParameterType::Trigger, "SetTrigger")) p->value = 1;
}
void Animator::ResetTrigger(std::string_view name) {
    if (auto* p = FindParameter(name, AnimatorParameterType::Trigger, "ResetTrigger")) p->value = 0;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (auto* p = FindParameter(name, AnimatorParameterType::Bool, "SetBool")) p->value = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(std::string_view name) const {
    const auto* p = FindParameter(name, AnimatorParameterType::Bool, "GetBool");
    return p != nullptr && p->value != 0;
}
void Animator::SetInteger(std::string_view name, int value) {
    // The conversion to float is exact for magnitudes up to 16,777,216.
    if (auto* p = FindParameter(name, AnimatorParameterType::Int, "SetInteger")) p->value = static_cast<float>(value);
}
int Animator::GetInteger(std::string_view name) const {
    const auto* p = FindParameter(name, AnimatorParameterType::Int, "GetInteger");
    return p ? static_cast<int>(p->value) : 0;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (auto* p = FindParameter(name, AnimatorParameterType::Float, "SetFloat")) p->value = value;
}
float Animator::GetFloat(std::string_view name) const {
    const auto* p = FindParameter(name, AnimatorParameterType::Float, "GetFloat");
    return p ? p->value : 0.0f;
}
bool Animator::HasParameter(std::string_view name) const { return _parameters.find(name) != _parameters.end(); }

std::vector<AnimatorParameterInfo> Animator::parameters() const {
    std::vector<AnimatorParameterInfo> list;
    if (!_data) return list;
    // Walks the data rather than the live parameters, so the list keeps the declared order.
    for (const auto& p : _data->_parameters) {
        auto it = _parameters.find(p._name);
        if (it == _parameters.end()) continue;
        // A name listed twice is one parameter.
        bool seen = false;
        for (const auto& l : list) seen = seen || l.name == p._name;
        if (!seen) list.push_back({p._name, it->second.type});
    }
    return list;
}

// The pointer refers into _data and is valid only until the controller is replaced.
const AnimatorStateData* Animator::FindState(std::string_view name) const {
    if (!_data) return nullptr;
    for (const auto& s : _data->_states)
        if (s._name == name) return &s;
    return nullptr;
}

bool Animator::HasState(std::string_view stateName) const { return FindState(stateName) != nullptr; }

const std::string& Animator::currentState() const { return _state ? _state->_name : NoState; }

// Returns a snapshot by value, so callbacks can keep using it after the state has changed. Without
// a state it holds the default values.
AnimatorStateInfo Animator::GetCurrentStateInfo() const {
    AnimatorStateInfo info;
    if (_state == nullptr) return info;
    info.name = _state->_name;
    info.tag = _state->_tag;
    info.length = _state->_length;
    info.speed = _state->_speed;
    info.loop = _state->_loop;
    info.normalizedTime = _normalizedTime;
    return info;
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    const AnimatorStateData* state = FindState(stateName);
    if (state == nullptr) {
        Log::Warning("Animator '" + name() + "'.Play: no state '" + std::string(stateName) + "'");
        return;
    }
    // Values above 1 are kept: 1.5 starts a looping state halfway through its second loop.
    if (!std::isfinite(normalizedTime) || normalizedTime < 0) normalizedTime = 0;
    // Playing the current state again restarts it, with its exit and enter callbacks.
    Enter(state, normalizedTime);
}

void Animator::AddBehaviour(std::string_view stateName, std::shared_ptr<StateMachineBehaviour> behaviour) {
    if (!behaviour) {
        Log::Warning("Animator.AddBehaviour: no behaviour; ignored");
        return;
    }
    // The name isn't checked against the controller, so behaviours can be added before one is
    // loaded, and they stay when it is replaced.
    _behaviours[std::string(stateName)].push_back(std::move(behaviour));
}

void Animator::Enter(const AnimatorStateData* state, float normalizedTime) {
    if (state == nullptr) return;
    // A copy, since currentState returns a reference that could change or go away during the
    // callbacks below.
    const std::string from = currentState();
    if (_state != nullptr) {
        const AnimatorStateInfo leaving = GetCurrentStateInfo();
        // Exit callbacks run while the old state is still current. The list is copied first,
        // because a callback may add behaviours to it.
        if (auto it = _behaviours.find(leaving.name); it != _behaviours.end())
            for (auto b : std::vector(it->second)) b->OnStateExit(*this, leaving);
    }
    _state = state;
    _normalizedTime = normalizedTime;
    const AnimatorStateInfo entering = GetCurrentStateInfo();
    if (auto it = _behaviours.find(entering.name); it != _behaviours.end())
        for (auto b : std::vector(it->second)) b->OnStateEnter(*this, entering);
    // Events at the very start fire with the first frame inside the state.
    _eventsArmed = true;
    stateChanged(*this, from, entering.name);
}

// Works in normalized time, where one loop is 1. The span excludes `from` and includes `to`,
// except on the first call after Enter, which includes `from`. Time moving backwards fires
// nothing.
void Animator::FireEvents(float from, float to) {
    if (_state == nullptr || _state->_events.empty() || to < from) return;
    const bool armed = _eventsArmed;
    _eventsArmed = false;
    const AnimatorStateData* state = _state;
    // Copied because a listener may replace the controller, and with it the list being walked.
    const auto events = state->_events;
    const int firstLoop = static_cast<int>(std::floor(from));
    // A state that doesn't loop has only loop 0, so once its time has reached 1 the loop below
    // doesn't run.
    const int lastLoop = state->_loop ? static_cast<int>(std::floor(to)) : 0;
    // Example: from 0.8 to 2.1 with an event at 0.5, loops 0 to 2 give 0.5, 1.5 and 2.5, and only
    // 1.5 fires. After a very long step only the latest loops are reported.
    for (int k = std::max(firstLoop, lastLoop - MaxLoopsPerFrame); k <= lastLoop; ++k) {
        for (const auto& e : events) {
            const float at = static_cast<float>(k) + e._time;
            if (at <= to && (at > from || (armed && at == from))) {
                animationEvent(*this, e._name);
                if (_state != state) return; // a listener switched states
            }
        }
    }
}

// All conditions must hold. An empty list passes, which is how a transition with only an exit time
// gets through.
bool Animator::ConditionsHold(const AnimatorTransitionData& t) const {
    for (const auto& c : t._conditions) {
        auto it = _parameters.find(c._parameter);
        if (it == _parameters.end()) return false;
        const float v = it->second.value;
        if (c._mode == "If") {
            if (v == 0) return false;
        } else if (c._mode == "IfNot") {
            if (v != 0) return false;
        } else if (c._mode == "Greater") {
            if (!(v > c._threshold)) return false;
        } else if (c._mode == "Less") {
            if (!(v < c._threshold)) return false;
        } else if (c._mode == "Equals") {
            // The threshold is rounded, so 2.6 compares as 3.
            if (static_cast<int>(v) != static_cast<int>(std::round(c._threshold))) return false;
        } else if (c._mode == "NotEqual") {
            if (static_cast<int>(v) == static_cast<int>(std::round(c._threshold))) return false;
        } else {
            return false;
        }
    }
    return true;
}

// Clears only the triggers named by the transition taken; others stay set and can start a later
// one.
void Animator::ConsumeTriggers(const AnimatorTransitionData& t) {
    for (const auto& c : t._conditions) {
        auto it = _parameters.find(c._parameter);
        if (it != _parameters.end() && it->second.type == AnimatorParameterType::Trigger) it->second.value = 0;
    }
}

// Takes the first transition that passes, in the order listed, so that order is the priority. At
// most one is taken per call.
bool Animator::TryTransition() {
    if (!_data || _state == nullptr) return false;
    auto passes = [this](const AnimatorTransitionData& t) {
        // Compared with total time, not time within the loop: an exit time of 0.75 keeps passing
        // in later loops, while 1.5 waits until halfway through the second.
        if (t._hasExitTime && _normalizedTime < t._exitTime) return false;
        return ConditionsHold(t);
    };
    // Any-state transitions first; they never re-enter the state already playing.
    for (const auto& t : _data->_transitions) {
        // Without the check on the target, a Bool left true would restart the state every frame.
        if (!IsAny(t._from) || t._to == _state->_name || !passes(t)) continue;
        // Cleared before Enter, so a trigger set again by an enter or exit callback stays set for
        // the next check.
        ConsumeTriggers(t);
        Enter(FindState(t._to), 0);
        return true;
    }
    for (const auto& t : _data->_transitions) {
        // Unlike the any-state case, a transition from a state to itself is allowed here and
        // restarts it.
        if (IsAny(t._from) || t._from != _state->_name || !passes(t)) continue;
        ConsumeTriggers(t);
        Enter(FindState(t._to), 0);
        return true;
    }
    return false;
}

void Animator::EnsureController() {
    // A controller already set takes precedence over the path. Remembering the path tried keeps
    // Update from repeating a failed load and its error every frame; a different path is tried
    // again.
    if (_data || _controller.empty() || _triedController == _controller) return;
    _triedController = _controller;
    LoadController(_controller);
}

void Animator::Awake() { EnsureController(); }

void Animator::OnEnable() {
    _firstFrame = Time::frameCount() + 1;
    // An animator enabled again resumes its state where it stood; one is entered here only if
    // there was none, as when the controller was set while inactive.
    if (_data && _state == nullptr) {
        const std::string& first = _data->_defaultState.empty() ? _data->_states.front()._name : _data->_defaultState;
        Enter(FindState(first), 0);
    }
}

void Animator::Update() {
    EnsureController();
    // Checked after EnsureController, which may just have entered the first state and moved
    // _firstFrame to the next frame.
    if (!_data || _state == nullptr || Time::frameCount() < _firstFrame) return;
    const float delta = (_unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * _speed;
    const float previous = _normalizedTime;
    if (_state->_length > 0) {
        // Example: 0.5 seconds at speed 1 in a state of length 2 adds 0.25.
        _normalizedTime += delta * _state->_speed / _state->_length;
    } else {
        // A state without length counts as played through at once, so exit times up to 1 pass on
        // its first update.
        _normalizedTime = std::max(_normalizedTime, 1.0f);
    }
    // Catches NaN as well as negative values, so playing backwards stops at the start.
    if (!(_normalizedTime >= 0)) _normalizedTime = 0;
    const AnimatorStateData* state = _state;
    FireEvents(previous, _normalizedTime);
    // An event listener switched states. The rest of this frame's work was for the old state, and
    // the new one begins with the next update.
    if (_state != state) return;
    const AnimatorStateInfo info = GetCurrentStateInfo();
    if (auto it = _behaviours.find(info.name); it != _behaviours.end())
        for (auto b : std::vector(it->second)) b->OnStateUpdate(*this, info);
    if (_state != state) return;
    // Runs after the behaviours, so parameters they set in OnStateUpdate count in the same frame.
    TryTransition();
}

ENGINE_COMPONENT(Animator);

} // namespace Engine
