/*
 * Reads, checks and updates the SQLite database that holds preferences, keeping no state of its
 * own: the connection is passed in, and one that was opened belongs to the caller. OpenForReading
 * picks the open mode and goes through OpenConnection; Inspect then turns rows into entries with
 * EntryOf. In the other direction Commit wraps Apply in a transaction, writing each entry back in
 * the storage class it was read with. Configure has to succeed before the first Commit, because it
 * creates the table. Failures become text through Reason, which reads the connection's last error
 * and so must run before another call on it.
 */
#include "io/StoreFile.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace engine::store_file {
namespace {

std::string Message(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

// Runs a statement without rows; the result code.
int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Closes the statement on every path out.
struct Statement {
    // Stays null when preparing fails; finalizing null does nothing.
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

std::string Text(sqlite3_stmt* s, int column) {
    // The text is fetched before its byte count, since the fetch may convert the value and the
    // count refers to the converted form. Taking the count keeps embedded NUL bytes.
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, column))) : std::string();
}

// Only corrupt or not-a-database codes condemn the file; a lock or an I/O error gives Unreadable,
// as the content may be fine.
Inspection Verdict(sqlite3* db, int rc) {
    return {IsDamage(rc) ? Inspection::Verdict::Damaged : Inspection::Verdict::Unreadable, Reason(db, rc), {}};
}

Inspection DamagedBecause(std::string reason) { return {Inspection::Verdict::Damaged, std::move(reason), {}}; }

// The columns of the prefs table, in order.
std::string PrefsColumns(sqlite3* db, int& rc) {
    Statement s;
    rc = sqlite3_prepare_v2(db, "PRAGMA table_info(prefs);", -1, &s.stmt, nullptr);
    std::string columns;
    if (rc != SQLITE_OK) return columns;
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) columns += Text(s.stmt, 1) + " ";
    // Running out of rows is the normal end, so callers need only compare with SQLITE_OK.
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    return columns;
}

// The value as the file holds it: a number also as text and a text also as numbers (as SQLite
// converts them), so every getter reads what it did, and how it is held for writing it back.
Preferences::Entry EntryOf(sqlite3_stmt* s) {
    using Held = Preferences::Entry::Held;
    Preferences::Entry e;
    e.kind = sqlite3_column_int(s, 1);
    // The type is asked before any value is read, because SQLite leaves it undefined once a column
    // has been converted.
    switch (sqlite3_column_type(s, 2)) {
    case SQLITE_INTEGER: e.held = Held::Integer; break;
    case SQLITE_FLOAT: e.held = Held::Real; break;
    case SQLITE_BLOB: e.held = Held::Blob; break;
    default: e.held = Held::Text; break;
    }
    // A text "12" gives i = 12 and f = 12.0; text that does not start as a number gives 0 in both.
    e.i = sqlite3_column_int64(s, 2);
    e.f = sqlite3_column_double(s, 2);
    if (e.held == Held::Blob) {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(s, 2));
        e.s.assign(bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(s, 2)));
    } else {
        e.s = Text(s, 2);
    }
    return e;
}

