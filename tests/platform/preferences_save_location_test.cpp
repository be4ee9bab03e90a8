/*
 * Checks where a save lives by default and how an existing one is moved out of the way. The path
 * cases pass the environment values in as arguments, while the moving cases work on real files in
 * a test folder. Those cases share a fixture that fixes the time zone and supplies known moments,
 * so the expected file names can be spelled out in full.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>

#include "platform/save_location.h"
#include "preferences_test_folder.h"

namespace mf {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TestFolder;
using test::WriteBytes;

TEST(DefaultSavePath, FollowsTheDataHomeConvention) {
    struct Case {
        const char* xdgDataHome;
        const char* home;
        const char* expected;
    };
    // An absolute data home wins even without a home. An unset, empty or relative one falls back
    // to .local/share under the home, and with no home either the path stays relative.
    const Case cases[] = {
        {"/data/player", "/home/player", "/data/player/mergefarm/save.db"},
        {nullptr, "/home/player", "/home/player/.local/share/mergefarm/save.db"},
        {"", "/home/player", "/home/player/.local/share/mergefarm/save.db"},
        {"relative/data", "/home/player", "/home/player/.local/share/mergefarm/save.db"},
        {"/data/player", nullptr, "/data/player/mergefarm/save.db"},
        {nullptr, nullptr, ".local/share/mergefarm/save.db"},
    };
    for (const Case& c : cases) {
        // A null pointer must not be streamed as text, so the message names it as unset.
        EXPECT_EQ(DefaultSavePath(c.xdgDataHome, c.home), fs::path(c.expected))
            << (c.xdgDataHome ? c.xdgDataHome : "(unset)") << " / " << (c.home ? c.home : "(unset)");
    }
}

// Local time shows in the names, so the zone is pinned for the test.
class ZonePinned : public ::testing::Test {
protected:
    void SetUp() override {
        // The value is copied because the setenv below may invalidate the pointer getenv returned.
        if (const char* zone = std::getenv("TZ")) saved_ = zone;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override {
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    // Builds a moment from calendar fields read as UTC. tm counts years from 1900 and months from
    // 0, so March 2024 is stored as 124 and 2.
    static std::chrono::system_clock::time_point At(int year, int month, int day, int hour, int minute, int second) {
        std::tm fields{};
        fields.tm_year = year - 1900, fields.tm_mon = month - 1, fields.tm_mday = day;
        fields.tm_hour = hour, fields.tm_min = minute, fields.tm_sec = second;
        return std::chrono::system_clock::from_time_t(timegm(&fields));
    }

    TestFolder folder;
    // Initialized from the folder, so it must stay declared after it.
    fs::path save = folder / "save.db";

private:
    // Empty when TZ was not set at all, in which case TearDown removes the variable instead of
    // restoring it.
    std::optional<std::string> saved_;
};

TEST_F(ZonePinned, TimestampsReadAsDateThenTime) {
    EXPECT_EQ(SaveTimestamp(At(2024, 3, 5, 7, 8, 9)), "20240305-070809");
}

TEST_F(ZonePinned, MovingASaveAsideRenamesItAndItsCompanionsTogether) {
    WriteBytes(save, "database");
    WriteBytes(folder / "save.db-wal", "log");
    WriteBytes(folder / "save.db-shm", "index");
    const MovedSave moved = MoveSaveAside(save, "new-game", At(2024, 3, 5, 7, 8, 9));
    ASSERT_TRUE(moved.moved) << moved.error.message();
    // The label and time follow the whole file name, and the companions keep their endings after
    // that. SQLite looks for a log at the database's name plus -wal, so the moved files still
    // belong together.
    EXPECT_EQ(moved.movedTo, folder / "save.db.new-game-20240305-070809");
    EXPECT_EQ(ReadBytes(moved.movedTo), "database");
    EXPECT_EQ(ReadBytes(folder / "save.db.new-game-20240305-070809-wal"), "log");
    EXPECT_EQ(ReadBytes(folder / "save.db.new-game-20240305-070809-shm"), "index");
    EXPECT_FALSE(SaveExists(save));
}

TEST_F(ZonePinned, AnEarlierSaveMovedAsideInTheSameSecondIsNotReplaced) {
    // One shared moment forces all three moves to want the same name; the later ones get -2 and
    // -3.
    const auto when = At(2024, 3, 5, 7, 8, 9);
    for (const char* content : {"first", "second", "third"}) {
        WriteBytes(save, content);
        ASSERT_TRUE(MoveSaveAside(save, "new-game", when).moved);
    }
    EXPECT_EQ(ReadBytes(folder / "save.db.new-game-20240305-070809"), "first");
    EXPECT_EQ(ReadBytes(folder / "save.db.new-game-20240305-070809-2"), "second");
    EXPECT_EQ(ReadBytes(folder / "save.db.new-game-20240305-070809-3"), "third");
}

TEST_F(ZonePinned, AJournalAloneIsStillMovedAndNothingAtAllIsNoMove) {
    const MovedSave nothing = MoveSaveAside(save, "new-game");
    EXPECT_FALSE(nothing.moved);
    // An empty error tells "nothing to move" apart from a move that failed.
    EXPECT_FALSE(nothing.error);

    WriteBytes(folder / "save.db-wal", "log");
    const MovedSave journal = MoveSaveAside(save, "new-game", At(2024, 3, 5, 7, 8, 9));
    EXPECT_TRUE(journal.moved);
    EXPECT_EQ(ReadBytes(folder / "save.db.new-game-20240305-070809-wal"), "log");
    EXPECT_FALSE(SaveExists(save));
}

}  // namespace
}  // namespace mf
