#include <array>

#include "math/easing.h"

namespace mf::MathU {
namespace {

// Tables in the order of the Ease values, so a selector is a bounds check and one load. Each
// entry names the float or Vector3 overload through the table's element type.
constexpr std::array<FloatEasingFunction, 32> kFloatEases = {
    EaseInQuad,     EaseOutQuad,     EaseInOutQuad,    EaseInCubic,   EaseOutCubic,     EaseInOutCubic,
    EaseInQuart,    EaseOutQuart,    EaseInOutQuart,   EaseInQuint,   EaseOutQuint,     EaseInOutQuint,
    EaseInSine,     EaseOutSine,     EaseInOutSine,    EaseInExpo,    EaseOutExpo,      EaseInOutExpo,
    EaseInCirc,     EaseOutCirc,     EaseInOutCirc,    Linear,        Spring,           EaseInBounce,
    EaseOutBounce,  EaseInOutBounce, EaseInBack,       EaseOutBack,   EaseInOutBack,    EaseInElastic,
    EaseOutElastic, EaseInOutElastic,
};

constexpr std::array<Vector3EasingFunction, 33> kVector3Eases = {
    EaseInQuad,     EaseOutQuad,      EaseInOutQuad,       EaseInCubic,   EaseOutCubic,     EaseInOutCubic,
    EaseInQuart,    EaseOutQuart,     EaseInOutQuart,      EaseInQuint,   EaseOutQuint,     EaseInOutQuint,
    EaseInSine,     EaseOutSine,      EaseInOutSine,       EaseInExpo,    EaseOutExpo,      EaseInOutExpo,
    EaseInCirc,     EaseOutCirc,      EaseInOutCirc,       Linear,        Spring,           EaseInBounce,
    EaseOutBounce,  EaseInOutBounce,  EaseInBack,          EaseOutBack,   EaseInOutBack,    EaseInElastic,
    EaseOutElastic, EaseInOutElastic, EaseInOutCustomBack,
};

constexpr std::array<FloatEasingFunction, 32> kFloatDerivatives = {
    EaseInQuadD,     EaseOutQuadD,     EaseInOutQuadD,  EaseInCubicD,  EaseOutCubicD,     EaseInOutCubicD,
    EaseInQuartD,    EaseOutQuartD,    EaseInOutQuartD, EaseInQuintD,  EaseOutQuintD,     EaseInOutQuintD,
    EaseInSineD,     EaseOutSineD,     EaseInOutSineD,  EaseInExpoD,   EaseOutExpoD,      EaseInOutExpoD,
    EaseInCircD,     EaseOutCircD,     EaseInOutCircD,  LinearD,       SpringD,           EaseInBounceD,
    EaseOutBounceD,  EaseInOutBounceD, EaseInBackD,     EaseOutBackD,  EaseInOutBackD,    EaseInElasticD,
    EaseOutElasticD, EaseInOutElasticD,
};

constexpr std::array<Vector3EasingFunction, 32> kVector3Derivatives = {
    EaseInQuadD,     EaseOutQuadD,     EaseInOutQuadD,  EaseInCubicD,  EaseOutCubicD,     EaseInOutCubicD,
    EaseInQuartD,    EaseOutQuartD,    EaseInOutQuartD, EaseInQuintD,  EaseOutQuintD,     EaseInOutQuintD,
    EaseInSineD,     EaseOutSineD,     EaseInOutSineD,  EaseInExpoD,   EaseOutExpoD,      EaseInOutExpoD,
    EaseInCircD,     EaseOutCircD,     EaseInOutCircD,  LinearD,       SpringD,           EaseInBounceD,
    EaseOutBounceD,  EaseInOutBounceD, EaseInBackD,     EaseOutBackD,  EaseInOutBackD,    EaseInElasticD,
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

FloatEasingFunction GetFloatEasingFunction(Ease easingFunction) { return Select(kFloatEases, easingFunction); }

Vector3EasingFunction GetVector3EasingFunction(Ease easingFunction) {
    return Select(kVector3Eases, easingFunction);
}

FloatEasingFunction GetFloatEasingFunctionDerivative(Ease easingFunction) {
    return Select(kFloatDerivatives, easingFunction);
}

Vector3EasingFunction GetVector3EasingFunctionDerivative(Ease easingFunction) {
    return Select(kVector3Derivatives, easingFunction);
}

}  // namespace mf::MathU
