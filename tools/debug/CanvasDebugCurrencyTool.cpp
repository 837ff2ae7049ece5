/*
 * Turns the typed amount, the chosen exponent and the chosen currency into a grant through the
 * currency manager. Initialize resolves the services first and then fills the controls from them,
 * because the currency list is built from the manager. Toggle can later overwrite the selection
 * and the amount with a proposal taken from the stage's goals. A click reads everything back from
 * the controls as text, so the entries of the lists are themselves the data and must stay exact
 * ids and plain numbers. Cleanup drops the framework services, after which a click grants nothing
 * until Initialize has run again.
 */
#include "tools/debug/CanvasDebugCurrencyTool.h"
#include "tools/debug/DebugGameServices.h"
#include "engine/ui/Button.h"
#include "tools/debug/DebugPanelSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <regex>
#include <vector>

#include "economy/CurrencyAmount.h"
#include "economy/ICurrencyManager.h"
#include "economy/IUpgradeableCurrency.h"
#include "engine/core/Delegate.h"
#include "engine/core/Log.h"
#include "game/content/CindervaleDatabaseService.h"
#include "idle/DependencyContainer.h"
#include "idle/EventManager.h"
#include "idle/IContent.h"
#include "idle/IStage.h"
#include "idle/NumberFormatter.h"
#include "game/content/RewardData.h"
#include "kernel/Utilities.h"
#include "progression/IGoal.h"
#include "progression/goals/CurrencyGoals.h"
#include "ui/core/UILayer.h"
#include "ui/hud/CindervaleUIService.h"
#include "ui/hud/RewardOverlay.h"

