// A balance run's report: its rows and firsts say what the game did, and many games sum up into
// medians and percentiles.
#include "app/balance_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <vector>

#include "animals/merge_animal.h"
#include "animals/merge_manager.h"
#include "app/autoplayer.h"
#include "app/game_recorder.h"
#include "app/game_session.h"
#include "app/program.h"
#include "app_test_folder.h"
#include "app_test_session.h"
#include "economy/inventory_manager.h"
#include "land/tile.h"
#include "land/tile_manager.h"
#include "platform/game_world.h"

namespace mf::app {
namespace {

// Checks the balance numbers at three depths. The first test plays one real game and, after each
// frame, takes its own reading of the farm beside the recorder's, then compares the two row by row
// and sends the record through a file and back. The second feeds hand-made values to the
// percentile and summary code, so the expected figures can be worked out on paper. The third runs
// the whole program and looks at the files it leaves. The first test steps player, world and
// recorder in that order within a frame, and its reading comes last, so both sides describe the
// same moment.
constexpr float kDt = 1.0f / 60;
// Stands for a game that did not reach a moment. Infinity sorts behind every real time, so such
// games stay in the percentiles as the slowest ones.
constexpr double kNever = std::numeric_limits<double>::infinity();

// What the farm holds, read off the game itself rather than through the report's collector.
struct Observed {
    double coins = 0, wood = 0;
    // An empty farm reads as level -1, which equals the size of an empty levelSeen less one, so no
    // level is recorded before an animal stands.
    int animals = 0, highestLevel = -1, tilesUnlocked = 0;
    // Merges between the pair leaving the roster and their result arriving.
    int mergesInFlight = 0;
};

// Needs an open session, because it reads through the managers' Active pointers. Empty roster
// handles are skipped, so animals can be lower than the roster's size.
Observed Observe() {
    Observed o;
    o.coins = InventoryManager::Active->GetResource(ResourceType::Coins)->CurrentResourceCount().ToDouble();
    o.wood = InventoryManager::Active->GetResource(ResourceType::Wood)->CurrentResourceCount().ToDouble();
    for (const auto& animal : MergeManager::Active->spawnedAnimals)
        if (animal) ++o.animals, o.highestLevel = std::max(o.highestLevel, animal->MergeLevel());
    for (const Tile* tile : TileManager::Active->tiles) o.tilesUnlocked += tile->isUnlocked;
    // A merging animal that has left the roster can only be found by searching the scene. The box
    // count below holds only if each merge in flight shows exactly one such animal; two would
    // count its pair twice.
    std::vector<MergeAnimal*> standing;
    MergeManager::Active->GetScene().FindAll(standing);
    const auto& roster = MergeManager::Active->spawnedAnimals;
    for (const MergeAnimal* animal : standing)
        o.mergesInFlight += animal->IsMerging() && std::none_of(roster.begin(), roster.end(),
                                                                [animal](const auto& h) { return h.Get() == animal; });
    return o;
}

TEST(BalanceReport, RowsAndFirstsMatchWhatTheGameDid) {
    // Declared before the session, so it is destroyed after it, also when an ASSERT leaves the
    // test early: the directory with the save goes only once the game is closed.
    test::TestFolder folder("mergefarm_report_test");
    Options options;
    options.savePath = folder / "save.db";
    options.seed = 4;
    auto session = test::OpenSecondLaunch(options);
    ASSERT_TRUE(session);
    Autoplayer player(session->World());
    GameRecorder recorder(*session, 5, kDt);

    // The frame on which each level first stood on the farm and each land piece joined it, and the
    // farm at every fifth second.
    std::vector<double> levelSeen, landSeen;
    int startingTiles = 0;
    std::vector<Observed> atRows;
    const int frames = 90 * 60 + 20;  // a run that does not end on a row
    // Counts from 1 so that frame * kDt is the game time after the frame, the moment the readings
    // belong to.
    for (int frame = 1; frame <= frames; ++frame) {
        player.Step();
        session->World().Frame(kDt);
        recorder.FrameDone();
        Observed now = Observe();
        // The column is the highest level reached so far: a pair of the highest level merging is
        // off the farm for a moment, and the level still counts as reached.
        now.highestLevel = std::max(now.highestLevel, static_cast<int>(levelSeen.size()) - 1);
        while (static_cast<int>(levelSeen.size()) <= now.highestLevel) levelSeen.push_back(frame * kDt);
        // Has to be set before the land loop below runs in the first frame; with 0 as the base,
        // every tile the farm starts with would count as a bought piece.
        if (frame == 1) startingTiles = now.tilesUnlocked;
        while (static_cast<int>(landSeen.size()) < now.tilesUnlocked - startingTiles) landSeen.push_back(frame * kDt);
        // Over 5420 frames this takes frame 1 and frames 300 to 5400, 19 readings; the one after
        // the loop makes 20. The reading of frame 1 is held against the row for time 0.
        if (frame == 1 || frame % (5 * 60) == 0) atRows.push_back(now);
    }
    atRows.push_back(Observe());
    // A fresh reading lacks the running maximum kept in the loop, so a top pair merging on the
    // last frame would make the level look lower than the record's.
    atRows.back().highestLevel = std::max(atRows.back().highestLevel, static_cast<int>(levelSeen.size()) - 1);
    const GameRecord& record = recorder.Finish();

    ASSERT_EQ(record.rows.size(), atRows.size()) << "a row at 0, every 5 s, and one at the end";
    for (size_t i = 0; i < record.rows.size(); ++i) {
        const StatRow& row = record.rows[i];
        // Rows stand 5 s apart except the last, which carries the end of the run: row 18 is at 90
        // s and row 19 at 5420 / 60, about 90.33 s.
        const double expectedTime = i + 1 < record.rows.size() ? 5.0 * i : frames * kDt;
        EXPECT_NEAR(At(row, StatColumn::Time), expectedTime, 1e-3) << i;
        EXPECT_DOUBLE_EQ(At(row, StatColumn::Coins), atRows[i].coins) << "row " << i;
        EXPECT_DOUBLE_EQ(At(row, StatColumn::Wood), atRows[i].wood) << "row " << i;
        EXPECT_EQ(At(row, StatColumn::Animals), atRows[i].animals) << "row " << i;
        EXPECT_EQ(At(row, StatColumn::HighestLevel), atRows[i].highestLevel) << "row " << i;
        EXPECT_EQ(At(row, StatColumn::TilesUnlocked), atRows[i].tilesUnlocked) << "row " << i;
        // Every box opened put an animal on the farm and every merge took one off; a merge in flight
        // has taken its pair off and not yet put the result on.
        EXPECT_EQ(At(row, StatColumn::BoxesPopped) - At(row, StatColumn::Merges),
                  atRows[i].animals + 2 * atRows[i].mergesInFlight)
            << "row " << i;
    }
    const StatRow& last = record.rows.back();
    EXPECT_GT(At(last, StatColumn::Merges), 0) << "the player merged";
    EXPECT_LE(At(last, StatColumn::BoxesPopped), player.TapsDone());

    ASSERT_GE(levelSeen.size(), 4u) << "a minute and a half climbs a few levels";
    ASSERT_GE(landSeen.size(), 1u) << "and buys the first land piece with the wood a farm starts with";
    ASSERT_EQ(record.firsts.size(), levelSeen.size() + landSeen.size()) << "one first per level and per piece";
    // A missing first gives -1, which no observed time comes near, so the comparisons below fail
    // instead of passing unnoticed.
    const auto firstOf = [&](const std::string& what) {
        for (const FirstMoment& first : record.firsts)
            if (first.what == what) return first.seconds;
        return -1.0;
    };
    // Half a frame of tolerance means the recorder must name the very same frame. Levels count
    // from 0 but land pieces from 1, hence the + 1 in the next loop.
    for (size_t level = 0; level < levelSeen.size(); ++level)
        EXPECT_NEAR(firstOf(LevelFirst(static_cast<int>(level))), levelSeen[level], kDt / 2) << "level " << level;
    for (size_t piece = 0; piece < landSeen.size(); ++piece)
        EXPECT_NEAR(firstOf(LandFirst(static_cast<int>(piece) + 1)), landSeen[piece], kDt / 2) << "piece " << piece;
    EXPECT_GT(At(last, StatColumn::LandTicks), 0) << "the piece was paid in ticks";

    // What is written is what is read back.
    std::string error;
    ASSERT_TRUE(WriteGameReport(folder / "run.csv", record, error)) << error;
    GameRecord read;
    ASSERT_TRUE(ReadGameReport(folder / "run.csv", read, error)) << error;
    ASSERT_EQ(read.rows.size(), record.rows.size());
    // The tolerance grows with the value, since text keeps a limited number of digits: 1e-6 up to
    // 1, but 5 for a value of 5,000,000.
    for (size_t i = 0; i < read.rows.size(); ++i)
        for (size_t c = 0; c < kStatColumnCount; ++c)
            EXPECT_NEAR(read.rows[i][c], record.rows[i][c], 1e-6 * std::max(1.0, std::abs(record.rows[i][c])));
    ASSERT_EQ(read.firsts.size(), record.firsts.size());
    EXPECT_EQ(read.firsts.back().what, record.firsts.back().what);
}

TEST(BalanceReport, PercentilesOfGamesCountTheGamesThatNeverGotThere) {
    // The percentile p sits at position p * (n - 1) of the sorted values, with interpolation
    // between neighbours. For 1 to 10, p10 is at 0.9 and gives 1.9. Beside infinity that cannot
    // work: position 0.2 between 7 and infinity is expected to give 7, while 1.5, halfway between
    // 4 and infinity, gives infinity.
    const struct {
        std::vector<double> values;
        Spread expected;
    } cases[] = {
        {{5}, {5, 5, 5}},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {1.9, 5.5, 9.1}},
        {{10, 30, 20}, {12, 20, 28}},
        // Half the games never got there, so neither did the median.
        {{4, 2, kNever, kNever}, {2.6, kNever, kNever}},
        // The fastest tenth did.
        {{kNever, kNever, 7}, {7, kNever, kNever}},
    };
    for (const auto& c : cases) {
        const Spread s = SpreadOf(c.values);
        // Infinity minus infinity is NaN, which fails every comparison, so two infinities need
        // their own test.
        const auto same = [](double a, double b) { return (std::isinf(a) && std::isinf(b)) || std::abs(a - b) < 1e-9; };
        EXPECT_TRUE(same(s.p10, c.expected.p10)) << s.p10;
        EXPECT_TRUE(same(s.median, c.expected.median)) << s.median;
        EXPECT_TRUE(same(s.p90, c.expected.p90)) << s.p90;
    }

