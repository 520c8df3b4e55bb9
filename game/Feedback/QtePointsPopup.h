#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Bladeway::Runtime::LevelSystem {
class Level;
}

namespace Feedback {

// What the quick-time event paid, popped where the meter was once the event is applied: "+N" (the
// level's QtePoints, so an untapped event shows its minQtePoints the same way) and, when N lies in
// the top perfectBand of the level's points range, the "PERFECT" object. Both in-run canvases are
// off after the event, so the pop has a canvas of its own, switched on for showTime seconds; the
// `pop` rectangle grows from popScale to full size over popTime. It follows every spawned level's
// onQte, and is enabled (per-frame work) only while the pop shows.
class QtePointsPopup final : public engine::Component {
public:
    static constexpr std::string_view RegisteredName = "QtePointsPopup";
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::RectTransform> pop;
    engine::Ref<engine::Text> pointsLabel;
    engine::Ref<engine::SceneObject> perfect;
    float perfectBand = 0.1f;
    float popScale = 0.4f;
    float popTime = 0.18f;
    float showTime = 1.4f;

    // True when the points lie in the top perfectBand of minPoints..maxPoints.
    static bool IsPerfect(int32_t points, int32_t minPoints, int32_t maxPoints, float band);

    void SpawnLevelHandler(Bladeway::Runtime::LevelSystem::Level& level);
    void QteHandler(bool show);

    void Started() override;
    void Tick(float dt) override;
    void Fields(engine::FieldVisitor& f) override;
    void Validate(engine::ValidationContext& context) override;

private:
    void ShowCanvas(bool show);
    engine::Ref<Bladeway::Runtime::LevelSystem::Level> level_;
    float time_ = 0;
};

} // namespace Feedback
