/*
 * Drives the VibratorController panel through its widgets while a recording plug-in notes the
 * calls that reach it. The fixture builds the panel, wires its fields and runs one frame, in which
 * the panel writes its device report to the console. After that, text enters through the field's
 * end-edit event, is split into timings and counted errors, and a press of the play button either
 * forwards the timings to the plug-in or is refused. Answers that should appear in the report have
 * to be set before Make(), because the report is already written when it returns.
 */
#include <gtest/gtest.h>

#include "Additions/VibrateControllerStandIn.h"
#include "GameTestEngine.h"
#include "Tarn/Vibrator/Vibrator.h"
#include "Tarn/Vibrator/VibratorController.h"
#include "WithPluginStandIns.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using Additions::VibrateControllerStandIn;
using Tarn::Vibrator::Vibrator;
using Tarn::Vibrator::VibratorController;
using Lines = std::vector<std::string>;

namespace {

// The expected text is built at run time, since type, model and name depend on the machine that
// runs the tests. Each full report starts with these three lines.
std::string DeviceLines() {
    return "[DEVICE] Type: " + engine::SystemInfo::DeviceType() +
           "\n[DEVICE] Model: " + engine::SystemInfo::DeviceModel() +
           "\n[DEVICE] Name: " + engine::SystemInfo::DeviceName();
}

// Members are constructed in the order they are declared, so the log capture is in place first,
// and the plug-in reference is taken only after standIns and the engine exist. The widget pointers
// stay null until Make() fills them, so a test must call it before it uses any of them.
struct VibratorControllerTest : ::testing::Test {
    engine::LogCapture quiet;
    WithPluginStandIns standIns;
    GameTestEngine engine;
    VibrateControllerStandIn& plugin = VibrateControllerStandIn::Current();
    engine::Text* console = nullptr;
    engine::InputField* field = nullptr;
    engine::Toggle* repeat = nullptr;
    engine::Button* play = nullptr;
    engine::Button* cancel = nullptr;
    VibratorController* panel = nullptr;

    // canVibrate is static and outlives a test. It is set before and again after each one, so a
    // test that turns it off cannot change the result of another.
    VibratorControllerTest() { Vibrator::canVibrate = true; }
    ~VibratorControllerTest() override { Vibrator::canVibrate = true; }

