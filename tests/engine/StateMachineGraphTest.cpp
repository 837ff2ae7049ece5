// State-machine graphs: loading with errors that name the place, and the runner's life cycle
// of actions, conditions and transitions, driven by a table of small graphs on the stepped clock.
#include "engine/core/Awaiters.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/graph/StateMachineOwner.h"
#include "support/engine/LogLines.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// What the test tasks did, in order.
std::vector<std::string> gEvents;
// Condition answers by key.
std::map<std::string, bool> gFlags;

// Ends at start as told (0: keeps running, 1: success, 2: failure, 3: success then failure),
// or after `_seconds` of a routine wait when that is positive.
class Act : public ActionTask {
public:
    std::string _id;
    int _end = 0;
    float _seconds = 0;
    // Names the fields a graph's JSON may set on this task. A key that is not listed, such as
    // `_idd` in the load cases, makes the load fail.
    ENGINE_JSON_BASE(Act, _id, _end, _seconds)

protected:
    void OnExecute() override {
        gEvents.push_back("start " + _id);
        if (_seconds > 0) StartRoutine(Wait(this, _seconds));
        // With 3 both calls are made in one start. The first result has to stand, and the stop
        // must be reported once.
        if (_end == 1 || _end == 3) EndAction(true);
        if (_end == 2 || _end == 3) EndAction(false);
    }
    // Runs when the action ends by itself as well as when a transition, a switch or the owner's
    // destruction cuts it short, so each start of a running task is matched by one stop.
    void OnStop() override { gEvents.push_back("stop " + _id); }

private:
    // `self` is a plain pointer that does not keep the task alive. The wait therefore has to be
    // dropped when the task is stopped, which the test that destroys the owner checks.
    static Task<void> Wait(Act* self, float seconds) {
        co_await Seconds(seconds);
        // Recorded before EndAction, which calls OnStop; hence "resumed a" comes ahead of "stop a"
        // in the expected events.
        gEvents.push_back("resumed " + self->_id);
        self->EndAction(true);
    }
};
// Makes the class known by its name, so that "task": "Act" in a graph can create one.
ENGINE_GRAPH_TASK(Act);

class Flag : public ConditionTask {
public:
    std::string _key;
    ENGINE_JSON_BASE(Flag, _key)

protected:
    // Init and enable are recorded apart because they differ in number: init comes once for a
    // condition in a running graph, enable and disable with each visit to a state that uses it.
    void OnInit() override { gEvents.push_back("init " + _key); }
    void OnEnable() override { gEvents.push_back("enable " + _key); }
    void OnDisable() override { gEvents.push_back("disable " + _key); }
    // A key that was not set reads as false, since operator[] adds a false entry for it.
    // Conditions thus hold back until a case sets their flag.
    bool OnCheck() override { return gFlags[_key]; }
};
ENGINE_GRAPH_TASK(Flag);

// Stops its own graph from inside its start.
class StopGraphAction : public ActionTask {
protected:
    // The runner is still inside this start when its graph goes away, so it must not go on to the
    // next action on return.
    void OnExecute() override { owner()->StopGraph(); }
};
ENGINE_GRAPH_TASK(StopGraphAction);

// A component whose field a graph watches.
class Gate : public ComponentImpl<Gate> {
public:
    bool Open = false;
    int Count = 0;
    ENGINE_JSON_BASE(Gate, Open, Count)
};
ENGINE_COMPONENT(Gate);
// Adds no field of its own. It is there so that a check for "Gate" has to accept a derived class
// and find `Open` and `Count` through the base's field list.
class WideGate : public ComponentImpl<WideGate, Gate> {
public:
    ENGINE_JSON_FIELDS(WideGate, Gate)
};
ENGINE_COMPONENT(WideGate);

// Wraps the fields in the envelope a graph file has, which is why the expected error paths begin
// with /fields. "test" is the source name printed in front of them. A faulty graph gives null and
// a log line.
std::shared_ptr<const StateMachineGraph> Graph(const std::string& fieldsJson) {
    return StateMachineGraph::FromJson(
        Json::Value::parse(R"({"type": "StateMachineGraph", "fields": )" + fieldsJson + "}"), "test");
}

class StateMachineGraphTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Instance().UseSteppedClock();
        gEvents.clear();
        gFlags.clear();
        owner = GameObject::Create("Cutscene")->AddComponent<StateMachineOwner>();
        // Counts graphs that ran to their end. The tests expect no count for a graph that was
        // stopped by a task or replaced by another.
        owner->onGraphEnded += [this] { ++ended; };
    }
    void TearDown() override { Runtime::Instance().Shutdown(); }
    static void Step(int frames = 1) {
        // One frame is 100 ms, so a wait of 0.25 s is over in the third frame, at 300 ms, and
        // Frames(5) leaves time to spare.
        for (int i = 0; i < frames; ++i) Runtime::Instance().Step(100);
    }

    TestSupport::LogLines log;
    StateMachineOwner* owner = nullptr;
    int ended = 0;
};

