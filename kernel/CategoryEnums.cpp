/*
 * Converts between category members and their ids. Three tables are expanded from the same macro
 * lists that define the enums, and the public methods pass the matching table to Parse (name to
 * value) or NameOf (value to name). Both scan from the front and stop at the first match.
 */
#include "kernel/CategoryEnums.h"

#include <array>
#include <utility>

namespace Cindervale {
namespace {

template <class E>
using Entry = std::pair<std::string_view, E>;

using Tag = CategoryEnums::eTagCategory;
using Modifier = CategoryEnums::eModifierCategory;
using Rarity = CategoryEnums::eCharacterRarityCategory;

// Text and member come from one token, so they cannot drift apart: X(shrd_tag_character, 3)
// becomes {"shrd_tag_character", Tag::shrd_tag_character}. A new list line extends both the enum
// and this table.
constexpr std::array kTags = {
#define CINDERVALE_CATEGORY_ENTRY(name, value) Entry<Tag>{#name, Tag::name},
    CINDERVALE_TAG_CATEGORIES(CINDERVALE_CATEGORY_ENTRY)
#undef CINDERVALE_CATEGORY_ENTRY
};

constexpr std::array kModifiers = {
#define CINDERVALE_CATEGORY_ENTRY(name, value) Entry<Modifier>{#name, Modifier::name},
    CINDERVALE_MODIFIER_CATEGORIES(CINDERVALE_CATEGORY_ENTRY)
#undef CINDERVALE_CATEGORY_ENTRY
};

// Order matters here: each plain rarity must stay ahead of the variants that share its value, or
// NameOf would answer with a variant.
constexpr std::array kRarities = {
#define CINDERVALE_CATEGORY_ENTRY(name, value) Entry<Rarity>{#name, Rarity::name},
    CINDERVALE_RARITY_CATEGORIES(CINDERVALE_CATEGORY_ENTRY)
#undef CINDERVALE_CATEGORY_ENTRY
};

template <class E, std::size_t N>
std::optional<E> Parse(const std::array<Entry<E>, N>& entries, std::string_view name) {
    for (const Entry<E>& entry : entries)
        if (entry.first == name)
            return entry.second;
    return std::nullopt;
}

// Names do not survive a round trip for shared values: shrd_character_epic_blue parses to 2, and 2
// gives back "shrd_character_epic".
template <class E, std::size_t N>
std::string NameOf(const std::array<Entry<E>, N>& entries, E value) {
    for (const Entry<E>& entry : entries)
        if (entry.second == value)
            return std::string(entry.first);
    return std::to_string(static_cast<int32_t>(value));
}

} // namespace

CategoryEnums::eCharacterRarityCategory CategoryEnums::RarityFromString(std::string_view rarity) {
    // The text "None" is a listed name and so gives None; only unlisted text falls back to common.
    return Parse(kRarities, rarity).value_or(eCharacterRarityCategory::shrd_character_common);
}

std::optional<CategoryEnums::eTagCategory> CategoryEnums::TryParseTag(std::string_view name) {
    return Parse(kTags, name);
}

std::optional<CategoryEnums::eModifierCategory> CategoryEnums::TryParseModifier(std::string_view name) {
    return Parse(kModifiers, name);
}

std::optional<CategoryEnums::eCharacterRarityCategory> CategoryEnums::TryParseRarity(std::string_view name) {
    return Parse(kRarities, name);
}

std::string CategoryEnums::Name(eTagCategory category) {
    return NameOf(kTags, category);
}

std::string CategoryEnums::Name(eModifierCategory category) {
    return NameOf(kModifiers, category);
}

std::string CategoryEnums::Name(eCharacterRarityCategory rarity) {
    return NameOf(kRarities, rarity);
}

} // namespace Cindervale
