/*
 * Keeps a process-wide table of declared classes and answers questions about their bases,
 * interfaces and injectable fields. Registering stores only the declaration; the first query that
 * needs derived data resolves the type, after its bases, and the result is then read without a
 * lock. A TypeId wraps a pointer to a TypeInfo that is never freed, so ids stay valid for the
 * whole run. Cast follows the resolved base links to adjust object pointers, and field injection
 * uses it for both the target object and the value.
 */
#include "engine/core/TypeRegistry.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cxxabi.h>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace Engine {

// Register fills the upper members under the registry lock. The lists below are written once, by
// TypeResolver::Resolve, and must not change after `resolved` turns true, because readers hold
// references to them without locking.
class TypeInfo {
public:
    const std::type_info* rtti = nullptr;
    std::string qualifiedName;
    std::string name;
    TypeKind kind = TypeKind::Class;
    std::vector<TypeRegistration::BaseEntry> declaredBases;
    TypeRegistration::FieldDeclarer declareFields = nullptr;

    // Filled once, on first query, because bases may register after this type.
    std::atomic<bool> resolved{false};
    // Read and written only under the registry mutex; it marks a type whose resolution is still
    // running further up the call stack.
    bool resolving = false;
    std::vector<TypeId> directBases;
    // Each entry turns a pointer to this type into a pointer to the base at the same index, which
    // may be a different address.
    std::vector<void* (*)(void*)> upcasts; // parallel to directBases
    std::vector<TypeId> baseClasses;
    std::vector<TypeId> interfaces;
    std::vector<TypeId> ancestors;
    std::vector<TypeId> selfAndAncestors;
    std::vector<const TypeInfo*> ancestorSet; // sorted, for IsA
    // Fields this type declares itself, private ones included; `fields` adds the non-private ones
    // of its base classes.
    std::vector<InjectableField> ownFields;
    std::vector<InjectableField> fields;
};

namespace {

struct Registry {
    // Recursive: resolving a type resolves its bases, which may register them.
    std::recursive_mutex mutex;
    std::vector<TypeInfo*> all;
    // One mangled name can stand for several types, so each entry is a list that is then compared
    // by type_info.
    std::unordered_map<std::string, std::vector<TypeInfo*>> byMangledName;
    // Types found by their type_info before, by its address: a look-up by name builds a string.
    // Types are never unregistered, so what is found stays true.
    std::unordered_map<const std::type_info*, const TypeInfo*> byRttiAddress;
};

// Never destroyed: types may be queried from other statics' destructors.
Registry& TheRegistry() {
    static Registry* registry = new Registry;
    return *registry;
}

std::string Demangle(const char* mangled) {
    int status = 0;
    // The returned text is allocated with malloc, hence the copy and std::free below. If
    // demangling fails, the mangled name serves as the name.
    char* text = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    if (status != 0 || text == nullptr)
        return mangled;
    std::string result(text);
    std::free(text);
    return result;
}

// The part after the last "::" that is not inside brackets.
std::string ShortName(const std::string& qualified) {
    // Bracket depth keeps separators in template arguments from counting:
    // "Engine::Box<Game::Item>" gives "Box<Game::Item>". The brackets of "(anonymous
    // namespace)::Item" close before its "::", so that gives "Item".
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < qualified.size(); ++i) {
        char c = qualified[i];
        if (c == '<' || c == '(' || c == '[')
            ++depth;
        else if (c == '>' || c == ')' || c == ']')
            --depth;
        else if (depth == 0 && c == ':' && i + 1 < qualified.size() && qualified[i + 1] == ':') {
            start = i + 2;
            ++i;
        }
    }
    return qualified.substr(start);
}

// Queries answer references, so a null TypeId needs an empty list that outlives the call.
const std::vector<TypeId>& NoTypes() {
    static const std::vector<TypeId> empty;
    return empty;
}

const std::vector<InjectableField>& NoFields() {
    static const std::vector<InjectableField> empty;
    return empty;
}

// Keeps the first position of a type that is reached by several paths, so the order of the lists
// is the order of discovery.
void AddOnce(std::vector<TypeId>& list, TypeId type) {
    if (std::find(list.begin(), list.end(), type) == list.end())
        list.push_back(type);
}

} // namespace

class TypeResolver {
public:
    // The acquire load pairs with the release store at the end of Resolve: a thread that sees true
    // also sees the finished lists and needs no lock. The result can still be unresolved when a
    // type is reached again during its own resolution.
    static const TypeInfo& Resolved(const TypeInfo* info) {
        if (!info->resolved.load(std::memory_order_acquire))
            Resolve(const_cast<TypeInfo&>(*info));
        return *info;
    }

