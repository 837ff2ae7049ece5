/*
 * Turns linear progress into eased progress, and converts curve identifiers to and from text.
 * Evaluate settles the end points first, then picks a formula; many Out and InOut curves are
 * reflections of their In form, while bounce is built from its Out form. Parse and Name search the
 * same table, and nothing here keeps state between calls.
 */
#include "engine/animation/Ease.h"

#include <cmath>

namespace Engine {
namespace {

constexpr float Pi = 3.14159265358979f;
constexpr float BackOvershoot = 1.70158f;

// Four parabola pieces that meet at 1, the later ones dipping to 0.75, 0.9375 and 0.984375. As n
// is d squared, they join without a jump: at t = 1/d the first gives 1 and the second 0.25 + 0.75.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The in-out form of an "in" curve: the first half eases in, the second mirrors it.
template <class F>
float InOut(F in, float t) {
    // With a square curve, t = 0.25 gives 0.5 * 0.5 / 2 = 0.125 and t = 0.75 gives 1 - 0.125 =
    // 0.875. The halves meet at 0.5 only if in(1) is 1.
    return t < 0.5f ? in(t * 2) / 2 : 1 - in((1 - t) * 2) / 2;
}

float InPow(float t, int power) {
    float r = 1;
    for (int i = 0; i < power; ++i) r *= t;
    return r;
}

struct EaseName {
    Ease ease;
    const char* name;
};

// Each row carries its own enum value, so row order is free. A curve without a row cannot be
// parsed, and Name reports it as "Linear".
constexpr EaseName Names[] = {
    {Ease::Linear, "Linear"},       {Ease::InSine, "InSine"},         {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"}, {Ease::InQuad, "InQuad"},         {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"}, {Ease::InCubic, "InCubic"},       {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"}, {Ease::InQuart, "InQuart"},     {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"}, {Ease::InQuint, "InQuint"},     {Ease::OutQuint, "OutQuint"},
    {Ease::InOutQuint, "InOutQuint"}, {Ease::InExpo, "InExpo"},       {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"}, {Ease::InCirc, "InCirc"},         {Ease::OutCirc, "OutCirc"},
    {Ease::InOutCirc, "InOutCirc"}, {Ease::InBack, "InBack"},         {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"}, {Ease::InElastic, "InElastic"},   {Ease::OutElastic, "OutElastic"},
    {Ease::InOutElastic, "InOutElastic"}, {Ease::InBounce, "InBounce"}, {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
};

} // namespace

float Easing::Evaluate(Ease ease, float t) {
    // Written as a negated test so that NaN also gives 0.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    auto inSine = [](float x) { return 1 - std::cos(x * Pi / 2); };
    // The power alone would leave about 0.001 at 0, hence the explicit zero.
    auto inExpo = [](float x) { return x <= 0 ? 0.0f : std::pow(2.0f, 10 * x - 10); };
    auto inCirc = [](float x) { return 1 - std::sqrt(1 - x * x); };
    // Negative until x is about 0.63, which makes the pull back: x = 0.5 gives about -0.088.
    auto inBack = [](float x) { return x * x * ((BackOvershoot + 1) * x - BackOvershoot); };
    auto inElastic = [](float x) {
        if (x <= 0) return 0.0f;
        if (x >= 1) return 1.0f;
        return -std::pow(2.0f, 10 * x - 10) * std::sin((x * 10 - 10.75f) * (2 * Pi / 3));
    };
    auto inBounce = [](float x) { return 1 - OutBounce(1 - x); };
    // Reflects an In curve in both axes, so its slow start becomes a slow finish.
    auto out = [t](auto in) { return 1 - in(1 - t); };
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return inSine(t);
    case Ease::OutSine: return out(inSine);
    case Ease::InOutSine: return -(std::cos(Pi * t) - 1) / 2;
    case Ease::InQuad: return InPow(t, 2);
    case Ease::OutQuad: return 1 - InPow(1 - t, 2);
    case Ease::InOutQuad: return InOut([](float x) { return InPow(x, 2); }, t);
    case Ease::InCubic: return InPow(t, 3);
    case Ease::OutCubic: return 1 - InPow(1 - t, 3);
    case Ease::InOutCubic: return InOut([](float x) { return InPow(x, 3); }, t);
    case Ease::InQuart: return InPow(t, 4);
    case Ease::OutQuart: return 1 - InPow(1 - t, 4);
    case Ease::InOutQuart: return InOut([](float x) { return InPow(x, 4); }, t);
    case Ease::InQuint: return InPow(t, 5);
    case Ease::OutQuint: return 1 - InPow(1 - t, 5);
    case Ease::InOutQuint: return InOut([](float x) { return InPow(x, 5); }, t);
    case Ease::InExpo: return inExpo(t);
    case Ease::OutExpo: return out(inExpo);
    case Ease::InOutExpo: return InOut(inExpo, t);
    case Ease::InCirc: return inCirc(t);
    case Ease::OutCirc: return out(inCirc);
    case Ease::InOutCirc: return InOut(inCirc, t);
    case Ease::InBack: return inBack(t);
    case Ease::OutBack: return out(inBack);
    case Ease::InOutBack: return InOut(inBack, t);
    case Ease::InElastic: return inElastic(t);
    case Ease::OutElastic: return out(inElastic);
    case Ease::InOutElastic: return InOut(inElastic, t);
    case Ease::InBounce: return inBounce(t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return InOut(inBounce, t);
    }
    // Reached only by a value outside the enum's listed names; it is treated as linear.
    return t;
}

// The match is exact and case-sensitive.
std::optional<Ease> Easing::Parse(std::string_view name) {
    for (const EaseName& e : Names)
        if (name == e.name) return e.ease;
    return std::nullopt;
}

const char* Easing::Name(Ease ease) {
    for (const EaseName& e : Names)
        if (e.ease == ease) return e.name;
    return "Linear";
}

} // namespace Engine
