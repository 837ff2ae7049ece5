#pragma once
// Flag tests on enumeration values. C++ cannot list an enumeration's
// members, so an enumeration used here declares them once, in its own
// namespace after its definition:
//     ENUM_MEMBERS(eAction, eAction::None, eAction::Jump, eAction::Dash);
// Values are compared as unsigned 64-bit numbers.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "kernel/Exceptions.h"

namespace Brasswick::Core {

template <class E>
struct EnumTag {};

struct EnumMembersInfo {
    const char* name;
    std::vector<uint64_t> values;
};

template <class E>
concept DeclaredEnum = std::is_enum_v<E> && requires {
    { EngineEnumMembers(EnumTag<E>{}) } -> std::same_as<const EnumMembersInfo&>;
};

class EnumExtension {
public:
    template <DeclaredEnum E>
    static const EnumMembersInfo& Members() {
        return EngineEnumMembers(EnumTag<E>{});
    }

    template <DeclaredEnum E>
    static bool IsNamedMember(E value) {
        const auto& values = Members<E>().values;
        return std::find(values.begin(), values.end(), Bits(value)) != values.end();
    }

    // True when every bit of `value` is set in `source` (so a zero value gives
    // true). A value that is not a named member (a combination that is not
    // itself a member included) throws ArgumentException.
    template <DeclaredEnum E>
    static bool HasFlag(E source, E value) {
        if (!IsNamedMember(value))
            throw ArgumentException(std::string("Enum type mismatch. The source enum is of type '") + Members<E>().name +
                                    "' compared to type '" + Members<E>().name + "'.");
        return (Bits(source) & Bits(value)) == Bits(value);
    }

    // With absent values: false for an absent source, ArgumentNullException
    // naming "value" for an absent value.
    template <DeclaredEnum E>
    static bool HasFlag(const std::optional<E>& source, const std::optional<E>& value) {
        if (!source)
            return false;
        if (!value)
            throw ArgumentNullException("Value cannot be null. (Parameter 'value')");
        return HasFlag(*source, *value);
    }

    // Every member whose bits are all set in `source`, in ascending order of
    // value; a zero-valued member always belongs.
    template <DeclaredEnum E>
    static std::vector<E> GetAllFlags(E source) {
        std::vector<uint64_t> values = Members<E>().values;
        std::stable_sort(values.begin(), values.end());
        std::vector<E> flags;
        for (uint64_t member : values)
            if ((Bits(source) & member) == member)
                flags.push_back(static_cast<E>(member));
        return flags;
    }

    template <class E>
        requires std::is_enum_v<E>
    static uint64_t Bits(E value) {
        // Through the underlying type, so negative members sign-extend as a
        // conversion to a 64-bit number does.
        return static_cast<uint64_t>(static_cast<int64_t>(static_cast<std::underlying_type_t<E>>(value)));
    }
};

} // namespace Brasswick::Core

#define ENUM_MEMBERS(E, ...)                                                                         \
    inline const ::Brasswick::Core::EnumMembersInfo& EngineEnumMembers(::Brasswick::Core::EnumTag<E>) { \
        static const ::Brasswick::Core::EnumMembersInfo info = [] {                                  \
            ::Brasswick::Core::EnumMembersInfo made{#E, {}};                                         \
            for (E member : {__VA_ARGS__})                                                           \
                made.values.push_back(::Brasswick::Core::EnumExtension::Bits(member));               \
            return made;                                                                             \
        }();                                                                                         \
        return info;                                                                                 \
    }                                                                                                \
    static_assert(true, "")