    static const TypeInfo* InfoOf(TypeId type) { return type._info; }
    static TypeId IdOf(const TypeInfo* info) { return TypeId(info); }

private:
    static void Resolve(TypeInfo& info) {
        std::lock_guard lock(TheRegistry().mutex);
        // Another thread may have finished the type while this one waited for the lock; filling it
        // again would duplicate entries. The mutex already gives the ordering, so relaxed is
        // enough.
        if (info.resolved.load(std::memory_order_relaxed))
            return;
        // Other threads wait at the mutex, so only the resolving thread itself, coming back
        // through a base, can get here.
        if (info.resolving) {
            // C++ inheritance cannot loop, so this means a broken declaration.
            Log::Error("Types: " + info.qualifiedName + " is its own base");
            return;
        }
        info.resolving = true;
        TypeId self = IdOf(&info);

        std::vector<const TypeInfo*> classBases;
        std::vector<const TypeInfo*> interfaceBases;
        for (const auto& entry : info.declaredBases) {
            TypeId base = entry.type();
            // Bases are resolved first, because everything below copies from their finished lists.
            const TypeInfo& baseInfo = Resolved(InfoOf(base));
            if (!baseInfo.resolved.load(std::memory_order_relaxed))
                continue;
            // These two lists must grow together, since Cast uses one index for both.
            info.directBases.push_back(base);
            info.upcasts.push_back(entry.upcast);
            if (baseInfo.kind == TypeKind::Interface) {
                interfaceBases.push_back(&baseInfo);
            } else {
                if (info.kind == TypeKind::Interface)
                    Log::Error("Types: interface " + info.qualifiedName + " lists the class " + baseInfo.qualifiedName +
                               " as a base");
                classBases.push_back(&baseInfo);
            }
        }

        // Breadth first: with one base class per level this is the plain chain.
        std::vector<const TypeInfo*> level = classBases;
        // For D with bases B and C that both derive from A, the levels are B C and then A A, and
        // AddOnce leaves B, C, A. Nearer classes thus come before farther ones.
        while (!level.empty()) {
            std::vector<const TypeInfo*> next;
            for (const TypeInfo* base : level) {
                AddOnce(info.baseClasses, IdOf(base));
                for (size_t i = 0; i < base->directBases.size(); ++i) {
                    const TypeInfo* up = InfoOf(base->directBases[i]);
                    if (up->kind == TypeKind::Class)
                        next.push_back(up);
                }
            }
            level = std::move(next);
        }

        // Directly declared interfaces come first, each followed by the ones it inherits. A base's
        // own list is already complete, so one step up is enough here and in the loop for class
        // bases.
        for (const TypeInfo* iface : interfaceBases) {
            AddOnce(info.interfaces, IdOf(iface));
            for (TypeId inherited : iface->interfaces)
                AddOnce(info.interfaces, inherited);
        }
        for (const TypeInfo* base : classBases)
            for (TypeId inherited : base->interfaces)
                AddOnce(info.interfaces, inherited);

        info.ancestors = info.baseClasses;
        for (TypeId iface : info.interfaces)
            AddOnce(info.ancestors, iface);
        info.selfAndAncestors.push_back(self);
        info.selfAndAncestors.insert(info.selfAndAncestors.end(), info.ancestors.begin(), info.ancestors.end());
        for (TypeId ancestor : info.selfAndAncestors)
            info.ancestorSet.push_back(InfoOf(ancestor));
        // Sorted by address, the order that the binary search in IsA depends on. The type itself
        // is in the set too.
        std::sort(info.ancestorSet.begin(), info.ancestorSet.end());

        if (info.declareFields)
            info.declareFields(info.ownFields);
        // Walks from the farthest base to the nearest so that inherited fields come first: for C
        // deriving from B deriving from A, baseClasses is B, A and the fields run A, B, C. Private
        // fields of bases are left out, while the type's own are kept.
        for (auto it = info.baseClasses.rbegin(); it != info.baseClasses.rend(); ++it)
            for (const InjectableField& field : InfoOf(*it)->ownFields)
                if (!field.IsPrivate())
                    info.fields.push_back(field);
        info.fields.insert(info.fields.end(), info.ownFields.begin(), info.ownFields.end());

        info.resolving = false;
        // Must stay the last write: once it is visible, other threads read the lists without the
        // lock.
        info.resolved.store(true, std::memory_order_release);
    }
};

