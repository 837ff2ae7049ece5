#pragma once
// Declarative JSON records. A record type lists its fields once, and that one list drives
// writing, reading, and field-by-field access (scene loaders, debug views, cloning):
//
//     struct BaseSavedData {
//         int _version = 1;
//         ENGINE_JSON_BASE(BaseSavedData, _version)
//     };
//     struct CurrencySavedData : BaseSavedData {
//         std::string _id; double _amount = 0; std::vector<std::string> _tags;
//         ENGINE_JSON_FIELDS(CurrencySavedData, BaseSavedData, _id, _amount, _tags)
//     };
//
// ENGINE_JSON_BASE starts a field list (roots); ENGINE_JSON_FIELDS continues the named base's.
// A class deriving from a record without its own list is not a record (it will not compile as
// one), so derived fields are never dropped silently. The macros keep the surrounding access.
//
// Rules:
//  - key = field name as written; keys in declared order, base fields first;
//  - reading: a missing key keeps the field as it is (its default); unknown keys are ignored;
//  - null: into a value field keeps it; into std::optional, std::shared_ptr, std::unique_ptr:
//    none; into std::vector or std::map: empty;
//  - integers must be whole numbers in the field type's range (int64_t and uint64_t exact);
//    integer texts past int64 and uint64 arrive as floats and are refused, never rounded
//    to the nearest end of the range;
//    floating point is written in the shortest form that reads back to the same value (-0.0
//    kept); NaN and infinities have no JSON form and are written as null; reading refuses
//    numbers too large to be finite ("1e999") and, for float, numbers past its range;
//  - enums are their underlying integers;
//  - supported: bool, integers, floating point, enums, std::string, records, std::vector,
//    std::map<std::string, T>, std::optional, std::shared_ptr / std::unique_ptr to a record or
//    value (no polymorphism: the declared type is created), raw Json::Value / nlohmann::json;
//    any other type through nlohmann's adl_serializer (write it for nlohmann::ordered_json, or
//    templated on the json type);
//  - a mismatch fails with the field path: "field '_child._items[2]._id': expected string, got
//    number". On failure the target may be partly updated: read into a fresh object when that
//    matters.
//  - empty optionals and pointers are written as null by default (every key present, as the
//    wire formats want); ENGINE_JSON_EMPTY_FIELDS(Engine::Json::EmptyFields::Omit) in a record,
//    or WriteOptions per call, omits them instead.
#include "engine/io/JsonLimits.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine::Json {

enum class EmptyFields { WriteNull, Omit };

struct WriteOptions {
    // Set: overrides every record's own choice, nested records included.
    std::optional<EmptyFields> emptyFields;
};

struct JsonResult {
    bool ok = true;
    std::string error;
    explicit operator bool() const { return ok; }
    static JsonResult Ok() { return {}; }
    static JsonResult Fail(std::string error) { return {false, std::move(error)}; }
};

// Thrown by the *OrThrow variants only.
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The one door into a record's private field list.
struct Access {
    template <class T>
    static constexpr bool IsRecord() {
        if constexpr (requires { typename T::EngineJsonSelf; })
            return std::is_same_v<typename T::EngineJsonSelf, T>;
        else
            return false;
    }
    template <class T, class Visitor>
    static bool EachField(Visitor& visitor) {
        return T::EngineJsonEachField(visitor);
    }
    template <class T>
    static constexpr EmptyFields EmptyPolicy() {
        if constexpr (requires { T::EngineJsonEmptyFields; })
            return T::EngineJsonEmptyFields;
        else
            return EmptyFields::WriteNull;
    }
    // Visitors may answer void (visit all) or bool (false stops).
    template <class Visitor, class Member>
    static bool Call(Visitor& visitor, const char* name, Member member) {
        if constexpr (std::is_void_v<decltype(visitor(name, member))>) {
            visitor(name, member);
            return true;
        } else {
            return static_cast<bool>(visitor(name, member));
        }
    }
};

template <class T>
inline constexpr bool IsRecord = Access::IsRecord<std::remove_cv_t<T>>();

template <class T>
concept Record = IsRecord<T>;

