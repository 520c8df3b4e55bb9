/*
 * Connects rows of buttons to indexed actions and keeps button colours and text labels in step
 * with the choices made. Started wires the clicks and then makes the opening choices through the
 * same methods the clicks use. A tap on the pad spawns the effect chosen last. Units taken from
 * the pool queue up in out_ and go back oldest first. Buttons and their data lists are matched by
 * index, so the actions that read those lists check the index first.
 */
#include "Showcase/FeedbackShowcase.h"

#include <algorithm>
#include <cstdio>

#include "Game/Pool.h"
#include "Game/SoundManager.h"
#include "engine/io/FieldVisitor.h"
#include "engine/io/ValidationContext.h"
#include "engine/ui/PointerEventData.h"

namespace Showcase {

using Tarn::Visual::VFXtypes;

namespace {
// Caps effect_ at 4 before it is cast to VFXTypes, and sets the number of buttons that Validate
// asks for.
constexpr size_t kEffectTypes = 5;
constexpr float kCellSpacing = 1.1f;
// Reused units come back at this scale (the pool applies it); new ones keep their template's.
const engine::Vec3 kReusedScale(0.6f);
} // namespace

void FeedbackShowcase::Fields(engine::FieldVisitor& f) {
    f("soundButtons", soundButtons);
    f("soundNames", soundNames);
    f("speedButtons", speedButtons);
    f("speeds", speeds);
    f("speedLabel", speedLabel);
    f("effects", effects);
    f("effectButtons", effectButtons);
    f("gradientButtons", gradientButtons);
    f("gradients", gradients);
    f("effectLabel", effectLabel);
    f("takeButton", takeButton);
    f("giveBackButton", giveBackButton);
    f("poolLabel", poolLabel);
    f("cellRow", cellRow);
    f("selectedColor", selectedColor);
    f("idleColor", idleColor);
}

void FeedbackShowcase::Validate(engine::ValidationContext& context) {
    if (soundButtons.size() != soundNames.size())
        context.Error("soundButtons", "needs one button per entry of soundNames");
    if (speedButtons.size() != speeds.size()) context.Error("speedButtons", "needs one button per entry of speeds");
    if (gradientButtons.size() != gradients.size())
        context.Error("gradientButtons", "needs one button per entry of gradients");
    if (effectButtons.size() != kEffectTypes) context.Error("effectButtons", "needs one button per effect type (5)");
    if (!effects) context.Error("effects", "no VFXController set; nothing can be spawned");
}

void FeedbackShowcase::Wire(const engine::Ref<engine::Button>& button, std::function<void()> call) {
    if (auto* b = button.Get()) b->onClick.Add(this, std::move(call), this);
}

void FeedbackShowcase::Started() {
    // Each lambda copies i, so a button keeps its own index; a reference to the loop variable
    // would dangle by the time of a click.
    for (size_t i = 0; i < soundButtons.size(); ++i) Wire(soundButtons[i], [this, i] { PlaySoundAt(i); });
    for (size_t i = 0; i < speedButtons.size(); ++i) Wire(speedButtons[i], [this, i] { SetSpeedAt(i); });
    for (size_t i = 0; i < effectButtons.size(); ++i) Wire(effectButtons[i], [this, i] { SelectEffect(i); });
    for (size_t i = 0; i < gradientButtons.size(); ++i) Wire(gradientButtons[i], [this, i] { SelectGradient(i); });
    Wire(takeButton, [this] { TakeCell(); });
    Wire(giveBackButton, [this] { GiveBackCell(); });
    SelectEffect(0);
    SelectGradient(0);
    // With speeds 0.5, 1, 2 the search gives index 1. When no entry equals 1 it gives
    // speeds.size(), which SetSpeedAt turns down, so the current speed stays and no speed button
    // is highlighted.
    if (!speeds.empty()) SetSpeedAt(std::find(speeds.begin(), speeds.end(), 1.0f) - speeds.begin());
    ShowLabels();
}

void FeedbackShowcase::PlaySoundAt(size_t index) {
    if (index < soundNames.size()) SoundManager::Play(soundNames[index]);
}

void FeedbackShowcase::SetSpeedAt(size_t index) {
    if (index >= speeds.size()) return;
    // Without a sound manager the highlight still moves, but no speed is stored and the label
    // shows 1.
    if (auto* sounds = SoundManager::Instance()) sounds->SetSoundSpeed(speeds[index]);
    Highlight(speedButtons, index);
    ShowLabels();
}

// An index past the end picks the last type, so 7 becomes 4, where the other selectors ignore such
// an index.
void FeedbackShowcase::SelectEffect(size_t index) {
    effect_ = std::min(index, kEffectTypes - 1);
    Highlight(effectButtons, effect_);
    ShowLabels();
}

void FeedbackShowcase::SelectGradient(size_t index) {
    if (index >= gradients.size()) return;
    gradient_ = index;
    if (auto* fx = effects.Get()) fx->SetColor(gradients[index]);
    Highlight(gradientButtons, index);
}

void FeedbackShowcase::SpawnAt(const engine::Vec3& point) {
    if (auto* fx = effects.Get()) fx->SetVFX(point, static_cast<VFXtypes::VFXTypes>(effect_));
    // The effect label shows the size of vfxPull, so it is written again in case the spawn changed
    // it.
    ShowLabels();
}

void FeedbackShowcase::OnPointerClick(engine::PointerEventData& eventData) {
    SpawnAt(eventData.pointerPressRaycast.worldPosition);
}

// A unit whose name already starts with "Cell " keeps that name, so one that is given back and
// taken again has the same number, and made_ goes up only when a unit is named here.
void FeedbackShowcase::TakeCell() {
    Pool* pool = Pool::Instance();
    if (!pool) return;
    ShowcaseCell* cell = pool->Get<ShowcaseCell>(UnitType::Cell, kReusedScale, cellRow.Get());
    if (!cell) return;
    // New copies get a number so the pool's lists read as which unit went where.
    if (cell->Owner().Name().rfind("Cell ", 0) != 0) cell->Owner().SetName("Cell " + std::to_string(++made_));
    // The size is read before this unit is added: with none out it stands at x 0, with two out at
    // 2.2.
    cell->Owner().SetLocalPosition(engine::Vec3(kCellSpacing * static_cast<float>(out_.size()), 0, 0));
    out_.emplace_back(cell);
    ShowLabels();
}

void FeedbackShowcase::GiveBackCell() {
    Pool* pool = Pool::Instance();
    if (!pool || out_.empty()) return;
    ShowcaseCell* cell = out_.front().Get();
    // The entry leaves the queue even when its unit no longer exists, so a dead reference cannot
    // block the units behind it.
    out_.erase(out_.begin());
    if (cell) pool->Add(*cell);
    ShowLabels();
}

// References whose unit is gone are left out, and a list with no names shows a dash: one unit out
// and none idle reads "idle: - | out: Cell 1".
std::string FeedbackShowcase::PoolText() const {
    auto names = [](const auto& list) {
        std::string text;
        for (auto& ref : list)
            if (auto* c = ref.Get()) text += (text.empty() ? "" : ", ") + c->Owner().Name();
        return text.empty() ? std::string("-") : text;
    };
    const Pool* pool = Pool::Instance();
    std::vector<engine::Ref<engine::Component>> idle;
    if (pool)
        if (auto it = pool->pullableLists.find(UnitType::Cell); it != pool->pullableLists.end()) idle = it->second;
    return "idle: " + names(idle) + " | out: " + names(out_);
}

// Paints the whole row, so the button chosen before returns to the idle colour. An index past the
// row leaves all its buttons idle.
void FeedbackShowcase::Highlight(const std::vector<engine::Ref<engine::Button>>& buttons, size_t selected) const {
    for (size_t i = 0; i < buttons.size(); ++i)
        if (auto* b = buttons[i].Get())
            if (auto* image = b->GetComponent<engine::Graphic>())
                image->SetColor(i == selected ? selectedColor : idleColor);
}

void FeedbackShowcase::ShowLabels() {
    if (auto* label = speedLabel.Get()) {
        char text[32];
        // Two significant digits are kept, so 0.333 reads "speed 0.33" and 2 reads "speed 2".
        std::snprintf(text, sizeof text, "speed %.2g",
                      SoundManager::Instance() ? SoundManager::Instance()->SoundSpeed() : 1.0f);
        label->SetText(text);
    }
    if (auto* label = effectLabel.Get()) {
        const size_t pooled = effects ? effects->vfxPull.size() : 0;
        label->SetText(std::string("tap the pad: ") + VFXtypes::Name(static_cast<VFXtypes::VFXTypes>(effect_)) + " (" +
                       std::to_string(pooled) + " pooled)");
    }
    if (auto* label = poolLabel.Get()) label->SetText(PoolText());
}

} // namespace Showcase