namespace TypeRegistration {

// Registering the same class again answers the id of the first registration and drops the new
// descriptor. Bases are only stored here and not looked up, so the order in which classes register
// does not matter.
TypeId Register(Descriptor descriptor) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    std::vector<TypeInfo*>& sameName = registry.byMangledName[descriptor.rtti->name()];
    // Another library may have registered the class already. Classes in
    // anonymous namespaces share a name across files but not their type_info.
    for (TypeInfo* existing : sameName)
        if (*existing->rtti == *descriptor.rtti)
            return TypeResolver::IdOf(existing);
    auto* info = new TypeInfo;
    info->rtti = descriptor.rtti;
    info->qualifiedName = Demangle(descriptor.rtti->name());
    info->name = ShortName(info->qualifiedName);
    info->kind = descriptor.kind;
    info->declaredBases = std::move(descriptor.bases);
    info->declareFields = descriptor.declareFields;
    sameName.push_back(info);
    registry.all.push_back(info);
    return TypeResolver::IdOf(info);
}

} // namespace TypeRegistration

std::string_view TypeId::Name() const { return _info ? std::string_view(_info->name) : std::string_view(); }

std::string_view TypeId::QualifiedName() const {
    return _info ? std::string_view(_info->qualifiedName) : std::string_view();
}

TypeKind TypeId::Kind() const { return _info ? _info->kind : TypeKind::Class; }

std::strong_ordering operator<=>(TypeId a, TypeId b) {
    if (a._info == b._info)
        return std::strong_ordering::equal;
    // Names give an order that does not depend on memory layout. The address only separates
    // different types with equal names, so two distinct ids never compare equal. A null id has an
    // empty name and sorts before named types.
    if (auto byName = a.QualifiedName() <=> b.QualifiedName(); byName != 0)
        return byName;
    return std::compare_three_way{}(a._info, b._info);
}

bool Types::IsA(TypeId derived, TypeId base) {
    const TypeInfo* d = TypeResolver::InfoOf(derived);
    const TypeInfo* b = TypeResolver::InfoOf(base);
    if (d == nullptr || b == nullptr)
        return false;
    if (d == b)
        return true;
    // Resolving happens only for the derived side; the base is just looked for by address in the
    // finished set.
    const auto& set = TypeResolver::Resolved(d).ancestorSet;
    return std::binary_search(set.begin(), set.end(), b);
}

const std::vector<TypeId>& Types::DirectBases(TypeId type) {
    const TypeInfo* info = TypeResolver::InfoOf(type);
    return info ? TypeResolver::Resolved(info).directBases : NoTypes();
}

const std::vector<TypeId>& Types::BaseClasses(TypeId type) {
    const TypeInfo* info = TypeResolver::InfoOf(type);
    return info ? TypeResolver::Resolved(info).baseClasses : NoTypes();
}

const std::vector<TypeId>& Types::Interfaces(TypeId type) {
    const TypeInfo* info = TypeResolver::InfoOf(type);
    return info ? TypeResolver::Resolved(info).interfaces : NoTypes();
}

const std::vector<TypeId>& Types::AllAncestors(TypeId type) {
    const TypeInfo* info = TypeResolver::InfoOf(type);
    return info ? TypeResolver::Resolved(info).ancestors : NoTypes();
}

const std::vector<TypeId>& Types::SelfAndAncestors(TypeId type) {
    const TypeInfo* info = TypeResolver::InfoOf(type);
    return info ? TypeResolver::Resolved(info).selfAndAncestors : NoTypes();
}

const std::vector<InjectableField>& Types::OwnInjectableFields(TypeId type) {
    const TypeInfo* info = TypeResolver::InfoOf(type);
    return info ? TypeResolver::Resolved(info).ownFields : NoFields();
}

const std::vector<InjectableField>& Types::InjectableFields(TypeId type) {
    const TypeInfo* info = TypeResolver::InfoOf(type);
    return info ? TypeResolver::Resolved(info).fields : NoFields();
}

TypeId Types::FindByName(std::string_view name) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // Any "::" switches to the full name, even one inside template brackets, so "Box<Game::Item>"
    // is compared with qualified names only.
    bool qualified = name.find("::") != std::string_view::npos;
    const TypeInfo* found = nullptr;
    int matches = 0;
    for (const TypeInfo* info : registry.all) {
        if ((qualified ? info->qualifiedName : info->name) == name) {
            found = info;
            ++matches;
        }
    }
    // An ambiguous name answers a null id, as an unknown one does, but only the ambiguous case is
    // logged.
    if (matches > 1) {
        Log::Error("Types: the name " + std::string(name) + " matches " + std::to_string(matches) +
                   " types; use the qualified name");
        return {};
    }
    return TypeResolver::IdOf(found);
}

