#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/io/FieldVisitor.h"

namespace Tarn::PlayerStats {

// The player's progress for the whole run of the program: one record, loaded from the preference
// entry "PlayerData" on first use and written back whole after every change. Class-wide (static)
// members, kept per engine.
//
// Counters saturate at the 32-bit limits instead of wrapping. A stored entry that cannot be read
// in full (not JSON, a number beyond any range, not an object, a member of the wrong type, a value
// stored as a number instead of text) is copied to a backup entry beside it ("PlayerData.backup",
// or the first free "PlayerData.backupN"), as it is stored (its kind and its value byte for byte,
// also where the kind does not match the value), before it is replaced, so a save is
// never lost to the failure; one error names the store's file and says so. The members that do
// read are kept (a bad "money" does not send the player back to level 1); a value that is not a
// JSON object at all gives a fresh record.
class PlayerStatistics {
public:
    struct Data {
        int32_t level = 0;
        int32_t totalStars = 0;
        int32_t money = 0;
        int32_t lastEarned = 0;
        int32_t keys = 0;
        void Fields(engine::FieldVisitor& f) {
            f("level", level);
            f("totalStars", totalStars);
            f("money", money);
            f("lastEarned", lastEarned);
            f("keys", keys);
        }
    };

    static constexpr const char* DataKey = "PlayerData";
    static constexpr int32_t MaxKeys = 3;

    static engine::Event<int32_t>& KeyUpdated();
    static engine::Event<int32_t, engine::Vec3>& MoneyUpdated();

    static int32_t Level();
    static void SetLevel(int32_t value);
    static int32_t TotalStars();
    static void SetTotalStars(int32_t value);
    static int32_t Money();
    static void SetMoney(int32_t value);
    static int32_t LastEarned();
    static void SetLastEarned(int32_t value);
    static int32_t Keys();
    static void SetKeys(int32_t value);

    static void SaveData();
    static void UpLevel();
    static void AddKey();
    static bool RemoveKey();
    static void AddMoney(int32_t collectedMoney, engine::Vec3 pos);
    static void RemoveMoney(int32_t money);
    static void AddStars(int32_t count);
    static void ResetStars();
};

} // namespace Tarn::PlayerStats
