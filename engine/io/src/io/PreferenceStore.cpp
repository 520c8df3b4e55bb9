/*
 * Owns the engine's preferences, starting with a store in memory so that there is one to use
 * before the program sets its own.
 */
#include "engine/io/PreferenceStore.h"

#include "engine/core/Assert.h"

namespace engine {

PreferenceStore::PreferenceStore() {
    auto memory = Preferences::Open(":memory:");
    if (!memory) {
        BW_ASSERT(memory, "preferences: " + memory.ErrorMessage());
        throw ProgrammerError("preferences: " + memory.ErrorMessage());
    }
    prefs_ = std::move(memory.Value());
}

void PreferenceStore::SetPreferences(std::unique_ptr<Preferences> prefs) {
    BW_ASSERT(prefs, "PreferenceStore::SetPreferences: no store given (open one with Preferences::Open)");
    // A null leaves the current store, so prefs_ is never empty.
    if (prefs) prefs_ = std::move(prefs);
}

} // namespace engine
