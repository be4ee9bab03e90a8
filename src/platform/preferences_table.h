#pragma once
// The keys of a preferences store held in memory, each with the kind it was written as, plus the
// list of keys changed since the owner last committed them. Writing a key that already exists does
// not allocate (apart from a string value that outgrows its buffer).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace mf {

// The numbers double as the kind column of the disk store: never renumber them.
enum class PreferenceKind : std::uint8_t { Int = 0, Float = 1, String = 2 };

using PreferenceValue = std::variant<std::int32_t, float, std::string>;

PreferenceKind KindOf(const PreferenceValue& value);

class PreferencesTable {
public:
    struct Slot {
        PreferenceValue value;
        bool changed = false;
    };
    using Entry = std::pair<const std::string, Slot>;

    PreferencesTable() = default;
    // Entries are linked from the change list by address, so a table is never copied.
    PreferencesTable(const PreferencesTable&) = delete;
    PreferencesTable& operator=(const PreferencesTable&) = delete;
    PreferencesTable(PreferencesTable&&) = default;
    PreferencesTable& operator=(PreferencesTable&&) = default;

    void Set(std::string_view key, std::int32_t value);
    void Set(std::string_view key, float value);
    void Set(std::string_view key, std::string_view value);

    // nullptr when the key is absent.
    const PreferenceValue* Find(std::string_view key) const;
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    std::size_t Size() const { return entries_.size(); }

    // Visits the keys whose value changed since the last ForgetChanges, each once, in the order
    // of their first change: visit(const std::string& key, const PreferenceValue& value).
    template <class Visit>
    void ForEachChange(Visit&& visit) const {
        for (const Entry* entry : changes_) visit(entry->first, entry->second.value);
    }
    std::size_t ChangeCount() const { return changes_.size(); }
    bool HasChanges() const { return !changes_.empty(); }
    void ForgetChanges();

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    template <class Value>
    void Store(std::string_view key, Value&& value);
    void MarkChanged(Entry& entry);

    std::unordered_map<std::string, Slot, KeyHash, std::equal_to<>> entries_;
    std::vector<Entry*> changes_;
};

// Typed reads: an absent key, or one holding another kind, reads as the default.
std::int32_t ReadInt(const PreferencesTable& table, std::string_view key, std::int32_t defaultValue);
float ReadFloat(const PreferencesTable& table, std::string_view key, float defaultValue);
std::string ReadString(const PreferencesTable& table, std::string_view key, std::string_view defaultValue);

}  // namespace mf
