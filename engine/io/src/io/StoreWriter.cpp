#include "io/StoreWriter.h"

#include "io/StoreFile.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
// The browser build has no threads: the set-up and each submit's commit run at once, on the
// caller's thread (a few commits a level, into memory that the page then copies to the browser's
// storage).
StoreWriter::StoreWriter(Setup setup) : setup_(std::move(setup)) {
    std::string problem;
    db_ = setup_(problem);
    configured_ = db_ && problem.empty();
    if (!db_) setupProblem_ = problem;
    problem_ = std::move(problem);
    finished_ = submitted_;
}

StoreWriter::~StoreWriter() {
    if (!failed_.Empty()) Submit({}); // one last try for failed changes
    sqlite3_close(db_);
}

void StoreWriter::Submit(Preferences::Changes changes) {
    Preferences::Changes work = std::move(failed_);
    failed_ = {};
    work.Merge(std::move(changes));
    ++submitted_;
    std::string reason = CommitNow(work);
    if (!reason.empty()) failed_ = std::move(work);
    problem_ = std::move(reason);
    finished_ = submitted_;
    // The page copies the store to the browser's storage after each commit.
    if (problem_.empty())
        EM_ASM({
            if (Module["bladewayCommitted"]) Module["bladewayCommitted"]();
        });
}

void StoreWriter::WaitIdle() {}
#else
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
#endif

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

#ifndef __EMSCRIPTEN__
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

#endif

} // namespace engine
