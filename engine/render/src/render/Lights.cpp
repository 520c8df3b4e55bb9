#include "engine/core/Engine.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"

namespace engine {

Vec3 Light::Direction() const { return glm::normalize(Owner().Forward()); }

Light* Light::Main() {
    for (Light* l : Engine::Current().FindObjectsOfType<Light>())
        if (l->IsActiveAndEnabled()) return l;
    return nullptr;
}

RenderSettings* RenderSettings::Active() {
    for (RenderSettings* s : Engine::Current().FindObjectsOfType<RenderSettings>())
        if (s->IsActiveAndEnabled()) return s;
    return nullptr;
}

} // namespace engine
