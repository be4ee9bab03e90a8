#include "platform/sqlite_preferences_store.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <string>

#include "platform/save_location.h"

namespace mf {

namespace fs = std::filesystem;

namespace {

// The file layout: one table of (key, kind, value), the kind numbered as PreferenceKind. The
// header's application id and user version tell a save of ours, in this layout, from any other
// SQLite file; a file without them that is not empty is not ours and is left alone.
constexpr int kApplicationId = 0x6D667376;  // "mfsv"
constexpr int kLayoutVersion = 1;

constexpr const char* kCreateSchema =
    "CREATE TABLE preferences ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL CHECK (kind IN (0, 1, 2)),"
    " value) WITHOUT ROWID;";

constexpr const char* kUpsert =
    "INSERT INTO preferences (key, kind, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value;";

// SQLite's message for a failed call, and the system's own reason when a file operation failed
// underneath ("unable to open database file: Permission denied"). Read before the statement is
// reset, which clears the message.
std::string ErrorText(sqlite3* db, int code) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    if (text.empty() || text == "not an error") text = sqlite3_errstr(code);
    const int systemError = db ? sqlite3_system_errno(db) : 0;
    if (systemError != 0) text += std::string(": ") + std::strerror(systemError);
    return text;
}

// Errors that say the file itself is wrong, rather than the disk, memory or another process.
bool IsUnusableFileError(int code) {
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_FORMAT:
            return true;
        default:
            return false;
    }
}

// Runs a statement that yields one integer (a header pragma, a count).
bool QueryInt(sqlite3* db, const char* sql, int& value, int& code) {
    sqlite3_stmt* statement = nullptr;
    code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (code == SQLITE_OK) {
        code = sqlite3_step(statement);
        if (code == SQLITE_ROW) {
            value = sqlite3_column_int(statement, 0);
            code = SQLITE_OK;
        }
    }
    sqlite3_finalize(statement);
    return code == SQLITE_OK;
}

bool QueryText(sqlite3* db, const char* sql, std::string& value, int& code) {
    sqlite3_stmt* statement = nullptr;
    code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (code == SQLITE_OK) {
        code = sqlite3_step(statement);
        if (code == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(statement, 0);
            value = text ? reinterpret_cast<const char*>(text) : "";
            code = SQLITE_OK;
        }
    }
    sqlite3_finalize(statement);
    return code == SQLITE_OK;
}

// One row's value, checked against its kind. A row that does not hold what its kind says means
// the file was written by something else or damaged.
std::optional<PreferenceValue> ReadRowValue(sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) return std::nullopt;
    const sqlite3_int64 kind = sqlite3_column_int64(row, 1);
    const int type = sqlite3_column_type(row, 2);
    switch (kind) {
        case static_cast<int>(PreferenceKind::Int): {
            if (type != SQLITE_INTEGER) return std::nullopt;
            const sqlite3_int64 value = sqlite3_column_int64(row, 2);
            if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
                return std::nullopt;
            }
            return PreferenceValue(static_cast<std::int32_t>(value));
        }
        case static_cast<int>(PreferenceKind::Float):
            // SQLite keeps no NaN: it stores one as NULL.
            if (type == SQLITE_NULL) return PreferenceValue(std::numeric_limits<float>::quiet_NaN());
            if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return std::nullopt;
            return PreferenceValue(static_cast<float>(sqlite3_column_double(row, 2)));
        case static_cast<int>(PreferenceKind::String): {
            if (type != SQLITE_TEXT) return std::nullopt;
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
            return PreferenceValue(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 2))));
        }
        default:
            return std::nullopt;
    }
}

}  // namespace

struct SqlitePreferencesStore::OpenResult {
    enum class Outcome { Opened, UnusableFile, Unavailable };
    Outcome outcome = Outcome::Opened;
    std::string problem;

    static OpenResult Opened() { return {}; }
    static OpenResult Unusable(std::string problem) { return {Outcome::UnusableFile, std::move(problem)}; }
    static OpenResult FromError(sqlite3* db, int code, const char* doing) {
        std::string problem = std::string(doing) + ": " + ErrorText(db, code);
        return {IsUnusableFileError(code) ? Outcome::UnusableFile : Outcome::Unavailable, std::move(problem)};
    }
};

SqlitePreferencesStore::SqlitePreferencesStore(fs::path file, std::ostream& diagnostics)
    : file_(std::move(file)), diagnostics_(diagnostics) {
    Open();
}

SqlitePreferencesStore::~SqlitePreferencesStore() {
    Commit();
    CloseDatabase();
}

