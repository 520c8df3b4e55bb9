#include <gtest/gtest.h>

#include "Additions/VibrateControllerStandIn.h"
#include "GameTestEngine.h"
#include "RegisterPluginStandIns.h"
#include "WithPluginStandIns.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/JavaClass.h"

using Additions::VibrateControllerStandIn;
using engine::JavaBridge;
using engine::JavaClass;
using engine::JavaKind;
using engine::JavaObject;
using engine::JavaValue;
using Lines = std::vector<std::string>;

namespace {

struct VibrateControllerStandInTest : ::testing::Test {
    WithPluginStandIns standIns;
    GameTestEngine engine;
    JavaObject activity =
        JavaClass(JavaBridge::PlayerClassName).GetStatic<JavaObject>(JavaBridge::CurrentActivityField);
    VibrateControllerStandIn& standIn = VibrateControllerStandIn::Current();
};

// The answers are typed: asking for the wrong return type would not exercise the same bridge
// conversion as the game.
TEST_F(VibrateControllerStandInTest, AnswersAsAPhoneWithEveryCapability) {
    JavaObject plugin = JavaObject::New(VibrateControllerStandIn::ClassName, activity);
    for (const char* question : {"HasVibrator", "HasAmplitudeControl", "IsVibrationEffectsSupported",
                                 "IsPredefinedEffectsSupported", "IsCompositionsSupported"})
        EXPECT_TRUE(plugin.Call<bool>(question)) << question;
    // Comparing an optional with a plain vector is false when the optional is empty, so a null
    // array from the bridge fails the expectation instead of throwing.
    EXPECT_EQ(plugin.Call<std::optional<std::vector<int32_t>>>("EffectSupported"), (std::vector<int32_t>{1, 1, 1, 1}));
    EXPECT_EQ(plugin.Call<std::optional<std::vector<bool>>>("PrimitivesSupported"),
              (std::vector<bool>{true, true, true, true, true}));
}

// The capture starts after the fixture has built its engine, so only lines logged during the
// plugin calls can fail the final check.
TEST_F(VibrateControllerStandInTest, RecordsEveryCallWithItsArgumentsAndLogsNothing) {
    engine::LogCapture log;
    JavaObject plugin = JavaObject::New(VibrateControllerStandIn::ClassName, activity);
    // The integer widths are spelled out because they select the Java type: int64_t is recorded as
    // long and int32_t as int, and the expected lines name both.
    plugin.Call("Vibrate", int64_t{250}, int32_t{-1});
    plugin.Call("VibratePredefined", int32_t{5});
    plugin.Call("VibrateWaveform", std::vector<int64_t>{0, 60, 40, 60}, std::vector<int32_t>{0, 255, 0, 128},
                int32_t{-1});
    // This is the two-argument form without amplitudes; the record has to keep it distinct from
    // the three-argument form above.
    plugin.Call("VibrateWaveform", std::vector<int64_t>{0, 60}, int32_t{0});
    plugin.Call("VibrateComposition", std::vector<int32_t>{1, 4, 7});
    plugin.Call("Cancel");
    EXPECT_EQ(standIn.CallLines(), (Lines{
                                       "<init>(Object com.tarn.engine.Activity)",
                                       "Vibrate(long 250, int -1)",
                                       "VibratePredefined(int 5)",
                                       "VibrateWaveform(long[] {0, 60, 40, 60}, int[] {0, 255, 0, 128}, int -1)",
                                       "VibrateWaveform(long[] {0, 60}, int 0)",
                                       "VibrateComposition(int[] {1, 4, 7})",
                                       "Cancel()",
                                   }));
    // The text line shows only the activity's class, so identity is checked separately: the
    // constructor must have received this very object.
    EXPECT_TRUE(standIn.Calls().front().arguments[0].IsSameObject(JavaValue(activity)));
    EXPECT_TRUE(log.Lines().empty());
}

// The bad requests are, in order: no timings, a negative timing, a repeat index of 7 into two
// entries, one amplitude for two timings, a null array, and an amplitude of 900 where Android's
// scale ends at 255.
TEST_F(VibrateControllerStandInTest, RequestsAPhoneWouldRefuseAreRecordedAndRaiseNothing) {
    JavaObject plugin = JavaObject::New(VibrateControllerStandIn::ClassName, activity);
    EXPECT_NO_THROW(plugin.Call("VibrateWaveform", std::vector<int64_t>{}, int32_t{-1}));
    EXPECT_NO_THROW(plugin.Call("VibrateWaveform", std::vector<int64_t>{-5, 10}, int32_t{-1}));
    EXPECT_NO_THROW(plugin.Call("VibrateWaveform", std::vector<int64_t>{0, 10}, int32_t{7}));
    EXPECT_NO_THROW(plugin.Call("VibrateWaveform", std::vector<int64_t>{0, 10}, std::vector<int32_t>{1}, int32_t{-1}));
    EXPECT_NO_THROW(plugin.Call("VibrateWaveform", JavaValue::Null(JavaKind::LongArray), int32_t{-1}));
    EXPECT_NO_THROW(plugin.Call("Vibrate", int64_t{100}, int32_t{900}));
    // Six requests and the constructor make seven records, so none of the bad ones was dropped.
    EXPECT_EQ(standIn.Calls().size(), 7u);
}

TEST_F(VibrateControllerStandInTest, TheRecordKeepsTheMostRecentCalls) {
    JavaObject plugin = JavaObject::New(VibrateControllerStandIn::ClassName, activity);
    // With the constructor this makes MaxRecordedCalls + 2 calls, two more than fit, so the
    // constructor's record and the first Cancel are pushed out.
    for (size_t i = 0; i < VibrateControllerStandIn::MaxRecordedCalls + 1; ++i) plugin.Call("Cancel");
    EXPECT_EQ(standIn.Calls().size(), VibrateControllerStandIn::MaxRecordedCalls);
    EXPECT_EQ(standIn.Calls().front().method, "Cancel") << "the constructor's record was the oldest";
}

// A windowed run starts SDL's controller subsystem at the first vibration; with no controller
// connected nothing plays and nothing is printed.
TEST(VibrateControllerStandInWindowedTest, VibratesSilentlyWithoutAController) {
    RegisterPluginStandIns();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    {
        // The inner scope destroys the engine before the captured output is read, so anything
        // printed during shutdown counts too.
        engine::EngineSettings settings;
        settings.headless = false;
        GameTestEngine engine(settings);
        JavaObject activity =
            JavaClass(JavaBridge::PlayerClassName).GetStatic<JavaObject>(JavaBridge::CurrentActivityField);
        JavaObject plugin = JavaObject::New(VibrateControllerStandIn::ClassName, activity);
        plugin.Call("VibrateWaveform", std::vector<int64_t>{0, 40, 40, 40}, int32_t{0});
        engine.RunFrames(10);
        plugin.Call("VibrateComposition", std::vector<int32_t>{1, 4, 5, 6, 7});
        engine.RunFrames(10);
        plugin.Call("Cancel");
        // The constructor, the waveform, the composition and the cancel make four. The frames run
        // in between add no records.
        EXPECT_EQ(VibrateControllerStandIn::Current().Calls().size(), 4u);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

} // namespace
