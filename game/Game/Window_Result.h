#pragma once
#include <string_view>
#include <vector>

#include "Tarn/WindowsManager/WindowBase.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

// The end-of-run window: the win or lose panel with its continue button, the run's money and the
// total, the celebration particles and sound, and the switch between the gameplay and result
// cameras.
class Window_Result final : public Tarn::WindowsManager::WindowBase {
public:
    static constexpr std::string_view RegisteredName = "Window_Result";
    // In case result fills screen completely you can disable gameplay camera for optimization reasons
    bool hideGameplay = false;
    engine::Ref<engine::SceneObject> _winHolder;
    engine::Ref<engine::Button> _winButton;
    engine::Ref<engine::SceneObject> _loseHolder;
    engine::Ref<engine::Button> _loseButton;
    engine::Ref<engine::Text> _scoreTextHolder;
    engine::Ref<engine::Text> totalScoreLabel;
    // Played, each with its child systems, when the window shows a win or a loss.
    std::vector<engine::Ref<engine::ParticleSystem>> winParticles;
    std::vector<engine::Ref<engine::ParticleSystem>> loseParticles;

    void Show() override;
    void Hide() override;
    void GoToGamePlay();
    // The button that continues in the window's current state (the win or the lose button).
    engine::Button* ContinueButton() const;

    void Fields(engine::FieldVisitor& f) override;
    void Validate(engine::ValidationContext& context) override;

protected:
    void StartUp() override;
};
