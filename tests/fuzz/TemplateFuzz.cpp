// A template file's text: parsed with the engine's limits, then built into a detached tree
// (objects, components by class name, field lists and references). A tree that builds must
// write its fields out again.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/io/JsonLimits.h"
#include "tests/fuzz/FuzzComponents.h"
#include "tests/fuzz/FuzzWorld.h"

#include <cstdint>
#include <memory>

namespace {

void WriteFields(const Engine::GameObject& object) {
    for (const Engine::Component* component : object.GetComponents<Engine::Component>())
        (void)Engine::Json::Dump(Engine::ComponentRegistry::FieldsToJson(*component));
    Engine::Transform* transform = object.transform();
    for (int i = 0; i < transform->childCount(); ++i) WriteFields(*transform->GetChild(i)->gameObject());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzWorld::Setup();
    auto parsed = Engine::Json::ParseLimited(FuzzSupport::Text(data, size), Engine::Json::Limits{1u << 20, 64});
    if (parsed) {
        std::unique_ptr<Engine::GameObject> root = Engine::Template::FromJson(parsed.value, "Prefabs/Fuzz.json");
        if (root) WriteFields(*root);
    }
    FuzzWorld::Reset();
    return 0;
}
