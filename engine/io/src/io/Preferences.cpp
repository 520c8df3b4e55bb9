#include "engine/io/Preferences.h"

#include <filesystem>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "io/FaultVfs.h"
#include "io/StoreFile.h"
#include "io/StoreWriter.h"

namespace fs = std::filesystem;

namespace engine {

// The fault switch's file system (when one was given) outlives the writer and its connection.
struct Preferences::Impl {
    // Must stay declared before writer: members are destroyed in reverse order, so the writer goes
    // first.
    std::unique_ptr<FaultVfs> vfs;
    std::unique_ptr<StoreWriter> writer;
    const char* VfsName() const { return vfs ? vfs->Name() : nullptr; }
};

// Folds a later change set into this one. A clear counts as coming before the keys of its own set:
// a=1 merged with a later clear and b=2 leaves clearAll and b alone, while a later a=3 without a
// clear just replaces a.
void Preferences::Changes::Merge(Changes later) {
    if (later.clearAll) {
        clearAll = true;
        keys.clear();
    }
    for (auto& [key, entry] : later.keys) keys[key] = std::move(entry);
}

namespace {

using store_file::Inspection;

// The outcome of opening: the values read, how the writer gets its connection (none when the file
// must not or cannot be written), and why saving does not work.
struct Opened {
    std::map<std::string, Preferences::Entry> values;
    StoreWriter::Setup setup;
    // Can be set while db is set too: a connection whose Configure failed in Existing is kept, and
    // Open gives both to the writer.
    std::string problem;
    std::optional<std::string> movedAside;
};

// Which of the journal's side files were there before an open.
struct SideFiles {
    bool journal = false;
    bool index = false;
};

SideFiles SideFilesOf(const std::string& path) {
    std::error_code ec;
    return {fs::exists(fs::symlink_status(path + "-wal", ec)), fs::exists(fs::symlink_status(path + "-shm", ec))};
}

// A connection that could not read its file (a full disk) leaves the journal it made empty, and
// its index holding nothing; left there, a read-only reader would take them for a live journal
// and need to write to read. Those this open made are removed again; files that were already
// there are never touched.
void RemoveEmptySideFiles(const std::string& path, const SideFiles& before) {
    std::error_code ec;
    const std::string journal = path + "-wal", index = path + "-shm";
    if (!before.journal && fs::is_regular_file(journal, ec) && fs::file_size(journal, ec) == 0) fs::remove(journal, ec);
    if (!before.index && !fs::exists(fs::symlink_status(journal, ec)) && fs::is_regular_file(index, ec))
        fs::remove(index, ec);
}

Opened WithoutWriting(std::string problem, std::map<std::string, Preferences::Entry> values = {}) {
    Opened o;
    o.values = std::move(values);
    o.problem = std::move(problem);
    return o;
}

// A store that cannot be opened for writing still shows what it holds, read without a change.
std::map<std::string, Preferences::Entry> ValuesForReading(const std::string& path, const char* vfs) {
    int rc = SQLITE_OK;
    std::string reason;
    sqlite3* db = store_file::OpenForReading(path, vfs, rc, reason);
    if (!db) return {};
    Inspection i = store_file::Inspect(db);
    sqlite3_close(db);
    return i.verdict == Inspection::Verdict::Store ? std::move(i.values) : std::map<std::string, Preferences::Entry>{};
}

// A new store. The file is made at once (a folder that cannot hold it says so at once); setting it
// up syncs the disk several times, which the writer does on its thread, so the first frame does
// not wait for it. When that fails (a full disk), the empty file just made is removed again, so the
// next run does not find an empty file to move aside; this run plays on without saving.
Opened Fresh(const std::string& path, const char* vfs) {
    int rc = SQLITE_OK;
    std::string problem;
    sqlite3* db = store_file::OpenConnection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs, rc, problem);
    if (!db) return WithoutWriting(problem);
    Opened o;
    o.setup = [db, path](std::string& reason) -> sqlite3* {
        reason = store_file::Configure(db);
        if (reason.empty()) return db;
        sqlite3_close(db);
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm"}) {
            const std::string file = path + suffix;
            if (fs::is_regular_file(file, ec) && fs::file_size(file, ec) == 0) fs::remove(file, ec);
        }
        return nullptr;
    };
    return o;
}

