/*
 * Checks the number behind each haptic kind and follows play requests from a scene to its device.
 * With no device provided a request is dropped; once one is provided, the recorder must hold the
 * requests in call order.
 */
#include "platform/haptics.h"

#include <gtest/gtest.h>

#include "platform/scene.h"

namespace mf {
namespace {

// The values are compared as plain integers, gaps included, so moving or inserting a kind fails
// here.
TEST(Haptics, KindsKeepThePhoneNumbering) {
    EXPECT_EQ(static_cast<int>(HapticKind::Selection), 0);
    EXPECT_EQ(static_cast<int>(HapticKind::Success), 1);
    EXPECT_EQ(static_cast<int>(HapticKind::LightImpact), 4);
    EXPECT_EQ(static_cast<int>(HapticKind::MediumImpact), 5);
    EXPECT_EQ(static_cast<int>(HapticKind::None), 9);
}

TEST(Haptics, TheSceneDeviceGetsEveryRequestAndSilenceStandsInForNone) {
    Scene scene;
    HapticsOf(scene).Play(HapticKind::Success);  // nothing provided: silently dropped

    RecordingHapticDevice device;
    scene.Provide<HapticDevice>(&device);
    HapticsOf(scene).Play(HapticKind::MediumImpact);
    HapticsOf(scene).Play(HapticKind::LightImpact);
    HapticsOf(scene).Play(static_cast<HapticKind>(42));  // passed through unchanged
    HapticsOf(scene).Play(HapticKind::MediumImpact);
    EXPECT_EQ(device.Played(), (std::vector<HapticKind>{HapticKind::MediumImpact, HapticKind::LightImpact,
                                                        static_cast<HapticKind>(42), HapticKind::MediumImpact}));
    // Repeats are counted one by one: two of the four recorded requests match.
    EXPECT_EQ(device.CountOf(HapticKind::MediumImpact), 2u);
    EXPECT_STREQ(HapticKindName(HapticKind::LightImpact), "LightImpact");
}

}  // namespace
}  // namespace mf
