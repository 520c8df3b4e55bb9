#pragma once
// Running content files and input scripts through the loaders, and mutating them: shared by the
// fuzzing driver (tests/fuzzer, `make fuzz`) and the test that replays what it found (tests/fuzz).
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace fuzz {

// One file for a loader: its name picks the loader (the kind after the first dot, as the asset
// catalogue reads it: "Level_3.scene.json", "Runner.template.json", "Hit.meshanim", "taps.input",
// "DejaVuSans-Bold.ttf"; a font that loads also draws the text a game draws).
struct Input {
    std::string fileName;
    std::string bytes;
};

// True for the kinds LoadOne knows.
bool IsLoadedKind(const std::string& fileName);

// Writes the file into workDir (a content root placed after the game's own, so it stands in for
// the shipped file of its name) and runs it through its loader in a fresh engine. Returns the
// loader's error, or "" when it loaded. The log is captured, not printed.
// `companions` are written beside it (other files it refers to) and removed after.
std::string LoadOne(const Input& input, const std::string& workDir, const std::vector<Input>& companions = {});

// True when the loader's answer is "loaded" or one line of error naming the file.
bool IsCleanRefusal(const Input& input, const std::string& error);

// Every file of a loaded kind below a folder (sorted by path, so the order is stable).
std::vector<Input> FilesBelow(const std::string& folder);
// The seeds: the shipped and generated content, the example input scripts (tests/fuzz/seeds) and
// the game's font from the system's font folder.
std::vector<Input> SeedCorpus();
// The folder of regression cases: one subfolder per case holding the file that failed.
std::string RegressionFolder();

// A deterministic mutator: the same seed gives the same mutations.
class Mutator {
public:
    explicit Mutator(uint64_t seed) : rng_(seed) {}
    // A mutated copy of a seed; `corpus` supplies names and pieces to splice in.
    Input Mutate(const Input& seed, const std::vector<Input>& corpus);

private:
    size_t Below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(rng_() % n); }
    void MutateText(std::string& text, const Input& seed, const std::vector<Input>& corpus);
    // Bit flips, odd words and floats, cuts and copies; half of them in the first `header` bytes.
    void MutateBinary(std::string& bytes, size_t header);
    std::mt19937_64 rng_;
};

} // namespace fuzz
