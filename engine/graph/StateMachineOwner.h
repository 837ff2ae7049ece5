#pragma once
// Runs one state-machine graph at a time (engine/graph/StateMachineGraph.h) in
// its Update, on the main thread.
//
// A frame: the running actions of the current state get OnUpdate; a sequential
// state starts its next action once the one before succeeded (an action that
// ends inside OnExecute lets the next start at once); then the graph's own
// transitions and the state's are tested in order and the first that holds is
// taken. A transition without conditions, or marked finishedOnly, waits until
// the state has finished: all its actions succeeded, or one failed (which
// skips the rest and stops the others). A finished state without transitions
// of its own ends the graph: onGraphEnded is raised. Leaving a state stops its
// running actions (their stop hook) and disables its conditions.
//
// Task code may switch or stop the graph from inside any hook. The tasks
// belong to the owner: destroying it stops the graph and its tasks' routines,
// and nothing waiting in them resumes. Debug builds warn once when a state has
// run for more than 120 seconds of real time.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/LocalEvent.h"
#include "engine/graph/StateMachineGraph.h"

namespace Engine {

class StateMachineOwner : public SerializedComponent<StateMachineOwner> {
public:
    // Started on the component's first frame when set.
    AssetRef<StateMachineGraph> _graph;
    ENGINE_JSON_BASE(StateMachineOwner, _graph)

    StateMachineOwner() = default;
    StateMachineOwner(const StateMachineOwner& other);
    ~StateMachineOwner() override;

    // Stops the running graph (stop hooks, conditions disabled; onGraphEnded is not
    // raised), makes fresh tasks for `graph` and starts it. False (logged) when its
    // tasks cannot be made; nothing runs then.
    bool SwitchGraph(std::shared_ptr<const StateMachineGraph> graph);
    void StopGraph();

    bool isRunning() const { return _run != nullptr; }
    const StateMachineGraph* graph() const;
    // Empty when no graph runs.
    std::string currentState() const;
    // Every action of the current state has ended.
    bool currentStateFinished() const;
    // The tasks of the running graph, for inspection: the action `index` of the named state.
    ActionTask* FindAction(std::string_view stateName, std::size_t index) const;
    // The condition `index` of transition `transition` of the named state (empty name: the graph's own).
    ConditionTask* FindCondition(std::string_view stateName, std::size_t transition, std::size_t index) const;

    // A graph ended on its own (not when switched or stopped).
    LocalEvent<void()> onGraphEnded;

    // Seconds a state may run before debug builds warn.
    static constexpr double LongStateSeconds = 120;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Transition {
        int target = -1;
        bool finishedOnly = false;
        std::vector<std::unique_ptr<ConditionTask>> conditions;
    };
    struct State {
        bool parallel = false;
        std::vector<std::unique_ptr<ActionTask>> actions;
        std::vector<Transition> transitions;
    };
    struct Run {
        std::shared_ptr<const StateMachineGraph> graph;
        std::vector<State> states;
        std::vector<Transition> transitions;
        int current = -1;
        std::size_t next = 0;
        bool finished = false;
        double stateSeconds = 0;
        bool longStateLogged = false;
    };

    std::shared_ptr<Run> MakeRun(std::shared_ptr<const StateMachineGraph> graph);
    bool MakeTransitions(const std::vector<GraphTransition>& declared, const StateMachineGraph& graph,
                         std::vector<Transition>& out, const std::string& pointer);
    template <class T>
    std::unique_ptr<T> MakeTask(const GraphTaskEntry& declared, const std::string& pointer, const StateMachineGraph& graph);

    // Each answers false when task code replaced or stopped the run meanwhile.
    bool Alive(const Run* run) const { return _run.get() == run; }
    bool EnterState(Run& run, int index);
    void LeaveState(Run& run);
    bool Advance(Run& run);
    bool TestTransitions(Run& run);
    void EndGraph();
    std::string Describe(const Run& run) const;

    std::shared_ptr<Run> _run;
};

} // namespace Engine
