/*
 * Builds live tasks from a graph asset and steps them once per Update. SwitchGraph stops the old
 * run, has MakeRun create the new one and enters its start state; Update then drives the actions,
 * Advance decides whether the state has finished, and TestTransitions may move on. Task hooks can
 * replace or stop the run at nearly every step, so after a hook the code asks Alive whether its
 * run is still the one in `_run`, and a false result travels up until the whole step is abandoned.
 */
#include "engine/graph/StateMachineOwner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Engine {

// Copies the graph reference but not the run or the onGraphEnded listeners, so the copy starts
// with no graph running and makes its own tasks.
StateMachineOwner::StateMachineOwner(const StateMachineOwner& other) : ComponentImpl(other), _graph(other._graph) {}

StateMachineOwner::~StateMachineOwner() = default;

const StateMachineGraph* StateMachineOwner::graph() const { return _run ? _run->graph.get() : nullptr; }

std::string StateMachineOwner::currentState() const {
    // `current` is still -1 while SwitchGraph enables the graph's own conditions, so a hook asking
    // then gets an empty name.
    if (!_run || _run->current < 0) return {};
    return _run->graph->states[static_cast<std::size_t>(_run->current)].name;
}

bool StateMachineOwner::currentStateFinished() const { return _run && _run->finished; }

ActionTask* StateMachineOwner::FindAction(std::string_view stateName, std::size_t index) const {
    if (!_run) return nullptr;
    const int s = _run->graph->FindState(stateName);
    if (s < 0) return nullptr;
    const auto& actions = _run->states[static_cast<std::size_t>(s)].actions;
    return index < actions.size() ? actions[index].get() : nullptr;
}

ConditionTask* StateMachineOwner::FindCondition(std::string_view stateName, std::size_t transition,
                                                std::size_t index) const {
    if (!_run) return nullptr;
    const std::vector<Transition>* transitions = &_run->transitions;
    if (!stateName.empty()) {
        const int s = _run->graph->FindState(stateName);
        if (s < 0) return nullptr;
        transitions = &_run->states[static_cast<std::size_t>(s)].transitions;
    }
    if (transition >= transitions->size()) return nullptr;
    const auto& conditions = (*transitions)[transition].conditions;
    return index < conditions.size() ? conditions[index].get() : nullptr;
}

std::string StateMachineOwner::Describe(const Run& run) const {
    return "StateMachineOwner " + gameObject()->name() + ": graph " + run.graph->DisplayName();
}

template <class T>
std::unique_ptr<T> StateMachineOwner::MakeTask(const GraphTaskEntry& declared, const std::string& pointer,
                                               const StateMachineGraph& graph) {
    Serialized::FieldError error;
    std::unique_ptr<GraphTask> made = GraphTasks::Create(declared.task, declared.fields, error);
    // On a successful cast both pointers briefly own one object, and release() below leaves `task`
    // as the sole owner. On a failed cast `made` keeps the object and frees it on return.
    std::unique_ptr<T> task(dynamic_cast<T*>(made.get()));
    if (task) {
        made.release();
        task->_owner = this;
        return task;
    }
    if (made) error = {"/task", "'" + declared.task + "' is not " + (std::is_same_v<T, ActionTask> ? "an action" : "a condition")};
    Log::Error("StateMachineOwner " + gameObject()->name() + ": graph " + graph.DisplayName() + ": " + pointer +
               error.pointer + ": " + error.message);
    return nullptr;
}

bool StateMachineOwner::MakeTransitions(const std::vector<GraphTransition>& declared, const StateMachineGraph& graph,
                                        std::vector<Transition>& out, const std::string& pointer) {
    for (std::size_t t = 0; t < declared.size(); ++t) {
        Transition transition;
        transition.target = graph.FindState(declared[t].target);
        // A transition without conditions would hold on the first test and cut the state short, so
        // it is made to wait for the finish.
        transition.finishedOnly = declared[t].finishedOnly || declared[t].conditions.empty();
        if (transition.target < 0) {
            Log::Error(Describe(*_run) + ": " + pointer + "/" + std::to_string(t) + "/target: no state named '" +
                       declared[t].target + "'");
            return false;
        }
        for (std::size_t c = 0; c < declared[t].conditions.size(); ++c) {
            auto condition = MakeTask<ConditionTask>(
                declared[t].conditions[c], pointer + "/" + std::to_string(t) + "/conditions/" + std::to_string(c), graph);
            if (!condition) return false;
            transition.conditions.push_back(std::move(condition));
        }
        out.push_back(std::move(transition));
    }
    return true;
}