// Percent-encodes what a file: URI cannot hold as it is.
std::string UriPath(const std::string& path) {
    std::string out;
    for (char c : path) {
        // '%' starts an escape, '?' the parameters and '#' the fragment, so "a#1.db" becomes
        // "a%231.db". Other bytes, slashes included, pass unchanged.
        if (c == '%' || c == '?' || c == '#') {
            static const char* hex = "0123456789ABCDEF";
            out += '%';
            out += hex[(static_cast<unsigned char>(c) >> 4) & 0xF];
            out += hex[static_cast<unsigned char>(c) & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

std::string Reason(sqlite3* db, int rc) {
    // Growing the journal's index on a full disk fails as an I/O error; the system's error says why.
    if ((rc & 0xFF) == SQLITE_IOERR && db) {
        const int error = sqlite3_system_errno(db);
        if (error == ENOSPC || error == EDQUOT) return "the disk is full";
    }
    // The low byte is the primary code; extended codes add detail above it, as in
    // SQLITE_IOERR_WRITE: 778 & 0xFF = 10, which is SQLITE_IOERR.
    switch (rc & 0xFF) {
    case SQLITE_FULL: return "the disk is full";
    case SQLITE_READONLY:
    case SQLITE_PERM: return "the store is read-only (" + Message(db) + ")";
    case SQLITE_CANTOPEN:
        return "the store cannot be opened for writing; the file or its folder may be read-only (" + Message(db) + ")";
    case SQLITE_IOERR: return "an I/O error (" + Message(db) + ")";
    default: return Message(db);
    }
}

bool IsDamage(int rc) { return (rc & 0xFF) == SQLITE_CORRUPT || (rc & 0xFF) == SQLITE_NOTADB; }

std::string HeaderProblem(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened is not judged here; the empty result says nothing about its
    // content.
    if (!in) return {};
    char header[100] = {};
    in.read(header, sizeof header);
    const auto got = in.gcount();
    if (got == 0) return "the file is empty";
    if (got < static_cast<std::streamsize>(sizeof header)) return "the file is too short to be a database";
    // The 16 bytes compared include the literal's terminating NUL, which is part of SQLite's
    // signature.
    if (std::memcmp(header, "SQLite format 3", 16) != 0) return "the file is not an SQLite database";
    return {};
}

Inspection Inspect(sqlite3* db) {
    int rc = SQLITE_OK;
    {
        Statement s;
        rc = sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'prefs';", -1, &s.stmt,
                                nullptr);
        // Opening a connection does not yet read the file, so a file that is no database can first
        // show itself here.
        if (rc == SQLITE_OK) rc = sqlite3_step(s.stmt);
        if (rc == SQLITE_DONE)
            return DamagedBecause("an SQLite database without a prefs table, not a preference store");
        if (rc != SQLITE_ROW) return Verdict(db, rc);
    }
    const std::string columns = PrefsColumns(db, rc);
    if (rc != SQLITE_OK) return Verdict(db, rc);
    // The names come in table order, each followed by a space, so a missing, extra or reordered
    // column fails the comparison.
    if (columns != "key kind value ") return DamagedBecause("its prefs table is not a preference store's");
    {
        // Reads every page of a small store: damage shows here rather than mid-game.
        Statement s;
        rc = sqlite3_prepare_v2(db, "PRAGMA quick_check;", -1, &s.stmt, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(s.stmt);
        if (rc != SQLITE_ROW) return Verdict(db, rc);
        const std::string verdict = Text(s.stmt, 0);
        if (verdict != "ok") return DamagedBecause("integrity check failed: " + verdict);
    }
    Inspection out;
    Statement s;
    rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs;", -1, &s.stmt, nullptr);
    if (rc != SQLITE_OK) return Verdict(db, rc);
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) out.values[Text(s.stmt, 0)] = EntryOf(s.stmt);
    // Values loaded before a failed step are dropped: the verdict is a new Inspection with an
    // empty map.
    if (rc != SQLITE_DONE) return Verdict(db, rc);
    return out;
}

sqlite3* OpenConnection(const std::string& path, int flags, const char* vfs, int& rc, std::string& reason) {
    sqlite3* db = nullptr;
    rc = sqlite3_open_v2(path.c_str(), &db, flags, vfs);
    if (rc == SQLITE_OK) {
        // Waits up to 2000 ms for another connection's lock before a call fails as busy.
        sqlite3_busy_timeout(db, 2000);
        sqlite3_extended_result_codes(db, 1);
        return db;
    }
    // The message lives in the handle, so it is taken before closing. A failed open can still
    // leave a handle that needs closing.
    reason = Reason(db, rc);
    sqlite3_close(db);
    return nullptr;
}

sqlite3* OpenForReading(const std::string& path, const char* vfs, int& rc, std::string& reason) {
    // Without a journal that holds anything the file is read as it stands (immutable: nothing made
    // or written beside it, also where a failed open left an empty journal). A journal with
    // transactions is folded in, through its index file opened read-only (where no writer holds
    // it, SQLite rebuilds the index in memory instead of writing it); only a journal whose index
    // is gone needs SQLite to make one.
    std::error_code ec;
    const auto journalSize = fs::file_size(path + "-wal", ec);
    // A missing journal sets ec, and the size is then meaningless; this must be worked out before
    // ec is reused below.
    const bool journal = !ec && journalSize > 0;
    const bool index = fs::exists(path + "-shm", ec);
    const char* how = !journal ? "?mode=ro&immutable=1" : index ? "?mode=ro&readonly_shm=1" : "?mode=ro";
    // Without SQLITE_OPEN_URI the name and its parameters could be taken as a plain file name.
    return OpenConnection("file:" + UriPath(path) + how, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, vfs, rc, reason);
}

std::string Configure(sqlite3* db) {
    {
        Statement s;
        int rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL;", -1, &s.stmt, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(s.stmt);
        if (rc != SQLITE_ROW) return Reason(db, rc);
        if (Text(s.stmt, 0) != "wal") return "the store cannot switch to its write-ahead journal";
    }
    if (int rc = Exec(db, "PRAGMA synchronous=FULL;"); rc != SQLITE_OK) return Reason(db, rc);
    // The value column has no declared type, so SQLite stores integers, reals, texts and blobs as
    // bound; a declared type could convert them and lose what Held records.
    if (int rc = Exec(db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                          "value NOT NULL) WITHOUT ROWID;");
        rc != SQLITE_OK)
        return Reason(db, rc);
    return {};
}

namespace {
// Clearing comes before the keys, so clearAll with one set key leaves exactly that row. Stops at
// the first failure and relies on the caller's transaction to undo the earlier steps.
int Apply(sqlite3* db, const Preferences::Changes& changes) {
    if (changes.clearAll)
        if (int rc = Exec(db, "DELETE FROM prefs;"); rc != SQLITE_OK) return rc;
    Statement upsert, erase;
    int rc = sqlite3_prepare_v2(db,
                                "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                                "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value;",
                                -1, &upsert.stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1;", -1, &erase.stmt, nullptr);
    for (auto it = changes.keys.begin(); rc == SQLITE_OK && it != changes.keys.end(); ++it) {
        const auto& [key, entry] = *it;
        // A key without an entry is a removal; deleting an absent key also succeeds.
        sqlite3_stmt* s = entry ? upsert.stmt : erase.stmt;
        // A statement that has been stepped must be reset before SQLite accepts new bindings.
        sqlite3_reset(s);
        sqlite3_bind_text(s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (entry) {
            using Held = Preferences::Entry::Held;
            sqlite3_bind_int(s, 2, entry->kind);
            const int size = static_cast<int>(entry->s.size());
            switch (entry->held) {
            case Held::Integer: sqlite3_bind_int64(s, 3, entry->i); break;
            case Held::Real: sqlite3_bind_double(s, 3, entry->f); break;
            case Held::Text: sqlite3_bind_text(s, 3, entry->s.data(), size, SQLITE_TRANSIENT); break;
            case Held::Blob: sqlite3_bind_blob(s, 3, entry->s.data(), size, SQLITE_TRANSIENT); break;
            }
        }
        rc = sqlite3_step(s);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    return rc;
}
} // namespace

std::string Commit(sqlite3* db, const Preferences::Changes& changes) {
    // IMMEDIATE takes the write lock at the start, so a competing writer is met here, before any
    // change is applied.
    int rc = Exec(db, "BEGIN IMMEDIATE;");
    if (rc == SQLITE_OK) rc = Apply(db, changes);
    if (rc == SQLITE_OK) rc = Exec(db, "COMMIT;");
    if (rc == SQLITE_OK) return {};
    // Taken before the rollback, which would replace the connection's error.
    std::string reason = Reason(db, rc);
    // Autocommit is already back on if BEGIN failed or SQLite rolled back by itself; a second
    // rollback would be an error.
    if (!sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK;");
    return reason;
}

Result<std::string> MoveAside(const std::string& path) {
    const auto stamp =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::string aside = path + ".damaged-" + std::to_string(stamp);
    std::error_code ec;
    // Looks for a free name, since a rename can replace an existing file: "p.damaged-1000", then
    // "p.damaged-1000-1". symlink_status also counts a dangling link as taken.
    for (int i = 1; fs::exists(fs::symlink_status(aside, ec)); ++i)
        aside = path + ".damaged-" + std::to_string(stamp) + "-" + std::to_string(i);
    fs::rename(path, aside, ec);
    if (ec) return Error{ec.message()};
    // The journal follows under the same new name, so SQLite still finds it beside the moved file
    // and not beside a new store at the old path.
    for (const char* suffix : {"-wal", "-shm"})
        if (fs::exists(fs::symlink_status(path + suffix, ec))) fs::rename(path + suffix, aside + suffix, ec);
    return aside;
}

std::string Printable(const Preferences::Entry& entry) {
    using Held = Preferences::Entry::Held;
    if (entry.held == Held::Integer) return std::to_string(entry.i);
    if (entry.held == Held::Real) {
        std::ostringstream os;
        // Default stream formatting keeps six significant digits: 0.1 prints as 0.1, 1234567 as
        // 1.23457e+06.
        os << static_cast<float>(entry.f);
        return os.str();
    }
    return entry.s;
}

} // namespace engine::store_file
