#pragma once
// A condition every graph can use: holds while a field of a component in the scene has a
// given value. The component is the first one of the registered class `_component` (or of a
// class derived from it) on an active object; its field `_field` is read through the class's
// field list, as a template would write it, and compared with `_value`:
//
//     {"task": "CheckComponentField",
//      "fields": {"_component": "AscensionInstance", "_field": "AscensionTimerComplete", "_value": true}}
//
// No such component, or a field the list does not hold: false.
#include <string>

#include "engine/graph/GraphTask.h"

namespace Engine {

class CheckComponentField : public ConditionTask {
public:
    std::string _component;
    std::string _field;
    Json::Value _value;
    ENGINE_JSON_BASE(CheckComponentField, _component, _field, _value)

protected:
    bool OnCheck() override;
};

} // namespace Engine
