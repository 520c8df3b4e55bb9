#include "Additions/VibrateControllerStandIn.h"

#include "Tarn/Vibrator/Vibrator.h"
#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/platform/JavaBridge.h"

namespace Additions {

using Tarn::Vibrator::Vibrator;

static_assert(VibrateControllerStandIn::ClassName == Vibrator::PluginClassName,
              "the stand-in answers for the class the game's vibrator makes");

namespace {

using engine::ControllerRumble;
using engine::JavaObject;
using engine::JavaValue;
using engine::NativeObject;
using Segment = ControllerRumble::Segment;
using Pattern = std::vector<Segment>;

// The strength of the phone's default amplitude, and of Android's amplitude scale 1..255.
constexpr uint16_t kDefaultStrength = 0xC000;
constexpr int32_t kDefaultAmplitude = -1;
// Multiplying by 257 spreads 0..255 exactly over 0..65535: 128 gives 32896 and 255 gives 65535.
// Callers check ValidAmplitude first, as the cast would wrap larger values.
uint16_t Strength(int32_t amplitude) {
    return amplitude == kDefaultAmplitude ? kDefaultStrength : static_cast<uint16_t>(amplitude * 257);
}
// Zero is valid: in a waveform it makes a silent segment.
bool ValidAmplitude(int32_t amplitude) {
    return amplitude == kDefaultAmplitude || (amplitude >= 0 && amplitude <= 255);
}
float Seconds(int64_t milliseconds) { return static_cast<float>(milliseconds) / 1000.0f; }

// A rise or fall as a few steps of growing or shrinking strength.
void Ramp(Pattern& out, float seconds, bool rising, int steps) {
    // A rise of 0.15 s in 5 steps gives segments of 0.03 s at 0.2, 0.4, 0.6, 0.8 and 1.0 of full
    // strength. A fall runs the same levels backwards, so it ends at 0.2 and not at silence.
    for (int i = 0; i < steps; ++i) {
        const float t = static_cast<float>(rising ? i + 1 : steps - i) / static_cast<float>(steps);
        out.push_back({seconds / static_cast<float>(steps), static_cast<uint16_t>(t * 0xFFFF)});
    }
}

// The predefined effects (VibrationEffect values) as the stand-in plays them.
Pattern EffectPattern(int32_t effect) {
    // An unknown effect gives an empty pattern, which Play ignores.
    switch (effect) {
    case 0: return {{0.02f, 0xC000}};                              // click
    case 1: return {{0.02f, 0xC000}, {0.08f, 0}, {0.02f, 0xC000}}; // double click
    case 2: return {{0.01f, 0x6000}};                              // tick
    case 5: return {{0.04f, 0xFFFF}};                              // heavy click
    default: return {};
    }
}

// The composition primitives (CompositionPrimitiveId values).
void AppendPrimitive(Pattern& out, int32_t primitive) {
    // An unknown primitive adds nothing, so the rest of its composition still plays.
    switch (primitive) {
    case 1: out.push_back({0.02f, 0xC000}); break; // click
    case 4: Ramp(out, 0.15f, true, 5); break;      // quick rise
    case 5: Ramp(out, 0.40f, true, 8); break;      // slow rise
    case 6: Ramp(out, 0.15f, false, 5); break;     // quick fall
    case 7: out.push_back({0.01f, 0x6000}); break; // tick
    default: break;
    }
}

// One object of the plug-in class. Each method records its call first, then answers or plays.
class VibrateControllerObject final : public NativeObject {
public:
    VibrateControllerObject(VibrateControllerStandIn& standIn, JavaObject activity)
        : standIn_(standIn), activity_(std::move(activity)) {}

    bool HasVibrator() { return Note("HasVibrator").hasVibrator; }
    bool HasAmplitudeControl() { return Note("HasAmplitudeControl").hasAmplitudeControl; }
    bool IsVibrationEffectsSupported() { return Note("IsVibrationEffectsSupported").isVibrationEffectsSupported; }
    bool IsPredefinedEffectsSupported() { return Note("IsPredefinedEffectsSupported").isPredefinedEffectsSupported; }
    bool IsCompositionsSupported() { return Note("IsCompositionsSupported").isCompositionsSupported; }
    std::optional<std::vector<int32_t>> EffectSupported() { return Note("EffectSupported").effectSupported; }
    std::optional<std::vector<bool>> PrimitivesSupported() { return Note("PrimitivesSupported").primitivesSupported; }

