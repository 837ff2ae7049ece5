/*
 * Turns JSON descriptions of objects into live object trees and keeps a cache of prototypes to
 * copy from. A build runs in two passes: Build walks the entries, creating objects, components and
 * transforms and queueing component fields, then ReadFields fills those fields once the whole tree
 * exists, so a reference may point forward in the file. The first failure stores a message with
 * the JSON pointer of the bad value and stops the build; the public entry points log it and drop
 * what was made. Template::Load puts its entry in the cache before building, and the entry's null
 * root meanwhile is how a template that includes itself is noticed.
 */
#include "engine/core/Template.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/assets/Resources.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine {

namespace {

// By resolved file, so moving the data root never answers a stale template. Never destroyed:
// prototypes must not be freed after the engine's own statics.
std::unordered_map<std::string, std::shared_ptr<Template>>& Cache() {
    static auto* cache = new std::unordered_map<std::string, std::shared_ptr<Template>>;
    return *cache;
}

// Supplies the default name of a template's root: "props/crate" gives "crate", and a path without
// a slash is returned whole.
std::string LastSegment(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Extends a JSON pointer by one step for error messages. Keys pass through PointerToken first,
// while the index overload appends plain digits: Child("/children", 2) gives "/children/2".
std::string Child(std::string_view pointer, std::string_view key) {
    return std::string(pointer) + "/" + Serialized::PointerToken(key);
}

std::string Child(std::string_view pointer, size_t index) { return std::string(pointer) + "/" + std::to_string(index); }

// Build refuses keys outside this list, and its error text spells the same names out by hand, as
// do the checks for the two lists below. A new key needs both places changed as well as the code
// that reads it.
constexpr std::array<std::string_view, 8> ObjectKeys = {"name",       "active",   "layer",    "tag",
                                                        "transform",  "components", "children", "template"};
constexpr std::array<std::string_view, 4> ComponentKeys = {"type", "id", "enabled", "fields"};
constexpr std::array<std::string_view, 3> TransformKeys = {"position", "rotation", "scale"};

// Comment keys pass too, so a file can carry notes at these levels without being refused.
template <size_t N>
bool Known(const std::array<std::string_view, N>& keys, std::string_view key) {
    for (std::string_view k : keys)
        if (k == key) return true;
    return Serialized::IsCommentKey(key);
}

// One component's "fields" block, kept for the second pass. The fields pointer refers into the
// caller's JSON, so that document must stay alive and unchanged until ReadFields has run. The
// component is held by Ref and looked up again there, since it may be gone by then.
struct PendingFields {
    Ref<Component> component;
    const ComponentClass* type = nullptr;
    const Json::Value* fields = nullptr;
    std::string pointer;
};

// Where a new object goes.
struct Placement {
    // Create tests these targets in order: detached, then sceneRoot, then parent. When detached is
    // set, the new object's ownership goes straight into that pointer.
    std::unique_ptr<GameObject>* detached = nullptr;
    Transform* parent = nullptr;
    std::optional<Scene> sceneRoot;
    // Set for scene roots only; children get a fresh Placement without it, so the list holds just
    // the top-level objects.
    std::vector<Ref<GameObject>>* made = nullptr;
    std::string defaultName = "GameObject";
};

} // namespace

// State shared by the two passes of one build. Nothing here empties pending or ids afterwards, and
// Load, LoadDetached and FromJson make a new builder for each tree.
struct TemplateBuilder::Impl {
    std::string source;
    std::string error;
    std::vector<PendingFields> pending;
    std::vector<std::pair<Ref<Component>, std::string>> ids;

    // Returns false so that bool readers can end with "return Fail(...)"; functions returning a
    // pointer call it and then return nullptr. An empty pointer means the document root and is
    // left out of the message.
    bool Fail(std::string_view pointer, std::string_view message) {
        error = source + ": ";
        if (!pointer.empty()) error += std::string(pointer) + ": ";
        error += message;
        return false;
    }

    // A missing key counts as success and leaves out unset, so callers can tell "not given" from
    // an empty string. Only a value of another type fails.
    bool ReadString(const Json::Value& entry, std::string_view key, std::string_view pointer,
                    std::optional<std::string>& out) {
        auto it = entry.find(key);
        if (it == entry.end()) return true;
        if (!it->is_string()) return Fail(Child(pointer, key), Json::Detail::Expected("string", *it));
        out = it->get<std::string>();
        return true;
    }

