#pragma once
// Scenes written as data: data/Resources/Scenes/<name>.json holds the scene's root objects
// in the template format, and a reference's path starts with a root's name:
//
//     {"objects": [{"name": "Camera"}, {"template": "Prefabs/Dragon", "name": "Player"}]}
//
// Registering a file gives SceneManager a builder for it, so SceneManager::LoadScene(name)
// builds the scene from the file (read when the scene loads). A file with an error is logged
// with the file and the JSON pointer inside it, and its scene loads empty.
#include "engine/io/JsonLimits.h"
#include "engine/core/Scene.h"

#include <string>
#include <string_view>

namespace Engine {

class SceneLoader {
public:
    // Resources folder of scene files.
    static constexpr std::string_view Folder = "Scenes";

    // Registers every scene file below Folder under its path there ("Meadow",
    // "levels/Cave") and under its full resource path ("Scenes/levels/Cave"), so
    // either name loads it; answers how many files. Scene names are whole paths:
    // "levels/A/Stage" and "levels/B/Stage" are two scenes.
    static int RegisterAll();
    // Registers one scene file ("Scenes/Meadow") under a scene name.
    static void Register(std::string sceneName, std::string resourcePath);
    // Registers one scene file under its resource path as the scene name.
    static void Register(std::string resourcePath);
    // Whether the last load of a scene registered here found its file missing or broken (the
    // scene then loaded empty); false before its first load.
    static bool LastBuildFailed(std::string_view sceneName);

    // Builds a scene file's objects into `scene` while SceneManager builds it (no hooks run
    // until the scene is complete). False (logged) on an error, with nothing of the file left.
    static bool Build(Scene scene, std::string_view resourcePath);
    static bool BuildFromJson(Scene scene, const Json::Value& json, std::string_view sourceName);
};

} // namespace Engine