// One step of a case: set a flag, or run frames.
struct Op {
    std::string flag;
    bool value = true;
    int frames = 0;
};
Op SetFlag(std::string key, bool value = true) { return {std::move(key), value, 0}; }
Op Frames(int n) { return {"", true, n}; }

struct RunCase {
    const char* name;
    const char* graph;
    std::vector<Op> ops;
    // The complete list in exact order, so an extra, missing or late event fails the case.
    std::vector<std::string> events;
    // Empty once the graph has ended or was stopped. `ended` tells the two apart: 1 for an end
    // reached by the graph itself, 0 for a stop.
    std::string finalState;
    int ended;
};

class GraphRunCases : public StateMachineGraphTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(GraphRunCases, RunsAsTheTableSays) {
    const RunCase& c = GetParam();
    auto graph = Graph(c.graph);
    ASSERT_TRUE(graph) << (log.lines.empty() ? "" : log.lines.front());
    // Enters the first state at once, before any frame. Flags set by the first operation are
    // therefore seen only by checks in later frames.
    ASSERT_TRUE(owner->SwitchGraph(graph));
    for (const Op& op : c.ops) {
        if (op.frames > 0)
            Step(op.frames);
        else
            gFlags[op.flag] = op.value;
    }
    EXPECT_EQ(gEvents, c.events);
    EXPECT_EQ(owner->currentState(), c.finalState);
    EXPECT_EQ(ended, c.ended);
}

// Take "SuccessThenFailureStaysSuccess". Action a ends with success and its later failure is
// ignored, so b starts and ends, A is finished and moves to B. B has no actions and no way out, so
// the graph ends with an empty state and one end counted. In the parallel case c fails within its
// start: it is stopped first, then a and b in their order, and b's wait does not resume. Where the
// state is visited twice, "init ab" appears once but "enable ab" twice.
INSTANTIATE_TEST_SUITE_P(
    Cases, GraphRunCases,
    ::testing::Values(
        RunCase{"TransitionWhileRunningStopsTheActionOnce",
                R"({"states": [{"name": "A", "actions": [{"task": "Act", "fields": {"_id": "a"}}],
                                "transitions": [{"target": "B", "conditions": [{"task": "Flag", "fields": {"_key": "go"}}]}]},
                               {"name": "B", "actions": [{"task": "Act", "fields": {"_id": "b"}}]}]})",
                {Frames(2), SetFlag("go"), Frames(3)},
                {"init go", "enable go", "start a", "stop a", "disable go", "start b"},
                "B", 0},
        RunCase{"SuccessThenFailureStaysSuccess",
                R"({"states": [{"name": "A", "actions": [{"task": "Act", "fields": {"_id": "a", "_end": 3}},
                                                          {"task": "Act", "fields": {"_id": "b", "_end": 1}}],
                                "transitions": [{"target": "B"}]},
                               {"name": "B"}]})",
                {Frames(2)},
                {"start a", "stop a", "start b", "stop b"},
                "", 1},
        RunCase{"AFailedActionFinishesTheStateAndSkipsTheRest",
                R"({"states": [{"name": "A", "actions": [{"task": "Act", "fields": {"_id": "a", "_end": 2}},
                                                          {"task": "Act", "fields": {"_id": "b", "_end": 1}}],
                                "transitions": [{"target": "C", "finishedOnly": true,
                                                 "conditions": [{"task": "Flag", "fields": {"_key": "x"}}]}]},
                               {"name": "C"}]})",
                {SetFlag("x"), Frames(2)},
                {"init x", "enable x", "start a", "stop a", "disable x"},
                "", 1},
        RunCase{"ConditionInitialisedOnceAcrossTwoVisits",
                R"({"states": [{"name": "A", "actions": [{"task": "Act", "fields": {"_id": "a"}}],
                                "transitions": [{"target": "B", "conditions": [{"task": "Flag", "fields": {"_key": "ab"}}]}]},
                               {"name": "B", "transitions": [{"target": "A", "conditions": [{"task": "Flag", "fields": {"_key": "ba"}}]}]}]})",
                {SetFlag("ab"), Frames(1), SetFlag("ab", false), SetFlag("ba"), Frames(1), SetFlag("ba", false),
                 SetFlag("ab"), Frames(1)},
                {"init ab", "enable ab", "start a", "stop a", "disable ab", "init ba", "enable ba", "disable ba",
                 "enable ab", "start a", "stop a", "disable ab", "enable ba"},
                "B", 0},
        RunCase{"GraphTransitionsGoFirstInEveryState",
                R"({"transitions": [{"target": "Skip", "conditions": [{"task": "Flag", "fields": {"_key": "skip"}}]}],
                    "states": [{"name": "A", "actions": [{"task": "Act", "fields": {"_id": "a", "_end": 1}}],
                                "transitions": [{"target": "B"}]},
                               {"name": "B", "actions": [{"task": "Act", "fields": {"_id": "b"}}]},
                               {"name": "Skip"}]})",
                {SetFlag("skip"), Frames(1), Frames(1)},
                {"init skip", "enable skip", "start a", "stop a", "disable skip"},
                "", 1},
        RunCase{"ParallelStateStartsAllAndAFailureStopsTheOthers",
                R"({"states": [{"name": "A", "parallel": true,
                                "actions": [{"task": "Act", "fields": {"_id": "a"}},
                                            {"task": "Act", "fields": {"_id": "b", "_seconds": 0.25}},
                                            {"task": "Act", "fields": {"_id": "c", "_end": 2}}],
                                "transitions": [{"target": "B"}]},
                               {"name": "B"}]})",
                {Frames(5)},
                {"start a", "start b", "start c", "stop c", "stop a", "stop b"},
                "", 1},
        RunCase{"SequentialStateWaitsForARoutine",
                R"({"states": [{"name": "A", "actions": [{"task": "Act", "fields": {"_id": "a", "_seconds": 0.25}},
                                                          {"task": "Act", "fields": {"_id": "b"}}]}]})",
                {Frames(5)},
                {"start a", "resumed a", "stop a", "start b"},
                "A", 0},
        RunCase{"TaskStoppingItsOwnGraphIsSafe",
                R"({"states": [{"name": "A", "actions": [{"task": "Act", "fields": {"_id": "a", "_end": 1}},
                                                          {"task": "StopGraphAction"},
                                                          {"task": "Act", "fields": {"_id": "never"}}]}]})",
                {Frames(2)},
                {"start a", "stop a"},
                "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StateMachineGraphTest, SwitchingStopsTheRunningGraphAndMakesFreshTasks) {
    auto graph = Graph(R"({"states": [{"name": "A", "actions": [{"task": "Act", "fields": {"_id": "a"}}]}]})");
    ASSERT_TRUE(owner->SwitchGraph(graph));
    ActionTask* first = owner->FindAction("A", 0);
    ASSERT_TRUE(owner->SwitchGraph(graph));
    // No frame is stepped in this test. Starting, stopping the old task and starting the new one
    // all happen inside the two SwitchGraph calls, and the stop comes before the second start.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"start a", "stop a", "start a"}));
    EXPECT_NE(owner->FindAction("A", 0), nullptr);
    EXPECT_TRUE(owner->FindAction("A", 0)->isRunning());
    (void)first;
    EXPECT_EQ(ended, 0);
}

