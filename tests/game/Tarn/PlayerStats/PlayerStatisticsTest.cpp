/*
 * Checks how PlayerStatistics keeps its numbers in one JSON record under the PlayerData preference
 * key: loading it, filling in absent members, backing up what cannot be read, and holding the
 * counters within their limits. Tests of loading put a raw value in the store first and only then
 * call an accessor, because the first accessor call loads the record and writes it back in full.
 * They then compare the accessor's answer, the rewritten text, any backup entry and the captured
 * log. A GameTestEngine must exist before the store or the statistics are used, and each new one
 * makes the record load again.
 */
#include <sqlite3.h>

#include <limits>
#include <map>

#include "GameTestEngine.h"
#include "Tarn/PlayerStats/PlayerStatistics.h"
#include "TestEngine.h"
#include "engine/core/Log.h"
#include "engine/io/PlayerPrefs.h"

using Tarn::PlayerStats::PlayerStatistics;

namespace {
// Reads the preference directly, so a test sees what was really stored and not what the accessors
// hold in memory. Comparisons are on the exact text, so the order of the members counts too.
std::string Stored() { return engine::PlayerPrefs::GetString("PlayerData"); }
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
} // namespace

// Asking for the level alone is enough to start the game: the read finds no record, logs the start
// and writes all the members at once, not just the one asked for.
TEST(PlayerStatistics, FirstLaunchStartsANewGameAndStoresAllFiveMembers) {
    GameTestEngine e(GameTestSettings());
    engine::LogCapture log;
    EXPECT_EQ(PlayerStatistics::Level(), 0);
    EXPECT_TRUE(log.Contains("NEW GAME STARTED"));
    EXPECT_EQ(Stored(), R"({"level":0,"totalStars":0,"money":0,"lastEarned":0,"keys":0})");
}

TEST(PlayerStatistics, StoredRecordsLoadWithDefaultsAndAreWrittenBackWithFiveMembers) {
    // The loaded record is rewritten to its full form: absent members become 0 and unknown ones
    // are dropped. For example, the second case keeps level 2 and keys 1, loses "other", and gains
    // three zeros.
    struct Case {
        const char* stored;
        const char* rewritten;
    } cases[] = {
        {R"({"level":4,"money":100})", R"({"level":4,"totalStars":0,"money":100,"lastEarned":0,"keys":0})"},
        {R"({"level":2,"other":"x","keys":1})", R"({"level":2,"totalStars":0,"money":0,"lastEarned":0,"keys":1})"},
        {"", R"({"level":0,"totalStars":0,"money":0,"lastEarned":0,"keys":0})"},
    };
    for (auto& c : cases) {
        // A new engine for each case makes the next accessor call load again; a record still in
        // memory from the previous pass would hide the text stored below.
        GameTestEngine e(GameTestSettings());
        engine::PlayerPrefs::SetString("PlayerData", c.stored);
        engine::LogCapture log;
        (void)PlayerStatistics::Money();
        EXPECT_EQ(Stored(), c.rewritten) << c.stored;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << c.stored;
    }
}

// The texts cover three sorts of damage: broken syntax, valid JSON that is not an object, and an
// object with a member of the wrong type. The fraction 1.5 belongs to the last sort, as money must
// be a whole number. The original text is kept unchanged under the backup key, and the single
// error names that key.
TEST(PlayerStatistics, DamagedRecordIsBackedUpBeforeAFreshGameStarts) {
    const char* damaged[] = {"{not json", "[1,2,3]", "42", R"({"level":"three"})", R"({"money":1.5})"};
    for (const char* text : damaged) {
        GameTestEngine e(GameTestSettings());
        engine::PlayerPrefs::SetString("PlayerData", text);
        engine::LogCapture log;
        EXPECT_EQ(PlayerStatistics::Level(), 0) << text;
        EXPECT_EQ(engine::PlayerPrefs::GetString("PlayerData.backup"), text);
        EXPECT_EQ(Stored(), R"({"level":0,"totalStars":0,"money":0,"lastEarned":0,"keys":0})");
        ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u) << text;
        EXPECT_TRUE(log.Contains("PlayerData.backup")) << text;
    }
}