    // Makes the object for one entry by copying an included template, filling the detached slot,
    // or creating it in a scene or under a parent. Both strings are read first, so a wrong type
    // there fails before any object exists.
    GameObject* Create(const Json::Value& entry, std::string_view pointer, const Placement& place) {
        std::optional<std::string> name;
        if (!ReadString(entry, "name", pointer, name)) return nullptr;
        std::optional<std::string> include;
        if (!ReadString(entry, "template", pointer, include)) return nullptr;
        GameObject* go = nullptr;
        if (include) {
            const std::string at = Child(pointer, "template");
            if (place.detached != nullptr) {
                Fail(at, "a template's root cannot include another template");
                return nullptr;
            }
            // Goes through the cache, so a template still being built comes back with a null root.
            // If A includes B and B includes A, the inner load of A returns that unfinished entry,
            // B fails as including itself, and A then reports that B could not be loaded.
            auto included = Template::Load(*include);
            if (!included) {
                Fail(at, "template '" + *include + "' could not be loaded");
                return nullptr;
            }
            if (included->root() == nullptr) {
                Fail(at, "template '" + *include + "' includes itself");
                return nullptr;
            }
            go = GameObject::Instantiate(*included->root(), place.parent);
            if (go == nullptr) {
                Fail(at, "template '" + *include + "' could not be copied");
                return nullptr;
            }
            // A scene root has no parent to decide its scene, so the copy is moved when it landed
            // in a different one.
            if (place.sceneRoot && go->scene() != *place.sceneRoot) SceneManager::MoveGameObjectToScene(go, *place.sceneRoot);
            // The entry's own name wins; otherwise the copy takes the name of the prototype's
            // root.
            go->SetName(name.value_or(included->root()->name()));
        } else if (place.detached != nullptr) {
            *place.detached = GameObject::CreateDetached(name.value_or(place.defaultName));
            // The caller's unique_ptr already owns the object here, so a later failure in the
            // build frees it along with that pointer.
            go = place.detached->get();
        } else if (place.sceneRoot) {
            go = place.sceneRoot->CreateGameObject(name.value_or(place.defaultName));
        } else {
            go = GameObject::Create(name.value_or(place.defaultName), place.parent);
        }
        // Recorded before the rest of the entry is read, so a root that fails halfway can still be
        // found and destroyed by BuildSceneRoots.
        if (go != nullptr && place.made != nullptr) place.made->emplace_back(go);
        if (go == nullptr) Fail(pointer, "the object could not be created");
        return go;
    }

