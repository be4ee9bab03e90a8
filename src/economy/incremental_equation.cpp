#include "economy/incremental_equation.h"

#include <cmath>
#include <limits>

#include "economy/equation_errors.h"
#include "economy/incremental_master.h"

namespace mf {
namespace {

float Clamp01(float t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

// Float powers are taken in double and narrowed, as the platform's float maths does.
float FloatPow(float base, float exponent) {
    return static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
}

// c0 = start, c(k+1) = c(k)^X. Stops early once the sequence can no longer change, so a large
// level costs no more than the few steps before it overflows or settles.
float RepeatedPower(float start, float exponent, float steps) {
    float c = start;
    for (float k = 0; k < steps; ++k) {
        const float next = FloatPow(c, exponent);
        if (next == c || !std::isfinite(next)) return next;
        c = next;
    }
    return c;
}

float AboveRange(const EquationShape& shape, float level) {
    const float top = shape.valueRange.y;
    const float x = level - static_cast<float>(shape.levelRange.y);
    const float X = shape.xValue;
    switch (shape.equationType) {
        case IncrementalType::PreviousPlusX:
            return top + x * X;
        case IncrementalType::PreviousMultiplyByX:
            return top * FloatPow(X, x);
        case IncrementalType::PreviousPowerOfX: {
            // Between two whole levels the value moves linearly between successive powers.
            const float n = std::floor(x);
            const float low = RepeatedPower(top, X, n);
            const float high = std::isfinite(low) ? FloatPow(low, X) : low;
            const float t = x - n;
            // At a whole level the value is the power reached there, even when the next one
            // overflows: a lerp toward an infinite end would read ∞ × 0 there. Past the float
            // range both ends are infinite, and a lerp between them would be NaN too.
            if (t == 0 || low == high) return low;
            return Lerp(low, high, t);
        }
    }
    throw EquationTypeNotFoundError(IncrementalTypeName(shape.equationType));
}

float OnCurve(const EquationShape& shape, const KeyframeCurve& curve, float level) {
    const float s = shape.curveScale;
    const float lowLevel = static_cast<float>(shape.levelRange.x);
    const float highLevel = static_cast<float>(shape.levelRange.y);
    const float lowValue = shape.valueRange.x;
    const float highValue = shape.valueRange.y;
    if (level >= lowLevel) {
        const float t = curve.Evaluate(s * (level - lowLevel) / (highLevel - lowLevel)) / s;
        return Lerp(lowValue, highValue, t);
    }
    // Below the range, levels −Ly … Lx − 1 are spread over the whole curve onto −Vy … Vx − 1.
    const float span = static_cast<float>(shape.levelRange.y + shape.levelRange.x - 1);
    const float t = curve.Evaluate(s * (level + highLevel) / span) / s;
    return Lerp(-highValue, lowValue - 1, t);
}

std::int32_t SaturatedInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace

std::string IncrementalTypeName(IncrementalType type) {
    switch (type) {
        case IncrementalType::PreviousPlusX:
            return "PreviousPlusX";
        case IncrementalType::PreviousPowerOfX:
            return "PreviousPowerOfX";
        case IncrementalType::PreviousMultiplyByX:
            return "PreviousMultiplyByX";
    }
    return std::to_string(static_cast<std::int32_t>(type));
}

float EvaluateEquation(const EquationShape& shape, const KeyframeCurve& curve, float level) {
    const float highLevel = static_cast<float>(shape.levelRange.y);
    if (level > highLevel) {
        if (shape.clampWithinCurve) return OnCurve(shape, curve, highLevel);
        return AboveRange(shape, level);
    }
    return OnCurve(shape, curve, level);
}

EquationShape IncrementalEquation::Shape() const {
    return {levelRange,       valueRange,
            clampWithinCurve, equationType,
            xValue,           precisionZeroes == 0 ? 1.0f : FloatPow(10.0f, static_cast<float>(precisionZeroes))};
}

const KeyframeCurve& IncrementalEquation::ChosenCurve() const {
    if (overrideMasterCurve) return levelRangeValuesCurve;
    const KeyframeCurve* master = IncrementalMaster::MasterCurve();
    if (!master) throw MissingMasterCurveError(MissingMasterCurveError::kNoMasterInScene);
    return *master;
}

double IncrementalEquation::GetValue(float level) const {
    const KeyframeCurve& curve = ChosenCurve();
    return static_cast<double>(EvaluateEquation(Shape(), curve, level));
}

float IncrementalEquation::GetFloatValue(float level) const { return static_cast<float>(GetValue(level)); }

std::int32_t IncrementalEquation::GetIntValue(float level) const { return SaturatedInt(std::floor(GetValue(level))); }

std::int32_t IncrementalEquation::GetCeiledIntValue(float level) const {
    return SaturatedInt(std::ceil(GetValue(level)));
}

BigAmount IncrementalEquation::GetAlphaNvalue(float level) const { return BigAmount(GetValue(level)); }

}  // namespace mf
