// The program's autoplayer on a first launch: it follows the tutorial through the touch screen, where
// the holes are, to its end within a few minutes of game time, and the summary says when each step
// ended.
#include <gtest/gtest.h>

#include "app/runs.h"
#include "app_test_folder.h"
#include "platform/debug_log.h"
#include "platform/game_world.h"
#include "tutorial/tutorial_manager.h"

namespace mf::app {
namespace {

TEST(AutoplayTutorialTest, AFirstLaunchPlayedByTheAutoplayerCompletesTheTutorial) {
    const test::TestFolder folder("mergefarm_autoplay_tutorial");
    Options options;
    options.savePath = folder / "save.db";
    options.seed = 3;
    options.autoplay = true;
    {
        Play play = OpenPlay(options);
        ASSERT_TRUE(play.session && play.player);
        const TutorialManager* tutorial = TutorialManager::Active.Get();
        ASSERT_NE(tutorial, nullptr);
        for (int frame = 0; frame < 60 * 300 && tutorial->CurrentStep() != TutorialStep::Done; ++frame) {
            play.player->Step();
            play.session->World().Frame(1.0f / 60);
        }
        ASSERT_EQ(tutorial->CurrentStep(), TutorialStep::Done);
        EXPECT_TRUE(play.session->World().GetScene().Log().Contains("complete"));
        double previous = 0;
        for (const double end : tutorial->StepEndTimes()) {
            EXPECT_GT(end, previous) << "every step ended, in order";
            previous = end;
        }
        EXPECT_LT(previous, 180) << "a newcomer is through in a few minutes";
        const std::string summary = play.session->Summary();
        EXPECT_NE(summary.find("tutorial: spawn button "), std::string::npos) << summary;
        EXPECT_NE(summary.find("; done"), std::string::npos) << summary;
    }
}

}  // namespace
}  // namespace mf::app
