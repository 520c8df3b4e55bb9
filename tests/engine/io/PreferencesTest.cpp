/*
 * Checks the preference store, a SQLite file of typed values, in normal use and when the disk, the
 * file or the process fails. A value that was set can be read from memory at once, while
 * WaitForCommits waits until the commits have been tried, so tests call it before they look at
 * SaveProblem. Helpers write sound, damaged and foreign files through SQLite itself, and
 * StoreFaults makes saving fail on request. A store that cannot be written is played on from
 * memory and stays in place; a file that is no usable store is moved aside unchanged and a new one
 * begun.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "TestSupport.h"
#include "engine/core/Log.h"
#include "engine/io/DataDirectory.h"
#include "engine/io/Preferences.h"
#include "engine/io/StoreFaults.h"

namespace fs = std::filesystem;
using engine::Preferences;

namespace {

// A failed open is recorded as a test failure and gives null. It has to be EXPECT here, as a fatal
// assertion can only be used in a function that returns void.
std::unique_ptr<Preferences> OpenOrFail(const std::string& path) {
    auto p = Preferences::Open(path);
    EXPECT_TRUE(p.Ok()) << (p.Ok() ? "" : p.ErrorMessage());
    return p.Ok() ? std::move(p.Value()) : nullptr;
}

TEST(PreferencesTest, TypedValuesPersistAcrossReopen) {
    test::TempDir dir;
    const std::string path = dir.File("prefs.db");
    {
        // The block closes this store, so the values checked below come from the file and not from
        // its memory.
        auto p = OpenOrFail(path);
        EXPECT_TRUE(p->SetInt("accepted", 1));
        EXPECT_TRUE(p->SetFloat("volume", 0.25f));
        EXPECT_TRUE(p->SetString("PlayerData", R"({"level":3})"));
        // Setting the key again replaces its value: there is one entry for it at the end, holding
        // 2.
        EXPECT_TRUE(p->SetInt("accepted", 2));
    }
    auto p = OpenOrFail(path);
    EXPECT_EQ(p->GetInt("accepted"), 2);
    EXPECT_FLOAT_EQ(p->GetFloat("volume"), 0.25f);
    EXPECT_EQ(p->GetString("PlayerData"), R"({"level":3})");
    EXPECT_EQ(p->GetInt("volume", -1), -1) << "a value of another type reads as the default";
    EXPECT_EQ(p->KindOf("volume"), engine::PrefKind::Float);
    EXPECT_EQ(p->KindOf("missing"), std::nullopt);
    EXPECT_TRUE(p->CopyKey("volume", "volume.copy"));
    EXPECT_FLOAT_EQ(p->GetFloat("volume.copy"), 0.25f) << "a copy keeps the kind";
    EXPECT_TRUE(p->DeleteKey("volume.copy"));
    EXPECT_EQ(p->GetString("missing", "d"), "d");
    EXPECT_TRUE(p->DeleteKey("volume"));
    EXPECT_FALSE(p->HasKey("volume"));
    const auto entries = p->Entries();
    ASSERT_EQ(entries.size(), 2u);
    // Capital letters sort before small ones here, so "PlayerData" stands before "accepted".
    EXPECT_EQ(entries[0].first, "PlayerData");
    EXPECT_EQ(entries[1], (std::pair<std::string, std::string>{"accepted", "2"}));
}

// A store file of ours with many pages, as its bytes.
std::string StoreBytes(const char* journalMode) {
    test::TempDir tmp;
    sqlite3* db = nullptr;
    sqlite3_open(tmp.File("p.db").c_str(), &db);
    sqlite3_exec(db, (std::string("PRAGMA journal_mode=") + journalMode + ";").c_str(), nullptr, nullptr, nullptr);
    // The table is laid out as the store expects it. With another layout the damaged cases would
    // be foreign databases and not damaged stores.
    sqlite3_exec(
        db, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL) WITHOUT ROWID;",
        nullptr, nullptr, nullptr);
    // 200 rows of 500 characters are about 100,000 bytes, enough for many pages of 4096, so there
    // are whole pages to spoil.
    for (int i = 0; i < 200; ++i)
        sqlite3_exec(
            db, ("INSERT INTO prefs VALUES('k" + std::to_string(i) + "', 2, '" + std::string(500, 'x') + "');").c_str(),
            nullptr, nullptr, nullptr);
    // Closing the last connection folds a WAL journal into the file, so the bytes of p.db alone
    // hold all the rows.
    sqlite3_close(db);
    return test::ReadFile(tmp.File("p.db"));
}

// The same pages chopped and scribbled over behind a valid header.
std::string Scribbled(const std::string& full) {
    // Keeps pages one and two, fills the third with 0xFF, keeps the fourth and drops the rest,
    // 16384 bytes in all. The start of the file is untouched, so the damage cannot be told from
    // the header.
    return full.substr(0, 4096 * 2) + std::string(4096, '\xff') + full.substr(4096 * 3, 4096);
}

// A sound SQLite file without a prefs table, so it has to be recognised by its contents and not by
// damage.
std::string ForeignDatabase() {
    test::TempDir tmp;
    sqlite3* db = nullptr;
    sqlite3_open(tmp.File("f.db").c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT); INSERT INTO notes VALUES (1, 'mine');",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return test::ReadFile(tmp.File("f.db"));
}

std::vector<std::string> FilesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted to make lists comparable.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(PreferencesTest, DamagedForeignOrEmptyFilesAreMovedAsideByteForByte) {
    struct Case {
        const char* what;
        std::string content;
    };
    const std::vector<Case> cases = {
        {"plain text", "this is not a database at all, just some text that is long enough to look like a header"},
        {"damaged database", Scribbled(StoreBytes("WAL"))},
        // Its header says "rollback journal": switching it to WAL first would change the header.
        {"damaged database in rollback mode", Scribbled(StoreBytes("DELETE"))},
        {"foreign SQLite database", ForeignDatabase()},
        {"empty file", ""},
        {"one byte", "x"},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        const std::string path = dir.File("prefs.db");
        test::WriteFile(path, c.content);
        // Must begin before the open, as that is when the error about the moved file is logged.
        engine::LogCapture capture;
        auto p = OpenOrFail(path);
        ASSERT_TRUE(p) << c.what;
        ASSERT_TRUE(p->MovedAside()) << c.what;
        EXPECT_EQ(test::ReadFile(*p->MovedAside()), c.content) << "the file is kept byte for byte: " << c.what;
        const auto errors = capture.Lines(engine::LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u) << c.what;
        EXPECT_NE(errors[0].find(path), std::string::npos);
        EXPECT_NE(errors[0].find("started with defaults"), std::string::npos);
        EXPECT_TRUE(p->Entries().empty());
        // An empty list of entries alone could come from a store that lives in memory only. A
        // change committed without a save problem shows that the new file can be written.
        EXPECT_TRUE(p->SetInt("fresh", 1)) << "the new store works";
        p->WaitForCommits();
        EXPECT_EQ(p->SaveProblem(), "") << c.what;
    }
}

TEST(PreferencesTest, AForeignDatabaseAndItsJournalAreMovedAsideUnfolded) {
    test::TempDir dir;
    const std::string path = dir.File("prefs.db");
    {
        // Another program's WAL database whose changes still sit in its journal.
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        // With automatic checkpoints off, the table and the 50 rows stay in the -wal file and do
        // not reach the main one.
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; CREATE TABLE notes (body TEXT);",
                     nullptr, nullptr, nullptr);
        for (int i = 0; i < 50; ++i) sqlite3_exec(db, "INSERT INTO notes VALUES ('mine');", nullptr, nullptr, nullptr);
        // SQLite normally folds the journal in and deletes it when the last connection closes.
        // Turning that off leaves the pair of files as a killed program would.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_close(db);
    }
    const std::string main = test::ReadFile(path), journal = test::ReadFile(path + "-wal");
    ASSERT_FALSE(journal.empty());
    engine::LogCapture capture;
    // The open has to judge the file without folding its journal: an ordinary connection that
    // closes again would change the main file and remove the -wal file.
    auto p = OpenOrFail(path);
    ASSERT_TRUE(p->MovedAside());
    EXPECT_EQ(test::ReadFile(*p->MovedAside()), main) << "the journal was not folded into the file";
    // The journal takes the moved file's new name plus -wal. SQLite pairs the two by name, so the
    // rows in it stay readable.
    EXPECT_EQ(test::ReadFile(*p->MovedAside() + "-wal"), journal);
}

TEST(PreferencesTest, ADanglingSymbolicLinkIsRefusedNotFollowed) {
    test::TempDir dir;
    const std::string path = dir.File("prefs.db");
    // The folder "elsewhere" does not exist, so the link leads nowhere, and following it would
    // mean creating that folder.
    fs::create_symlink(dir.File("elsewhere/prefs.db"), path);
    engine::LogCapture capture;
    auto p = OpenOrFail(path);
    ASSERT_TRUE(p);
    // False says that the value is not being saved, not that it was dropped; the next line reads
    // it back.
    EXPECT_FALSE(p->SetInt("level", 3)) << "it cannot save";
    EXPECT_EQ(p->GetInt("level"), 3) << "the game plays on from memory";
    p->WaitForCommits();
    const auto errors = capture.Lines(engine::LogLevel::Error);
    // The open and the refused write share one cause and give one error between them.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(path), std::string::npos);
    EXPECT_NE(errors[0].find("symbolic link"), std::string::npos);
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_FALSE(fs::exists(dir.File("elsewhere"))) << "nothing was made at the link's target";
}

// A store file written by hand, row by row: SQL values for (key, kind, value).
void WriteStore(const std::string& path, const std::vector<std::string>& rows) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // The value column is declared without a type, so SQLite keeps a value as it is given: 12
    // stays an integer and 'x y' stays text, whatever the kind says.
    std::string sql = "PRAGMA journal_mode=WAL; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT "
                      "NULL, value NOT NULL) WITHOUT ROWID;";
    for (const std::string& row : rows) sql += "INSERT INTO prefs VALUES(" + row + ");";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Each key's kind, the type the file holds its value as, and the value's bytes.
std::map<std::string, std::string> StoredRows(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* s = nullptr;
    // The row ('textInt', 2, 12) comes out as "2 integer 3132": hex works on the text of the
    // number, and the characters 1 and 2 are 31 and 32. A copy that turned the value into text
    // would show up in the type even though the bytes match.
    sqlite3_prepare_v2(db, "SELECT key, kind || ' ' || typeof(value) || ' ' || hex(value) FROM prefs;", -1, &s,
                       nullptr);
    std::map<std::string, std::string> rows;
    while (sqlite3_step(s) == SQLITE_ROW)
        rows[reinterpret_cast<const char*>(sqlite3_column_text(s, 0))] =
            reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
    sqlite3_finalize(s);
    sqlite3_close(db);
    return rows;
}

// A value whose kind says one thing and whose stored value is another (written by another
// program, or damaged) is copied as it is stored, byte for byte, and dumped as it is stored.
TEST(PreferencesTest, ACopyKeepsTheStoredValueByteForByteWhateverItsKind) {
    test::TempDir dir;
    const std::string path = dir.File("prefs.db");
    // The keys name the kind first and the stored type second: 'textInt' has kind 2 and holds the
    // integer 12. Rows like these are put in as SQL because the typed setters have no way to ask
    // for such a mismatch.
    WriteStore(path, {R"('intText', 0, '{"level":4}')", "'textInt', 2, 12", "'floatText', 1, 'x y'",
                      "'intBlob', 0, X'00FF7B'", "'intReal', 0, 2.5", "'unknownText', 7, 'kept'"});
    {
        // The block closes the store before the rows are read straight from the file.
        auto p = OpenOrFail(path);
        for (const char* key : {"intText", "textInt", "floatText", "intBlob", "intReal", "unknownText"})
            EXPECT_TRUE(p->CopyKey(key, std::string(key) + ".copy")) << key;
    }
    const auto rows = StoredRows(path);
    // Six rows and their six copies. The lookups below throw on a missing key, so the count is
    // settled first.
    ASSERT_EQ(rows.size(), 12u);
    for (const char* key : {"intText", "textInt", "floatText", "intBlob", "intReal", "unknownText"})
        EXPECT_EQ(rows.at(std::string(key) + ".copy"), rows.at(key)) << key;
    auto entries = Preferences::ReadEntries(path);
    ASSERT_TRUE(entries.Ok()) << entries.ErrorMessage();
    const std::map<std::string, std::string> shown(entries.Value().begin(), entries.Value().end());
    EXPECT_EQ(shown.at("intText.copy"), R"({"level":4})") << "the dump shows what is stored";
    EXPECT_EQ(shown.at("textInt.copy"), "12");
}

// A store with a record, closed cleanly: the file as the next run finds it.
std::string StoreWithRecord(const test::TempDir& dir) {
    // The store closes when p goes out of scope at the return. That leaves prefs.db alone in the
    // folder, which the callers compare against later.
    auto p = OpenOrFail(dir.File("prefs.db"));
    p->SetString("PlayerData", R"({"level":7})");
    p->SetInt("accepted", 1);
    return dir.File("prefs.db");
}

TEST(PreferencesTest, AFullDiskAnIoErrorOrAReadOnlyStoreIsNotDamage) {
    struct Case {
        engine::StoreFaults::Kind fault;
        const char* reason;
    };
    for (const Case& c : {Case{engine::StoreFaults::Kind::DiskFull, "the disk is full"},
                          Case{engine::StoreFaults::Kind::IoError, "I/O error"},
                          Case{engine::StoreFaults::Kind::ReadOnly, "read-only"}}) {
        test::TempDir dir;
        const std::string path = StoreWithRecord(dir);
        const std::string before = test::ReadFile(path);
        // Held by the test and the store together, so a fault can be set or lifted while the store
        // is open.
        auto faults = std::make_shared<engine::StoreFaults>();
        faults->Set(c.fault);
        engine::LogCapture capture;
        {
            // The store closes at the end of this block, before the folder is examined, so
            // anything that closing leaves behind is caught too.
            auto opened = Preferences::Open(path, faults);
            ASSERT_TRUE(opened.Ok());
            auto& p = *opened.Value();
            EXPECT_FALSE(p.MovedAside()) << c.reason;
            EXPECT_EQ(p.GetString("PlayerData"), R"({"level":7})")
                << "the saved progress is still played: " << c.reason;
            // Each of the four levels, 8 to 11, is waited for, so the store meets the same fault
            // again and again and may still log it once only.
            for (int level = 8; level < 12; ++level) {
                p.SetString("PlayerData", "{\"level\":" + std::to_string(level) + "}");
                p.WaitForCommits();
            }
            EXPECT_EQ(p.GetString("PlayerData"), R"({"level":11})");
            EXPECT_TRUE(p.SaveEverFailed());
        }
        const auto errors = capture.Lines(engine::LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u) << "once per reason: " << c.reason;
        EXPECT_NE(errors[0].find(path), std::string::npos);
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
        // A journal left beside the store would show up here as a second name.
        EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"prefs.db"}) << c.reason;
        EXPECT_EQ(test::ReadFile(path), before) << "the store is left as it was: " << c.reason;
    }
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> FolderBytes(const std::string& dir) {
    std::map<std::string, std::string> files;
    for (auto& name : FilesIn(dir)) files[name] = test::ReadFile(dir + "/" + name);
    return files;
}

// The names of the files that differ between two pictures of a folder (made, removed or changed).
std::vector<std::string> Changed(const std::map<std::string, std::string>& before,
                                 const std::map<std::string, std::string>& after) {
    std::vector<std::string> names;
    // This pass finds files that were removed or changed, the second finds new ones. The second
    // takes only names absent from the first picture, so no file is listed twice.
    for (auto& [name, bytes] : before)
        if (!after.count(name) || after.at(name) != bytes) names.push_back(name);
    for (auto& [name, bytes] : after)
        if (!before.count(name)) names.push_back(name);
    return names;
}

// A full disk at start, with the store as a clean quit, an open that failed on a full disk, or a
// killed run left it: the saved progress is read and played, the reason is the full disk, and
// nothing is left that a later read would have to write to (a dump reads it and changes nothing).
TEST(PreferencesTest, AStoreOpenedOnAFullDiskIsReadAndLeavesNothingALaterReadMustWrite) {
    enum class Left { CleanQuit, EmptyJournalOfAFailedOpen, JournalOfAKilledRun };
    const std::pair<Left, const char*> cases[] = {{Left::CleanQuit, "a clean quit"},
                                                  {Left::EmptyJournalOfAFailedOpen, "an open that failed"},
                                                  {Left::JournalOfAKilledRun, "a killed run"}};
    for (const auto& [left, name] : cases) {
        SCOPED_TRACE(name);
        test::TempDir dir;
        // All three cases begin as a clean quit; the other two add their leftovers to it.
        const std::string path = StoreWithRecord(dir);
        std::string level = R"({"level":7})";
        if (left == Left::EmptyJournalOfAFailedOpen) {
            // What SQLite leaves when it cannot grow the journal's index: an empty journal and an
            // index cut to three bytes.
            test::WriteFile(path + "-wal", "");
            test::WriteFile(path + "-shm", std::string(3, '\0'));
        } else if (left == Left::JournalOfAKilledRun) {
            sqlite3* db = nullptr;
            sqlite3_open(path.c_str(), &db);
            // The new level goes to the journal alone: prefs.db still holds 7 while the -wal file
            // holds 9. A read that ignored the journal would play the older progress.
            sqlite3_exec(
                db, "PRAGMA wal_autocheckpoint=0; UPDATE prefs SET value = '{\"level\":9}' WHERE key = 'PlayerData';",
                nullptr, nullptr, nullptr);
            // Keeps the journal when the connection closes, as it would stay after a kill.
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            sqlite3_close(db);
            // Makes sure the case is what it claims to be: with the journal folded in, it would be
            // another clean quit.
            ASSERT_GT(fs::file_size(path + "-wal"), 0u);
            level = R"({"level":9})";
        }
        const auto before = FolderBytes(dir.Path());
        auto faults = std::make_shared<engine::StoreFaults>();
        faults->Set(engine::StoreFaults::Kind::DiskFull);
        engine::LogCapture capture;
        {
            // No write is asked for until the saved values have been checked, so they show what
            // was read from disk.
            auto p = std::move(Preferences::Open(path, faults).Value());
            EXPECT_FALSE(p->MovedAside());
            EXPECT_EQ(p->GetString("PlayerData"), level) << "the saved progress is played";
            EXPECT_EQ(p->GetInt("accepted"), 1);
            EXPECT_FALSE(p->SetString("PlayerData", R"({"level":10})"));
            p->WaitForCommits();
            EXPECT_EQ(p->SaveProblem(), "the disk is full");
        }
        const auto errors = capture.Lines(engine::LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("the disk is full"), std::string::npos) << errors[0];
        const auto after = FolderBytes(dir.Path());
        // A writable open resets the index of a journal it finds (SQLite rebuilds it from the journal).
        const auto changed = Changed(before, after);
        EXPECT_EQ(changed, left == Left::JournalOfAKilledRun ? std::vector<std::string>{"prefs.db-shm"}
                                                             : std::vector<std::string>{})
            << "the store and what was beside it stay";

        auto entries = Preferences::ReadEntries(path);
        ASSERT_TRUE(entries.Ok()) << entries.ErrorMessage();
        EXPECT_EQ(entries.Value(),
                  (std::vector<std::pair<std::string, std::string>>{{"PlayerData", level}, {"accepted", "1"}}));
        // Compared with the picture taken after the store closed and not with the first one, so
        // the index reset by the open is not blamed on the dump.
        EXPECT_EQ(Changed(after, FolderBytes(dir.Path())), std::vector<std::string>{}) << "a dump only reads";
    }
}

TEST(PreferencesTest, SavingResumesWithEveryChangeOnceTheDiskHasRoomAgain) {
    test::TempDir dir;
    const std::string path = StoreWithRecord(dir);
    auto faults = std::make_shared<engine::StoreFaults>();
    engine::LogCapture capture;
    {
        auto p = std::move(Preferences::Open(path, faults).Value());
        // Set after the open, so the store starts normally and the trouble begins with its
        // commits.
        faults->Set(engine::StoreFaults::Kind::DiskFull);
        p->SetInt("money", 10);
        p->WaitForCommits();
        faults->Set(engine::StoreFaults::Kind::IoError);
        p->SetInt("money", 20);
        p->WaitForCommits();
        EXPECT_EQ(capture.Count(engine::LogLevel::Error), 2u) << "a new reason is told again";
        faults->Set(engine::StoreFaults::Kind::None);
        // Only this key is set once the fault is gone. The 20 for "money" has to be carried over
        // from the commit that failed.
        p->SetInt("keys", 2);
        p->WaitForCommits();
        EXPECT_EQ(p->SaveProblem(), "");
    }
    // Opened again from the file, since the first store would return 20 from memory even if it had
    // never been saved.
    auto p = OpenOrFail(path);
    EXPECT_EQ(p->GetInt("money"), 20) << "the changes that failed were committed with the next";
    EXPECT_EQ(p->GetInt("keys"), 2);
}

TEST(PreferencesTest, ANewStoreOnAFullDiskOrInAReadOnlyFolderPlaysOnInMemory) {
    for (auto fault : {engine::StoreFaults::Kind::DiskFull, engine::StoreFaults::Kind::ReadOnly}) {
        test::TempDir dir;
        auto faults = std::make_shared<engine::StoreFaults>();
        faults->Set(fault);
        engine::LogCapture capture;
        auto p = std::move(Preferences::Open(dir.File("prefs.db"), faults).Value());
        EXPECT_FALSE(p->MovedAside());
        p->SetInt("level", 2);
        p->WaitForCommits();
        EXPECT_EQ(p->GetInt("level"), 2);
        // Only the presence of a problem is checked, as its wording differs between the two
        // faults.
        EXPECT_NE(p->SaveProblem(), "");
        EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1u);
        // Closed before the folder is listed, so files that exist only while the store is open do
        // not count.
        p.reset();
        EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{})
            << "nothing is left that the next run would take for a damaged store";
    }
}

TEST(PreferencesTest, AKilledWriterKeepsEveryCommittedBatchWhole) {
    test::TempDir dir;
    const std::string path = dir.File("prefs.db");
    // All rounds use the same file, so from the second on a child opens what a killed one left and
    // counts on from there.
    for (int round = 0; round < 6; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // The child writes batches without end and reports the durable ones through the pipe; the
        // parent kills it and checks the store against the last report.
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            auto p = Preferences::Open(path);
            // The child leaves through _exit, so it runs neither the rest of this test nor the
            // exit handlers it shares with the parent.
            if (!p) _exit(3);
            Preferences& prefs = *p.Value();
            for (int32_t i = prefs.GetInt("a") + 1;; ++i) {
                {
                    // The batch ends with this block, so a, b and c are handed over as one before
                    // the wait below.
                    Preferences::Batch batch(prefs);
                    prefs.SetInt("a", i);
                    prefs.SetString("b", std::to_string(i));
                    prefs.SetInt("c", i);
                }
                // Every few batches, wait for the commit and tell the parent which one is durable.
                if (i % 4 == 0) {
                    // The number is sent only after the wait, so one that arrives in the pipe
                    // stands for a batch that must survive the kill.
                    prefs.WaitForCommits();
                    if (write(fds[1], &i, sizeof i) != sizeof i) _exit(5);
                }
            }
        }
        // The parent has to give up its own writing end. While it is open the pipe never reports
        // its end, and the loop that drains it after the kill would block for ever.
        close(fds[1]);
        int32_t lastReported = 0, value = 0;
        // Waits for the first report, so the kill cannot come before the child has committed
        // something. If the child ends early, the read returns no bytes and lastReported stays 0,
        // which the check below catches.
        if (read(fds[0], &value, sizeof value) == sizeof value) lastReported = value;
        // The pause grows from 20 ms in the first round to 95 ms in the sixth, so the kills fall
        // at different moments of the child's work.
        usleep(20000 + 15000 * round);
        kill(pid, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, so its locks on the file are released before the
        // store is opened here. Reports still in the pipe are read after that.
        waitpid(pid, &status, 0);
        while (read(fds[0], &value, sizeof value) == sizeof value) lastReported = value;
        close(fds[0]);
        ASSERT_GT(lastReported, 0) << "the writer made progress";
        auto p = OpenOrFail(path);
        ASSERT_TRUE(p);
        EXPECT_FALSE(p->MovedAside()) << "a killed writer never damages the store";
        const int a = p->GetInt("a");
        // More may be there than was reported: after a report of 8, the batches 9 to 11 can be
        // committed without a word.
        EXPECT_GE(a, lastReported) << "nothing committed is lost";
        // The three values were set in one batch, so they must agree whichever batch turns out to
        // be the last.
        EXPECT_EQ(p->GetString("b"), std::to_string(a)) << "a batch is never torn";
        EXPECT_EQ(p->GetInt("c"), a);
    }
}

TEST(PreferencesTest, ReadingEntriesChangesNothingOnDisk) {
    test::TempDir dir;
    const std::string path = StoreWithRecord(dir);
    // Read while no store is open, so a difference at the end can only come from ReadEntries.
    const std::string before = test::ReadFile(path);
    auto entries = Preferences::ReadEntries(path);
    ASSERT_TRUE(entries.Ok()) << entries.ErrorMessage();
    EXPECT_EQ(entries.Value(),
              (std::vector<std::pair<std::string, std::string>>{{"PlayerData", R"({"level":7})"}, {"accepted", "1"}}));
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"prefs.db"}) << "no journal files were made";
    EXPECT_EQ(test::ReadFile(path), before);

    test::WriteFile(dir.File("bad/prefs.db"), "not a store, and long enough to be taken for a header of some kind");
    auto damaged = Preferences::ReadEntries(dir.File("bad/prefs.db"));
    ASSERT_FALSE(damaged.Ok());
    EXPECT_NE(damaged.ErrorMessage().find(dir.File("bad/prefs.db")), std::string::npos);
    // Open would move such a file aside and begin a new one; ReadEntries reports the error and
    // leaves the folder alone.
    EXPECT_EQ(FilesIn(dir.File("bad")), std::vector<std::string>{"prefs.db"}) << "a damaged file stays where it is";

    EXPECT_FALSE(Preferences::ReadEntries(dir.File("none/prefs.db")).Ok());
    EXPECT_FALSE(fs::exists(dir.File("none"))) << "no folder is made";
}

TEST(PreferencesTest, AFolderThatCannotHoldTheStoreLetsTheGamePlayOn) {
    // A path under a regular file cannot be made, also for root.
    test::TempDir dir;
    test::WriteFile(dir.File("file"), "x");
    engine::LogCapture capture;
    auto p = Preferences::Open(dir.File("file/prefs.db"));
    // Open succeeds even here and hands out a store that works from memory; the trouble shows in
    // SaveProblem and in the log.
    ASSERT_TRUE(p.Ok());
    EXPECT_NE(p.Value()->SaveProblem().find("cannot be opened for writing"), std::string::npos);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1u);
    // Ensure has no such fallback: a folder that cannot be made is an error, and the message names
    // its path.
    auto d = engine::DataDirectory::Ensure(dir.File("file/sub"), "app");
    ASSERT_FALSE(d.Ok());
    EXPECT_NE(d.ErrorMessage().find(dir.File("file/sub")), std::string::npos);
}

// The web page's storage beneath the file failing is a save problem like a failed commit: named
// once, and the store remembers that saving failed after the storage works again.
TEST(PreferencesTest, AStorageProblemBeneathTheFileIsReportedLikeAFailedCommit) {
    test::TempDir dir;
    auto p = OpenOrFail(dir.File("prefs.db"));
    ASSERT_TRUE(p);
    engine::LogCapture capture;
    p->SetStorageProblem("the browser's storage did not take the save");
    // The file itself takes this change, so the problem reported below comes from the storage
    // beneath it.
    p->SetInt("a", 1);
    p->WaitForCommits();
    p->ReportSaveProblems();
    EXPECT_EQ(p->SaveProblem(), "the browser's storage did not take the save");
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1u) << "named once";
    p->SetStorageProblem("");
    p->ReportSaveProblems();
    EXPECT_EQ(p->SaveProblem(), "");
    // SaveProblem tells how things stand now, while SaveEverFailed stays true once a save has
    // failed.
    EXPECT_TRUE(p->SaveEverFailed());
    EXPECT_EQ(p->GetInt("a"), 1);
}

// The folder is named by the program: the engine itself knows no product name.
TEST(DataDirectoryTest, ResolvesFlagThenXdgThenHomeThenTheWorkingFolderWithTheProgramsFolderName) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // Copied at once, because the pointers from getenv may no longer be valid after setenv or
    // unsetenv.
    const std::string savedXdg = xdg ? xdg : "", savedHome = home ? home : "";
    // A folder given outright is used as it stands, without the program's name added, and goes
    // before the environment.
    EXPECT_EQ(engine::DataDirectory::Resolve("/x/y", "tapes"), "/x/y");
    setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(engine::DataDirectory::Resolve("", "tapes"), "/data/home/tapes");
    unsetenv("XDG_DATA_HOME");
    // With XDG_DATA_HOME removed, HOME is next in line; removing that as well leaves the working
    // folder.
    setenv("HOME", "/home/p", 1);
    EXPECT_EQ(engine::DataDirectory::Resolve("", "tapes"), "/home/p/.local/share/tapes");
    unsetenv("HOME");
    EXPECT_EQ(engine::DataDirectory::Resolve("", "tapes"), (std::filesystem::current_path() / "tapes-data").string());
    // The steps above end with both variables removed, so one that was not set before needs no
    // restoring.
    if (xdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    if (home) setenv("HOME", savedHome.c_str(), 1);
}

} // namespace
