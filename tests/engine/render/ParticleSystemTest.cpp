/*
 * Runs particle systems in a headless engine and checks how many particles live, how they move and
 * which colours they get. Settings are made on the component before frames run, and since a frame
 * is a fixed 1/60 second, the expected counts follow from rate, duration and lifetime. Emit adds
 * particles at once without a frame, which the colour and gravity tests use with the rate at 0 so
 * that no others mix in.
 */
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    // The component belongs to the engine's scene object, so the returned reference must not be
    // used beyond the engine's life.
    ParticleSystem& Make(const char* name = "FX", SceneObject* parent = nullptr) {
        SceneObject& o = engine.CreateObject(name, parent);
        auto& ps = o.AddComponent<ParticleSystem>();
        return ps;
    }
    TestEngine engine{{}, {render::Module()}}; // 60 frames per simulated second
};

TEST_F(ParticleSystemTest, EmitsByRateAndBurstsAndLoops) {
    ParticleSystem& ps = Make();
    ps.rateOverTime = 30;
    ps.duration = 1;
    // Ten seconds outlasts the two that are simulated, so no particle dies and the count equals
    // all that were emitted.
    ps.startLifetime = FloatRange(10);
    ps.bursts = {{0.5f, 7, 2, 0.25f}};
    engine.RunFrames(60); // one second: 30 by rate, 2 x 7 by bursts
    EXPECT_NEAR(ps.ParticleCount(), 44, 1);
    engine.RunFrames(60); // the cycle repeats
    EXPECT_NEAR(ps.ParticleCount(), 88, 2);
    EXPECT_TRUE(ps.IsPlaying());
}

TEST_F(ParticleSystemTest, NonLoopingStopsAndPlaysOut) {
    ParticleSystem& ps = Make();
    ps.looping = false;
    ps.duration = 0.5f;
    ps.rateOverTime = 20;
    ps.startLifetime = FloatRange(1);
    // 40 frames are about 0.67 s, past the 0.5 s duration. Emission has ended with 20 x 0.5 = 10
    // particles, and the oldest is still younger than its 1 s life.
    engine.RunFrames(40);
    EXPECT_FALSE(ps.IsPlaying());
    EXPECT_TRUE(ps.IsAlive());
    const int count = ps.ParticleCount();
    EXPECT_NEAR(count, 10, 1);
    // This brings the time to about 1.67 s; the last particle was born by 0.5 s and is gone by 1.5
    // s.
    engine.RunFrames(60);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsAlive());
}

TEST_F(ParticleSystemTest, PlayStopClearReachChildren) {
    ParticleSystem& parent = Make("Parent");
    ParticleSystem& child = Make("Child", &parent.Owner());
    for (ParticleSystem* p : {&parent, &child}) {
        p->playOnAwake = false;
        p->rateOverTime = 60;
        p->startLifetime = FloatRange(5);
    }
    // Starts from a known state in which both systems are stopped and empty, so the ten frames
    // that follow must add nothing to the child.
    parent.Stop(true, true);
    engine.RunFrames(10);
    EXPECT_EQ(child.ParticleCount(), 0);
    parent.Play();
    EXPECT_TRUE(child.IsPlaying()) << "children play together";
    engine.RunFrames(30);
    // Half a second at 60 a second gives about 30; the bound of 20 leaves room for when emission
    // starts.
    EXPECT_GT(child.ParticleCount(), 20);
    parent.Stop();
    const int kept = child.ParticleCount();
    // With a 5 s life no particle grows old enough to die in these frames, so a changed count
    // could only come from the stop.
    engine.RunFrames(5);
    EXPECT_FALSE(child.IsPlaying());
    EXPECT_EQ(child.ParticleCount(), kept) << "stopping keeps live particles";
    parent.Clear();
    EXPECT_EQ(child.ParticleCount(), 0);
    EXPECT_EQ(parent.ParticleCount(), 0);
    parent.Play(false);
    EXPECT_FALSE(child.IsPlaying()) << "Play(false) leaves children alone";
}