// Judges an existing file before anything is written to it: its header, then (through a plain
// connection, no pragma that writes) its schema, a quick check and its values. Sets the damage
// reason when it is to be moved aside.
Opened Existing(const std::string& path, const char* vfs, std::string& damage) {
    damage = store_file::HeaderProblem(path);
    if (!damage.empty()) return {};
    int rc = SQLITE_OK;
    std::string reason;
    sqlite3* db = store_file::OpenConnection(path, SQLITE_OPEN_READWRITE, vfs, rc, reason);
    if (!db) {
        if (store_file::IsDamage(rc)) damage = reason;
        return WithoutWriting(reason, ValuesForReading(path, vfs));
    }
    const SideFiles before = SideFilesOf(path);
    // Until the file is judged a store, closing must not fold a journal left beside it into it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    Inspection i = store_file::Inspect(db);
    if (i.verdict != Inspection::Verdict::Store) {
        sqlite3_close(db);
        if (i.verdict == Inspection::Verdict::Damaged) {
            damage = i.reason;
            return {};
        }
        // Unreadable is not damage (a full disk cannot grow the journal's index): the file stays as
        // it is and is never written this run; what it holds is read without writing.
        RemoveEmptySideFiles(path, before);
        return WithoutWriting(i.reason, ValuesForReading(path, vfs));
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    Opened o;
    o.values = std::move(i.values);
    o.setup = [db](std::string& problem) {
        problem = store_file::Configure(db);
        return db;
    };
    return o;
}

Opened OpenFile(const std::string& path, const char* vfs) {
    std::error_code ec;
    const fs::file_status link = fs::symlink_status(path, ec);
    if (fs::is_symlink(link) && !fs::exists(path, ec))
        return WithoutWriting("it is a symbolic link to a missing file and is not followed");
    if (!fs::exists(link)) return Fresh(path, vfs);
    if (!fs::is_regular_file(path, ec)) return WithoutWriting("it is not a regular file");
    std::string damage;
    Opened o = Existing(path, vfs, damage);
    if (damage.empty()) return o;
    auto aside = store_file::MoveAside(path);
    if (!aside)
        return WithoutWriting("it is damaged (" + damage + ") and cannot be moved aside: " + aside.ErrorMessage());
    ContentError("preferences",
                 path + " is damaged (" + damage + "); moved it to " + aside.Value() + " and started with defaults");
    o = Fresh(path, vfs);
    o.movedAside = aside.Value();
    return o;
}

} // namespace

Preferences::Preferences(std::string path) : path_(std::move(path)), impl_(std::make_unique<Impl>()) {}

Preferences::~Preferences() {
    if (impl_->writer) {
        // Lets the changes already handed over finish and logs a failure that shows only now,
        // before the writer goes.
        WaitForCommits();
        impl_->writer.reset();
    }
}

Result<std::unique_ptr<Preferences>> Preferences::Open(const std::string& path, std::shared_ptr<StoreFaults> faults) {
    if (path.empty()) return Error{"preferences: a store needs a file (or \":memory:\" for one in memory)"};
    auto prefs = std::unique_ptr<Preferences>(new Preferences(path));
    if (path == ":memory:") return prefs;
    if (faults) prefs->impl_->vfs = std::make_unique<FaultVfs>(std::move(faults));
    Opened o = OpenFile(path, prefs->impl_->VfsName());
    prefs->values_ = std::move(o.values);
    prefs->movedAside_ = std::move(o.movedAside);
    if (o.setup) prefs->impl_->writer = std::make_unique<StoreWriter>(std::move(o.setup));
    else prefs->openProblem_ = o.problem;
    prefs->ReportSaveProblems();
    return prefs;
}

Result<std::vector<std::pair<std::string, std::string>>> Preferences::ReadEntries(const std::string& path) {
    std::error_code ec;
    const fs::file_status link = fs::symlink_status(path, ec);
    if (fs::is_symlink(link) && !fs::exists(path, ec)) return Error{path + ": a symbolic link to a missing file"};
    if (!fs::exists(link)) return Error{path + ": no preference store here"};
    if (!fs::is_regular_file(path, ec)) return Error{path + ": not a regular file"};
    if (std::string damage = store_file::HeaderProblem(path); !damage.empty()) return Error{path + ": " + damage};
    int rc = SQLITE_OK;
    std::string reason;
    sqlite3* db = store_file::OpenForReading(path, nullptr, rc, reason);
    if (!db) return Error{path + ": cannot be read: " + reason};
    Inspection i = store_file::Inspect(db);
    sqlite3_close(db);
    if (i.verdict != Inspection::Verdict::Store) return Error{path + ": cannot be read: " + i.reason};
    std::vector<std::pair<std::string, std::string>> out;
    for (auto& [key, entry] : i.values) out.emplace_back(key, store_file::Printable(entry));
    return out;
}

// ---- reading: from memory ----

namespace {
// Null for a missing key and also for one of another kind; nothing is converted. After
// SetFloat("volume", 0.5f), GetInt("volume", 7) returns 7.
const Preferences::Entry* Find(const std::map<std::string, Preferences::Entry>& values, const std::string& key,
                               PrefKind kind) {
    auto it = values.find(key);
    return it != values.end() && it->second.kind == static_cast<int>(kind) ? &it->second : nullptr;
}
} // namespace

int Preferences::GetInt(const std::string& key, int defaultValue) const {
    const Entry* e = Find(values_, key, PrefKind::Int);
    return e ? static_cast<int>(e->i) : defaultValue;
}

