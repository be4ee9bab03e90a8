// What every preferences store promises, run against each backend.
#include "platform/preferences_store.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>

#include "platform/memory_preferences_store.h"
#include "platform/sqlite_preferences_store.h"
#include "preferences_test_folder.h"

namespace mf {
namespace {

using test::TestFolder;

// One row of this kind runs the whole parameterized suite against one implementation. The factory
// gets the folder and the stream whether or not the backend uses them, so that the signatures
// agree.
struct Backend {
    const char* name;
    std::function<std::unique_ptr<PreferencesStore>(const TestFolder&, std::ostream&)> make;
};

const Backend kBackends[] = {
    {"Memory", [](const TestFolder&, std::ostream&) { return std::make_unique<MemoryPreferencesStore>(); }},
    {"Sqlite",
     [](const TestFolder& folder, std::ostream& diagnostics) {
         // Needs no cleanup of its own: the file lies inside the test's folder and goes with it.
         return std::make_unique<SqlitePreferencesStore>(folder / "save.db", diagnostics);
     }},
};

class PreferencesStoreTest : public ::testing::TestWithParam<Backend> {
protected:
    TestFolder folder;
    std::ostringstream diagnostics;
    // Declared last because its initializer uses both members above. Members are destroyed in
    // reverse order, so the store also closes its file before the folder is removed.
    std::unique_ptr<PreferencesStore> store = GetParam().make(folder, diagnostics);
};

// Each getter is read with and without a default, for a key that was not set. The silent stream at
// the end shows that a missing save is not treated as a problem.
TEST_P(PreferencesStoreTest, AbsentKeysReadAsTheDefaultGivenOrZero) {
    EXPECT_FALSE(store->HasKey("Coins_mag"));
    EXPECT_EQ(store->GetInt("Coins_mag"), 0);
    EXPECT_EQ(store->GetInt("Coins_mag", 7), 7);
    EXPECT_EQ(store->GetFloat("Coins_coeff"), 0.0f);
    EXPECT_EQ(store->GetFloat("Coins_coeff", 2.5f), 2.5f);
    EXPECT_EQ(store->GetString("HAS_INITIALIZED_GAME"), "");
    EXPECT_EQ(store->GetString("HAS_INITIALIZED_GAME", "false"), "false");
    EXPECT_EQ(diagnostics.str(), "") << "a fresh store has nothing to complain about";
}

TEST_P(PreferencesStoreTest, EachKindReadsBackExactlyAsWritten) {
    const std::int32_t ints[] = {0, -1, 42, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()};
    // Picks the values that a detour through text or rounding would spoil: negative zero, numbers
    // at both ends of the range and infinity.
    const float floats[] = {0.0f,
                            -0.0f,
                            1.2345678f,
                            -3.5e-38f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::infinity()};
    // The count of 10 covers "nul", the NUL and "inside". The next string has UTF-8 characters of
    // two and of four bytes, which must come back as the same bytes.
    const std::string strings[] = {"", "True", std::string("nul\0inside", 10), "f\xC3\xA9rme \xF0\x9F\x90\x84",
                                   std::string(1000, 'x')};
    // Every value is written before the first one is read, so a mix-up between keys or kinds would
    // show in the reads below.
    for (std::size_t i = 0; i < std::size(ints); ++i) store->SetInt("int" + std::to_string(i), ints[i]);
    for (std::size_t i = 0; i < std::size(floats); ++i) store->SetFloat("float" + std::to_string(i), floats[i]);
    for (std::size_t i = 0; i < std::size(strings); ++i) store->SetString("string" + std::to_string(i), strings[i]);

    for (std::size_t i = 0; i < std::size(ints); ++i) {
        EXPECT_TRUE(store->HasKey("int" + std::to_string(i)));
        // 99 is not among the values written, so a lost key cannot pass by returning its default.
        EXPECT_EQ(store->GetInt("int" + std::to_string(i), 99), ints[i]);
    }
    for (std::size_t i = 0; i < std::size(floats); ++i) {
        EXPECT_TRUE(store->HasKey("float" + std::to_string(i)));
        // Compared as bits because == would accept 0.0f for -0.0f.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(store->GetFloat("float" + std::to_string(i), 99.0f)),
                  std::bit_cast<std::uint32_t>(floats[i]))
            << floats[i];
    }
    for (std::size_t i = 0; i < std::size(strings); ++i) {
        EXPECT_TRUE(store->HasKey("string" + std::to_string(i)));
        EXPECT_EQ(store->GetString("string" + std::to_string(i), "default"), strings[i]);
    }
}

// A write of another kind replaces the value instead of standing beside it, and a read of the
// wrong kind does not convert: after SetInt 5, the float read gives 1.5f and not 5.0f.
TEST_P(PreferencesStoreTest, AKeyHoldsOneKindAndAnotherKindReadsAsTheDefault) {
    store->SetInt("key", 5);
    EXPECT_EQ(store->GetFloat("key", 1.5f), 1.5f);
    EXPECT_EQ(store->GetString("key", "d"), "d");

    store->SetString("key", "text");
    EXPECT_TRUE(store->HasKey("key"));
    EXPECT_EQ(store->GetInt("key", 9), 9);
    EXPECT_EQ(store->GetString("key"), "text");

    store->SetFloat("key", 0.25f);
    EXPECT_EQ(store->GetString("key", "d"), "d");
    EXPECT_EQ(store->GetFloat("key"), 0.25f);
}

TEST_P(PreferencesStoreTest, KeysAreCaseSensitive) {
    store->SetString("HAS_INITIALIZED_GAME", "True");
    EXPECT_FALSE(store->HasKey("has_initialized_game"));
    // Only the trailing space differs, so keys must not be trimmed either.
    EXPECT_FALSE(store->HasKey("HAS_INITIALIZED_GAME "));
    EXPECT_EQ(store->GetString("Has_Initialized_Game", "false"), "false");
}

// 0.0 and 0.1 fall within one second, so a store that limits its commits still has the 4 pending
// after the second call. Reads have to see it before and after it reaches the file.
TEST_P(PreferencesStoreTest, CommittingKeepsEveryValueReadable) {
    store->SetInt("SPAWNED_ANIMAL_COUNT", 3);
    store->CommitIfDue(0.0);
    store->SetInt("SPAWNED_ANIMAL_COUNT", 4);
    store->CommitIfDue(0.1);
    store->Commit();
    EXPECT_EQ(store->GetInt("SPAWNED_ANIMAL_COUNT"), 4);
}

INSTANTIATE_TEST_SUITE_P(Backends, PreferencesStoreTest, ::testing::ValuesIn(kBackends),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(CurrentPreferencesStore, FallsBackToOneStoreInMemoryUntilAnotherIsSet) {
    PreferencesStore& fallback = PreferencesStore::Current();
    EXPECT_FALSE(fallback.IsPersistent());
    EXPECT_EQ(&PreferencesStore::Current(), &fallback) << "one store for the whole process";
    // The fallback belongs to the whole process and outlives this test, hence a key that the other
    // tests here do not use.
    fallback.SetInt("fallback-only", 1);

    MemoryPreferencesStore chosen;
    // The caller keeps ownership: the chosen store is a local and still holds its value after it
    // has been replaced below.
    PreferencesStore::SetCurrent(&chosen);
    EXPECT_EQ(&PreferencesStore::Current(), &chosen);
    PreferencesStore::Current().SetInt("chosen-only", 2);
    EXPECT_FALSE(PreferencesStore::Current().HasKey("fallback-only"));

    // Null means going back to the fallback, which has kept its own values and has received none
    // of the chosen store's.
    PreferencesStore::SetCurrent(nullptr);
    EXPECT_EQ(&PreferencesStore::Current(), &fallback);
    EXPECT_EQ(PreferencesStore::Current().GetInt("fallback-only"), 1);
    EXPECT_FALSE(PreferencesStore::Current().HasKey("chosen-only"));
    EXPECT_EQ(chosen.GetInt("chosen-only"), 2);

    {
        MemoryPreferencesStore shortLived;
        // No call resets the current store here, so leaving the block must do it. Otherwise
        // Current would return a reference to a dead object.
        PreferencesStore::SetCurrent(&shortLived);
    }
    EXPECT_EQ(&PreferencesStore::Current(), &fallback) << "a destroyed store is never current";
}

}  // namespace
}  // namespace mf