    void Vibrate(int64_t milliseconds, int32_t amplitude) {
        // The call is recorded before its values are checked. Vibrate(50, 128) then plays one
        // segment of 0.05 s at strength 32896, with repeat -1, Android's value for no repeat.
        Note("Vibrate", {milliseconds, amplitude});
        if (milliseconds > 0 && ValidAmplitude(amplitude)) Play({{Seconds(milliseconds), Strength(amplitude)}}, -1);
    }

    void VibratePredefined(int32_t effect) {
        Note("VibratePredefined", {effect});
        Play(EffectPattern(effect), -1);
    }

    void VibrateWaveformAmplitudes(std::optional<std::vector<int64_t>> timings,
                                   std::optional<std::vector<int32_t>> amplitudes, int32_t repeat) {
        Note("VibrateWaveform", {timings, amplitudes, repeat});
        // Each timing needs its own amplitude, so missing or unequal arrays are refused before the
        // loop indexes both.
        if (!timings || !amplitudes || timings->size() != amplitudes->size()) return;
        Pattern pattern;
        for (size_t i = 0; i < timings->size(); ++i) {
            // One bad entry refuses the whole waveform: nothing has been played yet, as the
            // pattern is still local. A timing of 0 is accepted.
            if ((*timings)[i] < 0 || !ValidAmplitude((*amplitudes)[i])) return;
            pattern.push_back({Seconds((*timings)[i]), Strength((*amplitudes)[i])});
        }
        Play(std::move(pattern), repeat);
    }

    // Timings alternate between off and on, starting with off, as on the phone.
    void VibrateWaveform(std::optional<std::vector<int64_t>> timings, int32_t repeat) {
        Note("VibrateWaveform", {timings, repeat});
        if (!timings) return;
        Pattern pattern;
        for (size_t i = 0; i < timings->size(); ++i) {
            if ((*timings)[i] < 0) return;
            // Odd entries are the "on" ones: {0, 60} becomes 0 s of silence and then 0.06 s at the
            // default strength.
            pattern.push_back({Seconds((*timings)[i]), i % 2 ? kDefaultStrength : uint16_t{0}});
        }
        Play(std::move(pattern), repeat);
    }

    void VibrateComposition(std::optional<std::vector<int32_t>> primitives) {
        Note("VibrateComposition", {primitives});
        if (!primitives) return;
        Pattern pattern;
        // Primitives follow each other without a gap: {1, 4} gives one click segment and five rise
        // segments, 0.17 s in all.
        for (int32_t p : *primitives) AppendPrimitive(pattern, p);
        Play(std::move(pattern), -1);
    }

    void Cancel() {
        Note("Cancel");
        if (auto* rumble = standIn_.Rumble()) rumble->Stop();
    }

private:
    // Returns the answers by reference after recording, so a query can record and read its field
    // in one expression, and a change to the answers shows at the next query.
    const VibrateControllerAnswers& Note(std::string method, std::vector<JavaValue> arguments = {}) {
        standIn_.Record(std::move(method), std::move(arguments));
        return standIn_.Answers();
    }
    void Play(Pattern pattern, int32_t repeat) {
        // Returning here leaves a vibration that is already playing untouched and does not create
        // the rumble.
        if (pattern.empty()) return;
        if (auto* rumble = standIn_.Rumble()) rumble->Play(std::move(pattern), repeat);
    }

    VibrateControllerStandIn& standIn_;
    JavaObject activity_; // the phone's plug-in keeps its activity; so does the stand-in
};

} // namespace

std::string JavaCallRecord::ToString() const {
    std::string out = method + "(";
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (i) out += ", ";
        out += arguments[i].ToString();
    }
    return out + ")";
}

