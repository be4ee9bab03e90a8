#include "platform/memory_preferences_store.h"

namespace mf {

void MemoryPreferencesStore::SetInt(std::string_view key, std::int32_t value) { table_.Set(key, value); }
void MemoryPreferencesStore::SetFloat(std::string_view key, float value) { table_.Set(key, value); }
void MemoryPreferencesStore::SetString(std::string_view key, std::string_view value) { table_.Set(key, value); }

std::int32_t MemoryPreferencesStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    return ReadInt(table_, key, defaultValue);
}

float MemoryPreferencesStore::GetFloat(std::string_view key, float defaultValue) const {
    return ReadFloat(table_, key, defaultValue);
}

std::string MemoryPreferencesStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return ReadString(table_, key, defaultValue);
}

bool MemoryPreferencesStore::HasKey(std::string_view key) const { return table_.Contains(key); }

void MemoryPreferencesStore::CommitIfDue(double) { table_.ForgetChanges(); }
void MemoryPreferencesStore::Commit() { table_.ForgetChanges(); }

}  // namespace mf
