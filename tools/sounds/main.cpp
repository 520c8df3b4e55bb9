// Makes the game's sounds from the parameters in SoundDesign.h: one WAV file per sound.
// Usage: sound_content OUTPUT_DIR
#include <cstdio>
#include <filesystem>
#include <string>

#include "SoundDesign.h"
#include "Synth.h"
#include "WriteIfChanged.h"

namespace fs = std::filesystem;
using namespace sound_content;

// Returns 2 for wrong usage, 1 when the directory or a sound can't be written, and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sound_content OUTPUT_DIR\n");
        return 2;
    }
    const fs::path dir = argv[1];
    std::error_code ec;
    // With an error_code, failure is reported through ec instead of an exception, and a directory
    // that already exists is not an error.
    fs::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "sound_content: cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
        return 1;
    }
    int written = 0;
    // Stops at the first failure, leaving the files of earlier sounds in place.
    for (const Sound& sound : GameSoundDesign())
        if (!content_tools::WriteIfChanged(dir / (std::string(sound.name) + ".wav"),
                                           WavFile(Render(sound), kSampleRate), "sound_content", written))
            return 1;
    if (written) std::printf("sound_content: %d file(s) written to %s\n", written, dir.string().c_str());
    return 0;
}
