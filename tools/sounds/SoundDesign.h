#pragma once
// The game's sounds as readable parameters: each sound is a few layers (a tone or noise with a
// pitch sweep and an envelope), mixed and written as a short mono WAV. Short, dry and not too loud.
#include <vector>

namespace sound_content {

enum class Wave { Sine, Triangle, Square, Noise };

struct Layer {
    Wave wave = Wave::Sine;
    double start = 0;      // seconds into the sound the layer begins
    double length = 0.1;   // seconds
    double fromHz = 440;   // pitch at the layer's start (noise: the low-pass cut-off)
    double toHz = 440;     // pitch at its end, swept exponentially
    double attack = 0.005; // seconds to full level
    double decay = 8;      // exponential fade per second after the attack (0: flat, then a short release)
    double level = 0.3;    // peak amplitude, 0..1
};

struct Sound {
    const char* name; // the clip name (the file is NAME.wav)
    std::vector<Layer> layers;
};

// A musical note's frequency: semitones from A4 (440 Hz).
constexpr double Note(int semitonesFromA4) {
    double f = 440;
    for (int i = 0; i < semitonesFromA4; ++i) f *= 1.0594630943592953;
    for (int i = 0; i > semitonesFromA4; --i) f /= 1.0594630943592953;
    return f;
}

inline std::vector<Sound> GameSoundDesign() {
    return {
        // A quick airy whoosh: band-limited noise sweeping up, with a faint falling tone.
        {"blade_swish",
         {{Wave::Noise, 0, 0.16, 900, 5200, 0.03, 14, 0.28}, {Wave::Sine, 0, 0.12, 700, 300, 0.01, 20, 0.06}}},
        // A crisp chop: a noise burst over a falling thump.
        {"enemy_cut",
         {{Wave::Noise, 0, 0.09, 6000, 2500, 0.001, 35, 0.32}, {Wave::Triangle, 0, 0.12, 240, 90, 0.002, 25, 0.3}}},
        // Two bright notes, the second a fourth above.
        {"coin",
         {{Wave::Square, 0, 0.07, Note(26), Note(26), 0.002, 12, 0.12},
          {Wave::Square, 0.06, 0.22, Note(31), Note(31), 0.002, 12, 0.12}}},
        // A rising power chord with a rush of noise.
        {"fury_start",
         {{Wave::Square, 0, 0.45, Note(-14), Note(-2), 0.01, 3, 0.1},
          {Wave::Square, 0, 0.45, Note(-7), Note(5), 0.01, 3, 0.08},
          {Wave::Noise, 0, 0.4, 1500, 7000, 0.05, 5, 0.12}}},
        // A short, soft pop.
        {"qte_tap", {{Wave::Sine, 0, 0.08, 1100, 600, 0.001, 30, 0.35}}},
        // A heavy slice: a long noise sweep down and a low boom.
        {"boss_slice",
         {{Wave::Noise, 0, 0.35, 8000, 1200, 0.002, 9, 0.3}, {Wave::Sine, 0, 0.4, 110, 45, 0.003, 7, 0.4}}},
        // Up an arpeggio to a held chord.
        {"win_jingle",
         {{Wave::Triangle, 0.0, 0.14, Note(3), Note(3), 0.005, 6, 0.25},
          {Wave::Triangle, 0.12, 0.14, Note(7), Note(7), 0.005, 6, 0.25},
          {Wave::Triangle, 0.24, 0.14, Note(10), Note(10), 0.005, 6, 0.25},
          {Wave::Triangle, 0.36, 0.55, Note(15), Note(15), 0.005, 3.5, 0.25},
          {Wave::Square, 0.36, 0.55, Note(3), Note(3), 0.005, 4, 0.06},
          {Wave::Square, 0.36, 0.55, Note(10), Note(10), 0.005, 4, 0.05}}},
        // The quick-time meter opening: a bright two-note call, up a fifth.
        {"qte_open",
         {{Wave::Triangle, 0, 0.1, Note(19), Note(19), 0.003, 14, 0.22},
          {Wave::Triangle, 0.08, 0.18, Note(26), Note(26), 0.003, 10, 0.22}}},
        // The tap that starts a level: an upward rush over a rising tone.
        {"level_start",
         {{Wave::Noise, 0, 0.18, 700, 4500, 0.01, 12, 0.2},
          {Wave::Triangle, 0, 0.16, Note(2), Note(14), 0.005, 10, 0.2}}},
        // A runner's footstep: a soft, low thump, quiet under everything else.
        {"footstep",
         {{Wave::Triangle, 0, 0.06, 170, 90, 0.002, 40, 0.22}, {Wave::Noise, 0, 0.03, 1400, 900, 0.001, 70, 0.06}}},
        // A dry click.
        {"button_click",
         {{Wave::Square, 0, 0.03, 1800, 900, 0.0005, 80, 0.18}, {Wave::Noise, 0, 0.02, 4000, 4000, 0.0005, 120, 0.12}}},
    };
}

} // namespace sound_content
