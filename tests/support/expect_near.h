#pragma once
// Vectors compared axis by axis, so a failure names the axis that is off.
#include <gtest/gtest.h>

#include "platform/vector.h"

namespace mf::test {

inline void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace mf::test
