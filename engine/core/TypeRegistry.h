#pragma once
// The type registry: "is-a" across our own classes, for the containers, the
// event bus, the static-data store and anything else that works by type.
//
// Each class declares itself once, at namespace scope in its own namespace
// (lookup finds the declaration through the class's namespace), right after
// its definition, naming its direct own-code bases:
//     ENGINE_INTERFACE(IService);
//     ENGINE_INTERFACE(ICurrencyData, IData);
//     ENGINE_CLASS(CurrencyData, BaseData, ICurrencyData);
// Whether a base is a class or an interface is taken from the base's own
// declaration. Listed bases must be real C++ bases (checked at compile time).
// Class templates are not supported.
//
// Identity is one record per class for the whole process: records are created
// on first use (no static-initialisation order to get wrong) and kept in the
// engine library, so every shared library sees the same TypeId for a class.
// Each declaration also registers its class at load time so FindByName and
// OfObject know every declared class of the loaded libraries.
//
// Injectable fields are declared by the class itself, which can see its
// private members, in a public static function:
//     static void DeclareInjectedFields(Engine::InjectedFields<Dragon>& fields) {
//         fields.Inject("_service", &Dragon::_service);
//         fields.Inject("_secret", &Dragon::_secret, {.isPrivate = true});
//     }
// A private field is injected only into objects whose type declares it, never
// into objects of derived classes (as reflection on a derived type cannot see
// its bases' private fields). Field types: std::shared_ptr<X>, std::weak_ptr<X>,
// X* or Engine::Ref<X>, where X is a declared type; a Ref field takes only a
// value owned by an engine object and reads as null once that object is
// destroyed. All queries are thread-safe.
#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

namespace Engine {

class TypeInfo;
class TypeResolver;
class Types;

enum class TypeKind : uint8_t { Class, Interface };

class TypeId {
public:
    TypeId() = default;

    bool IsValid() const { return _info != nullptr; }
    explicit operator bool() const { return IsValid(); }

    // The class name as declared ("CurrencyData"); empty for an invalid id.
    std::string_view Name() const;
    // With namespaces ("Ticwork::Cindervale::CurrencyData").
    std::string_view QualifiedName() const;
    TypeKind Kind() const;
    bool IsInterface() const { return IsValid() && Kind() == TypeKind::Interface; }

    friend bool operator==(TypeId a, TypeId b) { return a._info == b._info; }
    // By qualified name, so sorted containers iterate the same way every run.
    friend std::strong_ordering operator<=>(TypeId a, TypeId b);
    size_t Hash() const { return std::hash<const void*>{}(_info); }

private:
    friend class Types;
    friend class TypeResolver;
    explicit TypeId(const TypeInfo* info) : _info(info) {}
    const TypeInfo* _info = nullptr;
};

template <class T>
struct TypeTag {};

// Never called: gives the per-class declarations a name to overload.
void EngineDeclaredType() = delete;

template <class T>
concept DeclaredType = requires { { EngineDeclaredType(TypeTag<T>{}) } -> std::same_as<TypeId>; };

struct InjectOptions {
    // Not injected into objects of derived classes.
    bool isPrivate = false;
    // The container may leave it empty when nothing is bound.
    bool optional = false;
};

class InjectableField {
public:
    // `owner` is the engine object whose destruction ends the value, or null.
    using Setter = std::function<void(void* object, const std::shared_ptr<void>& value, const Object* owner)>;
    using Reader = std::function<bool(const void* object)>;

    InjectableField(std::string name, TypeId (*type)(), TypeId (*declaringType)(), InjectOptions options,
                    bool needsOwner, Setter setter, Reader isFilled)
        : _name(std::move(name)), _type(type), _declaringType(declaringType), _options(options),
          _needsOwner(needsOwner), _setter(std::move(setter)), _isFilled(std::move(isFilled)) {}

    const std::string& Name() const { return _name; }
    // The declared type of what the field points at.
    TypeId Type() const { return _type(); }
    // The class whose declaration lists the field.
    TypeId DeclaringType() const { return _declaringType(); }
    bool IsPrivate() const { return _options.isPrivate; }
    bool IsOptional() const { return _options.optional; }
    // An Engine::Ref field: it can hold only a value owned by an engine object.
    bool NeedsOwner() const { return _needsOwner; }

