#pragma once
#include <string_view>

#include "engine/core/Check.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Feedback {

// The start window's sound switch: a press mutes or unmutes the game at once (the audio system's
// mute) and keeps the choice as "sound" in the data directory's settings file, so the next start
// begins the same way. The label reads SOUND ON or SOUND OFF, and the plate dims while muted. A
// settings file that cannot take the choice (not a JSON object, a folder that cannot be written)
// is reported once, naming the file, and the game stays as switched.
class MuteButton final : public engine::Component {
public:
    static constexpr std::string_view RegisteredName = "MuteButton";
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> label;
    engine::Ref<engine::Image> plate;

    // Mutes or unmutes, shows it and saves it.
    void Toggle();

    void Started() override;
    void Destroyed() override;
    void Fields(engine::FieldVisitor& f) override;
    void Validate(engine::ValidationContext& context) override;

private:
    void Show(bool muted);
    engine::ReportOnce reports_;
};

} // namespace Feedback
