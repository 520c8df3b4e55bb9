/*
 * Keeps the player's progress in one cached record per engine and mirrors it to the preference
 * store. Every public accessor goes through Loaded(), which reads and repairs the stored entry on
 * first use. Each setter changes one member and then writes the whole record, so the store follows
 * the cache at once. The composite operations are built on those setters and raise their event
 * after storing, so listeners that read back see the new values.
 */
#include "Tarn/PlayerStats/PlayerStatistics.h"

#include <initializer_list>
#include <limits>
#include <string_view>

#include "Common/GameServices.h"
#include "Common/SaturatingAdd.h"
#include "Tarn/PlayerStats/SaveUtil.h"
#include "engine/core/Check.h"
#include "engine/core/Log.h"

namespace Tarn::PlayerStats {
namespace {

// The cached record with its two events. Each event starts with a listener that does nothing,
// beside which the game's own listeners are added.
struct State {
    State() {
        keyUpdated.Add([](int32_t) {});
        moneyUpdated.Add([](int32_t, engine::Vec3) {});
    }
    engine::Event<int32_t> keyUpdated;
    engine::Event<int32_t, engine::Vec3> moneyUpdated;
    PlayerStatistics::Data data;
    bool loaded = false;
};

// Appends the parts; keeps message building in one place (and clear of a GCC 12 false positive on
// long chains of temporary strings).
std::string Message(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (auto p : parts) out.append(p);
    return out;
}

// Tries "PlayerData.backup" first, then "PlayerData.backup2", "PlayerData.backup3" and so on; a
// backup1 is never made. Taking a free key keeps the backups of earlier failures from being
// overwritten.
std::string FreeBackupKey(const std::string& dataKey) {
    const std::string base = dataKey + ".backup";
    if (!engine::PlayerPrefs::HasKey(base)) return base;
    for (int i = 2;; ++i) {
        std::string key = base + std::to_string(i);
        if (!engine::PlayerPrefs::HasKey(key)) return key;
    }
}

// A stored value that does not read in full is copied aside first (with its kind kept), so the
// player's save is never lost to the failure; the members that did read are kept.
void LoadUnreadable(State& s, const StoredRecord<PlayerStatistics::Data>& stored) {
    // The copy must be made before returning, because Load() then writes the repaired record over
    // the same key.
    const std::string dataKey = PlayerStatistics::DataKey;
    const std::string backup = FreeBackupKey(dataKey);
    engine::PlayerPrefs::CopyKey(dataKey, backup);
    const std::string& file = engine::PlayerPrefs::StorePath();
    if (stored.record) {
        s.data = *stored.record;
        engine::ContentError(
            "PlayerStatistics",
            Message({"the stored \"", dataKey, "\" in ", file, " cannot be read in full (", stored.error,
                     "); it was copied to \"", backup, "\" and the members that read are kept"}));
    } else {
        s.data = {};
        engine::ContentError("PlayerStatistics",
                             Message({"the stored \"", dataKey, "\" in ", file, " cannot be read (", stored.error,
                                      "); it was copied to \"", backup, "\" and a new game starts"}));
    }
}

// A stored level below 0 is played as 0, a key count outside 0..3 is brought within it.
void KeepInRange(PlayerStatistics::Data& data) {
    // For example, a level of -4 becomes 0, and key counts of -2 and 7 become 0 and 3. Each
    // correction is logged with the value found, so the text is built before the member is
    // changed.
    const std::string dataKey = PlayerStatistics::DataKey;
    if (data.level < 0) {
        const std::string level = std::to_string(data.level);
        engine::ContentWarning("PlayerStatistics", Message({"the stored \"", dataKey, "\" has the negative level ",
                                                            level, "; playing level 0"}));
        data.level = 0;
    }
    if (data.keys < 0 || data.keys > PlayerStatistics::MaxKeys) {
        const std::string keys = std::to_string(data.keys);
        engine::ContentWarning("PlayerStatistics",
                               Message({"the stored \"", dataKey, "\" holds ", keys, " keys; kept within 0 to 3"}));
        data.keys = data.keys < 0 ? 0 : PlayerStatistics::MaxKeys;
    }
}

void Load(State& s) {
    // Set before any reading, so a call to Loaded() made during the load returns this state
    // instead of starting a second load.
    s.loaded = true;
    const std::string dataKey = PlayerStatistics::DataKey;
    const auto stored = SaveUtil::ReadObjectValue<PlayerStatistics::Data>(dataKey);
    // Tested before the record itself, because a partly read entry has both a record and an error
    // and must still be backed up.
    if (stored.Unreadable()) {
        LoadUnreadable(s, stored);
    } else if (!stored.record) {
        engine::Log::Info("NEW GAME STARTED");
        s.data = {};
    } else {
        s.data = *stored.record;
    }
    KeepInRange(s.data);
    // Written back on every path, so a new game gets its entry at once and corrected values
    // replace the stored ones.
    SaveUtil::SetObjectValue(dataKey, &s.data);
}

// The gateway to the state. It is looked up through the current engine on each call, so an engine
// must be current, and a different engine loads its own record.
State& Loaded() {
    State& s = engine::Engine::Current().System<GameServices>().Get<State>();
    if (!s.loaded) Load(s);
    return s;
}

void Store(State& s) { SaveUtil::SetObjectValue(PlayerStatistics::DataKey, &s.data); }

} // namespace

engine::Event<int32_t>& PlayerStatistics::KeyUpdated() { return Loaded().keyUpdated; }
engine::Event<int32_t, engine::Vec3>& PlayerStatistics::MoneyUpdated() { return Loaded().moneyUpdated; }

int32_t PlayerStatistics::Level() { return Loaded().data.level; }
void PlayerStatistics::SetLevel(int32_t value) {
    auto& s = Loaded();
    s.data.level = value;
    Store(s);
}
int32_t PlayerStatistics::TotalStars() { return Loaded().data.totalStars; }
void PlayerStatistics::SetTotalStars(int32_t value) {
    auto& s = Loaded();
    s.data.totalStars = value;
    Store(s);
}
int32_t PlayerStatistics::Money() { return Loaded().data.money; }
void PlayerStatistics::SetMoney(int32_t value) {
    auto& s = Loaded();
    s.data.money = value;
    Store(s);
}
int32_t PlayerStatistics::LastEarned() { return Loaded().data.lastEarned; }
void PlayerStatistics::SetLastEarned(int32_t value) {
    auto& s = Loaded();
    s.data.lastEarned = value;
    Store(s);
}
int32_t PlayerStatistics::Keys() { return Loaded().data.keys; }
// Stores the count as given and raises no event. The range of 0 to MaxKeys is kept by AddKey,
// RemoveKey and the load.
void PlayerStatistics::SetKeys(int32_t value) {
    auto& s = Loaded();
    s.data.keys = value;
    Store(s);
}

void PlayerStatistics::SaveData() { Store(Loaded()); }

void PlayerStatistics::UpLevel() { SetLevel(SaturatingAdd(Level(), 1)); }

// With 3 keys held, n is 4 and the call ends with nothing stored, raised or logged. With 2, the
// count becomes 3 and listeners receive 3.
void PlayerStatistics::AddKey() {
    const int32_t n = Keys() + 1;
    if (n > MaxKeys) return;
    SetKeys(n);
    KeyUpdated().Raise(Keys());
    engine::Log::Info("key++ = " + std::to_string(Keys()));
}

// Returns whether a key was spent. With none held, n is -1 and the count, the store and the
// listeners are left alone.
bool PlayerStatistics::RemoveKey() {
    const int32_t n = Keys() - 1;
    if (n < 0) return false;
    SetKeys(n);
    KeyUpdated().Raise(Keys());
    return true;
}

// With 100 held, collecting 25 stores 125 and a last earning of 25, then raises 25 with the
// position. Listeners get the change, not the balance.
void PlayerStatistics::AddMoney(int32_t collectedMoney, engine::Vec3 pos) {
    SetMoney(SaturatingAdd(collectedMoney, Money()));
    SetLastEarned(collectedMoney);
    MoneyUpdated().Raise(collectedMoney, pos);
}

// The balance stops at 0: with 30 held, removing 50 gives -20, which the second SetMoney raises to
// 0. The event still carries -50, the amount asked for. The smallest 32-bit integer has no
// positive counterpart, so the largest one stands in for its negation.
void PlayerStatistics::RemoveMoney(int32_t money) {
    SetMoney(SaturatingAdd(Money(), money == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max()
                                                                                 : -money));
    SetMoney(Money() < 0 ? 0 : Money());
    MoneyUpdated().Raise(money == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : -money,
                         engine::Vec3(0, 0, 0));
}

void PlayerStatistics::AddStars(int32_t count) { SetTotalStars(SaturatingAdd(count, TotalStars())); }
void PlayerStatistics::ResetStars() { SetTotalStars(0); }

} // namespace Tarn::PlayerStats