    // object must point at a DeclaringType() subobject and value at a Type() one.
    void Set(void* object, const std::shared_ptr<void>& value, const Object* owner = nullptr) const {
        _setter(object, value, owner);
    }
    // Adjusts both pointers through the registry first (an object of a derived
    // type, a service bound as its concrete class); logs and answers false when
    // object is not a DeclaringType() or value not a Type(), or when a Ref field
    // is given a value without an owner. A null value clears the field.
    bool SetOn(void* object, TypeId objectType, const std::shared_ptr<void>& value, TypeId valueType,
               const Object* owner = nullptr) const;
    // Whether the field of that object (pointing at a DeclaringType()
    // subobject) holds a live value.
    bool IsFilled(const void* object) const { return _isFilled(object); }
    // The same for an object of objectType; false when it is not a DeclaringType().
    bool IsFilledOn(void* object, TypeId objectType) const;

private:
    std::string _name;
    TypeId (*_type)();
    TypeId (*_declaringType)();
    InjectOptions _options;
    bool _needsOwner = false;
    Setter _setter;
    Reader _isFilled;
};

namespace TypeRegistration {

struct BaseEntry {
    TypeId (*type)();
    void* (*upcast)(void*);
};

using FieldDeclarer = void (*)(std::vector<InjectableField>& out);

struct Descriptor {
    const std::type_info* rtti = nullptr;
    TypeKind kind = TypeKind::Class;
    std::vector<BaseEntry> bases;
    FieldDeclarer declareFields = nullptr;
};

// Answers the one record for this class, creating it the first time.
TypeId Register(Descriptor descriptor);

template <class T, class B>
void* Upcast(void* object) {
    return static_cast<B*>(static_cast<T*>(object));
}

template <class F>
struct FieldPointer;
template <class X>
struct FieldPointer<std::shared_ptr<X>> {
    using Target = std::remove_cv_t<X>;
    static constexpr bool needsOwner = false;
    static void Assign(std::shared_ptr<X>& field, const std::shared_ptr<void>& value, const Object*) {
        field = std::shared_ptr<X>(value, static_cast<X*>(value.get()));
    }
    static bool Filled(const std::shared_ptr<X>& field) { return field != nullptr; }
};
template <class X>
struct FieldPointer<std::weak_ptr<X>> {
    using Target = std::remove_cv_t<X>;
    static constexpr bool needsOwner = false;
    static void Assign(std::weak_ptr<X>& field, const std::shared_ptr<void>& value, const Object*) {
        field = std::shared_ptr<X>(value, static_cast<X*>(value.get()));
    }
    static bool Filled(const std::weak_ptr<X>& field) { return !field.expired(); }
};
template <class X>
struct FieldPointer<X*> {
    using Target = std::remove_cv_t<X>;
    static constexpr bool needsOwner = false;
    static void Assign(X*& field, const std::shared_ptr<void>& value, const Object*) {
        field = static_cast<X*>(value.get());
    }
    static bool Filled(X* field) { return field != nullptr; }
};
// Follows the owning engine object's life, so a destroyed component service reads as null.
template <class X>
struct FieldPointer<Ref<X>> {
    using Target = std::remove_cv_t<X>;
    static constexpr bool needsOwner = true;
    static void Assign(Ref<X>& field, const std::shared_ptr<void>& value, const Object* owner) {
        if (!value || owner == nullptr)
            field.Reset();
        else
            field = Ref<X>(static_cast<X*>(value.get()), *owner);
    }
    static bool Filled(const Ref<X>& field) { return static_cast<bool>(field); }
};

} // namespace TypeRegistration

template <class T>
class InjectedFields {
public:
    explicit InjectedFields(std::vector<InjectableField>& out) : _out(out) {}

    template <class F>
    InjectedFields& Inject(std::string name, F T::*member, InjectOptions options = {});

private:
    std::vector<InjectableField>& _out;
};

class Types {
public:
    // Fails to compile for a type without ENGINE_CLASS / ENGINE_INTERFACE.
    template <class T>
    static TypeId Of() {
        using U = std::remove_cvref_t<T>;
        static_assert(DeclaredType<U>,
                      "Engine::Types::Of<T>: T is not declared; add ENGINE_CLASS(T, bases...) or "
                      "ENGINE_INTERFACE(T, bases...) in T's namespace after its definition");
        if constexpr (DeclaredType<U>)
            return EngineDeclaredType(TypeTag<U>{});
        else
            return TypeId();
    }

    // The dynamic type of a polymorphic object. When that class is not declared,
    // logs an error and answers T's own type.
    template <class T>
    static TypeId OfObject(const T& object) {
        if constexpr (std::is_polymorphic_v<T>) {
            const std::type_info& dynamic = typeid(object);
            if (dynamic != typeid(T)) {
                TypeId found = FindByRtti(dynamic);
                if (found)
                    return found;
                ReportUndeclared(dynamic, Of<T>());
            }
        }
        return Of<T>();
    }

    // Reflexive and transitive over classes and interfaces; false for invalid ids.
    static bool IsA(TypeId derived, TypeId base);
    template <class Derived, class Base>
    static bool IsA() { return IsA(Of<Derived>(), Of<Base>()); }

