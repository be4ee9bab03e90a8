// The pipe's swell: its rise and fall over `dur`, the 0.5 s limit, the clamp of an overshooting
// ease, and the keyboard key that swells it by hand.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/keyboard.h"
#include "support/land_test_farm.h"

namespace mf::test {
namespace {

// Starts the pipe's swell and samples the bulge once per frame to check its course over time.
// BuildPipe sets duration, ease and range before a frame runs, then Spawn or the A key starts the
// swell. Watch records amount.x, from which the tests read the peak, the final value and the
// limits.
constexpr float kRest = 0.1f, kPeak = 0.7f;

class PipeAnimTest : public LandFarmTest {
protected:
    void BuildPipe(float dur, MathU::Ease ease = MathU::Ease::EaseInOutSine) {
        Build();
        farm.pipe->dur = dur;
        farm.pipe->easing = ease;
        farm.pipe->offsetAmountMinMax = {kRest, kPeak};
        RunFrames(1);
    }
    // The bulge amount after each frame of `seconds`.
    std::vector<float> Watch(float seconds) {
        std::vector<float> amounts;
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            RunFrames(1);
            amounts.push_back(farm.bulge->amount.x);
        }
        return amounts;
    }
    // amount.z follows amount.x, and the offset goes down by half a unit at the peak.
    void ExpectConsistentSwell() {
        EXPECT_FLOAT_EQ(farm.bulge->amount.z, farm.bulge->amount.x);
        // Turns the amount back into a share of the swell: 0.4 gives (0.4 - 0.1) / 0.6 = 0.5, so
        // the offset must be -0.25.
        const float v = (farm.bulge->amount.x - kRest) / (kPeak - kRest);
        EXPECT_NEAR(farm.bulge->offset.y, -0.5f * v, 1e-5f);
    }
};

TEST_F(PipeAnimTest, AShortSwellRisesFallsAndReturnsNearRest) {
    BuildPipe(0.4f);
    farm.pipe->Spawn();
    EXPECT_FLOAT_EQ(farm.bulge->amount.x, kRest) << "the first step runs at once, at rest";
    const std::vector<float> amounts = Watch(1.0f);

    const auto peak = std::max_element(amounts.begin(), amounts.end());
    EXPECT_NEAR(*peak, kPeak, 0.01f);
    // The first sample is taken after a frame has run, so index 0 stands for one kDt, hence the +
    // 1.
    EXPECT_NEAR((peak - amounts.begin() + 1) * kDt, 0.2f, 2 * kDt) << "peaks half way";
    EXPECT_LT(amounts.back(), kRest + 0.02f);
    EXPECT_FLOAT_EQ(amounts.back(), amounts[static_cast<size_t>(0.45f / kDt)]) << "ended by 0.4 s";
    ExpectConsistentSwell();
}

// The rise takes half of `dur`, here 0.5 s, which is just when the limit ends the swell, so the
// bulge stays up instead of falling again.
TEST_F(PipeAnimTest, ALongSwellStopsAfterHalfASecondNearItsPeakAndStaysThere) {
    BuildPipe(1.0f);
    farm.pipe->Spawn();
    const std::vector<float> amounts = Watch(2.0f);
    EXPECT_GT(amounts.back(), kPeak - 0.02f);
    EXPECT_FLOAT_EQ(amounts.back(), amounts[static_cast<size_t>(0.55f / kDt)]);
    ExpectConsistentSwell();
}

TEST_F(PipeAnimTest, AnOvershootingEaseNeverPushesPastThePeak) {
    for (const MathU::Ease ease : {MathU::Ease::EaseOutBack, MathU::Ease::EaseOutElastic, MathU::Ease::EaseInOutBack}) {
        SCOPED_TRACE(static_cast<int>(ease));
        // BuildPipe builds the whole farm, so each ease starts from a restarted one.
        Restart();
        BuildPipe(0.4f, ease);
        farm.pipe->Spawn();
        for (float amount : Watch(0.5f)) {
            EXPECT_LE(amount, kPeak + 1e-6f);
            EXPECT_GE(amount, kRest - 1e-6f);
        }
    }
}

TEST_F(PipeAnimTest, TheKeyASwellsThePipe) {
    BuildPipe(0.4f);
    RunFrames(10);
    // Zero and not kRest: setting the range moves nothing, and the amount changes only once a
    // swell runs.
    EXPECT_EQ(farm.bulge->amount.x, 0.0f) << "no key, no swell";

    scene().Keys().Press(Key::A);
    RunFrames(1);
    // With a `dur` of 0.4 s the peak comes after about 0.2 s, so 0.3 s is long enough to catch it.
    const std::vector<float> amounts = Watch(0.3f);
    EXPECT_NEAR(*std::max_element(amounts.begin(), amounts.end()), kPeak, 0.01f);
}

}  // namespace
}  // namespace mf::test
