#include "engine/core/ComponentRegistry.h"

#include "engine/core/Log.h"
#include "engine/core/NamedClassRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <filesystem>
#include <mutex>
#include <typeindex>

namespace Engine {

namespace {

// Never destroyed: registrations run while libraries load, lookups may come from static destructors.
NamedClassRegistry<ComponentClass>& R() {
    static auto* registry = new NamedClassRegistry<ComponentClass>("ComponentRegistry", "ENGINE_COMPONENT_NAMED");
    return *registry;
}

std::string Demangle(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : type.name();
    std::free(demangled);
    return name;
}

thread_local Serialized::ReferenceScope* currentScope = nullptr;

} // namespace

// ---- registry --------------------------------------------------------------

bool ComponentRegistry::Add(ComponentClass entry) { return R().Add(std::move(entry)); }

const ComponentClass* ComponentRegistry::Find(std::string_view name) { return R().Find(name); }

const ComponentClass* ComponentRegistry::FindByType(const std::type_info& type) { return R().FindByType(type); }

std::vector<std::string> ComponentRegistry::Names() { return R().Names(); }

Component* ComponentRegistry::Add(GameObject& object, std::string_view className) {
    const ComponentClass* entry = Find(className);
    if (entry == nullptr) {
        Log::Error("ComponentRegistry: unknown component class '" + std::string(className) + "'");
        return nullptr;
    }
    return object.AddComponent(entry->create());
}

Json::Value ComponentRegistry::FieldsToJson(const Component& component) {
    const ComponentClass* entry = FindByType(typeid(component));
    return entry != nullptr ? entry->writeFields(component) : Json::Value::object();
}

Json::JsonResult ComponentRegistry::FieldsFromJson(Component& component, const Json::Value& fields) {
    const ComponentClass* entry = FindByType(typeid(component));
    if (entry == nullptr) return Json::JsonResult::Fail(Demangle(typeid(component)) + " is not a registered component");
    Serialized::FieldError error;
    if (entry->readFields(component, fields, entry->name, error)) return Json::JsonResult::Ok();
    return Json::JsonResult::Fail(error.pointer.empty() ? error.message : error.pointer + ": " + error.message);
}

namespace Serialized {

// ---- JSON pointers ---------------------------------------------------------

std::string PointerToken(std::string_view key) {
    std::string out;
    out.reserve(key.size());
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string RecordPathToPointer(std::string_view path) {
    std::string out;
    std::string name;
    auto flush = [&] {
        if (!name.empty()) out += "/" + PointerToken(name);
        name.clear();
    };
    for (size_t i = 0; i < path.size(); ++i) {
        const char c = path[i];
        if (c == '.') {
            flush();
        } else if (c == '[') {
            const size_t close = path.find(']', i);
            if (close == std::string_view::npos) {
                name += path.substr(i);
                break;
            }
            flush();
            out += "/" + std::string(path.substr(i + 1, close - i - 1));
            i = close;
        } else {
            name += c;
        }
    }
    flush();
    return out;
}

// ---- names -----------------------------------------------------------------

std::string TypeName(const std::type_info& type) {
    if (const ComponentClass* entry = ComponentRegistry::FindByType(type)) return entry->name;
    if (type == typeid(Transform)) return "Transform";
    if (type == typeid(GameObject)) return "GameObject";
    return Demangle(type);
}

std::string ReferenceText(const Object& target) {
    const auto* object = dynamic_cast<const GameObject*>(&target);
    const auto* component = object == nullptr ? dynamic_cast<const Component*>(&target) : nullptr;
    if (component != nullptr) object = component->gameObject();
    if (object == nullptr) return "#" + TypeName(typeid(target));
    std::vector<const GameObject*> chain;
    for (const GameObject* go = object; go != nullptr;) {
        chain.push_back(go);
        Transform* parent = go->transform()->parent();
        go = parent != nullptr ? parent->gameObject() : nullptr;
    }
    // A detached tree is a template: its paths start below the root.
    if (chain.back()->IsDetached()) chain.pop_back();
    std::string text;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!text.empty()) text += '/';
        text += (*it)->name();
    }
    if (component != nullptr) {
        text += "#" + TypeName(typeid(*component));
        // Several of the class on one object: say which, as "#Mover[1]".
        if (const ComponentClass* entry = ComponentRegistry::FindByType(typeid(*component))) {
            int index = -1;
            int matches = 0;
            for (int i = 0, n = object->componentCount(); i < n; ++i) {
                const Component* c = object->GetComponentAt(i);
                if (!entry->isInstance(*c)) continue;
                if (c == component) index = matches;
                ++matches;
            }
            if (matches > 1 && index >= 0) text += "[" + std::to_string(index) + "]";
        }
    }
    return text;
}

std::string SourceName(std::string_view resourcePath) {
    const auto file = Resources::Resolve(resourcePath);
    if (!file) return std::string(resourcePath);
    std::error_code ec;
    const auto relative = std::filesystem::relative(*file, Resources::Folder(), ec);
    return ec || relative.empty() ? file->filename().string() : relative.generic_string();
}

// ---- reference scopes ------------------------------------------------------

ReferenceScope::ReferenceScope() : _none(true), _previous(currentScope) { currentScope = this; }

ReferenceScope::ReferenceScope(GameObject* templateRoot) : _previous(currentScope) {
    if (templateRoot != nullptr) _tops.push_back(templateRoot);
    currentScope = this;
}

ReferenceScope::ReferenceScope(std::vector<GameObject*> sceneRoots)
    : _tops(std::move(sceneRoots)), _sceneForm(true), _previous(currentScope) {
    currentScope = this;
}

ReferenceScope::~ReferenceScope() { currentScope = _previous; }

ReferenceScope* ReferenceScope::Current() { return currentScope != nullptr && !currentScope->_none ? currentScope : nullptr; }

void ReferenceScope::AddId(const Component* component, std::string id) { _ids[component] = std::move(id); }

GameObject* ReferenceScope::FindObject(std::string_view path, std::string_view text) const {
    auto missing = [&] {
        return std::runtime_error("no object '" + std::string(text) + "'" +
                                  (_sceneForm ? " in the scene" : " in the template"));
    };
    std::vector<std::string_view> parts;
    for (size_t start = 0; !path.empty();) {
        const size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    GameObject* current = nullptr;
    size_t next = 0;
    if (_sceneForm) {
        if (parts.empty()) throw missing();
        for (GameObject* top : _tops)
            if (top != nullptr && top->name() == parts[0] && !top->IsBeingDestroyed()) {
                current = top;
                break;
            }
        next = 1;
    } else if (!_tops.empty()) {
        current = _tops.front();
    }
    for (; current != nullptr && next < parts.size(); ++next) {
        Transform* t = current->transform();
        GameObject* found = nullptr;
        for (int i = 0, n = t->childCount(); i < n && found == nullptr; ++i) {
            GameObject* child = t->GetChild(i)->gameObject();
            if (child->name() == parts[next] && !child->IsBeingDestroyed()) found = child;
        }
        current = found;
    }
    if (current == nullptr) throw missing();
    return current;
}

const std::string* ReferenceScope::IdOf(const Component* component) const {
    auto it = _ids.find(component);
    return it == _ids.end() ? nullptr : &it->second;
}

Component* ReferenceScope::FindComponent(GameObject& object, std::string_view key) const {
    const int count = object.componentCount();
    for (int i = 0; i < count; ++i) {
        Component* c = object.GetComponentAt(i);
        if (const std::string* id = IdOf(c); id != nullptr && *id == key) return c;
    }
    // "Mover[1]": the second Mover of the object.
    size_t index = 0;
    if (const size_t open = key.find('['); open != std::string_view::npos && key.back() == ']') {
        const std::string_view digits = key.substr(open + 1, key.size() - open - 2);
        if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string_view::npos)
            return nullptr;
        index = static_cast<size_t>(std::stoul(std::string(digits)));
        key = key.substr(0, open);
    }
    if (const ComponentClass* entry = ComponentRegistry::Find(key)) {
        for (int i = 0; i < count; ++i) {
            Component* c = object.GetComponentAt(i);
            if (entry->isInstance(*c) && index-- == 0) return c;
        }
        return nullptr;
    }
    if (key == "Transform" && index == 0) return object.transform();
    return nullptr;
}

Object* ReferenceScope::Resolve(std::string_view text, const ReferenceWant& want) const {
    const size_t hash = text.find('#');
    const std::string_view path = text.substr(0, hash);
    GameObject* object = FindObject(path, text);
    const std::string quoted = "'" + std::string(text) + "'";
    if (hash == std::string_view::npos) {
        if (want.object || want.objectOrComponent) return object;
        for (int i = 0, n = object->componentCount(); i < n; ++i) {
            Component* c = object->GetComponentAt(i);
            if (want.accepts(*c)) return c;
        }
        throw std::runtime_error(quoted + " has no " + TypeName(*want.type));
    }
    if (want.object) throw std::runtime_error(quoted + " names a component; a GameObject reference takes the path alone");
    const std::string_view key = text.substr(hash + 1);
    Component* c = FindComponent(*object, key);
    if (c == nullptr) throw std::runtime_error(quoted + ": no component '" + std::string(key) + "' on that object");
    if (!want.accepts(*c))
        throw std::runtime_error(quoted + " is a " + TypeName(typeid(*c)) + ", not a " + TypeName(*want.type));
    return c;
}

} // namespace Serialized

} // namespace Engine