// Such a number fails the parse as a whole, so the good level 3 in the second text is lost as well
// and Level() answers 0. A member of the wrong type, in contrast, costs only itself.
TEST(PlayerStatistics, TextTheJsonReaderCannotTakeInIsBackedUpNamingTheStoreFile) {
    // A number beyond the range of a double: the JSON library throws out_of_range, not parse_error.
    for (const char* text : {R"({"level":1e400})", R"({"money":-1e999,"level":3})"}) {
        test::TempDir dir;
        GameTestEngine e(GameTestSettings("", dir.Path()));
        // The preferences live in the temporary directory so that the test knows the path of the
        // store file, which the error has to contain.
        UsePrefsIn(e, dir.Path());
        engine::PlayerPrefs::SetString("PlayerData", text);
        engine::LogCapture log;
        EXPECT_EQ(PlayerStatistics::Level(), 0) << text;
        EXPECT_EQ(engine::PlayerPrefs::GetString("PlayerData.backup"), text);
        const auto errors = log.Lines(engine::LogLevel::Error);
        // This has to be an ASSERT, since the next line reads errors[0] and would run past the end
        // of an empty list.
        ASSERT_EQ(errors.size(), 1u) << text;
        EXPECT_NE(errors[0].find(dir.File("prefs.db")), std::string::npos) << errors[0];
    }
}

