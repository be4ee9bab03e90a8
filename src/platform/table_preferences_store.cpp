/*
 * Passes typed reads and writes to the in-memory table that derived stores share, so a setter
 * changes only table_ and the derived store's commit deals with the changes.
 */
#include "platform/table_preferences_store.h"

namespace mf {

void TablePreferencesStore::SetInt(std::string_view key, std::int32_t value) { table_.Set(key, value); }
void TablePreferencesStore::SetFloat(std::string_view key, float value) { table_.Set(key, value); }
void TablePreferencesStore::SetString(std::string_view key, std::string_view value) { table_.Set(key, value); }

std::int32_t TablePreferencesStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    return ReadInt(table_, key, defaultValue);
}

float TablePreferencesStore::GetFloat(std::string_view key, float defaultValue) const {
    return ReadFloat(table_, key, defaultValue);
}

std::string TablePreferencesStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return ReadString(table_, key, defaultValue);
}

// Takes no kind, so a true answer does not tell which getter fits the key.
bool TablePreferencesStore::HasKey(std::string_view key) const { return table_.Contains(key); }

}  // namespace mf
