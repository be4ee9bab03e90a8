#pragma once
// A preferences store whose keys all live in memory, in a PreferencesTable: writes and reads never
// wait for anything. What a commit does with the changed keys is up to the store built on it.
#include "platform/preferences_store.h"
#include "platform/preferences_table.h"

namespace mf {

class TablePreferencesStore : public PreferencesStore {
public:
    void SetInt(std::string_view key, std::int32_t value) final;
    void SetFloat(std::string_view key, float value) final;
    void SetString(std::string_view key, std::string_view value) final;

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const final;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const final;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const final;
    bool HasKey(std::string_view key) const final;

protected:
    PreferencesTable table_;
};

}  // namespace mf
