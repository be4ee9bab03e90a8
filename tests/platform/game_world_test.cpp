/*
 * Checks that a GameWorld puts its services into its scene, makes the given store the current one
 * and commits saved changes on a timer and on quit. A change waits in the store until the end of a
 * frame, where it is committed if about a second has passed since the last commit. Game time
 * drives that timer unless SetCommitClock supplies another clock.
 */
#include "platform/game_world.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "platform/memory_preferences_store.h"
#include "platform/sqlite_preferences_store.h"
#include "platform/touch.h"
#include "platform/ui_system.h"
#include "preferences_test_folder.h"

namespace mf {
namespace {

TEST(GameWorld, WiresEveryServiceIntoItsScene) {
    MemoryPreferencesStore store;
    GameWorld world(store);
    Scene& scene = world.GetScene();
    EXPECT_EQ(scene.Service<PhysicsWorld>(), &world.Physics());
    EXPECT_EQ(scene.Service<ObjectPool>(), &world.Pool());
    EXPECT_EQ(scene.Service<NavMesh>(), &world.Navigation());
    EXPECT_EQ(scene.Service<TouchInput>(), &world.Touch());
    EXPECT_EQ(scene.Service<UiSystem>(), &world.Ui());
    EXPECT_NE(scene.Service<HapticDevice>(), nullptr) << "silent until a device is given";
    EXPECT_EQ(&PreferencesStore::Current(), &store);
}

TEST(GameWorld, CommitsTheSaveAboutOnceASecondAndOnQuit) {
    const test::TestFolder folder;  // its own: other checkouts run this test side by side
    const auto file = folder / "save.db";
    std::ostringstream quiet;
    {
        // The store and the world live in this block so that both are gone before the file is
        // opened again; the final 4 must then come from disk.
        SqlitePreferencesStore store(file, quiet);
        GameWorld world(store);
        store.SetInt("Coins_mag", 2);
        world.Frame(0.1f);
        EXPECT_EQ(store.PendingChangeCount(), 0u) << "the first change commits at the frame's end";
        store.SetInt("Coins_mag", 3);
        // Only 0.5 s since the commit; the next frame brings it to 0.5 + 0.6 = 1.1 s, which is
        // enough.
        world.Frame(0.5f);
        EXPECT_EQ(store.PendingChangeCount(), 1u) << "not yet a second since the last commit";
        world.Frame(0.6f);
        EXPECT_EQ(store.PendingChangeCount(), 0u);
        store.SetInt("Coins_mag", 4);
        world.GetScene().Quit();
        EXPECT_EQ(store.PendingChangeCount(), 0u) << "quitting commits at once";
    }
    SqlitePreferencesStore reopened(file, quiet);
    EXPECT_EQ(reopened.GetInt("Coins_mag"), 4);
}

double g_wallClock = 0;
double FakeWallClock() { return g_wallClock; }

TEST(GameWorld, AGivenWallClockPacesTheCommitsInsteadOfTheGameTime) {
    const test::TestFolder folder;
    std::ostringstream quiet;
    SqlitePreferencesStore store(folder / "save.db", quiet);
    // Declared after the store, so it is destroyed first and never outlives the store it refers
    // to.
    GameWorld world(store);
    world.SetCommitClock(FakeWallClock);
    g_wallClock = 100;
    store.SetInt("k", 1);
    world.Frame(0.1f);
    ASSERT_EQ(store.PendingChangeCount(), 0u);
    store.SetInt("k", 2);
    for (int i = 0; i < 300; ++i) world.Frame(0.1f);  // half a minute of game time in no wall time
    EXPECT_EQ(store.PendingChangeCount(), 1u);
    // The last commit was at 100 on this clock, so 1.5 s have now passed and the waiting change
    // goes out.
    g_wallClock = 101.5;
    world.Frame(0.1f);
    EXPECT_EQ(store.PendingChangeCount(), 0u);
}

}  // namespace
}  // namespace mf