// Only money falls back to 0, while the other four members load as stored. The whole original text
// is backed up all the same, so the unreadable "lots" can still be recovered.
TEST(PlayerStatistics, AMemberOfTheWrongTypeCostsOnlyThatMember) {
    GameTestEngine e(GameTestSettings());
    const char* text = R"({"level":7,"totalStars":2,"money":"lots","lastEarned":5,"keys":2})";
    engine::PlayerPrefs::SetString("PlayerData", text);
    engine::LogCapture log;
    EXPECT_EQ(PlayerStatistics::Level(), 7) << "the player keeps the level";
    EXPECT_EQ(Stored(), R"({"level":7,"totalStars":2,"money":0,"lastEarned":5,"keys":2})");
    EXPECT_EQ(engine::PlayerPrefs::GetString("PlayerData.backup"), text);
    const auto errors = log.Lines(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // The message gives the place of the bad member as a path inside the record, here "/money".
    EXPECT_NE(errors[0].find("/money"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("members that read are kept"), std::string::npos) << errors[0];
}

// The backup must keep the kind of the value as well as the value: 12 has to come back through
// GetInt and 2.5 through GetFloat, not as text. The record itself is then replaced by a fresh one
// in string form.
TEST(PlayerStatistics, ARecordStoredAsANumberIsBackedUpWithItsKindNotWiped) {
    for (bool integer : {true, false}) {
        GameTestEngine e(GameTestSettings());
        if (integer) engine::PlayerPrefs::SetInt("PlayerData", 12);
        else engine::PlayerPrefs::SetFloat("PlayerData", 2.5f);
        engine::LogCapture log;
        EXPECT_EQ(PlayerStatistics::Level(), 0);
        EXPECT_FALSE(log.Contains("NEW GAME STARTED")) << "a value that is there is not \"no save\"";
        ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
        if (integer) EXPECT_EQ(engine::PlayerPrefs::GetInt("PlayerData.backup"), 12);
        else EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("PlayerData.backup"), 2.5f);
        EXPECT_EQ(Stored(), R"({"level":0,"totalStars":0,"money":0,"lastEarned":0,"keys":0})");
    }
}

// A record whose stored kind says integer but whose value is the record's text: the backup holds
// that text, byte for byte, with its kind.
TEST(PlayerStatistics, ARecordWhoseKindSaysIntegerIsBackedUpAsItIsStored) {
    // The row is written with SQLite directly because its two columns have to disagree: kind 0,
    // which is the integer kind, beside a text value. The value column has no declared type, so
    // SQLite keeps the text as it is and does not try to convert it.
    test::TempDir dir;
    const std::string text = R"({"level":4,"totalStars":0,"money":90,"lastEarned":9,"keys":1})";
    {
        sqlite3* db = nullptr;
        sqlite3_open(dir.File("prefs.db").c_str(), &db);
        const std::string sql =
            "PRAGMA journal_mode=WAL; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind "
            "INTEGER NOT NULL, value NOT NULL) WITHOUT ROWID; INSERT INTO prefs VALUES('PlayerData', "
            "0, '" +
            text + "');";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        // The connection is closed before an engine opens the same file.
        sqlite3_close(db);
    }
    {
        GameTestEngine e(GameTestSettings("", dir.Path()));
        UsePrefsIn(e, dir.Path());
        engine::LogCapture log;
        EXPECT_EQ(PlayerStatistics::Level(), 0);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    }
    // The entries are read from the file, outside any engine, to see the stored text itself. The
    // engine of the block above has ended by now, so its writes are finished.
    auto entries = engine::Preferences::ReadEntries(dir.File("prefs.db"));
    ASSERT_TRUE(entries.Ok()) << entries.ErrorMessage();
    const std::map<std::string, std::string> stored(entries.Value().begin(), entries.Value().end());
    EXPECT_EQ(stored.at("PlayerData.backup"), text) << "the saved text is kept";
    // A second engine on the same directory is needed for the kind, which the entries read above
    // do not give.
    GameTestEngine e(GameTestSettings("", dir.Path()));
    UsePrefsIn(e, dir.Path());
    EXPECT_EQ(engine::PlayerPrefs::KindOf("PlayerData.backup"), engine::PrefKind::Int) << "with its kind";
}

// When the first backup name is taken, the next damaged record goes to PlayerData.backup2, so both
// texts survive.
TEST(PlayerStatistics, AnEarlierBackupIsNeverOverwritten) {
    GameTestEngine e(GameTestSettings());
    engine::PlayerPrefs::SetString("PlayerData.backup", "older damage");
    engine::PlayerPrefs::SetString("PlayerData", "newer damage");
    (void)PlayerStatistics::Level();
    EXPECT_EQ(engine::PlayerPrefs::GetString("PlayerData.backup"), "older damage");
    EXPECT_EQ(engine::PlayerPrefs::GetString("PlayerData.backup2"), "newer damage");
}

// A negative level is still a readable integer, so it is not treated as damage: -5 is played as 0
// and draws one warning.
TEST(PlayerStatistics, NegativeLevelIsPlayedAsZeroWithAWarning) {
    GameTestEngine e(GameTestSettings());
    engine::PlayerPrefs::SetString("PlayerData", R"({"level":-5})");
    engine::LogCapture log;
    EXPECT_EQ(PlayerStatistics::Level(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

TEST(PlayerStatistics, KeysMoneyAndLevelFollowTheirRules) {
    GameTestEngine e(GameTestSettings());
    std::vector<int32_t> keyEvents;
    PlayerStatistics::KeyUpdated().Add(&keyEvents, [&](int32_t k) { keyEvents.push_back(k); });
    std::vector<std::pair<int32_t, engine::Vec3>> money;
    PlayerStatistics::MoneyUpdated().Add(&money, [&](int32_t m, engine::Vec3 p) { money.push_back({m, p}); });

    // Setting the keys directly raises no event: the listener is already attached, yet the list
    // below holds only the 3 from AddKey. The capture starts after this call so that the line
    // count covers the two AddKey calls alone.
    PlayerStatistics::SetKeys(2);
    engine::LogCapture log;
    PlayerStatistics::AddKey();
    EXPECT_EQ(PlayerStatistics::Keys(), 3);
    EXPECT_TRUE(log.Contains("key++ = 3"));
    PlayerStatistics::AddKey(); // full: nothing stored, raised or logged
    EXPECT_EQ(keyEvents, (std::vector<int32_t>{3}));
    EXPECT_EQ(log.Lines().size(), 1u);

    // With no keys left, RemoveKey answers false and raises nothing. From 1 it answers true and
    // raises the new count, 0, so the event list grows from {3} to {3, 0}.
    PlayerStatistics::SetKeys(0);
    EXPECT_FALSE(PlayerStatistics::RemoveKey());
    PlayerStatistics::SetKeys(1);
    EXPECT_TRUE(PlayerStatistics::RemoveKey());
    EXPECT_EQ(keyEvents, (std::vector<int32_t>{3, 0}));

    // The money event carries the change and not the balance: adding 15 to 100 raises 15 with the
    // given position, while Money() becomes 115.
    PlayerStatistics::SetMoney(100);
    PlayerStatistics::AddMoney(15, engine::Vec3(1, 2, 3));
    EXPECT_EQ(PlayerStatistics::Money(), 115);
    EXPECT_EQ(PlayerStatistics::LastEarned(), 15);
    // Taking 30 from 20 stops at 0, but the event still reports the full -30, with the zero vector
    // as its position.
    PlayerStatistics::SetMoney(20);
    PlayerStatistics::RemoveMoney(30);
    EXPECT_EQ(PlayerStatistics::Money(), 0);
    ASSERT_EQ(money.size(), 2u);
    EXPECT_EQ(money[0].first, 15);
    EXPECT_EQ(money[0].second, engine::Vec3(1, 2, 3));
    EXPECT_EQ(money[1].first, -30);
    EXPECT_EQ(money[1].second, engine::Vec3(0, 0, 0));

    // The stored record shows that removing money left lastEarned at 15; only the earlier AddMoney
    // had set it.
    PlayerStatistics::SetLevel(4);
    PlayerStatistics::UpLevel();
    EXPECT_EQ(Stored(), R"({"level":5,"totalStars":0,"money":0,"lastEarned":15,"keys":0})");
}

// Each counter starts at or just below 2147483647 and is then pushed further. Adding 100 to the
// maximum less 5 would overflow a signed 32-bit integer, so the sum has to stop at the maximum and
// not wrap to a negative number.
TEST(PlayerStatistics, CountersSaturateAtTheThirtyTwoBitMaximum) {
    GameTestEngine e(GameTestSettings());
    PlayerStatistics::SetMoney(kMax - 5);
    PlayerStatistics::AddMoney(100, {});
    EXPECT_EQ(PlayerStatistics::Money(), kMax);
    PlayerStatistics::SetTotalStars(kMax);
    PlayerStatistics::AddStars(1);
    EXPECT_EQ(PlayerStatistics::TotalStars(), kMax);
    PlayerStatistics::SetLevel(kMax);
    PlayerStatistics::UpLevel();
    EXPECT_EQ(PlayerStatistics::Level(), kMax);
}

TEST(PlayerStatistics, TheRecordSurvivesARestartOfTheProgram) {
    test::TempDir dir;
    {
        // This engine ends with the block, which plays the part of closing the program. The next
        // one opens the same directory and must find level 1 and money 40 there.
        GameTestEngine e(GameTestSettings("", dir.Path()));
        UsePrefsIn(e, dir.Path());
        PlayerStatistics::UpLevel();
        PlayerStatistics::AddMoney(40, {});
    }
    GameTestEngine e(GameTestSettings("", dir.Path()));
    UsePrefsIn(e, dir.Path());
    engine::LogCapture log;
    EXPECT_EQ(PlayerStatistics::Level(), 1);
    EXPECT_EQ(PlayerStatistics::Money(), 40);
    EXPECT_FALSE(log.Contains("NEW GAME STARTED"));
}
