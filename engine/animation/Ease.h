#pragma once
// Easing curves for tweens: each maps linear progress 0..1 to eased progress.
// Back and elastic curves leave 0..1 on the way; every curve starts at 0 and ends at 1.
#include <optional>
#include <string_view>

namespace Engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

class Easing {
public:
    // Eased progress for linear progress `t` (clamped to 0..1 first).
    static float Evaluate(Ease ease, float t);
    // "OutBack" -> Ease::OutBack; none for an unknown name.
    static std::optional<Ease> Parse(std::string_view name);
    static const char* Name(Ease ease);
};

} // namespace Engine
