/*
 * Cuts an image's rectangle down to its filled share and exposes its settings to a field visitor.
 */
#include "engine/ui/Image.h"

#include "engine/io/FieldVisitor.h"

namespace engine {

void Image::SetFillAmount(float amount) { fillAmount = Clamp01(amount); }

engine::Rect Image::FilledRect(engine::Rect r) const {
    if (type != Type::Filled) return r;
    // Clamped again because the visitor can write fillAmount without SetFillAmount.
    const float t = Clamp01(fillAmount);
    if (fillMethod == FillMethod::Horizontal) {
        const float w = r.width * t;
        // Origin 1 keeps the far edge fixed: x 10, width 100 at 0.25 becomes x 85, width 25.
        if (fillOrigin == 1) r.x += r.width - w;
        r.width = w;
    } else {
        const float h = r.height * t;
        if (fillOrigin == 1) r.y += r.height - h;
        r.height = h;
    }
    return r;
}

void Image::Fields(FieldVisitor& f) {
    Graphic::Fields(f);
    f("sprite", sprite);
    f("type", type);
    f("fillMethod", fillMethod);
    f("fillOrigin", fillOrigin);
    f("fillAmount", fillAmount);
}

} // namespace engine
