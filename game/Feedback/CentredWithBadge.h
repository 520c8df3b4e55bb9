#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Feedback {

// A coin badge and a number as one line centred on `centreX` (canvas units, the anchored x of both):
// whenever the label's text changes (a count-up), the badge is put at the line's left end and the
// label, aligned left, just after it with `gap` between them. Both elements share one anchor; the
// label's own rectangle only has to be wide enough for the longest number.
class CentredWithBadge final : public engine::Component {
public:
    static constexpr std::string_view RegisteredName = "CentredWithBadge";
    engine::Ref<engine::Text> label;
    engine::Ref<engine::RectTransform> badge;
    float gap = 20;
    float centreX = 0;

    // Places both for the label's current text.
    void Arrange();

    void Started() override;
    void LateTick(float dt) override;
    void Fields(engine::FieldVisitor& f) override;
    void Validate(engine::ValidationContext& context) override;

private:
    std::string arranged_;
    bool done_ = false;
};

} // namespace Feedback
