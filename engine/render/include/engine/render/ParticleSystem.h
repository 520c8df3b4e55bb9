#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/BaseRenderer.h"
#include "engine/render/Gradient.h"

namespace engine {

// A float given as a constant (min == max) or a uniform random pick between min and max.
struct FloatRange {
    float min = 1;
    float max = 1;
    FloatRange() = default;
    FloatRange(float v) : min(v), max(v) {}
    FloatRange(float lo, float hi) : min(lo), max(hi) {}
    void Fields(FieldVisitor& f) {
        f("min", min);
        f("max", max);
    }
};

enum class ParticleColorMode {
    Color = 0,       // every particle starts with color
    Gradient = 1,    // the gradient at the system's time in its cycle (0..duration -> 0..1)
    RandomColor = 2, // the gradient at a random time, per particle
};

// A particle's start colour: a colour, a gradient over the cycle, or a random pick from a gradient.
struct ParticleColor {
    ParticleColorMode mode = ParticleColorMode::Color;
    Color color = Color::White();
    Gradient gradient;
    ParticleColor() = default;
    ParticleColor(const Color& c) : color(c) {}
    ParticleColor(const Gradient& g, ParticleColorMode m = ParticleColorMode::Gradient) : mode(m), gradient(g) {}
    void Fields(FieldVisitor& f) {
        f("mode", mode);
        f("color", color);
        f("gradient", gradient);
    }
};

// count particles at time seconds into each cycle; cycles times (0: every cycle once) interval apart.
struct ParticleBurst {
    float time = 0;
    int32_t count = 10;
    int32_t cycles = 1;
    float interval = 0.01f;
    void Fields(FieldVisitor& f) {
        f("time", time);
        f("count", count);
        f("cycles", cycles);
        f("interval", interval);
    }
};

enum class ParticleShape { Point = 0, Sphere = 1, Cone = 2 };
enum class ParticleSpace { Local = 0, World = 1 };

// Camera-facing quads emitted over time and in bursts, moving with their start speed and gravity,
// coloured by their start colour times colour over lifetime (sRGB; the renderer converts). Drawn
// with materials[0], or an additive white material when none is set. Simulated by the Renderer
// system each frame (also headless), with the "particles" random stream.
class ParticleSystem final : public BaseRenderer {
public:
    static constexpr std::string_view RegisteredName = "ParticleSystem";
    ParticleSystem() : BaseRenderer(kSimulates) {}

    float duration = 5;
    bool looping = true;
    bool playOnAwake = true;
    FloatRange startLifetime{5};
    FloatRange startSpeed{5};
    FloatRange startSize{1};
    ParticleColor startColor;
    float gravityModifier = 0;
    int32_t maxParticles = 1000;
    ParticleSpace simulationSpace = ParticleSpace::Local;
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 1;
    float shapeAngle = 25; // cone half angle, degrees; the cone opens along the object's +Z
    bool colorOverLifetimeEnabled = false;
    Gradient colorOverLifetime;

    struct Particle {
        Vec3 position;
        Vec3 velocity;
        Color startColor;
        float size;
        float age;
        float lifetime;
    };

    // Starts emitting (from the beginning of a cycle when stopped); children too when asked.
    void Play(bool withChildren = true);
    // Stops emitting; live particles play out unless clear is set.
    void Stop(bool withChildren = true, bool clear = false);
    // Removes every live particle.
    void Clear(bool withChildren = true);
    // Emits count particles now, playing or not.
    void Emit(int count);
    bool IsPlaying() const { return playing_; }
    // Playing, or particles still alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& Particles() const { return particles_; }
    // The colour of a live particle now (start colour x colour over lifetime).
    Color ParticleColorNow(const Particle& p) const;

    // Advances the simulation by dt seconds (the Renderer calls it once per frame).
    void Simulate(float dt);
    void Simulate(float dt, RenderStats& stats) override {
        Simulate(dt);
        stats.particles += ParticleCount();
    }
    Bounds WorldBounds() const override;
    // Camera-facing quads, one per live particle.
    void CollectDraws(DrawCollector& draws) override;

    void Created() override;
    void Fields(FieldVisitor& f) override;
    void Validate(ValidationContext& context) override;

private:
    void EmitOne();
    std::vector<Particle> particles_;
    bool playing_ = false;
    float time_ = 0;
    float emitCarry_ = 0;
    std::vector<int> burstsDone_;
};

} // namespace engine
