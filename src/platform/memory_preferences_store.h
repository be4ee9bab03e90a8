#pragma once
// A preferences store that lives and dies with the process: for tests, and for a session whose save
// folder cannot be written.
#include "platform/table_preferences_store.h"

namespace mf {

class MemoryPreferencesStore final : public TablePreferencesStore {
public:
    // Nothing to write anywhere; committing only forgets which keys changed.
    void CommitIfDue(double nowSeconds) override;
    void Commit() override;
    bool IsPersistent() const override { return false; }

    std::size_t KeyCount() const { return table_.Size(); }
};

}  // namespace mf
