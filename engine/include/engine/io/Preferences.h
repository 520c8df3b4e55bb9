#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

// The persistent key-value store of the player's device: int, float and string values by key,
// on SQLite in WAL mode with full sync. A set is durable when it returns (it survives a killed
// process and a power loss). A damaged or foreign file is moved aside (never overwritten) and the
// store starts empty, with one error naming the file.
class Preferences {
public:
    // Opens or creates the store. Fails only when the file cannot be created or written.
    static Result<std::unique_ptr<Preferences>> Open(const std::string& path);
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    bool HasKey(const std::string& key) const;

    // Each set is one transaction; false (and an error logged) when the write failed.
    bool SetInt(const std::string& key, int value);
    bool SetFloat(const std::string& key, float value);
    bool SetString(const std::string& key, const std::string& value);
    bool DeleteKey(const std::string& key);
    bool DeleteAll();

    // Every entry as key and printable value, sorted by key.
    std::vector<std::pair<std::string, std::string>> Entries() const;
    const std::string& Path() const { return path_; }
    // Where a damaged file was moved at open, if it was.
    const std::optional<std::string>& MovedAside() const { return movedAside_; }

public:
    struct Impl; // the SQLite connection, internal

private:
    Preferences(std::string path, std::unique_ptr<Impl> impl);
    std::string path_;
    std::unique_ptr<Impl> impl_;
    std::optional<std::string> movedAside_;
};

} // namespace engine
