#pragma once
// A developer panel that grants currency: an amount (a number with an
// optional thousands suffix, "2.5K") times a chosen power of ten, of one
// currency or of every upgradeable currency at once. A single currency may
// also be shown in the rewards dialog as if it had been earned; granting one
// currency closes the debug and settings dialogs and returns to the game.
//
// The list holds the plain currencies in the currency manager's order, then
// "All Upgradeable Currencies", then the upgradeable ones by id; the game
// currency is selected after Initialize. Showing the panel again proposes the
// currency and target of the current stage's largest currency goal.
//
// Messages go to the engine log: "Debug: Granting Currency {id} x{amount}",
// "Debug: Granting All Upgradeable Currencies x{amount}" (amounts with
// thousands separators, no decimals) and "Debug: {text} is an invalid value".
//
// Main thread only.
#include <memory>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "tools/debug/CanvasDebugTool.h"

namespace Ticwork {
class IContent;
class ICurrencyManager;
class IEventManager;
} // namespace Ticwork
namespace Brasswick::UI {
class CindervaleUIService;
}
namespace Cindervale {
class CindervaleDatabaseService;
}

namespace Ticwork::Tools::Common::Debug {

class CanvasDebugCurrencyTool : public Engine::ComponentImpl<CanvasDebugCurrencyTool, CanvasDebugTool> {
public:
    // The entry that stands for every upgradeable currency.
    static constexpr const char* ALL_UPGRADEABLE_OPTION = "All Upgradeable Currencies";
    // The exponent list holds "0" to "99".
    static constexpr int kMaxExponent = 100;
    // The tag of the game currency, selected after Initialize.
    static constexpr const char* GameCurrencyTag = "shrd_tag_currency_game";
    // What the amount may look like while it is typed: digits, at most one
    // separator, digits, then nothing or a run of lower-case letters and K, M, B, T.
    static constexpr const char* InputPattern = "(^[0-9]+[.,]?[0-9]*)($|[a-zKMBT]+$)";

    // Set on the scene.
    Engine::Ref<Engine::Dropdown> ExponentDropdown;
    Engine::Ref<Engine::Dropdown> _dropdown;
    Engine::Ref<Engine::InputField> _inputField;
    Engine::Ref<Engine::Button> _button;
    Engine::Ref<Engine::Toggle> GrantAsRewards;

    static void DeclareInjectedFields(Engine::InjectedFields<CanvasDebugCurrencyTool>& fields);

    // Injects the game services, shows or hides the panel, resolves the
    // framework services and fills the three controls.
    void Initialize(std::shared_ptr<IDependencyContainer> dependencyContainer, bool active) override;
    // Shown with a content: proposes the stage's largest currency goal.
    void Toggle(bool active) override;
    // Drops the framework services.
    void Cleanup() override;
    // Grants the amount (see the header comment).
    virtual void HandleButtonClick();
    // The amount field's keystroke filter: the character when the text with it
    // appended still matches InputPattern, else 0 (the caret is not modelled).
    virtual char32_t ValidateInput(const std::string& text, int charIndex, char32_t charAdded);

    // "N0": rounded to a whole number, halves away from zero, with ","
    // between groups of three digits ("2,500,000"). Finite values only.
    static std::string FormatWholeNumber(double value);

    const std::shared_ptr<IContent>& content() const { return _content; }
    const std::shared_ptr<ICurrencyManager>& currencyManager() const { return _currencyManager; }

    ENGINE_JSON_BASE(CanvasDebugCurrencyTool, ExponentDropdown, _dropdown, _inputField, _button, GrantAsRewards)

protected:
    // Binds the grant button.
    void Awake() override;

    std::shared_ptr<IContent> _content;
    std::shared_ptr<ICurrencyManager> _currencyManager;
    std::shared_ptr<IEventManager> _eventManager;
    // Game services.
    std::shared_ptr<::Cindervale::CindervaleDatabaseService> databaseService;
    Engine::Ref<Brasswick::UI::CindervaleUIService> uiService;

private:
    // Opens the rewards dialog with the one grant; false when none came up.
    bool PresentAsReward(const std::string& currencyId, double amount);
    void FillCurrencies();
    void FillExponents();
    // The exponent entry's number; 0 when there is none or it does not parse.
    int SelectedExponent() const;
};
ENGINE_CLASS(CanvasDebugCurrencyTool, CanvasDebugTool);

} // namespace Ticwork::Tools::Common::Debug