void SqlitePreferencesStore::Open() {
    if (!IsFileOrNothing()) return;
    if (const std::optional<std::string> readOnly = PrepareFolder()) {
        OpenReadOnly(*readOnly);
        return;
    }
    MoveOrphanedCompanionsAside();
    OpenResult result = TryOpen();
    // Only a file that is there can be an unusable save; a path SQLite cannot open because its
    // folder refuses is a problem of the folder, and nothing there is moved.
    if (result.outcome == OpenResult::Outcome::UnusableFile && SaveFileExists()) {
        if (!MoveUnusableFileAside(result.problem)) return;
        result = TryOpen();
    }
    if (result.outcome != OpenResult::Outcome::Opened) {
        RunInMemory("cannot use the save file " + file_.string() + " (" + result.problem + ")");
    }
}

bool SqlitePreferencesStore::SaveFileExists() const {
    std::error_code ignored;
    return fs::is_regular_file(file_, ignored);
}

// A directory, a device or a pipe at the save's path is nothing a save can be, and it is never
// moved out of the way: only a regular file is ever treated as a save.
bool SqlitePreferencesStore::IsFileOrNothing() {
    std::error_code error;
    const fs::file_status status = fs::status(file_, error);
    if (!fs::exists(status) || fs::is_regular_file(status)) return true;
    RunInMemory("the save path " + file_.string() + " is not a file; nothing there is touched");
    return false;
}

// Empty when the save can be written; otherwise why not (the folder, or the file itself, refuses
// writing: a read-only folder or mount, a write-protected file).
std::optional<std::string> SqlitePreferencesStore::PrepareFolder() {
    fs::path folder = file_.parent_path();
    if (folder.empty()) folder = ".";
    std::error_code error;
    fs::create_directories(folder, error);
    if (!error && !fs::is_directory(folder, error)) error = std::make_error_code(std::errc::not_a_directory);
    if (!error && access(folder.c_str(), W_OK | X_OK) != 0) error = std::error_code(errno, std::generic_category());
    if (!error && SaveFileExists() && access(file_.c_str(), W_OK) != 0)
        error = std::error_code(errno, std::generic_category());
    if (!error) return std::nullopt;
    return error.message();
}

// Nothing is written: the header, the journal mode and the rows stay as the player had them.
void SqlitePreferencesStore::OpenReadOnly(const std::string& why) {
    if (!SaveFileExists()) {
        RunInMemory("cannot write to the save folder " + file_.parent_path().string() + " (" + why + ")");
        return;
    }
    OpenResult result = TryOpenReadOnly(false);
    // A save in write-ahead mode needs its shared-memory file, which a read-only folder cannot
    // hold; with no log left beside it (the last game quit cleanly) the file alone is the save.
    std::error_code ignored;
    if (result.outcome != OpenResult::Outcome::Opened && !fs::exists(fs::path(file_.string() + "-wal"), ignored)) {
        result = TryOpenReadOnly(true);
    }
    if (result.outcome != OpenResult::Outcome::Opened) {
        RunInMemory("the save file " + file_.string() + " is read-only (" + why + ") and cannot be used (" +
                    result.problem + "); it is left as it is");
        return;
    }
    CloseDatabase();
    readOnly_ = true;
    diagnostics_ << "mergefarm: the save file " << file_ << " is read-only (" << why
                 << "); the game plays on it, but progress cannot be kept in this session\n";
}

SqlitePreferencesStore::OpenResult SqlitePreferencesStore::TryOpenReadOnly(bool immutable) {
    const std::string name = immutable ? "file:" + file_.string() + "?immutable=1" : file_.string();
    const int flags = SQLITE_OPEN_READONLY | (immutable ? SQLITE_OPEN_URI : 0);
    bool empty = false;
    OpenResult result = OpenAndRead(name.c_str(), flags, empty);
    if (result.outcome != OpenResult::Outcome::Opened) CloseDatabase();
    return result;
}

SqlitePreferencesStore::OpenResult SqlitePreferencesStore::OpenAndRead(const char* name, int flags, bool& empty) {
    const int code = sqlite3_open_v2(name, &db_, flags, nullptr);
    if (code != SQLITE_OK) return OpenResult::FromError(db_, code, "opening");
    sqlite3_extended_result_codes(db_, 1);
    OpenResult result = ReadHeader(empty);
    if (result.outcome == OpenResult::Outcome::Opened && !empty) result = LoadRows();
    return result;
}

// A journal whose database is gone (a move aside cut short) may hold the last commits of a save;
// SQLite would discard it when it creates the fresh database, so it is kept aside instead.
void SqlitePreferencesStore::MoveOrphanedCompanionsAside() {
    std::error_code ignored;
    if (fs::exists(fs::symlink_status(file_, ignored)) || !SaveExists(file_)) return;
    const MovedSave moved = MoveSaveAside(file_, "orphaned");
    if (moved.moved) {
        diagnostics_ << "mergefarm: journal files without their save were found beside " << file_
                     << "; they were kept as " << moved.movedTo << "-*\n";
    }
}

