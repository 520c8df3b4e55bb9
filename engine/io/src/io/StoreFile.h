#pragma once
#include <map>
#include <string>

#include <sqlite3.h>

#include "engine/core/Result.h"
#include "engine/io/Preferences.h"

// How the preference store looks at, opens, judges and commits to its SQLite file.
namespace engine::store_file {

// A failure text for a result code: a full disk, a read-only file and an I/O error say so plainly.
std::string Reason(sqlite3* db, int rc);
// True for the codes that mean the file's content is not a readable database.
bool IsDamage(int rc);

// Why an existing file cannot be a store, judged from its first bytes; empty when it starts as an
// SQLite database does.
std::string HeaderProblem(const std::string& path);

// What an open connection holds: a readable store with its values, a damaged or foreign file, or
// a file that could not be read for another reason (I/O, locks, permissions).
struct Inspection {
    enum class Verdict { Store, Damaged, Unreadable } verdict = Verdict::Store;
    std::string reason;
    std::map<std::string, Preferences::Entry> values;
};
// Reads the schema, runs a quick check and loads every value; writes nothing.
Inspection Inspect(sqlite3* db);

// Opens a connection; on failure the reason and a closed handle.
sqlite3* OpenConnection(const std::string& path, int flags, const char* vfs, int& rc, std::string& reason);
// Opens the file for reading only, without writing to it or beside it: what a dump and a store
// that cannot be written use (vfs: nullptr for the system's file system).
sqlite3* OpenForReading(const std::string& path, const char* vfs, int& rc, std::string& reason);

// WAL journal, full sync and the table; empty on success, else the reason.
std::string Configure(sqlite3* db);
// One transaction with every change; empty on success, else the reason (and nothing committed).
std::string Commit(sqlite3* db, const Preferences::Changes& changes);

// Renames the file (and its journal files) to a fresh "<path>.damaged-<time>" beside it.
Result<std::string> MoveAside(const std::string& path);

// The printable form of a value, as `prefs dump` shows it.
std::string Printable(const Preferences::Entry& entry);

} // namespace engine::store_file