TypeId Types::FindByRtti(const std::type_info& rtti) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // The address is only a shortcut: one class can have several type_info objects across
    // libraries, and each address gets its own entry after a match by name and equality. Misses
    // are not stored, so a class registered later is still found.
    if (auto known = registry.byRttiAddress.find(&rtti); known != registry.byRttiAddress.end())
        return TypeResolver::IdOf(known->second);
    auto it = registry.byMangledName.find(rtti.name());
    if (it == registry.byMangledName.end())
        return {};
    for (const TypeInfo* info : it->second)
        if (*info->rtti == rtti) {
            registry.byRttiAddress.emplace(&rtti, info);
            return TypeResolver::IdOf(info);
        }
    return {};
}

std::vector<TypeId> Types::All() {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    std::vector<TypeId> result;
    result.reserve(registry.all.size());
    for (const TypeInfo* info : registry.all)
        result.push_back(TypeResolver::IdOf(info));
    return result;
}

// Climbs from `from` to `to` one declared base at a time, because each upcast only knows its own
// pair of types and may move the pointer. When both types are the same, the pointer comes back
// unchanged.
void* Types::Cast(void* object, TypeId from, TypeId to) {
    if (object == nullptr || !IsA(from, to))
        return nullptr;
    const TypeInfo* current = TypeResolver::InfoOf(from);
    const TypeInfo* target = TypeResolver::InfoOf(to);
    // Each step takes the first declared base that leads to the target.
    while (current != target) {
        const TypeInfo& info = TypeResolver::Resolved(current);
        const TypeInfo* next = nullptr;
        for (size_t i = 0; i < info.directBases.size() && next == nullptr; ++i) {
            if (IsA(info.directBases[i], to)) {
                // The pointer and `current` must advance together; an upcast applied to a pointer
                // of another type would give a wrong address.
                object = info.upcasts[i](object);
                next = TypeResolver::InfoOf(info.directBases[i]);
            }
        }
        if (next == nullptr)
            return nullptr;
        current = next;
    }
    return object;
}

std::shared_ptr<void> Types::Cast(const std::shared_ptr<void>& object, TypeId from, TypeId to) {
    void* adjusted = Cast(object.get(), from, to);
    if (adjusted == nullptr)
        return nullptr;
    // Shares ownership with `object` but points at the adjusted address, so the whole original
    // object lives as long as this handle.
    return std::shared_ptr<void>(object, adjusted);
}

void Types::ReportUndeclared(const std::type_info& dynamic, TypeId fallback) {
    static std::mutex mutex;
    static std::unordered_set<std::string> reported;
    std::lock_guard lock(mutex);
    std::string name = Demangle(dynamic.name());
    // Each class name is logged once per run, however often its objects turn up.
    if (!reported.insert(name).second)
        return;
    Log::Error("Types: the class " + name + " is not declared (ENGINE_CLASS); treating it as " +
               std::string(fallback.QualifiedName()));
}

bool InjectableField::IsFilledOn(void* object, TypeId objectType) const {
    // The field's accessors expect a pointer to the class that declares it, which may sit at
    // another address inside the object.
    void* target = Types::Cast(object, objectType, DeclaringType());
    return target != nullptr && IsFilled(target);
}

bool InjectableField::SetOn(void* object, TypeId objectType, const std::shared_ptr<void>& value,
                            TypeId valueType, const Object* owner) const {
    void* target = Types::Cast(object, objectType, DeclaringType());
    if (target == nullptr) {
        Log::Error("Types: cannot inject " + _name + ": the object is not a " + std::string(DeclaringType().QualifiedName()));
        return false;
    }
    // Null clears the field. It is handled before the owner check and the cast, since a null value
    // needs no owner and Cast would answer null, which below means a type mismatch.
    if (!value) {
        Set(target, nullptr);
        return true;
    }
    if (_needsOwner && owner == nullptr) {
        Log::Error("Types: cannot inject " + _name + ": a Ref field needs an engine object, and the " +
                   std::string(valueType.QualifiedName()) + " given is not one");
        return false;
    }
    // The value must be converted to the field's type before it is stored. On a mismatch the field
    // keeps its previous content.
    std::shared_ptr<void> adjusted = Types::Cast(value, valueType, Type());
    if (!adjusted) {
        Log::Error("Types: cannot inject " + _name + ": " + std::string(valueType.QualifiedName()) + " is not a " +
                   std::string(Type().QualifiedName()));
        return false;
    }
    Set(target, adjusted, owner);
    return true;
}

} // namespace Engine
