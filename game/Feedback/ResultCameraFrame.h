#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class Window_Result;

namespace Feedback {

// Places the result camera (the object it is on) to frame the finished level each time the
// result window shows: at the level's finish plus `offset`, looking at the finish plus `lookAt`,
// both in the course's own frame (x to the course's right, y up, z from start to finish), so the
// result is seen over the boss platform, never over the course's start. Without a level in play
// the camera stays where it is.
class ResultCameraFrame final : public engine::Component {
public:
    static constexpr std::string_view RegisteredName = "ResultCameraFrame";
    engine::Ref<::Window_Result> window;
    engine::Vec3 offset{0, 5, -5};
    engine::Vec3 lookAt{0, 0.5f, 4};

    void Frame();
    void WindowShowHandler(bool show);

    void Started() override;
    void Destroyed() override;
    void Fields(engine::FieldVisitor& f) override;
    void Validate(engine::ValidationContext& context) override;

private:
    engine::Ref<Window_Result> subscribed_;
};

} // namespace Feedback
