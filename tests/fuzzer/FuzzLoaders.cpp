// The loader fuzzer: mutates the seed corpus (the shipped content, the example input scripts and
// the regression cases) and runs each mutant through its loader in-process, for a given time.
//
//   fuzz_loaders --seconds N [--seed S] --work DIR
//   fuzz_loaders --emit N [--seed S] --work DIR    writes N mutants to DIR/mutants/<i>/ instead
//   fuzz_loaders --load FILE                       runs one file through its loader
//
// Before each run the mutant is written to DIR/current/ (its file name keeps the kind), so when a
// run crashes, hangs (SIGALRM after --timeout seconds), trips a sanitizer or is refused with
// anything but one line naming the file (exit 3), scripts/fuzz.sh keeps that file as a regression case. Iteration i of seed S always makes the same mutant.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "LoaderFuzzing.h"
#include "TestSupport.h"
#include "engine/core/SanitizerSettings.h"

namespace fs = std::filesystem;

namespace {
struct Options {
    double seconds = 60;
    uint64_t seed = 1;
    unsigned timeout = 30;
    std::string work;
    uint64_t emit = 0; // > 0: write this many mutants to DIR/mutants/<i>/ and load none
};

bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--seconds") o.seconds = std::stod(value);
        else if (flag == "--seed") o.seed = std::stoull(value);
        else if (flag == "--timeout") o.timeout = static_cast<unsigned>(std::stoul(value));
        else if (flag == "--work") o.work = value;
        else if (flag == "--emit") o.emit = std::stoull(value);
        else return false;
    }
    return argc % 2 == 1 && !o.work.empty();
}
} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--load") {
        // One file through its loader, to reproduce a case: prints its error (or "loaded").
        const fs::path file = argv[2];
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        test::TempDir work;
        const std::string error = fuzz::LoadOne({file.filename().string(), bytes}, work.Path());
        std::printf("%s\n", error.empty() ? "loaded" : error.c_str());
        return error.empty() ? 0 : 1;
    }
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: fuzz_loaders --seconds N | --emit N [--seed S] [--timeout SECONDS] --work DIR\n");
        return 2;
    }
    std::vector<fuzz::Input> corpus = fuzz::SeedCorpus();
    const auto regressions = fuzz::FilesBelow(fuzz::RegressionFolder());
    corpus.insert(corpus.end(), regressions.begin(), regressions.end());
    if (corpus.empty()) {
        std::fprintf(stderr, "fuzz_loaders: no seed files (is the content built?)\n");
        return 2;
    }
    // Each kind gets an equal share of the runs, however many files it has.
    std::map<std::string, std::vector<const fuzz::Input*>> seedsByKind;
    for (const auto& input : corpus) seedsByKind[input.fileName.substr(input.fileName.find('.') + 1)].push_back(&input);
    std::vector<const std::vector<const fuzz::Input*>*> kinds;
    for (const auto& [kind, seeds] : seedsByKind) kinds.push_back(&seeds);
    const fs::path current = fs::path(options.work) / "current";
    const fs::path scratch = fs::path(options.work) / "content";
    fs::create_directories(scratch);

    // Iteration i of a seed always makes the same mutant.
    auto mutantOf = [&](uint64_t i) {
        fuzz::Mutator mutator(options.seed * 0x9E3779B97F4A7C15ull + i);
        const auto& ofKind = *kinds[i % kinds.size()];
        return mutator.Mutate(*ofKind[(options.seed + i * 7919) % ofKind.size()], corpus);
    };
    if (options.emit > 0) {
        // Mutants for runs of the whole program (each folder is a content root to add).
        for (uint64_t i = 0; i < options.emit; ++i) {
            const fuzz::Input mutant = mutantOf(i);
            const fs::path folder = fs::path(options.work) / "mutants" / std::to_string(i);
            fs::create_directories(folder);
            std::ofstream(folder / mutant.fileName, std::ios::binary) << mutant.bytes;
        }
        return 0;
    }
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    struct Tally {
        uint64_t runs = 0, refused = 0;
    };
    std::map<std::string, Tally> byKind;
    for (uint64_t i = 0; elapsed() < options.seconds; ++i) {
        const fuzz::Input mutant = mutantOf(i);
        // A crashed run may have left its file in the content root: each run starts from an empty one.
        fs::remove_all(scratch);
        fs::create_directories(scratch);
        fs::remove_all(current);
        fs::create_directories(current);
        std::ofstream(current / mutant.fileName, std::ios::binary) << mutant.bytes;
        std::ofstream(fs::path(options.work) / "current.txt") << "seed " << options.seed << " iteration " << i << "\n";
        alarm(options.timeout);
        const std::string error = fuzz::LoadOne(mutant, scratch.string());
        alarm(0);
        if (!fuzz::IsCleanRefusal(mutant, error)) {
            std::fprintf(stderr, "fuzz: seed %llu iteration %llu: %s was not refused with one error naming it: %s\n",
                         static_cast<unsigned long long>(options.seed), static_cast<unsigned long long>(i),
                         mutant.fileName.c_str(), error.c_str());
            return 3; // its input stays in DIR/current/ for scripts/fuzz.sh to keep
        }
        Tally& tally = byKind[mutant.fileName.substr(mutant.fileName.find('.') + 1)];
        ++tally.runs;
        if (!error.empty()) ++tally.refused;
    }
    fs::remove_all(current);
    uint64_t runs = 0;
    std::string tallies;
    for (const auto& [kind, tally] : byKind) {
        runs += tally.runs;
        tallies += " " + kind + " " + std::to_string(tally.runs) + " (" + std::to_string(tally.refused) + " refused);";
    }
    std::printf("fuzz: seed %llu: %llu runs in %.0f s, no crash, hang or sanitizer report:%s\n",
                static_cast<unsigned long long>(options.seed), static_cast<unsigned long long>(runs), elapsed(),
                tallies.c_str());
    return 0;
}
