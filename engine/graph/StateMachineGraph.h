#pragma once
// A state-machine graph: a data asset of states that run action tasks and
// transitions that test condition tasks (engine/graph/GraphTask.h), run by a
// StateMachineOwner.
//
//     {"type": "StateMachineGraph", "fields": {
//        "start": "Intro",
//        "transitions": [{"target": "Skip", "conditions": [{"task": "SkipRequested"}]}],
//        "states": [
//          {"name": "Intro",
//           "actions": [{"task": "MoveCamera", "fields": {"_target": "Door", "_lerp": false}},
//                       {"task": "Say", "fields": {"_line": "TXT_HELLO"}}],
//           "transitions": [{"target": "Outro", "finishedOnly": true,
//                            "conditions": [{"task": "MessageReceived", "fields": {"_message": 3}}]}]},
//          {"name": "Outro", "parallel": true, "actions": [...]},
//          {"name": "Skip"}]}}
//
// A task is {"task": registered class name, "fields": {public field: value}}; enum fields are
// their integer values. Loading fails, naming the file and the JSON pointer, on an unknown
// task class, an action where a condition belongs or the reverse, an unknown or mistyped
// field, a transition target or start that names no state, or two states of one name.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/graph/GraphTask.h"
#include "engine/io/JsonRecord.h"

namespace Engine {

struct GraphTaskEntry {
    // The registered class name.
    std::string task;
    // Its fields by name; null or absent: the class's defaults.
    Json::Value fields;
    ENGINE_JSON_BASE(GraphTaskEntry, task, fields)
};

struct GraphTransition {
    // The state it moves to.
    std::string target;
    // All must hold (checked in order, stopping at the first that does not).
    std::vector<GraphTaskEntry> conditions;
    // Taken only once the state has finished. A transition without conditions always waits for that.
    bool finishedOnly = false;
    ENGINE_JSON_BASE(GraphTransition, target, conditions, finishedOnly)
};

struct GraphState {
    std::string name;
    // Run the actions all at once instead of one after another.
    bool parallel = false;
    std::vector<GraphTaskEntry> actions;
    // Tested in order, after the graph's own transitions.
    std::vector<GraphTransition> transitions;
    ENGINE_JSON_BASE(GraphState, name, parallel, actions, transitions)
};

class StateMachineGraph : public DataAsset {
public:
    // Shown in logs; the resource path when empty.
    std::string name;
    // The first state; the first in the list when empty.
    std::string start;
    std::vector<GraphState> states;
    // Tested first in every state.
    std::vector<GraphTransition> transitions;
    ENGINE_JSON_BASE(StateMachineGraph, name, start, states, transitions)

    // The name, else the resource path.
    std::string DisplayName() const;
    // Index of the named state, or -1.
    int FindState(std::string_view stateName) const;
    int StartIndex() const;

    bool CheckLoaded(Serialized::FieldError& error) const override;
    // Reads a graph from JSON in the data-asset form ({"type": "StateMachineGraph", "fields": ...});
    // none (logged with `sourceName`) when it does not load.
    static std::shared_ptr<const StateMachineGraph> FromJson(const Json::Value& json, std::string_view sourceName);
};

} // namespace Engine