    // Builds one entry and, by recursion, its children. A nullptr result means the error is
    // already stored; objects made so far are left in place for BuildDetached or BuildSceneRoots
    // to clean up.
    GameObject* Build(const Json::Value& entry, const std::string& pointer, const Placement& place) {
        if (!entry.is_object()) {
            Fail(pointer, Json::Detail::Expected("object", entry));
            return nullptr;
        }
        // Checked before creation, so a misspelt key such as "childs" is an error naming that key
        // instead of a silently ignored part of the tree.
        for (auto it = entry.begin(); it != entry.end(); ++it)
            if (!Known(ObjectKeys, it.key())) {
                Fail(Child(pointer, it.key()), "unknown key (an object has name, active, layer, tag, transform, "
                                               "components, children or template)");
                return nullptr;
            }
        GameObject* go = Create(entry, pointer, place);
        if (go == nullptr) return nullptr;
        std::optional<std::string> tag;
        if (!ReadString(entry, "tag", pointer, tag)) return nullptr;
        // An empty string resets the tag to "Untagged". Without the key the tag is not touched, so
        // an included copy is not reset here.
        if (tag) go->SetTag(tag->empty() ? "Untagged" : *tag);
        if (auto it = entry.find("layer"); it != entry.end()) {
            // The range is tested on 64 bits before the narrowing to int below: 4294967296 is
            // refused instead of wrapping to layer 0. A fractional form such as 3.0 is refused as
            // well.
            if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > 31) {
                Fail(Child(pointer, "layer"), "expected an integer from 0 to 31, got " + Json::Dump(*it));
                return nullptr;
            }
            go->SetLayer(it->get<int>());
        }
        // Runs before the transform is read, and go->transform() is asked for only afterwards, so
        // the values go to the transform the object has once its components are on it.
        if (!AddComponents(*go, entry, pointer)) return nullptr;
        if (auto it = entry.find("transform"); it != entry.end())
            if (!ReadTransform(*go->transform(), *it, Child(pointer, "transform"))) return nullptr;
        if (auto it = entry.find("children"); it != entry.end()) {
            const std::string at = Child(pointer, "children");
            if (!it->is_array()) {
                Fail(at, Json::Detail::Expected("array", *it));
                return nullptr;
            }
            // Carries only the parent, so children without a name get the Placement default,
            // "GameObject". On an included template these children are added to the copy.
            Placement childPlace;
            childPlace.parent = go->transform();
            for (size_t i = 0; i < it->size(); ++i)
                if (Build((*it)[i], Child(at, i), childPlace) == nullptr) return nullptr;
        }
        // Applied last, when the objects below already exist. Component fields are still waiting
        // for the second pass at this point.
        if (auto it = entry.find("active"); it != entry.end()) {
            if (!it->is_boolean()) {
                Fail(Child(pointer, "active"), Json::Detail::Expected("boolean", *it));
                return nullptr;
            }
            go->SetActive(it->get<bool>());
        }
        return go;
    }

    // Adds the listed components in file order, each one checked for shape, class and id before it
    // is created. Field values are not read here, only queued.
    bool AddComponents(GameObject& go, const Json::Value& entry, std::string_view pointer) {
        auto list = entry.find("components");
        if (list == entry.end()) return true;
        const std::string at = Child(pointer, "components");
        if (!list->is_array()) return Fail(at, Json::Detail::Expected("array", *list));
        // Ids must be unique within one object only: two objects may both have a component with id
        // "body", but one object may not have two.
        std::vector<std::string> localIds;
        for (size_t i = 0; i < list->size(); ++i) {
            const Json::Value& item = (*list)[i];
            const std::string cp = Child(at, i);
            if (!item.is_object()) return Fail(cp, Json::Detail::Expected("object", item));
            for (auto it = item.begin(); it != item.end(); ++it)
                if (!Known(ComponentKeys, it.key()))
                    return Fail(Child(cp, it.key()), "unknown key (a component has type, id, enabled or fields)");
            auto type = item.find("type");
            if (type == item.end()) return Fail(cp, "missing \"type\" (the component's class name)");
            if (!type->is_string()) return Fail(Child(cp, "type"), Json::Detail::Expected("string", *type));
            const std::string& className = type->get_ref<const std::string&>();
            const ComponentClass* cls = ComponentRegistry::Find(className);
            if (cls == nullptr) {
                // Reached only when the registry has no class of that name; it points the writer
                // to the object's "transform" key.
                if (className == "Transform")
                    return Fail(Child(cp, "type"), "every object has a Transform; set it with \"transform\"");
                return Fail(Child(cp, "type"), "unknown component class '" + className + "'");
            }
            std::optional<std::string> id;
            if (!ReadString(item, "id", cp, id)) return false;
            if (id && (id->empty() || std::find(localIds.begin(), localIds.end(), *id) != localIds.end()))
                return Fail(Child(cp, "id"), id->empty() ? "an id may not be empty" : "duplicate id '" + *id + "' on this object");
            Component* c = go.AddComponent(cls->create());
            // The type must match the registered class exactly, so getting back some other
            // component, even a derived one, counts as failure.
            if (c == nullptr || typeid(*c) != *cls->type)
                return Fail(Child(cp, "type"), "a " + className + " cannot be added to '" + go.name() + "'");
            if (id) {
                localIds.push_back(*id);
                ids.emplace_back(c, *id);
            }
            if (auto enabled = item.find("enabled"); enabled != item.end()) {
                if (!enabled->is_boolean()) return Fail(Child(cp, "enabled"), Json::Detail::Expected("boolean", *enabled));
                c->SetEnabled(enabled->get<bool>());
            }
            // Queued because a field may refer to an object or component that comes later in the
            // file. The stored address is that of the JSON element itself, not of a copy.
            if (auto fields = item.find("fields"); fields != item.end())
                pending.push_back({Ref<Component>(c), cls, &*fields, Child(cp, "fields")});
        }
        return true;
    }

