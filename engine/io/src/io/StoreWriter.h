#pragma once
#include <condition_variable>
#include <cstdint>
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
    // problem: why the connection is not ready for writing yet (the setup is retried first).
    StoreWriter(sqlite3* db, std::string problem);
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

    sqlite3* db_;
    bool configured_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    Preferences::Changes queued_;
    Preferences::Changes failed_;
    uint64_t submitted_ = 0;
    uint64_t finished_ = 0;
    bool stopping_ = false;
    std::string problem_;
    std::thread thread_;
};

} // namespace engine
