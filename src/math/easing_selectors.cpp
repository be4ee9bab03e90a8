#include <array>

#include "math/easing.h"

namespace mf::MathU {
namespace {

// Lists in the order of the Ease values, so a selector is a bounds check and one load. The list's
// element type picks the float or the Vector3 overload of each name.
template <typename Function>
constexpr std::array<Function, 32> kEases = {
    EaseInQuad,    EaseOutQuad,    EaseInOutQuad,  EaseInCubic,      EaseOutCubic,    EaseInOutCubic, EaseInQuart,
    EaseOutQuart,  EaseInOutQuart, EaseInQuint,    EaseOutQuint,     EaseInOutQuint,  EaseInSine,     EaseOutSine,
    EaseInOutSine, EaseInExpo,     EaseOutExpo,    EaseInOutExpo,    EaseInCirc,      EaseOutCirc,    EaseInOutCirc,
    Linear,        Spring,         EaseInBounce,   EaseOutBounce,    EaseInOutBounce, EaseInBack,     EaseOutBack,
    EaseInOutBack, EaseInElastic,  EaseOutElastic, EaseInOutElastic,
};

template <typename Function>
constexpr std::array<Function, 32> kDerivatives = {
    EaseInQuadD,     EaseOutQuadD,      EaseInOutQuadD,  EaseInCubicD, EaseOutCubicD,  EaseInOutCubicD,
    EaseInQuartD,    EaseOutQuartD,     EaseInOutQuartD, EaseInQuintD, EaseOutQuintD,  EaseInOutQuintD,
    EaseInSineD,     EaseOutSineD,      EaseInOutSineD,  EaseInExpoD,  EaseOutExpoD,   EaseInOutExpoD,
    EaseInCircD,     EaseOutCircD,      EaseInOutCircD,  LinearD,      SpringD,        EaseInBounceD,
    EaseOutBounceD,  EaseInOutBounceD,  EaseInBackD,     EaseOutBackD, EaseInOutBackD, EaseInElasticD,
    EaseOutElasticD, EaseInOutElasticD,
};

// An out-of-range value (a corrupt editor integer, say) gives the empty function.
template <typename Function, size_t N>
Function Select(const std::array<Function, N>& table, Ease ease) {
    const auto index = static_cast<int32_t>(ease);
    if (index < 0 || static_cast<size_t>(index) >= N) return nullptr;
    return table[static_cast<size_t>(index)];
}

}  // namespace

FloatEasingFunction GetFloatEasingFunction(Ease easingFunction) {
    return Select(kEases<FloatEasingFunction>, easingFunction);
}

Vector3EasingFunction GetVector3EasingFunction(Ease easingFunction) {
    // The custom back ease stands after the shared list: only this selector hands it out.
    if (easingFunction == Ease::EaseInOutCustomBack) return EaseInOutCustomBack;
    return Select(kEases<Vector3EasingFunction>, easingFunction);
}

FloatEasingFunction GetFloatEasingFunctionDerivative(Ease easingFunction) {
    return Select(kDerivatives<FloatEasingFunction>, easingFunction);
}

Vector3EasingFunction GetVector3EasingFunctionDerivative(Ease easingFunction) {
    return Select(kDerivatives<Vector3EasingFunction>, easingFunction);
}

}  // namespace mf::MathU
