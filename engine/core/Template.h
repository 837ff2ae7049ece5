#pragma once
// Templates (prefabs): JSON trees of objects and components under data/Resources.
//
//     {"name": "Dragon", "active": true, "layer": 0, "tag": "Player",
//      "transform": {"position": [0, 1, 0], "rotation": [0, 0, 90], "scale": [1, 1, 1]},
//      "components": [{"type": "Mover", "id": "main", "enabled": true, "fields": {"_speed": 2}}],
//      "children": [{"name": "Head"}, {"template": "Prefabs/Wing", "name": "LeftWing"}]}
//
// A file is parsed once into a detached prototype (no hooks run on it) and cached; Instantiate
// copies the prototype into the scene, so every copy keeps the field values and its references
// point into the copy. Any error (unknown class, bad field, dangling reference) is logged with
// the file and the JSON pointer inside it, and the load answers none: nothing half built stays.
// The format is described in docs/data-formats.md. Main thread only.
#include "engine/assets/DataAsset.h"
#include "engine/core/GameObject.h"
#include "engine/io/JsonLimits.h"
#include "engine/core/Scene.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Transform;

class Template {
public:
    // The resource path ("Prefabs/UI/Overlays/OverlayOk").
    const std::string& path() const { return _path; }
    // The file as errors name it ("Prefabs/UI/Overlays/OverlayOk.json").
    const std::string& sourceName() const { return _sourceName; }
    // The parsed prototype: detached, never awake. Read or copy it; do not change it. Null
    // while the file is still being parsed (a template reaching itself) or after ClearCache.
    const GameObject* root() const { return _root.get(); }
    // A copy under `parent` (null: a root of the active scene), named "<name>(Clone)".
    GameObject* Instantiate(Transform* parent) const;

    // The cached template, parsing the file the first time; none (logged) on any error.
    static std::shared_ptr<const Template> Load(std::string_view path);
    // Loads every template below `folder` (subfolders included) whose resource path passes
    // `filter` (all of them when it is empty), sorted by path. Files of other kinds there
    // (images, text, data assets) are skipped quietly; a template file that fails to build is
    // logged and left out.
    using PathFilter = std::function<bool(std::string_view resourcePath)>;
    static std::vector<std::shared_ptr<const Template>> LoadAll(std::string_view folder,
                                                                const PathFilter& filter = {});
    // Load, then copy; null when the load fails.
    static GameObject* Instantiate(std::string_view path, Transform* parent = nullptr);
    // A fresh detached tree of the file, owned by the caller (not cached).
    static std::unique_ptr<GameObject> LoadDetached(std::string_view path);
    // A detached tree from JSON; `sourceName` names it in errors.
    static std::unique_ptr<GameObject> FromJson(const Json::Value& json, std::string_view sourceName,
                                                std::string_view defaultName = "GameObject");

    // Frees every cached prototype (handles kept elsewhere then answer a null root).
    static void ClearCache();
    // Frees the cached prototypes nothing outside the cache holds; answers how many.
    static std::size_t ReleaseUnused();
    static std::size_t CachedCount();

private:
    Template() = default;

    std::string _path;
    std::string _sourceName;
    std::unique_ptr<GameObject> _root;
};

// Builds the object format. Every object and component of the file is made first, then the
// fields are read, so references may point anywhere in the file. One builder per file; a
// failure is logged ("Prefabs/X.json: /children/2/components/0/fields/_speed: expected number,
// got string") and leaves nothing behind.
class TemplateBuilder {
public:
    explicit TemplateBuilder(std::string sourceName);
    ~TemplateBuilder();
    TemplateBuilder(const TemplateBuilder&) = delete;
    TemplateBuilder& operator=(const TemplateBuilder&) = delete;

    // One object entry as a detached tree; `defaultName` when the entry has no "name".
    std::unique_ptr<GameObject> BuildDetached(const Json::Value& entry, std::string_view defaultName);
    // An array of object entries as roots of `scene` (one being built, so no hooks run yet).
    // `pointer` is where the array sits in the file ("/objects").
    bool BuildSceneRoots(Scene scene, const Json::Value& entries, std::string_view pointer);
    // The logged message of the last failure.
    const std::string& error() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

template <>
struct AssetLoader<Template> {
    static std::shared_ptr<const Template> Load(std::string_view path) { return Template::Load(path); }
};

} // namespace Engine