// Check first, change after: the header and every row are read and checked before anything is
// written, so a file found unusable is moved aside byte for byte as the player had it.
SqlitePreferencesStore::OpenResult SqlitePreferencesStore::TryOpen() {
    bool empty = false;
    OpenResult result = OpenAndRead(file_.c_str(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, empty);
    if (result.outcome == OpenResult::Outcome::Opened) result = ChooseJournal();
    if (result.outcome == OpenResult::Outcome::Opened && empty) result = CreateSchema();
    if (result.outcome == OpenResult::Outcome::Opened) result = PrepareStatements();
    if (result.outcome != OpenResult::Outcome::Opened) CloseDatabase();
    return result;
}

SqlitePreferencesStore::OpenResult SqlitePreferencesStore::ReadHeader(bool& empty) {
    int code = SQLITE_OK;
    int applicationId = 0, layoutVersion = 0, objectCount = 0;
    // Reading the header is the first touch of the file: garbage shows up here.
    if (!QueryInt(db_, "PRAGMA application_id;", applicationId, code) ||
        !QueryInt(db_, "PRAGMA user_version;", layoutVersion, code) ||
        !QueryInt(db_, "SELECT count(*) FROM sqlite_schema;", objectCount, code)) {
        return OpenResult::FromError(db_, code, "reading the header");
    }
    empty = applicationId == 0 && layoutVersion == 0 && objectCount == 0;
    if (!empty && applicationId != kApplicationId) return OpenResult::Unusable("it is not a mergefarm save");
    if (!empty && layoutVersion != kLayoutVersion) {
        return OpenResult::Unusable("it is in save layout " + std::to_string(layoutVersion) +
                                    ", this build reads layout " + std::to_string(kLayoutVersion));
    }
    return OpenResult::Opened();
}

// A write-ahead log with full syncing: a commit is whole on disk once it returns, and a process
// killed mid-commit leaves the previous commit as the file's content.
SqlitePreferencesStore::OpenResult SqlitePreferencesStore::ChooseJournal() {
    int code = SQLITE_OK;
    std::string journalMode;
    if (!QueryText(db_, "PRAGMA journal_mode = WAL;", journalMode, code)) {
        return OpenResult::FromError(db_, code, "choosing the journal");
    }
    code = sqlite3_exec(db_, "PRAGMA synchronous = FULL;", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return OpenResult::FromError(db_, code, "choosing the sync mode");
    return OpenResult::Opened();
}

SqlitePreferencesStore::OpenResult SqlitePreferencesStore::CreateSchema() {
    const std::string create = std::string("BEGIN IMMEDIATE;") + kCreateSchema +
                               "PRAGMA application_id = " + std::to_string(kApplicationId) +
                               "; PRAGMA user_version = " + std::to_string(kLayoutVersion) + "; COMMIT;";
    const int code = sqlite3_exec(db_, create.c_str(), nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
        OpenResult result = OpenResult::FromError(db_, code, "creating the save");
        sqlite3_exec(db_, "ROLLBACK;", nullptr, nullptr, nullptr);
        return result;
    }
    return OpenResult::Opened();
}

SqlitePreferencesStore::OpenResult SqlitePreferencesStore::LoadRows() {
    int code = SQLITE_OK;
    std::string check;
    if (!QueryText(db_, "PRAGMA quick_check;", check, code)) return OpenResult::FromError(db_, code, "checking");
    if (check != "ok") return OpenResult::Unusable("it is damaged (" + check + ")");

    sqlite3_stmt* rows = nullptr;
    code = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM preferences;", -1, &rows, nullptr);
    if (code != SQLITE_OK) {
        const OpenResult result = (code & 0xff) == SQLITE_ERROR
                                      ? OpenResult::Unusable("its table is not a save's: " + ErrorText(db_, code))
                                      : OpenResult::FromError(db_, code, "reading");
        sqlite3_finalize(rows);
        return result;
    }
    // Everything is read before anything is kept, so a bad row anywhere leaves nothing half loaded.
    PreferencesTable loaded;
    OpenResult result = OpenResult::Opened();
    while ((code = sqlite3_step(rows)) == SQLITE_ROW) {
        const std::optional<PreferenceValue> value = ReadRowValue(rows);
        if (sqlite3_column_type(rows, 0) != SQLITE_TEXT || !value) {
            result = OpenResult::Unusable("a row does not hold what its kind says");
            break;
        }
        const std::string_view key(reinterpret_cast<const char*>(sqlite3_column_text(rows, 0)),
                                   static_cast<std::size_t>(sqlite3_column_bytes(rows, 0)));
        std::visit([&](const auto& held) { loaded.Set(key, held); }, *value);
    }
    if (result.outcome == OpenResult::Outcome::Opened && code != SQLITE_DONE)
        result = OpenResult::FromError(db_, code, "reading");
    sqlite3_finalize(rows);
    if (result.outcome != OpenResult::Outcome::Opened) return result;
    loaded.ForgetChanges();
    table_ = std::move(loaded);
    return result;
}

SqlitePreferencesStore::OpenResult SqlitePreferencesStore::PrepareStatements() {
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&begin_, "BEGIN IMMEDIATE;"}, {&commit_, "COMMIT;"}, {&rollback_, "ROLLBACK;"}, {&upsert_, kUpsert}};
    for (const auto& [statement, sql] : statements) {
        const int code = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
        if (code != SQLITE_OK) return OpenResult::FromError(db_, code, "preparing the writes");
    }
    return OpenResult::Opened();
}

