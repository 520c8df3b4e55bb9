/*
 * Decides what one invocation does and turns the outcome into an exit code. RunProgram asks
 * RunCommand first: a value there ends the program, and an empty optional lets RunGame start with
 * no hooks. Help, prefs and bench each return before the run options are checked, so a bad --scene
 * does not stop them.
 */
#include "Program.h"

#include "BenchFrame.h"
#include "BenchLoad.h"
#include "BenchSim.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "ProductNames.h"
#include "RunChecks.h"
#include "engine/core/Log.h"
#include "engine/io/DataDirectory.h"
#include "engine/io/Preferences.h"

namespace bladeway_app {
namespace {

int Fail(const std::string& reason) {
    engine::Log::Error(reason);
    return 1;
}

std::string PrefsPath(const std::string& dataDir) { return dataDir + "/prefs.db"; }

// Reads only: a dump never makes the folder, moves a damaged file or writes to the store.
int DumpPreferences(const Options& o) {
    auto entries =
        engine::Preferences::ReadEntries(PrefsPath(engine::DataDirectory::Resolve(o.dataDir, kDataFolderName)));
    if (!entries) return Fail("prefs: " + entries.ErrorMessage());
    for (auto& [key, value] : entries.Value()) std::printf("%s=%s\n", key.c_str(), value.c_str());
    return 0;
}

} // namespace

std::vector<std::string> ContentRoots() {
    if (const char* env = std::getenv("BLADEWAY_CONTENT"); env && *env) {
        std::vector<std::string> roots;
        std::string all = env;
        size_t start = 0;
        // The bound includes all.size() so that a trailing colon gives one last, empty part, which
        // is skipped. "a::b" yields "a" at start 0, nothing at start 2 and "b" at start 3, where
        // no colon is left and the loop breaks. A value of ":" yields an empty list, not the
        // built-in folders.
        while (start <= all.size()) {
            const size_t colon = all.find(':', start);
            const std::string part = all.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
            if (!part.empty()) roots.push_back(part);
            if (colon == std::string::npos) break;
            start = colon + 1;
        }
        return roots;
    }
    return {BW_SOURCE_CONTENT_DIR, BW_GENERATED_CONTENT_DIR};
}

std::optional<int> RunCommand(const Options& o) {
    if (o.help) {
        std::fputs(HelpText(), stdout);
        return 0;
    }
    if (o.command == "prefs") return DumpPreferences(o);
    if (o.command == "bench" && o.commandArgs[0] == "sim") return RunBenchSim(o);
    if (o.command == "bench" && o.commandArgs[0] == "load") return RunBenchLoad(o);
    if (o.command == "bench" && o.commandArgs[0] == "frame") return RunBenchFrame(o);
    // Reached only when the three known names did not match, so this test must stay after them.
    if (o.command == "bench") {
        std::fprintf(stderr, "bladeway: no benchmark '%s' (sim, load or frame)\n", o.commandArgs[0].c_str());
        return 2;
    }
    if (engine::Status checked = CheckRunOptions(o); !checked) {
        std::fprintf(stderr, "bladeway: %s\n%s\n", checked.ErrorMessage().c_str(), UsageLine());
        return 2;
    }
    return std::nullopt;
}

int RunProgram(const Options& o) {
    if (std::optional<int> done = RunCommand(o)) return *done;
    return RunGame(o, {});
}

} // namespace bladeway_app
