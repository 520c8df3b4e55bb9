#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Tarn/Vibrator/Vibrator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class InputField;
class Text;
class Toggle;
} // namespace engine

namespace Tarn::Vibrator {

// An on-screen panel for trying vibration patterns on a device: prints what the device and the
// vibrator plug-in report, parses a comma-separated list of timings typed into its field, plays
// them as a waveform once or repeating, and cancels a running vibration. A developer tool.
//
// Play before any timings were typed plays nothing (there is no pattern yet).
class VibratorController final : public engine::Component {
public:
    static constexpr std::string_view RegisteredName = "VibratorController";
    engine::Ref<Tarn::Vibrator::Vibrator> vibrator;
    engine::Ref<engine::Text> console;
    engine::Ref<engine::InputField> timingsField;
    engine::Ref<engine::Toggle> repeat;
    engine::Ref<engine::Button> play;
    engine::Ref<engine::Button> cancel;

    const std::optional<std::vector<int64_t>>& Timings() const { return timings; }
    int32_t ParseErrors() const { return parseErrors; }

    void TimingsEditHandler(const std::string& value);
    void TestWaveForm();
    void CancelHandler();
    void TestVibrate() {}
    void TestEffect() {}
    void TestComposition() {}

    // The report of the device and the plug-in, as the panel prints it.
    static std::string Report(Tarn::Vibrator::Vibrator& vibrator);
    // A signed 32-bit decimal integer (one sign at most, + or -) with white space around it allowed;
    // nothing otherwise.
    static std::optional<int32_t> ParseInt32(std::string_view piece);

    void Started() override;
    void Destroyed() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void Append(const std::string& line);

    std::optional<std::vector<int64_t>> timings;
    int32_t parseErrors = 0;
};

} // namespace Tarn::Vibrator
