#pragma once
// Small helpers shared by the tests: temporary folders, files, and running the program.
#include <filesystem>
#include <string>
#include <vector>

// The names the tests use for those paths.
#define BW_BLADEWAY_EXE ::test::BladewayExe()
#define BW_TEST_CONTENT_DIR ::test::TestContentDir()
#define BW_SOURCE_CONTENT_DIR ::test::SourceContentDir()
#define BW_GENERATED_CONTENT_DIR ::test::GeneratedContentDir()

namespace test {

// Paths of this checkout and build, from a generated header (see tests/CMakeLists.txt).
const char* BladewayExe();
const char* TestContentDir();
const char* SourceContentDir();
const char* GeneratedContentDir();

// A fresh folder under the system temp dir, removed when it goes out of scope.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return path_; }
    std::string File(const std::string& relative) const { return path_ + "/" + relative; }

private:
    std::string path_;
};

void WriteFile(const std::string& path, const std::string& text);
std::string ReadFile(const std::string& path);
std::vector<std::string> SplitLines(const std::string& text);

struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
    std::vector<std::string> OutLines() const { return SplitLines(out); }
    std::vector<std::string> ErrLines() const { return SplitLines(err); }
};

// Runs the built bladeway program with the arguments (no shell: each argument is passed as is).
ProgramRun RunBladeway(const std::vector<std::string>& args, const std::vector<std::string>& env = {});
// The same for another built program, by its path.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& env = {});

} // namespace test
