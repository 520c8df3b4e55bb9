#pragma once
// A vibrator plug-in that refuses every call the way a phone can (the plug-in throws), for tests of
// what comes after a vibration.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "Tarn/Vibrator/Vibrator.h"
#include "engine/core/Engine.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/NativeClass.h"

namespace test {

struct RefusingVibratorPlugin final : engine::NativeObject {
    [[noreturn]] static void Refuse() { throw std::runtime_error("java.lang.SecurityException: vibration refused"); }
    bool HasVibrator() { Refuse(); }
    void Vibrate(int64_t, int32_t) { Refuse(); }
    void VibratePredefined(int32_t) { Refuse(); }
    void Waveform(std::vector<int64_t>, int32_t) { Refuse(); }
    void WaveformWithAmplitudes(std::vector<int64_t>, std::vector<int32_t>, int32_t) { Refuse(); }
    void Cancel() { Refuse(); }
};

// Registers the refusing plug-in on the current engine's bridge and makes a Vibrator on it; its
// creation fails too (asking HasVibrator), which the engine reports as an error of that hook.
inline Tarn::Vibrator::Vibrator& MakeRefusingVibrator(engine::Engine& engine) {
    auto refusing = std::make_shared<engine::NativeClass>(Tarn::Vibrator::Vibrator::PluginClassName);
    refusing->AddConstructor<engine::JavaObject>(
        [](engine::JavaObject) { return std::make_unique<RefusingVibratorPlugin>(); });
    refusing->AddMethod("HasVibrator", &RefusingVibratorPlugin::HasVibrator);
    refusing->AddMethod("Vibrate", &RefusingVibratorPlugin::Vibrate);
    refusing->AddMethod("VibratePredefined", &RefusingVibratorPlugin::VibratePredefined);
    refusing->AddMethod("VibrateWaveform", &RefusingVibratorPlugin::Waveform);
    refusing->AddMethod("VibrateWaveform", &RefusingVibratorPlugin::WaveformWithAmplitudes);
    refusing->AddMethod("Cancel", &RefusingVibratorPlugin::Cancel);
    engine.System<engine::JavaBridge>().Register(refusing);
    return engine.CreateObject("RefusingVibrator").AddComponent<Tarn::Vibrator::Vibrator>();
}

} // namespace test
