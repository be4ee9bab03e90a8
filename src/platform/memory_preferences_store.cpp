/*
 * Commits by clearing the table's change record, whatever time is given.
 */
#include "platform/memory_preferences_store.h"

namespace mf {

void MemoryPreferencesStore::CommitIfDue(double) { table_.ForgetChanges(); }
void MemoryPreferencesStore::Commit() { table_.ForgetChanges(); }

}  // namespace mf