namespace Ticwork::Tools::Common::Debug {

namespace {

using Brasswick::UI::CindervaleUIService;
using Brasswick::UI::UIService;

} // namespace

void CanvasDebugCurrencyTool::DeclareInjectedFields(Engine::InjectedFields<CanvasDebugCurrencyTool>& fields) {
    fields.Inject("uiService", &CanvasDebugCurrencyTool::uiService);
    fields.Inject("databaseService", &CanvasDebugCurrencyTool::databaseService);
}

void CanvasDebugCurrencyTool::Awake() {
    CanvasDebugTool::Awake();
    BindClick(_button.Get(), this, &CanvasDebugCurrencyTool::HandleButtonClick);
}

void CanvasDebugCurrencyTool::Initialize(std::shared_ptr<IDependencyContainer> dependencyContainer, bool active) {
    // The game services come from the game's container. Without it (the plain
    // framework) the panel still grants, but cannot show the rewards dialog.
    InjectGameServices(this, "currency panel");
    // Before the framework services on purpose: a first Toggle proposes nothing.
    Toggle(active);
    _currencyManager = ResolveOrNull<ICurrencyManager>(dependencyContainer);
    _eventManager = ResolveOrNull<IEventManager>(dependencyContainer);
    _content = ResolveOrNull<IContent>(dependencyContainer);
    FillCurrencies();
    if (Engine::InputField* field = _inputField.Get()) {
        // Together with exponent 0 from FillExponents, an untouched panel grants 1 x 10^0 = 1.
        field->SetText("1");
        field->onValidateInput = Engine::MakeWeakDelegate(Engine::Ref<CanvasDebugCurrencyTool>(this),
                                                          &CanvasDebugCurrencyTool::ValidateInput);
    }
    FillExponents();
}

// Sorts the currencies into two groups by whether they implement IUpgradeableCurrency. Plain b, a
// and upgradeable z, c give the list b, a, the all-upgradeable entry, c, z: only the upgradeable
// group is sorted.
void CanvasDebugCurrencyTool::FillCurrencies() {
    Engine::Dropdown* dropdown = _dropdown.Get();
    if (dropdown == nullptr) return;
    std::vector<std::string> plain;
    std::vector<std::string> upgradeable;
    if (_currencyManager) {
        for (const std::shared_ptr<ICurrency>& currency : _currencyManager->GetAllCurrencies()) {
            if (!currency) continue;
            (std::dynamic_pointer_cast<IUpgradeableCurrency>(currency) ? upgradeable : plain)
                .push_back(currency->staticDataId());
        }
    }
    std::sort(upgradeable.begin(), upgradeable.end());
    std::vector<std::string> entries = std::move(plain);
    // Added even when there is no manager or no upgradeable currency, so the list has at least
    // this entry.
    entries.push_back(ALL_UPGRADEABLE_OPTION);
    entries.insert(entries.end(), upgradeable.begin(), upgradeable.end());
    ReplaceOptions(*dropdown, entries);

    if (!_currencyManager) return;
    // Only the first currency carrying the tag is considered. Without one, the selection stays as
    // ReplaceOptions left it.
    const ICurrencyManager::CurrencyList game = _currencyManager->GetCurrenciesWithTag(GameCurrencyTag);
    if (game.empty() || !game.front()) return;
    const auto found = std::find(entries.begin(), entries.end(), game.front()->staticDataId());
    // The position in entries serves as the dropdown index because the options were filled from
    // the same vector in the same order.
    if (found != entries.end()) dropdown->SetValue(static_cast<int>(found - entries.begin()));
}

void CanvasDebugCurrencyTool::FillExponents() {
    Engine::Dropdown* dropdown = ExponentDropdown.Get();
    if (dropdown == nullptr) return;
    std::vector<std::string> exponents;
    exponents.reserve(kMaxExponent);
    // The loop stops before kMaxExponent, so the last entry is "99" and each entry's index equals
    // its number.
    for (int exponent = 0; exponent < kMaxExponent; ++exponent) exponents.push_back(std::to_string(exponent));
    ReplaceOptions(*dropdown, exponents);
    dropdown->SetValue(0);
}

void CanvasDebugCurrencyTool::Toggle(bool active) {
    CanvasDebugTool::Toggle(active);
    // Hiding the panel, or showing it before a content is resolved, leaves the controls as they
    // are.
    if (!active || !_content) return;
    std::shared_ptr<IStage> stage = _content->currentStage();
    if (!stage) return;

    // The active currency goal with the largest saved target; the first wins a tie.
    std::shared_ptr<IGoal> picked;
    double target = 0;
    for (const std::shared_ptr<IGoal>& goal : stage->activeGoals()) {
        if (!std::dynamic_pointer_cast<CollectCurrencyTypeGoal>(goal)) continue;
        const std::shared_ptr<IGoalSavedData> saved = goal->goalSavedData();
        // A goal without saved data counts as 0. Since the comparison below is strict and starts
        // from 0, such a goal, like one with a zero or negative target, is never picked.
        const double goalTarget = saved ? saved->targetProgression() : 0;
        // A target without a number text is not proposed.
        if (std::isfinite(goalTarget) && goalTarget > target) {
            target = goalTarget;
            picked = goal;
        }
    }
    if (!picked) return;
    // The saved data gave the target, but the currency id comes from the goal's own data. Without
    // an id neither control is changed.
    const auto data = std::dynamic_pointer_cast<CollectCurrencyTypeGoalData>(picked->goalData());
    if (!data || data->currencyId().empty()) return;

    if (Engine::Dropdown* dropdown = _dropdown.Get()) {
        const auto& options = dropdown->options();
        // Matches on the option text, since the list order depends on what FillCurrencies found.
        for (size_t i = 0; i < options.size(); ++i)
            if (options[i].text == data->currencyId()) dropdown->SetValue(static_cast<int>(i));
    }
    if (Engine::InputField* field = _inputField.Get()) field->SetText(NumberFormatter::FormatDouble(target, false));
}

// The injected uiService and databaseService are kept. With _content gone Toggle proposes nothing,
// and with _currencyManager gone a click ends in a warning.
void CanvasDebugCurrencyTool::Cleanup() {
    _content.reset();
    _currencyManager.reset();
    _eventManager.reset();
}

// Tests the text as it would read after the keystroke. "2.5" plus "K" passes; "2.5K" plus "1" is
// refused because no digit may follow the suffix, and "1,0" plus "," because a second separator is
// not allowed.
char32_t CanvasDebugCurrencyTool::ValidateInput(const std::string& text, int charIndex, char32_t charAdded) {
    (void)charIndex;
    // Nothing outside ASCII can match the pattern.
    if (charAdded == 0 || charAdded > 0x7F) return 0;
    // Static, so the pattern is compiled on the first keystroke only and not on each one.
    static const std::regex pattern(InputPattern);
    // The range check above makes this narrowing lossless.
    const std::string candidate = text + static_cast<char>(charAdded);
    // A search is as strict as a full match here, because the pattern is anchored at both ends.
    return std::regex_search(candidate, pattern) ? charAdded : 0;
}

int CanvasDebugCurrencyTool::SelectedExponent() const {
    const std::string text = SelectedText(ExponentDropdown.Get());
    int exponent = 0;
    if (text.empty() || std::sscanf(text.c_str(), "%d", &exponent) != 1) return 0;
    return exponent;
}

// Checks the amount first, then the manager, then the selection, and changes nothing until all
// three have passed. "2.5K" with exponent 3 becomes 2500 x 1000 and is logged as 2,500,000.
void CanvasDebugCurrencyTool::HandleButtonClick() {
    const std::string text = _inputField ? _inputField->text() : std::string();
    double parsed = 0;
    const bool read = NumberFormatter::TryParse(text, parsed);
    // May be computed from a failed parse; the result is used only after the check below.
    const double amount = parsed * std::pow(10.0, SelectedExponent());
    // A power of ten that carries the amount past the double range is no amount either.
    if (!read || !std::isfinite(amount)) {
        Engine::Log::Info("Debug: " + text + " is an invalid value");
        return;
    }
    if (!_currencyManager) {
        Engine::Log::Warning("Debug: the currency panel has no currency manager; initialise it first");
        return;
    }
    const std::string currencyId = SelectedText(_dropdown.Get());
    if (currencyId.empty()) {
        Engine::Log::Warning("Debug: no currency is selected");
        return;
    }

    // Each upgradeable currency receives the full amount, not a share of it. This branch returns
    // before the rewards toggle is looked at and leaves the dialogs open.
    if (currencyId == ALL_UPGRADEABLE_OPTION) {
        for (const std::shared_ptr<IUpgradeableCurrency>& currency :
             _currencyManager->GetAllCurrencies<IUpgradeableCurrency>())
            currency->Add(amount);
        Engine::Log::Info("Debug: Granting All Upgradeable Currencies x" + FormatWholeNumber(amount));
        return;
    }

    // The dialog is tried only when the toggle is on. If it does not come up, the click ends here:
    // no currency is added and the debug and settings dialogs stay open.
    if (GrantAsRewards && GrantAsRewards->isOn() && !PresentAsReward(currencyId, amount)) return;
    _currencyManager->AddCurrencyAmount(currencyId, amount);
    // Without the UI service the grant above has still been made; only the closing of the dialogs
    // is skipped.
    if (CindervaleUIService* ui = uiService.Get()) {
        ui->DismissOverlay(CindervaleUIService::eOverlayTypes::OverlayDebug);
        ui->DismissOverlay(UIService::eBaseOverlayTypes::OverlaySettings);
    }
    Engine::Log::Info("Debug: Granting Currency " + currencyId + " x" + FormatWholeNumber(amount));
}

// Fills the dialog only; the caller adds the amount to the currency manager after this returns
// true. A missing UI service, an exception from ShowOverlay and an overlay of another type all end
// in false.
bool CanvasDebugCurrencyTool::PresentAsReward(const std::string& currencyId, double amount) {
    CindervaleUIService* ui = uiService.Get();
    if (ui == nullptr) return false;
    Brasswick::UI::RewardOverlay* overlay = nullptr;
    try {
        overlay = dynamic_cast<Brasswick::UI::RewardOverlay*>(
            ui->ShowOverlay(UIService::eBaseOverlayTypes::OverlayRewards, "", "", {}, false, false,
                            Brasswick::UI::UILayer::eUILayer::Overlay));
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("Debug: the rewards dialog did not open: ") + e.what());
    }
    if (overlay == nullptr) return false;
    overlay->SkipIntro = true;
    const std::vector<CurrencyAmount> grant{CurrencyAmount(currencyId, amount)};
    overlay->PopulateRewards(::Cindervale::RewardData::FromTicworkRewardList(grant, _currencyManager, databaseService));
    return true;
}

std::string CanvasDebugCurrencyTool::FormatWholeNumber(double value) {
    // Up to 309 digits for the largest double.
    char buffer[400];
    // Rounded beforehand because "%.0f" on its own usually takes exact halves to the even
    // neighbour: 2.5 would print as "2" where std::round gives 3.
    std::snprintf(buffer, sizeof buffer, "%.0f", std::round(value));
    std::string digits = buffer;
    std::string sign;
    if (!digits.empty() && digits.front() == '-') {
        digits.erase(0, 1);
        // A value such as -0.4 rounds to negative zero and prints as "-0"; the sign is dropped so
        // that it reads "0".
        if (digits != "0") sign = "-";
    }
    std::string grouped;
    grouped.reserve(digits.size() + digits.size() / 3);
    for (size_t i = 0; i < digits.size(); ++i) {
        // Counts the digits still to come, so groups are formed from the right. For 1234568 commas
        // go in with 6 and 3 digits left; the test on i keeps "100" from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped.push_back(',');
        grouped.push_back(digits[i]);
    }
    return sign + grouped;
}

ENGINE_COMPONENT(CanvasDebugCurrencyTool);

} // namespace Ticwork::Tools::Common::Debug
