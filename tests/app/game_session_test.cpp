// The program's game session: where the save goes, what a new game does with the old one, and the
// summary a headless run prints.
#include "app/game_session.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include "economy/inventory_manager.h"
#include "farm/default_farm.h"
#include "farm/farm_layout.h"
#include "land/idle_building.h"
#include "land/unlockable_tile.h"
#include "platform/debug_log.h"
#include "platform/game_world.h"
#include "platform/sqlite_preferences_store.h"

namespace mf::app {
namespace {

class GameSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per test and process: CTest runs these side by side, and so may other checkouts.
        folder_ = std::filesystem::temp_directory_path() /
                  ("mergefarm_session_" + std::to_string(getpid()) + "_" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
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

    // A save as a hostile tester writes it: through the game's own store, keys set by hand.
    template <class Write>
    void CraftSave(Write&& write) {
        std::ostringstream quiet;
        SqlitePreferencesStore store(options_.savePath, quiet);
        write(store);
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

TEST_F(GameSessionTest, AnAbsurdAnimalCountStartsWithTheAnimalsTheSaveHolds) {
    CraftSave([](PreferencesStore& store) {
        store.SetInt("SPAWNED_ANIMAL_COUNT", 2147483647);
        for (int i = 0; i < 3; ++i) store.SetInt("SPAWNED_ANIMAL_INDEXES" + std::to_string(i), i);
    });
    auto session = Open();
    session->World().Frame(1.0f / 60);
    const std::string summary = session->Summary();
    EXPECT_NE(summary.find("animals: 3 (level 0: 1, level 1: 1, level 2: 1)\n"), std::string::npos) << summary;
    EXPECT_TRUE(session->World().GetScene().Log().Contains(
        "save: SPAWNED_ANIMAL_COUNT held 2147483647 but the save holds 3 of them; read as 3"));
}

TEST_F(GameSessionTest, AnAbsurdPurchaseCountIsReadAsTheMostAFarmCanBuy) {
    CraftSave([](PreferencesStore& store) {
        store.SetInt("LAST_UNLOCK_ANIMAL_INDEX", 3);  // the shop sells its first animal
        store.SetInt("ANIMAL_INDEX_0", 2147483647);
    });
    {
        auto session = Open();
        session->World().Frame(1.0f / 60);
        EXPECT_TRUE(session->World().GetScene().Log().Contains(
            "save: ANIMAL_INDEX_0 held 2147483647, outside 0 to 10000; read as 10000"));
    }
    std::ostringstream quiet;
    SqlitePreferencesStore reopened(options_.savePath, quiet);
    EXPECT_EQ(reopened.GetInt("ANIMAL_INDEX_0", -1), 10000);
}

TEST_F(GameSessionTest, ANegativeOrNotANumberBalanceLoadsAsZeroAndTheSaveIsCorrected) {
    CraftSave([](PreferencesStore& store) {
        store.SetInt("Coins_mag", 3);
        store.SetFloat("Coins_coeff", -4.99f);
        store.SetInt("Wood_mag", 1);
        store.SetFloat("Wood_coeff", std::numeric_limits<float>::quiet_NaN());
    });
    {
        auto session = Open();
        session->World().Frame(1.0f / 60);
        const std::string summary = session->Summary();
        EXPECT_NE(summary.find("coins: 0\nwood: 0\n"), std::string::npos) << summary;
        const DebugLog& log = session->World().GetScene().Log();
        EXPECT_TRUE(log.Contains("save: Coins held a negative amount; read as 0"));
        EXPECT_TRUE(log.Contains("save: Wood held a coefficient that is not a number; read as 0"));
    }
    std::ostringstream quiet;
    SqlitePreferencesStore reopened(options_.savePath, quiet);
    EXPECT_EQ(reopened.GetFloat("Coins_coeff", -1), 0.0f);
    EXPECT_EQ(reopened.GetFloat("Wood_coeff", -1), 0.0f);
}

// A second game on one save is refused before it touches anything: no move, no new file, no commit.
TEST_F(GameSessionTest, ASecondGameOnTheSameSaveIsToldItIsInUse) {
    auto first = Open();
    Play(*first, 2);
    first->GetFarm().inventory->AddResource(ResourceType::Coins, BigAmount(5));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
        names.push_back(entry.path().filename().string());

    options_.newGame = true;  // the most destructive ask: it would move the first game's save aside
    std::string error;
    EXPECT_EQ(GameSession::Open(options_, error), nullptr);
    EXPECT_NE(error.find("is in use by another game"), std::string::npos) << error;
    std::vector<std::string> after;
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
        after.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, names);

    first.reset();  // the lock goes with the game
    options_.newGame = false;
    EXPECT_NE(Open(), nullptr);
}

// As root every folder is writable, so the check drops to an unprivileged account in a child
// process; an ordinary account runs it as it is.
void PlayAsAnUnprivilegedAccount(const std::function<bool()>& play) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) std::exit(3);
    std::exit(play() ? 0 : 1);
}

TEST_F(GameSessionTest, ASaveInAReadOnlyFolderIsPlayedButNotWritten) {
    CraftSave([](PreferencesStore& store) {
        store.SetInt("Coins_mag", 1);
        store.SetFloat("Coins_coeff", 2.5f);
    });
    // Readable by all, writable by nobody but root, whom the child leaves behind.
    chmod(folder_.c_str(), geteuid() == 0 ? 0755 : 0555);
    const std::string original = [&] {
        std::ifstream in(options_.savePath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    EXPECT_EXIT(PlayAsAnUnprivilegedAccount([&] {
                    std::string error;
                    auto session = GameSession::Open(options_, error);
                    if (!session) return false;
                    Play(*session, 3);
                    session->GetFarm().inventory->AddResource(ResourceType::Coins, BigAmount(1));
                    Play(*session, 2);
                    const std::string summary = session->Summary();
                    std::fprintf(stderr, "%s", summary.c_str());
                    return summary.find("coins: 2.50K\n") != std::string::npos;  // the save was loaded
                }),
                ::testing::ExitedWithCode(0),
                "is read-only \\(.*\\); the game plays on it, but progress cannot be kept in this session");
    chmod(folder_.c_str(), 0755);
    std::ifstream in(options_.savePath, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), original) << "nothing was written";
}

TEST_F(GameSessionTest, TheSummaryCountsWhatTheBuildingsPaid) {
    CraftSave([](PreferencesStore& store) {
        // The sawmill's plot was bought.
        store.SetString(std::string(farm_layout::kLandPlan[6].guid) + UnlockableTile::IS_UNLOCKED_SUFFIX, "True");
    });
    auto session = Open();
    ASSERT_FALSE(session->GetFarm().buildings.buildings.empty());
    const float interval = session->GetFarm().buildings.buildings.front()->farmInterval;
    Play(*session, interval * 3 + 0.5f);
    const BigAmount paid =
        InventoryManager::Active->GetResource(ResourceType::Wood)->CurrentResourceCount() - BigAmount(1000);
    const std::string summary = session->Summary();
    EXPECT_NE(
        summary.find("buildings paid: 0 coins, " + BigAmount(paid.ToDouble()).ToString("F2") + " wood in 3 payouts\n"),
        std::string::npos)
        << summary;
}

}  // namespace
}  // namespace mf::app
