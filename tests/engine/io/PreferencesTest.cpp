#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "TestSupport.h"
#include "engine/core/Log.h"
#include "engine/io/DataDirectory.h"
#include "engine/io/Preferences.h"

namespace fs = std::filesystem;
using engine::Preferences;

namespace {

std::unique_ptr<Preferences> OpenOrFail(const std::string& path) {
    auto p = Preferences::Open(path);
    EXPECT_TRUE(p.Ok()) << (p.Ok() ? "" : p.ErrorMessage());
    return p.Ok() ? std::move(p.Value()) : nullptr;
}

TEST(PreferencesTest, TypedValuesPersistAcrossReopen) {
    test::TempDir dir;
    const std::string path = dir.File("prefs.db");
    {
        auto p = OpenOrFail(path);
        EXPECT_TRUE(p->SetInt("accepted", 1));
        EXPECT_TRUE(p->SetFloat("volume", 0.25f));
        EXPECT_TRUE(p->SetString("PlayerData", R"({"level":3})"));
        EXPECT_TRUE(p->SetInt("accepted", 2));
    }
    auto p = OpenOrFail(path);
    EXPECT_EQ(p->GetInt("accepted"), 2);
    EXPECT_FLOAT_EQ(p->GetFloat("volume"), 0.25f);
    EXPECT_EQ(p->GetString("PlayerData"), R"({"level":3})");
    EXPECT_EQ(p->GetInt("volume", -1), -1) << "a value of another type reads as the default";
    EXPECT_EQ(p->GetString("missing", "d"), "d");
    EXPECT_TRUE(p->DeleteKey("volume"));
    EXPECT_FALSE(p->HasKey("volume"));
    const auto entries = p->Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].first, "PlayerData");
    EXPECT_EQ(entries[1], (std::pair<std::string, std::string>{"accepted", "2"}));
}

TEST(PreferencesTest, DamagedOrForeignFilesAreMovedAsideNotOverwritten) {
    struct Case {
        const char* what;
        std::string content;
    };
    std::string truncated;
    {
        test::TempDir tmp;
        {
            auto p = OpenOrFail(tmp.File("p.db"));
            for (int i = 0; i < 200; ++i) p->SetString("k" + std::to_string(i), std::string(500, 'x'));
        }
        std::string full = test::ReadFile(tmp.File("p.db"));
        // A valid header with its pages chopped and scribbled over.
        truncated = full.substr(0, 4096 * 2) + std::string(4096, '\xff') + full.substr(4096 * 3, 4096);
    }
    const std::vector<Case> cases = {
        {"plain text", "this is not a database at all, just some text that is long enough to look like a header"},
        {"damaged database", truncated},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        const std::string path = dir.File("prefs.db");
        test::WriteFile(path, c.content);
        engine::LogCapture capture;
        auto p = OpenOrFail(path);
        ASSERT_TRUE(p) << c.what;
        ASSERT_TRUE(p->MovedAside()) << c.what;
        EXPECT_EQ(test::ReadFile(*p->MovedAside()), c.content) << "the damaged file is kept byte for byte: " << c.what;
        const auto errors = capture.Lines(engine::LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u) << c.what;
        EXPECT_NE(errors[0].find(path), std::string::npos);
        EXPECT_NE(errors[0].find("started with defaults"), std::string::npos);
        EXPECT_TRUE(p->Entries().empty());
        EXPECT_TRUE(p->SetInt("fresh", 1)) << "the new store works";
    }
}

TEST(PreferencesTest, KilledWriterLeavesTheLastReturnedValue) {
    test::TempDir dir;
    const std::string path = dir.File("prefs.db");
    for (int round = 0; round < 3; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            auto p = Preferences::Open(path);
            if (!p) _exit(3);
            for (int32_t i = 1;; ++i) {
                if (!p.Value()->SetInt("counter", i)) _exit(4);
                // Tell the parent which value has been durably set.
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(5);
            }
        }
        close(fds[1]);
        // Kill it mid-loop: after its first durable set (however slow the machine), a little later.
        int32_t lastReported = 0, value = 0;
        if (read(fds[0], &value, sizeof value) == sizeof value) lastReported = value;
        usleep(50000 + 50000 * round);
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        while (read(fds[0], &value, sizeof value) == sizeof value) lastReported = value;
        close(fds[0]);
        ASSERT_GT(lastReported, 0) << "the writer made progress";
        auto p = OpenOrFail(path);
        ASSERT_TRUE(p);
        EXPECT_FALSE(p->MovedAside()) << "a killed writer never damages the store";
        const int stored = p->GetInt("counter");
        // The value whose set returned is there; the one in flight may or may not be.
        EXPECT_GE(stored, lastReported);
        EXPECT_LE(stored, lastReported + 1);
    }
}

TEST(PreferencesTest, UnwritableFolderFailsWithTheReason) {
    if (geteuid() == 0) {
        // Root writes anywhere; use a path under a regular file instead.
        test::TempDir dir;
        test::WriteFile(dir.File("file"), "x");
        auto p = Preferences::Open(dir.File("file/prefs.db"));
        ASSERT_FALSE(p.Ok());
        EXPECT_NE(p.ErrorMessage().find("cannot be created or written"), std::string::npos);
        auto d = engine::DataDirectory::Ensure(dir.File("file/sub"));
        ASSERT_FALSE(d.Ok());
        EXPECT_NE(d.ErrorMessage().find(dir.File("file/sub")), std::string::npos);
        return;
    }
    test::TempDir dir;
    fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    auto d = engine::DataDirectory::Ensure(dir.File("sub"));
    EXPECT_FALSE(d.Ok());
}

TEST(DataDirectoryTest, ResolvesFlagThenXdgThenHome) {
    EXPECT_EQ(engine::DataDirectory::Resolve("/x/y"), "/x/y");
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const std::string saved = xdg ? xdg : "";
    setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(engine::DataDirectory::Resolve(""), "/data/home/bladeway");
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/p", 1);
    EXPECT_EQ(engine::DataDirectory::Resolve(""), "/home/p/.local/share/bladeway");
    if (xdg) setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

} // namespace
