#include <gtest/gtest.h>

#include <string>

#include "platform/layers.h"

namespace mf {
namespace {

// The registry is shared by the whole program; these tests use names of their own and layers
// high enough that the farm's names are not disturbed.

TEST(Layers, DefaultIsLayerZero) {
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::LayerToName(0), "Default");
    EXPECT_EQ(LayerMask::GetMask("Default"), LayerMask(1u));
}

TEST(Layers, MaskIsTheUnionOfTheNamedLayers) {
    ASSERT_TRUE(Layers::Define(27, "TestPlane"));
    ASSERT_TRUE(Layers::Define(29, "TestVoxel"));
    EXPECT_EQ(LayerMask::NameToLayer("TestPlane"), 27);
    EXPECT_EQ(LayerMask::GetMask("TestPlane", "TestVoxel"), LayerMask((1u << 27) | (1u << 29)));
    EXPECT_EQ(LayerMask::GetMask(std::string("TestVoxel")), LayerMask::Of(29));
    // A misspelt name adds nothing instead of widening the mask.
    EXPECT_EQ(LayerMask::GetMask("TestPlane", "TestPlnae"), LayerMask::Of(27));
    EXPECT_EQ(LayerMask::GetMask("NoSuchLayer"), LayerMask::Nothing());
    EXPECT_TRUE(LayerMask::GetMask("TestVoxel").Contains(29));
    EXPECT_FALSE(LayerMask::GetMask("TestVoxel").Contains(27));
}

TEST(Layers, NamingAgainMovesTheName) {
    ASSERT_TRUE(Layers::Define(30, "TestMoving"));
    ASSERT_TRUE(Layers::Define(31, "TestMoving"));
    EXPECT_EQ(Layers::NameToLayer("TestMoving"), 31);
    EXPECT_EQ(Layers::LayerToName(30), "");
}

TEST(Layers, RegisterKeepsAKnownNameAndOtherwiseTakesAFreeLayer) {
    const int first = Layers::Register("TestRegistered");
    ASSERT_GE(first, 1);
    EXPECT_EQ(Layers::Register("TestRegistered"), first);
    EXPECT_EQ(Layers::LayerToName(first), "TestRegistered");
    EXPECT_EQ(Layers::Register("Default"), 0);
}

// An answer looked up just before a layer is named, or for a name held in a buffer that changes,
// is looked up again.
TEST(Layers, ALookupFollowsEveryNamingAndTheNameItIsGiven) {
    EXPECT_EQ(Layers::NameToLayer("TestLookedUp"), -1);
    const int registered = Layers::Register("TestLookedUp");
    ASSERT_GE(registered, 1);
    EXPECT_EQ(Layers::NameToLayer("TestLookedUp"), registered);
    ASSERT_TRUE(Layers::Define(28, "TestLookedUp"));
    EXPECT_EQ(Layers::NameToLayer("TestLookedUp"), 28);
    ASSERT_TRUE(Layers::Define(28, "TestTakenOver"));
    EXPECT_EQ(Layers::NameToLayer("TestLookedUp"), -1);

    ASSERT_TRUE(Layers::Define(27, "TestPlane"));
    ASSERT_TRUE(Layers::Define(29, "TestVoxel"));
    std::string asked = "TestPlane";
    EXPECT_EQ(Layers::NameToLayer(asked), 27);
    asked = "TestVoxel";  // the same buffer, another name of the same length
    EXPECT_EQ(Layers::NameToLayer(asked), 29);
}

TEST(Layers, OutOfRangeAndEmptyAreRefused) {
    EXPECT_FALSE(Layers::Define(32, "TestTooHigh"));
    EXPECT_FALSE(Layers::Define(-1, "TestTooLow"));
    EXPECT_FALSE(Layers::Define(26, ""));
    EXPECT_EQ(Layers::NameToLayer("TestTooHigh"), -1);
    EXPECT_EQ(Layers::NameToLayer(""), -1);
    EXPECT_EQ(Layers::LayerToName(40), "");
    EXPECT_EQ(LayerMask::Of(32), LayerMask::Nothing());
    EXPECT_EQ(LayerMask::Of(-1), LayerMask::Nothing());
    EXPECT_FALSE(LayerMask::Everything().Contains(-1));
    EXPECT_TRUE(LayerMask::Everything().Contains(31));
}

}  // namespace
}  // namespace mf
