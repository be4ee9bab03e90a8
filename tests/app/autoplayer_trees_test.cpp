// The autoplayer pulls trees into the shredder through the touch screen, as a person does, and the
// session's summary tells the wood that came from them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/autoplayer.h"
#include "app/game_session.h"
#include "platform/game_world.h"

namespace mf::app {
namespace {

TEST(AutoplayerTrees, TwoMinutesOfPlayAfterTheFirstLaunchShredTreesAndEarnTheirWood) {
    // Per process: other checkouts run this test side by side.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("mergefarm_autoplayer_trees_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    Options options;
    options.savePath = (folder / "save.db").string();
    options.seed = 3;
    std::string error;
    {
        // The first launch's tutorial leads the player; a later launch leaves the farm to them.
        auto first = GameSession::Open(options, error);
        ASSERT_TRUE(first) << error;
        first->World().Frame(1.0f / 60);
    }
    auto session = GameSession::Open(options, error);
    ASSERT_TRUE(session) << error;
    Autoplayer player(session->World());
    for (int frame = 0; frame < 120 * 60; ++frame) {
        player.Step();
        session->World().Frame(1.0f / 60);
    }
    EXPECT_GE(player.TreesShredded(), 10) << "a tree every few seconds";
    const std::string summary = session->Summary();
    EXPECT_NE(summary.find("trees shredded: "), std::string::npos) << summary;
    EXPECT_EQ(summary.find("trees shredded: 0 "), std::string::npos) << summary;
    session.reset();
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace mf::app
