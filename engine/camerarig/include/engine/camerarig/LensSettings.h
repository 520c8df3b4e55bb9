#pragma once
#include "engine/io/FieldVisitor.h"

namespace engine {

// The lens a virtual camera asks of the engine camera: vertical field of view in degrees and the
// clip planes in metres. aspect (width / height) is not designer data: the driver fills it from
// its camera, portrait 9:16 until it knows better.
struct LensSettings {
    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float aspect = 9.0f / 16.0f;

    void Fields(FieldVisitor& f) {
        f("fieldOfView", fieldOfView);
        f("nearClipPlane", nearClipPlane);
        f("farClipPlane", farClipPlane);
    }
    static LensSettings Lerp(const LensSettings& a, const LensSettings& b, float t);
};

} // namespace engine