    GameRecord fast, slow, stuck;
    fast.firsts = {{LevelFirst(0), 1}, {LevelFirst(2), 20}, {LandFirst(1), 300}};
    slow.firsts = {{LevelFirst(0), 3}, {LevelFirst(2), 40}};
    stuck.firsts = {{LevelFirst(0), 2}};
    // The games get equally many blank rows, so they differ in their firsts alone.
    for (GameRecord* game : {&fast, &slow, &stuck}) game->rows = {StatRow{}, StatRow{}};
    const TuningOutcome outcome = Summarise("t", {fast, slow, stuck});
    ASSERT_EQ(outcome.firsts.size(), 3u);
    EXPECT_EQ(outcome.firsts[0].what, LevelFirst(0));
    EXPECT_EQ(outcome.firsts[0].reached, 3);
    EXPECT_DOUBLE_EQ(outcome.firsts[0].seconds.median, 2);
    EXPECT_EQ(outcome.firsts[1].reached, 2);
    EXPECT_DOUBLE_EQ(outcome.firsts[1].seconds.median, 40) << "the game that never reached level 2 is slowest";
    EXPECT_EQ(outcome.firsts[2].what, LandFirst(1)) << "levels first, then land pieces";
    // The entry is still listed in firsts, but its times are 300, infinity and infinity, so the
    // median is infinite and the lookup by name gives null.
    EXPECT_EQ(outcome.First(LandFirst(1)), nullptr) << "most games bought no land";
}

// A file that cannot be opened gives no lines, so the size checks fail first. A newline at the end
// adds no empty line.
std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(BalanceReport, TheProgramWritesTheReportAndPlotOfOneGameAndOfMany) {
    test::TestFolder folder("mergefarm_report_program_test");
    ASSERT_EQ(RunProgram({"--headless", "--seconds", "30", "--autoplay", "--seed", "2", "--save", folder / "one.db",
                          "--report", folder / "one.csv", "--report-step", "10", "--plot", folder / "one.png"},
                         MF_PROGRAM),
              0);
    const std::vector<std::string> rows = Lines(folder / "one.csv");
    // The run ends exactly on a step, so the closing row at 30 s is not written twice.
    ASSERT_EQ(rows.size(), 5u) << "a header and rows at 0, 10, 20 and 30 s";
    EXPECT_EQ(rows[0],
              "time,coins,wood,animals,capacity,highest_level,tiles_unlocked,boxes_popped,merges,trees_shredded,"
              "shop_purchases,land_ticks");
    EXPECT_EQ(rows[3].substr(0, 3), "20,");
    // The firsts go to a second file named after the report. Using at() makes a missing line throw
    // rather than read past the end.
    EXPECT_EQ(Lines(folder / "one-firsts.csv").at(1).substr(0, 8), "level 0,");
    EXPECT_GT(std::filesystem::file_size(folder / "one.png"), 10000u);

    ASSERT_EQ(
        RunProgram({"--headless", "--seconds", "20", "--players", "3", "--report", folder / "many.csv"}, MF_PROGRAM),
        0);
    const std::vector<std::string> spread = Lines(folder / "many.csv");
    // No step is passed here, so this also pins the spacing of 10 s used without one. The three
    // games share one row per time instead of having rows of their own.
    ASSERT_EQ(spread.size(), 4u) << "a header and rows at 0, 10 and 20 s";
    EXPECT_EQ(spread[0].substr(0, 35), "tuning,games,time,coins,coins_p10,c");
    EXPECT_EQ(spread[2].substr(0, 18), "default farm,3,10,");
    const std::vector<std::string> firsts = Lines(folder / "many-firsts.csv");
    ASSERT_GE(firsts.size(), 3u);
    EXPECT_EQ(firsts[1].substr(0, 21), "default farm,level 0,");
    EXPECT_EQ(firsts[1].substr(firsts[1].size() - 4), ",3,3") << "all three games opened a box";
}

}  // namespace
}  // namespace mf::app
