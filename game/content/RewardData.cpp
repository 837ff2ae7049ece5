/*
 * Builds reward records and the texts shown for them. Fill chooses the amount format once and
 * stores the finished string: the game currency goes through LargeAmountText, everything else
 * through PlainAmountText, which is also the fallback when the number formatter throws. The title
 * is translated on request from the stored RewardTypeString.
 */
#include "game/content/RewardData.h"

#include "engine/text/Localization.h"
#include "idle/NumberFormatter.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace Cindervale {
namespace {

// Plain notation for decimal exponents in [-4, 15), as the platform's
// default number text does; exponent form beyond.
constexpr int MinPlainExponent = -4;
// Exclusive bound: 1e14 is still written out in full, 1e15 becomes "1E+15".
constexpr int MaxPlainExponent = 15;

} // namespace

std::string RewardData::GetRewardTitle() const {
    const Engine::LocalizationManager& localization = Engine::LocalizationManager::Instance();
    std::optional<std::string> translation = localization.TryTranslate(RewardTypeString);
    // Without a translation the raw key is the title, and it skips the display fix.
    if (!translation)
        return RewardTypeString;
    return localization.FixForDisplay(*translation);
}

std::string RewardData::GetRewardDescription() const {
    return "TODO: reward descriptions";
}

std::string RewardData::GetRewardImageId() const {
    return RewardID;
}

std::string RewardData::LargeAmountText(double amount) {
    // Only the formatter's own exception is caught here; it is logged and the amount still gets a
    // text.
    try {
        return Ticwork::Tools::Common::NumberFormatter::FormatDouble(amount, true);
    } catch (const Ticwork::Tools::Common::NumberFormatterException& error) {
        Engine::Log::Error(std::string("[RewardData] ") + error.what());
        return PlainAmountText(amount);
    }
}

std::string RewardData::PlainAmountText(double amount) {
    // NaN and infinity must leave early, since their text has no exponent for the parsing below.
    if (std::isnan(amount))
        return "NaN";
    if (std::isinf(amount))
        return amount > 0 ? "Infinity" : "-Infinity";

    // Shortest digits that read back, as d.ddde+x.
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), amount, std::chars_format::scientific);
    if (error != std::errc())
        return "0";
    std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    std::string sign;
    if (!text.empty() && text.front() == '-') {
        sign = "-";
        text.remove_prefix(1);
    }
    // Splits the text into bare digits and a power of ten: 1500 arrives as "1.5e+03" and gives
    // digits "15" and exponent 3.
    std::size_t e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e))
        if (c != '.')
            digits.push_back(c);
    int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());

    if (exponent >= MinPlainExponent && exponent < MaxPlainExponent) {
        std::string out = sign;
        if (exponent < 0) {
            out += "0.";
            // Zeros between the point and the first digit: 0.00012 has digits "12" and exponent
            // -4, so three zeros give "0.00012".
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += digits;
            return out;
        }
        // Digits before the decimal point. For 1500 that is 4, so "15" is padded to "1500"; for
        // 12.5, digits "125" and exponent 1 split after 2.
        std::size_t integerDigits = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= integerDigits) {
            out += digits;
            out.append(integerDigits - digits.size(), '0');
            return out;
        }
        out += digits.substr(0, integerDigits);
        out += '.';
        out += digits.substr(integerDigits);
        return out;
    }

    std::string out = sign;
    out += digits.substr(0, 1);
    if (digits.size() > 1) {
        out += '.';
        out += digits.substr(1);
    }
    out += exponent < 0 ? "E-" : "E+";
    std::string power = std::to_string(std::abs(exponent));
    // The exponent has at least two digits, so 1.5e-7 reads "1.5E-07".
    if (power.size() < 2)
        power.insert(0, "0");
    out += power;
    return out;
}

std::shared_ptr<RewardData> RewardData::Fill(std::shared_ptr<Ticwork::ICurrency> currency, const std::string& rewardId,
                                             const std::string& upgradeableId, double amount,
                                             const std::string& gameCurrencyId) {
    auto record = std::make_shared<RewardData>();
    record->SetCurrency(std::move(currency));
    record->RewardID = rewardId;
    // An upgradeable's own id takes precedence as the title key; RewardID keeps the reward id
    // either way.
    record->RewardTypeString = upgradeableId.empty() ? rewardId : upgradeableId;
    record->RewardAmount = amount;
    // Exact, case-sensitive: only the named game currency gets suffixes.
    record->RewardAmountString = rewardId == gameCurrencyId ? LargeAmountText(amount) : PlainAmountText(amount);
    return record;
}

} // namespace Cindervale
