// The spotlights' timings as a player sees them: the first step's darkness and pulsing hand, and
// the land step's press that springs back every 1.8 s.
#include <algorithm>
#include <vector>

#include "tutorial_fixture.h"

namespace mf::test {
namespace {

using TutorialSpotlightTest = TutorialTest;

float HandScale(TutorialManager& tutorial) { return tutorial.handImage->Object().LocalScale().y; }

TEST_F(TutorialSpotlightTest, TheFirstStepDarkensOverAThirdOfASecondAndTheHandPressesTheButton) {
    BuildFirstLaunch();
    RunFrames(1);
    const float size = HandScale(Tutorial());
    RunFrames(10);  // the routine's clock stands at 10 frames, as its first step ran at t = 0
    EXPECT_NEAR(Tutorial().buttonBlackBG->color.a, 0.75f * (10.0f / 60) / 0.35f, 0.01f);
    RunSeconds(0.3f);
    EXPECT_FLOAT_EQ(Tutorial().buttonBlackBG->color.a, 0.75f);
    const Vector2 button = ScreenOf(farm().hud.spawnButton->Object());
    const Vector2 hand = ScreenOf(Tutorial().handImage);
    EXPECT_NEAR(hand.x, button.x, 0.5f);
    EXPECT_LT(hand.y, button.y) << "just below the button, pointing up at it";

    std::vector<float> scales;
    for (int frame = 0; frame < 84; ++frame) {  // two presses
        RunFrames(1);
        scales.push_back(HandScale(Tutorial()));
    }
    EXPECT_NEAR(*std::min_element(scales.begin(), scales.end()), 0.825f * size, 0.01f * size);
    EXPECT_NEAR(*std::max_element(scales.begin(), scales.end()), size, 0.01f * size);

    TapSpawnButton();
    EXPECT_FLOAT_EQ(HandScale(Tutorial()), size) << "the hand goes on at its own size";
}

TEST_F(TutorialSpotlightTest, TheLandStepPressesDownAndSpringsBackEvery1Point8Seconds) {
    BuildFirstLaunch();
    RunFrames(1);
    PlayToTheMergeStep();
    const float size = HandScale(Tutorial());
    MergeTheFirstTwo();
    for (int frame = 0; frame < 180 && Step() != TutorialStep::LandBuild; ++frame) RunFrames(1);
    ASSERT_EQ(Step(), TutorialStep::LandBuild);
    // The step's first frame ran inside the frame it started in.
    RunFrames(29);
    EXPECT_NEAR(HandScale(Tutorial()), 0.5f * size, 0.01f * size) << "pressed down after 0.45 s";
    float springsBackAt = -1;
    for (int frame = 31; frame < 150 && springsBackAt < 0; ++frame) {
        const float before = HandScale(Tutorial());
        RunFrames(1);
        if (HandScale(Tutorial()) > before + 0.25f * size) springsBackAt = frame / 60.0f;
    }
    EXPECT_NEAR(springsBackAt, 1.8f, 0.05f);
    // The hole stays on the piece and the hand on the hole.
    const Vector3 piece = farm().cameraRig.camera->WorldToScreenPoint(Tutorial().tile->Object().Position());
    EXPECT_NEAR(Vector2::Distance(ScreenOf(Tutorial().unlockHoleImage), {piece.x, piece.y}), 0, 1);
}

}  // namespace
}  // namespace mf::test
