#pragma once
// The persistent key-value store behind every saved number of the game: 32-bit integers, 32-bit
// floats and strings under case-sensitive text keys. Owners write their keys the moment their state
// changes; when the writes reach the disk is the backend's business, paced by the two commit points.
#include <cstdint>
#include <string>
#include <string_view>

namespace mf {

class PreferencesStore {
public:
    // A store that is current stops being so: the helpers fall back to memory, never to a freed store.
    virtual ~PreferencesStore();

    // Writing a key replaces whatever it held, including a value of another kind.
    virtual void SetInt(std::string_view key, std::int32_t value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    // A key that is absent, or holds a value of another kind, reads as the default.
    virtual std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;

    // True for a key of any kind.
    virtual bool HasKey(std::string_view key) const = 0;

    // Called by the scene at the end of every frame: a disk store writes what changed, at most
    // once a second, so a crash loses at most the last second of play.
    virtual void CommitIfDue(double nowSeconds) = 0;
    // Called at pause, quit and shutdown: write what changed now.
    virtual void Commit() = 0;
    // False when nothing written here will outlive the process.
    virtual bool IsPersistent() const = 0;

    // The store that the static saved-state helpers read and write. Until one is set, and after
    // SetCurrent(nullptr), it is a process-wide store in memory.
    static PreferencesStore& Current();
    // The caller keeps ownership.
    static void SetCurrent(PreferencesStore* store);
};

}  // namespace mf
