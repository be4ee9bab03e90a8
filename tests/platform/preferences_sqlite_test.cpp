// The disk store: what survives a restart, when it reaches the file, and what happens when the
// file or its folder is not usable.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>

#include "platform/save_location.h"
#include "platform/sqlite_preferences_store.h"
#include "preferences_test_folder.h"

namespace mf {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TestFolder;
using test::WriteBytes;

// What another program reading the file sees right now, bypassing the store's memory.
std::optional<std::int64_t> IntInFile(const fs::path& file, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<std::int64_t> value;
    // A second connection sees only committed rows, so a change still pending in the store does
    // not show here. The read-only flag also means that a missing file fails to open and gives
    // nullopt, where a plain open would create an empty database.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* query = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM preferences WHERE key = ?1;", -1, &query, nullptr) == SQLITE_OK) {
            // The length is passed explicitly, so a key with a NUL inside would be bound whole.
            sqlite3_bind_text(query, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(query) == SQLITE_ROW) value = sqlite3_column_int64(query, 0);
        }
        // Finalizing a null statement does nothing, so a failed prepare needs no branch of its
        // own. It has to come before the close, because sqlite3_close refuses a connection that
        // still has statements.
        sqlite3_finalize(query);
    }
    sqlite3_close(db);
    return value;
}

// Changes a file behind the store's back. There is no BEGIN, so each statement commits by itself,
// and closing the last connection folds a write-ahead log back into the database: after this call
// the main file holds the whole change. A failed ASSERT leaves only this function, and the calling
// test goes on.
void RunSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Owns what each disk test needs: a folder of its own, the path to open and the stream the store
// complains to. The stores are locals of the tests, so they are closed before the stream and the
// folder go.
class SqliteStoreTest : public ::testing::Test {
protected:
    // Opens whatever savePath names at the time of the call, so a test may point it elsewhere
    // first. The stream is emptied so that a later check of diagnostics speaks of this opening and
    // not of an earlier one.
    std::unique_ptr<SqlitePreferencesStore> OpenStore() {
        diagnostics.str("");
        return std::make_unique<SqlitePreferencesStore>(savePath, diagnostics);
    }

    TestFolder folder;
    // The initializer uses folder, which therefore has to be declared before it.
    fs::path savePath = folder / "save.db";
    std::ostringstream diagnostics;
};

