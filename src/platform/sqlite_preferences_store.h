#pragma once
// The preferences store on disk, in one SQLite file. Every key is held in memory, so a write is a
// map update and a read never touches the disk; the keys that changed reach the file in one
// transaction at a commit point. The file is either the last commit or the one before it, never
// a mixture: a killed process, a torn write or a damaged file never loads as half a save.
//
// Opening never fails: a file that cannot be used is moved aside (never deleted) and the game
// starts fresh; a save in a folder or on a mount that cannot be written is loaded read-only and
// played on without writing; a path that is not a file (a directory, a device) is left alone and
// the store stays in memory. Each is told once on the diagnostics stream.
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "platform/table_preferences_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace mf {

class SqlitePreferencesStore final : public TablePreferencesStore {
public:
    // At least this long passes between two commits made by CommitIfDue.
    static constexpr double kCommitIntervalSeconds = 1.0;

    explicit SqlitePreferencesStore(std::filesystem::path file, std::ostream& diagnostics = std::cerr);
    // Commits what is left.
    ~SqlitePreferencesStore() override;
    SqlitePreferencesStore(const SqlitePreferencesStore&) = delete;
    SqlitePreferencesStore& operator=(const SqlitePreferencesStore&) = delete;

    void CommitIfDue(double nowSeconds) override;
    void Commit() override;
    bool IsPersistent() const override { return db_ != nullptr; }

    const std::filesystem::path& FilePath() const { return file_; }
    // Where an unusable file found at opening was moved; empty when none was.
    const std::filesystem::path& MovedAsidePath() const { return movedAside_; }
    // True when the save was loaded from a folder or file that cannot be written: the game plays on
    // what it held, and nothing is written back.
    bool IsReadOnly() const { return readOnly_; }
    // False after a commit that failed; its changes stay pending and the next commit retries them.
    bool LastCommitSucceeded() const { return !commitFailing_; }
    // Changed keys not yet in the file.
    std::size_t PendingChangeCount() const { return table_.ChangeCount(); }

private:
    struct OpenResult;

    void Open();
    bool IsFileOrNothing();
    bool SaveFileExists() const;
    std::optional<std::string> PrepareFolder();
    void OpenReadOnly(const std::string& why);
    OpenResult TryOpenReadOnly(bool immutable);
    void MoveOrphanedCompanionsAside();
    OpenResult TryOpen();
    // Opens the file and reads its header and, unless it is empty, every row; the caller closes
    // the database when the result is not Opened.
    OpenResult OpenAndRead(const char* name, int flags, bool& empty);
    OpenResult ReadHeader(bool& empty);
    OpenResult ChooseJournal();
    OpenResult CreateSchema();
    OpenResult LoadRows();
    OpenResult PrepareStatements();
    bool MoveUnusableFileAside(const std::string& problem);
    void CloseDatabase();
    void RunInMemory(const std::string& why);

    bool WriteChanges();
    bool WriteRow(const std::string& key, const PreferenceValue& value);
    bool Step(sqlite3_stmt* statement);
    void ReportCommitFailure();

    std::filesystem::path file_;
    std::filesystem::path movedAside_;
    std::ostream& diagnostics_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::optional<double> lastCommitAt_;
    bool commitFailing_ = false;
    bool readOnly_ = false;
    std::string lastError_;
};

}  // namespace mf
