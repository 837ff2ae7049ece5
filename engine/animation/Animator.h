#pragma once
// Animator: a parameter-driven state machine. States have a length in seconds (the
// animation they stand for), a speed and optional named events at normalized times;
// transitions fire on parameter conditions and/or an exit time. Nothing is drawn: the
// state, its normalized time and the events are what game code and tests read.
//
// Data (a resource under Resources/, or code):
//   {"_parameters": [{"_name": "Attack", "_type": "Trigger"}, {"_name": "Speed", "_type": "Float"}],
//    "_states": [{"_name": "Idle", "_length": 1, "_loop": true,
//                 "_events": [{"_time": 0.5, "_name": "Step"}]}],
//    "_defaultState": "Idle",
//    "_transitions": [{"_from": "Idle", "_to": "Attack",
//                      "_conditions": [{"_parameter": "Attack", "_mode": "If"}]},
//                     {"_from": "Attack", "_to": "Idle", "_hasExitTime": true, "_exitTime": 1}]}
// Parameter types: Float, Int, Bool, Trigger. Condition modes: If, IfNot (bools and
// triggers), Greater, Less (floats, ints), Equals, NotEqual (ints). "_from": "Any" (or "")
// is checked from every state first. A trigger stays set until a transition uses it.
// Transitions are checked once per frame, after the state's time moved.
#include "engine/core/LocalEvent.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/io/JsonRecord.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Animator;

struct AnimatorParameterData {
    std::string _name;
    std::string _type = "Float";
    float _default = 0;
    ENGINE_JSON_BASE(AnimatorParameterData, _name, _type, _default)
};

struct AnimatorEventData {
    // Normalized time in the state (0..1).
    float _time = 0;
    std::string _name;
    ENGINE_JSON_BASE(AnimatorEventData, _time, _name)
};

struct AnimatorStateData {
    std::string _name;
    float _length = 1;
    float _speed = 1;
    bool _loop = false;
    std::string _tag;
    std::vector<AnimatorEventData> _events;
    ENGINE_JSON_BASE(AnimatorStateData, _name, _length, _speed, _loop, _tag, _events)
};

struct AnimatorConditionData {
    std::string _parameter;
    std::string _mode = "If";
    float _threshold = 0;
    ENGINE_JSON_BASE(AnimatorConditionData, _parameter, _mode, _threshold)
};

struct AnimatorTransitionData {
    std::string _from;
    std::string _to;
    bool _hasExitTime = false;
    // Normalized time of the source state.
    float _exitTime = 1;
    std::vector<AnimatorConditionData> _conditions;
    ENGINE_JSON_BASE(AnimatorTransitionData, _from, _to, _hasExitTime, _exitTime, _conditions)
};

struct AnimatorControllerData {
    std::vector<AnimatorParameterData> _parameters;
    std::vector<AnimatorStateData> _states;
    std::string _defaultState;
    std::vector<AnimatorTransitionData> _transitions;
    ENGINE_JSON_BASE(AnimatorControllerData, _parameters, _states, _defaultState, _transitions)

    // Checks names, types and modes; false with `error` saying what is wrong.
    bool Validate(std::string& error) const;
};

struct AnimatorStateInfo {
    std::string name;
    std::string tag;
    float length = 0;
    float speed = 1;
    bool loop = false;
    // Grows past 1: its whole part counts the loops played.
    float normalizedTime = 0;
    bool IsName(std::string_view n) const { return name == n; }
    bool IsTag(std::string_view t) const { return tag == t; }
};

// Code attached to a state: enter and exit once per visit, update every frame inside.
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) { (void)animator, (void)state; }
    virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) { (void)animator, (void)state; }
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& state) { (void)animator, (void)state; }
};

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

// One parameter of a live animator: its name and kind.
struct AnimatorParameterInfo {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
};

class Animator : public SerializedComponent<Animator> {
public:
    // A resource path of controller data, loaded when the animator wakes.
    std::string _controller;
    float _speed = 1;
    bool _unscaledTime = false;
    ENGINE_JSON_BASE(Animator, _controller, _speed, _unscaledTime)

    // from, to
    LocalEvent<void(Animator&, const std::string&, const std::string&)> stateChanged;
    // A state's event was passed: its name.
    LocalEvent<void(Animator&, const std::string&)> animationEvent;

    Animator() = default;
    Animator(const Animator& other);

    // Replaces the controller (invalid data is logged and leaves none); enters the default
    // state at once when the animator is live.
    bool SetController(const AnimatorControllerData& data);
    bool LoadController(std::string_view resourcePath);
    bool HasController() const { return _data != nullptr; }
    // Back to the controller's defaults: parameters at their authored values, no trigger set,
    // and the default state entered from its start when the animator is live.
    void Rebind();

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    bool HasParameter(std::string_view name) const;
    // Every parameter of the controller, in the controller's order (empty without one).
    std::vector<AnimatorParameterInfo> parameters() const;

    // Switches to the state now (exit, then enter), at a normalized time.
    void Play(std::string_view stateName, float normalizedTime = 0);
    bool HasState(std::string_view stateName) const;
    // The current state; empty name when there is none.
    AnimatorStateInfo GetCurrentStateInfo() const;
    const std::string& currentState() const;

    void SetSpeed(float speed) { _speed = speed; }
    float speed() const { return _speed; }

    // Shared: the same behaviour object may serve several states or animators.
    void AddBehaviour(std::string_view stateName, std::shared_ptr<StateMachineBehaviour> behaviour);
    template <class T>
    T* GetBehaviour() const {
        for (const auto& [state, list] : _behaviours)
            for (const auto& b : list)
                if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    struct Parameter {
        AnimatorParameterType type = AnimatorParameterType::Float;
        float value = 0;
    };

    const AnimatorStateData* FindState(std::string_view name) const;
    Parameter* FindParameter(std::string_view name, AnimatorParameterType type, const char* what);
    const Parameter* FindParameter(std::string_view name, AnimatorParameterType type, const char* what) const;
    bool ConditionsHold(const AnimatorTransitionData& t) const;
    void ConsumeTriggers(const AnimatorTransitionData& t);
    void Enter(const AnimatorStateData* state, float normalizedTime);
    void FireEvents(float from, float to);
    bool TryTransition();
    void ApplyDefaults();
    // Loads `_controller` once per path when no controller is set (data written after waking).
    void EnsureController();

    std::shared_ptr<const AnimatorControllerData> _data;
    std::map<std::string, Parameter, std::less<>> _parameters;
    std::map<std::string, std::vector<std::shared_ptr<StateMachineBehaviour>>, std::less<>> _behaviours;
    const AnimatorStateData* _state = nullptr;
    float _normalizedTime = 0;
    bool _eventsArmed = true;
    int64_t _firstFrame = 0;
    std::string _triedController;
};

} // namespace Engine
