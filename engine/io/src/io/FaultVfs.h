#pragma once
#include <memory>
#include <string>

#include <sqlite3.h>

#include "engine/io/StoreFaults.h"

namespace engine {

// An SQLite file system that passes every call to the system's default one and fails writes,
// syncs and writable opens as its StoreFaults switch says, the way the system's own file system
// fails them (a full disk still makes empty files, and refuses to grow the journal's index as an
// I/O error whose system error is ENOSPC). Registered under a name of its own while it lives; a
// connection uses it by passing Name() to sqlite3_open_v2.
class FaultVfs {
public:
    explicit FaultVfs(std::shared_ptr<StoreFaults> faults);
    ~FaultVfs();
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    const char* Name() const { return name_.c_str(); }
    StoreFaults::Kind Fault() const { return faults_->Get(); }
    sqlite3_vfs* Real() const { return real_; }

private:
    std::shared_ptr<StoreFaults> faults_;
    sqlite3_vfs* real_ = nullptr;
    std::string name_;
    sqlite3_vfs vfs_{};
};

} // namespace engine