VibrateControllerStandIn::VibrateControllerStandIn(bool rumble)
    : NativeClass(std::string(ClassName)), rumbleAllowed_(rumble) {
    using O = VibrateControllerObject;
    AddConstructor<JavaObject>([this](JavaObject activity) -> std::unique_ptr<NativeObject> {
        // Has to come before the next line, which moves the activity away.
        Record("<init>", {JavaValue(activity)});
        return std::make_unique<O>(*this, std::move(activity));
    });
    AddMethod("HasVibrator", &O::HasVibrator);
    AddMethod("HasAmplitudeControl", &O::HasAmplitudeControl);
    AddMethod("IsVibrationEffectsSupported", &O::IsVibrationEffectsSupported);
    AddMethod("IsPredefinedEffectsSupported", &O::IsPredefinedEffectsSupported);
    AddMethod("IsCompositionsSupported", &O::IsCompositionsSupported);
    AddMethod("EffectSupported", &O::EffectSupported);
    AddMethod("PrimitivesSupported", &O::PrimitivesSupported);
    AddMethod("Vibrate", &O::Vibrate);
    AddMethod("VibratePredefined", &O::VibratePredefined);
    // Java has two overloads of this name, told apart by their parameters. The C++ methods have
    // different names, so each can be named here without a cast.
    AddMethod("VibrateWaveform", &O::VibrateWaveformAmplitudes);
    AddMethod("VibrateWaveform", &O::VibrateWaveform);
    AddMethod("VibrateComposition", &O::VibrateComposition);
    AddMethod("Cancel", &O::Cancel);
}

VibrateControllerStandIn::~VibrateControllerStandIn() = default;

void VibrateControllerStandIn::Register() {
    engine::JavaBridge::RegisterPluginClass(std::string(ClassName), [](engine::Engine& engine) {
        return std::make_shared<VibrateControllerStandIn>(!engine.Settings().headless);
    });
}

VibrateControllerStandIn& VibrateControllerStandIn::Current() {
    engine::JavaBridge& bridge = engine::Engine::Current().System<engine::JavaBridge>();
    // Null covers two cases, a different class under this name and no class at all; the plain Find
    // below tells them apart for the message.
    if (auto* standIn = bridge.FindAs<VibrateControllerStandIn>(ClassName)) return *standIn;
    const std::string message =
        "java bridge: " + std::string(ClassName) +
        (bridge.Find(ClassName) ? " is registered as another class on this engine's bridge; read that class's own "
                                  "record instead of the stand-in's"
                                : " has no stand-in on this engine's bridge; call VibrateControllerStandIn::Register() "
                                  "before the engine is made");
    BW_ASSERT(false, message);
    throw engine::ProgrammerError(message);
}

std::vector<std::string> VibrateControllerStandIn::CallLines() const {
    std::vector<std::string> lines;
    lines.reserve(calls_.size());
    for (auto& c : calls_) lines.push_back(c.ToString());
    return lines;
}

void VibrateControllerStandIn::Record(std::string method, std::vector<JavaValue> arguments) {
    // The oldest call is dropped before the new one is added, so the record stays at its limit
    // instead of growing through a long run.
    if (calls_.size() == MaxRecordedCalls) calls_.pop_front();
    calls_.push_back({std::move(method), std::move(arguments)});
}

// Made on first request and then reused. Null means that rumble is not allowed, so each caller
// tests the result.
ControllerRumble* VibrateControllerStandIn::Rumble() {
    if (!rumbleAllowed_) return nullptr;
    if (!rumble_) rumble_ = std::make_unique<ControllerRumble>();
    return rumble_.get();
}

void VibrateControllerStandIn::Shutdown() {
    rumble_.reset();
    // Without this, the next vibration would make a new rumble through Rumble() after the
    // shutdown.
    rumbleAllowed_ = false;
}

void VibrateControllerStandIn::Tick(float unscaledSeconds) {
    // Reads the member directly instead of calling Rumble(), so ticking does not create a rumble
    // that no request has needed.
    if (rumble_) rumble_->Tick(unscaledSeconds);
}

} // namespace Additions
