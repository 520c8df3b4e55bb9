/*
 * Exercises the bridge that lets code call classes by Java names and signatures while native C++
 * objects do the work. A probe class is registered with the bridge, JavaObject and JavaClass
 * handles call it by name, and the answers come back converted to the type the caller asked for.
 * The probe notes in a journal which overload ran, and the class counts its live instances, so the
 * tests can see behind the handles. Failures take two forms: a JavaException for what Java itself
 * would raise, and a ProgrammerError for misuse of the bridge. Plug-in factories are registered
 * statically and so outlive a single engine.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "TestEngine.h"
#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/JavaClass.h"
#include "engine/platform/JavaObject.h"

using engine::JavaBridge;
using engine::JavaClass;
using engine::JavaException;
using engine::JavaKind;
using engine::JavaObject;
using engine::JavaValue;
using engine::NativeClass;
using engine::NativeObject;

namespace {

// A small class with overloads, array answers that can be null or empty, and a failing method.
struct BridgeProbe final : NativeObject {
    // Not owned: it points at the fixture's journal, which has to outlive each probe that writes
    // to it.
    std::vector<std::string>* journal;
    int32_t start;
    explicit BridgeProbe(std::vector<std::string>* j, int32_t s) : journal(j), start(s) {}

    int32_t AddInt(int32_t v) {
        journal->push_back("Add(int)");
        return start + v;
    }
    // Same sum as the int version, so the answer alone cannot tell the two apart; the journal line
    // does. The int start value is widened before the addition.
    int64_t AddLong(int64_t v) {
        journal->push_back("Add(long)");
        return start + v;
    }
    int32_t AddTwo(int32_t a, int32_t b) {
        journal->push_back("Add(int, int)");
        return start + a + b;
    }
    void Mark(bool b, float f, std::string s) {
        // std::to_string gives a bool as 1 or 0 and a float with six decimals, so true, 0.5 and
        // "x" become "Mark(1, 0.500000, x)".
        journal->push_back("Mark(" + std::to_string(b) + ", " + std::to_string(f) + ", " + s + ")");
    }
    // The optional parameter is what lets a null array reach the method. SumLongs takes a plain
    // vector instead, and a null passed to it is raised as a NullPointerException before its body
    // runs.
    std::string ArrayArgument(std::optional<std::vector<int32_t>> a) {
        return a ? "int[" + std::to_string(a->size()) + "]" : "null";
    }
    int64_t SumLongs(const std::vector<int64_t>& v) {
        int64_t s = 0;
        for (auto x : v) s += x;
        return s;
    }
    bool AllTrue(const std::vector<bool>& v) {
        for (bool x : v)
            if (!x) return false;
        return true;
    }
    // Tests set these two fields directly and then read them back through the bridge as the
    // answers of Ints and Flags.
    std::optional<std::vector<int32_t>> ints;
    std::optional<std::vector<bool>> flags;
    std::optional<std::vector<int32_t>> Ints() const { return ints; }
    std::optional<std::vector<bool>> Flags() const { return flags; }
    // The text of the thrown exception ends up in the JavaException, after the class, the method
    // and its signature.
    void Fail() { throw std::runtime_error("java.lang.IllegalStateException: probe failed"); }
};

constexpr const char* kProbe = "com.test.BridgeProbe";
constexpr const char* kPlugin = "com.test.Plugin";

struct JavaBridgeTest : ::testing::Test {
    TestEngine engine{{}, {engine::platform::Module()}};
    std::vector<std::string> journal;
    // Shared with the bridge after Register; the fixture keeps its own pointer so that tests can
    // ask for the number of live instances.
    std::shared_ptr<NativeClass> probeClass;

    JavaBridgeTest() {
        probeClass = std::make_shared<NativeClass>(kProbe);
        // Both constructors capture the fixture to hand over its journal. They differ in their
        // arguments alone: without one the start value is 0.
        probeClass->AddConstructor<>([this] { return std::make_unique<BridgeProbe>(&journal, 0); });
        probeClass->AddConstructor<int32_t>([this](int32_t s) { return std::make_unique<BridgeProbe>(&journal, s); });
        // Three native methods go under one Java name, and the kinds of the arguments given in a
        // call decide which of them runs.
        probeClass->AddMethod("Add", &BridgeProbe::AddInt);
        probeClass->AddMethod("Add", &BridgeProbe::AddLong);
        probeClass->AddMethod("Add", &BridgeProbe::AddTwo);
        probeClass->AddMethod("Mark", &BridgeProbe::Mark);
        probeClass->AddMethod("ArrayArgument", &BridgeProbe::ArrayArgument);
        probeClass->AddMethod("SumLongs", &BridgeProbe::SumLongs);
        probeClass->AddMethod("AllTrue", &BridgeProbe::AllTrue);
        probeClass->AddMethod("Ints", &BridgeProbe::Ints);
        probeClass->AddMethod("Flags", &BridgeProbe::Flags);
        probeClass->AddMethod("Fail", &BridgeProbe::Fail);
        probeClass->AddStaticField("VERSION", JavaKind::Int, [] { return JavaValue(int32_t{7}); });
        engine.System<JavaBridge>().Register(probeClass);
    }
};

TEST_F(JavaBridgeTest, TheOverloadIsChosenByTheArgumentKinds) {
    JavaObject probe = JavaObject::New(kProbe, int32_t{100});
    struct Case {
        // All calls answer int64_t so that int, long and boolean results fit into one table; the
        // boolean row turns false into 0.
        std::function<int64_t()> call;
        std::string ran;
        int64_t answer;
    };
    const std::vector<Case> cases = {
        {[&] { return probe.Call<int32_t>("Add", int32_t{2}); }, "Add(int)", 102},
        {[&] { return probe.Call<int64_t>("Add", int64_t{2}); }, "Add(long)", 102},
        {[&] { return probe.Call<int32_t>("Add", int32_t{2}, int32_t{3}); }, "Add(int, int)", 105},
        {[&] {
             return probe.Call<int64_t>("SumLongs", std::vector<int64_t>{1, 2, 3});
         },
         "", 6},
        {[&] {
             return int64_t{probe.Call<bool>("AllTrue", std::vector<bool>{true, false})};
         },
         "", 0},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        journal.clear();
        EXPECT_EQ(cases[i].call(), cases[i].answer) << "case " << i;
        // An empty name in the row means that the method writes no journal line, so the journal
        // must be empty as well.
        EXPECT_EQ(journal, cases[i].ran.empty() ? std::vector<std::string>{} : std::vector<std::string>{cases[i].ran})
            << "case " << i;
    }
    journal.clear();
    probe.Call("Mark", true, 0.5f, "x");
    EXPECT_EQ(journal, (std::vector<std::string>{"Mark(1, 0.500000, x)"}));
    EXPECT_EQ(JavaObject::New(kProbe).Call<int32_t>("Add", int32_t{1}), 1) << "the no-argument constructor";
}

TEST_F(JavaBridgeTest, UnknownMembersAndOverloadsRaiseTheBridgeFailure) {
    JavaObject probe = JavaObject::New(kProbe);
    struct Case {
        std::function<void()> call;
        std::string message;
    };
    // Matching is exact. Names are case-sensitive, so "add" is not found beside "Add"; an int[] is
    // not widened to long[]; and a method with the right arguments is still refused if it answers
    // another type than the one asked for. Each message spells out the Java signature that was
    // looked for.
    const std::vector<Case> cases = {
        {[&] { probe.Call("Missing"); }, "no method Missing() on com.test.BridgeProbe"},
        {[&] { probe.Call<int32_t>("add", int32_t{1}); }, "no method add(int) on com.test.BridgeProbe"},
        {[&] { probe.Call<int32_t>("Add", 1.5f); }, "no method Add(float) on com.test.BridgeProbe"},
        {[&] { probe.Call<int32_t>("Add", int32_t{1}, int64_t{2}); },
         "no method Add(int, long) on com.test.BridgeProbe"},
        {[&] { probe.Call<int64_t>("SumLongs", std::vector<int32_t>{1}); },
         "no method SumLongs(int[]) on com.test.BridgeProbe"},
        {[&] { probe.Call<bool>("Add", int32_t{1}); },
         "no method Add(int) answering boolean on com.test.BridgeProbe (it answers int)"},
        {[&] { probe.Call<int64_t>("SumLongs", JavaValue::Null(JavaKind::LongArray)); },
         "exception in com.test.BridgeProbe.SumLongs(long[]): java.lang.NullPointerException: a null long[] where a "
         "value is needed"},
        {[&] { probe.Call("Fail"); },
         "exception in com.test.BridgeProbe.Fail(): java.lang.IllegalStateException: probe failed"},
        {[&] { JavaObject::New("com.test.Nothing"); }, "no class com.test.Nothing"},
        {[&] { JavaObject::New(kProbe, "x"); }, "no constructor com.test.BridgeProbe(String)"},
        {[&] { JavaClass(kProbe).GetStatic<int32_t>("MISSING"); }, "no static field MISSING on com.test.BridgeProbe"},
        {[&] { JavaClass(kProbe).GetStatic<bool>("VERSION"); },
         "no static field VERSION of type boolean on com.test.BridgeProbe (it is int)"},
        {[&] { JavaObject().Call<bool>("Flags", int32_t{1}); },
         "java.lang.NullPointerException: call of Flags(int) on a null object"},
    };
    engine::LogCapture log;
    for (size_t i = 0; i < cases.size(); ++i) {
        try {
            cases[i].call();
            // Reached only if the call returned normally. It marks the failure without leaving the
            // loop, so the remaining rows still run.
            ADD_FAILURE() << "case " << i << " raised nothing";
        } catch (const JavaException& e) { EXPECT_EQ(std::string(e.what()), cases[i].message) << "case " << i; }
    }
    EXPECT_TRUE(log.Lines().empty()) << "failures are raised, not logged";
    // An ordinary read after all these failures shows that they left the bridge and the class
    // usable.
    EXPECT_EQ(JavaClass(kProbe).GetStatic<int32_t>("VERSION"), 7);
}

TEST_F(JavaBridgeTest, ArrayAnswersAndArgumentsKeepNullApartFromEmpty) {
    JavaObject probe = JavaObject::New(kProbe);
    // Reaches the C++ object behind the handle, so the test can set the next answers without going
    // through a bridge call.
    auto* native = probe.Native<BridgeProbe>();
    ASSERT_NE(native, nullptr);
    using Ints = std::optional<std::vector<int32_t>>;
    using Flags = std::optional<std::vector<bool>>;
    // The rows go from null to empty to filled. Null and empty must come back as different values,
    // since an empty optional does not equal one that holds an empty vector.
    const std::vector<std::pair<Ints, Flags>> answers = {
        {std::nullopt, std::nullopt},
        {std::vector<int32_t>{}, std::vector<bool>{}},
        {std::vector<int32_t>{1, 1, 2, 0}, std::vector<bool>{true, false}},
    };
    for (auto& [ints, flags] : answers) {
        native->ints = ints;
        native->flags = flags;
        EXPECT_EQ(probe.Call<Ints>("Ints"), ints);
        EXPECT_EQ(probe.Call<Flags>("Flags"), flags);
    }
    // Null can be given as an explicit null value of the array kind or as an empty optional, and
    // both must arrive as "null". An empty vector is an array of length 0 and must arrive as
    // "int[0]".
    EXPECT_EQ(probe.Call<std::string>("ArrayArgument", JavaValue::Null(JavaKind::IntArray)), "null");
    EXPECT_EQ(probe.Call<std::string>("ArrayArgument", std::vector<int32_t>{}), "int[0]");
    EXPECT_EQ(probe.Call<std::string>("ArrayArgument", Ints{}), "null");
    EXPECT_EQ(JavaValue(Ints{}).ToString(), "int[] null");
    EXPECT_EQ(JavaValue(std::vector<int32_t>{}).ToString(), "int[] {}");
}

TEST_F(JavaBridgeTest, TheActivityIsOneObjectReadFromThePlayersStaticField) {
    JavaClass player(JavaBridge::PlayerClassName);
    JavaObject a = player.GetStatic<JavaObject>(JavaBridge::CurrentActivityField);
    JavaObject b = player.GetStatic<JavaObject>(JavaBridge::CurrentActivityField);
    ASSERT_FALSE(a.IsNull());
    // Two reads give two handles, which is why identity is checked with IsSameObject: the handles
    // differ while the object behind them is one.
    EXPECT_TRUE(a.IsSameObject(b));
    EXPECT_EQ(a.ClassName(), "com.tarn.engine.Activity");
}

TEST_F(JavaBridgeTest, ReleasingTheLastHandleFreesTheObject) {
    {
        JavaObject first = JavaObject::New(kProbe);
        EXPECT_EQ(probeClass->LiveInstances(), 1u);
        // A second handle to the same object, not a copy of it, so the instance count stays at 1.
        // Releasing the first handle leaves the object alive, and moving the second into the third
        // passes the reference on without adding one.
        JavaObject second = first.NewReference();
        first.Release();
        EXPECT_TRUE(first.IsReleased());
        EXPECT_EQ(probeClass->LiveInstances(), 1u) << "another handle still refers to it";
        JavaObject third = std::move(second);
        EXPECT_TRUE(second.IsReleased()) << "a moved-from handle reads as released";
        EXPECT_EQ(third.Call<int32_t>("Add", int32_t{4}), 4);
    }
    // At the end of the block only the third handle still held the object, and its destructor lets
    // go of it without a call to Release.
    EXPECT_EQ(probeClass->LiveInstances(), 0u) << "the destructor released the last handle";
}

TEST_F(JavaBridgeTest, ACallOnAReleasedHandleIsAProgrammerError) {
    engine::AssertCapture failures;
    JavaObject probe = JavaObject::New(kProbe);
    probe.Release();
    // Unlike a call on a null object, which raises a JavaException, a call on a released handle
    // counts as a mistake in the calling code and goes through the assert path, where the capture
    // records it once.
    EXPECT_THROW(probe.Call<int32_t>("Add", int32_t{1}), engine::ProgrammerError);
    ASSERT_EQ(failures.Failures().size(), 1u);
    EXPECT_TRUE(
        failures.Contains("a released JavaObject handle of com.test.BridgeProbe was called (Add); the handle was "
                          "released"));
}

TEST_F(JavaBridgeTest, RegisteringANameAgainReplacesTheClass) {
    auto other = std::make_shared<NativeClass>(kProbe);
    // The replacement makes plain NativeObject instances and has no methods, so both checks below
    // can tell it from the probe class.
    other->AddConstructor<>([] { return std::make_unique<NativeObject>(); });
    engine.System<JavaBridge>().Register(other);
    JavaObject probe = JavaObject::New(kProbe);
    // Native answers null when the object behind the handle is not of the requested C++ type, so
    // callers have to test the pointer before using it.
    EXPECT_EQ(probe.Native<BridgeProbe>(), nullptr);
    EXPECT_THROW(probe.Call<int32_t>("Add", int32_t{1}), JavaException);
}

// A program's plug-in classes are made for each new bridge, with that bridge's engine, when the
// platform module is assembled; the engine itself offers none, and an engine without the platform
// module has no bridge.
TEST(JavaBridgePluginClassTest, EveryNewBridgeMakesTheRegisteredPluginClassesForItsEngine) {
    {
        TestEngine plain{{}, {engine::platform::Module()}};
        // This has to run before the registration below, because a registered factory also applies
        // to every bridge made later.
        EXPECT_EQ(plain.System<JavaBridge>().Find(kPlugin), nullptr);
    }
    {
        engine::AssertCapture failures;
        TestEngine bare;
        EXPECT_EQ(bare.FindSystem<JavaBridge>(), nullptr);
        EXPECT_THROW(JavaClass{kPlugin}, engine::ProgrammerError);
        EXPECT_TRUE(failures.Contains("engine: this engine has no engine::JavaBridge: assemble it with the platform "
                                      "module (engine::Assemble)"));
    }
    // Notes the engine passed to each factory call. Its size after each round shows that one
    // bridge makes the class once, even when Find is called twice.
    std::vector<engine::Engine*> madeFor;
    JavaBridge::RegisterPluginClass(kPlugin, [&madeFor](engine::Engine& e) {
        madeFor.push_back(&e);
        return std::make_shared<NativeClass>(kPlugin);
    });
    for (int i = 0; i < 2; ++i) {
        TestEngine e{{}, {engine::platform::Module()}};
        std::shared_ptr<NativeClass> first = e.System<JavaBridge>().Find(kPlugin);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(e.System<JavaBridge>().Find(kPlugin), first) << "made once per bridge";
        ASSERT_EQ(madeFor.size(), static_cast<size_t>(i + 1));
        // Compares addresses while the engine is still alive; after the round the stored pointer
        // is no longer valid to follow.
        EXPECT_EQ(madeFor.back(), &e);
    }

    // A factory whose class carries another name is refused when a bridge is made.
    JavaBridge::RegisterPluginClass(kPlugin,
                                    [](engine::Engine&) { return std::make_shared<NativeClass>("com.test.Other"); });
    {
        engine::AssertCapture failures;
        // The refusal comes out of the engine's construction, because the factories run while the
        // platform module is assembled, not at the first Find.
        EXPECT_THROW(TestEngine({}, {engine::platform::Module()}), engine::ProgrammerError);
        EXPECT_TRUE(
            failures.Contains("the factory of the plug-in class com.test.Plugin made the class com.test.Other"));
    }
    // Registrations last beyond this test. The mismatched factory would make every later engine
    // with the platform module throw, and the first one refers to the local madeFor, so a harmless
    // factory that captures nothing takes their place.
    JavaBridge::RegisterPluginClass(kPlugin, [](engine::Engine&) { return std::make_shared<NativeClass>(kPlugin); });
}

} // namespace
