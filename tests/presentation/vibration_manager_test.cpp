/*
 * Drives the vibration manager frame by frame against a recording haptic device and compares what
 * was played with what was asked. An accepted request clears canRumble, requests made while it is
 * false are lost, and it turns true again once rumbleInterval has passed. Tests therefore count
 * frames exactly: after kQuietFrames the manager is still quiet, one frame later it accepts again.
 */
#include "presentation/vibration_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/game_fixture.h"

namespace mf::test {
namespace {

// 0.21 s is 12.6 frames at 60 per second: the quiet time ends in the 13th frame after a request.
constexpr float kInterval = 0.21f;
constexpr int kQuietFrames = 12;

class VibrationManagerTest : public GameFixture {
protected:
    VibrationManagerTest() {
        // Created inactive so that the interval is set before the component comes to life; the
        // frame after activation lets it start before a test uses it.
        SceneObject& object = scene().CreateObject("haptics", nullptr, false);
        manager = &object.AddComponent<VibrationManager>();
        manager->rumbleInterval = kInterval;
        object.SetActive(true);
        RunFrames(1);
    }
    VibrationManager* manager = nullptr;
};

TEST_F(VibrationManagerTest, TheFirstRequestOfABurstWinsAndLaterOnesAreDropped) {
    ASSERT_EQ(VibrationManager::Active.Get(), manager);
    VibrationManager::Active->Haptic(HapticKind::MediumImpact);
    VibrationManager::Active->Haptic(HapticKind::Success);  // same frame
    EXPECT_FALSE(manager->canRumble);
    RunFrames(kQuietFrames);
    VibrationManager::Active->Haptic(HapticKind::LightImpact);  // still quiet
    EXPECT_EQ(haptics().Played(), std::vector<HapticKind>{HapticKind::MediumImpact});

    RunFrames(1);
    EXPECT_TRUE(manager->canRumble);
    EXPECT_EQ(haptics().Played().size(), 1u) << "dropped requests are not queued";
    VibrationManager::Active->Haptic(HapticKind::LightImpact);
    EXPECT_EQ(haptics().Played(), (std::vector<HapticKind>{HapticKind::MediumImpact, HapticKind::LightImpact}));
}

TEST_F(VibrationManagerTest, ASteadyStreamOfRequestsPlaysOncePerInterval) {
    // As a tree voxel in the shredder asks on every physics step.
    for (int frame = 0; frame < 3 * (kQuietFrames + 1); ++frame) {
        manager->Haptic(HapticKind::LightImpact);
        RunFrames(1);
    }
    EXPECT_EQ(haptics().CountOf(HapticKind::LightImpact), 3u);
}

TEST_F(VibrationManagerTest, EveryKindPassesUnchangedThroughEitherDoor) {
    std::vector<HapticKind> expected;
    for (int kind = 0; kind <= 9; ++kind) {
        // Even kinds go in as plain integers, odd ones as the enum, so both overloads are covered.
        if (kind % 2 == 0)
            manager->Haptic(kind);
        else
            manager->Haptic(static_cast<HapticKind>(kind));
        expected.push_back(static_cast<HapticKind>(kind));
        EXPECT_FALSE(manager->canRumble) << "kind " << kind << " starts the quiet time too";
        // Waits out the quiet time, or the next kind would be dropped.
        RunFrames(kQuietFrames + 1);
    }
    EXPECT_EQ(haptics().Played(), expected);
}

TEST_F(VibrationManagerTest, ALaterInstanceDoesNotTakeOver) {
    SceneObject& other = scene().CreateObject("more haptics");
    other.AddComponent<VibrationManager>();
    RunFrames(1);
    EXPECT_EQ(VibrationManager::Active.Get(), manager);
}

}  // namespace
}  // namespace mf::test
