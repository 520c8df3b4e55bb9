#include "io/StoreWriter.h"

#include "io/StoreFile.h"

namespace engine {

StoreWriter::StoreWriter(Setup setup) : setup_(std::move(setup)), thread_([this] { Loop(); }) {}

StoreWriter::~StoreWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
    sqlite3_close(db_);
}

void StoreWriter::Submit(Preferences::Changes changes) {
    {
        std::lock_guard lock(mutex_);
        queued_.Merge(std::move(changes));
        ++submitted_;
    }
    wake_.notify_all();
}

void StoreWriter::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return finished_ == submitted_; });
}

std::string StoreWriter::Problem() const {
    std::lock_guard lock(mutex_);
    return problem_;
}

std::string StoreWriter::CommitNow(const Preferences::Changes& changes) {
    if (!db_) return setupProblem_;
    if (!configured_) {
        if (std::string reason = store_file::Configure(db_); !reason.empty()) return reason;
        configured_ = true;
    }
    return store_file::Commit(db_, changes);
}

void StoreWriter::Loop() {
    std::string problem;
    sqlite3* db = setup_(problem);
    std::unique_lock lock(mutex_);
    db_ = db;
    configured_ = db && problem.empty();
    if (!db) setupProblem_ = problem;
    problem_ = std::move(problem);
    finished_ = 1;
    idle_.notify_all();
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queued_.Empty(); });
        if (queued_.Empty() && (!stopping_ || failed_.Empty())) {
            if (stopping_) return;
            continue;
        }
        // The failed changes go first, the new ones on top: one transaction holds both.
        Preferences::Changes work = std::move(failed_);
        failed_ = {};
        work.Merge(std::move(queued_));
        queued_ = {};
        const uint64_t taken = submitted_;
        const bool last = stopping_;
        lock.unlock();
        std::string reason = CommitNow(work);
        lock.lock();
        if (!reason.empty()) failed_ = std::move(work);
        problem_ = std::move(reason);
        finished_ = taken;
        idle_.notify_all();
        if (last && queued_.Empty()) return;
    }
}

} // namespace engine
