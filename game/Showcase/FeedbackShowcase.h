#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "Showcase/ShowcaseCell.h"
#include "Tarn/Visual/VFXController.h"
#include "engine/core/Component.h"
#include "engine/render/Gradient.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Text.h"

namespace Showcase {

// The showcase's corner of the feedback pieces the game itself does not drive: a button per
// sound and per sound speed, a chosen effect type and gradient spawned where the pad under it is
// tapped, and the object pool's units taken and handed back with the pool's lists on show.
// Sits on the tap pad (a collider the camera's pointer rays hit).
class FeedbackShowcase final : public engine::Component, public engine::IPointerClickHandler {
public:
    static constexpr std::string_view RegisteredName = "FeedbackShowcase";
    std::vector<engine::Ref<engine::Button>> soundButtons; // one per entry of soundNames
    std::vector<std::string> soundNames;
    std::vector<engine::Ref<engine::Button>> speedButtons; // one per entry of speeds
    std::vector<float> speeds;
    engine::Ref<engine::Text> speedLabel;
    engine::Ref<Tarn::Visual::VFXController> effects;
    std::vector<engine::Ref<engine::Button>> effectButtons;   // in the order of the effect types
    std::vector<engine::Ref<engine::Button>> gradientButtons; // one per entry of gradients
    std::vector<engine::Gradient> gradients;
    engine::Ref<engine::Text> effectLabel;
    engine::Ref<engine::Button> takeButton;
    engine::Ref<engine::Button> giveBackButton;
    engine::Ref<engine::Text> poolLabel;
    engine::Ref<engine::SceneObject> cellRow; // handed-out units stand in a row under it
    engine::Color selectedColor = engine::Color(1, 0.78f, 0.1f, 1);
    engine::Color idleColor = engine::Color(1, 1, 1, 0.85f);

    void PlaySoundAt(size_t index);
    void SetSpeedAt(size_t index);
    void SelectEffect(size_t index);
    void SelectGradient(size_t index);
    // Spawns the chosen effect at a world point (a tap on the pad does).
    void SpawnAt(const engine::Vec3& point);
    void TakeCell();
    void GiveBackCell();
    // "idle: Cell 2, Cell 1 | out: Cell 3": the pool's idle list, oldest first, and the units out.
    std::string PoolText() const;

    void OnPointerClick(engine::PointerEventData& eventData) override;
    void Started() override;
    void Fields(engine::FieldVisitor& f) override;
    void Validate(engine::ValidationContext& context) override;

private:
    void Highlight(const std::vector<engine::Ref<engine::Button>>& buttons, size_t selected) const;
    void ShowLabels();
    // Clicks of the button call `call`; the handler dies with this component.
    void Wire(const engine::Ref<engine::Button>& button, std::function<void()> call);
    size_t effect_ = 0;
    size_t gradient_ = 0;
    std::vector<engine::Ref<ShowcaseCell>> out_; // units handed out, in order
    int made_ = 0;
};

} // namespace Showcase