bool SqlitePreferencesStore::MoveUnusableFileAside(const std::string& problem) {
    const MovedSave moved = MoveSaveAside(file_, "unusable");
    if (!moved.moved) {
        RunInMemory("the save file " + file_.string() + " cannot be used (" + problem + ") nor moved aside (" +
                    moved.error.message() + ")");
        return false;
    }
    movedAside_ = moved.movedTo;
    diagnostics_ << "mergefarm: the save file " << file_ << " cannot be used (" << problem << "); it was kept as "
                 << movedAside_ << " and the game starts fresh\n";
    return true;
}

void SqlitePreferencesStore::RunInMemory(const std::string& why) {
    CloseDatabase();
    diagnostics_ << "mergefarm: " << why << "; the game runs on, but progress will not be saved in this session\n";
}

void SqlitePreferencesStore::CloseDatabase() {
    for (sqlite3_stmt** statement : {&begin_, &commit_, &rollback_, &upsert_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close(db_);
    db_ = nullptr;
}

void SqlitePreferencesStore::CommitIfDue(double nowSeconds) {
    if (!table_.HasChanges()) return;
    // A clock that went backwards (a restarted scene clock) counts as due rather than as a long wait.
    if (lastCommitAt_ && nowSeconds >= *lastCommitAt_ && nowSeconds - *lastCommitAt_ < kCommitIntervalSeconds) return;
    lastCommitAt_ = nowSeconds;
    Commit();
}

void SqlitePreferencesStore::Commit() {
    if (!table_.HasChanges()) return;
    if (!db_) {
        table_.ForgetChanges();  // in memory only: nothing to write, keep the list short
        return;
    }
    if (!WriteChanges()) {
        ReportCommitFailure();
        return;
    }
    if (commitFailing_) diagnostics_ << "mergefarm: saving to " << file_ << " works again\n";
    commitFailing_ = false;
    table_.ForgetChanges();
}

bool SqlitePreferencesStore::WriteChanges() {
    if (!Step(begin_)) return false;
    bool written = true;
    table_.ForEachChange([&](const std::string& key, const PreferenceValue& value) {
        if (written) written = WriteRow(key, value);
    });
    if (written) written = Step(commit_);
    if (!written && !sqlite3_get_autocommit(db_)) Step(rollback_);
    return written;
}

bool SqlitePreferencesStore::WriteRow(const std::string& key, const PreferenceValue& value) {
    sqlite3_reset(upsert_);
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(KindOf(value)));
    switch (KindOf(value)) {
        case PreferenceKind::Int:
            sqlite3_bind_int(upsert_, 3, std::get<std::int32_t>(value));
            break;
        case PreferenceKind::Float:
            sqlite3_bind_double(upsert_, 3, std::get<float>(value));
            break;
        case PreferenceKind::String: {
            const std::string& text = std::get<std::string>(value);
            sqlite3_bind_text(upsert_, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            break;
        }
    }
    const bool written = Step(upsert_);
    sqlite3_clear_bindings(upsert_);
    return written;
}

bool SqlitePreferencesStore::Step(sqlite3_stmt* statement) {
    const int code = sqlite3_step(statement);
    if (code != SQLITE_DONE) lastError_ = ErrorText(db_, code);
    sqlite3_reset(statement);
    return code == SQLITE_DONE;
}

// Told once when saving starts failing and once when it works again, not every second between.
void SqlitePreferencesStore::ReportCommitFailure() {
    if (commitFailing_) return;
    commitFailing_ = true;
    diagnostics_ << "mergefarm: saving to " << file_ << " failed (" << lastError_
                 << "); the changes are kept and saving is retried\n";
}

}  // namespace mf
