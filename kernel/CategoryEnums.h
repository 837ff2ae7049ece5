#pragma once
// Game-wide enumerations whose member names are, letter for letter, the
// static-data ids of tags, modifier categories and dragon rarities. Ids
// become members by a case-sensitive name parse and members become ids by
// their names; the values order them (a higher rarity is greater). Several
// rarity ids share a value: their variants rank with the plain rarity.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Cindervale {

#define CINDERVALE_TAG_CATEGORIES(X)   \
    X(None, -1)                        \
    X(shrd_tag_currency_hard, 0)       \
    X(shrd_tag_currency_game, 1)       \
    X(shrd_tag_currency_soft, 2)       \
    X(shrd_tag_character, 3)           \
    X(shrd_tag_generator, 4)           \
    X(shrd_tag_special, 5)             \
    X(shrd_tag_currency_spell_book, 6) \
    X(shrd_tag_small_store_pack, 7)    \
    X(shrd_tag_medium_store_pack, 8)   \
    X(shrd_tag_large_store_pack, 9)

// In the last pair the multiplicative member comes first.
#define CINDERVALE_MODIFIER_CATEGORIES(X)                            \
    X(None, -1)                                                      \
    X(shrd_category_generator_payout_additive, 0)                    \
    X(shrd_category_generator_payout_multiplicative, 1)              \
    X(shrd_category_generator_speed_additive, 2)                     \
    X(shrd_category_generator_speed_multiplicative, 3)               \
    X(shrd_category_ascension_power_additive, 4)                     \
    X(shrd_category_ascension_power_multiplicative, 5)               \
    X(shrd_category_generator_unit_cost_additive, 6)                 \
    X(shrd_category_generator_unit_cost_multiplicative, 7)           \
    X(shrd_category_ascension_hard_currency_bonus_multiplicative, 8) \
    X(shrd_category_ascension_hard_currency_bonus_additive, 9)

#define CINDERVALE_RARITY_CATEGORIES(X) \
    X(None, -1)                         \
    X(shrd_character_common, 0)         \
    X(shrd_character_rare, 1)           \
    X(shrd_character_rare_green, 1)     \
    X(shrd_character_epic, 2)           \
    X(shrd_character_epic_green, 2)     \
    X(shrd_character_epic_blue, 2)      \
    X(shrd_character_epic_event, 2)     \
    X(shrd_character_legendary, 3)

class CategoryEnums {
public:
#define CINDERVALE_CATEGORY_MEMBER(name, value) name = value,
    enum class eTagCategory : int32_t { CINDERVALE_TAG_CATEGORIES(CINDERVALE_CATEGORY_MEMBER) };
    enum class eModifierCategory : int32_t { CINDERVALE_MODIFIER_CATEGORIES(CINDERVALE_CATEGORY_MEMBER) };
    enum class eCharacterRarityCategory : int32_t { CINDERVALE_RARITY_CATEGORIES(CINDERVALE_CATEGORY_MEMBER) };
#undef CINDERVALE_CATEGORY_MEMBER

    // The parsed rarity; a text that names no member (or differs in case)
    // gives shrd_character_common, not None.
    static eCharacterRarityCategory RarityFromString(std::string_view rarity);

    // Case-sensitive parses of member names.
    static std::optional<eTagCategory> TryParseTag(std::string_view name);
    static std::optional<eModifierCategory> TryParseModifier(std::string_view name);
    static std::optional<eCharacterRarityCategory> TryParseRarity(std::string_view name);

    // The member's name (its static-data id); for a value several rarities
    // share, the first listed; a value outside the list gives its number.
    static std::string Name(eTagCategory category);
    static std::string Name(eModifierCategory category);
    static std::string Name(eCharacterRarityCategory rarity);
};

} // namespace Cindervale