template <class T>
Value ToJson(const T& value, const WriteOptions& options = {});
template <class T>
JsonResult FromJson(T& out, const Value& json);
template <class T>
void FromJsonOrThrow(T& out, const Value& json);

namespace Detail {

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T> struct IsUniquePtr : std::false_type {};
template <class T> struct IsUniquePtr<std::unique_ptr<T>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsStringMap : std::false_type {};
template <class T, class C, class A> struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};

template <class T>
constexpr bool IsNullable = IsOptional<T>::value || IsSharedPtr<T>::value || IsUniquePtr<T>::value;

// A failed read: the message, and the path built up as the error travels outwards.
struct ReadError {
    std::string path;
    std::string message;
    bool Fail(std::string text) {
        message = std::move(text);
        return false;
    }
    void PrefixName(std::string_view name);
    void PrefixIndex(std::size_t index);
    std::string Text() const;
};

std::string Expected(std::string_view kind, const Value& json);
std::string OutOfRange(const Value& json, std::string_view typeName);

template <class T>
constexpr const char* IntegerName() {
    constexpr bool s = std::is_signed_v<T>;
    switch (sizeof(T)) {
    case 1: return s ? "int8" : "uint8";
    case 2: return s ? "int16" : "uint16";
    case 4: return s ? "int32" : "uint32";
    default: return s ? "int64" : "uint64";
    }
}

template <class T>
bool ReadInteger(T& out, const Value& json, ReadError& error) {
    using Limits = std::numeric_limits<T>;
    if (json.is_number_unsigned()) {
        auto u = json.get<uint64_t>();
        if (u > static_cast<uint64_t>(Limits::max())) return error.Fail(OutOfRange(json, IntegerName<T>()));
        out = static_cast<T>(u);
        return true;
    }
    if (json.is_number_integer()) {
        auto s = json.get<int64_t>();
        bool fits;
        if constexpr (std::is_unsigned_v<T>)
            fits = s >= 0 && static_cast<uint64_t>(s) <= static_cast<uint64_t>(Limits::max());
        else
            fits = s >= static_cast<int64_t>(Limits::min()) && s <= static_cast<int64_t>(Limits::max());
        if (!fits) return error.Fail(OutOfRange(json, IntegerName<T>()));
        out = static_cast<T>(s);
        return true;
    }
    if (json.is_number_float()) {
        // Writers that know one number type send 5.0 for 5; anything fractional is refused.
        double d = json.get<double>();
        if (!std::isfinite(d) || d != std::trunc(d)) return error.Fail("expected integer, got number " + Dump(json));
        const double upper = std::ldexp(1.0, Limits::digits); // max + 1, exact as a double
        const double lower = std::is_signed_v<T> ? -upper : 0.0;
        // Integer texts below int64's range ("-9223372036854775809") arrive as the
        // float -2^63: reading that as int64's minimum would round them into range.
        const bool roundedIntoRange = std::is_signed_v<T> && sizeof(T) == 8 && d == lower;
        if (d < lower || d >= upper || roundedIntoRange) return error.Fail(OutOfRange(json, IntegerName<T>()));
        out = static_cast<T>(d);
        return true;
    }
    return error.Fail(Expected("integer", json));
}

template <class T>
void ResetOnNull(T& out) {
    if constexpr (IsOptional<T>::value || IsSharedPtr<T>::value || IsUniquePtr<T>::value)
        out.reset();
    else if constexpr (IsVector<T>::value || IsStringMap<T>::value)
        out.clear();
    // Value fields keep what they hold.
}

template <class T>
Value Write(const T& value, const WriteOptions& options);
template <class T>
bool Read(T& out, const Value& json, ReadError& error);

template <class T>
bool IsEmpty(const T& value) {
    if constexpr (IsNullable<T>)
        return !value;
    else
        return false;
}

template <class T>
Value WriteRecord(const T& record, const WriteOptions& options) {
    const bool omit = options.emptyFields.value_or(Access::EmptyPolicy<T>()) == EmptyFields::Omit;
    Value out = Value::object();
    auto visitor = [&](const char* name, auto member) {
        const auto& field = record.*member;
        if (omit && IsEmpty(field)) return;
        out[name] = Write(field, options);
    };
    Access::EachField<T>(visitor);
    return out;
}

