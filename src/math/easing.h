#pragma once
// The game's easing curves. Every animation evaluates one of these with a normalised time; they
// hold no state, so the selectors hand out plain function pointers that are free to copy and
// never allocate. An empty function (a null pointer) is how a selector says "no such ease".
#include <cstdint>

#include "platform/vector.h"

namespace mf::MathU {

// Stored as this integer by components that let a designer pick an ease.
enum class Ease : int32_t {
    EaseInQuad = 0,
    EaseOutQuad = 1,
    EaseInOutQuad = 2,
    EaseInCubic = 3,
    EaseOutCubic = 4,
    EaseInOutCubic = 5,
    EaseInQuart = 6,
    EaseOutQuart = 7,
    EaseInOutQuart = 8,
    EaseInQuint = 9,
    EaseOutQuint = 10,
    EaseInOutQuint = 11,
    EaseInSine = 12,
    EaseOutSine = 13,
    EaseInOutSine = 14,
    EaseInExpo = 15,
    EaseOutExpo = 16,
    EaseInOutExpo = 17,
    EaseInCirc = 18,
    EaseOutCirc = 19,
    EaseInOutCirc = 20,
    Linear = 21,
    Spring = 22,
    EaseInBounce = 23,
    EaseOutBounce = 24,
    EaseInOutBounce = 25,
    EaseInBack = 26,
    EaseOutBack = 27,
    EaseInOutBack = 28,
    EaseInElastic = 29,
    EaseOutElastic = 30,
    EaseInOutElastic = 31,
    EaseInOutCustomBack = 32,
};
inline constexpr int kEaseCount = 33;

using FloatEasingFunction = float (*)(float start, float end, float value);
using Vector3EasingFunction = Vector3 (*)(Vector3 start, Vector3 end, float value);

inline constexpr float NATURAL_LOG_OF_2 = 0.6931472f;

// Each ease comes in a float and a Vector3 form; the Vector3 form eases x, y and z separately
// with the same value.
#define MF_DECLARE_EASE(name)                        \
    float name(float start, float end, float value); \
    Vector3 name(Vector3 start, Vector3 end, float value);

MF_DECLARE_EASE(Linear)
MF_DECLARE_EASE(Spring)
MF_DECLARE_EASE(EaseInQuad)
MF_DECLARE_EASE(EaseOutQuad)
MF_DECLARE_EASE(EaseInOutQuad)
MF_DECLARE_EASE(EaseInCubic)
MF_DECLARE_EASE(EaseOutCubic)
MF_DECLARE_EASE(EaseInOutCubic)
MF_DECLARE_EASE(EaseInQuart)
MF_DECLARE_EASE(EaseOutQuart)
MF_DECLARE_EASE(EaseInOutQuart)
MF_DECLARE_EASE(EaseInQuint)
MF_DECLARE_EASE(EaseOutQuint)
MF_DECLARE_EASE(EaseInOutQuint)
MF_DECLARE_EASE(EaseInSine)
MF_DECLARE_EASE(EaseOutSine)
MF_DECLARE_EASE(EaseInOutSine)
MF_DECLARE_EASE(EaseInExpo)
MF_DECLARE_EASE(EaseOutExpo)
MF_DECLARE_EASE(EaseInOutExpo)
MF_DECLARE_EASE(EaseInCirc)
MF_DECLARE_EASE(EaseOutCirc)
MF_DECLARE_EASE(EaseInOutCirc)
MF_DECLARE_EASE(EaseInBounce)
MF_DECLARE_EASE(EaseOutBounce)
MF_DECLARE_EASE(EaseInOutBounce)
MF_DECLARE_EASE(EaseInBack)
MF_DECLARE_EASE(EaseOutBack)
MF_DECLARE_EASE(EaseInOutBack)
MF_DECLARE_EASE(EaseInElastic)
MF_DECLARE_EASE(EaseOutElastic)
MF_DECLARE_EASE(EaseInOutElastic)
// Steps up at the half and then sinks back: its second half is scaled by (2 - value).
MF_DECLARE_EASE(EaseInOutCustomBack)

// Rates of change. The in-out kinds other than EaseInOutSine give the rate with respect to the
// doubled time 2 * value, which is half the rate with respect to value.
MF_DECLARE_EASE(LinearD)
MF_DECLARE_EASE(SpringD)
MF_DECLARE_EASE(EaseInQuadD)
MF_DECLARE_EASE(EaseOutQuadD)
MF_DECLARE_EASE(EaseInOutQuadD)
MF_DECLARE_EASE(EaseInCubicD)
MF_DECLARE_EASE(EaseOutCubicD)
MF_DECLARE_EASE(EaseInOutCubicD)
MF_DECLARE_EASE(EaseInQuartD)
MF_DECLARE_EASE(EaseOutQuartD)
MF_DECLARE_EASE(EaseInOutQuartD)
MF_DECLARE_EASE(EaseInQuintD)
MF_DECLARE_EASE(EaseOutQuintD)
MF_DECLARE_EASE(EaseInOutQuintD)
MF_DECLARE_EASE(EaseInSineD)
MF_DECLARE_EASE(EaseOutSineD)
MF_DECLARE_EASE(EaseInOutSineD)
MF_DECLARE_EASE(EaseInExpoD)
MF_DECLARE_EASE(EaseOutExpoD)
MF_DECLARE_EASE(EaseInOutExpoD)
MF_DECLARE_EASE(EaseInCircD)
MF_DECLARE_EASE(EaseOutCircD)
MF_DECLARE_EASE(EaseInOutCircD)
MF_DECLARE_EASE(EaseInBounceD)
MF_DECLARE_EASE(EaseOutBounceD)
MF_DECLARE_EASE(EaseInOutBounceD)
MF_DECLARE_EASE(EaseInBackD)
MF_DECLARE_EASE(EaseOutBackD)
MF_DECLARE_EASE(EaseInOutBackD)
MF_DECLARE_EASE(EaseInElasticD)
MF_DECLARE_EASE(EaseOutElasticD)
MF_DECLARE_EASE(EaseInOutElasticD)

#undef MF_DECLARE_EASE

// The selectors. Values outside the table give an empty (null) function, which callers must test
// before calling. There is no float form of EaseInOutCustomBack and no derivative of it.
FloatEasingFunction GetFloatEasingFunction(Ease easingFunction);
Vector3EasingFunction GetVector3EasingFunction(Ease easingFunction);
FloatEasingFunction GetFloatEasingFunctionDerivative(Ease easingFunction);
Vector3EasingFunction GetVector3EasingFunctionDerivative(Ease easingFunction);

}  // namespace mf::MathU
