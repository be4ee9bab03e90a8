/*
 * Works out where the save lives, renames an unwanted save out of the way and locks a save path
 * against a second game. The path functions keep no state: each call looks at the disk afresh, and
 * the suffix list in the header decides which files count as one save. Moving a save takes no lock
 * itself, so a caller that needs the path to itself acquires a SaveLock first and keeps it alive.
 */
#include "platform/save_location.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>

namespace mf {

namespace fs = std::filesystem;

namespace {

bool IsSet(const char* value) { return value && *value; }

// HOME is what the player set; the account database is the fallback for a bare environment.
const char* AccountHome() {
    // The record belongs to the C library and a later lookup may overwrite it, so the returned
    // pointer is for immediate use; DefaultSavePath copies it into a path at once.
    const passwd* account = getpwuid(getuid());
    return account ? account->pw_dir : nullptr;
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    // Appending with += adds no separator, so "save.db" and "-wal" give "save.db-wal", where /
    // would give a file inside a folder.
    fs::path result = file;
    result += std::string(suffix);
    return result;
}

bool AnyOfSaveExists(const fs::path& save) {
    std::error_code ignored;
    // Looks at a link itself, not its target, so a dangling link still counts as present.
    if (fs::exists(fs::symlink_status(save, ignored))) return true;
    for (std::string_view suffix : kSaveCompanionSuffixes) {
        if (fs::exists(fs::symlink_status(WithSuffix(save, suffix), ignored))) return true;
    }
    return false;
}

fs::path FreeAsideName(const fs::path& save, std::string_view reason, const std::string& stamp) {
    const std::string base = save.string() + "." + std::string(reason) + "-" + stamp;
    for (int attempt = 1;; ++attempt) {
        fs::path candidate = attempt == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(attempt));
        // A leftover companion alone makes a name taken, because renaming onto it would replace
        // it.
        if (!AnyOfSaveExists(candidate)) return candidate;
    }
}

// False means either absent or failed; only `error` tells them apart, and an absent file leaves it
// untouched.
bool RenameIfPresent(const fs::path& from, const fs::path& to, std::error_code& error) {
    std::error_code ignored;
    if (!fs::exists(fs::symlink_status(from, ignored))) return false;
    fs::rename(from, to, error);
    return !error;
}

}  // namespace

fs::path DefaultSavePath(const char* xdgDataHome, const char* home) {
    fs::path dataHome;
    if (IsSet(xdgDataHome) && fs::path(xdgDataHome).is_absolute()) {
        dataHome = xdgDataHome;
    } else if (IsSet(home)) {
        dataHome = fs::path(home) / ".local" / "share";
    } else {
        dataHome = fs::path(".local") / "share";
    }
    return dataHome / "mergefarm" / "save.db";
}

fs::path DefaultSavePath() {
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset. AccountHome may return null too, which ends in the relative
    // path.
    return DefaultSavePath(std::getenv("XDG_DATA_HOME"), IsSet(home) ? home : AccountHome());
}

bool SaveExists(const fs::path& save) { return AnyOfSaveExists(save); }

std::string SaveTimestamp(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&seconds, &local);
    // The text takes 8 + 1 + 6 = 15 characters and a terminator for a four-digit year.
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

MovedSave MoveSaveAside(const fs::path& save, std::string_view reason) {
    return MoveSaveAside(save, reason, std::chrono::system_clock::now());
}

MovedSave MoveSaveAside(const fs::path& save, std::string_view reason, std::chrono::system_clock::time_point when) {
    MovedSave result;
    if (!AnyOfSaveExists(save)) return result;
    // Chosen once, before any rename, so all the files get the same new base name.
    const fs::path target = FreeAsideName(save, reason, SaveTimestamp(when));
    // Companions follow the database under the matching name, so the moved save still opens with
    // its journal. Companions left behind by a failure part way are moved aside by the next store.
    RenameIfPresent(save, target, result.error);
    for (std::string_view suffix : kSaveCompanionSuffixes) {
        // Files renamed before a failure stay under the new name, so `moved` can be false with the
        // database already gone from its old place.
        if (result.error) break;
        RenameIfPresent(WithSuffix(save, suffix), WithSuffix(target, suffix), result.error);
    }
    result.moved = !result.error;
    if (result.moved) result.movedTo = target;
    return result;
}

SaveLock SaveLock::Acquire(const fs::path& save) {
    SaveLock lock;
    const fs::path lockFile = WithSuffix(save, ".lock");
    std::error_code ignored;
    // A failure here needs no handling: the open below then fails and reports it.
    if (!save.parent_path().empty()) fs::create_directories(save.parent_path(), ignored);
    // Close-on-exec keeps a launched program from inheriting the descriptor and, with it, the
    // lock.
    lock.descriptor_ = open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A lock file left in a folder that became read-only can still be locked through reading.
    if (lock.descriptor_ < 0) lock.descriptor_ = open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (lock.descriptor_ < 0) {
        lock.problem_ = "cannot create " + lockFile.string() + ": " + std::strerror(errno);
        return lock;
    }
    // Returns at once instead of waiting. The lock belongs to this opening of the file, so a
    // second Acquire in the same process is refused as well.
    if (flock(lock.descriptor_, LOCK_EX | LOCK_NB) == 0) {
        lock.outcome_ = Outcome::Held;
        return lock;
    }
    const int why = errno;
    lock.outcome_ = why == EWOULDBLOCK ? Outcome::InUse : Outcome::Unavailable;
    lock.problem_ = why == EWOULDBLOCK ? "another game has it open" : std::strerror(why);
    return lock;
}

// The source is left with -1, so just one object closes the descriptor.
SaveLock::SaveLock(SaveLock&& other) noexcept
    : outcome_(other.outcome_),
      problem_(std::move(other.problem_)),
      descriptor_(std::exchange(other.descriptor_, -1)) {}

SaveLock& SaveLock::operator=(SaveLock&& other) noexcept {
    if (this != &other) {
        // Gives up the lock held so far; without the self-check, assigning an object to itself
        // would drop its own.
        if (descriptor_ >= 0) close(descriptor_);
        outcome_ = other.outcome_;
        problem_ = std::move(other.problem_);
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

SaveLock::~SaveLock() {
    if (descriptor_ >= 0) close(descriptor_);
}

}  // namespace mf