    // One number by the field rules: "1e999" or 1e39 is refused, not loaded as infinity.
    bool ReadFloat(const Json::Value& json, std::string_view pointer, float& out) {
        Json::Detail::ReadError readError;
        if (!Json::Detail::Read(out, json, readError)) return Fail(pointer, readError.message);
        return true;
    }

    // [x, y] or [x, y, z]; `allowed` says which lengths.
    bool ReadNumbers(const Json::Value& json, std::string_view pointer, std::initializer_list<size_t> allowed,
                     std::string_view what, std::array<float, 3>& out) {
        // The array test comes before size() for each length, so an object with two members does
        // not pass as [x, y].
        bool sizeOk = false;
        for (size_t n : allowed) sizeOk = sizeOk || (json.is_array() && json.size() == n);
        if (!sizeOk) return Fail(pointer, "expected " + std::string(what) + ", got " + Json::Dump(json));
        // Only the given elements are written; the rest keep the caller's defaults. Position [4,
        // 5] becomes (4, 5, 0) and scale [2, 2] becomes (2, 2, 1). Since out has three slots, no
        // allowed length may exceed 3.
        for (size_t i = 0; i < json.size(); ++i) {
            if (!ReadFloat(json[i], Child(pointer, i), out[i])) return false;
        }
        return true;
    }

    // Sets local values, and only for the keys present, so an included template keeps its own
    // position, rotation or scale where the entry says nothing.
    bool ReadTransform(Transform& t, const Json::Value& json, const std::string& pointer) {
        if (!json.is_object()) return Fail(pointer, Json::Detail::Expected("object", json));
        for (auto it = json.begin(); it != json.end(); ++it)
            if (!Known(TransformKeys, it.key()))
                return Fail(Child(pointer, it.key()), "unknown key (a transform has position, rotation or scale)");
        if (auto it = json.find("position"); it != json.end()) {
            std::array<float, 3> v{0, 0, 0};
            if (!ReadNumbers(*it, Child(pointer, "position"), {2, 3}, "[x, y] or [x, y, z]", v)) return false;
            t.SetLocalPosition({v[0], v[1], v[2]});
        }
        if (auto it = json.find("rotation"); it != json.end()) {
            // The number 90 becomes (0, 0, 90). An array must have all three angles; [0, 90] is
            // refused.
            std::array<float, 3> v{0, 0, 0};
            if (it->is_number()) {
                // A plain number turns about z, as 2D layouts do.
                if (!ReadFloat(*it, Child(pointer, "rotation"), v[2])) return false;
            } else if (!ReadNumbers(*it, Child(pointer, "rotation"), {3}, "Euler degrees [x, y, z] or a number", v)) {
                return false;
            }
            t.SetLocalEulerAngles({v[0], v[1], v[2]});
        }
        if (auto it = json.find("scale"); it != json.end()) {
            std::array<float, 3> v{1, 1, 1};
            if (!ReadNumbers(*it, Child(pointer, "scale"), {2, 3}, "[x, y] or [x, y, z]", v)) return false;
            t.SetLocalScale({v[0], v[1], v[2]});
        }
        return true;
    }

    // The second pass: fields, with every object of the file in place.
    bool ReadFields(Serialized::ReferenceScope& scope) {
        // All ids are registered before the first field is read, so a field can name a component
        // whose own fields come later.
        for (const auto& [component, id] : ids)
            if (const Component* c = component.Get()) scope.AddId(c, id);
        for (const PendingFields& p : pending) {
            Component* c = p.component.Get();
            // A component that no longer exists is skipped without failing the build.
            if (c == nullptr) continue;
            Serialized::FieldError fieldError;
            // The reader's pointer is relative to the fields block and is appended without a
            // separator: "/components/0/fields" and "/speed" give "/components/0/fields/speed".
            if (!p.type->readFields(*c, *p.fields, p.type->name, fieldError))
                return Fail(p.pointer + fieldError.pointer, fieldError.message);
        }
        return true;
    }
};

