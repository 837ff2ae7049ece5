#pragma once
// What the framework benchmarks share: a context that saves into a given folder, the
// framework's scene object built on it, and the tests' meadow content widened to any number of
// automated sprouts.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "idle/Context.h"
#include "idle/EngineEventListener.h"
#include "idle/EntitiesDatabase.h"
#include "idle/Main.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace Bench {

class FolderContext : public Ticwork::Context {
public:
    std::filesystem::path folder;

protected:
    std::filesystem::path saveFolder() const override { return folder; }
};

// The framework's scene object: engine listener, context saving into `folder`, and main object.
struct FrameworkHost {
    Engine::GameObject* host = nullptr;
    FolderContext* context = nullptr;
    Ticwork::Main* main = nullptr;
    std::shared_ptr<Ticwork::EngineEvents> engineEvents;

    FrameworkHost(const std::filesystem::path& folder, const std::string& contentId,
                  const std::shared_ptr<Ticwork::EntitiesDatabase>& database) {
        host = Engine::GameObject::Create("Ticwork");
        engineEvents = host->AddComponent<Ticwork::EngineEventListener>()->events();
        context = host->AddComponent<FolderContext>();
        context->folder = folder;
        main = host->AddComponent<Ticwork::Main>();
        main->SetDefaultContentId(contentId);
        main->SetEntitiesDatabases({database});
    }
    ~FrameworkHost() { Engine::Object::DestroyImmediate(host); }
    FrameworkHost(const FrameworkHost&) = delete;
    FrameworkHost& operator=(const FrameworkHost&) = delete;
};

// The test meadow with its dozen sprouts copied up to `sprouts`.
inline std::shared_ptr<Ticwork::EntitiesDatabase> Meadow(std::size_t sprouts) {
    std::ifstream in(std::filesystem::path(CINDERVALE_SOURCE_DIR) /
                     "tests/idle/data/Resources/Databases/MeadowDatabase.json");
    nlohmann::json data = nlohmann::json::parse(in);
    nlohmann::json& entities = data["_generatorEntityData"];
    nlohmann::json& ids = data["_stageData"][0]["_data"]["_generatorEntityIds"];
    const nlohmann::json model = entities[0];
    for (std::size_t i = entities.size() + 1; i <= sprouts; ++i) {
        nlohmann::json entity = model;
        entity["_data"]["_id"] = "sprout_" + std::to_string(i);
        entities.push_back(entity);
        ids.push_back("sprout_" + std::to_string(i));
    }
    return Ticwork::EntitiesDatabase::FromText(data.dump(), "Meadow" + std::to_string(sprouts) + ".json");
}

} // namespace Bench
