#pragma once
// A number label that counts from its previous value (or 0) to each new one, one
// step per shown frame, with a prefix, a postfix, a fixed number of decimals, a
// colour while rising or falling and a short scale pulse when it arrives. The text
// goes to the plain label and to the rich one, each when set.
//
// The count advances by the engine's fixed step per shown frame, whatever the
// frame's real length, so a count of FillDuration seconds shows
// FillDuration / fixedDeltaTime() intermediate values. A value set while a count
// runs starts a second count; both read the latest target at every step.
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Ease.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/MathJson.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

#include <optional>
#include <string>

namespace Brasswick::UI {

class NumericText : public Engine::ComponentImpl<NumericText> {
public:
    Engine::Ref<Engine::Label> CurrentValueText;
    Engine::Ref<Engine::Label> CurrentValueRichText;
    bool FromCurrentValue = false;
    float StartDelay = 0;
    float FillDuration = 1;
    // Eases the count fraction when it has keys.
    Engine::AnimationCurve FillCurve;
    bool JumpToValue = false;
    std::string Prefix;
    std::string Postfix;
    Engine::Vector3 CompletionScale{1.1f, 1.1f, 0};
    float CompletionScaleDuration = 0.5f;
    Engine::Ease CompletionScaleEase = Engine::Ease::OutSine;
    // Read when the first value is set; later changes do not alter the format.
    int NumDecimalPlaces = 0;
    bool EnableColorChange = true;
    bool EnableDecrementColor = false;
    Engine::Color IncreamentColor = Engine::Color::green();
    Engine::Color DecrementColor = Engine::Color::red();

    void Awake() override;

    // Which setter was used last: ValueDouble (true) or Value (false).
    bool AsDouble() const { return _asDouble; }
    float Value() const { return _targetFloat; }
    void SetValue(float value);
    std::optional<double> ValueDouble() const { return _targetDouble; }
    // An empty value is refused with a logged error.
    void SetValueDouble(std::optional<double> value);

    Engine::Color Color() const;
    void SetColor(const Engine::Color& color);
    const Engine::Color& DefaultColor() const { return _defaultColor; }
    Engine::RectTransform* RectTransform() const;

    // Stops the pulse and shows 0 at once.
    void JumpToZero();
    virtual std::string FormatValue(std::optional<double> value);
    virtual std::string FormatValue(float value);
    void UpdateValue(double value);
    void UpdateValue(const std::string& text);
    static bool CheckValid(double value);

    ENGINE_JSON_BASE(NumericText, CurrentValueText, CurrentValueRichText, FromCurrentValue, StartDelay, FillDuration,
                     FillCurve, JumpToValue, Prefix, Postfix, CompletionScale, CompletionScaleDuration,
                     CompletionScaleEase, NumDecimalPlaces, EnableColorChange, EnableDecrementColor, IncreamentColor,
                     DecrementColor)

protected:
    const std::string& FormatString() const { return _formatString; }

private:
    void BuildFormat();
    void SetTarget(double value);
    // The value in the form of the setter used last.
    std::string Formatted(double value);
    void Show(double value);
    void Pulse();
    bool LabelShown() const;
    Engine::Task<void> Count(double start);

    bool _asDouble = false;
    bool _hasValue = false;
    float _targetFloat = 0;
    double _targetDouble = 0;
    bool _formatBuilt = false;
    std::string _formatString;
    // _formatString, read once.
    std::optional<Engine::CompositeFormat> _format;
    Engine::Color _defaultColor = Engine::Color::white();
};

} // namespace Brasswick::UI