    // The panel with its widgets, after its first frame.
    VibratorController& Make() {
        auto& root = engine.CreateObject("Panel");
        console = &engine.CreateObject("Console", &root).AddComponent<engine::Text>();
        field = &engine.CreateObject("Timings", &root).AddComponent<engine::InputField>();
        repeat = &engine.CreateObject("Repeat", &root).AddComponent<engine::Toggle>();
        // The toggle starts switched off, so a plain press of play means playing once, and no
        // listener hears of the change.
        repeat->SetIsOnWithoutNotify(false);
        play = &engine.CreateObject("Play", &root).AddComponent<engine::Button>();
        cancel = &engine.CreateObject("Cancel", &root).AddComponent<engine::Button>();
        panel = &root.AddComponent<VibratorController>();
        // The vibrator sits on its own object outside the panel. It and the widgets are assigned
        // before the first frame runs, because the panel uses them in that frame to write its
        // report.
        panel->vibrator = &engine.CreateObject("Vibrator").AddComponent<Vibrator>();
        panel->console = console;
        panel->timingsField = field;
        panel->repeat = repeat;
        panel->play = play;
        panel->cancel = cancel;
        engine.RunFrames(1);
        // Creating the vibrator and writing the report both call the plug-in. Those calls are
        // dropped here so that the tests see only the ones they cause themselves.
        plugin.ClearCalls();
        return *panel;
    }
    // Raises the end-edit event directly with the given text, which is how the panel hears that
    // the user has finished typing.
    void Type(const std::string& timings) { field->onEndEdit.Raise(timings); }
};

// The comparison covers the whole console text, including tabs and spaces, so any change to the
// layout of the report has to be repeated here.
TEST_F(VibratorControllerTest, TheReportListsTheDeviceEveryAnswerAndBothTables) {
    Make();
    EXPECT_EQ(console->GetText(), DeviceLines() + "\n[Vibrator] HasVibrator: True"
                                                  "\n[Vibrator] HasAmplitudeControl: True"
                                                  "\n[Vibrator] IsVibrationEffectsSupported: True"
                                                  "\n[Vibrator] IsPredefinedEffectsSupported: True"
                                                  "\n[Vibrator] IsCompositionsSupported: True"
                                                  "\n[Vibrator] Effects support:"
                                                  "\n\t EFFECT_CLICK \t| VIBRATION_EFFECT_SUPPORT_YES"
                                                  "\n\t EFFECT_DOUBLE_CLICK \t| VIBRATION_EFFECT_SUPPORT_YES"
                                                  "\n\t EFFECT_TICK \t| VIBRATION_EFFECT_SUPPORT_YES"
                                                  "\n\t EFFECT_HEAVY_CLICK \t| VIBRATION_EFFECT_SUPPORT_YES"
                                                  "\n[Vibrator] Primitives support:"
                                                  "\n\t PRIMITIVE_CLICK \t| True"
                                                  "\n\t PRIMITIVE_QUICK_RISE \t| True"
                                                  "\n\t PRIMITIVE_SLOW_RISE \t| True"
                                                  "\n\t PRIMITIVE_QUICK_FALL \t| True"
                                                  "\n\t PRIMITIVE_TICK \t| True");
}

TEST_F(VibratorControllerTest, APluginWithoutEffectArraysShowsNoneUnderBothHeadings) {
    // An absent array, given as nullopt, prints NONE under its heading. HasVibrator turns to False
    // through the static switch alone, as the plug-in's own answer to that question is left as it
    // was.
    auto& answers = plugin.Answers();
    answers.hasAmplitudeControl = false;
    answers.isCompositionsSupported = false;
    answers.effectSupported = std::nullopt;
    answers.primitivesSupported = std::nullopt;
    Vibrator::canVibrate = false;
    Make();
    EXPECT_EQ(console->GetText(), DeviceLines() + "\n[Vibrator] HasVibrator: False"
                                                  "\n[Vibrator] HasAmplitudeControl: False"
                                                  "\n[Vibrator] IsVibrationEffectsSupported: True"
                                                  "\n[Vibrator] IsPredefinedEffectsSupported: True"
                                                  "\n[Vibrator] IsCompositionsSupported: False"
                                                  "\n[Vibrator] Effects support:\n\tNONE"
                                                  "\n[Vibrator] Primitives support:\n\tNONE");
}

TEST_F(VibratorControllerTest, MixedAndShortAnswersPrintEachEntryByNameAndMissingOnesAsMissing) {
    // Three answers for four effects: 0 and 2 print as the names for unknown and no, 9 has no name
    // and prints as the bare number, and the fourth effect has no answer and prints as missing.
    plugin.Answers().effectSupported = std::vector<int32_t>{0, 2, 9};
    plugin.Answers().primitivesSupported = std::vector<bool>{true, false, true, false, true};
    Make();
    const std::string text = console->GetText();
    EXPECT_NE(text.find("\n[Vibrator] Effects support:"
                        "\n\t EFFECT_CLICK \t| VIBRATION_EFFECT_SUPPORT_UNKNOWN"
                        "\n\t EFFECT_DOUBLE_CLICK \t| VIBRATION_EFFECT_SUPPORT_NO"
                        "\n\t EFFECT_TICK \t| 9"
                        "\n\t EFFECT_HEAVY_CLICK \t| (missing)"
                        "\n[Vibrator] Primitives support:"
                        "\n\t PRIMITIVE_CLICK \t| True\n\t PRIMITIVE_QUICK_RISE \t| False"),
              std::string::npos)
        << text;
}

// The toggle is read at the moment of the press. The last argument is the index at which the
// waveform repeats: -1 plays it once, and 0 starts it again from its first timing.
TEST_F(VibratorControllerTest, CleanTimingsPlayOnceOrRepeatingFromTheStart) {
    Make();
    const std::string report = console->GetText();
    Type("0,200,100,200");
    EXPECT_EQ(panel->Timings(), (std::vector<int64_t>{0, 200, 100, 200}));
    EXPECT_EQ(panel->ParseErrors(), 0);
    play->Press();
    repeat->SetIsOn(true);
    play->Press();
    cancel->Press();
    EXPECT_EQ(plugin.CallLines(), (Lines{"VibrateWaveform(long[] {0, 200, 100, 200}, int -1)",
                                         "VibrateWaveform(long[] {0, 200, 100, 200}, int 0)", "Cancel()"}));
    EXPECT_EQ(console->GetText(), report) << "a clean edit and plays add nothing to the console";
}

TEST_F(VibratorControllerTest, JunkPiecesAreReportedCountedLeftZeroAndBlockPlayUntilACleanEdit) {
    Make();
    const std::string report = console->GetText();
    // The commas give three pieces: "100", an empty one and "abc". A piece that fails keeps its
    // place as 0, so the list stays three long while the error count goes to 2.
    Type("100,,abc");
    EXPECT_EQ(panel->Timings(), (std::vector<int64_t>{100, 0, 0}));
    EXPECT_EQ(panel->ParseErrors(), 2);
    play->Press();
    // The empty piece is reported too, which is why the first error line ends right after "parse
    // ". The refused play adds the last line, with the count.
    EXPECT_EQ(console->GetText(), report + "\n[ERROR] Can't parse \n[ERROR] Can't parse abc"
                                           "\n[ERROR] Can't play having 2 parse errors");
    EXPECT_TRUE(plugin.CallLines().empty());

    // Blanks and tabs around a piece are ignored. The new edit replaces the timings and starts the
    // error count again from 0, which is what lets play through.
    Type(" 50 ,\t60");
    EXPECT_EQ(panel->ParseErrors(), 0);
    play->Press();
    EXPECT_EQ(plugin.CallLines(), (Lines{"VibrateWaveform(long[] {50, 60}, int -1)"}));
}

// A piece may have blanks around it and one leading sign. The limits are exact: 2147483647 is read
// and 2147483648 is not. Fractions, inner blanks, hexadecimal notation and a lone or doubled sign
// are refused as well.
TEST_F(VibratorControllerTest, PiecesOutsideTheSignedThirtyTwoBitRangeAreParseErrors) {
    struct Case {
        const char* piece;
        // An empty optional means the piece is refused; 0 could not say that, because it is a
        // valid timing.
        std::optional<int32_t> parsed;
    };
    const Case cases[] = {
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"-2147483648", INT32_MIN},
        {"-2147483649", std::nullopt},
        {"9999999999", std::nullopt},
        {"+7", 7},
        {" 12 ", 12},
        {"1.5", std::nullopt},
        {"1 2", std::nullopt},
        {"0x10", std::nullopt},
        {"-", std::nullopt},
        {"++1", std::nullopt},
        {"+-5", std::nullopt}, // a sign once
        {"-+5", std::nullopt},
        {"--5", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(VibratorController::ParseInt32(c.piece), c.parsed) << '"' << c.piece << '"';

    Make();
    // 3000000000 would fit the 64-bit elements of the timing list, but each piece is read as a
    // 32-bit number first, so it counts as an error and leaves 0 in its place.
    Type("100,3000000000");
    EXPECT_EQ(panel->Timings(), (std::vector<int64_t>{100, 0}));
    EXPECT_EQ(panel->ParseErrors(), 1);
}

// Timings() holds no list at all until the first edit, which differs from an empty list, and play
// then makes no call.
TEST_F(VibratorControllerTest, PlayBeforeAnyTimingsWereTypedPlaysNothing) {
    Make();
    play->Press();
    EXPECT_TRUE(plugin.CallLines().empty());
    EXPECT_FALSE(panel->Timings().has_value());
}

TEST_F(VibratorControllerTest, ADestroyedPanelNoLongerHearsTheFieldOrTheButtons) {
    Make();
    // Only the panel component is destroyed; the field and the buttons live on. A listener left on
    // them would later call into a panel that is gone. The frame that follows lets the destruction
    // finish before the check.
    engine.Destroy(*panel);
    engine.RunFrames(1);
    EXPECT_FALSE(play->onClick.HasListeners());
    EXPECT_FALSE(cancel->onClick.HasListeners());
    EXPECT_FALSE(field->onEndEdit.HasListeners());
}

} // namespace
