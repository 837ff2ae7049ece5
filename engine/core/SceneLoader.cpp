/*
 * Turns JSON scene files into builders that SceneManager runs on load. Registration stores a name
 * and a path; the file's content is read inside the builder, so a broken file shows up at load
 * time. The builder's result updates a shared set of failed names, which LastBuildFailed queries.
 * BuildFromJson checks the document's shape before handing the objects to TemplateBuilder.
 */
#include "engine/core/SceneLoader.h"

#include <set>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/assets/Resources.h"
#include "engine/core/Template.h"

namespace Engine {

int SceneLoader::RegisterAll() {
    const std::string prefix = std::string(Folder) + "/";
    int count = 0;
    for (const std::string& path : Resources::ListAll(Folder)) {
        const auto file = Resources::Resolve(path);
        // With the prefix "Scenes/" (7 characters), "Scenes/levels/Cave" is registered as
        // "levels/Cave" and under its full path, yet adds one to the count.
        if (!file || file->extension() != ".json" || path.rfind(prefix, 0) != 0) continue;
        Register(path.substr(prefix.size()), path);
        Register(path);
        ++count;
    }
    return count;
}

namespace {

// The registered scenes whose last build failed. Main thread only, like the scene manager.
std::set<std::string, std::less<>>& FailedBuilds() {
    static std::set<std::string, std::less<>> failed;
    return failed;
}

} // namespace

void SceneLoader::Register(std::string sceneName, std::string resourcePath) {
    // Copied first because sceneName is moved into the call below, where argument evaluation order
    // isn't fixed.
    std::string name = sceneName;
    SceneManager::Register(std::move(sceneName), [name = std::move(name), path = std::move(resourcePath)](Scene scene) {
        if (Build(scene, path)) FailedBuilds().erase(name);
        else FailedBuilds().insert(name);
    });
}

bool SceneLoader::LastBuildFailed(std::string_view sceneName) {
    return FailedBuilds().find(sceneName) != FailedBuilds().end();
}

void SceneLoader::Register(std::string resourcePath) {
    std::string sceneName = resourcePath;
    Register(std::move(sceneName), std::move(resourcePath));
}

bool SceneLoader::Build(Scene scene, std::string_view resourcePath) {
    const auto json = Resources::LoadJsonShared(resourcePath);
    if (!json) return false;
    return BuildFromJson(scene, *json, Serialized::SourceName(resourcePath));
}

bool SceneLoader::BuildFromJson(Scene scene, const Json::Value& json, std::string_view sourceName) {
    const std::string source(sourceName);
    if (!scene.IsValid() || scene.isLoaded()) {
        Log::Error(source + ": scene objects are built while SceneManager loads the scene, not into a loaded one");
        return false;
    }
    if (!json.is_object()) {
        Log::Error(source + ": " + Json::Detail::Expected("object", json));
        return false;
    }
    // Keys are checked before objects are made, so a misspelt "objects" fails instead of passing
    // as an empty scene.
    for (auto it = json.begin(); it != json.end(); ++it)
        if (it.key() != "objects" && !Serialized::IsCommentKey(it.key())) {
            Log::Error(source + ": /" + Serialized::PointerToken(it.key()) + ": unknown key (a scene has \"objects\")");
            return false;
        }
    auto objects = json.find("objects");
    // Without "objects" the scene is validly empty and doesn't count as a failed build.
    if (objects == json.end()) return true;
    TemplateBuilder builder(source);
    return builder.BuildSceneRoots(scene, *objects, "/objects");
}

} // namespace Engine
