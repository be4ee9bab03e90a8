// The program's game session: where the save goes, what a new game does with the old one, and the
// summary a headless run prints.
#include "app/game_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/game_world.h"

namespace mf::app {
namespace {

class GameSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / "mergefarm_session_test";
        std::filesystem::remove_all(folder_);
        options_.savePath = (folder_ / "save.db").string();
        options_.seed = 5;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::unique_ptr<GameSession> Open() {
        std::string error;
        auto session = GameSession::Open(options_, error);
        EXPECT_TRUE(session) << error;
        return session;
    }
    void Play(GameSession& session, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) session.World().Frame(1.0f / 60);
    }
    int SavesSetAside() const {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            count += entry.path().filename().string().rfind("save.db.new-game-", 0) == 0;
        return count;
    }

    std::filesystem::path folder_;
    Options options_;
};

TEST_F(GameSessionTest, ProgressComesBackAndANewGameSetsTheOldSaveAside) {
    {
        auto session = Open();
        Play(*session, 20);  // boxes drop; nobody opens them, but the land and balances are saved
        const std::string summary = session->Summary();
        EXPECT_NE(summary.find("coins: 0\n"), std::string::npos) << summary;
        EXPECT_NE(summary.find("wood: 1K\n"), std::string::npos) << summary;
        EXPECT_NE(summary.find("tiles unlocked: 2 of 14\n"), std::string::npos) << summary;
    }
    ASSERT_TRUE(std::filesystem::exists(folder_ / "save.db"));
    EXPECT_EQ(SavesSetAside(), 0);

    options_.newGame = true;
    {
        auto session = Open();
        EXPECT_EQ(SavesSetAside(), 1) << "the old save is kept, under a timestamped name";
    }
    {
        auto session = Open();  // a second new game keeps both earlier saves
        EXPECT_EQ(SavesSetAside(), 2);
    }
}

}  // namespace
}  // namespace mf::app
