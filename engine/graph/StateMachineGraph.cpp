/*
 * Validates a loaded graph and reads one from JSON. CheckLoaded works from the outside in: state
 * names, the start, the graph's transitions, then the actions and transitions of each state, with
 * the file-local helpers checking tasks and transitions. The first problem ends the check and is
 * reported as a message with a JSON pointer that grows on the way down. FindState turns names into
 * the indices that StartIndex, these checks and the running owner rely on.
 */
#include "engine/graph/StateMachineGraph.h"

#include <set>

namespace Engine {

namespace {

std::string Index(std::size_t i) { return std::to_string(i); }

// Tests the fields by creating the task once and throwing it away. The kind is compared before
// that, so a condition named where an action belongs gets a message of its own.
bool CheckTask(const GraphTaskEntry& declared, GraphTaskClass::Kind want, const std::string& pointer,
               Serialized::FieldError& error) {
    const GraphTaskClass* entry = GraphTasks::Find(declared.task);
    if (entry == nullptr) {
        error = {pointer + "/task", "unknown task class '" + declared.task + "'"};
        return false;
    }
    if (entry->kind != want) {
        error = {pointer + "/task", "'" + declared.task + "' is " +
                                        (entry->kind == GraphTaskClass::Kind::Action ? "an action" : "a condition") +
                                        ", not " + (want == GraphTaskClass::Kind::Action ? "an action" : "a condition")};
        return false;
    }
    Serialized::FieldError fieldError;
    if (GraphTasks::Create(declared.task, declared.fields, fieldError) == nullptr) {
        // The field error's pointer is relative to the task entry, so the entry's own pointer,
        // such as "/states/0/actions/1", goes in front.
        error = {pointer + fieldError.pointer, fieldError.message};
        return false;
    }
    return true;
}

bool CheckTransitions(const StateMachineGraph& graph, const std::vector<GraphTransition>& transitions,
                      const std::string& pointer, Serialized::FieldError& error) {
    for (std::size_t t = 0; t < transitions.size(); ++t) {
        const std::string at = pointer + "/" + Index(t);
        if (graph.FindState(transitions[t].target) < 0) {
            error = {at + "/target", "no state named '" + transitions[t].target + "'"};
            return false;
        }
        for (std::size_t c = 0; c < transitions[t].conditions.size(); ++c)
            if (!CheckTask(transitions[t].conditions[c], GraphTaskClass::Kind::Condition,
                           at + "/conditions/" + Index(c), error))
                return false;
    }
    return true;
}

} // namespace

std::string StateMachineGraph::DisplayName() const { return name.empty() ? path() : name; }

int StateMachineGraph::FindState(std::string_view stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

// An empty `start` gives 0, or -1 when there are no states; a `start` that matches no state also
// gives -1.
int StateMachineGraph::StartIndex() const {
    if (start.empty()) return states.empty() ? -1 : 0;
    return FindState(start);
}

bool StateMachineGraph::CheckLoaded(Serialized::FieldError& error) const {
    if (states.empty()) {
        error = {"/states", "a graph needs at least one state"};
        return false;
    }
    // Names must be unique because FindState returns the first match: with "A" at both 0 and 2, no
    // transition could reach state 2.
    std::set<std::string> names;
    for (std::size_t s = 0; s < states.size(); ++s) {
        if (!names.insert(states[s].name).second) {
            error = {"/states/" + Index(s) + "/name", "a second state named '" + states[s].name + "'"};
            return false;
        }
    }
    if (StartIndex() < 0) {
        error = {"/start", "no state named '" + start + "'"};
        return false;
    }
    if (!CheckTransitions(*this, transitions, "/transitions", error)) return false;
    for (std::size_t s = 0; s < states.size(); ++s) {
        const std::string at = "/states/" + Index(s);
        for (std::size_t a = 0; a < states[s].actions.size(); ++a)
            if (!CheckTask(states[s].actions[a], GraphTaskClass::Kind::Action, at + "/actions/" + Index(a), error))
                return false;
        if (!CheckTransitions(*this, states[s].transitions, at + "/transitions", error)) return false;
    }
    return true;
}

std::shared_ptr<const StateMachineGraph> StateMachineGraph::FromJson(const Json::Value& json,
                                                                     std::string_view sourceName) {
    auto asset = DataAsset::FromJson(json, sourceName);
    // The cast gives null for a null asset as well as for another asset type; only the second case
    // is logged here.
    auto graph = std::dynamic_pointer_cast<const StateMachineGraph>(std::shared_ptr<const DataAsset>(asset));
    if (asset && !graph) Log::Error(std::string(sourceName) + ": /type: '" + asset->typeName() + "' is not a StateMachineGraph");
    return graph;
}

ENGINE_DATA_ASSET(StateMachineGraph);

} // namespace Engine
