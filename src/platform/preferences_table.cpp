/*
 * Holds typed preference values by key and records which entries changed, so that an owner can
 * write out just those. The setters all go through one path: find or create the entry, stop if the
 * value is the same, otherwise assign it and put the entry on the change list. An entry's flag and
 * its place on that list go together, and both last until ForgetChanges. The typed reads go
 * through Find and never alter the table.
 */
#include "platform/preferences_table.h"

#include <bit>

namespace mf {

namespace {

// Floats compare by their bits, so that writing -0 over 0 (or NaN over NaN) behaves as a write
// of the value that will come back on the next start.
bool SameValue(const PreferenceValue& stored, std::int32_t value) {
    // Null when the slot holds another kind, so writing the integer 1 over the float 1.0 counts as
    // a change.
    const auto* held = std::get_if<std::int32_t>(&stored);
    return held && *held == value;
}

bool SameValue(const PreferenceValue& stored, float value) {
    const auto* held = std::get_if<float>(&stored);
    return held && std::bit_cast<std::uint32_t>(*held) == std::bit_cast<std::uint32_t>(value);
}

bool SameValue(const PreferenceValue& stored, std::string_view value) {
    const auto* held = std::get_if<std::string>(&stored);
    return held && *held == value;
}

void Assign(PreferenceValue& stored, std::int32_t value) { stored = value; }
void Assign(PreferenceValue& stored, float value) { stored = value; }

void Assign(PreferenceValue& stored, std::string_view value) {
    if (auto* held = std::get_if<std::string>(&stored)) {
        held->assign(value);  // reuses the buffer
    } else {
        stored.emplace<std::string>(value);
    }
}

}  // namespace

// Relies on the variant listing its alternatives in the order of the enum's numbers: a float has
// index 1, which is Float. Reordering either one alone would mislabel values.
PreferenceKind KindOf(const PreferenceValue& value) { return static_cast<PreferenceKind>(value.index()); }

void PreferencesTable::Set(std::string_view key, std::int32_t value) { Store(key, value); }
void PreferencesTable::Set(std::string_view key, float value) { Store(key, value); }
void PreferencesTable::Set(std::string_view key, std::string_view value) { Store(key, value); }

template <class Value>
void PreferencesTable::Store(std::string_view key, Value&& value) {
    auto found = entries_.find(key);
    if (found == entries_.end()) {
        // A new slot starts as the integer 0, so it skips the comparison; otherwise a first write
        // of 0 would look unchanged and never be listed.
        found = entries_.emplace(std::string(key), Slot{}).first;
    } else if (SameValue(found->second.value, value)) {
        return;
    }
    Assign(found->second.value, value);
    MarkChanged(*found);
}

void PreferencesTable::MarkChanged(Entry& entry) {
    // The flag keeps an entry listed once however often it is written. Going from 5 to 6 and back
    // to 5 still leaves it listed, with 5 as its value.
    if (entry.second.changed) return;
    entry.second.changed = true;
    // Growing an unordered_map rehashes without moving its elements, so this address stays good.
    changes_.push_back(&entry);
}

const PreferenceValue* PreferencesTable::Find(std::string_view key) const {
    const auto found = entries_.find(key);
    return found == entries_.end() ? nullptr : &found->second.value;
}

void PreferencesTable::ForgetChanges() {
    // Flags are reset while the list still leads to them; one left set would keep its entry's
    // later changes off the list.
    for (Entry* entry : changes_) entry->second.changed = false;
    changes_.clear();
}

namespace {

template <class Kind, class Default>
Kind ReadKind(const PreferencesTable& table, std::string_view key, Default defaultValue) {
    const PreferenceValue* stored = table.Find(key);
    if (!stored) return Kind(defaultValue);
    const Kind* held = std::get_if<Kind>(stored);
    return held ? *held : Kind(defaultValue);
}

}  // namespace

std::int32_t ReadInt(const PreferencesTable& table, std::string_view key, std::int32_t defaultValue) {
    return ReadKind<std::int32_t>(table, key, defaultValue);
}

float ReadFloat(const PreferencesTable& table, std::string_view key, float defaultValue) {
    return ReadKind<float>(table, key, defaultValue);
}

std::string ReadString(const PreferencesTable& table, std::string_view key, std::string_view defaultValue) {
    return ReadKind<std::string>(table, key, defaultValue);
}

}  // namespace mf
