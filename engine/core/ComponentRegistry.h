#pragma once
// Components by class name, for templates and scenes written as data.
//
// A component class declares its serialized fields with the JSON record macros (the same
// list serves loading, cloning and reading state back: Instantiate re-points its handles),
// derives through ComponentImpl, and registers itself in its .cpp file:
//
//     // Mover.h
//     class Mover : public Engine::ComponentImpl<Mover> {
//     public:
//         float _speed = 1;
//         Engine::Ref<Engine::GameObject> _target;
//         ENGINE_JSON_BASE(Mover, _speed, _target)
//     };
//     // Mover.cpp
//     ENGINE_COMPONENT(Mover);
//
// Field types are those of engine/io/JsonRecord.h plus Ref<T> and GameObject*, written
// {"ref": "Body/Head#Mover"}: a path of object names from the template root ("" is the root
// itself; in a scene the first name is a root object), optionally "#" and a component's
// local id or registered class name. References only read while a template or scene is
// being built (ReferenceScope), after every object of it exists.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/io/JsonRecord.h"
#include "engine/core/Ref.h"

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace Engine {

namespace Serialized {

// Where reading failed: a JSON pointer below the value read ("/_items/2/_id") and why.
struct FieldError {
    std::string pointer;
    std::string message;
};

// Keys starting with "//" are comments in hand-written data files.
inline bool IsCommentKey(std::string_view key) { return key.size() >= 2 && key[0] == '/' && key[1] == '/'; }
// One JSON pointer token ('~' -> "~0", '/' -> "~1").
std::string PointerToken(std::string_view key);
// A record read path ("_inner._items[2]._id") as a JSON pointer ("/_inner/_items/2/_id").
std::string RecordPathToPointer(std::string_view path);

// Reads every key of `fields` into the declared field of that name. Unlike plain records an
// unknown key fails: templates are written by hand, and a misspelt field must not pass.
template <class T>
bool ReadFields(T& record, const Json::Value& fields, std::string_view className, FieldError& error) {
    if (!fields.is_object()) {
        error = {"", Json::Detail::Expected("object", fields)};
        return false;
    }
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const std::string& key = it.key();
        if (IsCommentKey(key)) continue;
        bool found = false;
        bool ok = true;
        if constexpr (Json::IsRecord<T>) {
            auto visitor = [&](const char* name, auto member) {
                if (key != name) return true;
                found = true;
                Json::Detail::ReadError readError;
                try {
                    ok = Json::Detail::Read(record.*member, it.value(), readError);
                } catch (const std::exception& e) {
                    ok = false;
                    readError.message = e.what();
                }
                if (!ok) error = {"/" + PointerToken(key) + RecordPathToPointer(readError.path), readError.message};
                return false;
            };
            Json::Access::EachField<T>(visitor);
        }
        if (!found) {
            error = {"/" + PointerToken(key), "no field '" + key + "' in " + std::string(className)};
            return false;
        }
        if (!ok) return false;
    }
    return true;
}

// What a reference field accepts: a game object, or a component that passes `accepts`.
struct ReferenceWant {
    bool object = false;
    // Object as the target type: a path alone names the object, "#..." a component.
    bool objectOrComponent = false;
    bool (*accepts)(const Component&) = nullptr;
    const std::type_info* type = nullptr;
};

// The objects references resolve against while one template or scene reads its fields.
// Scopes nest (a field may load another template); the innermost one answers.
class ReferenceScope {
public:
    // No references at all (a data asset read while a template reads its fields).
    ReferenceScope();
    // A template: paths start below `root` ("" is the root itself).
    explicit ReferenceScope(GameObject* templateRoot);
    // A scene: the first name picks one of `roots`.
    explicit ReferenceScope(std::vector<GameObject*> sceneRoots);
    ReferenceScope(const ReferenceScope&) = delete;
    ReferenceScope& operator=(const ReferenceScope&) = delete;
    ~ReferenceScope();

    // Local component ids ("id" in the file), matched before class names after '#'.
    void AddId(const Component* component, std::string id);
    static ReferenceScope* Current();

    // The target of a reference text; throws std::runtime_error saying what is wrong.
    Object* Resolve(std::string_view text, const ReferenceWant& want) const;

private:
    GameObject* FindObject(std::string_view path, std::string_view text) const;
    Component* FindComponent(GameObject& object, std::string_view key) const;
    const std::string* IdOf(const Component* component) const;

    std::vector<GameObject*> _tops;
    bool _sceneForm = false;
    bool _none = false;
    std::unordered_map<const Component*, std::string> _ids;
    ReferenceScope* _previous = nullptr;
};

// How errors name a resource: its file below Resources ("Prefabs/X.json"), else the path given.
std::string SourceName(std::string_view resourcePath);

// The reference text for writing (reading state back): from the root of a detached tree, or from the
// scene root (its name first) for objects in a scene.
std::string ReferenceText(const Object& target);
// A readable type name: the registered class name, else the C++ name.
std::string TypeName(const std::type_info& type);

template <class T>
T* ReadReference(const std::string& text) {
    const ReferenceScope* scope = ReferenceScope::Current();
    if (scope == nullptr)
        throw std::runtime_error("object references are only read inside a template or scene");
    ReferenceWant want;
    want.type = &typeid(T);
    if constexpr (std::is_same_v<T, GameObject>) {
        want.object = true;
    } else if constexpr (std::is_same_v<T, Object>) {
        want.objectOrComponent = true;
        want.accepts = [](const Component&) { return true; };
    } else if constexpr (std::is_same_v<T, Component>) {
        // Every component is one (and a cast to its own type would compare a reference with null).
        want.accepts = [](const Component&) { return true; };
    } else {
        static_assert(std::is_base_of_v<Component, T>, "a reference names a GameObject or a Component type");
        want.accepts = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    }
    return dynamic_cast<T*>(scope->Resolve(text, want));
}

template <class BasicJson>
const std::string& ReferenceTextOf(const BasicJson& json) {
    if (json.is_object() && json.size() == 1) {
        auto it = json.find("ref");
        if (it != json.end() && it->is_string()) return it->template get_ref<const std::string&>();
    }
    throw std::runtime_error(std::string("expected {\"ref\": \"path\"}, got ") +
                             (json.is_object() ? "another object" : json.type_name()));
}

} // namespace Serialized