template <class T>
bool ReadRecord(T& record, const Value& json, ReadError& error) {
    if (!json.is_object()) return error.Fail(Expected("object", json));
    auto visitor = [&](const char* name, auto member) {
        auto it = json.find(name);
        if (it == json.end()) return true;
        if (Read(record.*member, *it, error)) return true;
        error.PrefixName(name);
        return false;
    };
    return Access::EachField<T>(visitor);
}

template <class T>
Value Write(const T& value, const WriteOptions& options) {
    if constexpr (std::is_same_v<T, Value>) {
        return value;
    } else if constexpr (std::is_same_v<T, nlohmann::json>) {
        return Value(value);
    } else if constexpr (IsRecord<T>) {
        return WriteRecord(value, options);
    } else if constexpr (IsNullable<T>) {
        return value ? Write(*value, options) : Value(nullptr);
    } else if constexpr (IsVector<T>::value) {
        Value out = Value::array();
        out.get_ref<Value::array_t&>().reserve(value.size());
        for (const auto& item : value) out.push_back(Write<typename T::value_type>(item, options));
        return out;
    } else if constexpr (IsStringMap<T>::value) {
        Value out = Value::object();
        for (const auto& [key, item] : value) out[key] = Write(item, options);
        return out;
    } else if constexpr (std::is_same_v<T, bool>) {
        return Value(value);
    } else if constexpr (std::is_enum_v<T>) {
        return Write(static_cast<std::underlying_type_t<T>>(value), options);
    } else if constexpr (std::is_integral_v<T>) {
        if constexpr (std::is_signed_v<T>)
            return Value(static_cast<int64_t>(value));
        else
            return Value(static_cast<uint64_t>(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        return Value(static_cast<double>(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
        return Value(value);
    } else {
        static_assert(std::is_constructible_v<Value, const T&>,
                      "no JSON form for this field type: declare its fields or give it an adl_serializer");
        return Value(value);
    }
}

template <class T>
bool Read(T& out, const Value& json, ReadError& error) {
    if constexpr (std::is_same_v<T, Value>) {
        out = json;
        return true;
    } else if constexpr (std::is_same_v<T, nlohmann::json>) {
        out = nlohmann::json(json);
        return true;
    } else {
        if (json.is_null()) {
            ResetOnNull(out);
            return true;
        }
        if constexpr (IsRecord<T>) {
            return ReadRecord(out, json, error);
        } else if constexpr (IsOptional<T>::value) {
            typename T::value_type item{};
            if (!Read(item, json, error)) return false;
            out = std::move(item);
            return true;
        } else if constexpr (IsSharedPtr<T>::value || IsUniquePtr<T>::value) {
            using Item = std::remove_const_t<typename T::element_type>;
            auto item = std::make_unique<Item>();
            if (!Read(*item, json, error)) return false;
            out = std::move(item);
            return true;
        } else if constexpr (IsVector<T>::value) {
            if (!json.is_array()) return error.Fail(Expected("array", json));
            T items;
            items.reserve(json.size());
            for (std::size_t i = 0; i < json.size(); ++i) {
                typename T::value_type item{};
                if (!Read(item, json[i], error)) {
                    error.PrefixIndex(i);
                    return false;
                }
                items.push_back(std::move(item));
            }
            out = std::move(items);
            return true;
        } else if constexpr (IsStringMap<T>::value) {
            if (!json.is_object()) return error.Fail(Expected("object", json));
            T items;
            for (auto it = json.begin(); it != json.end(); ++it) {
                typename T::mapped_type item{};
                if (!Read(item, it.value(), error)) {
                    error.PrefixName(it.key());
                    return false;
                }
                items.insert_or_assign(it.key(), std::move(item));
            }
            out = std::move(items);
            return true;
        } else if constexpr (std::is_same_v<T, bool>) {
            if (!json.is_boolean()) return error.Fail(Expected("boolean", json));
            out = json.get<bool>();
            return true;
        } else if constexpr (std::is_enum_v<T>) {
            std::underlying_type_t<T> raw{};
            if (!ReadInteger(raw, json, error)) return false;
            out = static_cast<T>(raw);
            return true;
        } else if constexpr (std::is_integral_v<T>) {
            return ReadInteger(out, json, error);
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!json.is_number()) return error.Fail(Expected("number", json));
            double d = json.get<double>();
            if (!std::isfinite(d)) return error.Fail("number is too large to be finite");
            if constexpr (!std::is_same_v<T, double>) {
                if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
                    return error.Fail(OutOfRange(json, sizeof(T) == sizeof(float) ? "float" : "floating point"));
            }
            out = static_cast<T>(d);
            return true;
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!json.is_string()) return error.Fail(Expected("string", json));
            out = json.get_ref<const std::string&>();
            return true;
        } else {
            static_assert(requires(const Value& j, T& v) { j.get_to(v); },
                          "no JSON form for this field type: declare its fields or give it an adl_serializer");
            try {
                json.get_to(out);
                return true;
            } catch (const std::exception& e) {
                return error.Fail(ExceptionText(e));
            }
        }
    }
}

} // namespace Detail

template <class T>
Value ToJson(const T& value, const WriteOptions& options) {
    return Detail::Write(value, options);
}

template <class T>
JsonResult FromJson(T& out, const Value& json) {
    Detail::ReadError error;
    try {
        if constexpr (IsRecord<T>) {
            if (!json.is_object()) return JsonResult::Fail(Detail::Expected("object", json));
        }
        if (Detail::Read(out, json, error)) return JsonResult::Ok();
    } catch (const std::exception& e) {
        error.message = e.what();
    }
    return JsonResult::Fail(error.Text());
}

template <class T>
void FromJsonOrThrow(T& out, const Value& json) {
    if (auto result = FromJson(out, json); !result) throw JsonError(result.error);
}

// Parse outside text within limits and read it.
template <class T>
JsonResult FromText(T& out, std::string_view text, const Limits& limits = {}) {
    auto parsed = ParseLimited(text, limits);
    if (!parsed) return JsonResult::Fail(parsed.error);
    return FromJson(out, parsed.value);
}

template <class T>
std::string ToText(const T& value, const WriteOptions& options = {}, int indent = -1) {
    return Dump(ToJson(value, options), indent);
}

// Typed walk over a record's fields in key order: f(std::string_view name, Member& member).
template <Record T, class F>
    requires Record<std::remove_const_t<T>>
void ForEachField(T& record, F&& f) {
    auto visitor = [&](const char* name, auto member) { f(std::string_view(name), record.*member); };
    Access::EachField<std::remove_const_t<T>>(visitor);
}

// A record's fields with type-erased access, for code that works by key (scene templates,
// debug views): the same declaration, no second list.
template <class T>
struct FieldInfo {
    std::string_view name;
    std::function<Value(const T&)> get;
    std::function<JsonResult(T&, const Value&)> set;
};

template <Record T>
const std::vector<FieldInfo<T>>& Fields() {
    static const std::vector<FieldInfo<T>> fields = [] {
        std::vector<FieldInfo<T>> list;
        auto visitor = [&](const char* name, auto member) {
            FieldInfo<T> info;
            info.name = name;
            info.get = [member](const T& record) { return Detail::Write(record.*member, WriteOptions{}); };
            info.set = [member, name](T& record, const Value& json) {
                Detail::ReadError error;
                try {
                    if (Detail::Read(record.*member, json, error)) return JsonResult::Ok();
                } catch (const std::exception& e) {
                    error.message = e.what();
                }
                error.PrefixName(name);
                return JsonResult::Fail(error.Text());
            };
            list.push_back(std::move(info));
        };
        Access::EachField<T>(visitor);
        return list;
    }();
    return fields;
}

template <Record T>
const FieldInfo<T>* FindField(std::string_view name) {
    for (const auto& field : Fields<T>())
        if (field.name == name) return &field;
    return nullptr;
}

} // namespace Engine::Json

