// The preference store at the end of a level: what the frame pays (the sets of one batch, the
// commit handed to the writer thread) against what the writer pays (the commit with full sync).
// The store lives in a folder under the working directory, so it is on a real disk, not tmpfs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/io/Preferences.h"

namespace fs = std::filesystem;

namespace {

struct BenchStore {
    fs::path dir = fs::current_path() / ("bench-prefs-" + std::to_string(getpid()));
    std::unique_ptr<engine::Preferences> prefs;
    BenchStore() {
        fs::create_directories(dir);
        prefs = std::move(engine::Preferences::Open((dir / "prefs.db").string()).Value());
    }
    ~BenchStore() {
        prefs.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

// The three record writes of one level's end (money, last earning, level), as one batch.
void LevelEnd(engine::Preferences& prefs, int i) {
    engine::Preferences::Batch batch(prefs);
    for (int w = 0; w < 3; ++w)
        prefs.SetString("PlayerData", "{\"level\":" + std::to_string(i) + ",\"totalStars\":0,\"money\":" +
                                          std::to_string(i * 125 + w) + ",\"lastEarned\":125,\"keys\":0}");
}

void BM_LevelEndOnTheMainThread(benchmark::State& state) {
    BenchStore store;
    int i = 0;
    for (auto _ : state) {
        LevelEnd(*store.prefs, ++i);
        // A level takes far longer than a commit: let the writer finish outside the timing.
        state.PauseTiming();
        store.prefs->WaitForCommits();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LevelEndOnTheMainThread)->Unit(benchmark::kMicrosecond);

void BM_LevelEndCommittedWithFullSync(benchmark::State& state) {
    BenchStore store;
    int i = 0;
    for (auto _ : state) {
        LevelEnd(*store.prefs, ++i);
        store.prefs->WaitForCommits();
    }
}
BENCHMARK(BM_LevelEndCommittedWithFullSync)->Unit(benchmark::kMicrosecond);

// What opening the store costs the thread that opens it (before the first frame): a new store, and
// one that holds a save (read and checked before the game starts). Setting a new store up (its
// journal and table, several syncs of the disk) is the writer's, outside the timing.
void BM_OpenTheStore(benchmark::State& state) {
    const bool withSave = state.range(0) != 0;
    const fs::path dir = fs::current_path() / ("bench-prefs-open-" + std::to_string(getpid()));
    const std::string path = (dir / "prefs.db").string();
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code ec;
        fs::remove_all(dir, ec);
        fs::create_directories(dir);
        if (withSave) {
            auto saved = std::move(engine::Preferences::Open(path).Value());
            LevelEnd(*saved, 5);
            saved->SetInt("accepted", 1);
        }
        state.ResumeTiming();
        auto prefs = engine::Preferences::Open(path);
        benchmark::DoNotOptimize(prefs);
        state.PauseTiming();
        prefs.Value()->WaitForCommits();
        prefs.Value().reset();
        state.ResumeTiming();
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_OpenTheStore)->Arg(0)->Arg(1)->ArgName("with_save")->Unit(benchmark::kMicrosecond);

} // namespace