// Returns null at the first task or target that cannot be made. The new run sits in `_run` only
// while it is built, because MakeTransitions logs through it; no hook of this file's own calling
// starts a task here.
std::shared_ptr<StateMachineOwner::Run> StateMachineOwner::MakeRun(std::shared_ptr<const StateMachineGraph> graph) {
    auto run = std::make_shared<Run>();
    run->graph = graph;
    // Describe() reads the graph name through _run while the run is being made.
    std::shared_ptr<Run> previous = std::exchange(_run, run);
    bool ok = graph->StartIndex() >= 0;
    if (!ok) Log::Error(Describe(*run) + ": /start: no state named '" + graph->start + "'");
    ok = ok && MakeTransitions(graph->transitions, *graph, run->transitions, "/transitions");
    for (std::size_t s = 0; ok && s < graph->states.size(); ++s) {
        const GraphState& declared = graph->states[s];
        State state;
        state.parallel = declared.parallel;
        const std::string at = "/states/" + std::to_string(s);
        for (std::size_t a = 0; ok && a < declared.actions.size(); ++a) {
            auto action = MakeTask<ActionTask>(declared.actions[a], at + "/actions/" + std::to_string(a), *graph);
            ok = action != nullptr;
            if (ok) state.actions.push_back(std::move(action));
        }
        ok = ok && MakeTransitions(declared.transitions, *graph, state.transitions, at + "/transitions");
        run->states.push_back(std::move(state));
    }
    _run = std::move(previous);
    return ok ? run : nullptr;
}

bool StateMachineOwner::SwitchGraph(std::shared_ptr<const StateMachineGraph> graph) {
    StopGraph();
    if (!graph) {
        Log::Error("StateMachineOwner " + gameObject()->name() + ": no graph to switch to");
        return false;
    }
    std::shared_ptr<Run> run = MakeRun(std::move(graph));
    if (!run) return false;
    // Installed before any Enable call, so hooks see the new run and Alive can compare against it.
    // The local pointer keeps the run in existence if a hook replaces it.
    _run = run;
    for (Transition& transition : run->transitions) {
        for (auto& condition : transition.conditions) {
            condition->Enable();
            // Still true: the tasks were made and the graph was started, and a hook has since
            // stopped or replaced it.
            if (!Alive(run.get())) return true;
        }
    }
    EnterState(*run, run->graph->StartIndex());
    return true;
}

void StateMachineOwner::StopGraph() {
    // `_run` is emptied before the stop hooks run, so a hook that calls StopGraph again returns at
    // once, and any Advance or EnterState further up the stack finds Alive false.
    std::shared_ptr<Run> run = std::move(_run);
    _run.reset();
    if (!run) return;
    // A graph stopped while its own conditions were being enabled has not entered a state, so
    // there is none to leave.
    if (run->current >= 0) LeaveState(*run);
    for (Transition& transition : run->transitions)
        for (auto& condition : transition.conditions) condition->Disable();
}

bool StateMachineOwner::EnterState(Run& run, int index) {
    run.current = index;
    run.next = 0;
    run.finished = false;
    run.stateSeconds = 0;
    run.longStateLogged = false;
    State& state = run.states[static_cast<std::size_t>(index)];
    // Conditions are enabled before the first action executes, so they are already active for
    // whatever that action sets off.
    for (Transition& transition : state.transitions) {
        for (auto& condition : transition.conditions) {
            condition->Enable();
            if (!Alive(&run)) return false;
        }
    }
    if (state.actions.empty()) {
        run.finished = true;
        return true;
    }
    if (state.parallel) {
        for (auto& action : state.actions) {
            action->Execute();
            if (!Alive(&run)) return false;
        }
        // Actions may have ended inside Execute, so the finish is worked out now and not a frame
        // later.
        return Advance(run);
    }
    state.actions.front()->Execute();
    if (!Alive(&run)) return false;
    return Advance(run);
}

void StateMachineOwner::LeaveState(Run& run) {
    State& state = run.states[static_cast<std::size_t>(run.current)];
    // Interrupt goes to all the state's actions, including those a sequential state never reached.
    // The loop does not stop if a hook replaces the run; TestTransitions checks for that
    // afterwards.
    for (auto& action : state.actions) action->Interrupt();
    for (Transition& transition : state.transitions)
        for (auto& condition : transition.conditions) condition->Disable();
}