// The source name only prefixes error messages.
TemplateBuilder::TemplateBuilder(std::string sourceName) : _impl(std::make_unique<Impl>()) {
    _impl->source = std::move(sourceName);
}

// Defined here because unique_ptr needs the complete Impl type to destroy it.
TemplateBuilder::~TemplateBuilder() = default;

const std::string& TemplateBuilder::error() const { return _impl->error; }

// Returns a tree owned by the caller, or nullptr after logging the error, in which case the
// partial tree is freed on return. Both passes finish within the call, so entry need not outlive
// it. The empty pointer makes error paths start at the entry itself.
std::unique_ptr<GameObject> TemplateBuilder::BuildDetached(const Json::Value& entry, std::string_view defaultName) {
    std::unique_ptr<GameObject> root;
    Placement place;
    place.detached = &root;
    place.defaultName = std::string(defaultName);
    bool ok = _impl->Build(entry, "", place) != nullptr;
    if (ok) {
        // Confined to this block, so the scope ends before the root is handed over or freed.
        Serialized::ReferenceScope scope(root.get());
        ok = _impl->ReadFields(scope);
    }
    if (!ok) {
        Log::Error(_impl->error);
        return nullptr;
    }
    return root;
}

// All or nothing: if the third entry is bad, the two finished roots and the partly built third are
// destroyed and false is returned. An empty array succeeds and creates nothing.
bool TemplateBuilder::BuildSceneRoots(Scene scene, const Json::Value& entries, std::string_view pointer) {
    if (!entries.is_array()) {
        _impl->Fail(pointer, Json::Detail::Expected("array", entries));
        Log::Error(_impl->error);
        return false;
    }
    std::vector<Ref<GameObject>> made;
    Placement place;
    place.sceneRoot = scene;
    place.made = &made;
    bool ok = true;
    // Stops at the first failure, which also keeps its message from being overwritten by a later
    // one.
    for (size_t i = 0; i < entries.size() && ok; ++i) ok = _impl->Build(entries[i], Child(pointer, i), place) != nullptr;
    if (ok) {
        // Fields are read once, after all entries are built, so the scope covers every root still
        // alive and one root's fields can refer to another's objects.
        std::vector<GameObject*> roots;
        for (const Ref<GameObject>& root : made)
            if (GameObject* go = root.Get()) roots.push_back(go);
        Serialized::ReferenceScope scope(std::move(roots));
        ok = _impl->ReadFields(scope);
    }
    if (!ok) {
        for (const Ref<GameObject>& root : made) Object::DestroyImmediate(root.Get());
        Log::Error(_impl->error);
    }
    return ok;
}

// ---- templates -------------------------------------------------------------

GameObject* Template::Instantiate(Transform* parent) const {
    if (!_root) {
        Log::Error("Template: '" + _path + "' has no objects (it failed to load, is still loading, or the cache was cleared)");
        return nullptr;
    }
    return GameObject::Instantiate(*_root, parent);
}

// Returns the shared prototype, building it on first request, or null on failure. The key is the
// resolved file, so different spellings that resolve to one file share a template, which keeps the
// path of whoever loaded it first.
std::shared_ptr<const Template> Template::Load(std::string_view path) {
    const auto file = Resources::Resolve(path);
    if (!file) {
        Resources::LoadJsonShared(path); // logs why: a rejected path or no such resource
        return nullptr;
    }
    auto& cache = Cache();
    const std::string key = file->string();
    // May return a template whose root is still null, when called from within that template's own
    // build.
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    const auto json = Resources::LoadJsonShared(path);
    if (!json) return nullptr;
    std::shared_ptr<Template> loaded(new Template);
    loaded->_path = Resources::NormalizePath(path).value_or(std::string(path));
    loaded->_sourceName = Serialized::SourceName(path);
    // Cached while it builds, so a field may name its own template.
    cache[key] = loaded;
    // A resource's own references name resources, whoever asked for it.
    AssetRefScope resourcesOnly(nullptr);
    // The scope above stays in force until return, so it covers both passes of this build.
    TemplateBuilder builder(loaded->_sourceName);
    std::unique_ptr<GameObject> root = builder.BuildDetached(*json, LastSegment(loaded->_path));
    if (!root) {
        // Erased by key because nested loads during the build may have rehashed the map and
        // invalidated iterators. Removing the entry lets a later call try again; a handle taken
        // meanwhile keeps a template without a root.
        cache.erase(key);
        return nullptr;
    }
    // Set only after both passes succeed, so a non-null root means a complete prototype.
    loaded->_root = std::move(root);
    return loaded;
}

