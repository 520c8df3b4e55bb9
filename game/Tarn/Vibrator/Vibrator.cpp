/*
 * Passes haptic requests to a Java plug-in object through the engine's bridge. Created() makes
 * that object and must run before the other operations; Destroyed() lets it go. Methods are named
 * by strings, so a wrong name or argument list shows up only at run time.
 */
#include "Tarn/Vibrator/Vibrator.h"

#include "engine/core/Log.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/JavaClass.h"

namespace Tarn::Vibrator {

void Vibrator::Created() {
    engine::JavaClass player(engine::JavaBridge::PlayerClassName);
    // Fetched first because the plug-in's constructor takes the activity.
    auto activity = player.GetStatic<engine::JavaObject>(engine::JavaBridge::CurrentActivityField);
    engine::Log::Info("[Vibrator] Creating vibrator object");
    vibrator = engine::JavaObject::New(PluginClassName, activity);
    // Asked once and kept for HasVibrator(); the other capability queries go to the plug-in each
    // time.
    _hasVibrator = vibrator.Call<bool>("HasVibrator");
}

void Vibrator::Destroyed() { vibrator.Release(); }

bool Vibrator::HasAmplitudeControl() { return vibrator.Call<bool>("HasAmplitudeControl"); }
bool Vibrator::IsVibrationEffectsSupported() { return vibrator.Call<bool>("IsVibrationEffectsSupported"); }
bool Vibrator::IsPredefinedEffectsSupported() { return vibrator.Call<bool>("IsPredefinedEffectsSupported"); }
bool Vibrator::IsCompositionsSupported() { return vibrator.Call<bool>("IsCompositionsSupported"); }

// Keeps a null answer apart from an empty array. Entries are cast unchecked, so {1, 2} becomes YES
// and NO, and a number without a name passes through unchanged.
std::optional<std::vector<VibrationEffectSupport>> Vibrator::EffectSupported() {
    auto answer = vibrator.Call<std::optional<std::vector<int32_t>>>("EffectSupported");
    if (!answer) return std::nullopt;
    std::vector<VibrationEffectSupport> support;
    support.reserve(answer->size());
    for (int32_t entry : *answer) support.push_back(static_cast<VibrationEffectSupport>(entry));
    return support;
}

std::optional<std::vector<bool>> Vibrator::PrimitivesSupported() {
    return vibrator.Call<std::optional<std::vector<bool>>>("PrimitivesSupported");
}

// The argument widths matter: int64_t and int32_t match the plug-in's Java long and int.
void Vibrator::Vibrate(int64_t duration, int32_t amplitude) { vibrator.Call("Vibrate", duration, amplitude); }

void Vibrator::VibratePredefined(int32_t effectId) { vibrator.Call("VibratePredefined", effectId); }

void Vibrator::VibrateWaveform(const std::vector<int64_t>& timings, const std::vector<int32_t>& amplitudes,
                               int32_t repeat) {
    vibrator.Call("VibrateWaveform", timings, amplitudes, repeat);
}

void Vibrator::VibrateWaveform(const std::vector<int64_t>& timings, int32_t repeat) {
    // Shares its method name with the call above; leaving out the amplitudes selects the
    // off-and-on form.
    vibrator.Call("VibrateWaveform", timings, repeat);
}

void Vibrator::VibrateComposition(const std::vector<int32_t>& primitiveIds) {
    vibrator.Call("VibrateComposition", primitiveIds);
}

void Vibrator::Cancel() { vibrator.Call("Cancel"); }

} // namespace Tarn::Vibrator
