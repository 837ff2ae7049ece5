/*
 * Counts a label's number up or down to each new value. Both setters record which type was used
 * and pass to SetTarget, which stores the target, picks the colour and either shows the value at
 * once or starts Count. Count interpolates frame by frame, re-reading the stored target, and ends
 * with the exact value and Pulse. Shown numbers go through the virtual FormatValue overloads, so a
 * subclass can change the notation without touching the counting.
 */
#include "ui/widgets/NumericText.h"


#include "engine/animation/Tween.h"
#include "engine/core/Awaiters.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <cmath>

namespace Brasswick::UI {
namespace {

constexpr double SameValue = 0.0001;
// A count's remaining time within this of zero counts as spent: fixed steps that
// nominally add up to the duration do not show one extra value.
constexpr double SpentTime = 1e-5;

} // namespace

// Remembers the colour that Pulse restores. It has to run before the first SetColor, or a rising
// or falling tint would be taken as the default.
void NumericText::Awake() {
    if (Engine::Label* label = CurrentValueText.Get()) _defaultColor = label->color();
    else if (Engine::Label* rich = CurrentValueRichText.Get()) _defaultColor = rich->color();
}

void NumericText::SetValue(float value) {
    // Set before SetTarget, which uses the flag to choose the previous value it compares with.
    _asDouble = false;
    SetTarget(value);
}

void NumericText::SetValueDouble(std::optional<double> value) {
    if (!value) {
        Engine::Log::Error(name() + ": NumericText was given no value");
        return;
    }
    _asDouble = true;
    SetTarget(*value);
}

bool NumericText::CheckValid(double value) { return std::isfinite(value); }

Engine::Color NumericText::Color() const {
    if (Engine::Label* label = CurrentValueText.Get()) return label->color();
    if (Engine::Label* rich = CurrentValueRichText.Get()) return rich->color();
    return Engine::Color::white();
}

void NumericText::SetColor(const Engine::Color& color) {
    if (Engine::Label* label = CurrentValueText.Get()) label->SetColor(color);
    if (Engine::Label* rich = CurrentValueRichText.Get()) rich->SetColor(color);
}

Engine::RectTransform* NumericText::RectTransform() const {
    if (Engine::Label* label = CurrentValueText.Get()) return label->gameObject()->GetComponent<Engine::RectTransform>();
    if (Engine::Label* rich = CurrentValueRichText.Get()) return rich->gameObject()->GetComponent<Engine::RectTransform>();
    return nullptr;
}

std::string NumericText::FormatValue(std::optional<double> value) {
    if (!value) {
        Engine::Log::Error(name() + ": NumericText cannot format an empty value");
        return {};
    }
    BuildFormat();
    // The order matches {0}, {1} and {2} in BuildFormat's string.
    return _format->Apply({Prefix, *value, Postfix});
}

std::string NumericText::FormatValue(float value) {
    BuildFormat();
    return _format->Apply({Prefix, value, Postfix});
}

std::string NumericText::Formatted(double value) {
    // The cast selects the float overload, so a value set as float is printed from its own short
    // decimal form.
    return _asDouble ? FormatValue(std::optional<double>(value)) : FormatValue(static_cast<float>(value));
}

void NumericText::UpdateValue(double value) { UpdateValue(Formatted(value)); }

void NumericText::UpdateValue(const std::string& text) {
    if (Engine::Label* label = CurrentValueText.Get()) label->SetText(text);
    if (Engine::Label* rich = CurrentValueRichText.Get()) rich->SetText(text);
}

void NumericText::Show(double value) {
    // A NaN or infinite value leaves the old text in place.
    if (CheckValid(value)) UpdateValue(value);
}

void NumericText::JumpToZero() {
    Engine::Tween::KillAll(gameObject());
    // Clearing both targets makes the next count start at 0 even with FromCurrentValue, whichever
    // setter is used.
    _targetFloat = 0;
    _targetDouble = 0;
    BuildFormat();
    UpdateValue(0.0);
}

// Runs once, on first use from any formatting path. Two decimal places give "{0}{1:0.00}{2}"; zero
// or fewer give "{0}{1:0}{2}".
void NumericText::BuildFormat() {
    if (_formatBuilt) return;
    _formatString = "{0}{1:0";
    if (NumDecimalPlaces >= 1) _formatString += "." + std::string(static_cast<size_t>(NumDecimalPlaces), '0');
    _formatString += "}{2}";
    _format.emplace(_formatString);
    _formatBuilt = true;
}

bool NumericText::LabelShown() const {
    const Engine::Label* label = CurrentValueText.Get();
    if (label == nullptr) label = CurrentValueRichText.Get();
    // With no label set, only this component's own state decides.
    const bool labelActive = label == nullptr || label->gameObject()->activeInHierarchy();
    return labelActive && isActiveAndEnabled();
}

void NumericText::SetTarget(double value) {
    const double previous = _asDouble ? _targetDouble : static_cast<double>(_targetFloat);
    // _hasValue lets the first value through even when it is 0 and so equals the initial target.
    if (_hasValue && std::fabs(previous - value) < SameValue) return;
    const double start = FromCurrentValue ? previous : 0.0;
    _hasValue = true;
    // Both forms are stored, so switching between the setters still finds the right previous
    // value.
    _targetDouble = value;
    _targetFloat = static_cast<float>(value);
    BuildFormat();
    if (EnableColorChange) {
        // Measured from start, not from the last value: going from 10 to 4 counts as rising unless
        // FromCurrentValue is set, because start is then 0.
        const bool rising = value >= start || std::fabs(value - start) < SameValue;
        SetColor(rising || !EnableDecrementColor ? IncreamentColor : DecrementColor);
    }
    if (JumpToValue || !LabelShown()) {
        Show(value);
        return;
    }
    StartRoutine(Count(start));
}

Engine::Task<void> NumericText::Count(double start) {
    if (StartDelay > 0) co_await Engine::Seconds(StartDelay);
    const double duration = FillDuration;
    double remaining = duration;
    while (remaining > SpentTime) {
        // With a duration of 1 and a step of 0.02, t runs 0, 0.02 and so on up to 0.98; the exact
        // target is shown after the loop. A duration near zero skips the division and uses 1.
        float t = std::fabs(duration) < SameValue ? 1.0f : static_cast<float>(1.0 - remaining / duration);
        // Lowered before the validity check, since the continue below skips the frame wait and the
        // loop must still run out.
        remaining -= static_cast<double>(Engine::Time::fixedDeltaTime());
        if (FillCurve.length() > 0) t = FillCurve.Evaluate(t);
        const double target = _asDouble ? _targetDouble : static_cast<double>(_targetFloat);
        const double x = start + (target - start) * static_cast<double>(t);
        if (!CheckValid(x)) continue;
        UpdateValue(x);
        co_await Engine::EndOfFrame();
    }
    Show(_asDouble ? _targetDouble : static_cast<double>(_targetFloat));
    Pulse();
}

void NumericText::Pulse() {
    Engine::RectTransform* rect = RectTransform();
    if (rect == nullptr || rect->gameObject() == nullptr) return;
    // Ends a pulse still running, so that two counts finishing close together do not scale the
    // same object at once.
    Engine::Tween::KillAll(rect->gameObject());
    Engine::Tween::Scale(rect, CompletionScale, CompletionScaleDuration)
        .SetEase(CompletionScaleEase)
        .SetLoops(2, Engine::LoopType::Yoyo);
    if (EnableColorChange) SetColor(_defaultColor);
}

ENGINE_COMPONENT(NumericText);

} // namespace Brasswick::UI