TEST_F(StateMachineGraphTest, DestroyingTheOwnerMidWaitResumesNothing) {
    auto graph = Graph(R"({"states": [{"name": "A", "actions": [{"task": "Act", "fields": {"_id": "a", "_seconds": 1}}]}]})");
    ASSERT_TRUE(owner->SwitchGraph(graph));
    Step(2);
    Object::Destroy(owner->gameObject());
    // By now 200 ms of the one-second wait have passed. Twenty more frames add 2 s, well past its
    // end, so a wait that was still alive would record "resumed a".
    Step(20);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"start a", "stop a"}));
}

// The package's field check watches a component of the scene through its field list: the
// first active one of the class or a derived class, compared field by field.
TEST_F(StateMachineGraphTest, AFieldCheckMovesOnWhenTheComponentsFieldTakesTheValue) {
    // The transition to "Misspelt" is listed ahead of the one to "Open" and asks for false, the
    // value `Open` starts with. If a field that does not exist were taken as false, that
    // transition would win. `Count` stays 0, so "Counted" must not be reached either.
    ASSERT_TRUE(owner->SwitchGraph(Graph(R"({"states": [
        {"name": "Wait", "transitions": [
            {"target": "Counted", "conditions": [{"task": "CheckComponentField",
                                                  "fields": {"_component": "Gate", "_field": "Count", "_value": 2}}]},
            {"target": "Misspelt", "conditions": [{"task": "CheckComponentField",
                                                   "fields": {"_component": "Gate", "_field": "Opne", "_value": false}}]},
            {"target": "Open", "conditions": [{"task": "CheckComponentField",
                                               "fields": {"_component": "Gate", "_field": "Open", "_value": true}}]}]},
        {"name": "Open", "actions": [{"task": "Act", "fields": {"_id": "open"}}]},
        {"name": "Counted", "actions": [{"task": "Act", "fields": {"_id": "counted"}}]},
        {"name": "Misspelt", "actions": [{"task": "Act", "fields": {"_id": "misspelt"}}]}]})")));
    Step(2);
    EXPECT_EQ(owner->currentState(), "Wait") << "no gate in the scene yet";
    GameObject* hidden = GameObject::Create("Hidden");
    // Holds the very value the graph waits for, so if inactive objects were searched the state
    // would change in the next two frames.
    hidden->AddComponent<Gate>()->Open = true;
    hidden->SetActive(false);
    GameObject* shown = GameObject::Create("Shown");
    auto* gate = shown->AddComponent<WideGate>();
    Step(2);
    EXPECT_EQ(owner->currentState(), "Wait") << "the inactive gate is not looked at";
    // A plain write to the field, with no notice to the graph; the check in the next frame has to
    // find it.
    gate->Open = true;
    Step(1);
    EXPECT_EQ(owner->currentState(), "Open");
    EXPECT_EQ(gEvents, (std::vector<std::string>{"start open"}));
}

