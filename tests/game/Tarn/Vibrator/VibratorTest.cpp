/*
 * Checks that the Vibrator component forwards its operations to the Java plug-in by method name,
 * with the right kinds of arguments, and converts the answers back. Creating the component logs a
 * line, constructs the plug-in object with the current activity and asks HasVibrator() once; later
 * questions about it are answered without another call. Most tests read the calls from a shared
 * recording plug-in. Two register a class of their own under the same plug-in name, which they
 * must do before creating the component, to see the order of creation and what a failure looks
 * like to the caller.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "Additions/VibrateControllerStandIn.h"
#include "GameTestEngine.h"
#include "Tarn/Vibrator/Vibrator.h"
#include "WithPluginStandIns.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/JavaClass.h"

using Additions::VibrateControllerStandIn;
using engine::JavaBridge;
using engine::JavaValue;
using Tarn::Vibrator::CompositionPrimitiveId;
using Tarn::Vibrator::VibrationEffect;
using Tarn::Vibrator::VibrationEffectSupport;
using Tarn::Vibrator::Vibrator;
using Lines = std::vector<std::string>;

namespace {

// The plug-in reference comes last because members are constructed in order and it has to be taken
// once standIns and the engine exist.
struct VibratorTest : ::testing::Test {
    engine::LogCapture quiet;
    WithPluginStandIns standIns;
    GameTestEngine engine;
    VibrateControllerStandIn& plugin = VibrateControllerStandIn::Current();

    // The switch is static, so it is put back on before and after each test; one of them turns it
    // off.
    VibratorTest() { Vibrator::canVibrate = true; }
    ~VibratorTest() override { Vibrator::canVibrate = true; }

    // Each call adds a further object with its own component, and each creation makes two plug-in
    // calls: the constructor and HasVibrator(). Tests that count calls clear the list after this.
    Vibrator& Make() { return engine.CreateObject("Vibrator").AddComponent<Vibrator>(); }
    // The calls after the two of creation.
    Lines CallsAfterCreation() const {
        Lines lines = plugin.CallLines();
        lines.erase(lines.begin(), lines.begin() + std::min<size_t>(2, lines.size()));
        return lines;
    }
};

TEST_F(VibratorTest, CreationLogsOnceMakesThePluginWithTheActivityAndAsksHasVibratorOnce) {
    engine::LogCapture log;
    Vibrator& vibrator = Make();
    EXPECT_EQ(log.Lines(), (Lines{"[Vibrator] Creating vibrator object"}));
    EXPECT_EQ(plugin.CallLines(), (Lines{"<init>(Object com.tarn.engine.Activity)", "HasVibrator()"}));

    // The expected activity is looked up as a static field of the player class, and the comparison
    // below is by object identity, as the printed call line shows only the class name.
    auto activity =
        engine::JavaClass(JavaBridge::PlayerClassName).GetStatic<engine::JavaObject>(JavaBridge::CurrentActivityField);
    EXPECT_TRUE(plugin.Calls()[0].arguments[0].IsSameObject(JavaValue(activity)))
        << "the constructor's one argument is the player's current activity";

    // Two questions and three frames leave the list at the two calls of creation, so neither
    // asking nor the passing of frames reaches the plug-in.
    EXPECT_TRUE(vibrator.HasVibrator());
    EXPECT_TRUE(vibrator.HasVibrator());
    engine.RunFrames(3);
    EXPECT_EQ(plugin.CallLines().size(), 2u) << "HasVibrator() answers from what creation asked";
    EXPECT_EQ(log.Lines().size(), 1u);
}

// A Java method is chosen by its name and parameter types, so the expected lines spell out the
// kinds as well as the values: durations go as long, while strengths, ids and repeat indices go as
// int. A wrong kind would look for a different method.
TEST_F(VibratorTest, EachOperationCallsItsMethodByNameWithTheArgumentKindsInOrder) {
    Vibrator& vibrator = Make();
    struct Case {
        std::function<void()> call;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {[&] { vibrator.HasAmplitudeControl(); }, "HasAmplitudeControl()"},
        {[&] { vibrator.IsVibrationEffectsSupported(); }, "IsVibrationEffectsSupported()"},
        {[&] { vibrator.IsPredefinedEffectsSupported(); }, "IsPredefinedEffectsSupported()"},
        {[&] { vibrator.IsCompositionsSupported(); }, "IsCompositionsSupported()"},
        {[&] { vibrator.EffectSupported(); }, "EffectSupported()"},
        {[&] { vibrator.PrimitivesSupported(); }, "PrimitivesSupported()"},
        {[&] { vibrator.Vibrate(250, 128); }, "Vibrate(long 250, int 128)"},
        {[&] { vibrator.VibratePredefined(static_cast<int32_t>(VibrationEffect::EFFECT_HEAVY_CLICK)); },
         "VibratePredefined(int 5)"},
        {[&] {
             // With two lists, the first holds durations and the second the strength for the
             // duration at the same place, so both have four entries here: 60 ms at 255, then 30
             // ms at 0, and so on.
             vibrator.VibrateWaveform({0, 60, 30, 60}, {0, 255, 0, 100}, -1);
         },
         "VibrateWaveform(long[] {0, 60, 30, 60}, int[] {0, 255, 0, 100}, int -1)"},
        {[&] {
             // Without strengths the call goes to the method of the same name that takes two
             // arguments, long[] and int.
             vibrator.VibrateWaveform({0, 40}, -1);
         },
         "VibrateWaveform(long[] {0, 40}, int -1)"},
        {[&] {
             vibrator.VibrateWaveform({0, 200, 100, 200}, 0);
         },
         "VibrateWaveform(long[] {0, 200, 100, 200}, int 0)"},
        {[&] { vibrator.VibrateComposition({}); }, "VibrateComposition(int[] {})"},
        {[&] { vibrator.Cancel(); }, "Cancel()"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // Clearing before each case makes the comparison prove that the operation causes exactly
        // one call. The results of the questions are ignored here, as another test checks their
        // values.
        plugin.ClearCalls();
        cases[i].call();
        EXPECT_EQ(plugin.CallLines(), (Lines{cases[i].expected})) << "case " << i;
    }
}

// The ids travel together in a single int[] argument and not as three arguments. The enum values
// are passed on unchanged, so click, quick rise and tick arrive as 1, 4 and 7.
TEST_F(VibratorTest, ACompositionOfThreePrimitivesIsOneIntArrayOfLengthThree) {
    Vibrator& vibrator = Make();
    plugin.ClearCalls();
    vibrator.VibrateComposition({static_cast<int32_t>(CompositionPrimitiveId::PRIMITIVE_CLICK),
                                 static_cast<int32_t>(CompositionPrimitiveId::PRIMITIVE_QUICK_RISE),
                                 static_cast<int32_t>(CompositionPrimitiveId::PRIMITIVE_TICK)});
    ASSERT_EQ(plugin.Calls().size(), 1u);
    const auto& call = plugin.Calls()[0];
    ASSERT_EQ(call.arguments.size(), 1u);
    EXPECT_EQ(call.arguments[0].AsIntArray(), (std::vector<int32_t>{1, 4, 7}));
}

// Either a false answer or a switch that is off makes HasVibrator() false, but neither stops a
// vibration: VibrateWaveform still reaches the plug-in. Callers who want silence have to check for
// themselves.
TEST_F(VibratorTest, HasVibratorNeedsBothThePluginsAnswerAndTheSwitchWhileVibrationsStillForward) {
    struct Case {
        bool pluginAnswer;
        bool canVibrate;
        bool expected;
    };
    for (const Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        // The answer has to be set before Make(), because the plug-in is asked while the component
        // is created.
        plugin.Answers().hasVibrator = c.pluginAnswer;
        Vibrator::canVibrate = c.canVibrate;
        Vibrator& vibrator = Make();
        // The list is emptied before the question, so the single line expected below also shows
        // that HasVibrator() made no call.
        plugin.ClearCalls();
        EXPECT_EQ(vibrator.HasVibrator(), c.expected) << c.pluginAnswer << c.canVibrate;
        vibrator.VibrateWaveform({0, 50}, -1);
        EXPECT_EQ(plugin.CallLines(), (Lines{"VibrateWaveform(long[] {0, 50}, int -1)"}))
            << c.pluginAnswer << c.canVibrate;
    }
}

TEST_F(VibratorTest, AnswersAreConvertedInThePluginsOrderAndNullStaysNoArray) {
    plugin.Answers().hasAmplitudeControl = false;
    plugin.Answers().isCompositionsSupported = false;
    // The numbers turn into enum values in the same order: 1 is yes, 2 is no and 0 is unknown.
    plugin.Answers().effectSupported = std::vector<int32_t>{1, 1, 2, 0};
    plugin.Answers().primitivesSupported = std::vector<bool>{true, false, true, false, true};
    Vibrator& vibrator = Make();
    EXPECT_FALSE(vibrator.HasAmplitudeControl());
    EXPECT_TRUE(vibrator.IsVibrationEffectsSupported());
    EXPECT_FALSE(vibrator.IsCompositionsSupported());
    using S = VibrationEffectSupport;
    EXPECT_EQ(vibrator.EffectSupported(),
              (std::vector<S>{S::VIBRATION_EFFECT_SUPPORT_YES, S::VIBRATION_EFFECT_SUPPORT_YES,
                              S::VIBRATION_EFFECT_SUPPORT_NO, S::VIBRATION_EFFECT_SUPPORT_UNKNOWN}));
    EXPECT_EQ(vibrator.PrimitivesSupported(), (std::vector<bool>{true, false, true, false, true}));

    // The answers change after the component was created and the next question sees the change, so
    // these two are asked anew and not remembered as HasVibrator() is.
    plugin.Answers().effectSupported = std::nullopt;
    plugin.Answers().primitivesSupported = std::nullopt;
    EXPECT_EQ(vibrator.EffectSupported(), std::nullopt);
    EXPECT_EQ(vibrator.PrimitivesSupported(), std::nullopt);

    // No array and an empty array stay different results: nullopt for the first and a list without
    // elements for the second.
    plugin.Answers().effectSupported = std::vector<int32_t>{};
    plugin.Answers().primitivesSupported = std::vector<bool>{};
    EXPECT_EQ(vibrator.EffectSupported(), std::vector<S>{}) << "an empty array is an array";
    EXPECT_EQ(vibrator.PrimitivesSupported(), std::vector<bool>{});
}

// The plug-in object is released together with its component. No Cancel() is sent on the way, so
// destroying the component does not itself ask a running vibration to stop.
TEST_F(VibratorTest, DestroyReleasesThePluginObjectAndCallsNothing) {
    Vibrator& vibrator = Make();
    auto pluginClass = engine::Engine::Current().System<engine::JavaBridge>().Find(VibrateControllerStandIn::ClassName);
    EXPECT_EQ(pluginClass->LiveInstances(), 1u);
    plugin.ClearCalls();
    // The whole owning object is destroyed, and one frame is run before the count is read so that
    // the destruction has taken effect.
    engine.Destroy(vibrator.Owner());
    engine.RunFrames(1);
    EXPECT_EQ(pluginClass->LiveInstances(), 0u);
    EXPECT_TRUE(plugin.Calls().empty());
}

// A plug-in that writes its calls into the log, to show where creation logs among them.
struct LoggingPlugin final : engine::NativeObject {
    bool HasVibrator() {
        engine::Log::Info("HasVibrator");
        return true;
    }
};

TEST_F(VibratorTest, CreationLogsBeforeItConstructsThePlugin) {
    // The class is registered under the component's plug-in name, so the component made afterwards
    // constructs this one and not the recording one. HasVibrator is the only method it needs, as
    // creation asks nothing else.
    auto logging = std::make_shared<engine::NativeClass>(Vibrator::PluginClassName);
    // The constructor has to accept one Java object, the activity the component passes, although
    // it makes no use of it.
    logging->AddConstructor<engine::JavaObject>([](engine::JavaObject) {
        engine::Log::Info("<init>");
        return std::make_unique<LoggingPlugin>();
    });
    logging->AddMethod("HasVibrator", &LoggingPlugin::HasVibrator);
    engine::Engine::Current().System<engine::JavaBridge>().Register(logging);
    engine::LogCapture log;
    Make();
    EXPECT_EQ(log.Lines(), (Lines{"[Vibrator] Creating vibrator object", "<init>", "HasVibrator"}));
}

// A plug-in that fails inside, to show that the failure reaches the caller as the bridge's.
struct FailingPlugin final : engine::NativeObject {
    // Creation asks this question, so it has to succeed for the test to get as far as the failing
    // call.
    bool HasVibrator() { return true; }
    void VibrateWaveform(std::vector<int64_t>, int32_t) {
        throw std::runtime_error("java.lang.IllegalStateException: off");
    }
};

TEST_F(VibratorTest, AFailureInsideThePluginSurfacesAsTheBridgesException) {
    auto failing = std::make_shared<engine::NativeClass>(Vibrator::PluginClassName);
    failing->AddConstructor<engine::JavaObject>([](engine::JavaObject) { return std::make_unique<FailingPlugin>(); });
    failing->AddMethod("HasVibrator", &FailingPlugin::HasVibrator);
    failing->AddMethod("VibrateWaveform", &FailingPlugin::VibrateWaveform);
    engine::Engine::Current().System<engine::JavaBridge>().Register(failing);
    Vibrator& vibrator = Make();
    // A try block is used in place of EXPECT_THROW because the text of the exception is checked as
    // well. ADD_FAILURE catches the case where nothing is thrown.
    try {
        vibrator.VibrateWaveform({0, 50}, -1);
        ADD_FAILURE() << "nothing raised";
    } catch (const engine::JavaException& e) {
        // The bridge puts the class, the method and its parameter types in front of the text
        // thrown inside the plug-in, so a caller can tell which call failed.
        EXPECT_STREQ(e.what(), "exception in com.example.vibratecontroller.VibrateController.VibrateWaveform(long[], "
                               "int): java.lang.IllegalStateException: off");
    }
    // Cancel was not registered for this class, and a missing method surfaces as the same type of
    // exception as a failure inside one.
    EXPECT_THROW(vibrator.Cancel(), engine::JavaException) << "a method the plug-in lacks";
}

} // namespace