// How a registered class is made and read.
struct ComponentClass {
    std::string name;
    const std::type_info* type = nullptr;
    std::unique_ptr<Component> (*create)() = nullptr;
    bool (*isInstance)(const Component&) = nullptr;
    bool (*readFields)(Component&, const Json::Value&, std::string_view, Serialized::FieldError&) = nullptr;
    Json::Value (*writeFields)(const Component&) = nullptr;
    // Declared order, base fields first.
    std::vector<std::string> fieldNames;
};

class ComponentRegistry {
public:
    // Used by ENGINE_COMPONENT. A name taken by another class is refused (logged); the same
    // class registering again (the macro in a header seen by several files) is fine.
    template <class T>
    static bool Register(std::string name);

    static const ComponentClass* Find(std::string_view name);
    // The class registered for exactly this type.
    static const ComponentClass* FindByType(const std::type_info& type);
    // Every registered name, sorted.
    static std::vector<std::string> Names();

    // Adds a component of the named class to `object`; null (logged) for an unknown name.
    static Component* Add(GameObject& object, std::string_view className);
    // The component's serialized fields, through its class's declaration; an unregistered
    // class answers an empty object.
    static Json::Value FieldsToJson(const Component& component);
    // Reads fields into a component of a registered class (references need a scope).
    static Json::JsonResult FieldsFromJson(Component& component, const Json::Value& fields);

private:
    static bool Add(ComponentClass entry);
};

// The same as ComponentImpl, which re-points the handles of every declared field list:
// references into the cloned tree follow the clone; references outside it stay.
template <class Derived, class Base = Component>
using SerializedComponent = ComponentImpl<Derived, Base>;

