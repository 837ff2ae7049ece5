#pragma once
// Component classes for the template and scene targets: plain values, nested records and every
// kind of reference a field list can hold, so fuzzed field lists reach all of their readers.
#include "engine/assets/DataAsset.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace FuzzComponents {

class Pointer;

class Walker : public Engine::SerializedComponent<Walker> {
public:
    float _speed = 1;
    std::vector<int> _lanes;
    std::string _label;
    std::map<std::string, double> _weights;
    ENGINE_JSON_BASE(Walker, _speed, _lanes, _label, _weights)
};

struct Hop {
    Engine::Ref<Pointer> _to;
    int _count = 0;
    ENGINE_JSON_BASE(Hop, _to, _count)
};

class Pointer : public Engine::SerializedComponent<Pointer> {
public:
    Engine::Ref<Engine::GameObject> _target;
    Engine::Ref<Walker> _walker;
    Engine::Ref<Engine::Transform> _pivot;
    std::vector<Engine::Ref<Engine::GameObject>> _waypoints;
    std::optional<Hop> _hop;
    Engine::AssetRef<Engine::Template> _spawn;
    Engine::GameObject* _raw = nullptr;
    ENGINE_JSON_BASE(Pointer, _target, _walker, _pivot, _waypoints, _hop, _spawn, _raw)
};

// No serialized fields.
class Tag : public Engine::ComponentImpl<Tag> {};

} // namespace FuzzComponents

namespace FuzzComponents {
} // namespace FuzzComponents
