#pragma once
// Where the save lives, and how an old or unusable save is put out of the way. A save is never
// deleted: the player may want it back, and a damaged one is worth a look.
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace mf {

// $XDG_DATA_HOME/mergefarm/save.db, else ~/.local/share/mergefarm/save.db.
std::filesystem::path DefaultSavePath();
// The same rule over given values (nullptr or empty for unset). A relative XDG_DATA_HOME is
// ignored, as the base-directory convention asks; without any home the path is relative to the
// working folder.
std::filesystem::path DefaultSavePath(const char* xdgDataHome, const char* home);

// The files a save consists of: the database itself and the journal files the store keeps beside
// it. The write-ahead log holds the latest commits until they are folded into the database, so a
// save moved without it loses them, and the next database under the old name discards it.
inline constexpr std::string_view kSaveCompanionSuffixes[] = {"-wal", "-journal", "-shm"};

// True when the save or any of its companion files exists.
bool SaveExists(const std::filesystem::path& save);

struct MovedSave {
    bool moved = false;             // false: nothing was there, or the move failed (see error)
    std::filesystem::path movedTo;  // the save's new name when moved
    std::error_code error;
};

// Renames the save and its companions to "<name>.<reason>-YYYYMMDD-HHMMSS" (local time) in the
// same folder, adding "-2", "-3", ... rather than replacing an earlier one. Used for a new game
// and for a file the store cannot use.
MovedSave MoveSaveAside(const std::filesystem::path& save, std::string_view reason);
MovedSave MoveSaveAside(const std::filesystem::path& save, std::string_view reason,
                        std::chrono::system_clock::time_point when);

// One game holds a save at a time: a lock on "<save>.lock" beside it, held for the life of the
// game and released by the system when the process ends, however it ends. The lock file is never
// deleted (a deletion would race with the next game taking it) and never moved with the save: it
// belongs to the path, not to a save's content.
class SaveLock {
public:
    enum class Outcome {
        Held,         // this game holds the save
        InUse,        // another game holds it; touch nothing
        Unavailable,  // no lock can be taken (a read-only folder); nothing can be written there either
    };

    static SaveLock Acquire(const std::filesystem::path& save);
    SaveLock(SaveLock&& other) noexcept;
    SaveLock& operator=(SaveLock&& other) noexcept;
    ~SaveLock();

    Outcome GetOutcome() const { return outcome_; }
    // Why the lock could not be taken, for the player.
    const std::string& Problem() const { return problem_; }

private:
    SaveLock() = default;
    Outcome outcome_ = Outcome::Unavailable;
    std::string problem_;
    int descriptor_ = -1;
};

// "YYYYMMDD-HHMMSS" in local time.
std::string SaveTimestamp(std::chrono::system_clock::time_point when);

}  // namespace mf