float Preferences::GetFloat(const std::string& key, float defaultValue) const {
    const Entry* e = Find(values_, key, PrefKind::Float);
    return e ? static_cast<float>(e->f) : defaultValue;
}

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) const {
    const Entry* e = Find(values_, key, PrefKind::String);
    return e ? e->s : defaultValue;
}

bool Preferences::HasKey(const std::string& key) const { return values_.count(key) != 0; }

std::optional<PrefKind> Preferences::KindOf(const std::string& key) const {
    auto it = values_.find(key);
    // The kind is a plain int that can come from the file. One outside PrefKind gives no kind
    // here, although HasKey still returns true.
    if (it == values_.end() || it->second.kind < 0 || it->second.kind > static_cast<int>(PrefKind::String))
        return std::nullopt;
    return static_cast<PrefKind>(it->second.kind);
}

std::vector<std::pair<std::string, std::string>> Preferences::Entries() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (auto& [key, entry] : values_) out.emplace_back(key, store_file::Printable(entry));
    return out;
}

// ---- writing: to memory at once, to the file through the writer ----

void Preferences::Put(const std::string& key, std::optional<Entry> entry) {
    // Copied here because the entry is moved into pending_ below. An empty optional means
    // deletion, in the map and in the change set alike.
    if (entry) values_[key] = *entry;
    else values_.erase(key);
    // A later change to the same key replaces the earlier one: setting a to 1 and then 2 in one
    // batch submits only a=2.
    pending_.keys[key] = std::move(entry);
    Submit();
}

void Preferences::Submit() {
    // Batches can nest: changes wait in pending_ until the outermost one ends and the depth is
    // back at 0.
    if (batchDepth_ > 0 || pending_.Empty()) return;
    ++changeSets_;
    if (impl_->writer) impl_->writer->Submit(std::move(pending_));
    // Needed even after the move, which leaves the clearAll flag as it was; a finished DeleteAll
    // would otherwise be sent again with the next change. Without a writer this drops the changes,
    // which memory already has.
    pending_ = {};
}

bool Preferences::SetInt(const std::string& key, int value) {
    Entry e;
    e.kind = static_cast<int>(PrefKind::Int);
    e.i = value;
    Put(key, e);
    // Reports what is known at this moment. The write happens on the writer's thread, so this
    // change can still fail after true, and false does not undo the value in memory.
    return SaveProblem().empty();
}

bool Preferences::SetFloat(const std::string& key, float value) {
    Entry e;
    e.kind = static_cast<int>(PrefKind::Float);
    e.held = Entry::Held::Real;
    e.f = static_cast<double>(value);
    Put(key, e);
    return SaveProblem().empty();
}

bool Preferences::SetString(const std::string& key, const std::string& value) {
    Entry e;
    e.kind = static_cast<int>(PrefKind::String);
    e.held = Entry::Held::Text;
    e.s = value;
    Put(key, std::move(e));
    return SaveProblem().empty();
}

bool Preferences::CopyKey(const std::string& from, const std::string& to) {
    auto it = values_.find(from);
    if (it == values_.end()) return false;
    // Copies the entry, kind included, before Put changes the map. A missing source has already
    // returned false and left the target alone.
    Put(to, Entry(it->second));
    return SaveProblem().empty();
}

bool Preferences::DeleteKey(const std::string& key) {
    // A key that does not exist still makes a change set, since Put does not check for it.
    Put(key, std::nullopt);
    return SaveProblem().empty();
}

bool Preferences::DeleteAll() {
    values_.clear();
    // Changes waiting in an open batch are dropped because the clear overrides them; keys set
    // afterwards join this same set and survive it.
    pending_ = {};
    pending_.clearAll = true;
    Submit();
    return SaveProblem().empty();
}

Preferences::Batch::Batch(Preferences& prefs) : prefs_(prefs) { ++prefs_.batchDepth_; }

Preferences::Batch::~Batch() {
    // Lowered before Submit, which would otherwise take the batch as still open and send nothing.
    --prefs_.batchDepth_;
    prefs_.Submit();
}

// ---- saving problems ----

void Preferences::WaitForCommits() {
    // Waits first, so that the report below sees the outcome of everything submitted so far.
    if (impl_->writer) impl_->writer->WaitIdle();
    ReportSaveProblems();
}

std::string Preferences::SaveProblem() const {
    std::string problem = impl_->writer ? impl_->writer->Problem() : openProblem_;
    return problem.empty() ? storageProblem_ : problem;
}

// everFailed_ is set only when a problem is reported, so the current one is asked for as well.
bool Preferences::SaveEverFailed() const { return everFailed_ || !SaveProblem().empty(); }

void Preferences::ReportSaveProblems() {
    const std::string problem = SaveProblem();
    if (problem == reportedProblem_) return;
    reportedProblem_ = problem;
    if (problem.empty()) return;
    everFailed_ = true;
    ContentError("preferences",
                 "progress cannot be saved to " + path_ + ": " + problem + "; the game goes on without saving");
}

} // namespace engine
