/*
 * Hands out effects from vfxPull, which Started fills from the holder's children and createVFXPool
 * extends with copies of templates. SetVFX places and plays an effect, then starts a routine that
 * waits out its duration and gives it back through vfxReset. The inUse flag keeps a playing effect
 * from being chosen again, and currentGradient is the colour shared by later plays.
 */
#include "Tarn/Visual/VFXController.h"

#include <set>
#include <string>

#include "engine/core/Check.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/FieldVisitor.h"
#include "engine/io/ValidationContext.h"

namespace Tarn::Visual {

namespace {
const engine::Vec3 kParking(0, 0, 10);
}

void VFXController::Fields(engine::FieldVisitor& f) {
    f("VFXPullHolder", VFXPullHolder);
    f("VFXs", VFXs);
    f("DefaultGradient", DefaultGradient);
}

void VFXController::Validate(engine::ValidationContext& context) {
    if (!VFXPullHolder) context.Error("VFXPullHolder", "no holder set; no effect could be pooled");
    std::set<VFXtypes::VFXTypes> seen;
    for (auto& ref : VFXs) {
        VFX* vfx = ref.Get();
        if (!vfx) continue;
        // The first template of a type enters the set and later ones fail to insert. With hair,
        // spray, hair the third is reported, matching createVFXPool, which stops at the first
        // match.
        if (!seen.insert(vfx->type).second)
            context.Warning("VFXs", std::string("two templates of type ") + VFXtypes::Name(vfx->type) + "; " +
                                        engine::Quoted(vfx->Owner()) + " is never used, the first one is");
    }
}

void VFXController::Started() {
    currentGradient = DefaultGradient;
    vfxPull.clear();
    engine::SceneObject* holder = VFXPullHolder.Get();
    if (!holder) return;
    for (VFX* vfx : holder->GetComponentsInChildren<VFX>(false)) {
        vfxPull.emplace_back(vfx);
        vfx->Owner().SetActive(false);
    }
}

void VFXController::SetVFX(const engine::Vec3& _position, VFXtypes::VFXTypes type) {
    for (auto& ref : vfxPull) {
        VFX* vfx = ref.Get();
        if (!vfx) continue;
        // Colouring comes before the match test, so effects ahead of the chosen one are recoloured
        // even while they play. Those after it are not reached by this call.
        vfx->SetGradient(currentGradient);
        if (vfx->type == type && !vfx->inUse) {
            vfx->Owner().SetPosition(_position);
            vfx->Owner().SetActive(true);
            vfx->inUse = true;
            vfx->play();
            StartRoutine(active(engine::Ref<VFX>(vfx)));
            return;
        }
    }
    VFX* made = createVFXPool(type);
    if (!made) return;
    made->SetGradient(currentGradient);
    Launch(*made, _position);
}

void VFXController::Launch(VFX& vfx, const engine::Vec3& position) {
    vfx.Owner().SetPosition(position);
    vfx.Owner().SetActive(true);
    vfx.play();
    vfx.inUse = true;
    StartRoutine(active(engine::Ref<VFX>(&vfx)));
}

VFX* VFXController::createVFXPool(VFXtypes::VFXTypes type) {
    VFX* prefab = nullptr;
    for (auto& ref : VFXs)
        if (VFX* v = ref.Get(); v && v->type == type) {
            prefab = v;
            break;
        }
    engine::SceneObject* holder = VFXPullHolder.Get();
    if (!prefab) {
        engine::Log::Error(std::string("VFX Controller doesn`t hold prefab of type: ") + VFXtypes::Name(type));
        return nullptr;
    }
    if (!holder) {
        reports_.Error(*this, "no VFXPullHolder to pool effects under; set one");
        return nullptr;
    }
    engine::SceneObject* copy = engine::Instantiate(prefab->Owner(), holder);
    if (!copy) return nullptr;
    // The copy stays off until Launch has moved it, by which time SetVFX has given it the current
    // gradient.
    copy->SetActive(false);
    VFX* made = copy->GetComponent<VFX>();
    if (!made) return nullptr;
    vfxPull.emplace_back(made);
    return made;
}

engine::Routine VFXController::active(engine::Ref<VFX> vfx) {
    // The duration is read once, before the wait, so a later change to it does not affect this
    // play.
    const float duration = vfx ? vfx->duration : 0.0f;
    co_await engine::wait::Seconds{duration};
    // The effect can be destroyed during the wait, so the reference is resolved again before the
    // reset.
    if (VFX* v = vfx.Get()) vfxReset(*v);
}

void VFXController::vfxReset(VFX& vfx) {
    vfx.Owner().SetPosition(kParking);
    vfx.ResetVFX();
}

void VFXController::ApplyCurrentGradient() {
    // Effects in use are recoloured too; slots whose effect is gone are skipped.
    for (auto& ref : vfxPull)
        if (VFX* vfx = ref.Get()) vfx->SetGradient(currentGradient);
}

void VFXController::SetColor(const engine::Gradient& gradient) {
    currentGradient = gradient;
    ApplyCurrentGradient();
}

void VFXController::SetColor(const engine::Color& color) {
    engine::Color opaque = color;
    opaque.a = 1;
    currentGradient = engine::Gradient({{opaque, 0}}, {{1, 0}});
    ApplyCurrentGradient();
}

} // namespace Tarn::Visual
