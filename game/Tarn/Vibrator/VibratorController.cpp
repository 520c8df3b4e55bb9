/*
 * Drives a panel for trying vibration patterns. Started() prints the report and connects the field
 * and buttons, and Destroyed() disconnects them. Ending an edit of the field turns its text into
 * timings and an error count; the play button reads both and either refuses with a message or
 * hands the pattern to the vibrator. References to the scene's parts are tested before use, so a
 * panel with some of them unset still runs the rest.
 */
#include "Tarn/Vibrator/VibratorController.h"

#include <charconv>
#include <limits>

#include "engine/io/FieldVisitor.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace Tarn::Vibrator {
namespace {

// The switch has no default, and a value outside the enumeration falls through to its number: 3
// gives "3".
std::string Name(VibrationEffect e) {
    switch (e) {
    case VibrationEffect::EFFECT_CLICK: return "EFFECT_CLICK";
    case VibrationEffect::EFFECT_DOUBLE_CLICK: return "EFFECT_DOUBLE_CLICK";
    case VibrationEffect::EFFECT_TICK: return "EFFECT_TICK";
    case VibrationEffect::EFFECT_HEAVY_CLICK: return "EFFECT_HEAVY_CLICK";
    }
    return std::to_string(static_cast<int32_t>(e));
}

std::string Name(CompositionPrimitiveId p) {
    switch (p) {
    case CompositionPrimitiveId::PRIMITIVE_CLICK: return "PRIMITIVE_CLICK";
    case CompositionPrimitiveId::PRIMITIVE_QUICK_RISE: return "PRIMITIVE_QUICK_RISE";
    case CompositionPrimitiveId::PRIMITIVE_SLOW_RISE: return "PRIMITIVE_SLOW_RISE";
    case CompositionPrimitiveId::PRIMITIVE_QUICK_FALL: return "PRIMITIVE_QUICK_FALL";
    case CompositionPrimitiveId::PRIMITIVE_TICK: return "PRIMITIVE_TICK";
    }
    return std::to_string(static_cast<int32_t>(p));
}

// An undefined value prints as its number, as enumerations do.
std::string Name(VibrationEffectSupport s) {
    switch (s) {
    case VibrationEffectSupport::VIBRATION_EFFECT_SUPPORT_UNKNOWN: return "VIBRATION_EFFECT_SUPPORT_UNKNOWN";
    case VibrationEffectSupport::VIBRATION_EFFECT_SUPPORT_YES: return "VIBRATION_EFFECT_SUPPORT_YES";
    case VibrationEffectSupport::VIBRATION_EFFECT_SUPPORT_NO: return "VIBRATION_EFFECT_SUPPORT_NO";
    }
    return std::to_string(static_cast<int32_t>(s));
}

std::string Name(bool b) { return b ? "True" : "False"; }

// Begins with the line break, so rows can be appended straight after a heading or another row.
std::string Row(const std::string& what, const std::string& entry) { return "\n\t " + what + " \t| " + entry; }

// One row per name; a plug-in that answers a shorter array than the platform's list gets
// "(missing)" for the entries it left out instead of a read past its end.
template <class Key, class Entry>
std::string Table(const std::vector<Key>& keys, const std::optional<std::vector<Entry>>& entries) {
    // A null answer prints NONE, while an empty array prints every key as "(missing)".
    if (!entries) return "\n\tNONE";
    std::string text;
    // Keys and entries are paired by index. With four keys and an answer of two entries, the last
    // two rows say "(missing)"; entries beyond the last key are not shown.
    for (size_t i = 0; i < keys.size(); ++i)
        text += Row(Name(keys[i]), i < entries->size() ? Name(static_cast<Entry>((*entries)[i])) : "(missing)");
    return text;
}

bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

} // namespace

void VibratorController::Fields(engine::FieldVisitor& f) {
    f("vibrator", vibrator);
    f("console", console);
    f("timingsField", timingsField);
    f("repeat", repeat);
    f("play", play);
    f("cancel", cancel);
}

