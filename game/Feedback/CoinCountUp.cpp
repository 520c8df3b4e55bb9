/*
 * Animates a number label after its window shows. The show handler only arms the counter; the next
 * Tick runs Begin, which parses the label and picks the start and end values, and later Ticks
 * write the eased number until the time is up. The text found by Begin is kept and written back at
 * the end.
 */
#include "Feedback/CoinCountUp.h"

#include <cmath>

#include "Feedback/ShowFeedback.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/io/FieldVisitor.h"
#include "engine/io/ValidationContext.h"

namespace Feedback {

void CoinCountUp::Fields(engine::FieldVisitor& f) {
    f("label", label);
    f("less", less);
    f("duration", duration);
}

void CoinCountUp::Validate(engine::ValidationContext& context) {
    if (!label) context.Error("label", "no text label set");
}

void CoinCountUp::Created() { FollowParentWindow(*this, &CoinCountUp::WindowShowHandler); }

// Everything before the first digit or minus is the prefix, and the rest must be digits only:
// "+125" gives "+" and 125, while "12 m" and a lone "-" fail. The outputs are written only on
// success.
bool CoinCountUp::Parse(const std::string& text, std::string& prefix, int64_t& number) {
    size_t at = 0;
    while (at < text.size() && !(text[at] >= '0' && text[at] <= '9') && text[at] != '-') ++at;
    const bool negative = at < text.size() && text[at] == '-';
    size_t digits = at + (negative ? 1 : 0);
    if (digits >= text.size()) return false;
    int64_t value = 0;
    for (size_t i = digits; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        // Labels hold 32-bit numbers; anything longer than 18 digits is not counted.
        if (i - digits >= 18) return false;
        value = value * 10 + (text[i] - '0');
    }
    prefix = text.substr(0, at);
    number = negative ? -value : value;
    return true;
}

// Quadratic ease-out, rounded down: from 0 to 125 at fraction 0.5 the eased share is 0.75, and
// 93.75 shows as 93. At fraction 1 it gives exactly the end value.
int64_t CoinCountUp::CountAt(int64_t from, int64_t to, float fraction) {
    const double t = static_cast<double>(engine::Clamp01(fraction));
    const double eased = 1.0 - (1.0 - t) * (1.0 - t);
    return from + static_cast<int64_t>(std::floor(static_cast<double>(to - from) * eased));
}

void CoinCountUp::WindowShowHandler(bool show) {
    // The window writes its labels after it shows: the count begins in the next frame.
    armed_ = show;
    // Hiding in the middle of a count puts the full text back, so the label is not left on a
    // partial number.
    if (!show && counting_ && label) label->SetText(final_);
    counting_ = false;
}

// Disarms first, so a label without a number is tried once per show and not every frame.
void CoinCountUp::Begin() {
    armed_ = false;
    auto* text = label.Get();
    if (!text || !Parse(text->GetText(), prefix_, to_)) return;
    final_ = text->GetText();
    std::string ignored;
    int64_t subtract = 0;
    from_ = 0;
    if (auto* other = less.Get()) {
        // The other label may already be counting: what it ends on is what the window wrote.
        const auto* counter = other->GetComponent<CoinCountUp>();
        // This makes the order in which two counters begin irrelevant. With 1040 here and "+125"
        // there, the count starts at 915.
        const std::string& written = counter && counter->Counting() ? counter->FinalText() : other->GetText();
        if (Parse(written, ignored, subtract)) from_ = to_ - subtract;
    }
    time_ = 0;
    // A zero duration is refused here, which also keeps the division in Tick valid.
    counting_ = duration > 0 && from_ != to_;
    if (counting_) text->SetText(prefix_ + std::to_string(from_));
}

void CoinCountUp::Tick(float dt) {
    if (armed_) {
        Begin();
        return;
    }
    if (!counting_) return;
    time_ += dt;
    auto* text = label.Get();
    if (!text) {
        counting_ = false;
        return;
    }
    if (time_ >= duration) {
        text->SetText(final_);
        counting_ = false;
        return;
    }
    text->SetText(prefix_ + std::to_string(CountAt(from_, to_, time_ / duration)));
}

} // namespace Feedback
