/*
 * Stores typed key/value settings in an SQLite file. Open prepares the store through TryOpen, and
 * if the file turns out damaged it moves it aside and starts an empty one. Getters share one
 * prepared select and the setters one prepared upsert, both owned by Impl, so each use resets the
 * statement before binding. Write failures are logged or returned as false, while reads fall back
 * to the caller's default.
 */
#include "engine/io/Preferences.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace engine {

// Values keep their type: kind 0 int, 1 float, 2 string.
struct Preferences::Impl {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* select = nullptr;
    ~Impl() {
        // Statements go first because sqlite3_close refuses to close a connection that still has
        // prepared statements. Finalizing a null statement does nothing, so a half-opened Impl can
        // be destroyed too.
        sqlite3_finalize(upsert);
        sqlite3_finalize(select);
        if (db) sqlite3_close(db);
    }
};

namespace {
// These numbers are written to the kind column, so changing them would make existing stores read
// back with the wrong type.
enum Kind { KindInt = 0, KindFloat = 1, KindString = 2 };

bool Exec(sqlite3* db, const char* sql, std::string* error) {
    char* msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
    // The message is copied before sqlite3_free releases it; if SQLite gave none, the connection's
    // last error is used.
    if (error) *error = msg ? msg : sqlite3_errmsg(db);
    sqlite3_free(msg);
    return false;
}

// Opens and checks the schema; returns the error text when the file is not a usable store.
std::string TryOpen(const std::string& path, Preferences::Impl& impl, bool& cannotCreate) {
    cannotCreate = false;
    if (sqlite3_open_v2(path.c_str(), &impl.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails. It supplies the error text
        // here and is closed later by Impl's destructor.
        std::string e = impl.db ? sqlite3_errmsg(impl.db) : "cannot open";
        // Tells a refusal by the file system from damage. Open gives up on the first and replaces
        // the file on the second, so a merely read-only store must set this flag.
        cannotCreate = sqlite3_errcode(impl.db) == SQLITE_CANTOPEN || sqlite3_errcode(impl.db) == SQLITE_PERM ||
                       sqlite3_errcode(impl.db) == SQLITE_READONLY;
        return e;
    }
    // Waits up to 2000 ms for a lock held by another connection before a statement fails as busy.
    sqlite3_busy_timeout(impl.db, 2000);
    std::string error;
    if (!Exec(impl.db, "PRAGMA journal_mode=WAL;", &error)) return error;
    // In WAL mode FULL syncs the log at each commit, so a saved value outlasts a power cut at the
    // price of a slower write.
    if (!Exec(impl.db, "PRAGMA synchronous=FULL;", &error)) return error;
    if (!Exec(impl.db,
              "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
              "value NOT NULL) WITHOUT ROWID;",
              &error)) {
        cannotCreate = sqlite3_errcode(impl.db) == SQLITE_READONLY || sqlite3_errcode(impl.db) == SQLITE_CANTOPEN;
        return error;
    }
    // A quick check reads every page of a small store: damage shows here rather than mid-game.
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(impl.db, "PRAGMA quick_check;", -1, &check, nullptr) != SQLITE_OK) return sqlite3_errmsg(impl.db);
    std::string verdict;
    if (sqlite3_step(check) == SQLITE_ROW) {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        verdict = text ? text : "";
    } else {
        verdict = sqlite3_errmsg(impl.db);
    }
    sqlite3_finalize(check);
    // SQLite answers with the single row "ok" when it finds no damage; other text describes the
    // first problem.
    if (verdict != "ok") return "integrity check failed: " + verdict;
    // On an existing key both kind and value are replaced, so a key may change its type.
    if (sqlite3_prepare_v2(impl.db,
                           "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                           "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value;",
                           -1, &impl.upsert, nullptr) != SQLITE_OK)
        return sqlite3_errmsg(impl.db);
    if (sqlite3_prepare_v2(impl.db, "SELECT kind, value FROM prefs WHERE key = ?1;", -1, &impl.select, nullptr) !=
        SQLITE_OK)
        return sqlite3_errmsg(impl.db);
    return {};
}

std::string AsideName(const std::string& path) {
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    // For a path "p" and stamp 1000 the names tried are "p.damaged-1000", then "p.damaged-1000-1",
    // "p.damaged-1000-2" and so on, so an earlier copy is not overwritten.
    std::string candidate = path + ".damaged-" + std::to_string(stamp);
    for (int i = 1; fs::exists(candidate); ++i) candidate = path + ".damaged-" + std::to_string(stamp) + "-" + std::to_string(i);
    return candidate;
}
} // namespace

Preferences::Preferences(std::string path, std::unique_ptr<Impl> impl) : path_(std::move(path)), impl_(std::move(impl)) {}
Preferences::~Preferences() = default;

Result<std::unique_ptr<Preferences>> Preferences::Open(const std::string& path) {
    auto impl = std::make_unique<Impl>();
    bool cannotCreate = false;
    std::string error = TryOpen(path, *impl, cannotCreate);
    if (error.empty()) return std::unique_ptr<Preferences>(new Preferences(path, std::move(impl)));
    // Closes the database before the rename below; some platforms refuse to rename an open file.
    impl.reset();
    if (cannotCreate || !fs::exists(path)) return Error{path + ": cannot be created or written: " + error};

    // Damaged: keep the file (and its journal) beside it, start from an empty store.
    const std::string aside = AsideName(path);
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) return Error{path + ": damaged (" + error + ") and cannot be moved aside: " + ec.message()};
    // The WAL may hold commits not yet in the main file, so it has to travel under the same new
    // name. Left behind, it would sit beside the new store.
    for (const char* suffix : {"-wal", "-shm"}) {
        if (fs::exists(path + suffix)) fs::rename(path + suffix, aside + suffix, ec);
    }
    Log::Error("preferences: " + path + " is damaged (" + error + "); moved it to " + aside +
               " and started with defaults");
    impl = std::make_unique<Impl>();
    error = TryOpen(path, *impl, cannotCreate);
    if (!error.empty()) return Error{path + ": cannot be created or written: " + error};
    auto prefs = std::unique_ptr<Preferences>(new Preferences(path, std::move(impl)));
    // Set only on this path, after the replacement store has opened.
    prefs->movedAside_ = aside;
    return prefs;
}