template <class T>
bool ComponentRegistry::Register(std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "ENGINE_COMPONENT needs a Component class");
    static_assert(std::is_default_constructible_v<T>, "a registered component is created from its class name: it needs a default constructor");
    static_assert(std::is_copy_constructible_v<T>, "a registered component is instantiated by copying: it must be copy constructible");
    if constexpr (requires { typename T::EngineJsonSelf; })
        static_assert(Json::IsRecord<T>, "the component inherits a field list but declares none of its own: add ENGINE_JSON_FIELDS(Self, Base, ...)");
    ComponentClass entry;
    entry.name = std::move(name);
    entry.type = &typeid(T);
    entry.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    entry.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    entry.readFields = [](Component& c, const Json::Value& fields, std::string_view className,
                          Serialized::FieldError& error) {
        return Serialized::ReadFields(static_cast<T&>(c), fields, className, error);
    };
    entry.writeFields = [](const Component& c) -> Json::Value {
        if constexpr (Json::IsRecord<T>)
            return Json::ToJson(static_cast<const T&>(c));
        else
            return Json::Value::object();
    };
    if constexpr (Json::IsRecord<T>) {
        auto visitor = [&](const char* field, auto) { entry.fieldNames.emplace_back(field); };
        Json::Access::EachField<T>(visitor);
    }
    return Add(std::move(entry));
}

} // namespace Engine

// References as JSON: {"ref": "path#Component"}, null when empty.
namespace nlohmann {

template <class T>
struct adl_serializer<Engine::Ref<T>> {
    template <class BasicJson>
    static void to_json(BasicJson& json, const Engine::Ref<T>& ref) {
        if (T* target = ref.Get()) {
            json = BasicJson::object();
            json["ref"] = Engine::Serialized::ReferenceText(*target);
        } else {
            json = nullptr;
        }
    }
    template <class BasicJson>
    static void from_json(const BasicJson& json, Engine::Ref<T>& ref) {
        ref = Engine::Ref<T>(Engine::Serialized::ReadReference<T>(Engine::Serialized::ReferenceTextOf(json)));
    }
};

template <>
struct adl_serializer<Engine::GameObject*> {
    template <class BasicJson>
    static void to_json(BasicJson& json, Engine::GameObject* const& object) {
        if (object != nullptr) {
            json = BasicJson::object();
            json["ref"] = Engine::Serialized::ReferenceText(*object);
        } else {
            json = nullptr;
        }
    }
    template <class BasicJson>
    static void from_json(const BasicJson& json, Engine::GameObject*& object) {
        object = Engine::Serialized::ReadReference<Engine::GameObject>(Engine::Serialized::ReferenceTextOf(json));
    }
};

} // namespace nlohmann

#define ENGINE_COMPONENT_CAT2_(a, b) a##b
#define ENGINE_COMPONENT_CAT_(a, b) ENGINE_COMPONENT_CAT2_(a, b)
// The registrations stand in a source file, never in a header: each one instantiates the
// class's creation, copy, field reading and writing, and in a header every file that includes
// it, however indirectly, would compile all of that again.
#define ENGINE_REGISTRATION_IN_SOURCE_(Macro)                                                   \
    static_assert(__INCLUDE_LEVEL__ == 0, Macro " belongs in the class's .cpp file, not in a header")
// In the class's .cpp, at namespace scope, in the class's namespace.
#define ENGINE_COMPONENT(ClassName) ENGINE_COMPONENT_NAMED(ClassName, #ClassName)
// The same under another name (two namespaces with one class name).
#define ENGINE_COMPONENT_NAMED(ClassName, Name)                                             \
    ENGINE_REGISTRATION_IN_SOURCE_("ENGINE_COMPONENT");                                     \
    [[maybe_unused]] inline const bool ENGINE_COMPONENT_CAT_(engineComponentRegistered_, ClassName) = \
        ::Engine::ComponentRegistry::Register<ClassName>(Name)
