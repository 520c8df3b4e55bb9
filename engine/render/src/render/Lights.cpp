/*
 * Looks up the main light and the active render settings, and tells the current Renderer when
 * either kind of component is enabled or disabled. With a Renderer its remembered answer is used;
 * without one each lookup walks the scene and takes the first active, enabled component, or null
 * when there is none.
 */
#include "engine/core/Engine.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

namespace engine {

Vec3 Light::Direction() const { return glm::normalize(Owner().Forward()); }

void Light::Enabled() {
    if (Renderer* r = Renderer::Current()) r->LightsChanged();
}

void Light::Disabled() {
    if (Renderer* r = Renderer::Current()) r->LightsChanged();
}

void RenderSettings::Enabled() {
    if (Renderer* r = Renderer::Current()) r->RenderSettingsChanged();
}

void RenderSettings::Disabled() {
    if (Renderer* r = Renderer::Current()) r->RenderSettingsChanged();
}

Light* Light::Main() {
    if (Renderer* r = Renderer::Current()) return r->FirstLight();
    for (Light* l : Engine::Current().FindAll<Light>())
        if (l->IsActiveAndEnabled()) return l;
    return nullptr;
}

RenderSettings* RenderSettings::Active() {
    if (Renderer* r = Renderer::Current()) return r->FirstRenderSettings();
    for (RenderSettings* s : Engine::Current().FindAll<RenderSettings>())
        if (s->IsActiveAndEnabled()) return s;
    return nullptr;
}

} // namespace engine
