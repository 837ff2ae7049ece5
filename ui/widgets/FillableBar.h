#pragma once
// A progress bar: an image fill, a slider and a handle at the current fraction, a
// target preview, an animated fill and a value text ("50/200", "25%"). The fraction
// is current / (max - offset), clamped to 0..1 unless the current value may go above
// the max. A new value does not stop a fill already running: both draw until they
// end, the later one last.
#include "ui/widgets/NumericText.h"

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"

#include <functional>
#include <optional>
#include <string>

namespace Brasswick::UI {

class FillableBar : public Engine::ComponentImpl<FillableBar> {
public:
    Engine::Ref<Engine::Slider> Slider;
    Engine::Ref<Engine::Image> Foreground;
    Engine::Ref<Engine::Image> Handle;
    Engine::Ref<Engine::Image> FillTargetImage;
    Engine::Ref<Engine::Image> FillTargetBorder;
    Engine::Ref<Engine::Image> FillTargetHandle;
    float FillDuration = 1;
    Engine::Ref<Engine::Label> CurrentValueText;
    Engine::Ref<Engine::Label> CurrentValueRichText;
    Engine::Ref<NumericText> CurrentValueNumericText;
    bool TextAsPct = false;
    bool ShowMaxValue = true;
    bool CurrentCanGoAboveMax = false;
    bool JumpToValue = false;
    // Set by the target preview: the preview reached the end.
    bool MaxPreviewReached = false;
    bool AlwaysFromZero = false;
    std::function<void()> FillCompleted;
    std::string Suffix;
    // The number pattern of the value text ("0", "0.#").
    std::string ValueFormat = "0";

    // A max within 0.0001 of 0 is taken as 1. With setCurrentFromMax the current
    // value becomes the max (nothing is redrawn).
    void SetMaxValue(double value, bool setCurrentFromMax = false);
    void SetCurrentValue(double value);
    void SetFillTargetPreview(double amount);
    double ValueOffsetDouble() const { return _valueOffset; }
    void SetValueOffsetDouble(double offset) { _valueOffset = offset; }
    double CurrentValueDouble() const { return _currentValue; }
    double MaxValueDouble() const { return _maxValue; }
    float CurrentValue() const { return static_cast<float>(_currentValue); }
    float MaxValue() const { return static_cast<float>(_maxValue); }

    // The value text for a fraction of the max.
    virtual std::string FormatValue(double pctOfMax);

    ENGINE_JSON_BASE(FillableBar, Slider, Foreground, Handle, FillTargetImage, FillTargetBorder, FillTargetHandle,
                     FillDuration, CurrentValueText, CurrentValueRichText, CurrentValueNumericText, TextAsPct,
                     ShowMaxValue, CurrentCanGoAboveMax, JumpToValue, AlwaysFromZero, Suffix, ValueFormat)

private:
    double Fraction(double value) const;
    void DrawAt(double fraction);
    void DrawTexts(double fraction);
    void CancelBarTweens();
    Engine::Task<void> Fill(double from, double to);

    double _maxValue = 100;
    double _currentValue = 0;
    double _valueOffset = 0;
    std::string _cachedText;
    std::optional<double> _cachedFor;
};

} // namespace Brasswick::UI
