/*
 * Starts, colours and resets one pooled particle effect. Both colour setters go through Paint and
 * differ only in the mode they pass; empty references are skipped.
 */
#include "Tarn/Visual/VFX.h"

#include "engine/io/FieldVisitor.h"

namespace Tarn::Visual {

const char* VFXtypes::Name(VFXTypes type) {
    switch (type) {
    case VFXTypes::hair: return "hair";
    case VFXTypes::spray: return "spray";
    case VFXTypes::plusOne: return "plusOne";
    case VFXTypes::coinShower: return "coinShower";
    case VFXTypes::flyingCoins: return "flyingCoins";
    }
    return "unknown";
}

void VFX::Fields(engine::FieldVisitor& f) {
    f("type", type);
    f("inUse", inUse);
    f("duration", duration);
    f("VFXI", VFXI);
    f("PS", PS);
    f("paintable", paintable);
}

// Does not touch inUse: the caller marks the effect as taken. The object is activated first, so
// the systems start on an active object.
void VFX::play() {
    Owner().SetActive(true);
    for (auto& ref : PS)
        if (auto* ps = ref.Get()) ps->Play();
}

namespace {
void Paint(const std::vector<engine::Ref<engine::ParticleSystem>>& systems, const engine::Gradient& gradient,
           engine::ParticleColorMode mode) {
    for (auto& ref : systems)
        if (auto* ps = ref.Get()) ps->startColor = engine::ParticleColor(gradient, mode);
}
} // namespace

void VFX::SetColor(const engine::Gradient& color) { Paint(paintable, color, engine::ParticleColorMode::Gradient); }

void VFX::SetGradient(const engine::Gradient& _color) {
    Paint(paintable, _color, engine::ParticleColorMode::RandomColor);
}

// Clearing inUse is what lets VFXController hand the effect out again, so it must not happen while
// the effect should still be seen.
void VFX::ResetVFX() {
    Owner().SetActive(false);
    inUse = false;
}

} // namespace Tarn::Visual
