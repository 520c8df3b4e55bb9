#pragma once
#include <optional>
#include <string>

#include "engine/io/Preferences.h"

namespace engine {

// The current engine's preference store, for game code (see Preferences for the guarantees).
class PlayerPrefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool HasKey(const std::string& key);
    static std::optional<PrefKind> KindOf(const std::string& key);
    static bool SetInt(const std::string& key, int value);
    static bool SetFloat(const std::string& key, float value);
    static bool SetString(const std::string& key, const std::string& value);
    static bool CopyKey(const std::string& from, const std::string& to);
    static bool DeleteKey(const std::string& key);
    // The store's file, for messages about what it holds.
    static const std::string& StorePath();

    // The writes made while it lives are committed together, in one transaction.
    class Batch {
    public:
        Batch();

    private:
        Preferences::Batch batch_;
    };
};

} // namespace engine
