#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

class StoreFaults;

// The kinds of value a preference holds; a value keeps its kind.
enum class PrefKind { Int = 0, Float = 1, String = 2 };

// The persistent key-value store of the player's device: int, float and string values by key, on
// SQLite in WAL mode with full sync.
//
// Reads come from memory and see every set at once. Writes are committed on a writer thread, so
// saving never holds up a frame (a new store is set up there too, before its first commit): each
// set (or each batch of sets, see Batch) is one transaction, durable once committed;
// WaitForCommits() (and closing the store) waits for the last one. A killed process keeps every
// committed transaction whole and loses at most the ones not committed yet.
//
// The store never alters a file it did not make or cannot read. A damaged file, a foreign SQLite
// database (no `prefs` table) and an empty or one-byte file are moved aside (never overwritten) and
// the store starts empty, with one error naming the file. A dangling symbolic link is refused, not
// followed. A full disk, an I/O error or a read-only file or folder is not damage: the file stays
// as it is, the game plays on with the values in memory, and one error names the file and the
// reason (again only when the reason changes; see SaveProblem()).
class Preferences {
public:
    // Opens or creates the store (":memory:" for one that lives in memory only). A store that
    // cannot be read or written still opens, in memory, and says why in SaveProblem(). Fails only
    // for an empty path. The faults switch, when given, makes the file operations fail on demand.
    static Result<std::unique_ptr<Preferences>> Open(const std::string& path,
                                                     std::shared_ptr<StoreFaults> faults = nullptr);
    // Reads the entries of a store file (as Entries() prints them) without changing anything on
    // disk: no file or folder is made, moved or written. Fails for a missing or unreadable file.
    static Result<std::vector<std::pair<std::string, std::string>>> ReadEntries(const std::string& path);
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    bool HasKey(const std::string& key) const;
    // The kind of the stored value, nothing for a missing key (a value of a kind the program does
    // not write reads as nothing from every getter but is there for HasKey and CopyKey).
    std::optional<PrefKind> KindOf(const std::string& key) const;

    // Sets take effect at once for readers and are queued for the writer. False while the store
    // knows it cannot save (the value is kept in memory all the same).
    bool SetInt(const std::string& key, int value);
    bool SetFloat(const std::string& key, float value);
    bool SetString(const std::string& key, const std::string& value);
    // Copies a value under another key as it is stored: its kind and its value byte for byte (also
    // a value held otherwise than its kind says). False when from is missing.
    bool CopyKey(const std::string& from, const std::string& to);
    bool DeleteKey(const std::string& key);
    bool DeleteAll();

    // The writes made while a batch lives are committed together, in one transaction, when the
    // outermost batch ends: a kill keeps all of them or none.
    class Batch {
    public:
        explicit Batch(Preferences& prefs);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Preferences& prefs_;
    };

    // How many change sets (a set outside a batch, or a whole batch) were handed on for
    // committing; each is committed whole or not at all.
    uint64_t ChangeSets() const { return changeSets_; }

    // Blocks until every write made so far is committed or has failed, then reports a new failure.
    void WaitForCommits();
    // Why saving fails right now ("the disk is full"); empty while it works.
    std::string SaveProblem() const;
    // True once any save of this store has failed.
    bool SaveEverFailed() const;
    // A problem of the storage beneath the file, which the store cannot see itself (the browser's
    // storage that the page copies the file into): reported like a failed commit while it is set;
    // an empty reason clears it.
    void SetStorageProblem(std::string reason) { storageProblem_ = std::move(reason); }
    // Logs a save failure whose reason is new (one error naming the file and the reason). The
    // engine calls it every frame; it is cheap.
    void ReportSaveProblems();

    // Every entry as key and printable value, sorted by key.
    std::vector<std::pair<std::string, std::string>> Entries() const;
    const std::string& Path() const { return path_; }
    // Where a damaged file was moved at open, if it was.
    const std::optional<std::string>& MovedAside() const { return movedAside_; }

    // One stored value as the program holds it.
    struct Entry {
        // How the file holds the value, whatever its kind says. A value read from the file keeps
        // how it was held, so a copy writes back the very bytes that were stored.
        enum class Held { Integer, Real, Text, Blob };
        int kind = 0;
        Held held = Held::Integer;
        long long i = 0;
        double f = 0;
        std::string s; // the text, or the bytes of a blob
    };
    // The writes of one commit: the new value of each key (nothing: deleted), after an optional
    // clearing of every key.
    struct Changes {
        bool clearAll = false;
        std::map<std::string, std::optional<Entry>> keys;
        bool Empty() const { return !clearAll && keys.empty(); }
        // Puts later changes on top of these.
        void Merge(Changes later);
    };
    struct Impl; // the SQLite connection and the writer thread, internal

private:
    explicit Preferences(std::string path);
    void Put(const std::string& key, std::optional<Entry> entry);
    void Submit();

    std::string path_;
    std::unique_ptr<Impl> impl_;
    std::map<std::string, Entry> values_;
    Changes pending_;
    int batchDepth_ = 0;
    uint64_t changeSets_ = 0;
    std::string openProblem_;
    std::string storageProblem_;
    std::string reportedProblem_;
    bool everFailed_ = false;
    std::optional<std::string> movedAside_;
};

} // namespace engine
