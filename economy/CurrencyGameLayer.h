#pragma once
// What the currency manager's display names ask of the game layer, as three
// small contracts the game sets on the manager (CurrencyManager::
// SetCurrencyTagCategories and the like). With none set the manager uses the
// fall-backs below, so the economy runs without the game.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/TypeRegistry.h"

namespace Ticwork {

// Which of the content's three main currencies an id is. The values are the
// tag categories of CategoryEnums::eTagCategory.
class ICurrencyTagCategories {
public:
    static constexpr int32_t HARD_CURRENCY = 0;
    static constexpr int32_t GAME_CURRENCY = 1;
    static constexpr int32_t SOFT_CURRENCY = 2;
    // Any other id, and every id while the main currencies are not known.
    static constexpr int32_t NONE = -1;

    virtual ~ICurrencyTagCategories() = default;
    virtual int32_t GetTagFromCurrencyId(const std::string& currencyId) const = 0;
};
ENGINE_INTERFACE(ICurrencyTagCategories);

// The per-content presentation data of the currencies: the display names of
// the game and soft currencies, already localised and upper-case.
class ICurrencyAssetData {
public:
    virtual ~ICurrencyAssetData() = default;
    virtual std::string GameCurrencyName() const = 0;
    virtual std::string SoftCurrencyName() const = 0;
};
ENGINE_INTERFACE(ICurrencyAssetData);

// Where the active presentation data lives: set when a content is
// initialised, none between a content's clear and the next initialisation.
class ICurrencyPresentation {
public:
    virtual ~ICurrencyPresentation() = default;
    virtual std::shared_ptr<ICurrencyAssetData> activeCurrencyAssetData() const = 0;
};
ENGINE_INTERFACE(ICurrencyPresentation);

// The translation of a term in the current language (right-to-left text
// fixed when asked), or the key itself when the term has no translation.
// Unset, the manager asks the game's term data (ScriptLocalization).
class ILocalizationTerms {
public:
    virtual ~ILocalizationTerms() = default;
    virtual std::string Get(const std::string& key, bool fixRTL) const = 0;
};
ENGINE_INTERFACE(ILocalizationTerms);

} // namespace Ticwork
