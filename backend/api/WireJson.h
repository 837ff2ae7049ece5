#pragma once
// JSON of the backend's records, on the engine's field lists (one declaration
// per record). Writing: compact, every key present, empty values as null.
// Reading: keys match field names exactly first and otherwise ignoring case
// (the backend is not consistent about "isBanned" / "IsBanned"); unknown keys
// are ignored and absent ones leave the field at its default.
#include "engine/io/JsonLimits.h"
#include "engine/io/JsonRecord.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Brasswick::Core::Halvix::Common::WireJson {

namespace Detail {

bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// The value under `name`; when only a key differing in case exists, it is
// renamed to `name` first. Null when there is neither.
Engine::Json::Value* FindField(Engine::Json::Value& object, const char* name);

template <class M>
struct MemberOf;
template <class C, class F>
struct MemberOf<F C::*> {
    using Type = F;
};

template <class T>
struct Inner {
    using Type = void;
};
template <class T>
struct Inner<std::optional<T>> {
    using Type = T;
};
template <class T>
struct Inner<std::shared_ptr<T>> {
    using Type = T;
};
template <class T>
struct Inner<std::unique_ptr<T>> {
    using Type = T;
};

// Renames keys to the declared field names through the whole tree that T describes.
template <class T>
void Canonicalize(Engine::Json::Value& json) {
    namespace J = Engine::Json::Detail;
    if constexpr (Engine::Json::IsRecord<T>) {
        if (!json.is_object()) return;
        auto visitor = [&json](const char* name, auto member) {
            using Field = std::remove_cvref_t<typename MemberOf<decltype(member)>::Type>;
            if (Engine::Json::Value* value = FindField(json, name)) Canonicalize<Field>(*value);
        };
        Engine::Json::Access::EachField<T>(visitor);
    } else if constexpr (J::IsNullable<T>) {
        Canonicalize<std::remove_const_t<typename Inner<T>::Type>>(json);
    } else if constexpr (J::IsVector<T>::value) {
        if (!json.is_array()) return;
        for (auto& item : json) Canonicalize<typename T::value_type>(item);
    } else if constexpr (J::IsStringMap<T>::value) {
        if (!json.is_object()) return;
        for (auto& item : json) Canonicalize<typename T::mapped_type>(item);
    }
}

} // namespace Detail

// Answers from the backend are bounded like any outside input.
inline Engine::Json::Limits Limits() { return Engine::Json::Limits{}; }

template <class T>
Engine::Json::Value ToJson(const T& value) {
    return Engine::Json::ToJson(value, Engine::Json::WriteOptions{Engine::Json::EmptyFields::WriteNull});
}

// Compact text; a null pointer is "null".
template <class T>
std::string ToText(const T& value) {
    return Engine::Json::Dump(ToJson(value));
}

template <class T>
Engine::Json::JsonResult FromJson(T& out, Engine::Json::Value json) {
    Detail::Canonicalize<T>(json);
    return Engine::Json::FromJson(out, json);
}

template <class T>
Engine::Json::JsonResult FromText(T& out, std::string_view text) {
    auto parsed = Engine::Json::ParseLimited(text, Limits());
    if (!parsed) return Engine::Json::JsonResult::Fail(parsed.error);
    return FromJson(out, std::move(parsed.value));
}

} // namespace Brasswick::Core::Halvix::Common::WireJson
