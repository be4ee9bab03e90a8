#pragma once
// The progression formula with its result converted to a chosen numeric type. It reads its curve
// unscaled, and borrows a shared curve from another equation instead of from IncrementalMaster.
#include <cmath>
#include <limits>
#include <stdexcept>
#include <type_traits>

#include "economy/equation_errors.h"
#include "economy/incremental_equation.h"

namespace mf {

// Whole-number results round to nearest with ties to even, and refuse values they cannot hold,
// as the platform's standard numeric conversion does.
template <class T>
T ConvertEquationValue(float value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value != 0;
    } else if constexpr (std::is_integral_v<T>) {
        const double rounded = std::nearbyint(static_cast<double>(value));
        if (!(rounded >= static_cast<double>(std::numeric_limits<T>::min()) &&
              rounded <= static_cast<double>(std::numeric_limits<T>::max()))) {
            throw std::overflow_error("Value was either too large or too small for the type.");
        }
        return static_cast<T>(rounded);
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(value);
    } else {
        static_assert(std::is_constructible_v<T, double>, "the result type must accept a double");
        return T(static_cast<double>(value));
    }
}

template <class T>
class TypedIncrementalEquation {
public:
    using IncrementalType = ::mf::IncrementalType;

    IntRange levelRange{1, 50};
    Vector2 valueRange{5, 10};
    KeyframeCurve levelRangeValuesCurve = KeyframeCurve::EaseInOut(0, 0, 1, 1);
    bool clampWithinCurve = false;
    bool overrideMasterCurve = true;
    // Its own curve is the shared one when overrideMasterCurve is false. Not owned.
    const IncrementalEquation* masterCurveEq = nullptr;
    IncrementalType equationType = IncrementalType::PreviousMultiplyByX;
    float xValue = 1.07f;
    IntRange debugLevelRange{1, 20};  // editor inspection only
    bool showDebugValues = false;     // editor inspection only

    T GetValue(float level) const {
        // Checked before anything is read, whichever branch the level would take.
        if (!overrideMasterCurve && masterCurveEq == nullptr) throw MissingMasterCurveError();
        const KeyframeCurve& curve = overrideMasterCurve ? levelRangeValuesCurve : masterCurveEq->levelRangeValuesCurve;
        const EquationShape shape{levelRange, valueRange, clampWithinCurve, equationType, xValue, 1.0f};
        return ConvertEquationValue<T>(EvaluateEquation(shape, curve, level));
    }
};

}  // namespace mf