namespace {
// One value read as all three types; kind says which field counts.
struct Row {
    int kind = -1;
    long long i = 0;
    double f = 0;
    std::string s;
};

bool Read(sqlite3_stmt* select, const std::string& key, Row& row) {
    sqlite3_reset(select);
    sqlite3_bind_text(select, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(select) != SQLITE_ROW) return false;
    row.kind = sqlite3_column_int(select, 0);
    row.i = sqlite3_column_int64(select, 1);
    row.f = sqlite3_column_double(select, 1);
    // The text belongs to SQLite and is valid only until the statement is stepped or reset, so it
    // is copied before the reset below.
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
    row.s = text ? text : "";
    // Ends the read, so the idle statement does not hold a read transaction open.
    sqlite3_reset(select);
    return true;
}
} // namespace

int Preferences::GetInt(const std::string& key, int defaultValue) const {
    Row row;
    // Kinds are not converted: after SetFloat("x", 2), GetInt("x", 7) returns 7.
    if (!Read(impl_->select, key, row) || row.kind != KindInt) return defaultValue;
    return static_cast<int>(row.i);
}

float Preferences::GetFloat(const std::string& key, float defaultValue) const {
    Row row;
    if (!Read(impl_->select, key, row) || row.kind != KindFloat) return defaultValue;
    return static_cast<float>(row.f);
}

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) const {
    Row row;
    if (!Read(impl_->select, key, row) || row.kind != KindString) return defaultValue;
    return row.s;
}

// True for a stored key of whatever kind, even where a getter of another type would return its
// default.
bool Preferences::HasKey(const std::string& key) const {
    Row row;
    return Read(impl_->select, key, row);
}

namespace {
// Runs a write statement once. Such statements return no rows, so SQLITE_DONE is the only success.
// The code is kept before the reset, which releases the statement for its next use.
bool Step(sqlite3* db, sqlite3_stmt* stmt, const std::string& key) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    if (rc == SQLITE_DONE) return true;
    Log::Error("preferences: cannot save '" + key + "': " + sqlite3_errmsg(db));
    return false;
}
} // namespace

bool Preferences::SetInt(const std::string& key, int value) {
    sqlite3_stmt* s = impl_->upsert;
    sqlite3_reset(s);
    // SQLITE_TRANSIENT makes SQLite copy the text, so the bound key need not outlive this call.
    sqlite3_bind_text(s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(s, 2, KindInt);
    sqlite3_bind_int64(s, 3, value);
    return Step(impl_->db, s, key);
}

bool Preferences::SetFloat(const std::string& key, float value) {
    sqlite3_stmt* s = impl_->upsert;
    sqlite3_reset(s);
    sqlite3_bind_text(s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(s, 2, KindFloat);
    // Widening to double is exact, so GetFloat returns the same float. SQLite stores NaN as NULL,
    // which the NOT NULL column rejects, so saving NaN returns false.
    sqlite3_bind_double(s, 3, static_cast<double>(value));
    return Step(impl_->db, s, key);
}

bool Preferences::SetString(const std::string& key, const std::string& value) {
    sqlite3_stmt* s = impl_->upsert;
    sqlite3_reset(s);
    sqlite3_bind_text(s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(s, 2, KindString);
    sqlite3_bind_text(s, 3, value.c_str(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    return Step(impl_->db, s, key);
}

bool Preferences::DeleteKey(const std::string& key) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(impl_->db, "DELETE FROM prefs WHERE key = ?1;", -1, &s, nullptr) != SQLITE_OK) return false;
    sqlite3_bind_text(s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    // Deleting a key that does not exist also ends in SQLITE_DONE and returns true.
    const bool ok = Step(impl_->db, s, key);
    sqlite3_finalize(s);
    return ok;
}

bool Preferences::DeleteAll() {
    std::string error;
    if (Exec(impl_->db, "DELETE FROM prefs;", &error)) return true;
    Log::Error("preferences: cannot clear: " + error);
    return false;
}

// Lists the entries sorted by key with values as text. If the query cannot be prepared the list is
// empty, just as for an empty store.
std::vector<std::pair<std::string, std::string>> Preferences::Entries() const {
    std::vector<std::pair<std::string, std::string>> out;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(impl_->db, "SELECT key, kind, value FROM prefs ORDER BY key;", -1, &s, nullptr) != SQLITE_OK)
        return out;
    while (sqlite3_step(s) == SQLITE_ROW) {
        std::string key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        const int kind = sqlite3_column_int(s, 1);
        std::string value;
        if (kind == KindInt) value = std::to_string(sqlite3_column_int64(s, 2));
        else if (kind == KindFloat) {
            std::ostringstream os;
            // The stream's default is six significant digits, so 0.1f reads "0.1" but 16777216
            // reads "1.67772e+07". This is text to show, not an exact copy.
            os << static_cast<float>(sqlite3_column_double(s, 2));
            value = os.str();
        } else {
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
            value = text ? text : "";
        }
        out.emplace_back(std::move(key), std::move(value));
    }
    sqlite3_finalize(s);
    return out;
}

} // namespace engine
