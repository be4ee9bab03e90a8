// Tuning files: a designer's values reach the farm, and a file the farm cannot play is refused
// with the line it came from before anything runs.
#include "app/tuning_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "animals/merge_manager.h"
#include "app/game_session.h"
#include "app/program.h"
#include "app_test_folder.h"
#include "app_test_session.h"
#include "land/idle_building.h"
#include "land/tile_manager.h"
#include "platform/game_world.h"
#include "trees/tree_stretch.h"

namespace mf::app {
namespace {

// The text mixes the forms a file may take: a comment line, a comment after a value, indentation,
// a missing space around the equals sign, a blank line, an exponent and a Windows line ending.
TEST(TuningFile, ReadsTheValuesGivenAndKeepsTheRest) {
    FarmBalance balance;
    std::string error;
    ASSERT_TRUE(
        ParseTuning("# cheaper land, a fuller tile\n"
                    "first_land_price = 300\n"
                    "  animal_tile_capacity=12   # room to climb\n"
                    "\n"
                    "land_price_growth = 1.5e0\r\n",
                    "cheap.txt", balance, error))
        << error;
    EXPECT_FLOAT_EQ(balance.firstLandPrice, 300);
    EXPECT_EQ(balance.animalTileCapacity, 12);
    EXPECT_FLOAT_EQ(balance.landPriceGrowth, 1.5f);
    // A key the file does not mention keeps the value the balance had before.
    EXPECT_FLOAT_EQ(balance.spawnCooldown, farm_tuning::kAnimalCooldown);
    // At 2 the equation gives the first land price itself, so the growth of 1.5 does not show in
    // this result.
    EXPECT_FLOAT_EQ(balance.LandPriceEquation().GetValue(2), 300);

    // The file of defaults the program prints is itself a tuning file, and changes nothing.
    FarmBalance printed;
    // Moved away from its default first, so the loop below passes only if the printed text really
    // sets it back.
    printed.spawnCooldown = 99;
    ASSERT_TRUE(ParseTuning(DefaultTuningText(), "defaults", printed, error)) << error;
    // The tolerance is relative, one part in ten thousand of the default, to leave room for
    // rounding in the printed text: a default of 50 may differ by 0.005.
    for (const BalanceKey& key : BalanceKeys())
        EXPECT_NEAR(key.Read(printed), key.Read(FarmBalance{}), 1e-4 * key.Read(FarmBalance{})) << key.key;
}

TEST(TuningFile, RefusesABadFileNamingItsLine) {
    const struct {
        const char* text;
        const char* errorContains;
    } cases[] = {
        {"spawn_cooldown = 4\nspawn_cooldwn = 3\n", "t.txt line 2: unknown key 'spawn_cooldwn'"},
        {"\n\nspawn_cooldown = fast\n", "t.txt line 3: spawn_cooldown: 'fast' is not a number"},
        {"spawn_cooldown = 4s\n", "line 1: spawn_cooldown: '4s' is not a number"},
        {"spawn_cooldown =\n", "line 1: spawn_cooldown: '' is not a number"},
        {"first_land_price = nan\n", "line 1: first_land_price: 'nan' is not a number"},
        {"spawn_cooldown = 0\n", "line 1: spawn_cooldown: 0 is outside 0.1 to 3600"},
        {"# fine\nland_price_growth = 0.5\n", "line 2: land_price_growth: 0.5 is outside 1 to 100"},
        {"animal_tile_capacity = 0\n", "line 1: animal_tile_capacity: 0 is outside 1 to 30"},
        {"animal_tile_capacity = 7.5\n", "line 1: animal_tile_capacity: 7.5 is not a whole number"},
        {"chick_reward 3\n", "line 1: expected key = value, not 'chick_reward 3'"},
        {"chick_reward = 3\nchick_reward = 4\n", "line 2: chick_reward is given again (first on line 1)"},
    };
    for (const auto& c : cases) {
        FarmBalance balance;
        std::string error;
        EXPECT_FALSE(ParseTuning(c.text, "t.txt", balance, error)) << c.text;
        EXPECT_NE(error.find(c.errorContains), std::string::npos) << error;
        // In the first row a valid spawn_cooldown = 4 precedes the bad line, so values from
        // accepted lines must not reach the balance when a later line fails.
        EXPECT_FLOAT_EQ(balance.spawnCooldown, farm_tuning::kAnimalCooldown) << "a refused file changes nothing";
    }
}

// Sets a few balance values straight in the options, without a file, plays, and then reads them
// back from the running managers, trees and buildings.
TEST(TuningFile, TheFarmPlaysTheTuning) {
    test::TestFolder folder("mergefarm_tuning_farm_test");
    Options options;
    options.savePath = folder / "save.db";
    options.seed = 1;
    options.balance.animalTileCapacity = 3;
    options.balance.spawnCooldown = 2;
    options.balance.spawnTapSeconds = 0.5f;
    options.balance.treeReward = 35;
    options.balance.treeRespawnSeconds = 4;
    options.balance.sawmillSeconds = 2;
    options.balance.bankCoins = 7;
    auto session = test::OpenSecondLaunch(options);
    ASSERT_TRUE(session);
    // 1200 frames of 1/60 s make 20 s. With a box every 2 s that is time for far more than three
    // animals, so it is the capacity that holds the count at 3.
    for (int i = 0; i < 20 * 60; ++i) session->World().Frame(1.0f / 60);
    EXPECT_EQ(MergeManager::Active->animalCapacity, 3) << "the starting animal tile holds three";
    EXPECT_FLOAT_EQ(TileManager::Active->animalCooldown, 2);
    EXPECT_FLOAT_EQ(TileManager::Active->reduceInSeconds, 0.5f);
    EXPECT_EQ(MergeManager::Active->currentAnimals, 3) << "boxes every 2 s fill the farm within 20 s";

    std::vector<TreeStretch*> trees;
    session->World().GetScene().FindAll(trees, true);
    // Without this check an empty list would let the loop pass with nothing tested.
    ASSERT_FALSE(trees.empty());
    for (const TreeStretch* tree : trees) {
        EXPECT_DOUBLE_EQ(tree->treeReward.ToDouble(), 35);
        EXPECT_FLOAT_EQ(tree->respawnTime, 4);
    }
    std::vector<IdleBuilding*> buildings;
    session->World().GetScene().FindAll(buildings, true);
    ASSERT_EQ(buildings.size(), 2u) << "a sawmill and a bank";
    for (const IdleBuilding* building : buildings) {
        // Only the sawmill's interval and the bank's coins were tuned, so each building shows one
        // tuned value and one default. The sawmill pays its default amount every 2 s, while the
        // bank pays 7 at its default interval. Entry 0 of kBuildings is the sawmill and entry 1
        // the bank.
        const bool sawmill = building->resourceType == ResourceType::Wood;
        EXPECT_FLOAT_EQ(building->farmInterval, sawmill ? 2 : farm_tuning::kBuildings[1].farmInterval);
        EXPECT_DOUBLE_EQ(building->rewardAmount, sawmill ? farm_tuning::kBuildings[0].rewardAmount : 7);
    }
}

// Calls the program's entry function inside the test process, so its return value stands for the
// exit code and its messages can be captured from standard error.
TEST(TuningFile, TheProgramRunsNothingWithABadFile) {
    test::TestFolder folder("mergefarm_tuning_program_test");
    const std::string good = folder / "good.txt", bad = folder / "bad.txt";
    std::ofstream(good) << "spawn_cooldown = 4\n";
    std::ofstream(bad) << "spawn_cooldown = 4\nshop_price_growth = -2\n";
    const struct {
        std::vector<std::string> tunings;
        const char* said;
    } cases[] = {
        {{bad}, "bad.txt line 2: shop_price_growth: -2 is outside 1 to 100"},
        {{good, bad}, "bad.txt line 2: shop_price_growth"},  // a comparison reads both before playing either
        {{folder / "missing.txt"}, "cannot read the tuning file"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--headless", "--seconds", "5", "--report", folder / "r.csv"};
        // A single tuning is played as one autoplayed game on a save. Two tunings form a
        // comparison and are given no save, so the save path is added only for the one-file rows.
        if (c.tunings.size() == 1) args.insert(args.end(), {"--autoplay", "--save", folder / "s.db"});
        for (const std::string& tuning : c.tunings) args.insert(args.end(), {"--tuning", tuning});
        // Capturing must start before the call and is ended by GetCapturedStderr, which also
        // returns the text.
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunProgram(args, MF_PROGRAM), 2);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_NE(said.find("nothing was run"), std::string::npos) << said;
        EXPECT_FALSE(std::filesystem::exists(folder / "s.db")) << "no game was opened";
        // Every row asks for this report, so its absence shows that the refusal came before any
        // output was written.
        EXPECT_FALSE(std::filesystem::exists(folder / "r.csv"));
    }
}

}  // namespace
}  // namespace mf::app
