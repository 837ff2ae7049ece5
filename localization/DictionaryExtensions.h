#pragma once
// Merging one dictionary into another, for any map type with find, emplace
// and erase (std::map, std::unordered_map, ...).
//
// Each key of the source is visited in the source's own order. A key only in
// the source is added with a copy of its value; a key only in the target is
// never touched. For a key in both:
// - Merge with an action (the action returns nothing) calls it with the
//   target's value and the source's value; the target keeps its value object,
//   changed only by what the action did to it.
// - Merge with a function (it returns the merged value) computes the value,
//   then removes the target's entry and adds the key again with that value.
// The source is only read. An exception from the action or the function
// leaves the merge there (entries already merged stay) and passes on.
#include <concepts>
#include <type_traits>
#include <utility>

class DictionaryExtensions {
public:
    template <typename Target, typename Source, typename MergeFn>
    static void Merge(Target& lhs, const Source& rhs, MergeFn&& mergeAction) {
        using Value = typename Target::mapped_type;
        using SourceValue = typename Source::mapped_type;
        static_assert(std::is_invocable_v<MergeFn&, Value&, const SourceValue&>,
                      "the merge action takes the target's value and the source's value");
        using Result = std::invoke_result_t<MergeFn&, Value&, const SourceValue&>;
        for (const auto& [key, value] : rhs) {
            const auto it = lhs.find(key);
            if (it == lhs.end()) {
                lhs.emplace(key, value);
            } else if constexpr (std::is_void_v<Result>) {
                mergeAction(it->second, value);
            } else {
                static_assert(std::convertible_to<Result, Value>, "the merge function returns the target's value type");
                Value merged = mergeAction(it->second, value);
                lhs.erase(it);
                lhs.emplace(key, std::move(merged));
            }
        }
    }
};
