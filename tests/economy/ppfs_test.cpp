// The saved-state encodings, read and written through the current preferences store.
#include "economy/ppfs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include "platform/memory_preferences_store.h"
#include "platform/sqlite_preferences_store.h"

namespace mf {
namespace {

namespace fs = std::filesystem;

// A store that remembers which keys were written, in order.
class RecordingStore final : public PreferencesStore {
public:
    // The comma puts the recording before the forwarding, so written follows the order of the
    // calls.
    void SetInt(std::string_view key, std::int32_t value) override {
        written.emplace_back(key), inner.SetInt(key, value);
    }
    void SetFloat(std::string_view key, float value) override { written.emplace_back(key), inner.SetFloat(key, value); }
    void SetString(std::string_view key, std::string_view value) override {
        written.emplace_back(key), inner.SetString(key, value);
    }
    // Reads are forwarded without being recorded, so a test can inspect the store and still
    // compare written afterwards.
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const override {
        return inner.GetInt(key, defaultValue);
    }
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override {
        return inner.GetFloat(key, defaultValue);
    }
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override {
        return inner.GetString(key, defaultValue);
    }
    bool HasKey(std::string_view key) const override { return inner.HasKey(key); }
    // Nothing here reaches a disk, so both commits do nothing and IsPersistent says so.
    void CommitIfDue(double) override {}
    void Commit() override {}
    bool IsPersistent() const override { return false; }

    MemoryPreferencesStore inner;
    std::vector<std::string> written;
};

class PPFSTest : public ::testing::Test {
protected:
    // PPFS takes no store argument and works on the current one, so the recording store is
    // installed before each test and removed before it is destroyed.
    void SetUp() override { PreferencesStore::SetCurrent(&store); }
    void TearDown() override { PreferencesStore::SetCurrent(nullptr); }

