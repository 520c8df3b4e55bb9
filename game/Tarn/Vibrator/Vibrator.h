#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "Tarn/Vibrator/CompositionPrimitiveId.h"
#include "Tarn/Vibrator/VibrationEffect.h"
#include "Tarn/Vibrator/VibrationEffectSupport.h"
#include "engine/core/Component.h"
#include "engine/platform/JavaObject.h"

namespace Tarn::Vibrator {

// Haptic feedback through the game's vibrator plug-in, an object of the Java class
// "com.example.vibratecontroller.VibrateController" made through the engine's Java-style bridge
// when the component is created (with the host activity as its one argument) and released when
// it is destroyed. Every operation calls the plug-in method of the same name; none consults
// HasVibrator() or checks its arguments. Failures inside the plug-in surface as
// engine::JavaException to the caller. Answers are kept as the plug-in gives them, in its order:
// EffectSupported() one entry per effect (click, double click, tick, heavy click),
// PrimitivesSupported() one per primitive (click, quick rise, slow rise, quick fall, tick); a
// null array answer is std::nullopt.
class Vibrator final : public engine::Component {
public:
    static constexpr std::string_view RegisteredName = "Vibrator";
    static constexpr const char* PluginClassName = "com.example.vibratecontroller.VibrateController";

    // A switch for every vibrator of the program, true at start; read only by HasVibrator().
    static inline bool canVibrate = true;

    // The plug-in's answer at creation, and the switch.
    bool HasVibrator() const { return _hasVibrator && canVibrate; }
    bool HasAmplitudeControl();
    bool IsVibrationEffectsSupported();
    bool IsPredefinedEffectsSupported();
    bool IsCompositionsSupported();
    std::optional<std::vector<VibrationEffectSupport>> EffectSupported();
    std::optional<std::vector<bool>> PrimitivesSupported();

    // duration in milliseconds; amplitude 1..255, or -1 for the device's default.
    void Vibrate(int64_t duration, int32_t amplitude);
    // effectId: a VibrationEffect value.
    void VibratePredefined(int32_t effectId);
    // timings in milliseconds, alternating off and on; repeat: the index to loop from, -1 once.
    void VibrateWaveform(const std::vector<int64_t>& timings, const std::vector<int32_t>& amplitudes, int32_t repeat);
    void VibrateWaveform(const std::vector<int64_t>& timings, int32_t repeat);
    // primitiveIds: CompositionPrimitiveId values, passed as one int array.
    void VibrateComposition(const std::vector<int32_t>& primitiveIds);
    void Cancel();

    void Created() override;
    void Destroyed() override;

private:
    engine::JavaObject vibrator;
    bool _hasVibrator = false;
};

} // namespace Tarn::Vibrator
