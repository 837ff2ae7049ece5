/*
 * Creates graph tasks from a registry of named classes and moves them through their states. Create
 * looks the class up, makes the task and fills it from JSON. An action then goes from Execute
 * through Update to EndAction or Interrupt, which both finish in StopRun, while a condition
 * alternates between Enable and Disable.
 */
#include "engine/graph/GraphTask.h"
// The package's own tasks register with the runner.
#include "engine/graph/ComponentFieldCondition.h"

#include "engine/core/GameObject.h"
#include "engine/graph/StateMachineOwner.h"

namespace Engine {

namespace {

// Never destroyed: registrations run while libraries load.
NamedClassRegistry<GraphTaskClass>& R() {
    static auto* registry = new NamedClassRegistry<GraphTaskClass>("GraphTasks", "ENGINE_GRAPH_TASK_NAMED");
    return *registry;
}

} // namespace

GameObject* GraphTask::ownerObject() const { return _owner != nullptr ? _owner->gameObject() : nullptr; }

void ActionTask::EndAction(bool success) {
    if (_status != ActionStatus::Running) return;
    _status = success ? ActionStatus::Success : ActionStatus::Failure;
    StopRun();
}

Task<void> ActionTask::StartRoutine(Task<void> routine) {
    if (owner() == nullptr) return routine;
    Task<void> started = owner()->StartRoutine(std::move(routine));
    // Once a run is over, StopRun has already emptied the list and would not reach this routine,
    // so it is stopped at once.
    if (_status == ActionStatus::Running)
        _routines.push_back(started);
    else
        owner()->StopRoutine(started);
    return started;
}

void ActionTask::Execute() {
    // Set before OnExecute, so an action may call EndAction inside it and finish immediately.
    _status = ActionStatus::Running;
    OnExecute();
}

void ActionTask::Update() {
    if (_status == ActionStatus::Running) OnUpdate();
}

void ActionTask::Interrupt() {
    if (_status != ActionStatus::Running) return;
    // Leaving Running before StopRun turns an EndAction called from OnStop into a no-op, so OnStop
    // cannot run twice.
    _status = ActionStatus::Idle;
    StopRun();
}

void ActionTask::StopRun() {
    // Moved out first, so the loop walks a list that nothing called from StopRoutine can change.
    std::vector<Task<void>> routines = std::move(_routines);
    _routines.clear();
    if (owner() != nullptr)
        for (const Task<void>& routine : routines) owner()->StopRoutine(routine);
    OnStop();
}

void ConditionTask::Enable() {
    if (_enabled) return;
    if (!_initialized) {
        _initialized = true;
        OnInit();
    }
    _enabled = true;
    OnEnable();
}

void ConditionTask::Disable() {
    if (!_enabled) return;
    _enabled = false;
    OnDisable();
}

bool GraphTasks::AddClass(GraphTaskClass entry) { return R().Add(std::move(entry)); }

const GraphTaskClass* GraphTasks::Find(std::string_view name) { return R().Find(name); }

std::vector<std::string> GraphTasks::Names() { return R().Names(); }

std::unique_ptr<GraphTask> GraphTasks::Create(std::string_view className, const Json::Value& fields,
                                              Serialized::FieldError& error) {
    const GraphTaskClass* entry = Find(className);
    if (entry == nullptr) {
        error = {"/task", "unknown task class '" + std::string(className) + "'"};
        return nullptr;
    }
    std::unique_ptr<GraphTask> task = entry->create();
    task->_taskName = entry->name;
    if (fields.is_null()) return task;
    // Graph tasks hold no object references; a graph is data alone.
    Serialized::ReferenceScope noObjects;
    Serialized::FieldError fieldError;
    if (!entry->readFields(*task, fields, entry->name, fieldError)) {
        // Makes the pointer relative to the task object: "/_timeout" from the reader becomes
        // "/fields/_timeout".
        error = {"/fields" + fieldError.pointer, fieldError.message};
        return nullptr;
    }
    return task;
}

} // namespace Engine