TEST_F(ParticleSystemTest, StartColourModesAndColourOverLifetime) {
    ParticleSystem& ps = Make();
    ps.rateOverTime = 0;
    ps.startLifetime = FloatRange(2);
    const Gradient redToBlue({{Color(1, 0, 0), 0}, {Color(0, 0, 1), 1}}, {{1, 0}});

    ps.startColor = ParticleColor(Color(0.1f, 0.2f, 0.3f, 0.4f));
    ps.Emit(1);
    EXPECT_EQ(ps.Particles().back().startColor, Color(0.1f, 0.2f, 0.3f, 0.4f));

    ps.startColor = ParticleColor(redToBlue, ParticleColorMode::Gradient);
    ps.duration = 4;
    // In gradient mode the colour is picked by the position in the cycle: 1 s of 4 s is 0.25,
    // which gives 0.75 red and 0.25 blue.
    engine.RunFrames(60); // one second into a four-second cycle
    ps.Emit(1);
    EXPECT_NEAR(ps.Particles().back().startColor.r, 0.75f, 0.02f);
    EXPECT_NEAR(ps.Particles().back().startColor.b, 0.25f, 0.02f);

    // Removes the earlier particles, whose fixed start colour would fail the check on the gradient
    // in the loop below.
    ps.Clear();
    ps.startColor = ParticleColor(redToBlue, ParticleColorMode::RandomColor);
    ps.Emit(50);
    float lo = 1, hi = 0;
    for (const auto& p : ps.Particles()) {
        // Between pure red and pure blue the two channels add up to 1 at every point.
        EXPECT_NEAR(p.startColor.r + p.startColor.b, 1.0f, 1e-4f) << "a colour of the gradient";
        lo = std::min(lo, p.startColor.r);
        hi = std::max(hi, p.startColor.r);
    }
    EXPECT_GT(hi - lo, 0.5f) << "picks spread over the gradient";

    ps.colorOverLifetimeEnabled = true;
    ps.colorOverLifetime = Gradient({{Color(1, 1, 1), 0}}, {{1, 0}, {0, 1}});
    engine.RunFrames(60); // half of a two-second life
    // Start alpha is 1 and the lifetime gradient falls from 1 to 0, so at age 1 s of 2 s it reads
    // 0.5.
    EXPECT_NEAR(ps.ParticleColorNow(ps.Particles().front()).a, 0.5f, 0.02f);
}

TEST_F(ParticleSystemTest, GravityMaxParticlesAndSeededDraws) {
    ParticleSystem& ps = Make();
    ps.rateOverTime = 0;
    ps.startSpeed = FloatRange(0);
    ps.gravityModifier = 1;
    ps.maxParticles = 5;
    ps.startLifetime = FloatRange(10);
    // Nine are asked for, but maxParticles caps the total at 5.
    ps.Emit(9);
    EXPECT_EQ(ps.ParticleCount(), 5);
    const float y0 = ps.Particles()[0].position.y;
    engine.RunFrames(60);
    // Half of 9.81 is about 4.9 units; the tolerance covers the error of moving in steps of a
    // frame.
    EXPECT_NEAR(ps.Particles()[0].position.y - y0, -9.81f * 0.5f, 0.2f) << "falls half g t^2 in one second";

    // Builds a new engine for each call, so the draws depend on the seed alone. The velocity is
    // returned by value, since the particle goes away with the engine.
    auto draw = [](uint64_t seed) {
        EngineSettings s;
        s.seed = seed;
        TestEngine e(s);
        auto& p = e.CreateObject("FX").AddComponent<ParticleSystem>();
        p.startSpeed = FloatRange(1, 5);
        p.Emit(3);
        return p.Particles()[2].velocity;
    };
    EXPECT_EQ(draw(7), draw(7));
    EXPECT_NE(draw(7), draw(8));
}

} // namespace
