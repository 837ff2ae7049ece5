/*
 * Turns a value into a fraction of the bar and draws it through DrawAt, which moves the fill,
 * slider and handle together and rewrites the texts. SetCurrentValue either draws once or starts
 * Fill, which redraws frame by frame; FillCompleted follows the last draw in both cases. Changing
 * the max or the offset redraws nothing, so set them before SetCurrentValue.
 */
#include "ui/widgets/FillableBar.h"

#include "engine/text/TextFormat.h"

#include "engine/animation/Tween.h"
#include "engine/core/Awaiters.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Brasswick::UI {
namespace {

// Both anchors meet at one point at mid-height, and the zero offset puts the image's pivot on it:
// 0.25 is a quarter of the way across the parent.
void AnchorAt(Engine::Image* image, float fraction) {
    if (image == nullptr) return;
    auto* rect = image->gameObject()->GetComponent<Engine::RectTransform>();
    if (rect == nullptr) return;
    rect->SetAnchors({fraction, 0.5f}, {fraction, 0.5f});
    rect->SetAnchoredPosition({0, 0});
}

} // namespace

void FillableBar::SetMaxValue(double value, bool setCurrentFromMax) {
    const double max = std::fabs(value) < 0.0001 ? 1.0 : value;
    // The cache is keyed by the value alone, but the text may also show the max: 50 of 100 and 50
    // of 200 share the key 50.
    if (max != _maxValue) _cachedFor.reset();
    _maxValue = max;
    if (setCurrentFromMax) _currentValue = _maxValue;
}

double FillableBar::Fraction(double value) const { return value / (_maxValue - _valueOffset); }

// Kills only tweens on these two objects; a Fill routine is not one of them and keeps running.
void FillableBar::CancelBarTweens() {
    if (Engine::Image* foreground = Foreground.Get()) Engine::Tween::KillAll(foreground->gameObject());
    if (Engine::Slider* slider = Slider.Get()) Engine::Tween::KillAll(slider->gameObject());
}

void FillableBar::SetCurrentValue(double value) {
    // Taken before _currentValue is overwritten, because the animation starts from the old
    // fraction.
    const double previous = Fraction(_currentValue);
    _currentValue = value;
    CancelBarTweens();
    const double fraction = Fraction(value);
    const double target = CurrentCanGoAboveMax ? fraction : std::clamp(fraction, 0.0, 1.0);
    const bool hasBar = Foreground || Slider;
    // When any of these conditions fails, the bar jumps and FillCompleted runs before this call
    // returns.
    if (hasBar && !JumpToValue && FillDuration > 0 && isActiveAndEnabled()) {
        const double start = AlwaysFromZero ? 0.0 : previous;
        // Fill first waits for the end of the frame, so the starting position is drawn here.
        DrawAt(start);
        StartRoutine(Fill(start, target));
    } else {
        DrawAt(target);
        if (FillCompleted) FillCompleted();
    }
    // The target images take the new value at once, without animation, and stay within 0..1 even
    // when the bar itself may go above the max.
    const float clamped = static_cast<float>(std::clamp(fraction, 0.0, 1.0));
    if (Engine::Image* image = FillTargetImage.Get()) image->SetFillAmount(clamped);
    if (Engine::Image* border = FillTargetBorder.Get()) border->SetFillAmount(clamped);
}

Engine::Task<void> FillableBar::Fill(double from, double to) {
    double remaining = FillDuration;
    while (remaining > 0) {
        co_await Engine::EndOfFrame();
        // Unscaled time keeps the fill moving while game time is slowed or stopped.
        remaining -= static_cast<double>(Engine::Time::unscaledDeltaTime());
        // With a duration of 1 and 0.75 remaining, t is 0.25, so a fill from 0.2 to 0.6 draws 0.3.
        // The clamp absorbs a last frame that overshoots the duration.
        const double t = std::clamp((FillDuration - remaining) / FillDuration, 0.0, 1.0);
        DrawAt(from + (to - from) * t);
    }
    DrawAt(to);
    if (FillCompleted) FillCompleted();
}

void FillableBar::SetFillTargetPreview(double amount) {
    const float p = static_cast<float>(std::min(amount / _maxValue, 1.0));
    if (Engine::Image* image = FillTargetImage.Get()) image->SetFillAmount(p);
    if (Engine::Image* border = FillTargetBorder.Get()) border->SetFillAmount(p);
    AnchorAt(FillTargetHandle.Get(), p);
    MaxPreviewReached = p >= 1;
}

void FillableBar::DrawAt(double fraction) {
    const float f = static_cast<float>(fraction);
    if (Engine::Image* foreground = Foreground.Get()) foreground->SetFillAmount(f);
    if (Engine::Slider* slider = Slider.Get()) slider->SetNormalizedValue(f);
    AnchorAt(Handle.Get(), f);
    DrawTexts(fraction);
}

std::string FillableBar::FormatValue(double pctOfMax) {
    if (TextAsPct) {
        const double percent = pctOfMax * 100;
        if (_cachedFor && *_cachedFor == percent) return _cachedText;
        _cachedText = Engine::TextFormat::Format("{0:0}%", {percent});
        _cachedFor = percent;
        return _cachedText;
    }
    // Derived from the drawn fraction, so the text counts along with the fill. With a max of 200,
    // a fraction of 0.25 gives 50, and the suffix "k" makes it "50k/200k".
    const double value = _maxValue * pctOfMax;
    if (_cachedFor && *_cachedFor == value && !_cachedText.empty()) return _cachedText;
    if (ShowMaxValue) {
        const Engine::CompositeFormat format("{0:" + ValueFormat + "}{1}");
        // A bad ValueFormat throws before the cache is touched; DrawTexts catches it and logs, and
        // the labels keep their previous text.
        if (!format.Problems().empty()) throw std::invalid_argument(format.Problems().front());
        _cachedText = format.Apply({value, Suffix}) + "/" + format.Apply({_maxValue, Suffix});
    } else {
        _cachedText = Engine::TextFormat::Format("{0}{1}", {value, Suffix});
    }
    _cachedFor = value;
    return _cachedText;
}

void FillableBar::DrawTexts(double fraction) {
    if (!CurrentValueText && !CurrentValueRichText && !CurrentValueNumericText) return;
    std::string text;
    try {
        text = FormatValue(fraction);
    } catch (const std::invalid_argument& e) {
        Engine::Log::Error(name() + ": the bar's value text cannot be written: " + e.what());
        return;
    }
    if (Engine::Label* label = CurrentValueText.Get()) label->SetText(text);
    if (Engine::Label* rich = CurrentValueRichText.Get()) rich->SetText(text);
    if (NumericText* numeric = CurrentValueNumericText.Get()) {
        numeric->FillDuration = FillDuration;
        numeric->Postfix = ShowMaxValue ? Engine::TextFormat::Format("/{0:0}", {_maxValue}) : std::string();
        // Receives the final value even while a fill is drawing fractions on the way to it.
        numeric->SetValueDouble(_currentValue);
    }
}

ENGINE_COMPONENT(FillableBar);

} // namespace Brasswick::UI
