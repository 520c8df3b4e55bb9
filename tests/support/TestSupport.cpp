/*
 * Gives tests scratch folders, file access and a way to run built programs and inspect the result.
 * The program runners build a list of words and pass it to Spawn, which forks, sends the child's
 * output to files in a TempDir, waits, and returns exit code and text together. Command puts the
 * optional emulator in front of the program.
 */
#include "TestSupport.h"
#include "TestPaths.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace test {

const char* BladewayExe() { return BW_TEST_PATH_BLADEWAY_EXE; }
const char* MeshAnimatorConverterExe() { return BW_TEST_PATH_MESH_ANIMATOR_CONVERTER_EXE; }
const char* Python3() { return BW_TEST_PATH_PYTHON3; }
const char* SourceDir() { return BW_TEST_PATH_SOURCE_DIR; }
const char* TestsDir() { return BW_TESTS_DIR; }
const char* TestContentDir() { return BW_TEST_PATH_TEST_CONTENT_DIR; }
const char* SourceContentDir() { return BW_TEST_PATH_SOURCE_CONTENT_DIR; }
const char* GeneratedContentDir() { return BW_TEST_PATH_GENERATED_CONTENT_DIR; }

TempDir::TempDir() {
    std::random_device rd;
    const fs::path base = fs::temp_directory_path();
    // create_directory returns false when the name already exists, so the loop draws another
    // number and the folder is sure to be new. Other failures throw.
    for (;;) {
        fs::path p = base / ("bladeway-test-" + std::to_string(rd()));
        if (fs::create_directory(p)) {
            path_ = p.string();
            break;
        }
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    // A test may have made folders read-only; their owner may always make them writable again.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    // The iterator enters a folder when it is incremented, after the body has restored the owner's
    // rights, so even a locked folder can be opened. Symlinks are skipped because changing
    // permissions would follow them to targets outside.
    for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_directory(ec) && !it->is_symlink(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

bool InCi() {
    const char* ci = std::getenv("CI");
    return ci && (std::string(ci) == "true" || std::string(ci) == "1");
}

bool UnderSanitizers() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#else
    return false;
#endif
}

void EnsureRuntimeDir() {
    if (std::getenv("XDG_RUNTIME_DIR")) return;
    // Lives until the program exits, as the environment variable pointing at it does.
    static TempDir runtime;
    // This replaces the mode instead of adding to it, leaving access to the owner alone.
    fs::permissions(runtime.Path(), fs::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
}

void WriteFile(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string, without an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A final line break adds no empty line: "a\nb\n" gives two entries. Empty text gives none.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream ss(text);
    std::string line;
    while (std::getline(ss, line)) lines.push_back(line);
    return lines;
}

namespace {
// The words that start a built program: under $BLADEWAY_TEST_EMULATOR when that names one (a
// program built for another machine, make test-arm64).
std::vector<std::string> Command(const std::string& program, const std::vector<std::string>& args) {
    std::vector<std::string> words;
    if (const char* emulator = std::getenv("BLADEWAY_TEST_EMULATOR"); emulator && *emulator) words.push_back(emulator);
    words.push_back(program);
    words.insert(words.end(), args.begin(), args.end());
    return words;
}

// Runs the command (no shell) with its output kept.
ProgramRun Spawn(std::vector<std::string> words, const std::vector<std::string>& env) {
    // Output goes to files, not pipes, so a child that prints a lot cannot block on a full pipe
    // while the parent waits.
    TempDir io;
    const std::string outPath = io.File("out"), errPath = io.File("err");
    ProgramRun run;
    // These pointers lead into the strings of words, which must stay unchanged until execvp has
    // run.
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, 1);
        dup2(err, 2);
        const int devnull = open("/dev/null", O_RDONLY);
        dup2(devnull, 0);
        for (const auto& e : env) putenv(const_cast<char*>(e.c_str()));
        execvp(argv[0], argv.data());
        // Reached when execvp fails. _exit skips static destructors, so the child does not remove
        // the parent's runtime folder.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal gets 128 plus its number, as in a shell: signal 9 gives 137.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = ReadFile(outPath);
    run.err = ReadFile(errPath);
    return run;
}
} // namespace

ProgramRun RunBladeway(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    return RunProgram(BW_BLADEWAY_EXE, args, env);
}

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& env) {
    return Spawn(Command(program, args), env);
}

bool HasXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

ProgramRun RunBladewayInWindow(const std::vector<std::string>& args) {
    std::vector<std::string> words = {"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24"};
    // The emulator, if set, comes after xvfb-run's own words, so it wraps the program and not the
    // display server.
    for (auto& w : Command(BW_BLADEWAY_EXE, args)) words.push_back(std::move(w));
    return Spawn(std::move(words), {});
}

} // namespace test
