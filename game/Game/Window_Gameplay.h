#pragma once
#include "Tarn/WindowsManager/Label.h"
#include "Tarn/WindowsManager/WindowBase.h"

// The in-run window: the level label, the indicators' canvas and the quick-time event's canvas.
class Window_Gameplay final : public Tarn::WindowsManager::WindowBase {
public:
    engine::Ref<engine::SceneObject> main;
    engine::Ref<engine::SceneObject> qte;
    engine::Ref<Tarn::WindowsManager::Label> _levelText;

    void Show() override;
    void Hide() override;
    void OnQte(bool show);
    void OnLevelSpawn();
    void GoToResultWin();
    void GoToResultFail();

    void Fields(engine::FieldVisitor& f) override;
    void Methods(engine::MethodList& methods) override;

private:
    void WriteLevelLabel();
};
