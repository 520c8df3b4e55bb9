/*
 * Writes the player's money into a text label each time the parent window's onShow reports true.
 */
#include "Feedback/TotalMoneyLabel.h"

#include <string>

#include "Feedback/ShowFeedback.h"
#include "Tarn/PlayerStats/PlayerStatistics.h"
#include "engine/core/Log.h"
#include "engine/io/FieldVisitor.h"
#include "engine/io/ValidationContext.h"

namespace Feedback {

void TotalMoneyLabel::Fields(engine::FieldVisitor& f) { f("label", label); }

void TotalMoneyLabel::Validate(engine::ValidationContext& context) {
    if (!label) context.Error("label", "no text label set");
}

void TotalMoneyLabel::Created() { FollowParentWindow(*this, &TotalMoneyLabel::WindowShowHandler); }

void TotalMoneyLabel::WindowShowHandler(bool show) {
    if (!show) return;
    // The amount is read at the moment of showing; money that changes while the window stays up
    // appears at its next show.
    if (auto* text = label.Get()) text->SetText(std::to_string(Tarn::PlayerStats::PlayerStatistics::Money()));
}

} // namespace Feedback
