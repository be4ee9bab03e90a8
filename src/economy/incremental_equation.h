#pragma once
// The designer's level → value formula behind every price and reward: a drawn curve between two
// values inside a level range, a growth rule above it, a mirrored stretch of the curve below it.
#include <cstdint>
#include <string>

#include "economy/big_amount.h"
#include "platform/keyframe_curve.h"
#include "platform/vector.h"

namespace mf {

// A pair of whole numbers set in the editor: x is the low end, y the high end.
struct IntRange {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

enum class IncrementalType : std::int32_t {
    PreviousPlusX = 0,
    PreviousPowerOfX = 1,
    PreviousMultiplyByX = 2,
};

// The enumerator's name, or its number when the value names none.
std::string IncrementalTypeName(IncrementalType type);

// Everything evaluation needs apart from the curve, shared by both equation kinds.
struct EquationShape {
    IntRange levelRange;
    Vector2 valueRange;
    bool clampWithinCurve = false;
    IncrementalType equationType = IncrementalType::PreviousMultiplyByX;
    float xValue = 0;
    float curveScale = 1;  // 10^precisionZeroes: the axes the curve was drawn on
};

// The formula in 32-bit floats. Throws EquationTypeNotFoundError for an unknown growth rule.
float EvaluateEquation(const EquationShape& shape, const KeyframeCurve& curve, float level);

class IncrementalEquation {
public:
    using IncrementalType = ::mf::IncrementalType;

    std::int32_t precisionZeroes = 0;
    IntRange levelRange{1, 50};
    Vector2 valueRange{5, 10};
    KeyframeCurve levelRangeValuesCurve = KeyframeCurve::EaseInOut(0, 0, 1, 1);
    bool clampWithinCurve = false;
    bool overrideMasterCurve = true;
    IncrementalType equationType = IncrementalType::PreviousMultiplyByX;
    float xValue = 1.07f;
    IntRange debugLevelRange{1, 20};  // editor inspection only
    bool showDebugValues = false;     // editor inspection only

    // With overrideMasterCurve false the shared curve of the scene's IncrementalMaster is used;
    // without one, MissingMasterCurveError. An unknown rule throws EquationTypeNotFoundError.
    double GetValue(float level) const;
    float GetFloatValue(float level) const;
    // Rounded down / up; values beyond the 32-bit range saturate and NaN reads 0.
    std::int32_t GetIntValue(float level) const;
    std::int32_t GetCeiledIntValue(float level) const;
    // Infinite values become zero, as every amount does.
    BigAmount GetAlphaNvalue(float level) const;

    EquationShape Shape() const;

private:
    const KeyframeCurve& ChosenCurve() const;
};

}  // namespace mf
