#pragma once
// The tasks of state-machine graphs (engine/graph/StateMachineGraph.h): actions
// that a state runs and conditions that its transitions test. Graph files name
// a task by its registered class name and fill its public fields by name, so
// class names, field names and the integer values of enum fields are the file
// format. The constructor gives the defaults of fields a file leaves out.
//
//     class WaitForDoor : public Engine::ActionTask {
//     public:
//         std::string _doorName;
//         float _timeout = 5;
//         ENGINE_JSON_BASE(WaitForDoor, _doorName, _timeout)
//     protected:
//         void OnExecute() override { ... EndAction(true); }
//     };
//     ENGINE_GRAPH_TASK(WaitForDoor);
//
// Life cycle, driven by the StateMachineOwner that runs the graph (main thread):
//  - an action starts (OnExecute) when its state reaches it, gets OnUpdate once
//    per frame while it runs, and ends itself with EndAction; only the first end
//    of a run counts. OnStop runs once per run: when it ends, or when the graph
//    leaves the state (or stops) while it still runs. Routines it starts with
//    StartRoutine belong to the owner component and stop with the run.
//  - a condition is initialised once (OnInit, before its first enable), enabled
//    when its state becomes current (or, for the graph's own transitions, when
//    the graph starts), disabled when the state is left, and answers OnCheck.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/NamedClassRegistry.h"
#include "engine/core/Task.h"
#include "engine/io/JsonRecord.h"

namespace Engine {

class GameObject;
class StateMachineOwner;

class GraphTask {
public:
    virtual ~GraphTask() = default;
    GraphTask(const GraphTask&) = delete;
    GraphTask& operator=(const GraphTask&) = delete;

    // The component running the graph, and its object (whose name identifies the graph in logs).
    StateMachineOwner* owner() const { return _owner; }
    GameObject* ownerObject() const;
    // The registered class name.
    const std::string& taskName() const { return _taskName; }

protected:
    GraphTask() = default;

private:
    friend class StateMachineOwner;
    friend class GraphTasks;
    StateMachineOwner* _owner = nullptr;
    std::string _taskName;
};

enum class ActionStatus { Idle, Running, Success, Failure };

class ActionTask : public GraphTask {
public:
    ActionStatus status() const { return _status; }
    bool isRunning() const { return _status == ActionStatus::Running; }
    // Ends the current run with success or failure; a second end, or one while not running, does nothing.
    void EndAction(bool success);

protected:
    ActionTask() = default;
    virtual void OnExecute() {}
    virtual void OnUpdate() {}
    virtual void OnStop() {}
    // Runs `routine` on the owner component; it is stopped when this run stops.
    Task<void> StartRoutine(Task<void> routine);

private:
    friend class StateMachineOwner;
    void Execute();
    void Update();
    // Ends a running run from outside (the graph left the state).
    void Interrupt();
    void StopRun();

    ActionStatus _status = ActionStatus::Idle;
    std::vector<Task<void>> _routines;
};

class ConditionTask : public GraphTask {
public:
    bool initialized() const { return _initialized; }
    bool enabled() const { return _enabled; }

protected:
    ConditionTask() = default;
    virtual void OnInit() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual bool OnCheck() = 0;

private:
    friend class StateMachineOwner;
    void Enable();
    void Disable();
    bool Check() { return OnCheck(); }

    bool _initialized = false;
    bool _enabled = false;
};

// How a registered task class is made and filled.
struct GraphTaskClass {
    enum class Kind { Action, Condition };
    std::string name;
    const std::type_info* type = nullptr;
    Kind kind = Kind::Action;
    std::unique_ptr<GraphTask> (*create)() = nullptr;
    bool (*readFields)(GraphTask&, const Json::Value&, std::string_view, Serialized::FieldError&) = nullptr;
};

class GraphTasks {
public:
    template <class T>
    static bool Register(std::string name);
    static const GraphTaskClass* Find(std::string_view name);
    static std::vector<std::string> Names();

    // A new task of the class named `className`, its fields read from `fields` (null or
    // absent: the defaults). None when the class is unknown or a field is bad; `error`
    // then names the JSON pointer (relative to the task object) and why.
    static std::unique_ptr<GraphTask> Create(std::string_view className, const Json::Value& fields,
                                             Serialized::FieldError& error);

private:
    static bool AddClass(GraphTaskClass entry);
};

template <class T>
bool GraphTasks::Register(std::string name) {
    static_assert(std::is_base_of_v<ActionTask, T> || std::is_base_of_v<ConditionTask, T>,
                  "ENGINE_GRAPH_TASK needs an ActionTask or ConditionTask class");
    static_assert(std::is_default_constructible_v<T>, "a graph task is created from its class name: it needs a default constructor");
    if constexpr (requires { typename T::EngineJsonSelf; })
        static_assert(Json::IsRecord<T>, "the task inherits a field list but declares none of its own: add ENGINE_JSON_FIELDS(Self, Base, ...)");
    GraphTaskClass entry;
    entry.name = std::move(name);
    entry.type = &typeid(T);
    entry.kind = std::is_base_of_v<ActionTask, T> ? GraphTaskClass::Kind::Action : GraphTaskClass::Kind::Condition;
    entry.create = []() -> std::unique_ptr<GraphTask> { return std::make_unique<T>(); };
    entry.readFields = [](GraphTask& task, const Json::Value& fields, std::string_view className,
                          Serialized::FieldError& error) {
        return Serialized::ReadFields(static_cast<T&>(task), fields, className, error);
    };
    return AddClass(std::move(entry));
}

} // namespace Engine

// In the class's .cpp, at namespace scope, in the class's namespace.
#define ENGINE_GRAPH_TASK(ClassName) ENGINE_GRAPH_TASK_NAMED(ClassName, #ClassName)
#define ENGINE_GRAPH_TASK_NAMED(ClassName, Name)                                                  \
    ENGINE_REGISTRATION_IN_SOURCE_("ENGINE_GRAPH_TASK");                                          \
    [[maybe_unused]] inline const bool ENGINE_COMPONENT_CAT_(engineGraphTaskRegistered_, ClassName) = \
        ::Engine::GraphTasks::Register<ClassName>(Name)
