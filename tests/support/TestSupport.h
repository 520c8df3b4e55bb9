#pragma once
// Small helpers shared by the tests: temporary folders, files, and running the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// The names the tests use for those paths.
#define BW_BLADEWAY_EXE ::test::BladewayExe()
#define BW_TEST_CONTENT_DIR ::test::TestContentDir()
#define BW_SOURCE_CONTENT_DIR ::test::SourceContentDir()
#define BW_GENERATED_CONTENT_DIR ::test::GeneratedContentDir()

// For a test that needs something a machine may lack (a GL context, xvfb-run): skips the test with
// the reason, except where CI runs (CI=true), whose machine is set up to have it, so there its lack
// fails the test rather than letting the run pass by skipping. Returns from the test body.
//   if (!gl) BW_SKIP_OR_FAIL_IN_CI("no GL context can be made here: " << gl.ErrorMessage());
#define BW_SKIP_OR_FAIL_IN_CI(reason)                                                                                  \
    do {                                                                                                               \
        if (::test::InCi()) FAIL() << reason << " (CI=true: a test that needs it fails here)";                         \
        else GTEST_SKIP() << reason;                                                                                   \
    } while (0)

namespace test {

// Paths of this checkout and build, from a generated header (see tests/CMakeLists.txt).
const char* BladewayExe();
const char* MeshAnimatorConverterExe();
const char* Python3();
const char* SourceDir();
const char* TestContentDir();
const char* SourceContentDir();
const char* GeneratedContentDir();
// The tests/ folder of the checkout (for files kept beside the tests, like the golden run).
const char* TestsDir();

// True where CI runs: the environment variable CI is "true" (or "1").
bool InCi();

// True in the AddressSanitizer build. A test that goes through one path many times (random kill
// moments, level after level of one run) may do it fewer times there: the sanitizers see the path
// on its first passes, and every pass costs several times the normal build's time.
bool UnderSanitizers();

// Points XDG_RUNTIME_DIR (which SDL and Mesa want) at a folder of this test program's own when it
// is not set; the folder is removed when the program exits.
void EnsureRuntimeDir();

// A fresh folder under the system temp dir, removed with all it holds when it goes out of scope
// (also after a failed assertion, and also where a test made parts of it read-only).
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
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& env = {});
// Built programs run under $BLADEWAY_TEST_EMULATOR when that names one (a cross build's tests).

// Whether xvfb-run is installed, and the program run in a window on a virtual X display through it.
bool HasXvfb();
ProgramRun RunBladewayInWindow(const std::vector<std::string>& args);

} // namespace test