#ifndef NDEBUG
TEST_F(StateMachineGraphTest, DebugBuildsWarnOnceAboutAStateRunningTooLong) {
    ASSERT_TRUE(owner->SwitchGraph(Graph(R"({"name": "Intro", "states": [{"name": "Wait", "actions": [{"task": "Act"}]}]})")));
    // Steps of 1000 ms bring the clock to 119 s, just short of the limit. The three further steps
    // reach 122 s, so the limit is passed with frames left over in which a second warning would
    // show. The action has no fields set and so keeps running.
    for (int i = 0; i < 119; ++i) Runtime::Instance().Step(1000);
    EXPECT_EQ(log.Count("has run for more than 120 s"), 0u);
    Runtime::Instance().Step(1000);
    Runtime::Instance().Step(1000);
    Runtime::Instance().Step(1000);
    EXPECT_EQ(log.Count("StateMachineOwner Cutscene: graph Intro: state Wait has run for more than 120 s"), 1u);
}
#endif

struct LoadCase {
    const char* name;
    const char* graph;
    // The log line names the source, then the JSON path of the faulty value counted from 0, then
    // the reason. "actions/1/task" is the second action's class name.
    const char* error;
};

class GraphLoadCases : public StateMachineGraphTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(GraphLoadCases, FailsNamingThePlace) {
    EXPECT_EQ(Graph(GetParam().graph), nullptr);
    // Exactly one matching line is wanted, so a fault reported twice fails as well as one not
    // reported.
    EXPECT_EQ(log.Count(GetParam().error), 1u) << (log.lines.empty() ? "no log" : log.lines.front());
}

// A few cases fix finer rules. Text is not converted for a number field. Of two states with one
// name, the second is blamed. A target can only be judged when all state names are known, since in
// the run cases A points to B, which comes after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, GraphLoadCases,
    ::testing::Values(
        LoadCase{"UnknownTaskClass",
                 R"({"states": [{"name": "A", "actions": [{"task": "Act"}, {"task": "Nope"}]}]})",
                 "test: /fields/states/0/actions/1/task: unknown task class 'Nope'"},
        LoadCase{"UnknownField",
                 R"({"states": [{"name": "A", "actions": [{"task": "Act", "fields": {"_idd": "x"}}]}]})",
                 "test: /fields/states/0/actions/0/fields/_idd: no field '_idd' in Act"},
        LoadCase{"MistypedField",
                 R"({"states": [{"name": "A", "actions": [{"task": "Act", "fields": {"_end": "one"}}]}]})",
                 "test: /fields/states/0/actions/0/fields/_end: expected integer, got string"},
        LoadCase{"ConditionWhereAnActionBelongs",
                 R"({"states": [{"name": "A", "actions": [{"task": "Flag"}]}]})",
                 "test: /fields/states/0/actions/0/task: 'Flag' is a condition, not an action"},
        LoadCase{"UnknownConditionInGraphTransitions",
                 R"({"transitions": [{"target": "A", "conditions": [{"task": "Gone"}]}], "states": [{"name": "A"}]})",
                 "test: /fields/transitions/0/conditions/0/task: unknown task class 'Gone'"},
        LoadCase{"TargetNamesNoState",
                 R"({"states": [{"name": "A", "transitions": [{"target": "Z"}]}]})",
                 "test: /fields/states/0/transitions/0/target: no state named 'Z'"},
        LoadCase{"StartNamesNoState", R"({"start": "Q", "states": [{"name": "A"}]})",
                 "test: /fields/start: no state named 'Q'"},
        LoadCase{"TwoStatesOfOneName", R"({"states": [{"name": "A"}, {"name": "A"}]})",
                 "test: /fields/states/1/name: a second state named 'A'"},
        LoadCase{"NoStates", R"({"states": []})", "test: /fields/states: a graph needs at least one state"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