// Loads the object templates found in a folder, in listing order. One that cannot be loaded is
// left out and the others are still returned.
std::vector<std::shared_ptr<const Template>> Template::LoadAll(std::string_view folder, const PathFilter& filter) {
    std::vector<std::shared_ptr<const Template>> loaded;
    for (const std::string& path : Resources::ListAll(folder)) {
        // Listings drop extensions: a name resolving to no .json file is an image, a text, ...
        const auto file = Resources::Resolve(path);
        if (!file || file->extension() != ".json") continue;
        // Tested before the JSON is requested, so the filter spares that work for excluded paths.
        if (filter && !filter(path)) continue;
        // A data asset names its class; an object never has a "type".
        const auto json = Resources::LoadJsonShared(path);
        if (!json || (json->is_object() && json->contains("type"))) continue;
        if (auto one = Load(path)) loaded.push_back(std::move(one));
    }
    return loaded;
}

// The local handle may go once the copy is made; the cache keeps the prototype for the next call.
GameObject* Template::Instantiate(std::string_view path, Transform* parent) {
    auto loaded = Load(path);
    return loaded ? loaded->Instantiate(parent) : nullptr;
}

// Builds a new tree on each call, owned by the caller, without looking up or storing this path in
// the cache. Templates included by its children still go through Load and are cached.
std::unique_ptr<GameObject> Template::LoadDetached(std::string_view path) {
    const auto json = Resources::LoadJsonShared(path);
    if (!json) return nullptr;
    TemplateBuilder builder(Serialized::SourceName(path));
    return builder.BuildDetached(*json, LastSegment(Resources::NormalizePath(path).value_or(std::string(path))));
}

// The JSON is needed only during the call. sourceName appears in error messages, and defaultName
// is used when the root entry has no "name".
std::unique_ptr<GameObject> Template::FromJson(const Json::Value& json, std::string_view sourceName,
                                               std::string_view defaultName) {
    TemplateBuilder builder{std::string(sourceName)};
    return builder.BuildDetached(json, defaultName);
}

void Template::ClearCache() {
    auto& cache = Cache();
    // Prototypes may hold handles to their own or each other's templates: drop the trees
    // first so such cycles are broken.
    std::vector<std::unique_ptr<GameObject>> roots;
    // Moving the root out also empties templates that other code still holds; their Instantiate
    // then logs an error and returns nullptr.
    for (auto& [key, loaded] : cache) roots.push_back(std::move(loaded->_root));
    // The entries go before the trees, so destructors that release template handles do not alter
    // the map while it is being cleared.
    cache.clear();
    roots.clear();
}

// Frees templates held by nothing but the cache and returns how many. Only one pass is made: if
// A's prototype holds the last other handle to B, this call releases A and the next one B.
// Templates that hold each other stay until ClearCache.
std::size_t Template::ReleaseUnused() {
    auto& cache = Cache();
    std::vector<std::unique_ptr<GameObject>> roots;
    for (auto it = cache.begin(); it != cache.end();) {
        // A count of 1 is the cache's own handle. A template being built has at least 2, because
        // Load holds one as well, so it is not dropped midway.
        if (it->second.use_count() == 1) {
            roots.push_back(std::move(it->second->_root));
            it = cache.erase(it);
        } else {
            ++it;
        }
    }
    // Counted first, since clearing the vector below would leave a size of 0.
    const std::size_t released = roots.size();
    // Freed outside the loop: a prototype's destruction may let go of another template.
    roots.clear();
    return released;
}

// Includes a template that is still being built, as its entry is added before the build starts.
std::size_t Template::CachedCount() { return Cache().size(); }

} // namespace Engine
