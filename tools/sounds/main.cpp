// Makes the game's sounds from the parameters in SoundDesign.h: one WAV file per sound.
// Usage: sound_content OUTPUT_DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "SoundDesign.h"
#include "Synth.h"

namespace fs = std::filesystem;
using namespace sound_content;

namespace {
// Writes only when the bytes differ, so the build's content stays untouched when nothing changed.
bool WriteIfChanged(const fs::path& path, const std::string& bytes, int& written) {
    {
        std::ifstream in(path, std::ios::binary);
        const std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in && old == bytes) return true;
    }
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    if (!out) {
        std::fprintf(stderr, "sound_content: cannot write %s\n", path.string().c_str());
        return false;
    }
    ++written;
    return true;
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sound_content OUTPUT_DIR\n");
        return 2;
    }
    const fs::path dir = argv[1];
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "sound_content: cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
        return 1;
    }
    int written = 0;
    for (const Sound& sound : GameSoundDesign())
        if (!WriteIfChanged(dir / (std::string(sound.name) + ".wav"), WavFile(Render(sound), kSampleRate), written))
            return 1;
    if (written) std::printf("sound_content: %d file(s) written to %s\n", written, dir.string().c_str());
    return 0;
}
