#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/ControllerRumble.h"
#include "engine/platform/NativeClass.h"

namespace Additions {

// What the desktop vibrator plug-in answers. The defaults are those of a phone with a vibrator,
// amplitude control, every predefined effect and every composition primitive.
struct VibrateControllerAnswers {
    bool hasVibrator = true;
    bool hasAmplitudeControl = true;
    bool isVibrationEffectsSupported = true;
    bool isPredefinedEffectsSupported = true;
    bool isCompositionsSupported = true;
    // One entry per effect: click, double click, tick, heavy click (1 = supported).
    std::optional<std::vector<int32_t>> effectSupported = std::vector<int32_t>{1, 1, 1, 1};
    // One entry per primitive: click, quick rise, slow rise, quick fall, tick.
    std::optional<std::vector<bool>> primitivesSupported = std::vector<bool>{true, true, true, true, true};
};

// One call that reached the plug-in: the method name ("<init>" for the constructor) and the
// arguments as passed.
struct JavaCallRecord {
    std::string method;
    std::vector<engine::JavaValue> arguments;
    // "VibrateWaveform(long[] {0, 60}, int -1)".
    std::string ToString() const;
};

// The desktop stand-in of the game's vibrator plug-in, "com.example.vibratecontroller.VibrateController"
// (Vibrator::PluginClassName). The desktop program registers it as a plug-in class at start-up
// (Register), so every JavaBridge made afterwards offers it.
//
// Constructor (Object activity); methods HasVibrator, HasAmplitudeControl,
// IsVibrationEffectsSupported, IsPredefinedEffectsSupported, IsCompositionsSupported (boolean),
// EffectSupported (int[]), PrimitivesSupported (boolean[]), Vibrate(long, int),
// VibratePredefined(int), VibrateWaveform(long[], int[], int), VibrateWaveform(long[], int),
// VibrateComposition(int[]), Cancel() (void).
//
// Every call of every object is appended to one record (the most recent 1024 are kept); nothing
// is logged per call. Vibrations drive the rumble of the first connected game controller in
// windowed runs (SDL's game controller subsystem starts at the first vibration); headless runs
// and runs without a controller play nothing. Requests a phone would refuse (negative timings,
// amplitudes out of 0..255, mismatched arrays, a repeat index outside the timings) play nothing
// and raise nothing, so designer data can never fail a cut.
class VibrateControllerStandIn final : public engine::NativeClass {
public:
    static constexpr std::string_view ClassName = "com.example.vibratecontroller.VibrateController";
    static constexpr size_t MaxRecordedCalls = 1024;

    // Registers the stand-in as a plug-in class of every bridge made from now on; the stand-in
    // of a headless engine never drives a controller. Safe to call more than once.
    static void Register();

    // rumble: whether vibrations may drive a game controller (false in headless runs).
    explicit VibrateControllerStandIn(bool rumble);
    ~VibrateControllerStandIn() override;

    // The stand-in registered on the current engine's bridge. A programmer error when the class
    // name was given to another class, or the stand-in was never registered.
    static VibrateControllerStandIn& Current();

    // Answers of the objects; change them before the objects are asked.
    VibrateControllerAnswers& Answers() { return answers_; }
    const std::deque<JavaCallRecord>& Calls() const { return calls_; }
    // The calls as text, one per call (JavaCallRecord::ToString).
    std::vector<std::string> CallLines() const;
    void ClearCalls() { calls_.clear(); }

    void Tick(float unscaledSeconds) override;
    // Stops the rumble and closes the controller; later vibrations are recorded and play nothing.
    void Shutdown() override;

    // ---- used by the plug-in's objects ----
    void Record(std::string method, std::vector<engine::JavaValue> arguments);
    engine::ControllerRumble* Rumble();

private:
    VibrateControllerAnswers answers_;
    std::deque<JavaCallRecord> calls_;
    bool rumbleAllowed_;
    std::unique_ptr<engine::ControllerRumble> rumble_;
};

} // namespace Additions
