#pragma once
// A preferences store that lives and dies with the process: for tests, and for a session whose save
// folder cannot be written.
#include "platform/preferences_store.h"
#include "platform/preferences_table.h"

namespace mf {

class MemoryPreferencesStore final : public PreferencesStore {
public:
    void SetInt(std::string_view key, std::int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    bool HasKey(std::string_view key) const override;

    // Nothing to write anywhere; committing only forgets which keys changed.
    void CommitIfDue(double nowSeconds) override;
    void Commit() override;
    bool IsPersistent() const override { return false; }

    std::size_t KeyCount() const { return table_.Size(); }

private:
    PreferencesTable table_;
};

}  // namespace mf
