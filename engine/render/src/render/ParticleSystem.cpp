/*
 * Runs a particle emitter on the CPU, from birth to camera-facing quads. Play starts the clock;
 * Simulate ages and moves the living particles, then emits new ones from the rate and the bursts;
 * WorldBounds and CollectDraws read the resulting list. Positions and velocities are kept in the
 * space chosen by simulationSpace, so the methods that create, move or read them must branch on
 * it. Stopping without clearing ends emission only: living particles go on ageing in Simulate
 * until their lifetime is over.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/io/ValidationContext.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {
// The draws of this file share one named stream, so adding, removing or reordering a draw changes
// the values that later particles get.
Random& Rng() { return Random::Stream("particles"); }
float Pick(const FloatRange& r) {
    // Equal ends return without using up a random number. Ends given in the wrong order are
    // swapped, so {3, 1} picks between 1 and 3.
    return r.min == r.max ? r.min : Rng().Range(std::min(r.min, r.max), std::max(r.min, r.max));
}
} // namespace

void ParticleSystem::Created() {
    if (playOnAwake) Play(false);
}

void ParticleSystem::Play(bool withChildren) {
    // A system that is already playing keeps its clock and burst counts; only a stopped one starts
    // again from time 0. Particles still alive from an earlier run are kept.
    if (!playing_) {
        playing_ = true;
        time_ = 0;
        emitCarry_ = 0;
        burstsDone_.assign(bursts.size(), 0);
    }
    // The children get false because this loop already handles the list; passing true would make
    // each of them walk its own children again.
    if (withChildren)
        for (ParticleSystem* child : Owner().GetComponentsInChildren<ParticleSystem>(true))
            if (child != this) child->Play(false);
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
    if (withChildren)
        for (ParticleSystem* child : Owner().GetComponentsInChildren<ParticleSystem>(true))
            if (child != this) child->Stop(false, clear);
}

void ParticleSystem::Clear(bool withChildren) {
    particles_.clear();
    if (withChildren)
        for (ParticleSystem* child : Owner().GetComponentsInChildren<ParticleSystem>(true))
            if (child != this) child->Clear(false);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // At the cap a new particle is dropped, not queued for later.
    if (static_cast<int>(particles_.size()) >= std::max(0, maxParticles)) return;
    Random& rng = Rng();
    Vec3 pos(0), dir(0, 0, 1);
    switch (shape) {
    case ParticleShape::Point: {
        dir = glm::normalize(Vec3(rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f)) +
                             Vec3(0, 0, 1e-4f));
        break;
    }
    case ParticleShape::Sphere: {
        Vec3 d;
        // Draws points in a cube until one falls inside the unit ball, which spreads them evenly
        // over its volume; about 52% of the draws pass. Points almost at the centre are refused
        // because they give no direction to normalise.
        do d = Vec3(rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f));
        while (glm::dot(d, d) > 1.0f || glm::dot(d, d) < 1e-6f);
        pos = d * shapeRadius;
        dir = glm::normalize(d);
        break;
    }
    case ParticleShape::Cone: {
        const float a = rng.Range(0.0f, 6.2831853f);
        // The square root spreads points evenly over the disc's area: a draw of 0.25 gives radius
        // 0.5, and the inner half of the radius holds just a quarter of the area.
        const float r = std::sqrt(rng.Value());
        const Vec2 disc(std::cos(a) * r, std::sin(a) * r);
        pos = Vec3(disc * shapeRadius, 0);
        // A particle at the rim leaves at shapeAngle from +z and one at the centre goes straight
        // along it. At 45 degrees the factor is 1, so the rim point (1, 0) heads along (1, 0, 1).
        // The clamp stays below 90, where the tangent grows without bound.
        const float spread = std::tan(glm::radians(std::clamp(shapeAngle, 0.0f, 89.0f)));
        dir = glm::normalize(Vec3(disc * spread, 1.0f));
        break;
    }
    }
    Particle p;
    p.velocity = dir * Pick(startSpeed);
    p.position = pos;
    // Converted once at birth, so world-space particles do not follow the owner afterwards.
    if (simulationSpace == ParticleSpace::World) {
        p.position = Owner().TransformPoint(pos);
        p.velocity = Owner().TransformDirection(p.velocity);
    }
    p.size = Pick(startSize);
    // Kept above zero because ParticleColorNow divides by it.
    p.lifetime = std::max(1e-4f, Pick(startLifetime));
    p.age = 0;
    switch (startColor.mode) {
    case ParticleColorMode::Color: p.startColor = startColor.color; break;
    case ParticleColorMode::Gradient:
        // time_ moves on only after a piece of the frame has emitted, so particles of one piece
        // share the same gradient position, that of its start.
        p.startColor = startColor.gradient.Evaluate(duration > 0 ? time_ / duration : 0);
        break;
    case ParticleColorMode::RandomColor: p.startColor = startColor.gradient.Evaluate(rng.Value()); break;
    }
    particles_.push_back(p);
}

Color ParticleSystem::ParticleColorNow(const Particle& p) const {
    if (!colorOverLifetimeEnabled) return p.startColor;
    const Color k = colorOverLifetime.Evaluate(p.age / p.lifetime);
    return {p.startColor.r * k.r, p.startColor.g * k.g, p.startColor.b * k.b, p.startColor.a * k.a};
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0) dt = 0;
    // Age and move the live ones first, so particles born this frame start at their origin.
    Vec3 gravity(0, -9.81f * gravityModifier, 0);
    // Local particles move in the owner's axes, so gravity is turned into them to keep pointing
    // down in the world.
    if (simulationSpace == ParticleSpace::Local) gravity = Owner().InverseTransformDirection(gravity);
    size_t w = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        // Survivors are packed towards the front in their old order. w never passes i, so no
        // unread particle is overwritten, and the resize below cuts off the dead.
        particles_[w++] = p;
    }
    particles_.resize(w);
    if (!playing_) return;
    if (burstsDone_.size() != bursts.size()) burstsDone_.resize(bursts.size(), 0); // edited while playing

    // A cycle of zero length would make every step 0, and a looping system would never use up the
    // frame.
    const float cycle = duration > 0 ? duration : 1e-3f;
    float remaining = dt;
    // Walk the frame in pieces that end at cycle boundaries, so bursts and rates wrap cleanly.
    while (playing_) {
        const float step = std::min(remaining, cycle - time_);
        const float t1 = time_ + step;
        // The fraction is carried over between steps: at rate 10 and steps of 0.016 each adds
        // 0.16, so the seventh reaches 1.12, emits one particle and keeps 0.12.
        emitCarry_ += rateOverTime * step;
        const int n = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(n);
        for (int i = 0; i < n; ++i) EmitOne();
        for (size_t b = 0; b < bursts.size(); ++b) {
            const ParticleBurst& burst = bursts[b];
            const int cycles = burst.cycles <= 0 ? 1 << 20 : burst.cycles;
            while (burstsDone_[b] < cycles) {
                const float at = burst.time + static_cast<float>(burstsDone_[b]) * std::max(burst.interval, 1e-4f);
                // A burst belongs to the piece that ends after its time, so one due exactly at t1
                // waits for the next piece, and one due at the very end of the cycle does not
                // fire.
                if (at >= t1) break;
                Emit(burst.count);
                ++burstsDone_[b];
            }
        }
        time_ = t1;
        remaining -= step;
        // With a cycle of 1, a clock at 0.9 and a frame of 0.25, the first piece runs 0.1 to the
        // end, and the remaining 0.15 is played from time 0 with fresh burst counts.
        if (time_ >= cycle - 1e-7f) {
            if (!looping) {
                playing_ = false;
                break;
            }
            time_ = 0;
            burstsDone_.assign(bursts.size(), 0);
        }
        if (remaining <= 1e-9f) break;
    }
}

Bounds ParticleSystem::WorldBounds() const {
    if (particles_.empty()) return {Owner().Position(), Vec3(0)};
    // Starts at a particle, not at the origin, which would otherwise be pulled into the box.
    Bounds b{particles_[0].position, Vec3(0)};
    float maxSize = 0;
    for (const Particle& p : particles_) {
        b.Encapsulate(p.position);
        maxSize = std::max(maxSize, p.size);
    }
    if (simulationSpace == ParticleSpace::Local) {
        Bounds w{Owner().TransformPoint(b.Min()), Vec3(0)};
        // The bits of i choose min or max for x, y and z; i = 5 takes max x, min y, max z. All
        // corners are needed because the owner may be rotated.
        for (int i = 0; i < 8; ++i)
            w.Encapsulate(Owner().TransformPoint(
                Vec3(i & 1 ? b.Max().x : b.Min().x, i & 2 ? b.Max().y : b.Min().y, i & 4 ? b.Max().z : b.Min().z)));
        b = w;
    }
    // Added after the transform because CollectDraws applies size in world units, without the
    // owner's scale.
    b.extents += Vec3(maxSize * 0.5f);
    return b;
}

// Only settings are visited; the living particles, clock and burst counts are not. The names are
// also those Validate reports, so rename both together.
void ParticleSystem::Fields(FieldVisitor& f) {
    f("duration", duration);
    f("looping", looping);
    f("playOnAwake", playOnAwake);
    f("startLifetime", startLifetime);
    f("startSpeed", startSpeed);
    f("startSize", startSize);
    f("startColor", startColor);
    f("gravityModifier", gravityModifier);
    f("maxParticles", maxParticles);
    f("simulationSpace", simulationSpace);
    f("rateOverTime", rateOverTime);
    f("bursts", bursts);
    f("shape", shape);
    f("shapeRadius", shapeRadius);
    f("shapeAngle", shapeAngle);
    f("colorOverLifetimeEnabled", colorOverLifetimeEnabled);
    f("colorOverLifetime", colorOverLifetime);
    f("materials", materials);
}

void ParticleSystem::Validate(ValidationContext& context) {
    if (duration <= 0) context.Error("duration", "must be > 0");
    if (startLifetime.min <= 0 || startLifetime.max <= 0) context.Error("startLifetime", "must be > 0");
    if (maxParticles < 0) context.Error("maxParticles", "must not be negative");
    if (rateOverTime < 0) context.Error("rateOverTime", "must not be negative");
}

void ParticleSystem::CollectDraws(DrawCollector& draws) {
    ImmediateGeometry geometry = draws.BeginGeometry(GeometryTexture::SoftDot);
    const Quat rot = draws.ViewingCamera().Owner().Rotation();
    const Vec3 right = rot * Vec3(1, 0, 0), up = rot * Vec3(0, 1, 0);
    const bool local = simulationSpace == ParticleSpace::Local;
    const Mat4& m = Owner().LocalToWorld();
    for (const Particle& p : particles_) {
        const Vec3 c = local ? Vec3(m * Vec4(p.position, 1.0f)) : p.position;
        const float h = p.size * 0.5f;
        const Vec4 cv = ToLinear(ParticleColorNow(p)).ToVec4();
        // Indices count from the vertices already in the list: with base 4 the two triangles are
        // 4, 5, 6 and 4, 6, 7.
        const uint32_t base = static_cast<uint32_t>(geometry.vertices.size());
        geometry.vertices.push_back({c + (-right - up) * h, cv, {0, 0}});
        geometry.vertices.push_back({c + (-right + up) * h, cv, {0, 1}});
        geometry.vertices.push_back({c + (right + up) * h, cv, {1, 1}});
        geometry.vertices.push_back({c + (right - up) * h, cv, {1, 0}});
        geometry.indices.insert(geometry.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
}

} // namespace engine