TEST_F(SqliteStoreTest, ValuesKeepTheirKindAcrossARestart) {
    // The count of 12 is 3 + 1 + 8 characters. Without it the string would end at the NUL and be
    // just "key", and the HasKey("key") check at the end would miss the point.
    const std::string nulKey("key\0with nul", 12);
    {
        auto store = OpenStore();
        EXPECT_TRUE(store->IsPersistent());
        store->SetInt("Coins_mag", 1);
        store->SetFloat("Coins_coeff", 1.2345678f);
        store->SetFloat("whole", 3.0f);    // a float that looks like an integer stays a float
        store->SetString("digits", "12");  // a string that looks like a number stays a string
        // SQLite turns a bound NaN into NULL, so this value comes back only if the store handles
        // it on purpose.
        store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store->SetFloat("negative zero", -0.0f);
        store->SetInt("min", std::numeric_limits<std::int32_t>::min());
        store->SetString(nulKey, std::string("a\0b", 3));
        store->SetString("empty", "");
    }  // closing commits

    auto store = OpenStore();
    // Silence here means that each of the odd values above was accepted as a good row on reading.
    EXPECT_EQ(diagnostics.str(), "");
    EXPECT_EQ(store->GetInt("Coins_mag"), 1);
    EXPECT_EQ(store->GetFloat("Coins_coeff"), 1.2345678f);
    EXPECT_EQ(store->GetFloat("whole"), 3.0f);
    // The file knows this key as a float, so an integer read gives the default and not a converted
    // 3. The -1 also tells this apart from a plain zero.
    EXPECT_EQ(store->GetInt("whole", -1), -1);
    EXPECT_EQ(store->GetString("digits"), "12");
    EXPECT_EQ(store->GetInt("digits", -1), -1);
    EXPECT_TRUE(std::isnan(store->GetFloat("nan")));
    // -0.0f == 0.0f is true, so only the bits show whether the sign survived: 0x80000000 is the
    // sign bit alone. The default of 1.0f keeps an absent key from passing.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(store->GetFloat("negative zero", 1.0f)), 0x80000000u);
    EXPECT_EQ(store->GetInt("min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store->GetString(nulKey), std::string("a\0b", 3));
    EXPECT_TRUE(store->HasKey("empty"));
    EXPECT_FALSE(store->HasKey("key"));
}

// One key goes through 5, 3 and 8 over three openings, once replaced after an explicit commit and
// twice by the commit on closing.
TEST_F(SqliteStoreTest, TheLatestWriteOfAKeyWinsAcrossCommitsAndRestarts) {
    {
        auto store = OpenStore();
        store->SetInt("SPAWNED_ANIMAL_COUNT", 5);
        store->SetString("HAS_INITIALIZED_GAME", "True");
        store->Commit();
        store->SetInt("SPAWNED_ANIMAL_COUNT", 3);
        store->SetFloat("HAS_INITIALIZED_GAME", 1.0f);  // a kind change reaches the file too
    }
    {
        auto store = OpenStore();
        EXPECT_EQ(store->GetInt("SPAWNED_ANIMAL_COUNT"), 3);
        // The default comes back because the float took the place of the string row; a row left
        // over from the first commit would read as "True".
        EXPECT_EQ(store->GetString("HAS_INITIALIZED_GAME", "none"), "none");
        EXPECT_EQ(store->GetFloat("HAS_INITIALIZED_GAME"), 1.0f);
        store->SetInt("SPAWNED_ANIMAL_COUNT", 8);
    }
    // The temporary store lives to the end of the full expression, so the value is read before it
    // closes.
    EXPECT_EQ(OpenStore()->GetInt("SPAWNED_ANIMAL_COUNT"), 8);
}

// The caller supplies the clock, so the test needs no sleeping. With the last commit at 10.0, the
// calls at 10.5 and 10.999 are too early, while 11.0 - 10.0 is exactly one second and counts as
// due.
TEST_F(SqliteStoreTest, CommitIfDueWritesAtMostOnceASecond) {
    auto store = OpenStore();
    store->SetInt("Wood_mag", 1);
    store->CommitIfDue(10.0);
    EXPECT_EQ(IntInFile(savePath, "Wood_mag"), 1) << "the first change goes out at the first frame end";

    store->SetInt("Wood_mag", 2);
    store->CommitIfDue(10.5);
    EXPECT_EQ(IntInFile(savePath, "Wood_mag"), 1);
    // The held-back value is still counted as pending, which is what lets the call at 11.0 write
    // it.
    EXPECT_EQ(store->PendingChangeCount(), 1u);
    store->CommitIfDue(10.999);
    EXPECT_EQ(IntInFile(savePath, "Wood_mag"), 1);
    store->CommitIfDue(11.0);
    EXPECT_EQ(IntInFile(savePath, "Wood_mag"), 2);
    EXPECT_EQ(store->PendingChangeCount(), 0u);

    store->SetInt("Wood_mag", 3);
    store->Commit();  // pause and quit do not wait for the second
    EXPECT_EQ(IntInFile(savePath, "Wood_mag"), 3);
}

TEST_F(SqliteStoreTest, ACommitAfterAQuietSpellIsNotDelayed) {
    auto store = OpenStore();
    store->SetInt("a", 1);
    store->CommitIfDue(1.0);
    // Were the idle call to move the clock to 30.0, the change at 30.1 would be 0.1 s after it and
    // be held back. Measured from the real commit at 1.0 the gap is 29.1 s.
    store->CommitIfDue(30.0);  // nothing changed: no commit, and the clock keeps the old one
    store->SetInt("a", 2);
    store->CommitIfDue(30.1);
    EXPECT_EQ(IntInFile(savePath, "a"), 2);
}

TEST_F(SqliteStoreTest, AClockThatWentBackDoesNotHoldCommitsBack) {
    auto store = OpenStore();
    store->SetInt("a", 1);
    store->CommitIfDue(500.0);
    store->SetInt("a", 2);
    // 0.2 - 500.0 is far below one second, so a bare test of the difference would hold this change
    // until the clock passed 501. A time before the last commit has to count as due.
    store->CommitIfDue(0.2);  // the scene clock restarted
    EXPECT_EQ(IntInFile(savePath, "a"), 2);
}

// Setting a key compares both kind and value with what is already held. Equal writes add nothing
// to the pending count, so code that sets the same values every frame causes no disk traffic.
TEST_F(SqliteStoreTest, RewritingTheStoredValueLeavesNothingToCommit) {
    auto store = OpenStore();
    store->SetInt("a", 1);
    store->SetFloat("b", 2.0f);
    store->SetString("c", "three");
    store->Commit();
    store->SetInt("a", 1);
    store->SetFloat("b", 2.0f);
    store->SetString("c", "three");
    EXPECT_EQ(store->PendingChangeCount(), 0u);
    store->SetFloat("a", 1.0f);  // same number, other kind: a change
    EXPECT_EQ(store->PendingChangeCount(), 1u);
}

// Covers the whole course of a failure: the commit is refused, the changes stay pending, the
// message comes once, and the first commit after the lock is gone writes everything and reports
// the recovery.
TEST_F(SqliteStoreTest, AFailedCommitIsToldOnceAndRetriedWithNothingLost) {
    auto store = OpenStore();
    store->SetInt("Coins_mag", 1);
    store->Commit();

    sqlite3* other = nullptr;  // another program holding the file's write lock
    ASSERT_EQ(sqlite3_open(savePath.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, without writing anything. SQLite allows one
    // writer at a time, so the store's commits fail until the ROLLBACK below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
    store->SetInt("Coins_mag", 2);
    store->SetString("HAS_INITIALIZED_GAME", "True");
    store->Commit();
    // The second attempt fails for the same reason; it is here to show that a retry adds no second
    // message.
    store->Commit();
    EXPECT_FALSE(store->LastCommitSucceeded());
    // The count is of keys, Coins_mag and HAS_INITIALIZED_GAME, and two failed attempts neither
    // drop nor double them.
    EXPECT_EQ(store->PendingChangeCount(), 2u);
    const std::string said = diagnostics.str();
    EXPECT_NE(said.find("saving to"), std::string::npos) << said;
    EXPECT_NE(said.find("(database is locked)"), std::string::npos) << "the real cause: " << said;
    // The first and the last place of the word agree only when it occurs no more than once.
    EXPECT_EQ(said.find("failed"), said.rfind("failed")) << "told once, not at every retry: " << said;

    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // No value is set again before this call, so the 2 found in the file below can come only from
    // the changes kept through the failures.
    store->Commit();
    EXPECT_TRUE(store->LastCommitSucceeded());
    EXPECT_NE(diagnostics.str().find("works again"), std::string::npos);
    EXPECT_EQ(IntInFile(savePath, "Coins_mag"), 2);
}

TEST_F(SqliteStoreTest, CreatesEveryMissingFolderOnTheWay) {
    // TestFolder makes just the root, so three levels are missing when the store opens.
    savePath = folder / "data" / "mergefarm" / "deeper" / "save.db";
    {
        auto store = OpenStore();
        EXPECT_TRUE(store->IsPersistent());
        store->SetInt("a", 1);
    }
    EXPECT_TRUE(fs::is_regular_file(savePath));
    EXPECT_EQ(OpenStore()->GetInt("a"), 1);
}

// Each way a file at the save path can fail to be a save of ours.
struct UnusableFile {
    // Becomes the last part of the test's name, where gtest takes only letters, digits and
    // underscores.
    const char* name;
    // Has to leave a file that is not empty at the given path, with no connection to it still
    // open.
    std::function<void(const fs::path&)> make;
};

// Writes a good save for the makers below to spoil. There is no Commit call because the store's
// destructor commits and closes, so the file is complete when this returns.
void MakeSave(const fs::path& file, const std::function<void(PreferencesStore&)>& fill) {
    std::ostringstream ignored;
    SqlitePreferencesStore store(file, ignored);
    fill(store);
}

const UnusableFile kUnusableFiles[] = {
    {"GarbageBytes", [](const fs::path& file) { WriteBytes(file, std::string(5000, '\x5a') + "not a database"); }},
    {"ForeignDatabase",
     [](const fs::path& file) {
         // A sound SQLite database, but with another program's table in it and none called
         // preferences. It opens without an error, so it can be told apart only by its contents.
         RunSql(file, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);");
     }},
    {"UnknownLayoutVersion",
     [](const fs::path& file) {
         MakeSave(file, [](PreferencesStore& store) { store.SetInt("a", 1); });
         // SQLite keeps user_version in the file's header and gives it no meaning of its own. The
         // table and its row stay good here, so only a check of the version can turn this file
         // down.
         RunSql(file, "PRAGMA user_version = 99;");
     }},
    {"MissingTable",
     [](const fs::path& file) {
         MakeSave(file, [](PreferencesStore& store) { store.SetInt("a", 1); });
         // Dropping the table leaves user_version as the store wrote it, so the version looks
         // right and the missing table has to be noticed by itself.
         RunSql(file, "DROP TABLE preferences; CREATE TABLE other (x);");
     }},
    {"RowOfUnknownKind",
     [](const fs::path& file) {
         MakeSave(file, [](PreferencesStore& store) { store.SetInt("a", 1); });
         RunSql(file, "PRAGMA ignore_check_constraints = ON; INSERT INTO preferences VALUES ('b', 7, 1);");
     }},
    {"IntegerRowHoldingText",
     [](const fs::path& file) {
         MakeSave(file, [](PreferencesStore& store) { store.SetInt("a", 1); });
         // SQLite attaches a type to each value, not just to the column, so a row can be marked as
         // an integer and still hold text.
         RunSql(file, "UPDATE preferences SET value = 'one' WHERE key = 'a';");
     }},
    // A file in the rollback journal's mode: switching it to the write-ahead log rewrites its
    // header, which must not happen before the rows are found wanting.
    {"RollbackJournalFileWithABadRow",
     [](const fs::path& file) {
         MakeSave(file, [](PreferencesStore& store) { store.SetInt("a", 1); });
         // The journal mode is stored in the file, so the next opening finds it in rollback mode.
         // The test compares the kept file byte for byte, which is where a header rewritten too
         // early would show.
         RunSql(file, "PRAGMA journal_mode = DELETE; UPDATE preferences SET value = 'one' WHERE key = 'a';");
     }},
    {"IntegerBeyond32Bits",
     [](const fs::path& file) {
         MakeSave(file, [](PreferencesStore& store) { store.SetInt("a", 1); });
         // 4294967296 is 2 to the power of 32. Its low 32 bits are zero, so a plain narrowing cast
         // would quietly read it as 0 instead of rejecting it.
         RunSql(file, "UPDATE preferences SET value = 4294967296 WHERE key = 'a';");
     }},
    {"DamagedPages",
     [](const fs::path& file) {
         MakeSave(file, [](PreferencesStore& store) {
             // The values alone come to 2000 * 40 = 80000 bytes, about twenty pages of 4096, so
             // there is plenty beyond the first two pages to damage.
             for (int i = 0; i < 2000; ++i) store.SetString("key" + std::to_string(i), std::string(40, 'v'));
         });
         std::string bytes = ReadBytes(file);
         // Starts at 8192 and goes on page by page, overwriting the first 64 bytes of each, where
         // SQLite keeps a page's own header. The first two pages stay whole, so the file still
         // looks like a database at first sight. Replacing 64 bytes by 64 keeps its length.
         for (std::size_t at = 4096 * 2; at < bytes.size(); at += 4096) bytes.replace(at, 64, std::string(64, '\xff'));
         WriteBytes(file, bytes);
     }},
    {"CutShort",
     [](const fs::path& file) {
         MakeSave(file, [](PreferencesStore& store) {
             for (int i = 0; i < 2000; ++i) store.SetString("key" + std::to_string(i), std::string(40, 'v'));
         });
         // The first page survives the cut and still records the old page count, which the
         // shortened file no longer matches.
         fs::resize_file(file, fs::file_size(file) / 2);
     }},
};

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class UnusableSaveTest : public SqliteStoreTest, public ::testing::WithParamInterface<UnusableFile> {};

TEST_P(UnusableSaveTest, IsKeptAsideUntouchedAndTheGameStartsFresh) {
    GetParam().make(savePath);
    // Read before the store opens, since opening is what moves the file away.
    const std::string original = ReadBytes(savePath);
    // An empty file counts as a fresh save, so a maker that wrote nothing would not be testing a
    // rejection at all.
    ASSERT_FALSE(original.empty());
    {
        auto store = OpenStore();
        EXPECT_TRUE(store->IsPersistent());
        // "a" and "key0" are keys the makers wrote while the save was still good. Neither may be
        // salvaged from a file that was turned down.
        EXPECT_FALSE(store->HasKey("a"));
        EXPECT_FALSE(store->HasKey("key0"));
        const fs::path moved = store->MovedAsidePath();
        ASSERT_FALSE(moved.empty());
        EXPECT_EQ(moved.parent_path(), savePath.parent_path());
        // rfind with a start of 0 can match only at the beginning, so this tests for a prefix.
        // What follows the dash is left open.
        EXPECT_EQ(moved.filename().string().rfind("save.db.unusable-", 0), 0u) << moved;
        EXPECT_EQ(ReadBytes(moved), original);
        EXPECT_NE(diagnostics.str().find("cannot be used"), std::string::npos) << diagnostics.str();
        EXPECT_NE(diagnostics.str().find(moved.string()), std::string::npos) << diagnostics.str();
        store->SetInt("fresh", 1);
    }
    // The first store is closed by now, so this opening reads the replacement file from disk, and
    // OpenStore has emptied the stream for the last check.
    auto reopened = OpenStore();
    EXPECT_EQ(reopened->GetInt("fresh"), 1);
    EXPECT_TRUE(reopened->MovedAsidePath().empty()) << "the fresh save is a good one";
    EXPECT_EQ(diagnostics.str(), "");
}

INSTANTIATE_TEST_SUITE_P(Files, UnusableSaveTest, ::testing::ValuesIn(kUnusableFiles),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(SqliteStoreTest, AnEmptyFileIsAFreshSave) {
    // SQLite takes a file of zero bytes for a new database, so there is nothing in it to keep
    // aside.
    WriteBytes(savePath, "");
    auto store = OpenStore();
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_TRUE(store->MovedAsidePath().empty());
    EXPECT_EQ(diagnostics.str(), "");
}

// Only a regular file can be a save: whatever else stands at the path is the player's, not ours.
TEST_F(SqliteStoreTest, ADirectoryInThePlaceOfTheSaveIsLeftAlone) {
    fs::create_directory(savePath);
    WriteBytes(savePath / "inside.txt", "keep me");
    auto store = OpenStore();
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_TRUE(store->MovedAsidePath().empty());
    EXPECT_EQ(ReadBytes(savePath / "inside.txt"), "keep me");
    // Counts the entries of the test folder. The directory at the save path is the only one
    // allowed, so neither a renamed copy nor a journal may have appeared beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1) << "nothing renamed";
    EXPECT_NE(diagnostics.str().find(savePath.string() + " is not a file; nothing there is touched"), std::string::npos)
        << diagnostics.str();
}

// A folder where no file can be made is no damaged save: nothing is moved, and the message says
// what the system said rather than that a move succeeded.
TEST_F(SqliteStoreTest, AFolderThatTakesNoFilesSaysWhyAndMovesNothing) {
    // The kernel runs /proc and refuses new files there even to root, so this case holds where a
    // test based on permission bits would have to be skipped.
    savePath = "/proc/mergefarm-no-such-save.db";
    auto store = OpenStore();
    EXPECT_FALSE(store->IsPersistent());
    const std::string said = diagnostics.str();
    // "Success" is the system's text for error number zero; finding it would mean that the message
    // was built from an error that had not been set.
    EXPECT_EQ(said.find("Success"), std::string::npos) << said;
    EXPECT_EQ(said.find("moved aside"), std::string::npos) << said;
    EXPECT_NE(said.find("/proc"), std::string::npos) << said;
}

// Shared by the two tests below. The message was taken before this call, so it must come from the
// opening itself and not from a later commit.
void ExpectRunsInMemoryWithAClearMessage(SqlitePreferencesStore& store, const std::string& said,
                                         const fs::path& folder) {
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_NE(said.find("cannot write to the save folder"), std::string::npos) << said;
    EXPECT_NE(said.find(folder.string()), std::string::npos) << said;
    EXPECT_NE(said.find("will not be saved"), std::string::npos) << said;
    store.SetInt("Coins_mag", 2);
    store.SetString("HAS_INITIALIZED_GAME", "True");
    store.CommitIfDue(5.0);
    store.Commit();
    EXPECT_EQ(store.GetInt("Coins_mag"), 2);
    EXPECT_EQ(store.GetString("HAS_INITIALIZED_GAME"), "True");
    // Commits count as done although nothing reaches a disk, so changes do not pile up while the
    // game runs in memory.
    EXPECT_EQ(store.PendingChangeCount(), 0u);
}

TEST_F(SqliteStoreTest, AFolderThatCannotBeCreatedLeavesTheGameRunningInMemory) {
    // A plain file stands where a parent folder is needed. Creating folders below it fails for
    // every user, root included.
    WriteBytes(folder / "blocker", "a file where a folder should be");
    savePath = folder / "blocker" / "mergefarm" / "save.db";
    auto store = OpenStore();
    ExpectRunsInMemoryWithAClearMessage(*store, diagnostics.str(), savePath.parent_path());
    EXPECT_EQ(ReadBytes(folder / "blocker"), "a file where a folder should be");
}

TEST_F(SqliteStoreTest, AReadOnlyFolderLeavesTheGameRunningInMemory) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    const fs::path locked = folder / "locked";
    fs::create_directory(locked);
    savePath = locked / "save.db";
    // 0500 lets the owner list and enter the folder but not create anything in it.
    chmod(locked.c_str(), 0500);
    auto store = OpenStore();
    ExpectRunsInMemoryWithAClearMessage(*store, diagnostics.str(), locked);
    // Gives back write permission so that TestFolder can clear the folder. The helper above uses
    // only EXPECT, which does not return early, so a failed check still gets here.
    chmod(locked.c_str(), 0700);
    EXPECT_FALSE(fs::exists(savePath));
}

// A copy of the files taken while the store is open is what a killed process leaves behind:
// the database and a write-ahead log holding the commits not yet folded into it.
fs::path CrashLeftovers(const TestFolder& folder, const std::string& name) {
    const fs::path live = folder / "live.db";
    const fs::path left = folder / name;
    std::ostringstream ignored;
    // The store has to stay open while its files are copied: closing it would fold the log into
    // the database and remove it. It closes on return, which leaves the copies as they are.
    SqlitePreferencesStore store(live, ignored);
    store.SetInt("Coins_mag", 4);
    store.Commit();
    fs::copy_file(live, left);
    // SQLite looks for the log under the database's name plus "-wal", so the copy must be renamed
    // to match. The shared-memory index is left out, since SQLite rebuilds it from the log.
    fs::copy_file(fs::path(live.string() + "-wal"), fs::path(left.string() + "-wal"));
    return left;
}

TEST_F(SqliteStoreTest, CrashLeftoversOpenWithTheirCommittedValues) {
    savePath = CrashLeftovers(folder, "save.db");
    EXPECT_EQ(OpenStore()->GetInt("Coins_mag"), 4);
}

TEST_F(SqliteStoreTest, ASaveMovedAsideTakesItsJournalAlong) {
    savePath = CrashLeftovers(folder, "save.db");
    const MovedSave moved = MoveSaveAside(savePath, "new-game");
    ASSERT_TRUE(moved.moved) << moved.error.message();

    // Opens a new save at the old path. The test wants the key absent, as it would not be if the
    // old log were still there to be replayed.
    EXPECT_FALSE(OpenStore()->HasKey("Coins_mag")) << "the old journal must not leak into the new game";
    std::ostringstream ignored;
    // Reading 4 from the moved save shows that its log was renamed to fit the new name, as SQLite
    // would otherwise not find it.
    EXPECT_EQ(SqlitePreferencesStore(moved.movedTo, ignored).GetInt("Coins_mag"), 4);
}

TEST_F(SqliteStoreTest, AJournalWithoutItsDatabaseIsKeptAsideNotDiscarded) {
    // The leftovers get a name other than save.db, so that just their log can be placed at the
    // save path, with no database beside it.
    const fs::path left = CrashLeftovers(folder, "leftover.db");
    fs::copy_file(fs::path(left.string() + "-wal"), fs::path(savePath.string() + "-wal"));
    auto store = OpenStore();
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_FALSE(store->HasKey("Coins_mag"));
    EXPECT_NE(diagnostics.str().find("journal files without their save"), std::string::npos) << diagnostics.str();
    fs::path kept;
    // The part after the dash is not known here, so the file is found by its prefix among the
    // others in the folder, such as live.db and leftover.db.
    for (const auto& entry : fs::directory_iterator(folder.Path())) {
        if (entry.path().filename().string().starts_with("save.db.orphaned-")) kept = entry.path();
    }
    ASSERT_FALSE(kept.empty());
    // The log copied from leftover.db was not opened by any store, so it still has the bytes to
    // compare with.
    EXPECT_EQ(ReadBytes(kept), ReadBytes(left.string() + "-wal"));
}

}  // namespace
}  // namespace mf
