/*
 * Keeps one process-wide pointer to the current store, with a memory store built on first use
 * standing in while none is set.
 */
#include "platform/preferences_store.h"

#include "platform/memory_preferences_store.h"

namespace mf {

namespace {

PreferencesStore* g_current = nullptr;

PreferencesStore& FallbackStore() {
    static MemoryPreferencesStore store;
    return store;
}

}  // namespace

PreferencesStore::~PreferencesStore() {
    // Destroying a store that is not current leaves the selection alone.
    if (g_current == this) g_current = nullptr;
}

PreferencesStore& PreferencesStore::Current() { return g_current ? *g_current : FallbackStore(); }

void PreferencesStore::SetCurrent(PreferencesStore* store) { g_current = store; }

}  // namespace mf
