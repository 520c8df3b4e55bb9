// The committed content that tools/content/*.py write is what the scripts write today: each script
// runs into a temporary folder (never into the source tree) and every file it writes must equal the
// committed one byte for byte. Every script that writes content (it reads its output place from
// sys.argv) must be in the table, so a new one cannot go unchecked.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSourceDir = test::SourceDir();
const fs::path kScripts = kSourceDir / "tools" / "content";

enum class Output { File, Folder };

struct Script {
    const char* name;
    Output output;         // what its argument names: the file it writes, or a folder it fills
    const char* committed; // the committed counterpart, relative to the source tree
};

const Script kWriters[] = {
    {"gameplay_scene.py", Output::File, "content/scenes/Gameplay.scene.json"},
    {"showcase_scene.py", Output::File, "content/showcase/Showcase.scene.json"},
    {"effects.py", Output::Folder, "content/effects"},
    {"level_scenes.py", Output::Folder, ""}, // writes content/scenes/... and content/levels/... under its root
};

void PrintTo(const Script& script, std::ostream* out) { *out << script.name; }

std::vector<fs::path> FilesUnder(const fs::path& root) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), root));
    std::sort(files.begin(), files.end());
    return files;
}

class ContentScripts : public ::testing::TestWithParam<Script> {};

TEST_P(ContentScripts, CommittedFilesAreWhatTheScriptWrites) {
    const Script& script = GetParam();
    test::TempDir temp;
    const fs::path out = fs::path(temp.Path()) / "out";
    if (script.output == Output::Folder) fs::create_directories(out);
    const test::ProgramRun run = test::RunProgram(test::Python3(), {(kScripts / script.name).string(), out.string()});
    ASSERT_EQ(run.exitCode, 0) << script.name << " failed:\n" << run.out << run.err;

    const std::string fix = std::string("run `python3 tools/content/") + script.name + "` and commit what it writes";
    if (script.output == Output::File) {
        EXPECT_EQ(test::ReadFile(out.string()), test::ReadFile((kSourceDir / script.committed).string()))
            << script.committed << " is not what tools/content/" << script.name << " writes: " << fix;
        return;
    }
    const std::vector<fs::path> written = FilesUnder(out);
    EXPECT_FALSE(written.empty()) << script.name << " wrote nothing";
    for (const fs::path& file : written) {
        const fs::path committed = kSourceDir / script.committed / file;
        const fs::path shown = fs::relative(committed, kSourceDir);
        ASSERT_TRUE(fs::exists(committed))
            << shown.string() << " is written by " << script.name << " but not committed: " << fix;
        EXPECT_EQ(test::ReadFile((out / file).string()), test::ReadFile(committed.string()))
            << shown.string() << " is not what tools/content/" << script.name << " writes: " << fix;
    }
}

INSTANTIATE_TEST_SUITE_P(Writers, ContentScripts, ::testing::ValuesIn(kWriters),
                         [](const ::testing::TestParamInfo<Script>& param) {
                             std::string name = param.param.name;
                             name = name.substr(0, name.find('.'));
                             name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
                             return name;
                         });

TEST(ContentScripts, EveryWritingScriptIsChecked) {
    for (const auto& entry : fs::directory_iterator(kScripts)) {
        if (entry.path().extension() != ".py") continue;
        if (test::ReadFile(entry.path().string()).find("sys.argv") == std::string::npos) continue; // a module
        const std::string name = entry.path().filename().string();
        const bool listed =
            std::any_of(std::begin(kWriters), std::end(kWriters), [&](const Script& s) { return name == s.name; });
        EXPECT_TRUE(listed) << "tools/content/" << name << " writes content but is not checked: add it to kWriters in "
                            << __FILE__;
    }
}

} // namespace
