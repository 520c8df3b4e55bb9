#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Gradient.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

class Window_Gameplay;
namespace Bladeway::Runtime::LevelSystem {
class Level;
}

namespace Bladeway::Runtime::IntefaceSystem {

// The quick-time-event meter of the in-run window. On every spawned level it resets the window
// (main canvas on, event canvas off) and subscribes to the level's onQte and onQteUpdate. During
// the event the meter is a square shrinking from maxWidth (progress 0) to minWidth (progress 1)
// coloured by the gradient at the progress, and the tap hint pulses from minSize to maxSize every
// tapTime seconds. The component is enabled exactly between onQte(true) and onQte(false).
class QuickTimeEventController final : public engine::Component {
public:
    static constexpr std::string_view RegisteredName = "QuickTimeEventController";
    engine::Ref<Window_Gameplay> gameplayWindow;
    engine::Ref<engine::Image> qteValue;
    engine::Ref<engine::RectTransform> tap;
    engine::Gradient gradient;
    float maxWidth = 100;
    float minWidth = 0;
    engine::Vec2 minSize{0, 0};
    engine::Vec2 maxSize{0, 0};
    float tapTime = 1.0f;

    void SpawnLevelHandler(Bladeway::Runtime::LevelSystem::Level& level);
    void QteHandler(bool show);
    void QteUpdateHandler(float progress);

    void Started() override;
    void Tick(float dt) override;
    void Fields(engine::FieldVisitor& f) override;
    void Validate(engine::ValidationContext& context) override;

private:
    engine::Vec2 size{0, 0};
    float time = 0;
    float oneDiv = 0;
};

} // namespace Bladeway::Runtime::IntefaceSystem
