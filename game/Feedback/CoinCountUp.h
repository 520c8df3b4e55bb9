#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace Feedback {

// Counts a money label up when its window shows: in the first frame after the show it takes the
// text the window wrote ("+125", "1040": a prefix and a decimal number) and counts the number up
// over `duration` seconds, then ends on exactly that text. The count starts at 0, or, with `less`
// set, at the label's number minus the number of `less` (the total counts up from what it was
// before the run's money was added). A text without a number is left alone. The window writes
// its labels when it does today; the counter only animates what they end on.
class CoinCountUp final : public engine::Component {
public:
    static constexpr std::string_view RegisteredName = "CoinCountUp";
    engine::Ref<engine::Text> label;
    engine::Ref<engine::Text> less;
    float duration = 0.8f;

    // The label's prefix and number; false when the text holds no decimal number after its prefix.
    static bool Parse(const std::string& text, std::string& prefix, int64_t& number);
    // The number shown at a fraction 0..1 of the count, eased out.
    static int64_t CountAt(int64_t from, int64_t to, float fraction);

    void WindowShowHandler(bool show);
    bool Counting() const { return counting_; }
    // The text the count ends on (the one the window wrote).
    const std::string& FinalText() const { return final_; }

    void Created() override;
    void Tick(float dt) override;
    void Fields(engine::FieldVisitor& f) override;
    void Validate(engine::ValidationContext& context) override;

private:
    void Begin();
    bool armed_ = false;
    bool counting_ = false;
    std::string final_, prefix_;
    int64_t from_ = 0, to_ = 0;
    float time_ = 0;
};

} // namespace Feedback
