#pragma once
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"

namespace engine {

// A coloured rectangle, optionally showing a sprite, optionally filled only in part (bars,
// meters): with type Filled the drawn part is fillAmount (0..1) of the rectangle, growing from
// the fill origin (left or bottom for 0, right or top for 1) along the fill method's axis.
class Image final : public Graphic {
public:
    static constexpr std::string_view RegisteredName = "Image";
    enum class Type { Simple = 0, Sliced = 1, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1 };

    // The sprite asset by name; empty draws a plain rectangle of the colour.
    std::string sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int32_t fillOrigin = 0;
    float fillAmount = 1;

    void SetFillAmount(float amount);
    // The part of the screen rectangle that is drawn.
    engine::Rect FilledScreenRect() const { return FilledRect(ScreenRect()); }
    // The drawn part of a given rectangle.
    engine::Rect FilledRect(engine::Rect full) const;

    void Fields(FieldVisitor& f) override;
};

} // namespace engine