    // The bases exactly as declared.
    static const std::vector<TypeId>& DirectBases(TypeId type);
    // Own-code base classes, nearest first (breadth first with several); no interfaces.
    static const std::vector<TypeId>& BaseClasses(TypeId type);
    // Every interface, inherited ones too: the type's declared interfaces in
    // declaration order, each followed by the interfaces it extends, then those
    // of its base classes nearest first; each listed once, at its first place.
    static const std::vector<TypeId>& Interfaces(TypeId type);
    // BaseClasses() then Interfaces().
    static const std::vector<TypeId>& AllAncestors(TypeId type);
    // The type itself, then AllAncestors().
    static const std::vector<TypeId>& SelfAndAncestors(TypeId type);

    // By qualified name, or by short name when that names one type only
    // (an ambiguous short name logs and answers an invalid id).
    static TypeId FindByName(std::string_view name);
    static TypeId FindByRtti(const std::type_info& rtti);
    // Every registered type, in registration order.
    static std::vector<TypeId> All();

    // The fields the type itself declares.
    static const std::vector<InjectableField>& OwnInjectableFields(TypeId type);
    // What to inject into an object of this exact type: the public fields of its
    // base classes, farthest base first, then all of its own fields.
    static const std::vector<InjectableField>& InjectableFields(TypeId type);

    // Pointer to the `to` subobject of an object of type `from`; nullptr when
    // `from` is not a `to`. Follows the declared bases, so multiple and virtual
    // inheritance land on the right address.
    static void* Cast(void* object, TypeId from, TypeId to);
    // The same, sharing ownership with `object`.
    static std::shared_ptr<void> Cast(const std::shared_ptr<void>& object, TypeId from, TypeId to);

    // Used by the declaration macros.
    template <class T, class... Bases>
    static TypeId Register(TypeKind kind);

private:
    static void ReportUndeclared(const std::type_info& dynamic, TypeId fallback);
};

template <class T>
template <class F>
InjectedFields<T>& InjectedFields<T>::Inject(std::string name, F T::*member, InjectOptions options) {
    using Pointer = TypeRegistration::FieldPointer<F>;
    using Target = typename Pointer::Target;
    static_assert(DeclaredType<Target>, "an injected field must point at a declared type");
    _out.emplace_back(
        std::move(name), &Types::Of<Target>, &Types::Of<T>, options, Pointer::needsOwner,
        [member](void* object, const std::shared_ptr<void>& value, const Object* owner) {
            Pointer::Assign(static_cast<T*>(object)->*member, value, owner);
        },
        [member](const void* object) { return Pointer::Filled(static_cast<const T*>(object)->*member); });
    return *this;
}

template <class T, class... Bases>
TypeId Types::Register(TypeKind kind) {
    static_assert(std::is_class_v<T>, "only classes are registered");
    static_assert(((std::is_base_of_v<Bases, T> && !std::is_same_v<Bases, T>) && ...),
                  "every listed base must be a base class of the declared type");
    TypeRegistration::Descriptor descriptor;
    descriptor.rtti = &typeid(T);
    descriptor.kind = kind;
    descriptor.bases = {TypeRegistration::BaseEntry{&Types::Of<Bases>, &TypeRegistration::Upcast<T, Bases>}...};
    // Only a declaration taking this exact class counts, not one inherited from a base.
    if constexpr (requires(InjectedFields<T>& fields) { T::DeclareInjectedFields(fields); }) {
        descriptor.declareFields = [](std::vector<InjectableField>& out) {
            InjectedFields<T> fields(out);
            T::DeclareInjectedFields(fields);
        };
    }
    return TypeRegistration::Register(std::move(descriptor));
}

} // namespace Engine

template <>
struct std::hash<Engine::TypeId> {
    size_t operator()(Engine::TypeId id) const { return id.Hash(); }
};

#define ENGINE_TYPE_CAT2_(a, b) a##b
#define ENGINE_TYPE_CAT_(a, b) ENGINE_TYPE_CAT2_(a, b)
#define ENGINE_DECLARE_TYPE_(kind, T, ...)                                                              \
    inline ::Engine::TypeId EngineDeclaredType(::Engine::TypeTag<T>) {                                  \
        static const ::Engine::TypeId id = ::Engine::Types::Register<T __VA_OPT__(, ) __VA_ARGS__>(kind); \
        return id;                                                                                      \
    }                                                                                                   \
    [[maybe_unused]] static const ::Engine::TypeId ENGINE_TYPE_CAT_(engineTypeRegistration_, __COUNTER__) = \
        EngineDeclaredType(::Engine::TypeTag<T>{})

// A class and its direct own-code bases (classes and interfaces, in any order).
#define ENGINE_CLASS(T, ...) ENGINE_DECLARE_TYPE_(::Engine::TypeKind::Class, T __VA_OPT__(, ) __VA_ARGS__)
// An interface and the interfaces it extends.
#define ENGINE_INTERFACE(T, ...) ENGINE_DECLARE_TYPE_(::Engine::TypeKind::Interface, T __VA_OPT__(, ) __VA_ARGS__)