    RecordingStore store;
};

// 1234.5678 is 1.2345678 times a thousand, hence magnitude 1. The coefficient is compared exactly
// with a float literal, because narrowing the double has to give that very float.
TEST_F(PPFSTest, AnAmountIsAMagnitudeThenACoefficientNarrowedToAFloat) {
    PPFS::SetAlphabeticNotation("Coins", BigAmount(1234.5678));
    EXPECT_EQ(store.written, (std::vector<std::string>{"Coins_mag", "Coins_coeff"}));
    EXPECT_EQ(store.GetInt("Coins_mag"), 1);
    EXPECT_EQ(store.GetFloat("Coins_coeff"), 1.2345678f);
    EXPECT_TRUE(PPFS::HasAlphabeticNotationKey("Coins"));
}

// The default goes through the same normalising as a stored amount: 1500000 becomes 1.5 at
// magnitude 2, while 12.5 is below a thousand and stays at magnitude 0. The last check shows that
// reading a default does not store it.
TEST_F(PPFSTest, AnAbsentAmountReadsAsItsDefaultNormalised) {
    struct Case {
        double defaultValue;
        double coefficient;
        std::int32_t magnitude;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{1000, 1, 1}, Case{1500000, 1.5, 2}, Case{12.5, 12.5, 0}}) {
        const BigAmount read = PPFS::GetAlphabeticNotation("Wood", c.defaultValue);
        EXPECT_DOUBLE_EQ(read.coefficient, c.coefficient) << c.defaultValue;
        EXPECT_EQ(read.magnitude, c.magnitude) << c.defaultValue;
    }
    EXPECT_FALSE(PPFS::HasAlphabeticNotationKey("Wood"));
}

TEST_F(PPFSTest, OnlyTheMagnitudeKeyDecidesWhetherAnAmountIsStored) {
    // Zero has a single form, so the stored magnitude 3 is dropped along with the missing
    // coefficient.
    store.SetInt("Tile_mag", 3);  // coefficient missing: the stored amount is zero, not the default
    const BigAmount noCoefficient = PPFS::GetAlphabeticNotation("Tile", 1000);
    EXPECT_TRUE(noCoefficient.IsZero());
    EXPECT_EQ(noCoefficient.magnitude, 0);

    store.SetFloat("Wood_coeff", 5.0f);  // magnitude missing: nothing is stored
    EXPECT_FALSE(PPFS::HasAlphabeticNotationKey("Wood"));
    // The orphaned coefficient 5 is ignored, and the default of 1000 reads as 1 at magnitude 1.
    EXPECT_DOUBLE_EQ(PPFS::GetAlphabeticNotation("Wood", 1000).coefficient, 1.0);
}

// The keys are written directly to the store to get a coefficient above a thousand: 1500 at
// magnitude 0 must read as 1.5 at magnitude 1.
TEST_F(PPFSTest, AStoredAmountIsNormalisedOnRead) {
    store.SetInt("Coins_mag", 0);
    store.SetFloat("Coins_coeff", 1500.0f);
    const BigAmount read = PPFS::GetAlphabeticNotation("Coins", 0);
    EXPECT_DOUBLE_EQ(read.coefficient, 1.5);
    EXPECT_EQ(read.magnitude, 1);
}

// The first key has 50 characters before its suffix and the second has 300. Looking up the full
// names in the store catches a key that was cut short, which a round trip alone would miss if
// writing and reading cut it alike.
TEST_F(PPFSTest, AmountsUnderKeysLongerThanTheStackBufferStillRoundTrip) {
    const std::string guid = "0f8fad5b-d9cb-469f-a165-70867728950e";
    const std::string longKey = std::string(300, 'k');
    PPFS::SetAlphabeticNotation(guid + "_CURRENT_GIVEN", BigAmount(250.0));
    PPFS::SetAlphabeticNotation(longKey, BigAmount(7.0e9));
    EXPECT_TRUE(store.HasKey(guid + "_CURRENT_GIVEN_coeff"));
    EXPECT_TRUE(store.HasKey(longKey + "_mag"));
    EXPECT_DOUBLE_EQ(PPFS::GetAlphabeticNotation(guid + "_CURRENT_GIVEN", 0).coefficient, 250.0);
    // 7.0e9 is 7 times 1000 cubed, so the magnitude is 3.
    const BigAmount big = PPFS::GetAlphabeticNotation(longKey, 0);
    EXPECT_DOUBLE_EQ(big.coefficient, 7.0);
    EXPECT_EQ(big.magnitude, 3);
}

TEST_F(PPFSTest, ADateIsSevenIntegersAndComesBackWithoutItsMilliseconds) {
    const DateTime written{2024, 3, 5, 12, 30, 45, 678};
    PPFS::SetDateTime("LAST_VISIT", written);
    // The order of the writes is part of the check: day, month and year come first, although
    // DateTime itself starts with the year.
    EXPECT_EQ(store.written,
              (std::vector<std::string>{"LAST_VISIT_day", "LAST_VISIT_month", "LAST_VISIT_year", "LAST_VISIT_hour",
                                        "LAST_VISIT_minute", "LAST_VISIT_second", "LAST_VISIT_millisecond"}));
    EXPECT_EQ(store.GetInt("LAST_VISIT_millisecond"), 678);
    EXPECT_TRUE(PPFS::HasDateTimeKey("LAST_VISIT"));
    // The 678 milliseconds are in the store but read back as 0, so a date that must compare equal
    // after a reload cannot carry milliseconds.
    EXPECT_EQ(PPFS::GetDateTime("LAST_VISIT"), (DateTime{2024, 3, 5, 12, 30, 45, 0}));
}

TEST_F(PPFSTest, ADateIsPresentExactlyWhenItsDayKeyIs) {
    EXPECT_FALSE(PPFS::HasDateTimeKey("NEVER"));
    // An absent date reads as all zeros, with no error, so a caller has to ask HasDateTimeKey to
    // tell it from a stored one.
    EXPECT_EQ(PPFS::GetDateTime("NEVER"), (DateTime{0, 0, 0, 0, 0, 0, 0}));
    store.SetInt("PARTIAL_year", 2024);
    EXPECT_FALSE(PPFS::HasDateTimeKey("PARTIAL"));
    // A day alone is enough to count as present, even with the month and the time missing.
    store.SetInt("PARTIAL_day", 1);
    EXPECT_TRUE(PPFS::HasDateTimeKey("PARTIAL"));
}

TEST_F(PPFSTest, AFlagIsTheIntegerOneOrZero) {
    PPFS::SetBool("on", true);
    PPFS::SetBool("off", false);
    EXPECT_EQ(store.GetInt("on", -1), 1);
    EXPECT_EQ(store.GetInt("off", -1), 0);
    // Each default is the opposite of the stored value, so a read that fell back to the default
    // would fail.
    EXPECT_TRUE(PPFS::GetBool("on", false));
    EXPECT_FALSE(PPFS::GetBool("off", true));
    EXPECT_TRUE(PPFS::HasBoolKey("off"));

    store.SetInt("two", 2);  // only 1 is true
    // The default applies to an absent key alone; a stored 2 reads as false even though the
    // default is true.
    EXPECT_FALSE(PPFS::GetBool("two", true));
    EXPECT_FALSE(PPFS::HasBoolKey("absent"));
    EXPECT_TRUE(PPFS::GetBool("absent", true));
    EXPECT_FALSE(PPFS::GetBool("absent", false));
}

TEST_F(PPFSTest, TextFlagsAreWrittenCapitalisedAndReadInAnyCase) {
    SetTextFlag(save_keys::HAS_INITIALIZED_GAME, true);
    EXPECT_EQ(store.GetString("HAS_INITIALIZED_GAME"), "True");
    SetTextFlag("piece_IS_UNLOCKED", false);
    EXPECT_EQ(store.GetString("piece_IS_UNLOCKED"), "False");
    // Unlike GetBool, this takes no default, and an absent flag reads as false.
    EXPECT_FALSE(GetTextFlag("absent"));

    struct Case {
        const char* text;
        bool expected;
    };
    // Surrounding white space and letter case are ignored, but the word must match as a whole:
    // Truee and tru are false, and so is 1, which as an integer flag would be true.
    const Case cases[] = {{"True", true},   {"true", true},   {"TRUE", true}, {" True\n", true},
                          {"False", false}, {"false", false}, {"", false},    {"1", false},
                          {"yes", false},   {"Truee", false}, {"tru", false}};
    for (const Case& c : cases) {
        store.SetString("flag", c.text);
        EXPECT_EQ(GetTextFlag("flag"), c.expected) << '"' << c.text << '"';
    }
}

// Saved games depend on these exact names.
TEST(SaveKeys, SpellTheKeysOfTheSavedGame) {
    const std::string guid = "0f8fad5b-d9cb-469f-a165-70867728950e";
    // The expected names are spelled out rather than built from the constants, so changing a
    // constant or a key builder fails here before it orphans existing saves. The separators
    // differ: a spawned index follows its prefix directly, as in INDEXES12, while a purchase count
    // has an underscore, as in INDEX_7.
    const std::pair<std::string, std::string> keys[] = {
        {std::string(save_keys::SPAWNED_ANIMAL_COUNT), "SPAWNED_ANIMAL_COUNT"},
        {std::string(save_keys::LAST_UNLOCK_ANIMAL_INDEX), "LAST_UNLOCK_ANIMAL_INDEX"},
        {std::string(save_keys::HAS_INITIALIZED_GAME), "HAS_INITIALIZED_GAME"},
        {save_keys::BalanceKey(ResourceType::Coins), "Coins"},
        {save_keys::BalanceKey(ResourceType::Wood), "Wood"},
        {save_keys::SpawnedAnimalIndexKey(0), "SPAWNED_ANIMAL_INDEXES0"},
        {save_keys::SpawnedAnimalIndexKey(12), "SPAWNED_ANIMAL_INDEXES12"},
        {save_keys::AnimalPurchaseCountKey(7), "ANIMAL_INDEX_7"},
        {save_keys::LandPieceKey(guid, save_keys::IS_UNLOCKED_SUFFIX), guid + "_IS_UNLOCKED"},
        {save_keys::LandPieceKey(guid, save_keys::CURRENT_GIVEN_SUFFIX), guid + "_CURRENT_GIVEN"},
        {save_keys::LandPieceKey(guid, save_keys::LAST_BUILD_INDEX_SUFFIX), guid + "_LAST_BUILD_INDEX"},
    };
    for (const auto& [built, expected] : keys) EXPECT_EQ(built, expected);
}

// Makes a store the current one for as long as it lives.
struct CurrentStoreScope {
    // Declare the scope after its store, so that it is destroyed first and the current pointer
    // does not outlive the store.
    explicit CurrentStoreScope(PreferencesStore& store) { PreferencesStore::SetCurrent(&store); }
    // Leaves no store current instead of restoring the earlier one, so these scopes do not nest.
    ~CurrentStoreScope() { PreferencesStore::SetCurrent(nullptr); }
};

struct TemporaryFolder {
    TemporaryFolder() {
        // mkdtemp overwrites the six X characters in place, so this has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/mergefarm-ppfs-XXXXXX";
        // On failure the path stays empty, which the test checks before using it and the
        // destructor checks before deleting.
        if (mkdtemp(pattern)) path = pattern;
    }
    ~TemporaryFolder() {
        // The overload taking an error code reports failure without throwing, as a destructor must
        // not throw.
        std::error_code ignored;
        if (!path.empty()) fs::remove_all(path, ignored);
    }
    fs::path path;
};

// The balance of a real save, across a restart of the game.
TEST(PPFSOnDisk, ASavedBalanceKeepsSevenSignificantDigitsAcrossARestart) {
    // Declared before both stores, so the folder is removed after the file in it has been closed.
    TemporaryFolder folder;
    ASSERT_FALSE(folder.path.empty());
    const fs::path save = folder.path / "save.db";
    std::ostringstream diagnostics;
    {
        SqlitePreferencesStore disk(save, diagnostics);
        CurrentStoreScope current(disk);
        PPFS::SetAlphabeticNotation("Coins", BigAmount(1234.5678));
    }
    // The first store was destroyed with its block, so this one gets the balance from the file
    // alone.
    SqlitePreferencesStore disk(save, diagnostics);
    CurrentStoreScope current(disk);
    EXPECT_EQ(disk.GetInt("Coins_mag", -1), 1);
    EXPECT_EQ(disk.GetFloat("Coins_coeff"), 1.2345678f);
    const BigAmount coins = PPFS::GetAlphabeticNotation("Coins", 0);
    EXPECT_EQ(coins.magnitude, 1);
    EXPECT_EQ(coins.coefficient, static_cast<double>(1.2345678f));
    // The float nearest to 1.2345678 is about 1.2345677614, so the balance returns roughly 0.00004
    // short. The next line pins that loss: a saved balance is not exactly the one that was held.
    EXPECT_NEAR(coins.ToDouble(), 1234.5677614, 1e-6);
    EXPECT_NE(coins.ToDouble(), 1234.5678);
    // Both stores report into this stream, so an empty one means that neither complained.
    EXPECT_EQ(diagnostics.str(), "");
}

}  // namespace
}  // namespace mf
