/*
 * Centres a badge and a label as one line by measuring the label's text and setting both x
 * positions. The layout is redone when the text differs from the one last arranged.
 */
#include "Feedback/CentredWithBadge.h"

#include "engine/io/FieldVisitor.h"
#include "engine/io/ValidationContext.h"

namespace Feedback {

void CentredWithBadge::Fields(engine::FieldVisitor& f) {
    f("label", label);
    f("badge", badge);
    f("gap", gap);
    f("centreX", centreX);
}

void CentredWithBadge::Validate(engine::ValidationContext& context) {
    if (!label) context.Error("label", "no text label set");
    if (!badge) context.Error("badge", "no badge set");
}

void CentredWithBadge::Started() { Arrange(); }

void CentredWithBadge::LateTick(float) {
    const engine::Text* text = label.Get();
    if (text && (!done_ || text->GetText() != arranged_)) Arrange();
}

// With a missing element done_ stays false, so LateTick tries again on later frames.
void CentredWithBadge::Arrange() {
    engine::Text* text = label.Get();
    engine::RectTransform* coin = badge.Get();
    if (!text || !coin) return;
    engine::RectTransform* box = text->GetRectTransform();
    if (!box) return;
    arranged_ = text->GetText();
    done_ = true;
    const float badgeWidth = coin->sizeDelta.x;
    const float width = badgeWidth + gap + text->PreferredSize().x;
    // With a badge 40 wide, gap 20, text 100 and centreX 0, the line is 160 wide: left is -80, the
    // badge's centre -60 and the text starts at -20.
    const float left = centreX - width / 2;
    coin->anchoredPosition.x = left + badgeWidth / 2;
    // The label's text starts at its rectangle's left edge (left alignment, centred pivot).
    box->anchoredPosition.x = left + badgeWidth + gap + box->sizeDelta.x / 2;
}

} // namespace Feedback
