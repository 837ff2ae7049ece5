// A scene file's text: parsed with the engine's limits and built by SceneManager through the
// scene loader (root objects in the template format, references across roots), then run for
// one frame so the hooks of whatever was built run too.
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/io/JsonLimits.h"
#include "tests/fuzz/FuzzComponents.h"
#include "tests/fuzz/FuzzWorld.h"

#include <cstdint>

namespace {

// The input the registered builder reads while SceneManager loads the scene.
const Engine::Json::Value* current = nullptr;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzWorld::Setup();
    static const bool registered = [] {
        Engine::SceneManager::Register("Fuzz", [](Engine::Scene scene) {
            if (current != nullptr) Engine::SceneLoader::BuildFromJson(scene, *current, "Scenes/Fuzz.json");
        });
        return true;
    }();
    (void)registered;
    auto parsed = Engine::Json::ParseLimited(FuzzSupport::Text(data, size), Engine::Json::Limits{1u << 20, 64});
    if (parsed) {
        current = &parsed.value;
        Engine::Scene scene = Engine::SceneManager::LoadScene("Fuzz");
        current = nullptr;
        if (scene.isLoaded()) Engine::Runtime::Instance().Step(16);
    }
    FuzzWorld::Reset();
    return 0;
}