// One expansion pass per level; four levels of four give 256 fields.
#define ENGINE_JSON_PARENS_ ()
#define ENGINE_JSON_EXPAND_(...) ENGINE_JSON_EXPAND3_(ENGINE_JSON_EXPAND3_(ENGINE_JSON_EXPAND3_(ENGINE_JSON_EXPAND3_(__VA_ARGS__))))
#define ENGINE_JSON_EXPAND3_(...) ENGINE_JSON_EXPAND2_(ENGINE_JSON_EXPAND2_(ENGINE_JSON_EXPAND2_(ENGINE_JSON_EXPAND2_(__VA_ARGS__))))
#define ENGINE_JSON_EXPAND2_(...) ENGINE_JSON_EXPAND1_(ENGINE_JSON_EXPAND1_(ENGINE_JSON_EXPAND1_(ENGINE_JSON_EXPAND1_(__VA_ARGS__))))
#define ENGINE_JSON_EXPAND1_(...) __VA_ARGS__
#define ENGINE_JSON_FOR_EACH_(macro, ...) __VA_OPT__(ENGINE_JSON_EXPAND_(ENGINE_JSON_FOR_EACH_STEP_(macro, __VA_ARGS__)))
#define ENGINE_JSON_FOR_EACH_STEP_(macro, first, ...) \
    macro(first) __VA_OPT__(ENGINE_JSON_FOR_EACH_AGAIN_ ENGINE_JSON_PARENS_(macro, __VA_ARGS__))