// Queries the plug-in live, so an engine::JavaException from one of these calls passes to the
// caller and no text is returned.
std::string VibratorController::Report(Vibrator& v) {
    std::string text = "[DEVICE] Type: " + engine::SystemInfo::DeviceType();
    text += "\n[DEVICE] Model: " + engine::SystemInfo::DeviceModel();
    text += "\n[DEVICE] Name: " + engine::SystemInfo::DeviceName();
    // This line also reads False when the program-wide canVibrate switch is off, even if the
    // plug-in found a vibrator.
    text += "\n[Vibrator] HasVibrator: " + Name(v.HasVibrator());
    text += "\n[Vibrator] HasAmplitudeControl: " + Name(v.HasAmplitudeControl());
    text += "\n[Vibrator] IsVibrationEffectsSupported: " + Name(v.IsVibrationEffectsSupported());
    text += "\n[Vibrator] IsPredefinedEffectsSupported: " + Name(v.IsPredefinedEffectsSupported());
    text += "\n[Vibrator] IsCompositionsSupported: " + Name(v.IsCompositionsSupported());
    text += "\n[Vibrator] Effects support:";
    // The keys must stay in the order in which the plug-in answers, since Table() matches them by
    // position only; reordering them would label the answers wrongly.
    text += Table(std::vector<VibrationEffect>{VibrationEffect::EFFECT_CLICK, VibrationEffect::EFFECT_DOUBLE_CLICK,
                                               VibrationEffect::EFFECT_TICK, VibrationEffect::EFFECT_HEAVY_CLICK},
                  v.EffectSupported());
    text += "\n[Vibrator] Primitives support:";
    text += Table(std::vector<CompositionPrimitiveId>{CompositionPrimitiveId::PRIMITIVE_CLICK,
                                                      CompositionPrimitiveId::PRIMITIVE_QUICK_RISE,
                                                      CompositionPrimitiveId::PRIMITIVE_SLOW_RISE,
                                                      CompositionPrimitiveId::PRIMITIVE_QUICK_FALL,
                                                      CompositionPrimitiveId::PRIMITIVE_TICK},
                  v.PrimitivesSupported());
    return text;
}

void VibratorController::Started() {
    if (console && vibrator) console->SetText(Report(*vibrator));
    if (timingsField) timingsField->onEndEdit.Add(this, &VibratorController::TimingsEditHandler);
    if (play) play->onClick.Add(this, &VibratorController::TestWaveForm);
    if (cancel) cancel->onClick.Add(this, &VibratorController::CancelHandler);
}

// Mirrors Started(): each handler is removed with the same object and method it was added with, so
// the controls do not call into a destroyed panel.
void VibratorController::Destroyed() {
    if (timingsField) timingsField->onEndEdit.Remove(this, &VibratorController::TimingsEditHandler);
    if (play) play->onClick.Remove(this, &VibratorController::TestWaveForm);
    if (cancel) cancel->onClick.Remove(this, &VibratorController::CancelHandler);
}

std::optional<int32_t> VibratorController::ParseInt32(std::string_view piece) {
    while (!piece.empty() && IsWhiteSpace(piece.front())) piece.remove_prefix(1);
    while (!piece.empty() && IsWhiteSpace(piece.back())) piece.remove_suffix(1);
    // One sign at most: from_chars takes a '-' itself, and a '+' is allowed in front of the digits.
    if (!piece.empty() && piece.front() == '+') {
        piece.remove_prefix(1);
        // Without this test "+-5" would be read as -5, because from_chars accepts the minus that
        // remains.
        if (!piece.empty() && piece.front() == '-') return std::nullopt;
    }
    // Refuses a blank piece, a lone "+" and a doubled one such as "++5".
    if (piece.empty() || piece.front() == '+') return std::nullopt;
    int32_t value = 0;
    auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // Both tests are needed: "3000000000" is out of range and sets the error, while "12ms" reads
    // 12 without one but stops before the end.
    if (error != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
    return value;
}

// Replaces the previous pattern and error count entirely. For "0, 200,x" the timings become 0,
// 200, 0 with one error. Empty text still yields one empty piece, so it counts as an error too, as
// does a trailing comma.
void VibratorController::TimingsEditHandler(const std::string& value) {
    parseErrors = 0;
    // The pieces are views into value and are used only within this call.
    std::vector<std::string_view> pieces;
    std::string_view rest = value;
    while (true) {
        const size_t comma = rest.find(',');
        // At the last piece comma is npos, and substr then takes all that remains.
        pieces.push_back(rest.substr(0, comma));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    // Sized in advance so that each number keeps its piece's index; a piece that fails leaves its
    // 0 in place.
    timings = std::vector<int64_t>(pieces.size(), 0);
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (auto parsed = ParseInt32(pieces[i])) {
            (*timings)[i] = *parsed;
            continue;
        }
        Append("\n[ERROR] Can't parse " + std::string(pieces[i]));
        ++parseErrors;
    }
}

void VibratorController::TestWaveForm() {
    // Checked first, because timings then hold a 0 for each failed piece and would play a pattern
    // that was not typed.
    if (parseErrors > 0) {
        Append("\n[ERROR] Can't play having " + std::to_string(parseErrors) + " parse errors");
        return;
    }
    if (!timings || !vibrator) return;
    // Index 0 loops the whole pattern and -1 plays it once, which is also the choice without a
    // toggle. Timings of 0, 200, 100, 300 start at once, vibrate 200 ms, pause 100 ms and vibrate
    // 300 ms.
    vibrator->VibrateWaveform(*timings, repeat && repeat->IsOn() ? 0 : -1);
}

// Leaves the timings alone, so the same pattern can be played again without retyping.
void VibratorController::CancelHandler() {
    if (vibrator) vibrator->Cancel();
}

// Adds to the text already shown, so callers begin their message with a line break. Without a
// console the message is dropped, though parse errors are still counted.
void VibratorController::Append(const std::string& line) {
    if (console) console->SetText(console->GetText() + line);
}

} // namespace Tarn::Vibrator
