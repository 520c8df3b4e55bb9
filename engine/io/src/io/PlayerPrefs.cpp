/*
 * Forwards preference calls to the store held by the current engine's PreferenceStore. Nothing is
 * cached here: the store is looked up on every call, so one set later is used from the next call
 * on.
 */
#include "engine/io/PlayerPrefs.h"

#include "engine/core/Engine.h"
#include "engine/io/PreferenceStore.h"

namespace engine {
namespace {
Preferences& P() { return Engine::Current().System<PreferenceStore>().Prefs(); }
} // namespace

int PlayerPrefs::GetInt(const std::string& key, int d) { return P().GetInt(key, d); }
float PlayerPrefs::GetFloat(const std::string& key, float d) { return P().GetFloat(key, d); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& d) { return P().GetString(key, d); }
bool PlayerPrefs::HasKey(const std::string& key) { return P().HasKey(key); }
std::optional<PrefKind> PlayerPrefs::KindOf(const std::string& key) { return P().KindOf(key); }
// The value is in memory at once; false means that saving has a problem, not that the value was
// refused.
bool PlayerPrefs::SetInt(const std::string& key, int v) { return P().SetInt(key, v); }
bool PlayerPrefs::SetFloat(const std::string& key, float v) { return P().SetFloat(key, v); }
bool PlayerPrefs::SetString(const std::string& key, const std::string& v) { return P().SetString(key, v); }
bool PlayerPrefs::CopyKey(const std::string& from, const std::string& to) { return P().CopyKey(from, to); }
bool PlayerPrefs::DeleteKey(const std::string& key) { return P().DeleteKey(key); }
const std::string& PlayerPrefs::StorePath() { return P().Path(); }

// Bound to the store found now, which must stay in place until the batch ends.
PlayerPrefs::Batch::Batch() : batch_(P()) {}

} // namespace engine
