#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <sstream>

#include "Tarn/PlayerStats/PlayerStatistics.h"
#include "TestSupport.h"
#include "engine/io/JsonRecord.h"
#include "engine/io/Preferences.h"

namespace fs = std::filesystem;
using Tarn::PlayerStats::PlayerStatistics;
using test::RunBladeway;

namespace {

// The program running with its stdout on a pipe the test reads while it runs.
class LiveRun {
public:
    explicit LiveRun(const std::vector<std::string>& args) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], 1);
            const int devnull = open("/dev/null", O_RDWR);
            dup2(devnull, 0);
            dup2(devnull, 2);
            close(fds[0]);
            std::vector<std::string> copy = args;
            std::string exe = BW_BLADEWAY_EXE;
            std::vector<char*> argv{exe.data()};
            for (auto& a : copy) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(exe.c_str(), argv.data());
            _exit(127);
        }
        close(fds[1]);
        out_ = fds[0];
    }
    ~LiveRun() {
        Kill();
        if (out_ >= 0) close(out_);
    }
    LiveRun(const LiveRun&) = delete;
    LiveRun& operator=(const LiveRun&) = delete;

    // Reads lines until one satisfies done (true) or the program ends or the guard time passes
    // (false): the guard only stops a broken run from hanging the test.
    template <class F> bool ReadUntil(F&& done, int guardMs = 30000) {
        for (int waited = 0; waited < guardMs;) {
            pollfd p{out_, POLLIN, 0};
            const int ready = poll(&p, 1, 100);
            if (ready == 0) {
                waited += 100;
                continue;
            }
            char buf[4096];
            const ssize_t n = read(out_, buf, sizeof buf);
            if (n <= 0) return false;
            if (Take(std::string(buf, static_cast<size_t>(n)), done)) return true;
        }
        return false;
    }
    // Kills the program at once (SIGKILL) and collects every line it wrote before it died.
    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        ReadUntil([](const std::string&) { return false; });
    }
    bool Running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    template <class F> bool Take(const std::string& chunk, F& done) {
        partial_ += chunk;
        bool hit = false;
        for (size_t nl; (nl = partial_.find('\n')) != std::string::npos;) {
            lines_.push_back(partial_.substr(0, nl));
            partial_.erase(0, nl + 1);
            hit = hit || done(lines_.back());
        }
        return hit;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    std::string partial_;
    std::vector<std::string> lines_;
};

PlayerStatistics::Data StoredRecord(const std::string& dataDir) {
    PlayerStatistics::Data data;
    auto entries = engine::Preferences::ReadEntries(dataDir + "/prefs.db");
    EXPECT_TRUE(entries.Ok()) << (entries.Ok() ? "" : entries.ErrorMessage());
    if (!entries) return data;
    for (auto& [key, value] : entries.Value())
        if (key == "PlayerData") {
            EXPECT_TRUE(engine::JsonRecord::FromJson(value, data).Ok()) << "torn record: " << value;
        }
    return data;
}

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

TEST(SavingTest, LogLinesReachAPipeWhileTheProgramRuns) {
    test::TempDir dir;
    // Without a tap the start window waits: the program prints its first lines, then nothing.
    LiveRun run({"--headless", "--frames", "100000000", "--seed", "1", "--data-dir", dir.Path()});
    ASSERT_TRUE(run.ReadUntil([](const std::string& l) { return l == "NEW GAME STARTED"; }))
        << "the line did not arrive while the program ran";
    EXPECT_TRUE(run.Running());
}

