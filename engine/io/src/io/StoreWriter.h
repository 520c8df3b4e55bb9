#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include <sqlite3.h>

#include "engine/io/Preferences.h"

namespace engine {

// The thread that commits a store's changes, so no frame waits for the disk. It owns the
// connection. Changes queued while a commit runs go into the next one together; a failed commit
// keeps its changes and retries them with the next, so a disk that frees up loses nothing.
class StoreWriter {
public:
    // Gives the connection to write through, set up for writing (a new store made, an existing one
    // switched to its journal: several syncs of the disk), or nothing; problem says why it is not
    // ready (a connection's set-up is tried again before each commit).
    using Setup = std::function<sqlite3*(std::string& problem)>;
    // The set-up runs first on the writer's thread, so the thread that opens the store never waits
    // for the disk; WaitIdle() waits for it as for a commit.
    explicit StoreWriter(Setup setup);
    // Commits what is queued (one last try for failed changes), then closes the connection.
    ~StoreWriter();
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    void Submit(Preferences::Changes changes);
    // Returns once every change submitted so far has been committed or has failed.
    void WaitIdle();
    std::string Problem() const;

private:
    void Loop();
    std::string CommitNow(const Preferences::Changes& changes);

    Setup setup_;
    sqlite3* db_ = nullptr;
    bool configured_ = false;
    std::string setupProblem_; // why there is no connection
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    Preferences::Changes queued_;
    Preferences::Changes failed_;
    uint64_t submitted_ = 1; // the set-up is the first piece of work
    uint64_t finished_ = 0;
    bool stopping_ = false;
    std::string problem_;
    std::thread thread_;
};

} // namespace engine
