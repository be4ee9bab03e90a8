#pragma once
// The preferences store on disk, in one SQLite file. Every key is held in memory, so a write is a
// map update and a read never touches the disk; the keys that changed reach the file in one
// transaction at a commit point. The file is either the last commit or the one before it, never
// a mixture: a killed process, a torn write or a damaged file never loads as half a save.
//
// Opening never fails: a file that cannot be used is moved aside (never deleted) and the game
// starts fresh; a folder that cannot be written leaves the store in memory only. Both are told
// on the diagnostics stream.
#include <filesystem>
#include <iostream>
#include <optional>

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
    // False after a commit that failed; its changes stay pending and the next commit retries them.
    bool LastCommitSucceeded() const { return !commitFailing_; }
    // Changed keys not yet in the file.
    std::size_t PendingChangeCount() const { return table_.ChangeCount(); }

private:
    struct OpenResult;

    void Open();
    bool PrepareFolder();
    void MoveOrphanedCompanionsAside();
    OpenResult TryOpen();
    OpenResult ReadOrCreateSchema();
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
};

}  // namespace mf