// Kills the program at random moments of an autoplayed run, many times over one data folder:
// every restart finds a whole record, no level paid twice and none lost beyond the last commit.
// Every other kill comes right after a level's autoplay line, which is printed once that level's
// end is committed: the store is never behind the last line. The sanitizer build kills fewer
// times: a killed run has no sanitizer report, and each restart's reading of the record it left
// is the same path.
TEST(SavingTest, KilledMidRunTheRecordKeepsTheLastCommittedLevel) {
    test::TempDir dir;
    std::mt19937 random(11);
    PlayerStatistics::Data start;
    const int rounds = test::UnderSanitizers() ? 6 : 14;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        LiveRun run({"--headless", "--autoplay", "--seed", std::to_string(round + 1), "--data-dir", dir.Path()});
        const int levelsBeforeKill = 1 + round % 3;
        int reported = 0;
        ASSERT_TRUE(run.ReadUntil(
            [&](const std::string& l) { return StartsWith(l, "autoplay: level ") && ++reported == levelsBeforeKill; }));
        if (round % 2 == 1) usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(0, 60000)(random)));
        run.Kill();

        // "Lvl up to" is logged as the level's end is made, its autoplay line once it is committed.
        int lastUp = start.level, lastReportedUp = start.level;
        std::vector<int32_t> money;
        for (const auto& l : run.Lines()) {
            if (StartsWith(l, "Lvl up to ")) lastUp = std::stoi(l.substr(10));
            if (StartsWith(l, "autoplay: level ")) {
                money.push_back(std::stoi(l.substr(l.rfind(' ') + 1)));
                lastReportedUp = lastUp;
            }
        }
        const PlayerStatistics::Data stored = StoredRecord(dir.Path());
        // A level told by its autoplay line is committed; a later level's end may still have been
        // on its way to the disk; nothing is stored that was not played.
        EXPECT_GE(stored.level, lastReportedUp) << "the store is behind the last autoplay line";
        EXPECT_LE(stored.level, lastUp);
        EXPECT_GE(stored.level, start.level);
        const size_t committed = static_cast<size_t>(stored.level - start.level);
        if (money.size() >= committed) {
            int32_t expected = start.money;
            for (size_t i = 0; i < committed; ++i) expected += money[i];
            EXPECT_EQ(stored.money, expected) << "each committed level is paid once, with its level advance";
        }
        for (auto& e : fs::directory_iterator(dir.Path()))
            EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos) << e.path();
        start = stored;
    }
    EXPECT_GT(start.level, 5) << "the runs made progress";
}

TEST(SavingTest, AFailedSaveIsToldOnceTheGamePlaysOnAndTheRunFails) {
    // One level played and saved; each fault starts from a copy of that data folder.
    test::TempDir played;
    auto first = RunBladeway({"--headless", "--autoplay", "--levels", "1", "--seed", "2", "--data-dir", played.Path()});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::pair<const char*, const char*> faults[] = {
        {"disk-full", "the disk is full"}, {"io-error", "I/O error"}, {"read-only", "read-only"}};
    for (const auto& [fault, reason] : faults) {
        SCOPED_TRACE(fault);
        test::TempDir dir;
        fs::copy(played.Path(), dir.Path(), fs::copy_options::recursive);
        const std::string saved = test::ReadFile(dir.File("prefs.db"));
        auto run = RunBladeway({"--headless", "--autoplay", "--levels", "2", "--seed", "2", "--data-dir", dir.Path()},
                               {std::string("BLADEWAY_STORE_FAULT=") + fault});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.out.find("Lvl up to 3\n"), std::string::npos) << "the game played on";
        const auto errors = run.ErrLines();
        ASSERT_EQ(errors.size(), 1u) << run.err;
        EXPECT_NE(errors[0].find(dir.File("prefs.db")), std::string::npos);
        EXPECT_NE(errors[0].find("cannot be saved"), std::string::npos);
        EXPECT_NE(errors[0].find(reason), std::string::npos) << errors[0];
        EXPECT_EQ(test::ReadFile(dir.File("prefs.db")), saved) << "the store is left as it was";
        EXPECT_FALSE(fs::exists(dir.File("prefs.db-wal")) || fs::exists(dir.File("prefs.db-shm")))
            << "nothing is left beside it";
        EXPECT_EQ(StoredRecord(dir.Path()).level, 1);
    }
    test::TempDir dir;
    auto full =
        RunBladeway({"--headless", "--frames", "3", "--data-dir", dir.Path()}, {"BLADEWAY_STORE_FAULT=disk-full"});
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_NE(full.err.find("the disk is full"), std::string::npos) << full.err;
    auto bad =
        RunBladeway({"--headless", "--frames", "3", "--data-dir", dir.Path()}, {"BLADEWAY_STORE_FAULT=sometimes"});
    EXPECT_EQ(bad.exitCode, 2);
}

TEST(SavingTest, PrefsDumpOnlyReads) {
    test::TempDir dir;
    auto missing = RunBladeway({"prefs", "dump", "--data-dir", dir.File("nothing/here")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find(dir.File("nothing/here/prefs.db")), std::string::npos) << missing.err;
    EXPECT_FALSE(fs::exists(dir.File("nothing"))) << "no folder is made";

    const std::string garbage = "garbage that is not a database, long enough to be read as a header!!";
    test::WriteFile(dir.File("prefs.db"), garbage);
    auto damaged = RunBladeway({"prefs", "dump", "--data-dir", dir.Path()});
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_EQ(damaged.ErrLines().size(), 1u) << damaged.err;
    EXPECT_EQ(test::ReadFile(dir.File("prefs.db")), garbage);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator{}), 1) << "nothing moved aside";
}

} // namespace