#define ENGINE_JSON_FOR_EACH_AGAIN_() ENGINE_JSON_FOR_EACH_STEP_

#define ENGINE_JSON_VISIT_FIELD_(field) \
    if (!::Engine::Json::Access::Call(engineJsonVisitor, #field, &EngineJsonSelf::field)) return false;

// Lets nlohmann convert records too (j.get<Record>(), Value j = record); reading this way throws JsonError.
#define ENGINE_JSON_ADL_(Type)                                                                        \
    template <class EngineJsonBasic, class EngineJsonT>                                               \
        requires std::is_same_v<EngineJsonT, Type>                                                    \
    friend void to_json(EngineJsonBasic& engineJsonOut, const EngineJsonT& engineJsonValue) {         \
        engineJsonOut = ::Engine::Json::ToJson(engineJsonValue);                                      \
    }                                                                                                 \
    template <class EngineJsonBasic, class EngineJsonT>                                               \
        requires std::is_same_v<EngineJsonT, Type>                                                    \
    friend void from_json(const EngineJsonBasic& engineJsonIn, EngineJsonT& engineJsonValue) {        \
        ::Engine::Json::FromJsonOrThrow(engineJsonValue, engineJsonIn);                             \
    }

#define ENGINE_JSON_BASE(Type, ...)                                                                   \
    friend struct ::Engine::Json::Access;                                                             \
    using EngineJsonSelf = Type;                                                                      \
    template <class EngineJsonVisitor>                                                                \
    static bool EngineJsonEachField([[maybe_unused]] EngineJsonVisitor& engineJsonVisitor) {          \
        ENGINE_JSON_FOR_EACH_(ENGINE_JSON_VISIT_FIELD_, __VA_ARGS__)                                  \
        return true;                                                                                  \
    }                                                                                                 \
    ENGINE_JSON_ADL_(Type)

#define ENGINE_JSON_FIELDS(Type, Base, ...)                                                           \
    friend struct ::Engine::Json::Access;                                                             \
    using EngineJsonSelf = Type;                                                                      \
    template <class EngineJsonVisitor>                                                                \
    static bool EngineJsonEachField(EngineJsonVisitor& engineJsonVisitor) {                           \
        static_assert(::Engine::Json::IsRecord<Base>, "the base named here must declare its JSON fields"); \
        if (!::Engine::Json::Access::EachField<Base>(engineJsonVisitor)) return false;                \
        ENGINE_JSON_FOR_EACH_(ENGINE_JSON_VISIT_FIELD_, __VA_ARGS__)                                  \
        return true;                                                                                  \
    }                                                                                                 \
    ENGINE_JSON_ADL_(Type)

// Inside a record: how its empty optionals and pointers are written (inherited by derived records).
#define ENGINE_JSON_EMPTY_FIELDS(policy) static constexpr ::Engine::Json::EmptyFields EngineJsonEmptyFields = policy;