// Updates `finished`, and in a sequential state starts what comes next. With three actions where
// the first has succeeded, the second ends inside Execute and the third keeps running, one call
// takes `next` from 0 to 2 and returns with the state unfinished. Had the first failed, the state
// would finish with `next` still 0.
bool StateMachineOwner::Advance(Run& run) {
    if (run.finished) return true;
    State& state = run.states[static_cast<std::size_t>(run.current)];
    if (state.parallel) {
        bool allEnded = true;
        for (auto& action : state.actions) {
            if (action->status() == ActionStatus::Failure) {
                // One failure finishes the state: the others stop.
                for (auto& other : state.actions) {
                    other->Interrupt();
                    if (!Alive(&run)) return false;
                }
                run.finished = true;
                return true;
            }
            allEnded = allEnded && !action->isRunning();
        }
        run.finished = allEnded;
        return true;
    }
    for (;;) {
        // The index is valid because EnterState marks a state without actions as finished, and a
        // finished state returned above.
        ActionTask& action = *state.actions[run.next];
        if (action.isRunning()) return true;
        if (action.status() == ActionStatus::Failure || run.next + 1 >= state.actions.size()) {
            run.finished = true;
            return true;
        }
        ++run.next;
        state.actions[run.next]->Execute();
        if (!Alive(&run)) return false;
    }
}

// Takes at most one transition per call. The lambda returns false only when a check replaced the
// run; "nothing holds" is true with `target` left at -1. The state's own transitions are tried
// only when none of the graph's held.
bool StateMachineOwner::TestTransitions(Run& run) {
    auto test = [&](std::vector<Transition>& transitions, int& target) {
        for (Transition& transition : transitions) {
            if (transition.finishedOnly && !run.finished) continue;
            bool holds = true;
            for (auto& condition : transition.conditions) {
                holds = condition->Check();
                if (!Alive(&run)) return false;
                if (!holds) break;
            }
            if (holds) {
                target = transition.target;
                return true;
            }
        }
        return true;
    };
    int target = -1;
    if (!test(run.transitions, target)) return false;
    if (target < 0 && !test(run.states[static_cast<std::size_t>(run.current)].transitions, target)) return false;
    if (target < 0) return true;
    LeaveState(run);
    if (!Alive(&run)) return false;
    return EnterState(run, target);
}

void StateMachineOwner::EndGraph() {
    // Stopping comes first so that a listener finds no graph running and can call SwitchGraph
    // without its new run being stopped afterwards.
    StopGraph();
    onGraphEnded.Invoke();
}

void StateMachineOwner::Start() {
    // A graph switched in before the first frame is kept, and `_graph` is then not started.
    if (_graph && !_run) SwitchGraph(_graph.shared());
}

void StateMachineOwner::Update() {
    // Holds the run for the whole frame, so tasks outlive a hook that replaces them. It also keeps
    // the address in use, so a new run cannot share it and pass the Alive test.
    std::shared_ptr<Run> keep = _run;
    if (!keep) return;
    Run& run = *keep;
    run.stateSeconds += Time::unscaledDeltaTime();
#ifndef NDEBUG
    if (run.stateSeconds > LongStateSeconds && !run.longStateLogged) {
        run.longStateLogged = true;
        Log::Warning(Describe(run) + ": state " + currentState() + " has run for more than " +
                     std::to_string(static_cast<int>(LongStateSeconds)) + " s");
    }
#endif
    State& state = run.states[static_cast<std::size_t>(run.current)];
    for (auto& action : state.actions) {
        action->Update();
        if (!Alive(&run)) return;
    }
    // Advance comes before the transitions, so a state whose last action ends this frame can be
    // left in the same frame.
    if (!Advance(run)) return;
    const int before = run.current;
    if (!TestTransitions(run)) return;
    // `state` still refers to the state this frame began in, so after a move to another one its
    // end test no longer applies.
    if (run.current != before) return;
    if (run.finished && state.transitions.empty()) EndGraph();
}

// Calls StopGraph and not EndGraph, so stop hooks run but onGraphEnded is not raised.
void StateMachineOwner::OnDestroy() { StopGraph(); }

ENGINE_COMPONENT(StateMachineOwner);

} // namespace Engine
